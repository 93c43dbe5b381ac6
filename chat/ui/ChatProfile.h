// The Windows profile (INI) files of the data folder, reached through an
// interface: the DLL installs the system's profile functions, tests a fake.
#pragma once

#include <string>

class IChatProfile {
public:
    // The value of key in section of the file at path, at most maxChars
    // characters; def when the file, the section or the key is missing.
    virtual std::string GetString(const char* path, const char* section, const char* key, const char* def,
                                  int maxChars) = 0;
    virtual bool WriteString(const char* path, const char* section, const char* key, const char* value) = 0;

protected:
    ~IChatProfile() {}
};

// The installed profile functions, or null (then every value reads as its
// default and nothing is written).
IChatProfile* ChatProfile();
void SetChatProfile(IChatProfile* profile);

// The decimal value at the start of text (leading blanks and a sign
// allowed); 0 when it does not start with a number.
int ProfileInt(const std::string& text);
