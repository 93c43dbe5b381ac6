// The pieces of the data set, each written into its folder under the shared
// folder. Each returns false after printing what went wrong.
#pragma once

#include "TextPainter.h"

#include <string>

// "0.bmp" .. "15.bmp" into the 16-bit texture folder.
bool WriteBallTextures(const std::string& folder, TextPainter& text);
// The 31 overlay images into the 16-bit texture folder.
bool WriteOverlayImages(const std::string& folder, TextPainter& text);

// Makes the folder unless it exists, printing a message when that fails.
bool MakeFolder(const std::string& path);
// Saves a canvas as folder/name, printing a message when that fails.
bool Save(const Canvas& canvas, const std::string& folder, const std::string& name);
