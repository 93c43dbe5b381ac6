// The platform's shared folder: the value "Path" of the registry section
// "Share", where the lobby keeps its libraries and the game's data folders.
#pragma once

// Room for the folder's text, terminator included.
const unsigned long kSharedFolderSize = 260;

// The folder, read from the registry on the first call and kept for the
// program's life; nullptr when the value is missing, not text or does not fit.
const char* SharedFolder();

// One read of the registry value into `folder` ("" on failure).
bool ReadSharedFolder(char (&folder)[kSharedFolderSize]);
