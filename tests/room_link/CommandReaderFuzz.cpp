// Any byte stream, cut into pieces at the places the input names, gives the
// same commands as the whole stream at once, and never more data than fits.
#include "CommandReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::vector<std::string> Read(const uint8_t* data, size_t size, const uint8_t* cuts, size_t ncuts, bool* broken) {
    CCommandReader r;
    std::vector<std::string> got;
    size_t at = 0;
    for (size_t i = 0; at < size; ++i) {
        size_t n = i < ncuts ? (size_t)cuts[i] + 1 : size - at;
        if (n > size - at) n = size - at;
        r.Append((const char*)data + at, n);
        at += n;
        while (r.HasCommand()) {
            int want = r.WaitingLength();
            if (want < 0 || want > kWireMaxData) std::abort();
            std::string buf((size_t)want + 1, '\0');
            unsigned char cmd;
            int len = -1;
            if (!r.Pop(cmd, &buf[0], len) || len != want) std::abort();
            buf[(size_t)len] = (char)cmd;
            buf.resize((size_t)len + 1);
            got.push_back(buf);
        }
    }
    *broken = r.IsBroken();
    return got;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t ncuts = data[0] % 16;
    if (size < 1 + ncuts) return 0;
    const uint8_t* cuts = data + 1;
    const uint8_t* stream = data + 1 + ncuts;
    size_t n = size - 1 - ncuts;
    bool brokenWhole = false, brokenCut = false;
    std::vector<std::string> whole = Read(stream, n, nullptr, 0, &brokenWhole);
    std::vector<std::string> cut = Read(stream, n, cuts, ncuts, &brokenCut);
    // Cut reading may deliver commands before a bad field arrives; otherwise the same.
    if (brokenWhole != brokenCut) std::abort();
    if (!brokenWhole && whole != cut) std::abort();
    return 0;
}
