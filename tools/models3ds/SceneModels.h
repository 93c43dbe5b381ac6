// The table and cue models of the data set, made from code: table.3DS,
// cue.3DS and their textures table.bmp and cue.bmp.
#pragma once

#include <string>

#include "Chunk3dsWriter.h"

namespace models3ds {

// The files' bytes.
chunk3ds::Bytes TableModelFile();
chunk3ds::Bytes CueModelFile();
chunk3ds::Bytes TableTextureFile();
chunk3ds::Bytes CueTextureFile();

// Writes the four files into `folder` (which ends with a path separator);
// false, with the reason in `error`, when a file cannot be written.
bool WriteSceneModels(const std::string& folder, std::string* error);

}  // namespace models3ds
