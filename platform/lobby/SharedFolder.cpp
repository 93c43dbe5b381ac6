#include "SharedFolder.h"

#include "Hollen.h"

bool ReadSharedFolder(char (&folder)[kSharedFolderSize]) {
    unsigned long size = kSharedFolderSize;
    if (RegReadKeyStr("Share", nullptr, "Path", folder, size)) return true;
    folder[0] = '\0';
    return false;
}

const char* SharedFolder() {
    // Everything that needs the folder runs on the UI thread; a failed read
    // is kept too, so a missing value is not asked for again by every loader.
    static char folder[kSharedFolderSize];
    static const bool found = ReadSharedFolder(folder);
    return found ? folder : nullptr;
}
