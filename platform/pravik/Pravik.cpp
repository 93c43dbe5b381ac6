// Stand-in for the platform's game-kind information library: answers for
// game kind 40 (this pool game) with values of our own.
#include "IGameKindInfoHelper.h"
#include "PoolKind.h"

#include <cstdio>
#include <cstring>
#include <cstdint>
#include <new>

namespace {

const char kTitle[] = "三维台球";
const char* const kFolder = kPoolKindFolder;
const char* const kStartPage = kPoolKindStartPage;
const char kAboutText[] = "三维台球：两人对战的八球台球游戏。";
const char* const kHelpDocument = kPoolKindHelpDocument;
const int kStatsModeWinsDrawsLosses = 1;

struct Level {
    int minScore;
    const char* name;
};
// Highest first; scores below every threshold are beginners.
const Level kLevels[] = {
    {5000, "大师"}, {2000, "高手"}, {800, "中级"}, {200, "初级"}, {0, "新手"},
};

// Cuts text to size - 1 bytes and terminates it. Size 0 must return early, since size - 1 would
// wrap to a huge count.
void CopyBounded(char* out, size_t size, const char* text) {
    if (size == 0) return;
    size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

class CGameKindInfoHelper final : public IGameKindInfoHelper {
public:
    // Reads the score from the first four bytes of stats, so at least those must be readable, and
    // out needs room for kLevelNameSize bytes; the last argument is ignored. A score of 1500
    // misses 5000 and 2000 and stops at the 800 row. When out is given, a refusal leaves it empty.
    int GetLevelName(int kind, const BYTE* stats, char* out, int) override {
        if (!out) return 0;
        out[0] = '\0';
        if (kind != kGameKindPool || !stats) return 0;
        int32_t score;
        // Copied rather than read through a cast pointer, as stats is a byte pointer with no
        // promised alignment.
        std::memcpy(&score, stats, sizeof score);
        // Starts with the last row's name, so a negative score, which meets no threshold, still
        // gets one.
        const char* name = kLevels[sizeof kLevels / sizeof kLevels[0] - 1].name;
        for (const Level& l : kLevels) {
            if (score >= l.minScore) {
                name = l.name;
                break;
            }
        }
        CopyBounded(out, kLevelNameSize, name);
        return 1;
    }
    int GetKindInt(int kind, int index) override {
        if (kind != kGameKindPool) return 0;
        return index == 2 ? kStatsModeWinsDrawsLosses : 0;
    }
    int Slot2() override { return 0; }
    // A size above kGameKindRecordSize is accepted, but only that many bytes are written.
    int GetKindInfo(int kind, GameKindRecord* out, int size) override {
        if (!out || size < kGameKindRecordSize || kind != kGameKindPool) return 0;
        // Clears the record first, so fields not set below read as zero.
        std::memset(out, 0, kGameKindRecordSize);
        CopyBounded(out->title, sizeof out->title, kTitle);
        CopyBounded(out->folder, sizeof out->folder, kFolder);
        return 1;
    }
    int Slot4() override { return 0; }
    int Slot5() override { return 0; }
    int Slot6() override { return 0; }
    int Slot7() override { return 0; }
    // There is no reference count: the first call destroys the object, and the pointer must not be
    // used afterwards.
    void Release() override { delete this; }
    int Slot9() override { return 0; }
    // An unknown n returns 0 with out empty; otherwise out must have room for kGameKindStringSize
    // bytes.
    int GetKindString(int kind, int n, char* out) override {
        if (!out) return 0;
        out[0] = '\0';
        if (kind != kGameKindPool) return 0;
        const char* text = n == 1 ? kStartPage : n == 2 ? kAboutText : n == 3 ? kHelpDocument : nullptr;
        if (!text) return 0;
        CopyBounded(out, kGameKindStringSize, text);
        return 1;
    }
};

}  // namespace

// Puts the new helper's address into holder, which must have room for a pointer; the caller then
// owns the helper and ends it with Release. On failure holder is left untouched.
extern "C" __declspec(dllexport) int CreateGameKind(int version, void* holder) {
    if (version != kGameKindLibVersion || !holder) return 0;
    // The nothrow form turns a lack of memory into a 0 result instead of an exception crossing the
    // C interface.
    IGameKindInfoHelper* helper = new (std::nothrow) CGameKindInfoHelper;
    if (!helper) return 0;
    std::memcpy(holder, &helper, sizeof helper);
    return 1;
}
