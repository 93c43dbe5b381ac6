// The windows that channels open, reached through small interfaces so that
// the portable core runs with fakes: the private chat window, the picture
// picker, and the modal emotion-language dialog and special editor.
#pragma once

#include "ChatRights.h"
#include "WinTypes.h"

class CChatChannel;
class CEffectRegistry;
class PhraseStore;

class IPrivateChatWindow {
public:
    virtual void AddChatLine(const char* html, BOOL addBr, int reserved) = 0;
    // Shows without activating (SW_SHOWNA), or hides.
    virtual void Show(BOOL show) = 0;
    // Destroys the window when it is still one, and the object.
    virtual void Destroy() = 0;
};

class IPicturePicker {
public:
    virtual HWND GetHwnd() = 0;
    virtual void SetTargetEdit(HWND edit) = 0;
    virtual void Hide() = 0;
    // Destroys the picker's window and the object.
    virtual void Destroy() = 0;
};

class IChatWindowFactory {
public:
    // The private chat window of a channel, owned by g_hostWnd; NULL when it
    // cannot be made.
    virtual IPrivateChatWindow* CreatePrivateWindow(CChatChannel* channel) = 0;
    // The modeless picture picker with its parent; NULL when it cannot be made.
    virtual IPicturePicker* CreatePicturePicker(HWND parent) = 0;
    // The modal emotion-language dialog: 1 and the chosen command (at most
    // size - 1 bytes) when the user pressed OK, else 0.
    virtual int RunEmotionDialog(PhraseStore* store, char* command, int size) = 0;
    // The modal special editor: 1 and the line to send (codes written
    // "&ctst"/"&cted") when it gives one, else 0.
    virtual int RunSpecialEditor(CEffectRegistry* registry, const ChatRights* rights, char* line, int size) = 0;
};

// The factory the channels use; NULL (the default) opens no window.
IChatWindowFactory* ChatWindowFactory();
void SetChatWindowFactory(IChatWindowFactory* factory);
