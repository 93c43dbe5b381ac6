// A GIF89a file of one picture: colours gathered into a palette of at most
// 256 entries (a picture with more is refused), pixels LZW-coded.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

// The file's bytes; empty when the picture has more than 256 colours.
std::vector<unsigned char> GifBytes(const Canvas& canvas);
bool SaveGif(const Canvas& canvas, const std::string& path);
