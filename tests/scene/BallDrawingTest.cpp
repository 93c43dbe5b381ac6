// The drawing half of the balls: their lists per level, the cached
// placements, the shadows, and the shadow disc.
#include "BallDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RecordingGl.h"

namespace {

// Stands in for the image loader: it notes each ball number asked for and reports a size the test
// can set beforehand.
struct FakeImages : IBallImages {
    int width = 64, height = 64;
    std::vector<int> loaded;
    void LoadBallImage(int number, int* w, int* h) override {
        loaded.push_back(number);
        *w = width;
        *h = height;
    }
};

// A ball and its drawing set up alike, as number 9 with the same top level. The calls made by Init
// are cleared, so a test sees only what its own drawing records.
struct Scene {
    RecordingGl gl;
    FakeImages images;
    CBall ball;
    CBallDrawing drawing;
    explicit Scene(int maxLevel = 7, int castsShadows = 1) {
        // The sphere meshes are global tables and are built before Init compiles lists from them;
        // the tests that call Init themselves keep this order.
        BuildSphereMeshes(7);
        ball.Init(9, maxLevel, castsShadows);
        drawing.Init(gl, images, 9, maxLevel);
        gl.Clear();
    }
};

// The calls expected for one ball. OpenGL applies the last transform first, so the ball is turned,
// then moved, then scaled, and its position is therefore in units of 3.75. The matrix is recorded
// without its values, so the rotation itself is not compared.
std::vector<std::string> Placed(const CBall& b, uint32_t list) {
    return {"PushMatrix()", "Scalef(3.75,3.75,3.75)", RecordingGl::Text("Translatef", {b.m_x, b.m_y, b.m_z}),
            "MultMatrixf()", RecordingGl::Text("CallList", {double(list)}), "PopMatrix()"};
}

TEST(BallDrawing, InitBuildsEachOddLevelOnceIntoOneTexture) {
    RecordingGl gl;
    FakeImages images;
    BuildSphereMeshes(7);
    CBallDrawing d;
    d.Init(gl, images, 4, 7);
    EXPECT_EQ(images.loaded, (std::vector<int>{4, 4, 4})) << "read once per level";
    // Mode 4 is GL_TRIANGLES and 7 is GL_QUADS. A ball level takes 60 * level * level indices, so
    // level 3 has 540, or 180 triangles. The 104 and 80 are the sizes of ShadowDiscQuads(18) and
    // ShadowDiscQuads(14).
    EXPECT_EQ(gl.Matching("DrawElements"),
              (std::vector<std::string>{"DrawElements(4,540)", "DrawElements(4,1500)", "DrawElements(4,2940)",
                                        "DrawElements(7,104)", "DrawElements(7,80)"}))
        << "three ball levels, then the shadow and the contact shadow";
    EXPECT_EQ(gl.Matching("GenTexture").size(), 1u);
    for (int level : {3, 5, 7}) {
        EXPECT_NE(d.m_lists[level], 0u) << level;
        EXPECT_NE(d.m_cacheLists[level], 0u) << level;
    }
    // A list number of 0 marks a level that was not built: the even ones, level 1, and those above
    // the maximum.
    for (int level : {1, 2, 4, 9})
        EXPECT_EQ(d.m_lists[level], 0u) << level;
    EXPECT_NE(d.m_shadowList, 0u);
    EXPECT_NE(d.m_contactShadowList, 0u);
    // The ball's list is compiled and drawn at once, textured and lit white.
    auto newList = std::find(gl.calls.begin(), gl.calls.end(),
                             RecordingGl::Text("NewList", {double(d.m_lists[3]), double(kGlCompileAndExecute)}));
    ASSERT_NE(newList, gl.calls.end());
    // 1028 is GL_FRONT, 4608 GL_AMBIENT and 4610 GL_SPECULAR.
    EXPECT_EQ(*(newList + 1), "Materialfv(1028,4608,1,1,1,1)");
    EXPECT_EQ(*(newList + 3), "Materialfv(1028,4610,0.5,0.5,0.5,1)");

    gl.Clear();
    d.Init(gl, images, 4, 7);
    EXPECT_TRUE(gl.Matching("NewList").empty()) << "nothing is built twice";
    EXPECT_EQ(images.loaded.size(), 3u);
}

TEST(BallDrawing, AWideTextureWrapsOnceAroundTheBall) {
    const struct {
        int w, h;
        float scale;
    } cases[] = {{64, 64, 1.0f}, {128, 64, 0.5f}, {0, 0, 1.0f}};
    // The factor is height over width, so 128x64 halves u. An image of size 0x0 keeps the factor
    // at 1 instead of dividing by zero.
    for (const auto& c : cases) {
        RecordingGl gl;
        FakeImages images;
        images.width = c.w;
        images.height = c.h;
        BuildSphereMeshes(3);
        CBallDrawing d;
        d.Init(gl, images, 1, 3);
        ASSERT_EQ(gl.texCoordSamples.size(), 1u);
        const std::vector<float>& t = gl.texCoordSamples[0];
        // The sample holds u and v in turn, so the step of 2 visits four vertices.
        for (int i = 0; i < 8; i += 2) {
            EXPECT_FLOAT_EQ(t[i], g_sphereTexCoords[3][i] * c.scale) << c.w << "x" << c.h;
            EXPECT_EQ(t[i + 1], g_sphereTexCoords[3][i + 1]) << "v is kept";
        }
    }
}

TEST(BallDrawing, NothingShowsBeforeTheBallIsPlaced) {
    Scene s;
    s.drawing.Draw(s.gl, s.ball, 7);
    s.drawing.DrawShadow(s.gl, s.ball);
    EXPECT_TRUE(s.gl.calls.empty());
}

// SetRenderPosition sets m_moved and Draw clears it. The first draw after a move issues the calls
// directly, the next one at a level compiles them into that level's cache, and later ones are a
// single CallList. A ball that moves in every frame thus never pays for compiling.
TEST(BallDrawing, AMovedBallIsDrawnDirectlyThenFromItsCachedLists) {
    Scene s;
    s.ball.SetRenderPosition(37.5f, -7.5f);
    const CBallDrawing& d = s.drawing;

    s.drawing.Draw(s.gl, s.ball, 7);
    EXPECT_EQ(s.gl.calls, Placed(s.ball, d.m_lists[7])) << "direct after a move";
    EXPECT_EQ(s.ball.m_moved, 0);

    s.gl.Clear();
    s.drawing.Draw(s.gl, s.ball, 5);
    std::vector<std::string> compile = {RecordingGl::Text("NewList", {double(d.m_cacheLists[5]), double(kGlCompileAndExecute)})};
    for (const std::string& c : Placed(s.ball, d.m_lists[5]))
        compile.push_back(c);
    compile.push_back("EndList()");
    EXPECT_EQ(s.gl.calls, compile) << "the second level compiles its cache";

    s.gl.Clear();
    s.drawing.Draw(s.gl, s.ball, 5);
    EXPECT_EQ(s.gl.calls, (std::vector<std::string>{RecordingGl::Text("CallList", {double(d.m_cacheLists[5])})}));

    // A new position throws every cache away.
    s.ball.SetRenderPosition(40.0f, -7.5f);
    // This draw uses up the move, so the one at level 5 goes to the cache again and has to compile
    // it anew.
    s.drawing.Draw(s.gl, s.ball, 7);
    s.gl.Clear();
    s.drawing.Draw(s.gl, s.ball, 5);
    EXPECT_EQ(s.gl.calls.front(), compile.front()) << "level 5 is compiled again";
}

TEST(BallDrawing, LevelsThatWereNotBuiltDrawTheNearestBuiltOne) {
    Scene s(5);
    const struct {
        // Only levels 3 and 5 exist here. Numbers outside that range go to the nearer end, and the
        // even 4 goes down to 3.
        int asked, drawn;
    } cases[] = {{7, 5}, {29, 5}, {1, 3}, {4, 3}, {-3, 3}, {400, 5}};
    for (const auto& c : cases) {
        // Moving the ball before each draw keeps it direct, so the CallList names the level's own
        // list and not a cached placement.
        s.ball.SetRenderPosition(10.0f + c.asked, 0.0f);
        s.gl.Clear();
        s.drawing.Draw(s.gl, s.ball, c.asked);
        EXPECT_EQ(s.gl.Matching("CallList"),
                  (std::vector<std::string>{RecordingGl::Text("CallList", {double(s.drawing.m_lists[c.drawn])})}))
            << c.asked;
    }
}

TEST(BallDrawing, ShadowsFallOnTheClothAndAreCached) {
    Scene s;
    s.ball.SetRenderPosition(0.0f, 0.0f);
    const CBallDrawing& d = s.drawing;
    s.drawing.DrawShadow(s.gl, s.ball);
    // With the ball at the origin only the -1 in z is left, which the scale turns into 3.75 below
    // the centre. The contact shadow comes first, and the cast shadows nest in the same matrix,
    // each disc being stretched, then turned, then shifted.
    std::vector<std::string> want = {"PushMatrix()", "Scalef(3.75,3.75,3.75)", "Translatef(0,0,-1)",
                                     RecordingGl::Text("CallList", {double(d.m_contactShadowList)})};
    for (const BallShadow& sh : s.ball.m_shadows) {
        for (const std::string& c : {std::string("PushMatrix()"), RecordingGl::Text("Translatef", {sh.offsetX, sh.offsetY, 0}),
                                     RecordingGl::Text("Rotatef", {sh.angle, 0, 0, 1}),
                                     RecordingGl::Text("Scalef", {sh.stretch, 1, 1}),
                                     RecordingGl::Text("CallList", {double(d.m_shadowList)}), std::string("PopMatrix()")})
            want.push_back(c);
    }
    want.push_back("PopMatrix()");
    EXPECT_EQ(s.gl.calls, want);
    // If DrawShadow cleared the flag, the Draw that follows would take the ball as unmoved and
    // could replay a cache of its old place.
    EXPECT_EQ(s.ball.m_moved, 1) << "left for Draw to clear";

    s.drawing.Draw(s.gl, s.ball, 7);
    s.gl.Clear();
    s.drawing.DrawShadow(s.gl, s.ball);
    EXPECT_EQ(s.gl.calls.front(), RecordingGl::Text("NewList", {double(d.m_shadowCacheList), double(kGlCompileAndExecute)}));
    s.gl.Clear();
    s.drawing.DrawShadow(s.gl, s.ball);
    EXPECT_EQ(s.gl.calls, (std::vector<std::string>{RecordingGl::Text("CallList", {double(d.m_shadowCacheList)})}));
}

TEST(BallDrawing, NoShadowsWithoutCastingOrWhileSinking) {
    Scene off(7, 0);
    off.ball.SetRenderPosition(10.0f, 10.0f);
    off.drawing.DrawShadow(off.gl, off.ball);
    EXPECT_TRUE(off.gl.calls.empty());

    Scene sinking;
    // A height below zero is what counts as sinking here; it stops the shadows but not the ball.
    sinking.ball.SetPosition(BallPoint{2.0f, 2.0f, -0.4f});
    sinking.drawing.DrawShadow(sinking.gl, sinking.ball);
    EXPECT_TRUE(sinking.gl.calls.empty());
    sinking.drawing.Draw(sinking.gl, sinking.ball, 7);
    EXPECT_FALSE(sinking.gl.calls.empty()) << "the ball itself still shows";
}

TEST(ShadowDisc, QuadsCoverTheDiscOnceFacingUp) {
    for (int n : {18, 14}) {
        std::vector<uint32_t> q = ShadowDiscQuads(n);
        // That is 26 quads for n = 18 and 20 for n = 14: as many as n around the ring plus n / 2 -
        // 1 to fill the polygon inside it.
        ASSERT_EQ(q.size(), static_cast<size_t>(12 * (n / 2) - 4)) << n;
        // Even indices lie on the outer circle of radius 1.2 and odd ones on the inner of 0.7. The
        // integer i / 2 selects the angle, so both points of a pair share a direction.
        auto point = [&](uint32_t i) {
            double a = 2 * 3.14159265358979323846 * (i / 2) / n, r = (i % 2) ? 0.7 : 1.2;
            return std::make_pair(r * std::cos(a), r * std::sin(a));
        };
        double area = 0;
        for (size_t k = 0; k < q.size(); k += 4) {
            double quadArea = 0;
            for (int c = 0; c < 4; ++c) {
                ASSERT_LT(q[k + c], static_cast<uint32_t>(2 * n));
                auto p = point(q[k + c]), r = point(q[k + (c + 1) % 4]);
                // The shoelace sum gives twice the signed area, positive when the corners run
                // counter-clockwise seen from above.
                quadArea += p.first * r.second - r.first * p.second;
            }
            EXPECT_GT(quadArea, 0.0) << n << " quad " << k / 4 << " faces down";
            area += quadArea / 2;
        }
        // Area of a regular polygon with n corners, about 4.43 for 18. With each quad facing up, a
        // missing or doubled one would change the total.
        double outerPolygon = n * 0.5 * 1.2 * 1.2 * std::sin(2 * 3.14159265358979323846 / n);
        EXPECT_NEAR(area, outerPolygon, 1e-9) << n << ": gaps or overlaps";
    }
    EXPECT_EQ(ShadowDiscQuads(18).size(), 104u);
    EXPECT_EQ(ShadowDiscQuads(14).size(), 80u);
}

TEST(ShadowDisc, DarkensWithLightingOffAndRestoresTheState) {
    RecordingGl gl;
    // 2896 is GL_LIGHTING, and 32884 and 32886 are the vertex and colour arrays. Blending with 0
    // and 771 (GL_ONE_MINUS_SRC_ALPHA) adds no colour and only dims what is there, so an alpha of
    // 0.5 halves it. Afterwards the usual 770, 771 is set outright, with no query of the earlier
    // state.
    DrawShadowDisc(gl, 14, 0.1f, 0.5f, 0.5f, 0.0f);
    const std::vector<std::string> want = {
        "Disable(2896)", "BlendFunc(0,771)", "EnableClientState(32884)", "EnableClientState(32886)",
        "VertexPointer(3)", "ColorPointer(4)", "DrawElements(7,80)", "DisableClientState(32884)",
        "DisableClientState(32886)", "BlendFunc(770,771)", "Enable(2896)",
    };
    EXPECT_EQ(gl.calls, want);
}

}  // namespace
