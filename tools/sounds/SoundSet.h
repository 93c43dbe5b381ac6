// The game's four sound effects, synthesised: a cue click, a ball click, a
// cushion thud and a pocket rattle, as 16-bit mono PCM wave files.
#pragma once

#include "SoundGlobals.h"

#include <cstdint>
#include <string>
#include <vector>

const uint32_t kSoundSampleRate = 22050;

// Samples of one sound; the same every run.
std::vector<int16_t> SynthesizeSound(GameSound sound);

// The wave file name of a sound ("PoleBall.wav" ...).
const char* SoundFileName(GameSound sound);

// Writes the four files into the folder (the data set's "Quenmar" folder,
// which must exist). 1 on success, 0 when a file could not be written.
int WriteSoundFiles(const std::string& folder);
