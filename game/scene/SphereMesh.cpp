/*
 * Builds ball meshes by splitting each icosahedron face into a triangular grid and pushing the
 * grid points out to the unit sphere. BuildSphereMeshes picks the levels, BuildLevel fills the
 * three global tables of one level face by face, and MergeDuplicates then redirects indices to
 * shared vertices. The merge comes last because it compares finished positions and texture
 * coordinates across faces.
 */
#include "SphereMesh.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

std::vector<float> g_sphereVertices[kSphereLevels];
std::vector<float> g_sphereTexCoords[kSphereLevels];
std::vector<uint32_t> g_sphereIndices[kSphereLevels];

namespace {

const double kPi = 3.14159265358979323846;

// The icosahedron's 20 faces, counter-clockwise seen from outside:
// 0 north, 1 south, 2..6 upper ring U0..U4, 7..11 lower ring D0..D4.
const int kFaces[20][3] = {
    {2, 3, 0}, {3, 4, 0}, {4, 5, 0}, {5, 6, 0}, {6, 2, 0},
    {11, 7, 2}, {2, 7, 3}, {7, 8, 3}, {3, 8, 4}, {8, 9, 4},
    {4, 9, 5}, {9, 10, 5}, {5, 10, 6}, {10, 11, 6}, {6, 11, 2},
    {7, 1, 8}, {8, 1, 9}, {9, 1, 10}, {10, 1, 11}, {11, 1, 7},
};

// Both rings lie on the unit sphere, since a*a + c*c = 0.8 + 0.2 = 1. The lower ring is turned by
// 36 degrees, half the 72 degree step, so its corners sit between the upper ones.
void Icosahedron(SphereVertex v[12]) {
    const double a = std::sqrt(0.8), c = std::sqrt(0.2);
    v[0] = SphereVertex{0, 0, 1};
    v[1] = SphereVertex{0, 0, -1};
    for (int k = 0; k < 5; ++k) {
        double up = (72.0 * k) * kPi / 180.0, down = (36.0 + 72.0 * k) * kPi / 180.0;
        v[2 + k] = SphereVertex{static_cast<float>(a * std::cos(up)), static_cast<float>(a * std::sin(up)),
                                static_cast<float>(c)};
        v[7 + k] = SphereVertex{static_cast<float>(a * std::cos(down)), static_cast<float>(a * std::sin(down)),
                                static_cast<float>(-c)};
    }
}

// Exact equality of position and texture coordinate; -0 and +0 are one value.
struct VertexKey {
    uint32_t bits[5];
    bool operator==(const VertexKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};

struct VertexKeyHash {
    // Hashes the same five words that operator== compares, so equal keys get equal hashes; the
    // multiplication may wrap.
    size_t operator()(const VertexKey& k) const {
        size_t h = 1469598103934665603ull & SIZE_MAX;
        for (uint32_t b : k.bits)
            h = (h ^ b) * 1099511628211ull;
        return h;
    }
};

VertexKey KeyOf(const std::vector<float>& v, const std::vector<float>& t, uint32_t i) {
    // Adding +0.0f turns -0 into +0; without it the bytewise comparison would keep such vertices
    // apart.
    float f[5] = {v[3 * i] + 0.0f, v[3 * i + 1] + 0.0f, v[3 * i + 2] + 0.0f, t[2 * i] + 0.0f, t[2 * i + 1] + 0.0f};
    VertexKey k;
    std::memcpy(k.bits, f, sizeof f);
    return k;
}

// Every index entry takes the vertex of the first entry with the same vertex.
void MergeDuplicates(const std::vector<float>& v, const std::vector<float>& t, std::vector<uint32_t>& indices) {
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> first;
    first.reserve(indices.size());
    // emplace leaves an existing entry alone and returns it: if vertex 17 equals vertex 5 met
    // earlier, the index 17 becomes 5. Unused vertices stay in the tables, so no other index
    // shifts. Vertices at one position with different u remain separate, which keeps the texture
    // seam intact.
    for (uint32_t& index : indices)
        index = first.emplace(KeyOf(v, t, index), index).first->second;
}

void BuildLevel(int level) {
    std::vector<float>& v = g_sphereVertices[level];
    std::vector<float>& t = g_sphereTexCoords[level];
    std::vector<uint32_t>& idx = g_sphereIndices[level];
    v.clear();
    t.clear();
    idx.clear();
    // Each of the 20 faces has (L+1)(L+2)/2 vertices and L*L triangles. Level 3 gives 200
    // vertices, so 600 position floats, 400 texture floats and 540 indices.
    v.reserve(30u * (level + 1) * (level + 2));
    t.reserve(20u * (level + 1) * (level + 2));
    idx.reserve(60u * level * level);
    SphereVertex ico[12];
    Icosahedron(ico);
    for (const auto& f : kFaces)
        SubdivideSphereFace(level, ico[f[0]], ico[f[1]], ico[f[2]], v, t, idx);
    MergeDuplicates(v, t, idx);
}

}  // namespace

// Row i steps from p0 toward p2 and j from p0 toward p1, with level - i + 1 vertices in a row. The
// order of insertion must match SphereVertexIndex: at level 3, row 1 starts at 4, after the four
// vertices of row 0. The level must be at least 1, as it is a divisor.
void SubdivideSphereFace(int level, const SphereVertex& p0, const SphereVertex& p1, const SphereVertex& p2,
                         std::vector<float>& vertices, std::vector<float>& texCoords,
                         std::vector<uint32_t>& indices) {
    const uint32_t base = static_cast<uint32_t>(vertices.size() / 3);
    double prevU = 0.0;
    bool first = true;
    for (int i = 0; i <= level; ++i) {
        for (int j = 0; j <= level - i; ++j) {
            double s = static_cast<double>(j) / level, r = static_cast<double>(i) / level;
            double x = p0.x + s * (p1.x - p0.x) + r * (p2.x - p0.x);
            double y = p0.y + s * (p1.y - p0.y) + r * (p2.y - p0.y);
            double z = p0.z + s * (p1.z - p0.z) + r * (p2.z - p0.z);
            double len = std::sqrt(x * x + y * y + z * z);
            float fx = static_cast<float>(x / len), fy = static_cast<float>(y / len), fz = static_cast<float>(z / len);
            vertices.insert(vertices.end(), {fx, fy, fz});

            // Angle from +y toward +x in units of 180 degrees; a pole has no
            // angle of its own and takes its neighbour's.
            double u = (fx == 0.0f && fy == 0.0f) ? prevU : std::atan(static_cast<double>(fx) / fy) / kPi;
            // atan only covers -0.5 to 0.5, so the signs select the half turn. For x = 1, y = -1
            // it gives -0.25, which becomes 0.75, or 135 degrees; x = -1, y = 1 gives 1.75.
            if (fy < 0.0f)
                u += 1.0;
            else if (fx < 0.0f)
                u += 2.0;
            // Moves u by whole texture repeats to within 0.5 of the previous vertex, so no
            // triangle stretches the texture backwards across the seam. After 1.9, a u of 0.1
            // becomes 2.1.
            if (!first) {
                while (u < prevU - 0.5)
                    u += 1.0;
                while (u > prevU + 0.5)
                    u -= 1.0;
            }
            // Rounding can push fz slightly past 1, where acos would return NaN. The result runs
            // from -1 at the north pole to 0 at the south pole.
            double fzClamped = fz > 1.0f ? 1.0 : (fz < -1.0f ? -1.0 : fz);
            double vCoord = std::acos(fzClamped) / kPi - 1.0;
            texCoords.insert(texCoords.end(), {static_cast<float>(u), static_cast<float>(vCoord)});
            prevU = static_cast<float>(u);
            first = false;
        }
    }
    for (int i = 0; i < level; ++i) {
        for (int j = 0; j < level - i; ++j) {
            // From row 1 on, each cell also gets the triangle that reaches back into the row
            // before. Level 3 has 6 triangles of the other kind and 3 of these, 9 in all.
            if (i > 0)
                indices.insert(indices.end(), {SphereVertexIndex(level, i, j, base),
                                               SphereVertexIndex(level, i - 1, j + 1, base),
                                               SphereVertexIndex(level, i, j + 1, base)});
            indices.insert(indices.end(), {SphereVertexIndex(level, i, j, base),
                                           SphereVertexIndex(level, i, j + 1, base),
                                           SphereVertexIndex(level, i + 1, j, base)});
        }
    }
}

void BuildSphereMeshes(int maxLevel) {
    if (maxLevel < 1)
        maxLevel = 1;
    if (maxLevel > kSphereLevels - 1)
        maxLevel = kSphereLevels - 1;
    // A filled index table marks a level as built, so repeated calls do not rebuild it.
    for (int level = 1; level <= maxLevel; level += 2)
        if (g_sphereIndices[level].empty())
            BuildLevel(level);
}
