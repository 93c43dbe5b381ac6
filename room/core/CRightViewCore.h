// The side panel's protocol core: reads one server command for each
// notification of the platform link, checks it, keeps the room's state (the
// local user, the user store with its ping times, the hold on enter lines,
// the kick permission, the talk target), writes the chat output, hands the
// table's events to the game view's forwarders, and answers the user menu and
// the chat input. Window effects go through IRightViewEffects. The side
// panel's window class derives from it.
#pragma once

#include "CChatFloodControl.h"
#include "IGameViewForwarders.h"
#include "IRightViewEffects.h"
#include "SafeLinkFrame.h"
#include "UserRecords.h"

#include <memory>
#include <string>
#include <vector>

class CChatClientCore;
class CSafeLink;
class IGameKindInfoHelper;

// Commands of the user menu.
enum UserMenuCommand : UINT {
    kMenuKickUser = 107,
    kMenuTalkTo = 133,
    kMenuAllowLookOn = 134,
    kMenuDenyLookOn = 135,
    kMenuStopTalk = 136,
    kMenuCheckNetwork = 32773,
    kMenuInfoLine = 32774,     // read-only lines, no handler
};

// One line of the user menu, in order; the window turns them into a popup menu.
struct UserMenuItem {
    bool separator;
    UINT command;              // 0 for a separator
    std::string text;
    bool enabled;              // else greyed
};

const int kChatPacketBufferSize = 4096;

const UINT kLinkNotifyMessage = 0x525;
const LPARAM kLinkClosed = 2;
const LPARAM kLinkDataWaiting = 3;
// One notification reads commands in order, at most this many and for at
// most this long; the rest waits for a yield (IRightViewEffects::ScheduleLinkRead).
const int kLinkBatchCommands = 256;
const DWORD kLinkBatchMs = 30;

// Columns of the user list.
enum UserListColumn { kColumnName, kColumnLevel, kColumnScore, kColumnLatency, kColumnWatched };

const COLORREF kNoticeTextColour = 0xFFFF80;  // command 29
const int kGameDataSeatLimit = 6;             // a sender seat byte is below this, or kServerSender

class CRightViewCore {
public:
    CRightViewCore();
    virtual ~CRightViewCore();
    CRightViewCore(const CRightViewCore&) = delete;
    CRightViewCore& operator=(const CRightViewCore&) = delete;

    void SetEffects(IRightViewEffects* effects) { m_pEffects = effects; }
    void SetLink(CSafeLink* link) { m_pLink = link; }
    void SetChat(CChatClientCore* chat) { m_pChat = chat; }
    // The game view (pane 0,0 of the splitter).
    void SetGameView(IGameViewForwarders* view) { m_pGameView = view; }
    // The game kind's statistics display mode (the user menu's lines).
    void SetStatsMode(int mode) { m_statsMode = mode; }
    void SetChatColour(COLORREF colour) { m_chatColour = colour; }
    COLORREF ChatColour() const { return m_chatColour; }
    // The game-kind library, for the level names of the list; none: empty names.
    void SetGameKind(IGameKindInfoHelper* helper) { m_pGameKind = helper; }
    // The presence-line switch ("ShowUserInOut").
    void SetShowUserInOut(int show) { m_showUserInOut = show; }

    // The initial update's link steps: the game view gets the link and the
    // chat output, the link opens (else the game view plays locally), and
    // the game view joins its table site. 1 when connected.
    int OpenLinkAndAttach(const char* server, HWND notify);
    // Asked before the main window closes; nonzero lets it close.
    int QueryCloseGame();
    // Lobby button: command 21 while connected.
    void OnLobby();

    // Message 0x525 of the platform link; wParam is not read. While a yield
    // is due, data waiting is left to it. The session ends once: a later
    // close changes nothing.
    LRESULT OnLinkNotify(WPARAM wParam, LPARAM lParam);
    // A modal loop has returned, and it may have dropped a notification of
    // the link's or the socket's own to the link, each of which comes once
    // until the link is read: the link is read as on a notification, and a
    // link found lost ends the session as its close would.
    void RenewLinkReading();
    // The yield that ScheduleLinkRead asked for: the next batch.
    void OnLinkReadDue();
    bool LinkReadDue() const { return m_linkReadDue; }
    // One received command; unknown, short or malformed ones change nothing.
    void DispatchCommand(unsigned char command, const char* data, int length);

    // Handlers, each with the payload and its length; each checks its input.
    void OnMyInfo(const char* data, int length);
    void OnUserEnter(const char* data, int length);
    void OnUserLeave(const char* data, int length);
    void OnUserOffline(const char* data, int length);
    void OnUserBack(const char* data, int length);
    void OnUserReady(const char* data, int length);
    void OnUserStartPlay(const char* data, int length);
    void OnUserEndPlay(const char* data, int length);
    void OnUserNotice(const char* data, int length);
    void OnUserStats(const char* data, int length);
    void OnChatReceived(const char* data, int length);
    void OnGameData(const char* data, int length);
    void OnEnterComplete(const char* data, int length);
    void OnTableOption(const char* data, int length);
    void OnPingReply(const char* data, int length);
    void OnSeatRefused(const char* data, int length);
    void OnUserDetail(const char* data, int length);

    // The user menu of a user in the store (false, nothing built, else); the
    // user becomes the menu user.
    bool BuildUserMenu(WORD id, std::vector<UserMenuItem>* items);
    // Menu commands, on the menu user.
    void OnTalkTo();
    void OnStopTalk();
    void OnCheckNetwork();
    void OnKickUser();
    void OnAllowLookerOn();
    void OnDenyLookerOn();
    // A new selection in the talk-target combo.
    void OnTargetSelChange();

    // The chat input's line as a command-16 payload into buffer
    // (kChatPacketBufferSize bytes). forChatInput: the key or button belongs
    // to the chat input. 1 with *outLength 0 when there is nothing to send
    // (the reason, if any, shown); 0 when the line was refused (the input
    // keeps it). The line is the input's first kMaxChatText bytes, cut on a
    // character boundary; the rest stays in the input for the next send.
    // The input gives up a line only when it was shown; a line to send stays
    // in it until SendChatFromInput has sent it.
    int BuildChatPacket(bool forChatInput, WORD target, char* buffer, int* outLength);
    // Enter in the chat input, the send button, a phrase: build and send.
    void SendChatFromInput(bool forChatInput);
    // A key pressed outside the chat input goes to it: a key code above 47
    // without Ctrl, or Ctrl+V.
    static bool KeyGoesToChatInput(UINT key, bool ctrl);

    // The user store.
    static bool IsValidUserId(WORD id) { return id != kNoUser && id < kRoomUserIdLimit; }
    // Valid id, seat 0 to 3, both names ending within their fields.
    static bool IsValidUserRecord(const UserRecord* record);
    // Index of the user's slot; -1 when not held or the id is not valid.
    int FindUserIndex(WORD id) const;
    // 1 with the name (at most 31 bytes and a NUL), 0 when the id is not in the store.
    int GetUserNameById(WORD id, char name[kUserNameSize]) const;
    int UserCount() const { return static_cast<int>(m_users.size()); }
    const UserSlot& UserAt(int index) const { return m_users[index]; }
    // 0: no network check pending, else the tick count when it was sent.
    DWORD PingSendTime(int index) const { return m_pingSendTimes[index]; }
    void SetPingSendTime(int index, DWORD ticks) { m_pingSendTimes[index] = ticks; }

    WORD MyUserId() const { return m_myUserId; }
    const char* MyUserName() const { return m_myUserName; }
    WORD TalkTarget() const { return m_talkTarget; }
    void SetTalkTarget(WORD id) { m_talkTarget = id; }
    WORD MenuUser() const { return m_menuUser; }
    void SetMenuUser(WORD id) { m_menuUser = id; }
    int KickAllowed() const { return m_kickAllowed; }
    int EnterLinesHeld() const { return m_holdEnterLines; }

private:
    // A batch of commands; see kLinkBatchCommands.
    void ReadCommands();
    // One command; a handler that fails (out of memory) drops its command alone.
    void DispatchGuarded(unsigned char command, const char* data, int length);
    // The command's handler touches only the side panel: chat output, list
    // cells. Others may reach the game or the main window, and a box of
    // theirs must find the output painting.
    static bool StaysInSidePanel(unsigned char command);
    void PresenceLine(const char* format, const char* name);
    void ShowNumberLine(const char* format, const char* name, DWORD number);
    void SetNumberCell(int row, int column, DWORD number);
    // The game kind's level name of the statistics; empty without a game kind.
    std::string LevelName(const UserStats& stats) const;
    void SetLevelAndScore(int row, const UserStats& stats);
    void ShowServerText(const char* data, int length);
    void ShowNoticeText(const char* data, int length);
    void Navigate(const char* data, int length);
    void ShowLine(const char* text);
    bool Connected();
    bool WatchesMe(const UserSlot& slot) const;
    void SetLookOn(int allow);

    IRightViewEffects* m_pEffects = nullptr;
    CSafeLink* m_pLink = nullptr;
    CChatClientCore* m_pChat = nullptr;
    IGameViewForwarders* m_pGameView = nullptr;
    // Lives exactly as long as this core: the table site touches the link only while it does.
    std::shared_ptr<char> m_linkLifetime = std::make_shared<char>(0);
    int m_statsMode = 0;
    COLORREF m_chatColour = 0;
    CChatFloodControl m_flood;
    std::string m_chatLeftOver;   // what the line being sent leaves in the input
    IGameKindInfoHelper* m_pGameKind = nullptr;
    int m_showUserInOut = 1;

    std::vector<UserSlot> m_users;
    std::vector<DWORD> m_pingSendTimes;
    WORD m_talkTarget = kNoUser;
    WORD m_menuUser = kNoUser;
    WORD m_myUserId = kNoUser;
    char m_myUserName[kUserNameSize] = {};
    int m_kickAllowed = 0;
    int m_holdEnterLines = 0;
    bool m_linkReadDue = false;  // a yield is asked for; it reads the next batch
    bool m_linkSeenOpen = false; // the link was connected in this session
    bool m_sessionEnded = false; // the link's close has been handled

    char m_recvBuffer[kSafeLinkFrameSize];
};
