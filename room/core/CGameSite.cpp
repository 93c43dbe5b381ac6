#include "CGameSite.h"

#include "CSeatUser.h"
#include "ClientCommands.h"
#include "GameStateRecord.h"
#include "RoomTexts.h"
#include "SafeLink.h"

#include <cstring>

namespace {

// Until the game view gives its window: nothing closes or comes forward, and
// no question is answered Yes.
class CNoSiteWindow : public IGameSiteWindow {
public:
    void CloseMainWindow() override {}
    void BringMainWindowForward() override {}
    // True, so that a game end still puts the table back to idle while no window has been given.
    bool MainWindowExists() override { return true; }
    bool AskYesNo(const char*, const char*) override { return false; }
};
CNoSiteWindow g_noSiteWindow;

// The cast is unchecked, so it may be used only on users that came out of m_seats.
CSeatUser* AsSeatUser(ISeatUser* user) { return static_cast<CSeatUser*>(user); }

}  // namespace

// m_pWindow starts on the do-nothing window because the methods call it without a null check;
// SetWindow must therefore be given a real window, never null.
CGameSite::CGameSite() : m_pWindow(&g_noSiteWindow) {
    Reset();
}

CGameSite::~CGameSite() {
    // These are the references taken in OnUserEnter and SetGame. The player goes first, while
    // m_seats still exists, since members are destroyed after this body.
    if (m_pMyPlayer) m_pMyPlayer->Release();
    if (m_pGame) m_pGame->Release();
    if (m_pNotify) m_pNotify->Release();
    if (m_pQuitPolicy) m_pQuitPolicy->Release();
    if (CSafeLink* link = LiveLink()) link->CloseConnect();
}

HRESULT CGameSite::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_INVALIDARG;
    // IUnknown is answered with the IGameSite base, so that two IUnknown pointers to the same site
    // compare equal, as COM requires.
    if (IsEqualIID(riid, IID_IGameSite) || IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<IGameSite*>(this);
    } else if (IsEqualIID(riid, IID_ITableEventSink)) {
        *ppv = static_cast<ITableEventSink*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CGameSite::AddRef() { return static_cast<ULONG>(++m_nRef); }
ULONG CGameSite::Release() { return static_cast<ULONG>(--m_nRef); }

CSafeLink* CGameSite::LiveLink() const {
    // After the owner is gone m_pLink still holds the old address, so the link has to be fetched
    // here before use and not kept. The flag is tested first because a weak_ptr that was never set
    // also counts as expired.
    if (m_hasLinkOwner && m_linkOwner.expired()) return nullptr;
    return m_pLink;
}

CSafeLink* CGameSite::SendableLink() const {
    CSafeLink* link = LiveLink();
    return link && link->IsConnectOK() ? link : nullptr;
}

HRESULT CGameSite::SendGameData(BYTE type, const void* data, int length) {
    CSafeLink* link = SendableLink();
    if (!link) return E_FAIL;
    if (length < 0 || (length > 0 && !data)) return E_INVALIDARG;
    if (length > kMaxGameDataLength) return E_OUTOFMEMORY;
    ClientCommand command;
    if (!BuildGameData(&command, type, data, length)) return E_INVALIDARG;
    return SendClientCommand(*link, command) == CSafeLink::kOk ? S_OK : E_FAIL;
}

int CGameSite::GetSeatPosition(int seat) {
    if (seat < 0 || seat >= static_cast<int>(m_seatToPos.size())) return -1;
    return m_seatToPos[static_cast<size_t>(seat)];
}

// Lends the site's own array and copies nothing. OnUserEnter refills it in place, and Reset leaves
// it as it is, so the last rotation stays readable after the local user has left.
HRESULT CGameSite::GetSeatPositionMap(int** out) {
    if (!out) return E_INVALIDARG;
    *out = m_seatToPos.empty() ? nullptr : m_seatToPos.data();
    return *out ? S_OK : E_FAIL;
}

HRESULT CGameSite::GetPlayers(IUserCollection** out) {
    if (!out) return E_INVALIDARG;
    return m_seats.QueryInterface(IID_IUserCollection, reinterpret_cast<void**>(out));
}

HRESULT CGameSite::GetMyPlayer(ISeatUser** out) {
    if (!out) return E_INVALIDARG;
    *out = m_pMyPlayer;
    if (!m_pMyPlayer) return E_FAIL;
    // The caller gets its own reference and must release it.
    m_pMyPlayer->AddRef();
    return S_OK;
}

HRESULT CGameSite::GetLink(CSafeLink** out) {
    if (!out) return E_INVALIDARG;
    *out = LiveLink();
    return *out ? S_OK : E_FAIL;
}

HRESULT CGameSite::GetGameModule(IGameModule** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (!m_pGame) return E_FAIL;
    return m_pGame->QueryInterface(IID_IGameModule, reinterpret_cast<void**>(out));
}

int CGameSite::GetTableOption() { return m_tableOption; }

HRESULT CGameSite::SendLookOnPermission(WORD userId, BYTE allow) {
    return SendLookOnPermissionList(1, &userId, allow);
}

HRESULT CGameSite::SendLookOnPermissionList(int n, const WORD* ids, BYTE allow) {
    if (n == 0 || (n > 0 && !ids) || n > kMaxLookOnIds) return E_INVALIDARG;
    CSafeLink* link = SendableLink();
    if (!link) return E_FAIL;
    ClientCommand command;
    bool built = n < 0 ? BuildLookOnPermission(&command, allow, n) : BuildLookOnPermissionList(&command, n, ids, allow);
    if (!built) return E_INVALIDARG;
    return SendClientCommand(*link, command) == CSafeLink::kOk ? S_OK : E_FAIL;
}

HRESULT CGameSite::OnLookOnChanged(ISeatUser* user, int allowed) {
    // m_forwarding is 0 while OnGameData applies a permission that came from the server. Without
    // this test that change would be sent straight back.
    if (!m_forwarding || !user) return E_FAIL;
    // A player's change goes out with -1 and no ids, a looker-on's with that one user's id.
    if (user->IsPlayer()) return SendLookOnPermissionList(-1, nullptr, static_cast<BYTE>(allowed));
    return SendLookOnPermission(user->GetUserId(nullptr), static_cast<BYTE>(allowed));
}

HRESULT CGameSite::OnStateChanged(ISeatUser*, DWORD) { return E_NOTIMPL; }

void CGameSite::Changed(ISeatUser* user) {
    // The state is read back from the user, so callers must set the new state before they call
    // this.
    if (m_pGame) m_pGame->OnPlayerChanged(user->GetSeat(nullptr), static_cast<int>(user->GetState(nullptr)), user);
}

bool CGameSite::LocalIsPlayer() { return m_pMyPlayer && m_pMyPlayer->IsPlayer(); }

int CGameSite::OnUserDetail(const UserDetailRecord* record, int length) {
    if (!record || length != static_cast<int>(sizeof(UserDetailRecord))) return 0;
    ISeatUser* user = nullptr;
    if (FAILED(m_seats.FindUser(record->id, &user)) || !user) return 0;
    // The slot is filled directly, past the user's methods, so the game learns of it only through
    // the Changed call below.
    UserSlot& slot = AsSeatUser(user)->Slot();
    slot.detail1 = record->detail1;
    slot.detail2 = record->detail2;
    slot.detail3 = record->detail3;
    CopyField(slot.detailText, sizeof slot.detailText, record->detailText, sizeof record->detailText);
    CopyField(slot.clubName, sizeof slot.clubName, record->clubName, sizeof record->clubName);
    Changed(user);
    return 1;
}

int CGameSite::Reserved1() { return 1; }

int CGameSite::SetTableOption(const BYTE* data, int length) {
    if (!data || length < 1) return 0;
    m_tableOption = data[0];
    return 1;
}

int CGameSite::OnNoConnection() { return 1; }

int CGameSite::CanLeave() {
    if (!LocalIsPlayer()) return 1;
    CSafeLink* link = LiveLink();
    if (!link || !link->IsConnectOK()) return 1;
    if (m_tableStatus & kTableAwaitingState) return 0;
    ISeatUser* me = m_pMyPlayer;
    DWORD state = me->GetState(nullptr);
    if (state != SeatPlaying && m_matchOn)
        return m_pWindow->AskYesNo(roomtext::kMatchLeaveQuestion, roomtext::kMatchLeaveCaption) ? 1 : 0;

    me->SetState(SeatLeaving);
    bool escape;
    if (m_tableStatus == kTableRunning) {
        HRESULT hr = m_pQuitPolicy ? m_pQuitPolicy->MayLeavePlaying() : E_NOTIMPL;
        escape = hr == E_NOTIMPL ? m_seats.Count() - 1 < m_playerCounts[2] : FAILED(hr);
    } else {
        HRESULT hr = m_pQuitPolicy ? m_pQuitPolicy->MayLeaveIdle() : E_NOTIMPL;
        escape = hr != E_NOTIMPL && FAILED(hr);
    }
    if (!escape || !m_pGame) return 1;
    // The question's loop dispatches the room's events: this site may be gone
    // afterwards, or the local user may have left the table (and come back).
    CLifeToken alive = m_life.Token();
    HRESULT hr = m_pGame->CanQuit();
    if (!alive) return SUCCEEDED(hr) ? 1 : 0;
    if (SUCCEEDED(hr)) return 1;
    if (m_pMyPlayer == me && me->GetState(nullptr) == SeatLeaving) me->SetState(state);
    return 0;
}

int CGameSite::OnEnterComplete() { return 1; }

int CGameSite::OnUserEnter(const UserRecord* record) {
    ISeatUser* user = nullptr;
    if (FAILED(m_seats.AddUser(record, &user)) || !user) return 0;
    if (record->id == m_myUserId) {
        int options[3] = {0, 0, 0};
        if (m_pGame && SUCCEEDED(m_pGame->GetGameOptions(options)))
            SendGameData(kGameDataOptions, options, static_cast<int>(sizeof options));
        // The new reference is taken before the old one is dropped, so the object survives when
        // both are the same user.
        user->AddRef();
        if (m_pMyPlayer) m_pMyPlayer->Release();
        m_pMyPlayer = user;
        if (m_seatToPos.empty()) {
            m_seatToPos.assign(static_cast<size_t>(m_seats.SeatCount()), 0);
            m_posToSeat.assign(m_seatToPos.size(), 0);
        }
        int n = static_cast<int>(m_seatToPos.size());
        int mine = user->GetSeat(nullptr);
        // Turns the table so that the local user sits at position 0. With four seats and mine 1,
        // m_posToSeat becomes {1, 2, 3, 0} and m_seatToPos {3, 0, 1, 2}.
        for (int i = 0; i < n; ++i) {
            int seat = (i + mine) % n;
            m_seatToPos[static_cast<size_t>(seat)] = i;
            m_posToSeat[static_cast<size_t>(i)] = seat;
        }
        // Called once m_pMyPlayer and the seat maps are ready, so the game can already ask the
        // site for them. A failure closes the window, but the rest of the entry still runs.
        if (m_pGame && FAILED(m_pGame->InitGameSession())) m_pWindow->CloseMainWindow();
        if (user->IsPlayer()) {
            if (user->GetState(nullptr) == SeatPlaying) {
                // Rejoining a running game gives 1 | 8 = 9; the first state clears the 8 and
                // leaves kTableRunning. A looker-on's entry does not touch the status.
                m_tableStatus = kTableRunning | kTableAwaitingState;
            } else {
                if (m_pGame) m_pGame->ResetGame();
                m_tableStatus = kTableIdle;
            }
        }
        m_pWindow->BringMainWindowForward();
    }
    if (m_pNotify) m_pNotify->OnPlayerSeated(user->GetSeat(nullptr), user);
    Changed(user);
    return 1;
}

int CGameSite::AllowLookOn(WORD id, int allow) {
    return SUCCEEDED(SendLookOnPermission(id, static_cast<BYTE>(allow))) ? 1 : 0;
}

bool CGameSite::ReadState(const char* payload, int length, GameStateRecord* out) const {
    // The record comes first; whatever follows it is not ours to read. A
    // record the game would refuse changes nothing at the table either.
    if (length < kGameStateRecordSize) return false;
    return ReadGameStateRecord(payload, kGameStateRecordSize, out);
}

void CGameSite::ApplyState(const GameStateRecord& record) {
    // The record lives on OnGameData's stack, so the game must copy what it wants to keep.
    if (m_pGame) m_pGame->OnGameState(&record);
}

int CGameSite::OnGameData(const char* data, int length) {
    if (!data || length < kGameDataHeader) return 0;
    unsigned char type = static_cast<unsigned char>(data[1]);
    const char* payload = data + kGameDataHeader;
    int size = length - kGameDataHeader;
    if (type < 0x80) {
        if (!m_pGame) return 0;
        return SUCCEEDED(m_pGame->OnGameEvent(type, size > 0 ? payload : nullptr, size)) ? 1 : 0;
    }
    GameStateRecord record;
    switch (type) {
    case kTableStateJudged:
    case kTableStateResent:
        if (!ReadState(payload, size, &record)) return 0;
        m_tableStatus &= ~kTableAwaitingState;
        ApplyState(record);
        return 1;
    case kTableGameStarts: {
        if (!ReadState(payload, size, &record)) return 0;
        m_tableStatus = kTableRunning;
        CSafeLink* link = SendableLink();
        if (LocalIsPlayer() && link) {
            const char answer = static_cast<char>(kGameDataStartAnswer);
            link->SendCmd(kClientGameData, &answer, 1);
        }
        m_seats.SetPlayersState(SeatPlaying);
        ApplyState(record);
        if (m_pGame) m_pGame->OnGameStart();
        return 1;
    }
    case kTableGameEnds:
        if (m_pGame) m_pGame->OnGameEnd(payload, size);
        if (m_pWindow->MainWindowExists()) {
            if (LocalIsPlayer() && m_pGame) m_pGame->ResetGame();
            m_tableStatus = kTableIdle;
        }
        return 1;
    case kTableGameResult:
        m_seats.SetPlayersState(SeatSeated);
        if (m_pGame) m_pGame->OnGameResult(payload, size);
        if (m_pMyPlayer && m_pMyPlayer->IsActive()) {
            if (m_pGame) m_pGame->ResetGame();
            m_tableStatus = kTableIdle;
        }
        return 1;
    case kTableLookOnChanged: {
        if (size < kLookOnChangedSize) return 0;
        WORD id;
        std::memcpy(&id, payload, sizeof id);
        ISeatUser* user = nullptr;
        if (FAILED(m_seats.FindUser(id, &user)) || !user) return 0;
        // The server's own change: nothing goes back to it.
        m_forwarding = 0;
        user->SetLookOnAllowed(static_cast<signed char>(payload[4]));
        m_forwarding = 1;
        return 1;
    }
    case kTableMatchOn: m_matchOn = 1; return 1;
    case kTableMatchOff: m_matchOn = 0; return 1;
    case 0x84:
    case 0x85:
    case 0x86:
    case 0x8B: return 1;
    default: return 0;
    }
}

int CGameSite::Reserved9() { return 1; }

int CGameSite::OnUserReady(WORD id) {
    ISeatUser* user = nullptr;
    if (FAILED(m_seats.FindPlayer(id, &user)) || !user) return 0;
    user->SetState(SeatReady);
    Changed(user);
    return 1;
}

int CGameSite::OnUserBack(WORD id) {
    ISeatUser* user = nullptr;
    if (FAILED(m_seats.FindPlayer(id, &user)) || !user) return 0;
    user->SetState(SeatPlaying);
    if (m_pNotify) m_pNotify->OnPlayerBack(user->GetSeat(nullptr), user);
    Changed(user);
    return 1;
}

int CGameSite::OnUserOffline(WORD id) {
    ISeatUser* user = nullptr;
    if (FAILED(m_seats.FindPlayer(id, &user)) || !user) return 0;
    user->SetState(SeatOffline);
    if (m_pNotify) m_pNotify->OnPlayerOffline(user->GetSeat(nullptr), user);
    Changed(user);
    return 1;
}

int CGameSite::OnUserEndPlay(WORD id) {
    ISeatUser* user = nullptr;
    if (FAILED(m_seats.FindUser(id, &user)) || !user) return 0;
    user->SetState(SeatSeated);
    if (user == m_pMyPlayer && user->IsPlayer()) {
        if (m_pGame) m_pGame->ResetGame();
        m_tableStatus = kTableIdle;
    }
    return 1;
}

int CGameSite::OnUserNotice(WORD) { return 1; }

int CGameSite::OnUserStartPlay(WORD id) {
    ISeatUser* user = nullptr;
    if (FAILED(m_seats.FindUser(id, &user)) || !user) return 0;
    user->SetState(SeatPlaying);
    Changed(user);
    return 1;
}

void CGameSite::TellLeaving(ISeatUser* user) {
    // The seat is read before the state changes and before the game is called, so both calls name
    // the seat the user held.
    int seat = user->GetSeat(nullptr);
    user->SetState(SeatLeaving);
    if (m_pNotify) m_pNotify->OnPlayerLeft(seat, user);
    if (m_pGame) m_pGame->OnPlayerChanged(seat, SeatLeaving, user);
}

void CGameSite::RemovePlayer(ISeatUser* user) {
    if (!user) return;
    // The game hears of the leaving while the user is still in the seat list.
    TellLeaving(user);
    m_seats.RemoveUser(user->GetUserId(nullptr));
}

// The local user left the table: every player leaves once, and the lookers-on
// go too (the seat list's reset keeps them, and they would outlive the table).
void CGameSite::RemoveEveryone() {
    int seats = m_seats.SeatCount();
    for (int s = 0; s < seats; ++s) {
        CSeatUser* player = m_seats.At(s);
        if (player && (player->IsActive() || player == m_pMyPlayer)) RemovePlayer(player);
    }
    for (int s = 0; s < seats; ++s) {
        CSeatUser* player = m_seats.At(s);
        CUserCollection* lookers = player ? player->Lookers() : nullptr;
        while (lookers && lookers->Count() > 0) {
            TellLeaving(lookers->At(0));
            lookers->RemoveAt(0);
        }
    }
}

int CGameSite::OnUserLeave(WORD id) {
    ISeatUser* user = nullptr;
    // While its escape question is open the local player is marked leaving,
    // which the seat list does not find; it still leaves the table.
    if (m_pMyPlayer && m_pMyPlayer->GetUserId(nullptr) == id)
        user = m_pMyPlayer;
    else if (FAILED(m_seats.FindUser(id, &user)) || !user)
        return 0;
    if (user == m_pMyPlayer) {
        RemoveEveryone();
        Reset();
        return 1;
    }
    RemovePlayer(user);
    return 1;
}

int CGameSite::SetMyUserId(const WORD* id) {
    if (!id) return 0;
    m_myUserId = *id;
    return 1;
}

int CGameSite::OnUserStats(const UserStatsRecord* record, int length) {
    if (!record || length != static_cast<int>(sizeof(UserStatsRecord))) return 0;
    ISeatUser* user = nullptr;
    if (FAILED(m_seats.FindUser(record->id, &user)) || !user) return 0;
    AsSeatUser(user)->Slot().user.stats = record->stats;
    return 1;
}

HRESULT CGameSite::Attach(IGameModule* game, CSafeLink* link, void*, ITableEventSink** out) {
    // SetGame already calls the game's SetSite, so on a first attach GetLink still fails inside
    // that call.
    if (FAILED(SetGame(game)) || FAILED(SetLink(link))) return E_FAIL;
    if (out) return QueryInterface(IID_ITableEventSink, reinterpret_cast<void**>(out));
    return S_OK;
}

HRESULT CGameSite::SetGame(IGameModule* game) {
    if (!game) return E_INVALIDARG;
    // Taken before the old game is released, so setting the same game again does not drop its last
    // reference.
    game->AddRef();
    if (m_pGame) m_pGame->Release();
    m_pGame = game;
    game->GetPlayerCounts(m_playerCounts);
    // The first count sizes the seat list; the third is what CanLeave compares when no policy
    // answers.
    if (FAILED(m_seats.SetSeatCount(m_playerCounts[0]))) return E_FAIL;
    for (int s = 0; s < m_seats.SeatCount(); ++s) m_seats.At(s)->SetSink(this);
    if (m_pQuitPolicy) m_pQuitPolicy->Release();
    if (m_pNotify) m_pNotify->Release();
    m_pQuitPolicy = nullptr;
    m_pNotify = nullptr;
    // Both interfaces are optional. Null makes CanLeave use its own rules and the other methods
    // skip the notify calls.
    if (FAILED(game->QueryInterface(IID_IGameQuitPolicy, reinterpret_cast<void**>(&m_pQuitPolicy))))
        m_pQuitPolicy = nullptr;
    if (FAILED(game->QueryInterface(IID_IGameModuleNotify, reinterpret_cast<void**>(&m_pNotify))))
        m_pNotify = nullptr;
    // Last, because the game may call back from here and must find its seats and sinks ready.
    game->SetSite(this);
    return S_OK;
}

HRESULT CGameSite::SetLink(CSafeLink* link) {
    if (!link) return E_INVALIDARG;
    // Stored without a reference; its lifetime is watched only through SetLinkOwner.
    m_pLink = link;
    return S_OK;
}

void CGameSite::SetLinkOwner(std::weak_ptr<void> owner) {
    m_linkOwner = std::move(owner);
    m_hasLinkOwner = true;
}

void CGameSite::Reset() {
    // Told first, while the players are still there to be read. The game, the link and the local
    // user's id stay set for the next entry.
    if (m_pGame) m_pGame->OnSiteReset();
    if (m_pMyPlayer) m_pMyPlayer->Release();
    m_pMyPlayer = nullptr;
    m_seats.ResetAll();
    m_tableStatus = kTableIdle;
    m_forwarding = 1;
    m_matchOn = 0;
}
