// What the library asks of its platform: the tick count, the local time, the
// debugger output and files.  The DLL installs the Windows forms; tests
// install fakes.  Each setter takes a pointer the caller keeps alive; NULL
// puts the built-in default back.
#pragma once

#include "WinTypes.h"

class IChatClock {
public:
    // Milliseconds since some start, wrapping at 2^32.
    virtual DWORD GetTickCount() = 0;
    virtual void GetLocalTime(int* hour, int* minute, int* second) = 0;
};

class IChatDebugOutput {
public:
    virtual void Write(const char* text) = 0;
};

// An open file; Close also frees it.
class IChatFile {
public:
    // Bytes read, 0 at the end or on an error.
    virtual int Read(void* buffer, int size) = 0;
    // Bytes written.
    virtual int Write(const void* data, int size) = 0;
    virtual void Close() = 0;
};

class IChatFileSystem {
public:
    // mode as for fopen ("r", "w", "w+", "a", with "b" for binary); NULL when
    // the file cannot be opened.  Text mode writes line ends the platform's way.
    virtual IChatFile* Open(const char* path, const char* mode) = 0;
    // Makes one folder; an existing one is no error.
    virtual bool MakeFolder(const char* path) = 0;
};

IChatClock* ChatClock();
IChatDebugOutput* ChatDebugOutput();
IChatFileSystem* ChatFiles();

void SetChatClock(IChatClock* clock);
void SetChatDebugOutput(IChatDebugOutput* out);
void SetChatFiles(IChatFileSystem* files);
