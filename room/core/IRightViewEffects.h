// What the side panel's protocol core does to the world outside it: the
// user list, the talk-target combo, the chat output, the browser pane, the
// main window, and the game view's forwarders to the table site. The side
// panel implements it over its controls; tests record the calls.
// Texts are GBK; chat lines are written at size 9 without effects.
#pragma once

#include "UserRecords.h"
#include "WinTypes.h"

class IRightViewEffects {
public:
    // Both the side panel's and the game view's windows still exist.
    virtual bool ViewsExist() = 0;
    // Milliseconds of the system's tick count.
    virtual DWORD TickCount() = 0;

    // The main window: WM_CLOSE, bring it to the front, show or hide it.
    virtual void CloseMainWindow() = 0;
    virtual void ForceForeground() = 0;
    virtual void ShowMainWindow(bool show) = 0;
    virtual void NavigateBrowser(const char* address) = 0;

    // User list rows; a row's item data is its user's id. Returns the new row's index.
    virtual int InsertUserRow(bool atTop, const char* name, WORD id) = 0;
    // The row of a user, -1 when there is none.
    virtual int FindUserRow(WORD id) = 0;
    // Sets a cell when its text differs.
    virtual void SetUserCell(int row, int column, const char* text) = 0;
    virtual void DeleteUserRow(int row) = 0;
    virtual void DeleteAllUserRows() = 0;

    // The talk-target combo; entry 0 is everyone (id kNoUser), each other
    // entry carries its user's id.
    virtual void AddTarget(const char* name, WORD id) = 0;
    // The entry of a user above entry 0, -1 when there is none.
    virtual int FindTarget(WORD id) = 0;
    virtual int SelectedTarget() = 0;
    virtual void SelectTarget(int index) = 0;
    virtual void DeleteTarget(int index) = 0;
    virtual void ClearTargets() = 0;

    // Chat output.
    virtual void SetChatName(const char* name) = 0;                  // speaker name for emotions
    virtual void ShowText(const char* text) = 0;                     // a system line
    virtual void AppendText(const char* text, COLORREF colour) = 0;  // no line break added
    // target: "" for everyone.
    virtual void ShowChat(const char* speaker, const char* target, COLORREF colour, const char* text) = 0;

    // The game view's forwarders to the table site.
    virtual void TableSetMyUserId(const MyUserRecord& record) = 0;
    virtual void TableUserEnter(const UserRecord& record) = 0;
    virtual void TableUserLeave(WORD id) = 0;
    virtual void TableUserOffline(WORD id) = 0;
    virtual void TableUserBack(WORD id) = 0;
    virtual void TableUserReady(WORD id) = 0;
    virtual void TableUserStartPlay(WORD id) = 0;
    virtual void TableUserEndPlay(WORD id) = 0;
    virtual void TableUserNotice(WORD id) = 0;
    virtual void TableUserStats(const UserStatsRecord& record) = 0;
    // data: sender seat, type, payload.
    virtual void TableGameData(const char* data, int length) = 0;
    virtual void TableEnterComplete() = 0;
    virtual void TableSetOption(const char* data, int length) = 0;
    virtual void TableUserDetail(const UserDetailRecord& record) = 0;

protected:
    ~IRightViewEffects() {}
};
