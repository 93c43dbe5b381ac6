// The whole scene under Wine with a table model file made to cost the reader
// the most per byte: the data set's table, then two million object chunks
// holding nothing. The reader keeps its cap of objects, the table among
// them, and the scene draws as with the plain file.
#include "SceneWindow.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <string>
#include <vector>

#include "C3dsReader.h"
#include "Camera.h"
#include "Fixtures3ds.h"
#include "GameGlobals.h"
#include "GlWin32.h"
#include "SharedFolder.h"
#include "TableModel.h"

namespace {

using namespace fixtures3ds;

const int kWidth = 850, kHeight = 740;
const size_t kEmptyObjects = 2000000;

bool ReadWhole(const std::string& path, Bytes* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // An int, so that the byte 0xFF stays distinct from EOF and does not end the read early.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out->push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return true;
}

bool WriteWhole(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed whether or not the write succeeded, and a failed close counts too, since
    // buffered bytes may reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

TEST(SceneModelFile, ATableFileOfTwoMillionEmptyObjectsStillDraws) {
    const char* share = SharedFolder();
    ASSERT_NE(share, nullptr) << "no shared folder (is the lobby set up?)";
    const std::string from = std::string(share) + "\\Quenmar\\";
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
    // The process id keeps runs going on at the same time out of each other's folder.
    const std::string folder = std::string(temp) + "brevant-model-file-" + std::to_string(GetCurrentProcessId());
    const std::string to = folder + "\\Quenmar\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    CreateDirectoryA(to.c_str(), nullptr);
    for (const char* name : {"table.bmp", "cue.3DS", "cue.bmp"})
        ASSERT_TRUE(CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE)) << name;

    // The table's primary chunk, then as its last child a mesh data chunk of
    // empty objects (the crafted file's own, without its primary header).
    Bytes table;
    ASSERT_TRUE(ReadWhole(from + "table.3DS", &table));
    // Six bytes are a chunk's header, a 16-bit id and a 32-bit length; the checks here and the
    // copy from offset 6 below rely on them being there.
    ASSERT_GT(table.size(), 6u);
    ASSERT_EQ(table[0] | (table[1] << 8), 0x4D4D);
    const Bytes crafted = CraftedRecords(Crafted::kBareObjects, kEmptyObjects);
    Bytes file;
    chunk3ds::PutU16(file, 0x4D4D);
    // A chunk's length counts its own header. The table's size already includes one, and the
    // crafted file's is dropped: sizes 1000 and 500 give 6 + 994 + 494 = 1494.
    chunk3ds::PutU32(file, static_cast<uint32_t>(table.size() + crafted.size() - 6));
    file.insert(file.end(), table.begin() + 6, table.end());
    file.insert(file.end(), crafted.begin() + 6, crafted.end());
    ASSERT_TRUE(WriteWhole(to + "table.3DS", file));

    CSceneWindow window;
    std::string error;
    ASSERT_TRUE(window.Create(kWidth, kHeight, &error, folder.c_str())) << error;
    // Equality shows both that the reader stopped at the cap and that the empty objects were
    // enough to reach it.
    EXPECT_EQ(g_tableModel.m_model.objects.size(), kMaxModelObjects);
    ASSERT_GT(g_tableModel.m_model.objects[0].faceCount, 0) << "the table's own objects come first";

    window.m_table.RackBalls(12345);
    g_camera.GoToPreset(kCameraTopView);
    window.SettleCamera();
    g_gameState = GS_AIMING;
    window.DrawFrame(SceneFrame());
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 3);
    // A row is 850 * 3 = 2550 bytes. The default alignment of 4 would pad it to 2552, skewing the
    // index below and writing past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // DrawFrame does not present, so the finished frame is still in the back buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    double modelview[16], projection[16];
    GLint viewport[4];
    // Loads the camera's matrices again, so that the values read next belong to the 3-D view
    // whatever was drawn last.
    g_camera.Apply(g_gl);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // gluProject and glReadPixels both count rows from the bottom, so wy picks the row without a
    // flip. A point outside the view returns false and leaves rgb unset.
    auto pixel = [&](double x, double y, double z, int* rgb) {
        double wx, wy, wz;
        if (!gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz))
            return false;
        int px = int(std::lround(wx)), py = int(std::lround(wy));
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight)
            return false;
        for (int k = 0; k < 3; ++k)
            rgb[k] = pixels[3 * (size_t(py) * kWidth + px) + k];
        return true;
    };
    int cloth[3], ball[3];
    ASSERT_TRUE(pixel(0, -30, -3.75, cloth));
    EXPECT_GT(cloth[1], cloth[0] + 30) << "the table's cloth is drawn";
    const CBall& cue = window.m_table.BallObjects()[0];
    // The top of the ball, one radius of 3.75 above its centre; the cloth was sampled as far below
    // that height.
    ASSERT_TRUE(pixel(cue.GetRenderX(), cue.GetRenderY(), 3.75, ball));
    EXPECT_FALSE(ball[1] > ball[0] + 30) << "the cue ball is drawn on the cloth";

    // RemoveDirectoryA takes only empty folders, so the files go first, then the inner folder,
    // then the outer.
    for (const char* name : {"table.3DS", "table.bmp", "cue.3DS", "cue.bmp"})
        DeleteFileA((to + name).c_str());
    RemoveDirectoryA(to.c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
