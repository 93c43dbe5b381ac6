// The side panel's protocol core: reads one server command for each
// notification of the platform link, checks it, keeps the room's state (the
// local user, the user store with its ping times, the hold on enter lines,
// the kick permission, the talk target) and acts through IRightViewEffects.
// The side panel's window class derives from it.
#pragma once

#include "IRightViewEffects.h"
#include "SafeLinkFrame.h"
#include "UserRecords.h"

#include <vector>

class CSafeLink;
class IGameKindInfoHelper;

const UINT kLinkNotifyMessage = 0x525;
const LPARAM kLinkClosed = 2;
const LPARAM kLinkDataWaiting = 3;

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
    // The game-kind library, for the level names of the list; none: empty names.
    void SetGameKind(IGameKindInfoHelper* helper) { m_pGameKind = helper; }
    // The presence-line switch ("ShowUserInOut").
    void SetShowUserInOut(int show) { m_showUserInOut = show; }

    // Message 0x525 of the platform link; wParam is not read.
    LRESULT OnLinkNotify(WPARAM wParam, LPARAM lParam);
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
    void PresenceLine(const char* format, const char* name);
    void ShowNumberLine(const char* format, const char* name, DWORD number);
    void SetNumberCell(int row, int column, DWORD number);
    void SetLevelAndScore(int row, const UserStats& stats);
    void ShowServerText(const char* data, int length);
    void ShowNoticeText(const char* data, int length);
    void Navigate(const char* data, int length);

    IRightViewEffects* m_pEffects = nullptr;
    CSafeLink* m_pLink = nullptr;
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

    char m_recvBuffer[kSafeLinkFrameSize];
};
