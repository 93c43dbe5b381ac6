// Unit-sphere meshes of the balls at several levels of detail: a subdivided
// icosahedron whose vertices double as normals, with texture coordinates that
// lay a square texture twice around the ball.
#pragma once

#include <cstdint>
#include <vector>

const int kSphereLevels = 30;   // levels 0 .. 29; only odd levels are built

struct SphereVertex {
    float x, y, z;
};

// Per level, empty where not built: 10(L+1)(L+2) vertices and as many (u, v)
// pairs, 60 L^2 indices, three per triangle, counter-clockwise from outside.
extern std::vector<float> g_sphereVertices[kSphereLevels];
extern std::vector<float> g_sphereTexCoords[kSphereLevels];
extern std::vector<uint32_t> g_sphereIndices[kSphereLevels];

// Builds the odd levels 1, 3, ... up to maxLevel (at most 29; 0 or less is 1);
// levels already built stay as they are.
void BuildSphereMeshes(int maxLevel);

// Index of vertex (i, j) of a face subdivided at `level`, after `base` vertices.
inline uint32_t SphereVertexIndex(int level, int i, int j, uint32_t base) {
    return base + static_cast<uint32_t>(j + i * (2 * level - i + 3) / 2);
}

// Appends the subdivision of one face (p0, p1, p2) at `level` to the tables.
void SubdivideSphereFace(int level, const SphereVertex& p0, const SphereVertex& p1, const SphereVertex& p2,
                         std::vector<float>& vertices, std::vector<float>& texCoords,
                         std::vector<uint32_t>& indices);
