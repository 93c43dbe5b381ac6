/*
 * Builds the table and cue as 3D Studio files and paints the bitmaps they are textured with,
 * without reading any input. Mesh collects flat-shaded primitives and ObjectChunk turns them into
 * one named object tied to one material; ModelFile then wraps materials and objects into a
 * complete file. Bmp produces the textures by asking a function for the colour of each pixel.
 * Models and textures are linked by convention: the UV constants must point into the regions the
 * texture functions paint, and the map names in the models must match the names WriteSceneModels
 * gives the bitmaps.
 */
#include "SceneModels.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace models3ds {

using chunk3ds::Bytes;
using chunk3ds::Chunk;
using chunk3ds::Join;

namespace {

const double kPi = 3.14159265358979323846;

struct P3 {
    float x, y, z;
};

struct Uv {
    float u, v;
};

// One mesh object: vertices (file axes: x along the table, y across, z up),
// a texture coordinate per vertex and triangles counter-clockwise seen from
// outside. Faces never share vertices, so each face is shaded flat.
class Mesh {
public:
    explicit Mesh(std::string name) : m_name(std::move(name)) {}

    // The corner order decides which side is the front, so callers pass the corners
    // counter-clockwise as seen from outside. One uv serves all three corners, which gives the
    // face a single colour.
    void Triangle(P3 a, P3 b, P3 c, Uv uv) {
        uint16_t base = Add(a, uv);
        Add(b, uv);
        Add(c, uv);
        m_faces.push_back({base, uint16_t(base + 1), uint16_t(base + 2)});
    }

    // a, b, c, d counter-clockwise seen from outside.
    void Quad(P3 a, P3 b, P3 c, P3 d, Uv uv) {
        // Splits the quad along the diagonal a-c. With base 8 the triangles are 8, 9, 10 and 8,
        // 10, 11, both turning the same way as the quad.
        uint16_t base = Add(a, uv);
        Add(b, uv);
        Add(c, uv);
        Add(d, uv);
        m_faces.push_back({base, uint16_t(base + 1), uint16_t(base + 2)});
        m_faces.push_back({base, uint16_t(base + 2), uint16_t(base + 3)});
    }

    // A convex prism standing on the polygon `base` (counter-clockwise seen
    // from above) from z0 up to z1.
    void Prism(const std::vector<std::pair<float, float>>& base, float z0, float z1, Uv uv) {
        size_t n = base.size();
        for (size_t k = 0; k < n; ++k) {
            // The modulo joins the last corner back to the first, which closes the wall. Walking
            // the base counter-clockwise makes every side face outwards; a clockwise base would
            // turn the whole prism inside out.
            auto p = base[k], q = base[(k + 1) % n];
            Quad(P3{p.first, p.second, z0}, P3{q.first, q.second, z0}, P3{q.first, q.second, z1},
                 P3{p.first, p.second, z1}, uv);
        }
        // Both caps are fans from corner 0, which is why the base must be convex. Four corners
        // give k = 1 and 2, so two triangles per cap; fewer than three corners give none.
        for (size_t k = 1; k + 1 < n; ++k) {
            Triangle(P3{base[0].first, base[0].second, z1}, P3{base[k].first, base[k].second, z1},
                     P3{base[k + 1].first, base[k + 1].second, z1}, uv);
            // The bottom is seen from below, so its last two corners are swapped compared with the
            // top.
            Triangle(P3{base[0].first, base[0].second, z0}, P3{base[k + 1].first, base[k + 1].second, z0},
                     P3{base[k].first, base[k].second, z0}, uv);
        }
    }

    // Needs x0 < x1 and y0 < y1. Swapping one pair makes the outline clockwise and turns the faces
    // inwards.
    void Box(float x0, float y0, float x1, float y1, float z0, float z1, Uv uv) {
        Prism({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, z0, z1, uv);
    }

    // A flat disc facing up.
    void Disc(float cx, float cy, float r, float z, int segments, Uv uv) {
        for (int k = 0; k < segments; ++k) {
            // Both angles are computed from k rather than summed up, so neighbouring triangles
            // meet on the same rim point and rounding errors do not build up. Rising angles run
            // counter-clockwise from above, which makes the disc face up.
            double a0 = 2 * kPi * k / segments, a1 = 2 * kPi * (k + 1) / segments;
            Triangle(P3{cx, cy, z}, P3{float(cx + r * std::cos(a0)), float(cy + r * std::sin(a0)), z},
                     P3{float(cx + r * std::cos(a1)), float(cy + r * std::sin(a1)), z}, uv);
        }
    }

    // A section of a cone along +z between radii r0 at z0 and r1 at z1, with
    // caps where asked.
    void ConeSection(float z0, float r0, float z1, float r1, int segments, bool cap0, bool cap1, Uv uv) {
        for (int k = 0; k < segments; ++k) {
            double a0 = 2 * kPi * k / segments, a1 = 2 * kPi * (k + 1) / segments;
            float c0 = float(std::cos(a0)), s0 = float(std::sin(a0)), c1 = float(std::cos(a1)), s1 = float(std::sin(a1));
            Quad(P3{r0 * c0, r0 * s0, z0}, P3{r0 * c1, r0 * s1, z0}, P3{r1 * c1, r1 * s1, z1},
                 P3{r1 * c0, r1 * s0, z1}, uv);
            // The cap at z0 looks down the axis and the one at z1 looks up it, so they take the
            // rim points in opposite order. This holds for z0 < z1, as the side faces also
            // require.
            if (cap0)
                Triangle(P3{0, 0, z0}, P3{r0 * c1, r0 * s1, z0}, P3{r0 * c0, r0 * s0, z0}, uv);
            if (cap1)
                Triangle(P3{0, 0, z1}, P3{r1 * c0, r1 * s0, z1}, P3{r1 * c1, r1 * s1, z1}, uv);
        }
    }

    // Serialises the mesh from the inside out, because a chunk's length covers its content and so
    // the content must be finished first. Vertex and face counts and indices are 16-bit in this
    // format, so a mesh must stay within 65535 vertices; a larger one would be cut off silently by
    // the casts.
    Bytes ObjectChunk(const std::string& material) const {
        Bytes verts, uvs, faces, group;
        chunk3ds::PutU16(verts, uint16_t(m_points.size()));
        for (const P3& p : m_points) {
            chunk3ds::PutF32(verts, p.x);
            chunk3ds::PutF32(verts, p.y);
            chunk3ds::PutF32(verts, p.z);
        }
        // The texture coordinates match the vertices by position, so this count equals the vertex
        // count. Add keeps the two lists in step.
        chunk3ds::PutU16(uvs, uint16_t(m_uvs.size()));
        for (const Uv& t : m_uvs) {
            chunk3ds::PutF32(uvs, t.u);
            chunk3ds::PutF32(uvs, t.v);
        }
        // The group names the material and then lists the faces that use it. Here that is every
        // face of the mesh, so an object with two materials has to be built as two meshes.
        chunk3ds::PutName(group, material);
        chunk3ds::PutU16(group, uint16_t(m_faces.size()));
        chunk3ds::PutU16(faces, uint16_t(m_faces.size()));
        for (size_t i = 0; i < m_faces.size(); ++i) {
            for (uint16_t c : m_faces[i].c)
                chunk3ds::PutU16(faces, c);
            chunk3ds::PutU16(faces, 7);   // all three edges visible
            chunk3ds::PutU16(group, uint16_t(i));
        }
        // The material group is a sub-chunk of the face list and belongs after the last face,
        // inside the same 0x4120 chunk.
        chunk3ds::Append(faces, Chunk(0x4130, group));
        return Chunk(0x4000, Join({chunk3ds::NameContent(m_name),
                                   Chunk(0x4100, Join({Chunk(0x4110, verts), Chunk(0x4140, uvs),
                                                       Chunk(0x4120, faces)}))}));
    }

private:
    struct Face {
        uint16_t c[3];
    };

    // Stores a new vertex even when an equal one exists, and returns its index. Callers rely on
    // consecutive calls giving consecutive indices.
    uint16_t Add(P3 p, Uv uv) {
        m_points.push_back(p);
        m_uvs.push_back(uv);
        return uint16_t(m_points.size() - 1);
    }

    std::string m_name;
    std::vector<P3> m_points;
    std::vector<Uv> m_uvs;
    std::vector<Face> m_faces;
};

struct MaterialSpec {
    const char* name;
    uint8_t r, g, b;
};

// Packs a name, a diffuse colour and a texture map at 100 percent. The name must equal the one
// passed to ObjectChunk, since objects refer to their material by name alone.
Bytes MaterialChunk(const MaterialSpec& m, const char* mapFile) {
    Bytes colour = Chunk(0x0011, Bytes{m.r, m.g, m.b});
    Bytes map = Join({Chunk(0x0030, chunk3ds::U16Content(100)), Chunk(0xA300, chunk3ds::NameContent(mapFile))});
    return Chunk(0xAFFF, Join({Chunk(0xA000, chunk3ds::NameContent(m.name)), Chunk(0xA020, colour),
                               Chunk(0xA200, map)}));
}

// Nests the parts as the format expects: the main 0x4D4D chunk holds a version and the 0x3D3D
// editor chunk, which in turn holds the materials and objects.
Bytes ModelFile(const std::vector<Bytes>& materials, const std::vector<Bytes>& objects) {
    Bytes data = Chunk(0x3D3E, chunk3ds::U32Content(3));
    for (const Bytes& m : materials)   // before the objects that name them
        chunk3ds::Append(data, m);
    for (const Bytes& o : objects)
        chunk3ds::Append(data, o);
    return Chunk(0x4D4D, Join({Chunk(0x0002, chunk3ds::U32Content(3)), Chunk(0x3D3D, data)}));
}

// Texture layouts: each material's colour fills one region of its image and
// its faces take the region's centre.
const MaterialSpec kCloth = {"cloth", 16, 120, 56};
const MaterialSpec kCushion = {"cushion", 10, 92, 42};
const MaterialSpec kWood = {"wood", 112, 58, 24};
const MaterialSpec kPocket = {"pocket", 8, 8, 8};
// Centres of the four quadrants that TableTextureFile paints. The cushion's (0.75, 0.25), for
// example, has u >= 0.5 and v < 0.5, the quadrant filled with kCushion. Moving a region there
// means moving its centre here.
const Uv kClothUv = {0.25f, 0.25f}, kCushionUv = {0.75f, 0.25f}, kWoodUv = {0.25f, 0.75f}, kPocketUv = {0.75f, 0.75f};

const MaterialSpec kTip = {"tip", 50, 80, 190};
const MaterialSpec kFerrule = {"ferrule", 240, 240, 235};
const MaterialSpec kShaft = {"shaft", 228, 196, 140};
const MaterialSpec kButt = {"butt", 70, 30, 12};
// Centres of the four vertical strips of CueTextureFile, each a quarter of the width: 0.125 is the
// middle of 0 to 0.25.
const Uv kTipUv = {0.125f, 0.5f}, kFerruleUv = {0.375f, 0.5f}, kShaftUv = {0.625f, 0.5f}, kButtUv = {0.875f, 0.5f};

// Table sizes in render units; the playing area is 254 x 127 and a ball at
// rest has its centre at z = 0, so the cloth lies at z = -3.75.
const float kClothZ = -3.75f;
const float kHalfLength = 127.0f, kHalfWidth = 63.5f;
const float kCushionDepth = 7.5f, kCushionTop = 1.5f;
// The rails begin where the cushions end: 127 + 7.5 = 134.5 along the table and 63.5 + 7.5 = 71
// across it.
const float kRailInnerX = kHalfLength + kCushionDepth, kRailInnerY = kHalfWidth + kCushionDepth;
const float kRailOuterX = 145.0f, kRailOuterY = 79.0f, kRailTop = 2.5f, kRailBottom = -12.0f;
const float kFloorZ = -80.0f;
// The simulation's pockets (capture circles), in render units.
const float kCornerPocketX = 17.206f * 7.5f, kCornerPocketY = 8.9333f * 7.5f, kCornerPocketR = 8.0f;
const float kMiddlePocketY = 9.3199f * 7.5f, kMiddlePocketR = 6.9f;

}  // namespace

Bytes TableModelFile() {
    Mesh cloth("cloth");
    // Reaches under the rails so no gap shows at the pocket mouths.
    cloth.Quad(P3{-kRailInnerX - 2, -kRailInnerY - 2, kClothZ}, P3{kRailInnerX + 2, -kRailInnerY - 2, kClothZ},
               P3{kRailInnerX + 2, kRailInnerY + 2, kClothZ}, P3{-kRailInnerX - 2, kRailInnerY + 2, kClothZ}, kClothUv);

    Mesh pockets("pockets");
    // Pockets are dark discs laid over an unbroken cloth, not holes. Lifting them by 0.05 keeps
    // the two surfaces from lying in one plane and flickering through each other.
    const float pocketZ = kClothZ + 0.05f;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            pockets.Disc(sx * kCornerPocketX, sy * kCornerPocketY, kCornerPocketR, pocketZ, 20, kPocketUv);
    for (float sy : {-1.0f, 1.0f})
        pockets.Disc(0, sy * kMiddlePocketY, kMiddlePocketR, pocketZ, 20, kPocketUv);

    // Cushions: the straight parts of the simulation's cushion lines, with
    // their ends cut back towards the pocket mouths.
    Mesh cushions("cushions");
    // ny is the line of the cushion's nose and by the line of its back against the rail.
    const float ny = kHalfWidth, by = kRailInnerY;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            // The back runs from 7 to 123 and the nose only from 12 to 118, so the ends slant and
            // the mouths widen towards the play. At the middle pocket the gap is 24 at the nose
            // and 14 at the back, just wider than the pocket's diameter of 13.8.
            float n0 = 12.0f, n1 = 118.0f, b0 = 7.0f, b1 = 123.0f;
            std::vector<std::pair<float, float>> base = {{sx * n0, sy * ny}, {sx * n1, sy * ny},
                                                         {sx * b1, sy * by}, {sx * b0, sy * by}};
            // Mirroring in one axis reverses the turn of the outline, while mirroring in both
            // restores it. The product is negative exactly when one axis is mirrored.
            if (sx * sy < 0)   // keep the outline counter-clockwise seen from above
                base = {base[3], base[2], base[1], base[0]};
            cushions.Prism(base, kClothZ, kCushionTop, kCushionUv);
        }
        std::vector<std::pair<float, float>> end = {{sx * kHalfLength, -54.0f}, {sx * kRailInnerX, -59.0f},
                                                    {sx * kRailInnerX, 59.0f}, {sx * kHalfLength, 54.0f}};
        // The outline is counter-clockwise for the positive end; its mirror image at the other end
        // has to be reversed for Prism.
        if (sx < 0)
            end = {end[3], end[2], end[1], end[0]};
        cushions.Prism(end, kClothZ, kCushionTop, kCushionUv);
    }

    // Rails: two long ones and two short ones overlapping their ends.
    Mesh rails("rails");
    rails.Box(-kRailOuterX, kRailInnerY, kRailOuterX, kRailOuterY, kRailBottom, kRailTop, kWoodUv);
    rails.Box(-kRailOuterX, -kRailOuterY, kRailOuterX, -kRailInnerY, kRailBottom, kRailTop, kWoodUv);
    // Reaches 1 unit past the long rails' inner edge, to 72 instead of 71, so the corners have no
    // open seam.
    rails.Box(kRailInnerX, -kRailInnerY - 1, kRailOuterX, kRailInnerY + 1, kRailBottom, kRailTop, kWoodUv);
    rails.Box(-kRailOuterX, -kRailInnerY - 1, -kRailInnerX, kRailInnerY + 1, kRailBottom, kRailTop, kWoodUv);

    Mesh legs("legs");
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            // These are the low corners of 10-unit squares, so the negative side starts at -132 to
            // end at -122, mirroring 122 to 132. The legs' tops meet the rails' underside.
            float x0 = sx > 0 ? 122.0f : -132.0f, y0 = sy > 0 ? 58.0f : -68.0f;
            legs.Box(x0, y0, x0 + 10, y0 + 10, kFloorZ, kRailBottom, kWoodUv);
        }

    const char* map = "table.bmp";
    return ModelFile({MaterialChunk(kCloth, map), MaterialChunk(kCushion, map), MaterialChunk(kWood, map),
                      MaterialChunk(kPocket, map)},
                     {cloth.ObjectChunk(kCloth.name), pockets.ObjectChunk(kPocket.name),
                      cushions.ObjectChunk(kCushion.name), rails.ObjectChunk(kWood.name),
                      legs.ObjectChunk(kWood.name)});
}

Bytes CueModelFile() {
    // Tip at the origin, butt along +z (the model's +y once read); one
    // straight taper so the sections meet without steps.
    const float length = 200.0f, tipR = 0.9f, buttR = 2.2f;
    // Linear from tipR at z = 0 to buttR at z = length; halfway, at z = 100, it gives 0.9 + 1.3 /
    // 2 = 1.55.
    auto radius = [&](float z) { return tipR + (buttR - tipR) * z / length; };
    const int segments = 12;
    Mesh tip("tip"), ferrule("ferrule"), shaft("shaft"), butt("butt");
    // Only the free ends of the cue get caps. At each joint both sections ask radius for the same
    // z, so their rims coincide and a cap would be hidden inside.
    tip.ConeSection(0, radius(0), 1.5f, radius(1.5f), segments, true, false, kTipUv);
    ferrule.ConeSection(1.5f, radius(1.5f), 4, radius(4), segments, false, false, kFerruleUv);
    shaft.ConeSection(4, radius(4), 130, radius(130), segments, false, false, kShaftUv);
    butt.ConeSection(130, radius(130), length, radius(length), segments, false, true, kButtUv);
    const char* map = "cue.bmp";
    return ModelFile({MaterialChunk(kTip, map), MaterialChunk(kFerrule, map), MaterialChunk(kShaft, map),
                      MaterialChunk(kButt, map)},
                     {tip.ObjectChunk(kTip.name), ferrule.ObjectChunk(kFerrule.name),
                      shaft.ObjectChunk(kShaft.name), butt.ObjectChunk(kButt.name)});
}

namespace {

// A 24-bit bottom-up BMP; `colour`(u, v) gives each pixel, v = 0 at the
// bottom row as textures see it.
template <typename F>
Bytes Bmp(int w, int h, F colour) {
    // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes: 15 + 3 = 18,
    // and clearing the low two bits gives 16.
    const uint32_t rowBytes = (3u * w + 3u) & ~3u, pixels = rowBytes * h;
    Bytes b = {'B', 'M'};
    // The pixels follow a 14-byte file header and a 40-byte info header, hence the 54 in the file
    // size and again as the pixel offset below.
    chunk3ds::PutU32(b, 54 + pixels);
    chunk3ds::PutU32(b, 0);
    chunk3ds::PutU32(b, 54);
    chunk3ds::PutU32(b, 40);
    chunk3ds::PutU32(b, uint32_t(w));
    chunk3ds::PutU32(b, uint32_t(h));
    chunk3ds::PutU16(b, 1);
    chunk3ds::PutU16(b, 24);
    // The rest of the info header: no compression, the size of the pixel data, the resolution in
    // pixels per metre for both axes, and no palette.
    for (uint32_t v : {0u, pixels, 2835u, 2835u, 0u, 0u})
        chunk3ds::PutU32(b, v);
    for (int row = 0; row < h; ++row) {
        size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            // Samples at the pixel's centre, so u and v stay strictly between 0 and 1.
            // MaterialSpec serves merely as a colour carrier here; its name is ignored.
            MaterialSpec c = colour((x + 0.5f) / w, (row + 0.5f) / h, x, row);
            b.push_back(c.b);
            b.push_back(c.g);
            b.push_back(c.r);
        }
        // Fills the row up to rowBytes with zeros, counted from the row's start because the
        // headers precede the pixels.
        b.resize(start + rowBytes, 0);
    }
    return b;
}

// Works in int so that a sum outside the byte range is clamped instead of wrapping: 250 + 10 gives
// 255, not 4.
uint8_t Shade(uint8_t c, int delta) {
    int v = c + delta;
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

Bytes TableTextureFile() {
    return Bmp(128, 128, [](float u, float v, int x, int y) {
        MaterialSpec c = v < 0.5f ? (u < 0.5f ? kCloth : kCushion) : (u < 0.5f ? kWood : kPocket);
        if (v >= 0.5f && u < 0.5f) {
            // A little grain in the wood.
            int grain = ((y * 7 + (x / 9) * 3) % 11) - 5;
            // The remainder 0 to 10 less 5 gives a grain of -5 to 5. At x = 0, y = 64 it is 448 %
            // 11 - 5 = 3, so red goes from 112 to 118 and green from 58 to 61.
            c.r = Shade(c.r, grain * 2);
            c.g = Shade(c.g, grain);
        }
        return c;
    });
}

Bytes CueTextureFile() {
    return Bmp(64, 16, [](float u, float, int, int) {
        return u < 0.25f ? kTip : u < 0.5f ? kFerrule : u < 0.75f ? kShaft : kButt;
    });
}

// Builds all four files in memory before opening the first one. Writing stops at the first
// failure, and files already written stay in the folder.
bool WriteSceneModels(const std::string& folder, std::string* error) {
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"table.3DS", TableModelFile()},
        {"cue.3DS", CueModelFile()},
        {"table.bmp", TableTextureFile()},
        {"cue.bmp", CueTextureFile()},
    };
    for (const auto& f : files) {
        std::string path = folder + f.name;
        FILE* out = std::fopen(path.c_str(), "wb");
        bool ok = out && std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) == f.bytes.size();
        // Closes the file even after a short write. A failing close counts as an error as well,
        // because buffered data may reach the disk only then.
        if (out && std::fclose(out) != 0)
            ok = false;
        if (!ok) {
            if (error)
                *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace models3ds
