/*
 * Gives the play object its construction, its COM identity towards the table site, and the small
 * helpers by which the other methods send, ask, play sounds and trace. Window effects go through
 * m_pHost, which is never null because a host that does nothing replaces a missing one. Messages
 * go through m_pSite and are dropped while there is none. A null m_pMyPlayer means local play, and
 * the seat numbers then decide whose turn the view belongs to.
 */
#include "GamePlay.h"

#include "IGameSite.h"
#include "ISeatUser.h"

#include <cmath>
#include <cstdio>
#include <limits>

float g_powerStep = 1.5f;
int g_powerHold = 0;
int g_aimReplayTick = 0;
int g_aimSendTick = 0;
int g_placeSendTick = 0;

namespace {

// Stands in until the view gives its own host: nothing is shown or sent.
class CNoHost : public IPlayHost {
public:
    int SceneReady() override { return 1; }
    void SleepFor(DWORD) override {}
    DWORD TickCount() override { return 0; }
    void StartTimer(UINT, UINT) override {}
    void StopTimer(UINT) override {}
    int ShowBox(const char*, int) override { return PLAY_ANSWER_NO; }
    void ShowStatusMessage(const char*) override {}
    void EnableStartButton(int) override {}
    void PlayGameSound(GameSound) override {}
    void SetCursorShape(PlayCursor) override {}
    void LoadText(UINT, char* out, int size) override {
        if (size > 0)
            out[0] = '\0';
    }
    void CloseMainWindow() override {}
    void BringMainWindowToFront() override {}
    void Trace(const char*) override {}
};
CNoHost g_noHost;

}  // namespace

int TruncClamp(double v) {
    // NaN is the only value unequal to itself. It would fail both range tests below and reach the
    // cast, which is undefined for it.
    if (!(v == v))
        return 0;
    // Both bounds are exact as doubles, so the cast sees only values that fit: 3e9 gives
    // 2147483647, -2.7 gives -2.
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

CGamePlay::CGamePlay(IPlayHost* host, CBall* ballObjects)
    : CGameTable(ballObjects),
      m_pMyPlayer(nullptr),
      m_pSite(nullptr),
      m_pPlayers(nullptr),
      m_pLink(nullptr),
      m_pChat(nullptr),
      m_pHost(host ? host : &g_noHost),
      m_drawQuestionOpen(false),
      m_haveLastMouseX(false),
      m_lastMouseX(0),
      m_tracedState(g_gameState) {
    m_pTableView = this;
}

// The site is the view's own member and goes after this; counts delete
// nothing, so the reference taken in SetSite is not given back.
CGamePlay::~CGamePlay() = default;

void CGamePlay::SetHost(IPlayHost* host) { m_pHost = host ? host : &g_noHost; }

HRESULT CGamePlay::QueryInterface(REFIID riid, void** ppv) {
    if (ppv == nullptr)
        return E_FAIL;
    // IUnknown is inherited through two bases, so one must be chosen. Always answering through
    // IGameModule keeps the pointer the same for each query, as COM identity requires.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IGameModule) || IsEqualIID(riid, IID_IGameModuleAlt)) {
        *ppv = static_cast<IGameModule*>(this);
    } else if (IsEqualIID(riid, IID_IGameModuleNotify)) {
        *ppv = static_cast<IGameModuleNotify*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// The view lives as long as its window; the count only counts.
ULONG CGamePlay::AddRef() { return static_cast<ULONG>(++m_refCount); }
ULONG CGamePlay::Release() { return static_cast<ULONG>(--m_refCount); }

bool CGamePlay::IsLocalPlayer() const { return m_pMyPlayer != nullptr && m_pMyPlayer->IsPlayer(); }

bool CGamePlay::LocalUserShoots() const { return IsLocalPlayer() && m_mySeat == m_shooterSeat; }

bool CGamePlay::ViewBelongsToShooter() const {
    // In local play LocalUserShoots() is false for want of a seat user, so the seats alone decide.
    // An online onlooker gets false from both halves.
    return LocalUserShoots() || (!IsOnline() && m_mySeat == m_shooterSeat);
}

void CGamePlay::Send(int type, const void* data, int length) {
    if (m_pSite)
        m_pSite->SendGameData(static_cast<BYTE>(type), data, length);
}

bool CGamePlay::AskHost(const char* text, int type, int* answer) {
    // Taken before the box opens and kept on the stack: once the box returns, m_life itself may be
    // gone.
    CLifeToken alive = m_life.Token();
    int a = m_pHost->ShowBox(text, type);
    if (!alive)
        return false;
    if (answer)
        *answer = a;
    return true;
}

void CGamePlay::PlaySoundIfOn(GameSound sound) {
    if (g_soundAvailable && g_soundOn)
        m_pHost->PlayGameSound(sound);
}

void CGamePlay::ShowStatusMessage(const char* text) {
    if (text)
        m_pHost->ShowStatusMessage(text);
}

void CGamePlay::EnableStartButton() { m_pHost->EnableStartButton(1); }

void CGamePlay::NoteState(const char* where) {
    if (g_gameState == m_tracedState)
        return;
    char line[96];
    std::snprintf(line, sizeof line, "CGameView::%s() : game state %d -> %d\n", where, m_tracedState, g_gameState);
    // Updated only after the line is formatted, which still needs the old state.
    m_tracedState = g_gameState;
    m_pHost->Trace(line);
}

void CGamePlay::EnterHotSeatMode() {
    m_site.OnNoConnection();
    g_onlineMode = 0;
    // From here IsOnline() is false, which turns the turn machine to local play.
    m_pMyPlayer = nullptr;
    std::snprintf(m_playerNames[0], sizeof m_playerNames[0], "%s", "左玩家");
    std::snprintf(m_playerNames[1], sizeof m_playerNames[1], "%s", "右玩家");
}
