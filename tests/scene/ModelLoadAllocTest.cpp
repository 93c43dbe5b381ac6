// Memory short anywhere while a scene model is loaded: the load returns, the
// model is either whole or empty, and the scene's list is built without it.
// This program replaces the allocator, so that the n-th allocation of the
// load fails, for every n the load reaches.
#include "TableModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FailingAllocator.h"
#include "Fixtures3ds.h"
#include "RecordingGl.h"

namespace {

using namespace fixtures3ds;

struct FixedTextures : ITextureFiles {
    uint32_t LoadMipmapTexture(const char*) override { return 42; }
};

TEST(SceneModelLoad, AnAllocationFailureLeavesTheModelOut) {
    const std::vector<std::array<float, 3>> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Bytes file = Primary({Version(3), MeshData({
        Material("wood", {Diffuse({Colour24(120, 60, 20)})}),
        Material("cloth", {}),
        Object("rail", {Vertices(square), Uvs({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
                        Faces({{0, 1, 2}, {0, 2, 3}}, {FaceMaterial("wood")})}),
        Object("bed", {Vertices(square), Faces({{0, 1, 2}}, {FaceMaterial("cloth")})}),
    })});
    const std::string folder = ::testing::TempDir();
    FILE* f = std::fopen((folder + "table.3DS").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    FixedTextures textures;
    int failures = 0;
    for (long n = 0;; ++n) {
        CTableModel table;
        failing_allocator::Arm(n);
        int result = table.Load(folder, textures, nullptr);
        failing_allocator::Disarm();
        ASSERT_EQ(result, 1) << n;
        if (!failing_allocator::g_failed) {
            // Every allocation of the load has been made to fail once.
            EXPECT_EQ(table.m_model.objectCount, 2);
            EXPECT_EQ(table.m_model.materialCount, 2);
            EXPECT_EQ(table.m_textures[1], 42u);
            break;
        }
        ++failures;
        EXPECT_EQ(table.m_model.objectCount, 0) << n;
        EXPECT_TRUE(table.m_model.objects.empty()) << n;
        EXPECT_EQ(table.m_model.materialCount, 0) << n;
        EXPECT_TRUE(table.m_model.materials.empty()) << n;
        EXPECT_EQ(table.m_textures[0], 0u) << n;
        // The list is made, and holds nothing of this model.
        RecordingGl gl;
        table.BuildList(gl, "/nonexistent-folder/", textures, nullptr);
        EXPECT_TRUE(gl.Matching("Vertex3f").empty()) << n;
        EXPECT_EQ(gl.Matching("EndList").size(), 1u) << n;
    }
    EXPECT_GT(failures, 10) << "the load allocates in many places";
}

}  // namespace
