// The game-kind information library's interface, as the program calls it.
// A plain abstract class: no QueryInterface, no reference count and no
// virtual destructor (that would add slots). The slot order is fixed by the
// library; the unnamed slots are never called.
#pragma once

#include "WinTypes.h"

#include <cstddef>

const int kGameKindPool = 40;         // the game kind this program is
const int kGameKindRecordSize = 172;
const int kGameKindStringSize = 255;  // buffer of GetKindString
const int kLevelNameSize = 128;       // buffer of GetLevelName
const int kGameKindLibVersion = 1;    // version passed to CreateGameKind

#pragma pack(push, 1)
struct GameKindRecord {
    BYTE reserved0[12];
    char title[48];   // offset 12: the game title, NUL-terminated
    char folder[32];  // offset 60: folder under the shared folder and registry section
    BYTE reserved1[80];
};
#pragma pack(pop)
static_assert(sizeof(GameKindRecord) == kGameKindRecordSize, "GameKindRecord is 172 bytes");
static_assert(offsetof(GameKindRecord, title) == 12, "title at 12");
static_assert(offsetof(GameKindRecord, folder) == 60, "folder at 60");

class IGameKindInfoHelper {
public:
    // slot 0: level title for a 20-byte statistics block (score first) into 128 bytes
    virtual int GetLevelName(int kind, const BYTE* stats, char* out, int reserved) = 0;
    // slot 1: index 2 is the statistics display mode
    virtual int GetKindInt(int kind, int index) = 0;
    virtual int Slot2() = 0;
    // slot 3: fills the 172-byte record
    virtual int GetKindInfo(int kind, GameKindRecord* out, int size) = 0;
    virtual int Slot4() = 0;
    virtual int Slot5() = 0;
    virtual int Slot6() = 0;
    virtual int Slot7() = 0;
    // slot 8
    virtual void Release() = 0;
    virtual int Slot9() = 0;
    // slot 10: n = 1 browser start page, 2 About text, 3 help document; out holds 255 bytes
    virtual int GetKindString(int kind, int n, char* out) = 0;
};

// Signature of the library's export "CreateGameKind": stores the interface
// in the holder's first field and returns nonzero.
typedef int (*CreateGameKindFn)(int version, void* holder);
