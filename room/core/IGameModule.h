// The game module of a table: the two COM-style interfaces through which the
// table site drives the game view. Slot order is the table site's contract.
#pragma once

#include "WinTypes.h"

// Names are enough here because the methods take only pointers; code that reads a record's fields
// needs its full definition.
struct GameStateRecord;
struct IGameSite;
struct ISeatUser;

// {B3F43E50-B043-44A5-B6F6-3EEEB9B572D1}
inline const IID IID_IGameModule = {0xB3F43E50, 0xB043, 0x44A5, {0xB6, 0xF6, 0x3E, 0xEE, 0xB9, 0xB5, 0x72, 0xD1}};
// {E88C69EA-2BE4-4948-89B9-61B9DDA25531}: the same interface
inline const IID IID_IGameModuleAlt = {0xE88C69EA, 0x2BE4, 0x4948, {0x89, 0xB9, 0x61, 0xB9, 0xDD, 0xA2, 0x55, 0x31}};
// {BDFFAE75-DAB6-42D3-BCE2-25A7A41B5CBC}
inline const IID IID_IGameModuleNotify = {0xBDFFAE75, 0xDAB6, 0x42D3, {0xBC, 0xE2, 0x25, 0xA7, 0xA4, 0x1B, 0x5C, 0xBC}};

// Callers reach the methods by their place in the virtual table, so inserting, removing or
// reordering one breaks modules and callers not rebuilt together. There is no virtual destructor:
// lifetime goes through AddRef and Release, not delete.
struct IGameModule : public IUnknown {
    STDMETHOD(QueryNumber)(int* out) = 0;
    STDMETHOD(GetPlayerCounts)(int* out3) = 0;
    STDMETHOD(QueryText)(char* out) = 0;
    STDMETHOD(QueryOption1)() = 0;
    STDMETHOD(QueryOption2)() = 0;
    STDMETHOD(GetGameOptions)(int* out3) = 0;
    STDMETHOD(SetSite)(IGameSite* site) = 0;
    STDMETHOD(InitGameSession)() = 0;
    STDMETHOD(ResetGame)() = 0;
    STDMETHOD(OnGameStart)() = 0;
    // The block is untyped, so length is the only guide to how much of data may be read.
    STDMETHOD(OnGameEnd)(const void* data, int length) = 0;
    STDMETHOD(OnGameState)(const GameStateRecord* record) = 0;
    STDMETHOD(OnGameResult)(const void* data, int length) = 0;
    STDMETHOD(OnPlayerChanged)(int seat, int state, ISeatUser* user) = 0;
    STDMETHOD(OnGameEvent)(int type, const void* payload, int length) = 0;
    STDMETHOD(CanQuit)() = 0;
    STDMETHOD(OnSiteReset)() = 0;
};

// Derives from IUnknown separately, not from IGameModule, so a holder of the module asks for it
// through QueryInterface and cannot simply cast the pointer.
struct IGameModuleNotify : public IUnknown {
    STDMETHOD(OnPlayerSeated)(int seat, ISeatUser* user) = 0;
    STDMETHOD(OnPlayerLeft)(int seat, ISeatUser* user) = 0;
    STDMETHOD(OnPlayerOffline)(int seat, ISeatUser* user) = 0;
    STDMETHOD(OnPlayerBack)(int seat, ISeatUser* user) = 0;
};
