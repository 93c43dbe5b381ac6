// BMP files of the shared folder into OpenGL textures.
#pragma once

#include "BmpChannels.h"
#include "GlauxDib.h"

#include <windows.h>

#include <GL/gl.h>

const int kOverlayTextureCount = 31;
// Indices into g_overlayTextures.
enum {
    OVERLAY_BALL_ICON_FIRST = 0,  // 0 .. 15: icons of balls 0 .. 15
    OVERLAY_POWER_BAR = 16,
    OVERLAY_START_FIRST = 17,     // normal, pressed, hover, disabled
    OVERLAY_DRAW_FIRST = 21,
    OVERLAY_GIVE_UP_FIRST = 25,
    OVERLAY_CUE_TIP = 29,
    OVERLAY_HIT_MARKER = 30,
};
extern GLuint g_overlayTextures[kOverlayTextureCount];  // 0 where the file was missing
extern const char* const kOverlayFiles[kOverlayTextureCount];

// "\Quenmar16\" + name into three channels; false when the file cannot be
// opened, is no BMP, or is refused (the channels then stay as they were).
bool ReadBmpChannels(CBoundedMatrix& red, CBoundedMatrix& green, CBoundedMatrix& blue, const char* name);
// Level 0 of the bound 2-D texture from three channels of the red one's
// bounds; a plain white 1 x 1 texture when they do not hold such an image.
void UploadTextureRGB(const CBoundedMatrix& red, const CBoundedMatrix& green, const CBoundedMatrix& blue);
// A mip-mapped texture from a BMP into table[index]; a file that cannot be
// loaded shows a message and leaves table[index] 0.
void LoadMipmapTexture(GLuint* table, const char* path, int index);
// The 31 overlay textures; 1 when all were found.
int LoadTextures();
// The image of "\Quenmar16\" + name, or null.
AUX_RGBImageRec* LoadOverlayImage(const char* name);
void FreeImage(AUX_RGBImageRec* image);
