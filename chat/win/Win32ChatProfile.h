// The chat library's profile files through the system's profile functions.
#pragma once

#include "ChatProfile.h"

class CWin32ChatProfile : public IChatProfile {
public:
    std::string GetString(const char* path, const char* section, const char* key, const char* def,
                          int maxChars) override;
    bool WriteString(const char* path, const char* section, const char* key, const char* value) override;
};
