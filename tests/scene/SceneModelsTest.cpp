// The data set's table and cue models as lib3ds and our reader see them:
// materials named before the objects, a texture coordinate for every vertex,
// and every face turned outward (face culling is on).
#include "SceneModels.h"

#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "C3dsReader.h"

namespace {

struct Vec {
    double x, y, z;
};

Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Faces that touch (share a vertex position) form one part. Every part of
// these models is a convex solid, or a flat piece seen from above: each face
// must have the rest of its part behind it, and flat parts must face up.
void ExpectPartsFaceOutward(Lib3dsMesh* mesh) {
    // A union-find forest over the faces: parent[f] == f marks the root that stands for a whole
    // part, and every face starts as a part of its own.
    std::vector<int> parent(mesh->faces);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int f) {
        // Each step also points f nearer to its root, so later searches along the same chain are
        // shorter.
        while (parent[f] != f)
            f = parent[f] = parent[parent[f]];
        return f;
    };
    // Keyed by position, not by point index, so faces still join where a corner is stored more
    // than once. Only exactly equal floats match; corners that differ in the last bit stay in
    // separate parts.
    std::map<std::tuple<float, float, float>, int> firstFace;
    for (Lib3dsDword f = 0; f < mesh->faces; ++f)
        for (int k = 0; k < 3; ++k) {
            const float* p = mesh->pointL[mesh->faceL[f].points[k]].pos;
            // emplace leaves an existing entry alone, so `it` names the first face seen at this
            // position. If face 0 has corner P and face 1 meets P later, it->second is 0 and face
            // 1's root is hung under face 0's. For a new position the face is joined to itself,
            // which changes nothing.
            auto it = firstFace.emplace(std::make_tuple(p[0], p[1], p[2]), int(f)).first;
            parent[find(int(f))] = find(it->second);
        }
    // A second pass is needed because the roots are final only once every corner has been joined.
    // Shared corners are stored repeatedly, which does not affect the checks.
    std::map<int, std::vector<Vec>> partPoints;
    for (Lib3dsDword f = 0; f < mesh->faces; ++f)
        for (int k = 0; k < 3; ++k) {
            const float* p = mesh->pointL[mesh->faceL[f].points[k]].pos;
            partPoints[find(int(f))].push_back(Vec{p[0], p[1], p[2]});
        }
    for (Lib3dsDword f = 0; f < mesh->faces; ++f) {
        const Lib3dsWord* c = mesh->faceL[f].points;
        Vec a{mesh->pointL[c[0]].pos[0], mesh->pointL[c[0]].pos[1], mesh->pointL[c[0]].pos[2]};
        Vec b{mesh->pointL[c[1]].pos[0], mesh->pointL[c[1]].pos[1], mesh->pointL[c[1]].pos[2]};
        Vec d{mesh->pointL[c[2]].pos[0], mesh->pointL[c[2]].pos[1], mesh->pointL[c[2]].pos[2]};
        // The normal follows the winding: it points to the side from which a, b, d run
        // counter-clockwise.
        Vec n = Cross(Sub(b, a), Sub(d, a));
        double len = std::sqrt(Dot(n, n));
        // Guards the division by len below. A fatal failure here leaves only this helper; the
        // calling test goes on with its next mesh.
        ASSERT_GT(len, 1e-9) << mesh->name << " face " << f << " is degenerate";
        bool flat = true;
        for (const Vec& p : partPoints[find(int(f))]) {
            // Signed distance of p from the face's plane, positive in front of it. With n = (0, 0,
            // 2), a at the origin and p = (1, 1, -3) it is -6 / 2 = -3, behind the face. The
            // face's own corners give about 0, hence the 1e-3 tolerance.
            double side = Dot(n, Sub(p, a)) / len;
            EXPECT_LT(side, 1e-3) << mesh->name << " face " << f << " faces into its part";
            flat = flat && std::fabs(side) < 1e-3;
        }
        // In a flat part every distance is about 0, so the check above passes whichever way the
        // face is wound. Only the sign of n.z tells up from down here.
        if (flat) {
            EXPECT_GT(n.z, 0.0) << mesh->name << " face " << f << ": a flat piece faces down";
        }
    }
}

class SceneModels : public ::testing::Test {
protected:
    // Runs once before the fixture's first test, so the tests share one set of written files and
    // should only read them. The folder keeps its trailing slash because file names are appended
    // to it directly.
    static void SetUpTestSuite() {
        // One folder per process: the native and sanitizer trees run this at the same time.
        s_folder = ::testing::TempDir() + "scene-models-test-" + std::to_string(getpid()) + "/";
        std::string cmd = "mkdir -p '" + s_folder + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::string error;
        ASSERT_TRUE(models3ds::WriteSceneModels(s_folder, &error)) << error;
    }
    static std::string s_folder;
};
std::string SceneModels::s_folder;

TEST_F(SceneModels, ModelsReadWithLib3dsAndFaceOutward) {
    // The object names are in file order, since the reader's objects are compared with them by
    // index. The lib3ds pass compares only their number.
    const struct {
        const char* file;
        const char* texture;
        std::vector<std::string> objects;
    } cases[] = {
        {"table.3DS", "table.bmp", {"cloth", "pockets", "cushions", "rails", "legs"}},
        {"cue.3DS", "cue.bmp", {"tip", "ferrule", "shaft", "butt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = s_folder + c.file;
        Lib3dsFile* f = lib3ds_file_load(path.c_str());
        ASSERT_NE(f, nullptr);
        int meshes = 0;
        for (Lib3dsMesh* m = f->meshes; m; m = m->next, ++meshes) {
            EXPECT_GT(m->faces, 0u) << m->name;
            EXPECT_EQ(m->texels, m->points) << m->name;
            for (Lib3dsDword i = 0; i < m->faces; ++i) {
                EXPECT_TRUE(lib3ds_file_material_by_name(f, m->faceL[i].material)) << m->name << " face " << i;
                // These indices must be in range before ExpectPartsFaceOutward uses them to look
                // up points, so a bad one ends the test.
                for (int k = 0; k < 3; ++k)
                    ASSERT_LT(m->faceL[i].points[k], m->points);
            }
            for (Lib3dsDword i = 0; i < m->texels; ++i) {
                EXPECT_GE(m->texelL[i][0], 0.0f);
                EXPECT_LE(m->texelL[i][0], 1.0f);
                EXPECT_GE(m->texelL[i][1], 0.0f);
                EXPECT_LE(m->texelL[i][1], 1.0f);
            }
            ExpectPartsFaceOutward(m);
        }
        EXPECT_EQ(meshes, int(c.objects.size()));
        for (Lib3dsMaterial* mat = f->materials; mat; mat = mat->next)
            EXPECT_STREQ(mat->texture1_map.name, c.texture) << mat->name;
        lib3ds_file_free(f);

        // Our reader finds each object's material, so they come first.
        Model3ds model;
        C3dsReader reader;
        ASSERT_TRUE(reader.ReadModelFile(model, path.c_str()));
        // Fatal, because the loop below indexes c.objects with the reader's count.
        ASSERT_EQ(model.objectCount, int(c.objects.size()));
        for (int i = 0; i < model.objectCount; ++i) {
            const Model3dsObject& o = model.objects[i];
            EXPECT_EQ(o.name, c.objects[i]);
            EXPECT_GE(o.material, 0) << o.name;
            EXPECT_EQ(o.textured, 1) << o.name;
            EXPECT_EQ(o.uvCount, o.vertexCount) << o.name;
        }
    }
}

TEST_F(SceneModels, TableSitsAroundThePlayingAreaAndTheCueRunsFromItsTip) {
    Model3ds table, cue;
    C3dsReader reader;
    ASSERT_TRUE(reader.ReadModelFile(table, (s_folder + "table.3DS").c_str()));
    ASSERT_TRUE(reader.ReadModelFile(cue, (s_folder + "cue.3DS").c_str()));
    // The file's (x, y, z) is read as (x, z, -y): the cloth's height is the
    // model's y.
    const Model3dsObject& cloth = table.objects[0];
    // Each vertex must lie beyond both limits at once, so the cloth may have no vertex along the
    // side of the playing area: (130, -3.75, 0) would fail on z.
    for (const Model3dsVec3& v : cloth.vertices) {
        EXPECT_FLOAT_EQ(v.y, -3.75f);
        EXPECT_GT(std::fabs(v.x), 127.0f);
        EXPECT_GT(std::fabs(v.z), 63.5f);
    }
    float minY = 1e9f, maxY = -1e9f;
    for (const Model3dsObject& o : cue.objects)
        for (const Model3dsVec3& v : o.vertices) {
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
            // The distance from the y axis, which keeps the cue thin and centred on that axis
            // along its whole length.
            EXPECT_LT(std::hypot(v.x, v.z), 2.5f);
        }
    EXPECT_EQ(minY, 0.0f) << "the tip at the origin";
    EXPECT_GT(maxY, 150.0f) << "the butt along +y";
}

TEST_F(SceneModels, TexturesAre24BitBitmaps) {
    const struct {
        const char* file;
        int w, h;
    } cases[] = {{"table.bmp", 128, 128}, {"cue.bmp", 64, 16}};
    for (const auto& c : cases) {
        FILE* f = std::fopen((s_folder + c.file).c_str(), "rb");
        ASSERT_NE(f, nullptr) << c.file;
        // The 14-byte file header followed by the 40-byte info header of a BMP file.
        unsigned char h[54];
        ASSERT_EQ(std::fread(h, 1, 54, f), 54u);
        std::fseek(f, 0, SEEK_END);
        long size = std::ftell(f);
        std::fclose(f);
        // BMP header numbers are little-endian, lowest byte first: the bytes 128, 0, 0, 0 give
        // 128. The offsets used below are 2 for the file size, 10 for the start of the pixels, 18
        // and 22 for width and height, and 28 for the bits per pixel.
        auto u32 = [&](int at) { return h[at] | h[at + 1] << 8 | h[at + 2] << 16 | h[at + 3] << 24; };
        EXPECT_EQ(h[0], 'B');
        EXPECT_EQ(h[1], 'M');
        EXPECT_EQ(u32(2), size);
        EXPECT_EQ(u32(18), c.w);
        EXPECT_EQ(u32(22), c.h);
        EXPECT_EQ(h[28], 24);
        // BMP rows are padded to a multiple of four bytes. 128 * 3 = 384 and 64 * 3 = 192 already
        // are, so the pixels take 49152 and 3072 bytes. Another width in the table above may need
        // padding added here.
        EXPECT_EQ(u32(10) + c.w * 3 * c.h, size) << "rows of these widths need no padding";
    }
}

TEST(SceneModelsWrite, AFolderThatCannotBeWrittenIsReported) {
    std::string error;
    EXPECT_FALSE(models3ds::WriteSceneModels("/nonexistent-folder/", &error));
    // The message joins folder and file name as they are, so the caller's folder must end in a
    // slash.
    EXPECT_EQ(error, "cannot write /nonexistent-folder/table.3DS");
}

}  // namespace
