// What the side panel's protocol core does to the window world outside it:
// the user list, the talk-target combo, the chat input, message boxes, the
// browser pane and the main window. The side panel implements it over its
// controls; tests record the calls. The chat output is the CChatClientCore
// and the table is reached through the game view's forwarders
// (IGameViewForwarders), both given to the core beside this.
// Texts are GBK.
#pragma once

#include "UserRecords.h"
#include "WinTypes.h"

#include <string>

class IRightViewEffects {
public:
    // Both the side panel's and the game view's windows still exist.
    virtual bool ViewsExist() = 0;
    // Milliseconds of the system's tick count.
    virtual DWORD TickCount() = 0;
    // The link is read again (CRightViewCore::OnLinkReadDue) only once what
    // waits before it has had its turn: input, painting and a frame. False
    // when that cannot be arranged (the next notification reads on).
    virtual bool ScheduleLinkRead() = 0;

    // The main window: WM_CLOSE, bring it to the front, show or hide it.
    virtual void CloseMainWindow() = 0;
    virtual void ForceForeground() = 0;
    virtual void ShowMainWindow(bool show) = 0;
    virtual void NavigateBrowser(const char* address) = 0;

    // User list rows; a row's item data is its user's id. Returns the new row's index.
    virtual int InsertUserRow(bool atTop, const char* name, WORD id) = 0;
    // The row of a user (by item data), -1 when there is none.
    virtual int FindUserRow(WORD id) = 0;
    // Sets a cell when its text differs.
    virtual void SetUserCell(int row, int column, const char* text) = 0;
    virtual void DeleteUserRow(int row) = 0;
    virtual void DeleteAllUserRows() = 0;

    // The talk-target combo; entry 0 is everyone (item data kNoUser), each
    // other entry carries its user's id as item data.
    virtual void AddTarget(const char* name, WORD id) = 0;
    // The entry of a user above entry 0, -1 when there is none.
    virtual int FindTarget(WORD id) = 0;
    // The item data of an entry; kNoUser for entry 0 or an index outside the combo.
    virtual WORD TargetId(int index) = 0;
    virtual int SelectedTarget() = 0;
    virtual void SelectTarget(int index) = 0;
    virtual void DeleteTarget(int index) = 0;
    virtual void ClearTargets() = 0;

    // The chat input control: its whole text, replacing it, and the focus.
    virtual std::string ChatInput() = 0;
    virtual void SetChatInput(const char* text) = 0;
    virtual void FocusChatInput() = 0;
    // A modal box with OK, captioned with the program's title.
    virtual void ShowMessageBox(const char* text) = 0;

protected:
    ~IRightViewEffects() {}
};
