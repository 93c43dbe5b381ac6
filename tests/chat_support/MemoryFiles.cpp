/*
 * Keeps files as strings in a map; an open handle reads and writes the stored text directly, so a
 * test sees writes at once.
 */
#include "MemoryFiles.h"

#include <algorithm>
#include <cstring>

namespace {

class CMemoryFile final : public IChatFile {
public:
    CMemoryFile(std::string* data, bool writable) : m_data(data), m_writable(writable) {}
    int Read(void* buffer, int size) override {
        if (size <= 0 || m_at >= m_data->size()) return 0;
        size_t n = std::min(static_cast<size_t>(size), m_data->size() - m_at);
        std::memcpy(buffer, m_data->data() + m_at, n);
        m_at += n;
        return static_cast<int>(n);
    }
    int Write(const void* data, int size) override {
        // Writes go to the end of the text, wherever reading stands.
        if (!m_writable || size <= 0) return 0;
        m_data->append(static_cast<const char*>(data), static_cast<size_t>(size));
        return size;
    }
    // The handle frees itself but not the text, and must not be used afterwards.
    void Close() override { delete this; }

private:
    // Points into the map, where adding other files does not move it; the entry must outlive the
    // handle.
    std::string* m_data;
    bool m_writable;
    size_t m_at = 0;
};

}  // namespace

IChatFile* CMemoryFiles::Open(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    bool read = mode[0] == 'r';
    if (read) {
        auto it = files.find(path);
        return it == files.end() ? nullptr : new CMemoryFile(&it->second, std::strchr(mode, '+') != nullptr);
    }
    if (refuseWrites) return nullptr;
    // Creates a missing entry, so a file exists even when nothing is written.
    std::string& data = files[path];
    if (mode[0] == 'w') data.clear();
    return new CMemoryFile(&data, true);
}

bool CMemoryFiles::MakeFolder(const char* path) {
    if (!path || refuseWrites) return false;
    folders.insert(path);
    return true;
}
