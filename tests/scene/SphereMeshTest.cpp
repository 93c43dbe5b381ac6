// Ball meshes: sizes of the tables, outward winding, texture coordinates
// and the merging of equal vertices.
#include "SphereMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace {

struct V {
    double x, y, z;
};

// Vertices are packed as three floats each, so vertex 2 is read from elements 6 to 8. The index is
// not checked here; callers test it first.
V At(int level, uint32_t i) {
    const std::vector<float>& v = g_sphereVertices[level];
    return V{v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}

TEST(SphereMesh, LevelsHaveTheirSizesAndFaceOutward) {
    BuildSphereMeshes(7);
    // Each of the 20 icosahedron faces has level * level triangles and (level + 1) * (level + 2) /
    // 2 vertices of its own. Level 3 gives 20 * 9 = 180 triangles and 20 * 10 = 200 vertices.
    const struct {
        int level;
        size_t vertices, triangles;
    } cases[] = {{1, 60, 20}, {3, 200, 180}, {5, 420, 500}, {7, 720, 980}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_EQ(g_sphereVertices[c.level].size(), 3 * c.vertices);
        ASSERT_EQ(g_sphereTexCoords[c.level].size(), 2 * c.vertices);
        ASSERT_EQ(g_sphereIndices[c.level].size(), 3 * c.triangles);
        const std::vector<uint32_t>& idx = g_sphereIndices[c.level];
        for (size_t t = 0; t < c.triangles; ++t) {
            ASSERT_LT(idx[3 * t], c.vertices);
            ASSERT_LT(idx[3 * t + 1], c.vertices);
            ASSERT_LT(idx[3 * t + 2], c.vertices);
            V a = At(c.level, idx[3 * t]), b = At(c.level, idx[3 * t + 1]), d = At(c.level, idx[3 * t + 2]);
            V e{b.x - a.x, b.y - a.y, b.z - a.z}, f{d.x - a.x, d.y - a.y, d.z - a.z};
            V n{e.y * f.z - e.z * f.y, e.z * f.x - e.x * f.z, e.x * f.y - e.y * f.x};
            // The corner sum points from the sphere's centre, the origin, through the middle of
            // the triangle, so a positive dot product means the normal points away from the
            // centre. For corners (1,0,0), (0,1,0), (0,0,1) the normal is (1,1,1) and the result
            // is 3.
            double outward = n.x * (a.x + b.x + d.x) + n.y * (a.y + b.y + d.y) + n.z * (a.z + b.z + d.z);
            EXPECT_GT(outward, 0.0) << "triangle " << t;
        }
        for (size_t i = 0; i < c.vertices; ++i) {
            V p = At(c.level, static_cast<uint32_t>(i));
            EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 1.0, 1e-6);
        }
    }
    // Even levels are not built, and 9 lies above the level asked for. The meshes are global and
    // kept, so this holds only while no earlier test in the process has asked for level 9 or more.
    for (int level : {0, 2, 4, 6, 8, 9})
        EXPECT_TRUE(g_sphereIndices[level].empty()) << level;
}

TEST(SphereMesh, EqualVerticesShareTheFirstIndex) {
    BuildSphereMeshes(3);
    const std::vector<float>& t = g_sphereTexCoords[3];
    // Maps position and texture coordinates to the first index that used them. Texture coordinates
    // belong to the key because one point on the seam may need two different u values.
    std::map<std::tuple<float, float, float, float, float>, uint32_t> seen;
    for (uint32_t i : g_sphereIndices[3]) {
        V p = At(3, i);
        // Adding 0.0f turns -0.0 into 0.0, so the key holds a single form of zero.
        auto key = std::make_tuple(float(p.x) + 0.0f, float(p.y) + 0.0f, float(p.z) + 0.0f, t[2 * i], t[2 * i + 1]);
        auto it = seen.emplace(key, i).first;
        EXPECT_EQ(it->second, i) << "two indices for one vertex";
    }
    // The icosahedron's corners are met by several faces with the same
    // coordinates away from the seam, so fewer vertices are used than stored.
    EXPECT_LT(seen.size(), g_sphereVertices[3].size() / 3);
}

TEST(SphereMesh, BuiltLevelsAreKeptAndLevelsAreBounded) {
    BuildSphereMeshes(0);
    ASSERT_FALSE(g_sphereIndices[1].empty());
    // The address of the stored floats serves as the mark: if it is unchanged after the next call,
    // the vector was not given new storage.
    const float* level1 = g_sphereVertices[1].data();
    BuildSphereMeshes(40);
    EXPECT_EQ(g_sphereVertices[1].data(), level1) << "level 1 was built again";
    // A request for 40 must still give a complete level 29: 20 * 841 triangles with three indices
    // each make 50460, and 9300 vertices make 27900 floats.
    EXPECT_EQ(g_sphereIndices[29].size(), 60u * 29 * 29);
    EXPECT_EQ(g_sphereVertices[29].size(), 3u * 10 * 30 * 31);
}

// One turn is 2 units of u: 0 at +y, 0.5 at +x, 1 at -y and 1.5 at -x. v goes from 0 at the south
// pole through -0.5 at the equator to -1 at the north pole.
TEST(SphereMesh, TextureCoordinatesRunAroundFromPlusY) {
    const struct {
        SphereVertex p0, p1, p2;
        float u0, v0;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.5f, -0.5f},
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 0.0f, -0.5f},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 1.0f, -0.5f},
        {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 1.5f, -0.5f},
    };
    for (const auto& c : cases) {
        std::vector<float> v, t;
        std::vector<uint32_t> idx;
        SubdivideSphereFace(1, c.p0, c.p1, c.p2, v, t, idx);
        ASSERT_EQ(t.size(), 6u);
        EXPECT_NEAR(t[0], c.u0, 1e-6) << c.p0.x << "," << c.p0.y << "," << c.p0.z;
        EXPECT_NEAR(t[1], c.v0, 1e-6);
        EXPECT_NEAR(t[5], -1.0f, 1e-6) << "the north pole";
        EXPECT_EQ(t[4], t[2]) << "a pole takes the previous vertex's u";
        EXPECT_EQ(idx, (std::vector<uint32_t>{0, 1, 2}));
    }
    // A face that starts at a pole: v = 0 at the south pole, u from 0.
    {
        std::vector<float> v, t;
        std::vector<uint32_t> idx;
        SubdivideSphereFace(1, SphereVertex{0, 0, -1}, SphereVertex{1, 0, 0}, SphereVertex{0, 1, 0}, v, t, idx);
        EXPECT_EQ(t[0], 0.0f);
        EXPECT_NEAR(t[1], 0.0f, 1e-6);
    }
    // Within one face u stays continuous across the seam at +y: from x < 0
    // (u near 2) to x > 0 (u near 0) it goes on past 2.
    std::vector<float> v, t;
    std::vector<uint32_t> idx;
    // The first corner is about 37 degrees short of +y, so its u is about 2 - 0.205 = 1.795. The
    // second is as far past it and must give about 2.205, not 0.205, or the texture would run
    // backwards across the face.
    SubdivideSphereFace(2, SphereVertex{-0.6f, 0.8f, 0}, SphereVertex{0.6f, 0.8f, 0}, SphereVertex{0, 0.8f, 0.6f},
                        v, t, idx);
    EXPECT_GT(t[0], 1.5f);
    EXPECT_GT(t[2], 1.5f) << "the middle of the edge is on the seam";
    EXPECT_GT(t[4], 2.0f);
    // Vertices are numbered row by row after the base given last. At level 2 the rows hold 3, 2
    // and 1 vertices, so row 1 starts at 3 (10 + 3 = 13) and row 2 at 5.
    EXPECT_EQ(SphereVertexIndex(2, 1, 0, 10), 13u);
    EXPECT_EQ(SphereVertexIndex(2, 2, 0, 0), 5u);
}

}  // namespace
