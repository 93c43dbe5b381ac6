// The bitmaps and the icon of Chat.dll, drawn from code: the background
// tile, the picture picker's background, the toolbar strip, the toolbar
// images in their three looks, and the window icon.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

struct ChatArtFile {
    std::string name;                // file name in the resource folder
    std::vector<unsigned char> bytes;  // the file's bytes
};

// Every file of the resource folder "res/chat/art".
std::vector<ChatArtFile> DrawChatArt();

// A 24-bit BMP file, and an icon file holding each canvas as a 32-bit image
// whose pixels of the colour `transparent` are left out.
std::vector<unsigned char> BmpBytes(const Canvas& canvas);
std::vector<unsigned char> IconBytes(const std::vector<Canvas>& images, Colour transparent);
