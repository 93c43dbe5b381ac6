// Fakes for the chat windows' logic: profile files read from the in-memory
// file system the way the system's profile functions read them.
#pragma once

#include "ChatProfile.h"
#include "MemoryFiles.h"

#include <map>
#include <string>

// Sections "[name]" and "key = value" lines; names compare without case,
// blanks around keys and values are dropped. Writes go to the file's text.
class CIniProfile : public IChatProfile {
public:
    explicit CIniProfile(CMemoryFiles& files) : m_files(files) { SetChatProfile(this); }
    ~CIniProfile() { SetChatProfile(nullptr); }
    std::string GetString(const char* path, const char* section, const char* key, const char* def,
                          int maxChars) override;
    bool WriteString(const char* path, const char* section, const char* key, const char* value) override;

private:
    CMemoryFiles& m_files;
};
