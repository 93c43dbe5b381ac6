// The word filter handed to a host.
#pragma once

#include "WinTypes.h"

// Actions of a word, and the results of Filter.
enum {
    FILTER_BAN = 0,
    FILTER_KICK = 1,
    FILTER_WARN = 2,
    FILTER_REMOVE = 3,
};

class IMsgFilter {
public:
    virtual int Filter(char* text, int capacity) = 0;
    virtual int AddWord(const char* word, int action) = 0;
    virtual int RemoveWord(const char* word) = 0;
    virtual void Clear() = 0;
    virtual int GetCount() = 0;
    virtual void Release() = 0;
};
