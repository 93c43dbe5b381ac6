/*
 * Supplies the clock, debug output and file system that the rest of the library reaches through
 * ChatClock, ChatDebugOutput and ChatFiles. Each has a built-in default that a setter can replace.
 * The setters store only the pointer and take no ownership, so a replacement must outlive its use.
 */
#include "ChatPlatform.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#if defined(_WIN32)
#include <direct.h>
#else
#include <sys/stat.h>
#endif
#include <cerrno>
#include <new>

namespace {

class CDefaultClock : public IChatClock {
public:
    DWORD GetTickCount() override {
        using namespace std::chrono;
        // A steady clock, so changes to the system time do not move it. The cast keeps the low 32
        // bits, which wrap after about 49.7 days; compare ticks by unsigned subtraction.
        return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void GetLocalTime(int* hour, int* minute, int* second) override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
#if defined(_WIN32)
        localtime_s(&tm, &t);
#else
        localtime_r(&t, &tm);
#endif
        if (hour) *hour = tm.tm_hour;
        if (minute) *minute = tm.tm_min;
        if (second) *second = tm.tm_sec;
    }
};

// Without a debugger there is nowhere to write; the DLL installs the real one.
class CNullDebugOutput : public IChatDebugOutput {
public:
    void Write(const char*) override {}
};

// Owns its FILE and must live on the heap: Close closes the stream and deletes the object, so
// nothing may be called on it afterwards.
class CStdioFile final : public IChatFile {
public:
    explicit CStdioFile(std::FILE* f) : m_file(f) {}
    virtual ~CStdioFile() = default;
    int Read(void* buffer, int size) override {
        // A negative size cast to size_t would become a huge count, so zero and below read
        // nothing.
        return size > 0 ? static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(size), m_file)) : 0;
    }
    int Write(const void* data, int size) override {
        return size > 0 ? static_cast<int>(std::fwrite(data, 1, static_cast<size_t>(size), m_file)) : 0;
    }
    void Close() override {
        std::fclose(m_file);
        delete this;
    }

private:
    std::FILE* m_file;
};

class CStdioFileSystem : public IChatFileSystem {
public:
    IChatFile* Open(const char* path, const char* mode) override {
        if (!path || !mode) return nullptr;
        std::FILE* f = std::fopen(path, mode);
        if (!f) return nullptr;
        IChatFile* file = new (std::nothrow) CStdioFile(f);
        // Without the wrapper nothing else would hold the stream, so it is closed here before null
        // is returned.
        if (!file) std::fclose(f);
        return file;
    }
    bool MakeFolder(const char* path) override {
        if (!path) return false;
#if defined(_WIN32)
        int rc = _mkdir(path);
#else
        int rc = mkdir(path, 0777);
#endif
        // A path that already exists counts as success, so a caller may repeat the call; parent
        // folders are not created.
        return rc == 0 || errno == EEXIST;
    }
};

CDefaultClock s_defaultClock;
CNullDebugOutput s_nullOutput;
CStdioFileSystem s_stdioFiles;

IChatClock* s_clock = &s_defaultClock;
IChatDebugOutput* s_debugOutput = &s_nullOutput;
IChatFileSystem* s_files = &s_stdioFiles;

}  // namespace

IChatClock* ChatClock() { return s_clock; }
IChatDebugOutput* ChatDebugOutput() { return s_debugOutput; }
IChatFileSystem* ChatFiles() { return s_files; }

// Null brings the default back, so ChatClock never returns null; the other two setters work alike.
void SetChatClock(IChatClock* clock) { s_clock = clock ? clock : &s_defaultClock; }
void SetChatDebugOutput(IChatDebugOutput* out) { s_debugOutput = out ? out : &s_nullOutput; }
void SetChatFiles(IChatFileSystem* files) { s_files = files ? files : &s_stdioFiles; }
