/*
 * Creates the chat windows for callers that see only the interfaces. The two Create methods return
 * heap objects whose window already exists, or null. The two Run methods block in a modal dialog
 * and return 0 when it was not accepted, leaving the caller's buffer untouched.
 */
#include "CChatWindowFactory.h"

#include "CEmotionLangDlg.h"
#include "CPicturePicker.h"
#include "CPrivateChatWindow.h"
#include "CSpecialChatEditor.h"
#include "ChatGlobals.h"

#include <new>

namespace {

// A channel's picture picker: the host gets its window.
class CChannelPicturePicker final : public IPicturePicker {
public:
    virtual ~CChannelPicturePicker() = default;
    CPicturePicker picker;
    HWND GetHwnd() override { return picker.m_hWnd; }
    void SetTargetEdit(HWND edit) override { picker.SetTargetEdit(edit); }
    void Hide() override {
        if (picker.m_hWnd) picker.ShowWindow(SW_HIDE);
    }
    // Needs an object made with new, as CreatePicturePicker does; the pointer is dead afterwards.
    void Destroy() override { delete this; }  // the picker destroys its window
};

}  // namespace

IPrivateChatWindow* CChatWindowFactory::CreatePrivateWindow(CChatChannel* channel) {
    CPrivateChatWindow* window = new (std::nothrow) CPrivateChatWindow(channel);
    if (!window) return nullptr;
    if (!window->Create(g_hostWnd)) {
        delete window;
        return nullptr;
    }
    return window;
}

IPicturePicker* CChatWindowFactory::CreatePicturePicker(HWND parent) {
    CChannelPicturePicker* picker = new (std::nothrow) CChannelPicturePicker;
    if (!picker) return nullptr;
    if (!picker->picker.Create(parent)) {
        delete picker;
        return nullptr;
    }
    return picker;
}

int CChatWindowFactory::RunEmotionDialog(PhraseStore* store, char* command, int size) {
    CEmotionLangDlg dialog(store);
    // 1 is the code the dialog ends with when a phrase is chosen; the dialog object still holds
    // the command after its window has closed.
    if (dialog.DoModal(::GetActiveWindow()) != 1) return 0;
    dialog.GetCommand(command, size);
    return 1;
}

int CChatWindowFactory::RunSpecialEditor(CEffectRegistry* registry, const ChatRights* rights, char* line, int size) {
    CSpecialChatEditor editor(registry, rights);
    if (editor.DoModal(::GetActiveWindow()) != 1) return 0;
    return editor.GetResult(line, size);
}
