// Table and cue models (textures per material, the list they compile) and
// the scene's lights.
#include "C3dsModel.h"
#include "CueModel.h"
#include "SceneLights.h"
#include "TableModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Fixtures3ds.h"
#include "RecordingGl.h"

using namespace fixtures3ds;

namespace {

// Writes small 3DS files into the test temp folder, lets the table and cue models build their
// display lists from them, and compares the recorded GL calls. FakeTextures stores a path before
// it computes the id, so loads return 101, 102 and so on, and a recorded bind tells which load it
// came from. The lights test needs no file: it builds the light list from several settings and
// reads back enables, intensities and positions.
struct FakeTextures : ITextureFiles {
    std::vector<std::string> loaded;
    uint32_t LoadMipmapTexture(const char* path) override {
        loaded.push_back(path);
        return 100 + static_cast<uint32_t>(loaded.size());
    }
};

// Returns the folder rather than the file path, because BuildList takes a folder and finds its own
// file name there. Mode "wb" truncates, so a later test that writes the same name replaces the
// earlier content.
std::string WriteFolder(const char* name, const Bytes& file) {
    std::string folder = ::testing::TempDir();
    FILE* f = std::fopen((folder + name).c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    return folder;
}

const std::vector<std::array<float, 3>> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

TEST(SceneModels, EveryMaterialGetsItsOwnTextureFromTheOneImage) {
    // The object uses "c", the third material, so its faces must bind the third id handed out,
    // 103. Materials "b" and "c" name no map and "a" names another file, yet all three are
    // expected to load table.bmp.
    std::string folder = WriteFolder("table.3DS", Primary({MeshData({
        Material("a", {TextureMap("x.png")}), Material("b", {}), Material("c", {}),
        Object("top", {Vertices(kTriangle), Uvs({{0.5f, 0.25f}, {1, 0}, {0, 1}}), Faces({{0, 1, 2}}, {FaceMaterial("c")})}),
    })}));
    CTableModel table;
    FakeTextures textures;
    RecordingGl gl;
    table.BuildList(gl, folder, textures, nullptr);
    ASSERT_EQ(textures.loaded.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(textures.loaded[i], folder + "table.bmp");
        EXPECT_EQ(table.m_model.materials[i].textureSlot, i);
        EXPECT_EQ(table.m_model.materials[i].mapFile, folder + "table.bmp");
    }
    // Points come out as (x, z, -y): the file's (0,1,0) is drawn as (0,0,-1), and the triangle's
    // normal along z becomes (0,1,0). Texture coordinates pass through unchanged.
    const std::vector<std::string> want = {
        "GenLists(1)", "NewList(1,4865)", "PushMatrix()", "Enable(3553)", "BindTexture(3553,103)", "Begin(4)",
        "Normal3f(0,1,0)", "TexCoord2f(0.5,0.25)", "Vertex3f(0,0,0)",
        "Normal3f(0,1,0)", "TexCoord2f(1,0)", "Vertex3f(1,0,0)",
        "Normal3f(0,1,0)", "TexCoord2f(0,1)", "Vertex3f(0,0,-1)",
        "End()", "PopMatrix()", "EndList()",
    };
    EXPECT_EQ(gl.calls, want);
    gl.Clear();
    // The recorder was cleared just before, so a single CallList proves that Draw replays the list
    // and sends no geometry again.
    table.Draw(gl);
    EXPECT_EQ(gl.calls, (std::vector<std::string>{"CallList(1)"}));
}

TEST(SceneModels, ObjectsWithoutAUsableMaterialOrUvDrawUntextured) {
    // No materials at all; an unknown material; a vertex without its UV.
    std::string folder = WriteFolder("cue.3DS", Primary({MeshData({
        Object("plain", {Vertices(kTriangle), Uvs({{0.5f, 0.5f}}), Faces({{0, 1, 2}})}),
        Object("unknown", {Vertices(kTriangle), Faces({{0, 1, 2}}, {FaceMaterial("nothing")})}),
    })}));
    CCueModel cue;
    FakeTextures textures;
    RecordingGl gl;
    cue.BuildList(gl, folder, textures, nullptr);
    EXPECT_TRUE(textures.loaded.empty());
    EXPECT_EQ(gl.Matching("BindTexture"), (std::vector<std::string>{"BindTexture(3553,0)", "BindTexture(3553,0)"}));
    // Two triangles give six coordinates even though the second object has none. Only vertex 0 of
    // "plain" has a pair in the file; its other two vertices fall back to (0,0).
    std::vector<std::string> uvs = gl.Matching("TexCoord2f");
    ASSERT_EQ(uvs.size(), 6u);
    EXPECT_EQ(uvs[0], "TexCoord2f(0.5,0.5)");
    EXPECT_EQ(uvs[1], "TexCoord2f(0,0)");
    EXPECT_EQ(uvs[2], "TexCoord2f(0,0)");
}

TEST(SceneModels, MaterialsBeyondTheTextureTableGetNone) {
    // Built from raw chunks because MeshData takes an initializer list, which cannot grow in a
    // loop.
    Bytes data = chunk3ds::Chunk(0x3D3E, chunk3ds::U32Content(3));
    // The <= makes one material more than the texture table holds.
    for (int i = 0; i <= kModelTextureCount; ++i)
        chunk3ds::Append(data, Material("m" + std::to_string(i), {}));
    chunk3ds::Append(data, Object("last", {Vertices(kTriangle), Faces({{0, 1, 2}}, {FaceMaterial("m100")})}));
    chunk3ds::Append(data, Object("first", {Vertices(kTriangle), Faces({{0, 1, 2}}, {FaceMaterial("m0")})}));
    std::string folder = WriteFolder("table.3DS", chunk3ds::Chunk(0x4D4D, chunk3ds::Chunk(0x3D3D, data)));
    CTableModel table;
    FakeTextures textures;
    RecordingGl gl;
    table.BuildList(gl, folder, textures, nullptr);
    EXPECT_EQ(textures.loaded.size(), static_cast<size_t>(kModelTextureCount));
    // Slot 0 is also the slot of the first material, so this value alone cannot tell the two
    // apart. The binds below do: 0 for the material past the table, 101 for "m0".
    EXPECT_EQ(table.m_model.materials[kModelTextureCount].textureSlot, 0);
    EXPECT_EQ(gl.Matching("BindTexture"), (std::vector<std::string>{"BindTexture(3553,0)", "BindTexture(3553,101)"}));
}

TEST(SceneModels, AModelThatCannotBeReadStaysEmpty) {
    struct Boxes : IMessageBox {
        int shown = 0;
        void Show(const char*, const char*) override { ++shown; }
    } boxes;
    CCueModel cue;
    FakeTextures textures;
    RecordingGl gl;
    // A failed read shows one message box and loads no texture, but the list is still opened and
    // closed, so it exists and is empty.
    cue.BuildList(gl, "/nonexistent-folder/", textures, &boxes);
    EXPECT_EQ(boxes.shown, 1);
    EXPECT_TRUE(textures.loaded.empty());
    EXPECT_EQ(gl.calls, (std::vector<std::string>{"GenLists(1)", "NewList(1,4865)", "PushMatrix()", "PopMatrix()",
                                                  "EndList()"}));
}

TEST(SceneLights, LightsByCount) {
    // The intensity is one divided by the count, as the recorder prints it: 2 lights give 0.5 and
    // 3 give 0.333333. A count of 0 enables no single light.
    const struct {
        int ambient, count, fill, separate;
        std::vector<std::string> enabled;
        std::string intensity;
    } cases[] = {
        {1, 2, 0, 0, {"Enable(2896)", "Enable(16385)", "Enable(16386)"}, "0.5"},
        {1, 3, 1, 0, {"Enable(2896)", "Enable(16385)", "Enable(16384)", "Enable(16386)", "Enable(16387)"}, "0.333333"},
        {0, 1, 0, 0, {"Enable(2896)", "Enable(16384)"}, "1"},
        {0, 0, 0, 1, {"Enable(2896)"}, ""},
    };
    for (const auto& c : cases) {
        CSceneLights lights;
        RecordingGl gl;
        lights.BuildLightList(gl, c.ambient, c.count, c.fill, c.separate);
        EXPECT_EQ(gl.Matching("Enable"), c.enabled) << c.count;
        EXPECT_EQ(gl.Matching("LightModelfv").size(), static_cast<size_t>(c.ambient)) << c.count;
        EXPECT_EQ(gl.Matching("Disable").size(), 4u);
        for (const std::string& call : gl.Matching("Lightfv(1638")) {
            // Light 16387 is enabled only in the row with fill set and does not follow the shared
            // intensity, so it is left out.
            if (call.find(",4609,") != std::string::npos && call.find("16387") == std::string::npos) {
                // Adding 6 skips ",4609," itself and leaves the four values, for example
                // "0.5,0.5,0.5,1)".
                EXPECT_EQ(call.substr(call.find(",4609,") + 6),
                          c.intensity + "," + c.intensity + "," + c.intensity + ",1)") << call;
            }
        }
        // Being the last call puts it after EndList, so replaying the list does not repeat it.
        EXPECT_EQ(gl.calls.back() == "LightModeli(33272,33274)", c.separate == 1) << "outside the list";
        EXPECT_EQ(gl.calls[0], "GenLists(2)");
    }
    CSceneLights lights;
    RecordingGl gl;
    lights.BuildLightList(gl, 1, 2, 0, 0);
    // With two lights the vectors mirror each other: only the sign of x differs.
    EXPECT_EQ(gl.Matching("Lightfv(16385,4611"), (std::vector<std::string>{"Lightfv(16385,4611,63.5,0,150,1)"}));
    EXPECT_EQ(gl.Matching("Lightfv(16386,4611"), (std::vector<std::string>{"Lightfv(16386,4611,-63.5,0,150,1)"}));
    gl.Clear();
    lights.Call(gl);
    EXPECT_EQ(gl.calls, (std::vector<std::string>{"CallList(1)"}));
}

}  // namespace
