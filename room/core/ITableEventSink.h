// The table's server events as the table site takes them from the side panel
// (by way of the game view's forwarders). A plain interface: no IUnknown,
// results 1 (done) or 0 (refused, or the user is not at the table). Slot
// order is the contract; the table site hands it out for its IID.
#pragma once

#include "UserRecords.h"
#include "WinTypes.h"

// {701CAAF4-144D-4AD6-8709-160D6B4A6E33}
inline const IID IID_ITableEventSink = {0x701CAAF4, 0x144D, 0x4AD6, {0x87, 0x09, 0x16, 0x0D, 0x6B, 0x4A, 0x6E, 0x33}};

class ITableEventSink {
public:
    // Record pointers may be NULL; length is the received payload's.
    virtual int OnUserDetail(const UserDetailRecord* record, int length) = 0;
    virtual int Reserved1() = 0;
    virtual int SetTableOption(const BYTE* data, int length) = 0;
    // The server link could not be opened.
    virtual int OnNoConnection() = 0;
    // 1 lets the main window close.
    virtual int CanLeave() = 0;
    virtual int OnEnterComplete() = 0;
    virtual int OnUserEnter(const UserRecord* record) = 0;
    // From the user menu: a looker-on of the local user may watch, or not.
    virtual int AllowLookOn(WORD id, int allow) = 0;
    // data: sender seat (0xFF the server), type, payload.
    virtual int OnGameData(const char* data, int length) = 0;
    virtual int Reserved9() = 0;
    virtual int OnUserReady(WORD id) = 0;
    virtual int OnUserBack(WORD id) = 0;
    virtual int OnUserOffline(WORD id) = 0;
    virtual int OnUserEndPlay(WORD id) = 0;
    virtual int OnUserNotice(WORD id) = 0;
    virtual int OnUserStartPlay(WORD id) = 0;
    virtual int OnUserLeave(WORD id) = 0;
    virtual int SetMyUserId(const WORD* id) = 0;
    virtual int OnUserStats(const UserStatsRecord* record, int length) = 0;

protected:
    ~ITableEventSink() {}
};
