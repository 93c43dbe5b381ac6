// Any byte stream, cut into pieces at the places the input names, gives the
// same commands as the whole stream at once, and never more data than fits.
// A reader with a read-ahead limit, fed only as far as it has room and
// drained only at some of the cuts (as a client whose notifications wait),
// never holds more than its limit and gives the same commands.
#include "CommandReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void PopAll(CCommandReader& r, std::vector<std::string>& got) {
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

std::vector<std::string> Read(const uint8_t* data, size_t size, const uint8_t* cuts, size_t ncuts, bool* broken) {
    CCommandReader r;
    std::vector<std::string> got;
    size_t at = 0;
    for (size_t i = 0; at < size; ++i) {
        size_t n = i < ncuts ? (size_t)cuts[i] + 1 : size - at;
        if (n > size - at) n = size - at;
        r.Append((const char*)data + at, n);
        at += n;
        PopAll(r, got);
    }
    *broken = r.IsBroken();
    return got;
}

// Cut i takes up to (cuts[i] + 1) * 61 bytes; an odd cut pops nothing.
std::vector<std::string> ReadBounded(const uint8_t* data, size_t size, const uint8_t* cuts, size_t ncuts,
                                     size_t limit, bool* broken) {
    CCommandReader r(limit);
    std::vector<std::string> got;
    size_t at = 0;
    for (size_t i = 0; at < size || r.HasCommand(); ++i) {
        uint8_t cut = ncuts ? cuts[i % ncuts] : 0;
        size_t n = ((size_t)cut + 1) * 61;
        if (n > size - at) n = size - at;
        if (n > r.Room()) {
            // More than it has room for is refused whole, and the stream stays as it was.
            if (r.Append((const char*)data + at, n)) std::abort();
            n = r.Room();
        }
        if (n > 0 && !r.Append((const char*)data + at, n)) {
            if (!r.IsBroken()) std::abort();
            break;
        }
        at += n;
        if (r.Held() > limit) std::abort();
        if (!(cut & 1) || at == size || r.Room() == 0) PopAll(r, got);
        if (r.IsBroken()) break;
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
    bool brokenWhole = false, brokenCut = false, brokenBounded = false;
    std::vector<std::string> whole = Read(stream, n, nullptr, 0, &brokenWhole);
    std::vector<std::string> cut = Read(stream, n, cuts, ncuts, &brokenCut);
    // Cut reading may deliver commands before a bad field arrives; otherwise the same.
    if (brokenWhole != brokenCut) std::abort();
    if (!brokenWhole && whole != cut) std::abort();
    // The smallest limit there is (one whole command) and a few above it,
    // over the stream repeated until it passes the limit a few times.
    size_t limit = (size_t)kWireMaxCommand + (data[0] / 16) * 997;
    if (n == 0 || brokenWhole) return 0;
    std::string repeated;
    while (repeated.size() < 3 * limit) repeated.append((const char*)stream, n);
    const uint8_t* longer = (const uint8_t*)repeated.data();
    std::vector<std::string> all = Read(longer, repeated.size(), nullptr, 0, &brokenWhole);
    std::vector<std::string> bounded = ReadBounded(longer, repeated.size(), cuts, ncuts, limit, &brokenBounded);
    if (brokenWhole != brokenBounded) std::abort();
    if (!brokenWhole && all != bounded) std::abort();
    return 0;
}
