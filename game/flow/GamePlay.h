// The game view's play: the turn machine and the replay of shots, the game
// module interfaces of the table site, the mouse and key decisions, the peer
// messages, draw and give-up, and the embedded table site with the
// forwarders through which the side panel reaches it. Portable: the window
// around it is reached through IPlayHost (and IGameSiteWindow for the site),
// the table site through IGameSite.
#pragma once

#include "CGameSite.h"
#include "GameTable.h"
#include "IGameModule.h"
#include "IGameViewForwarders.h"
#include "IPlayHost.h"
#include "LifeGuard.h"

#include <memory>

struct IGameSite;
struct ISeatUser;
struct IUserCollection;

// Timers of the view.
enum {
    TIMER_START_CLOCK = 101,
    TIMER_SECOND = 102,
    TIMER_KEY_RESET = 103,
};

// Limits on what other views send.
const int kMaxQueuedAims = 64;
const int kMaxQueuedShots = 4;
const float kMaxReceivedVelocity = 64.0f;
// The clocks of online play: a shot or placement is made for the shooter
// once the shot clock has reached this.
const int kShotClockLimit = 31;
const int kStartClockSeconds = 30;

// A table point under the mouse, as the depth read and unprojection give it.
struct TableHit {
    double x, y, z;
};

// String table entries of the session's opening chat line.
const UINT kSessionTextFirst = 59173;
const UINT kSessionTextSecond = 59174;

class CGamePlay : public CGameTable,
                  public IGameModule,
                  public IGameModuleNotify,
                  public IGameTableView,
                  public IGameViewForwarders {
public:
    explicit CGamePlay(IPlayHost* host = nullptr, CBall* ballObjects = g_balls);
    ~CGamePlay() override;

    void SetHost(IPlayHost* host);

    // IUnknown, shared by both interfaces.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    // IGameModule
    STDMETHOD(QueryNumber)(int* out) override;
    STDMETHOD(GetPlayerCounts)(int* out3) override;
    STDMETHOD(QueryText)(char* out) override;
    STDMETHOD(QueryOption1)() override;
    STDMETHOD(QueryOption2)() override;
    STDMETHOD(GetGameOptions)(int* out3) override;
    STDMETHOD(SetSite)(IGameSite* site) override;
    STDMETHOD(InitGameSession)() override;
    STDMETHOD(ResetGame)() override;
    STDMETHOD(OnGameStart)() override;
    STDMETHOD(OnGameEnd)(const void* data, int length) override;
    STDMETHOD(OnGameState)(const GameStateRecord* record) override;
    STDMETHOD(OnGameResult)(const void* data, int length) override;
    STDMETHOD(OnPlayerChanged)(int seat, int state, ISeatUser* user) override;
    STDMETHOD(OnGameEvent)(int type, const void* payload, int length) override;
    STDMETHOD(CanQuit)() override;
    STDMETHOD(OnSiteReset)() override;

    // IGameModuleNotify
    STDMETHOD(OnPlayerSeated)(int seat, ISeatUser* user) override;
    STDMETHOD(OnPlayerLeft)(int seat, ISeatUser* user) override;
    STDMETHOD(OnPlayerOffline)(int seat, ISeatUser* user) override;
    STDMETHOD(OnPlayerBack)(int seat, ISeatUser* user) override;

    // Turn machine.
    void UpdateGame();
    void UpdateAimAndPower() override;
    void StartShot(float vx, float vy);
    void ReplayShot();
    void OnStartButton();
    int FindTargetBall();
    float BallDistance(int a, int b);
    void SelectViewFromAim(float x, float y);
    void ShowStatusMessage(const char* text) override;
    void EnableStartButton() override;
    // The counting part of the view's timer message.
    void OnTimerTick(UINT id);

    // View presets and input decisions. The mouse ones return whether the
    // framework's handling follows.
    void SetViewPreset(int code) override;
    bool OnMouseMoveAt(int x, int y, const TableHit& p);
    bool OnLButtonDownAt(int x, int y);
    bool OnLButtonUpAt(int x, int y);
    // A left release that the table does not get (a button took it, or it
    // never reached the view): no shot, the power stays for the next press.
    void EndCharge();
    // Window point (x, y) lies in the view's client area.
    bool InClientArea(int x, int y) const;
    bool OnRButtonDownAt();
    void OnRButtonUpAt();
    void OnKeyDownMsg(UINT key);
    void OnKeyUpMsg(UINT key);

    // Peer messages, draw and give-up.
    void OnAimMsg(const void* payload, int length);
    void OnShotMsg(const void* payload, int length);
    void OnPlacementMsg(const void* payload, int length);
    void OnDrawRequestMsg(const void* payload, int length);
    void OnDrawAnswerMsg(const void* payload, int length);
    void OnViewPresetMsg(const void* payload, int length);
    void OnRequestDraw();
    void OnGiveUp();

    // IGameViewForwarders: the side panel's events, unchanged, to m_site.
    int OnUserDetail(const char* data, int length) override;
    int SetTableOption(const char* data, int length) override;
    int CanLeave() override;
    int OnEnterComplete() override;
    int OnUserEnter(const UserRecord& record) override;
    int AllowLookOn(WORD id, int allow) override;
    int OnGameData(const char* data, int length) override;
    int OnUserReady(WORD id) override;
    int OnUserBack(WORD id) override;
    int OnUserOffline(WORD id) override;
    int OnUserEndPlay(WORD id) override;
    int OnUserNotice(WORD id) override;
    int OnUserStartPlay(WORD id) override;
    int OnUserLeave(WORD id) override;
    int SetMyUserId(const char* data, int length) override;
    int OnUserStats(const char* data, int length) override;
    int OnUserData(const char* data, int length) override;
    int OnTableData(const char* data, int length) override;
    void SetRoomLinks(CSafeLink* link, CChatClientCore* chat, std::weak_ptr<void> linkOwner) override;
    // m_site attaches this game with m_pLink (and m_pChat, which it does not use).
    void AttachToSite() override;
    // Local play at one computer (no server link); tells the site first.
    void EnterHotSeatMode() override;
    // The window effects of the embedded site.
    void SetSiteWindow(IGameSiteWindow* window) { m_site.SetWindow(window); }

    // Tells code that ran a box (whose loop dispatches the room's events)
    // whether this play, and the view around it, is still there.
    CLifeToken LifeToken() const { return m_life.Token(); }

    // Online: the view has a local seat user.
    bool IsOnline() const { return m_pMyPlayer != nullptr; }
    bool IsLocalPlayer() const;
    bool LocalUserShoots() const;

    ISeatUser* m_pMyPlayer;
    IGameSite* m_pSite;
    IUserCollection* m_pPlayers;
    // Given by the side panel: its server link and chat output.
    CSafeLink* m_pLink;
    CChatClientCore* m_pChat;
    CGameSite m_site;

private:
    void ApplyGameState(const GameStateRecord& r, bool clearMoves);
    void ApplyReceivedPlacement();
    void AutomaticShot();
    void AutomaticPlacement();
    void StartStartClock();
    void OnStartClockTimer();
    void Send(int type, const void* data, int length);
    // The host's box; false when this play went while it was open (then
    // nothing of it may be touched), else the answer in *answer.
    bool AskHost(const char* text, int type, int* answer = nullptr);
    void PlaySoundIfOn(GameSound sound);
    bool ViewBelongsToShooter() const;
    bool OnCueTipControl(int x, int y) const;
    void NoteState(const char* where);

    void SendStartRequest();
    void WriteSessionChat();

    IPlayHost* m_pHost;
    // The stroke being replayed (online: the server's count after it), and
    // whether its first frame has been shown; both for the trace lines.
    int64_t m_replayStroke = 0;
    bool m_firstFrameShown = false;
    bool m_drawQuestionOpen;
    bool m_haveLastMouseX;
    int m_lastMouseX;
    int m_tracedState;
    CLifeGuard m_life;
};

// FNV-1a of the 16 balls' x and y (their bytes), the positions a replay ended
// with: every view of a table computes the same frames, so the same hash.
DWORD HashBallPositions(const BallState* balls);

// The held keys' camera moves and scene turn of one frame.
void ApplyHeldKeys();

// A float as an int the way a truncating cast gives it, kept within the
// int range (non-finite values give 0).
int TruncClamp(double v);

// Pacing counters of the turn machine.
extern float g_powerStep;
extern int g_powerHold;
extern int g_aimReplayTick;
extern int g_aimSendTick;
extern int g_placeSendTick;
