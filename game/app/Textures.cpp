/*
 * Loads BMP files and turns them into OpenGL textures, so its upload functions need a current
 * context. UploadTextureRGB fills whichever texture is bound, while LoadMipmapTexture and
 * LoadTextures generate and bind their own and leave the last one bound. Overlay and channel files
 * are looked up by name below the shared folder, but LoadMipmapTexture uses its path as given.
 * Images from the loader belong to the caller, who releases them with FreeImage once OpenGL has
 * copied the pixels.
 */
#include "Textures.h"

#include "Framework.h"
#include "SharedFolder.h"

#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

GLuint g_overlayTextures[kOverlayTextureCount];

// The position in this list is the texture index, so the order must match the OVERLAY_ constants:
// startu.bmp at 17 is OVERLAY_START_FIRST, and startd.bmp at 18 its pressed look.
const char* const kOverlayFiles[kOverlayTextureCount] = {
    "a0.bmp",      "a1.bmp",      "a2.bmp",      "a3.bmp",      "a4.bmp",      "a5.bmp",       "a6.bmp",
    "a7.bmp",      "a8.bmp",      "a9.bmp",      "a10.bmp",     "a11.bmp",     "a12.bmp",      "a13.bmp",
    "a14.bmp",     "a15.bmp",     "powerBar.bmp", "startu.bmp", "startd.bmp",  "startf.bmp",   "startg.bmp",
    "peaceu.bmp",  "peaced.bmp",  "peacef.bmp",  "peaceg.bmp",  "giveupu.bmp", "giveupd.bmp",  "giveupf.bmp",
    "giveupg.bmp", "aimheart.bmp", "zhunxin.bmp",
};

namespace {

const char kTextureFolder[] = "\\Quenmar16\\";

// The 16-bit texture folder + name; empty when the path does not fit.
bool TexturePath(const char* name, char (&path)[MAX_PATH]) {
    const char* share = SharedFolder();  // start-up made sure it is there
    if (!share) return false;
    char folder[MAX_PATH];
    int n = std::snprintf(folder, sizeof folder, "%s%s", share, kTextureFolder);
    // snprintf returns the length the full text needs without the ending null, so a result equal
    // to the buffer size already means a cut path: with 260 bytes, 259 characters fit.
    if (n < 0 || n >= static_cast<int>(sizeof folder)) return false;
    n = std::snprintf(path, sizeof path, "%s%s", folder, name);
    return n >= 0 && n < static_cast<int>(sizeof path);
}

void ShowMissing(const char* name) {
    CString text;
    text.Format("缺少%s文件", name);
    AfxMessageBox(text, MB_OK);
}

}  // namespace

void FreeImage(AUX_RGBImageRec* image) {
    if (!image) return;
    // The pixels go first, because their pointer lives in the record that is freed next.
    std::free(image->data);
    std::free(image);
}

bool ReadBmpChannels(CBoundedMatrix& red, CBoundedMatrix& green, CBoundedMatrix& blue, const char* name) {
    char path[MAX_PATH];
    if (!name || !TexturePath(name, path)) return false;
    return ReadBmpChannelsFile(path, red, green, blue) == BMP_READ_OK;
}

void UploadTextureRGB(const CBoundedMatrix& red, const CBoundedMatrix& green, const CBoundedMatrix& blue) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    int rl = red.RowLo(), rh = red.RowHi(), cl = red.ColLo(), ch = red.ColHi();
    // The loop below reads all three channels with the same indices, so green and blue must have
    // exactly red's bounds.
    if (!red.IsAllocated() || !green.HasBounds(rl, rh, cl, ch) || !blue.HasBounds(rl, rh, cl, ch)) {
        static const GLfloat white[3] = {1.0f, 1.0f, 1.0f};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_FLOAT, white);
        return;
    }
    std::vector<GLfloat> buffer;
    // Three floats per pixel, 196608 for a 256 x 256 image; the factors are widened first so that
    // the product is not formed in int.
    buffer.reserve(static_cast<size_t>(red.Width()) * static_cast<size_t>(red.Height()) * 3);
    // OpenGL takes the first row it is given as the bottom of the texture (t = 0), so RowLo must
    // be the image's lowest row for it to stand upright.
    for (int i = rl; i <= rh; ++i) {
        for (int j = cl; j <= ch; ++j) {
            buffer.push_back(red(i, j));
            buffer.push_back(green(i, j));
            buffer.push_back(blue(i, j));
        }
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, red.Width(), red.Height(), 0, GL_RGB, GL_FLOAT, buffer.data());
}

void LoadMipmapTexture(GLuint* table, const char* path, int index) {
    // A null path leaves table[index] untouched, whereas a file that fails to load sets it to 0.
    if (!path) return;
    AUX_RGBImageRec* image = auxDIBImageLoadA(path);
    if (!image) {
        // A missing model texture leaves the model untextured instead of ending the program.
        table[index] = 0;
        ShowMissing(path);
        return;
    }
    glGenTextures(1, &table[index]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, table[index]);
    // Scales the image to power-of-two sizes where needed and builds the whole chain of levels.
    // The minifying filter set next reads those levels; without them the texture would be
    // incomplete and not be applied.
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image->sizeX, image->sizeY, GL_RGB, GL_UNSIGNED_BYTE, image->data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    FreeImage(image);
}

AUX_RGBImageRec* LoadOverlayImage(const char* name) {
    char path[MAX_PATH];
    if (!name || !TexturePath(name, path)) return nullptr;
    // Opening the file first means that a missing one gives null here and never reaches the
    // loader.
    FILE* probe = std::fopen(path, "r");
    if (!probe) return nullptr;
    std::fclose(probe);
    return auxDIBImageLoadA(path);
}

int LoadTextures() {
    int result = 1;
    for (int i = 0; i < kOverlayTextureCount; ++i) {
        AUX_RGBImageRec* image = LoadOverlayImage(kOverlayFiles[i]);
        if (!image) {
            // One missing file does not stop the rest: each gets its own message, its slot is not
            // written, and the result stays 0.
            result = 0;
            ShowMissing(kOverlayFiles[i]);
            continue;
        }
        glGenTextures(1, &g_overlayTextures[i]);
        glBindTexture(GL_TEXTURE_2D, g_overlayTextures[i]);
        // The loader's rows are unpadded.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, 3, image->sizeX, image->sizeY, 0, GL_RGB, GL_UNSIGNED_BYTE, image->data);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The default minifying filter expects mip levels; with level 0 alone the texture would be
        // incomplete and not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        FreeImage(image);
    }
    return result;
}
