// The table site: joins the game module (the game view) to the room. It keeps
// the table's seats, players and lookers-on in a CSeatList, turns the table's
// server events (ITableEventSink) into calls on the game, and sends the
// game's messages through the server link. Embedded in the game view.
#pragma once

#include "CSeatList.h"
#include "IGameModule.h"
#include "IGameQuitPolicy.h"
#include "IGameSite.h"
#include "IGameSiteWindow.h"
#include "ISeatUserSink.h"
#include "ITableEventSink.h"
#include "LifeGuard.h"

#include <memory>
#include <vector>

class CSafeLink;

// TableStatus values.
const int kTableIdle = 0;
const int kTableRunning = 1;
const int kTableAwaitingState = 8;   // bit: the rejoined local user waits for the first game state

// Game data types of the server (command 17).
enum TableNoticeType : unsigned char {
    kTableStateJudged = 0x81,
    kTableStateResent = 0x82,
    kTableGameStarts = 0x83,
    kTableGameEnds = 0x87,
    kTableGameResult = 0x88,
    kTableLookOnChanged = 0x89,   // u16 id, 2 bytes, s8 permission
    kTableMatchOn = 0x8C,
    kTableMatchOff = 0x8D,
};
const int kGameDataHeader = 2;        // sender seat and type
const int kLookOnChangedSize = 5;

class CGameSite : public IGameSite, public ISeatUserSink, public ITableEventSink {
public:
    CGameSite();
    ~CGameSite() override;
    CGameSite(const CGameSite&) = delete;
    CGameSite& operator=(const CGameSite&) = delete;

    // IUnknown of IGameSite and ISeatUserSink; the count deletes nothing.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // IGameSite
    STDMETHOD(SendGameData)(BYTE type, const void* data, int length) override;
    // -1 for a seat outside the table or before the local user's record.
    STDMETHOD_(int, GetSeatPosition)(int seat) override;
    STDMETHOD(GetSeatPositionMap)(int** out) override;
    STDMETHOD(GetPlayers)(IUserCollection** out) override;
    STDMETHOD(GetMyPlayer)(ISeatUser** out) override;
    STDMETHOD(GetLink)(CSafeLink** out) override;
    STDMETHOD(GetGameModule)(IGameModule** out) override;
    STDMETHOD_(int, GetTableOption)() override;
    STDMETHOD(SendLookOnPermission)(WORD userId, BYTE allow) override;
    STDMETHOD(SendLookOnPermissionList)(int n, const WORD* ids, BYTE allow) override;

    // ISeatUserSink
    STDMETHOD(OnLookOnChanged)(ISeatUser* user, int allowed) override;
    STDMETHOD(OnStateChanged)(ISeatUser* user, DWORD state) override;

    // ITableEventSink
    int OnUserDetail(const UserDetailRecord* record, int length) override;
    int Reserved1() override;
    int SetTableOption(const BYTE* data, int length) override;
    int OnNoConnection() override;
    int CanLeave() override;
    int OnEnterComplete() override;
    int OnUserEnter(const UserRecord* record) override;
    int AllowLookOn(WORD id, int allow) override;
    int OnGameData(const char* data, int length) override;
    int Reserved9() override;
    int OnUserReady(WORD id) override;
    int OnUserBack(WORD id) override;
    int OnUserOffline(WORD id) override;
    int OnUserEndPlay(WORD id) override;
    int OnUserNotice(WORD id) override;
    int OnUserStartPlay(WORD id) override;
    int OnUserLeave(WORD id) override;
    int SetMyUserId(const WORD* id) override;
    int OnUserStats(const UserStatsRecord* record, int length) override;

    // SetGame, then SetLink; out (when not NULL) gets the ITableEventSink.
    HRESULT Attach(IGameModule* game, CSafeLink* link, void* unused, ITableEventSink** out);
    HRESULT SetGame(IGameModule* game);
    HRESULT SetLink(CSafeLink* link);
    // The link belongs to its owner (the side panel); once the owner is gone
    // the site no longer touches it. Without an owner the link outlives the site.
    void SetLinkOwner(std::weak_ptr<void> owner);
    void SetWindow(IGameSiteWindow* window) { m_pWindow = window; }
    void Reset();
    // Leaving, told to the game, then gone from the seat list.
    void RemovePlayer(ISeatUser* user);

    int TableStatus() const { return m_tableStatus; }
    int MatchOn() const { return m_matchOn; }
    CSeatList& Seats() { return m_seats; }

private:
    CSafeLink* LiveLink() const;
    // The link while it lives and is connected: nothing goes out on a closed one.
    CSafeLink* SendableLink() const;
    bool LocalIsPlayer();
    void Changed(ISeatUser* user);
    // The user is leaving: its state, then the game's notify and change calls.
    void TellLeaving(ISeatUser* user);
    void RemoveEveryone();
    void ApplyState(const GameStateRecord& record);
    bool ReadState(const char* payload, int length, GameStateRecord* out) const;

    int m_nRef = 0;
    int m_forwarding = 1;
    DWORD m_myUserId = kNoUser;
    ISeatUser* m_pMyPlayer = nullptr;
    int m_playerCounts[3] = {0, 0, 0};
    BYTE m_tableOption = 1;
    std::vector<int> m_seatToPos;
    std::vector<int> m_posToSeat;
    int m_matchOn = 0;
    IGameModule* m_pGame = nullptr;
    int m_tableStatus = kTableIdle;
    IGameQuitPolicy* m_pQuitPolicy = nullptr;
    IGameModuleNotify* m_pNotify = nullptr;
    CSeatList m_seats;
    CSafeLink* m_pLink = nullptr;
    bool m_hasLinkOwner = false;
    std::weak_ptr<void> m_linkOwner;
    IGameSiteWindow* m_pWindow = nullptr;
    CLifeGuard m_life;
};
