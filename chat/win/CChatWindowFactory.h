// The windows that the channels open: the private chat window, the picture
// picker handed to the host, and the modal emotion-language dialog and
// special editor, owned by the active window.
#pragma once

#include "ChatWindows.h"

class CChatWindowFactory : public IChatWindowFactory {
public:
    IPrivateChatWindow* CreatePrivateWindow(CChatChannel* channel) override;
    IPicturePicker* CreatePicturePicker(HWND parent) override;
    int RunEmotionDialog(PhraseStore* store, char* command, int size) override;
    int RunSpecialEditor(CEffectRegistry* registry, const ChatRights* rights, char* line, int size) override;
};
