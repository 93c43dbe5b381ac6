// An in-memory file system for the chat library's tests: files are strings
// by path, folders a set; opening for writing can be made to fail.
#pragma once

#include "ChatPlatform.h"

#include <map>
#include <set>
#include <string>

class CMemoryFiles : public IChatFileSystem {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    bool refuseWrites = false;  // every open for writing or appending fails

    IChatFile* Open(const char* path, const char* mode) override;
    bool MakeFolder(const char* path) override;
};

// Installs a CMemoryFiles as the library's file system while it lives.
class CMemoryFilesScope {
public:
    CMemoryFilesScope() { SetChatFiles(&fs); }
    ~CMemoryFilesScope() { SetChatFiles(nullptr); }
    CMemoryFiles fs;
};
