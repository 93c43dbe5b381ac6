/*
 * Draws balls and their soft shadows through OpenGL display lists. Init compiles a textured sphere
 * list per mesh level and two shadow discs; drawing then places these by the CBall's position and
 * rotation. A ball at rest is drawn from a second, cached list that includes its placement, and
 * the CBall's moved flag decides when that cache is stale. Draw clears this flag while DrawShadow
 * only reads it, so in a frame the shadow must be drawn before the ball; otherwise a moved ball
 * keeps its old cached shadow.
 */
#include "BallDrawing.h"

#include <cmath>
#include <cstdlib>

#include "IGl.h"

CBallDrawing g_ballDrawings[16];

namespace {

const float kBallRadius = 3.75f;   // render units per ball-object unit
const float kWhite[4] = {1, 1, 1, 1};
const float kBallSpecular[4] = {0.5f, 0.5f, 0.5f, 1};
const float kBallShininess = 100.0f;
const double kPi = 3.14159265358979323846;

}  // namespace

void CBallDrawing::Init(IGl& gl, IBallImages& images, int number, int maxLevel) {
    if (maxLevel > kSphereLevels - 1)
        maxLevel = kSphereLevels - 1;
    // Only odd levels are built: a maxLevel of 6 gives lists for 3 and 5.
    for (int level = 3; level <= maxLevel; level += 2) {
        // Levels already built are left alone, so Init can be called again later with a higher
        // maxLevel and adds just the missing ones.
        if (m_lists[level] || g_sphereIndices[level].empty())
            continue;
        m_lists[level] = gl.GenLists(1);
        m_cacheLists[level] = gl.GenLists(1);
        if (!m_texture)
            m_texture = gl.GenTexture();
        gl.BindTexture(kGlTexture2D, m_texture);
        int width = 0, height = 0;
        images.LoadBallImage(number, &width, &height);
        // A texture twice as wide as high wraps once around the ball.
        std::vector<float> scaled;
        const float* texCoords = g_sphereTexCoords[level].data();
        if (width > 0 && height > 0 && width != height) {
            scaled = g_sphereTexCoords[level];
            // Every second value, starting at 0, is a u coordinate. For a 256 x 128 image the
            // factor is 0.5, so a u of 2 becomes 1; v stays unchanged.
            for (size_t i = 0; i < scaled.size(); i += 2)
                scaled[i] *= static_cast<float>(height) / static_cast<float>(width);
            texCoords = scaled.data();
        }
        // Compiling also draws the sphere once under the current matrix. The client array calls
        // below take effect at once and are not recorded; DrawElements copies the vertex data into
        // the list, so `scaled` may go away after the loop pass.
        gl.NewList(m_lists[level], kGlCompileAndExecute);
        gl.Materialfv(kGlFront, kGlAmbient, kWhite);
        gl.Materialfv(kGlFront, kGlDiffuse, kWhite);
        gl.Materialfv(kGlFront, kGlSpecular, kBallSpecular);
        gl.Materialf(kGlFront, kGlShininess, kBallShininess);
        gl.BindTexture(kGlTexture2D, m_texture);
        gl.Enable(kGlTexture2D);
        gl.TexEnvi(kGlTextureEnv, kGlTextureEnvMode, kGlModulate);
        gl.EnableClientState(kGlVertexArray);
        gl.EnableClientState(kGlNormalArray);
        gl.EnableClientState(kGlTextureCoordArray);
        gl.VertexPointer(3, g_sphereVertices[level].data());
        gl.NormalPointer(g_sphereVertices[level].data());   // unit sphere: positions are normals
        gl.TexCoordPointer(2, texCoords);
        gl.DrawElements(kGlTriangles, static_cast<int>(g_sphereIndices[level].size()), g_sphereIndices[level].data());
        gl.DisableClientState(kGlVertexArray);
        gl.DisableClientState(kGlNormalArray);
        gl.DisableClientState(kGlTextureCoordArray);
        gl.Disable(kGlTexture2D);
        gl.EndList();
        m_cacheValid[level] = 0;
        m_shadowCacheValid = 0;
    }
    if (!m_shadowList) {
        m_shadowList = gl.GenLists(1);
        m_shadowCacheList = gl.GenLists(1);
        gl.NewList(m_shadowList, kGlCompile);
        // Radii are in ball radii, since DrawShadows scales by kBallRadius: full strength out to
        // 0.7, faded to nothing at 1.2.
        DrawShadowDisc(gl, 18, 0.7f, 1.2f, 0.2f, 0.0f);
        gl.EndList();
    }
    if (!m_contactShadowList) {
        m_contactShadowList = gl.GenLists(1);
        gl.NewList(m_contactShadowList, kGlCompile);
        DrawShadowDisc(gl, 14, 0.1f, 0.5f, 0.5f, 0.0f);
        gl.EndList();
    }
}

// Gives the level itself if built, otherwise the nearest one, or -1 when there is none. On a tie
// the lower level wins: with 3 and 5 built, 4 gives 3.
int CBallDrawing::BuiltLevel(int level) const {
    if (level >= 0 && level < kSphereLevels && m_lists[level])
        return level;
    int best = -1;
    for (int l = 0; l < kSphereLevels; ++l)
        if (m_lists[l] && (best < 0 || std::abs(l - level) < std::abs(best - level)))
            best = l;
    return best;
}

void CBallDrawing::DrawPlaced(IGl& gl, const CBall& ball, int level) const {
    gl.PushMatrix();
    // Scaling comes before the translation, so positions count in ball radii: an m_x of 2 lands at
    // 7.5 render units. The rotation acts on the sphere first and turns it about its own centre.
    gl.Scalef(kBallRadius, kBallRadius, kBallRadius);
    gl.Translatef(ball.m_x, ball.m_y, ball.m_z);
    gl.MultMatrixf(ball.m_rotation);
    gl.CallList(m_lists[level]);
    gl.PopMatrix();
}

void CBallDrawing::Draw(IGl& gl, CBall& ball, int level) {
    if (ball.m_x == kOffTableX)
        return;
    level = BuiltLevel(level);
    if (level < 0)
        return;
    // A moving ball is drawn directly, as a cache recorded now would be stale by the next move.
    // The first draw at rest records the cache, and later ones replay it.
    if (ball.m_moved) {
        DrawPlaced(gl, ball, level);
        ball.m_moved = 0;
        // The placement is part of the cached lists of all levels, so a move invalidates every
        // one, not just the level drawn now.
        for (int& valid : m_cacheValid)
            valid = 0;
    } else if (m_cacheValid[level]) {
        gl.CallList(m_cacheLists[level]);
    } else {
        gl.NewList(m_cacheLists[level], kGlCompileAndExecute);
        DrawPlaced(gl, ball, level);
        gl.EndList();
        m_cacheValid[level] = 1;
    }
}

void CBallDrawing::DrawShadows(IGl& gl, const CBall& ball) const {
    gl.PushMatrix();
    gl.Scalef(kBallRadius, kBallRadius, kBallRadius);
    gl.Translatef(ball.m_x, ball.m_y, ball.m_z - 1.0f);   // the cloth under the ball
    gl.CallList(m_contactShadowList);
    for (const BallShadow& s : ball.m_shadows) {
        gl.PushMatrix();
        // On the disc these act in reverse: it is stretched along x, turned by the shadow's angle
        // and then shifted away from the ball.
        gl.Translatef(s.offsetX, s.offsetY, 0);
        gl.Rotatef(s.angle, 0, 0, 1);
        gl.Scalef(s.stretch, 1, 1);
        gl.CallList(m_shadowList);
        gl.PopMatrix();
    }
    gl.PopMatrix();
}

// Works with the same three cases as Draw, but leaves m_moved set for Draw to clear. A ball below
// z = 0 or off the table gets no shadow.
void CBallDrawing::DrawShadow(IGl& gl, const CBall& ball) {
    if (!ball.m_castsShadows || ball.m_x == kOffTableX || ball.m_z < 0.0f || !m_shadowList)
        return;
    if (ball.m_moved) {
        DrawShadows(gl, ball);
        m_shadowCacheValid = 0;
    } else if (m_shadowCacheValid) {
        gl.CallList(m_shadowCacheList);
    } else {
        gl.NewList(m_shadowCacheList, kGlCompileAndExecute);
        DrawShadows(gl, ball);
        gl.EndList();
        m_shadowCacheValid = 1;
    }
}

std::vector<uint32_t> ShadowDiscQuads(int n) {
    std::vector<uint32_t> q;
    if (n < 4)
        return q;
    const uint32_t un = static_cast<uint32_t>(n);
    // The ring between the circles: quad k joins outer points k and k + 1 to inner points k + 1
    // and k. The insert after the loop closes it from point n - 1 back to point 0.
    for (uint32_t k = 0; k + 1 < un; ++k)
        q.insert(q.end(), {2 * k, 2 * k + 2, 2 * k + 3, 2 * k + 1});
    q.insert(q.end(), {2 * un - 2, 0, 1, 2 * un - 1});
    // The inner polygon: quads between inner points mirrored across the y axis.
    const int h = n / 2;
    // For n = 18, h is 9 and four quads fill the upper half, the first from inner points 0, 1, 8
    // and 9, the last from 3, 4, 5 and 6.
    for (int l = 0; l < n / 4; ++l)
        q.insert(q.end(), {uint32_t(2 * l + 1), uint32_t(2 * l + 3), uint32_t(2 * (h - l) - 1),
                           uint32_t(2 * (h - l) + 1)});
    for (int l = h; l < 3 * n / 4; ++l) {
        int d = 3 * n / 2 - l;
        // At l = h the mirrored point is number n, one past the last, so it wraps to inner point
        // 0, which is index 1. For n = 18 the formula would give 37, beyond the highest index of
        // 35.
        uint32_t last = l == h ? 1u : uint32_t(2 * d + 1);
        q.insert(q.end(), {uint32_t(2 * l + 1), uint32_t(2 * l + 3), uint32_t(2 * d - 1), last});
    }
    return q;
}

void DrawShadowDisc(IGl& gl, int n, float innerRadius, float outerRadius, float innerAlpha, float outerAlpha) {
    std::vector<float> vertices, colours;
    for (int k = 0; k < n; ++k) {
        double a = 2.0 * kPi * k / n;
        float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        // Outer before inner for each k: this order is what the indices of ShadowDiscQuads count
        // on.
        vertices.insert(vertices.end(), {outerRadius * c, outerRadius * s, 0.0f, innerRadius * c, innerRadius * s, 0.0f});
        colours.insert(colours.end(), {1, 1, 1, outerAlpha, 1, 1, 1, innerAlpha});
    }
    std::vector<uint32_t> quads = ShadowDiscQuads(n);
    gl.Disable(kGlLighting);
    gl.BlendFunc(kGlZero, kGlOneMinusSrcAlpha);   // darken by alpha; the colour does not count
    gl.EnableClientState(kGlVertexArray);
    gl.EnableClientState(kGlColorArray);
    gl.VertexPointer(3, vertices.data());
    gl.ColorPointer(4, colours.data());
    gl.DrawElements(kGlQuads, static_cast<int>(quads.size()), quads.data());
    // The array states go before the arrays do.
    gl.DisableClientState(kGlVertexArray);
    gl.DisableClientState(kGlColorArray);
    // Later drawing finds ordinary alpha blending and lighting on, whatever was set before. These
    // calls are recorded as well, so replaying a shadow list has the same effect.
    gl.BlendFunc(kGlSrcAlpha, kGlOneMinusSrcAlpha);
    gl.Enable(kGlLighting);
}
