// The phrase combo's texts: the built-in phrases and the game folder's
// "phrase.txt", and the bounded paths of the side panel's start-up.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

const int kPhraseFieldSize = 41;     // a phrase is kept in a field of this size, NUL included
const int kMaxFilePhrases = 20;
const int kBuiltInPhraseCount = 10;

extern const char kPhrasePrompt[];   // entry 0 of the combo
extern const char* const kBuiltInPhrases[kBuiltInPhraseCount];

// "%s\%s" of the shared folder and the game's folder name into out; false
// (out empty) when either is empty or the path does not fit.
bool FormatGameFolderPath(char* out, size_t size, const char* sharedFolder, const char* folderName);
// "%s\phrase.txt" in the game folder; false (out empty) without a folder or
// when it does not fit.
bool FormatPhraseFilePath(char* out, size_t size, const char* gameFolder);

// The phrases of a file's bytes: each line without its line end (up to a NUL
// within it), empty lines skipped, at most kMaxFilePhrases; a line longer than
// a field holds is cut on a character boundary and the rest dropped.
std::vector<std::string> ParsePhraseLines(const char* data, size_t size);
// The phrases of the file at path (reading stops after the last one); none
// when it cannot be opened.
std::vector<std::string> LoadPhraseFile(const char* path);
