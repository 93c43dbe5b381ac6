// Fakes of a chat client's host: its channel sink, its chat view, and the
// windows the channels open.
#pragma once

#include "ChatPacket.h"
#include "ChatWindows.h"
#include "IChatChannel.h"
#include "IChatView.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CFakeChannelSink : public IChannelSink {
public:
    struct User {
        std::string name;
        int number;
    };
    std::map<int, User> users;
    std::vector<int> hidden;       // ShouldShow answers 0 for these
    std::vector<int> highlighted;  // IsHighlighted answers 1 for these
    std::vector<std::vector<BYTE>> sent;
    int nameCalls = 0;

    int Send(const ChatPacket* packet, int len) override;
    int ShouldShow(int fromId, int reserved) override;
    int GetUserName(int id, int nameSize, char* name, int* userNo) override;
    int IsHighlighted(int id) override;
};

class CFakeChatView : public IChatView {
public:
    struct Line {
        std::string html;
        BOOL addBr;
    };
    std::vector<Line> lines;

    int AddChat(const char* html, BOOL addBr, int) override {
        lines.push_back({html, addBr});
        return 1;
    }
    int AddBro(const char*) override { return 1; }
    int SetOption(const ChatViewOption*) override { return 1; }
    void Clear() override {}
    int Save() override { return 1; }
    void SetAutoScroll(BOOL) override {}
    BOOL GetAutoScroll() override { return 1; }
    int AddUserLink(const char*, int, COLORREF, int) override { return 1; }
    int Reserved() override { return 0; }
    void Destroy() override {}
    int GetTextSink(ITextSink**) override { return 0; }
    int ExecCommand(int) override { return 0; }
};

class CFakePrivateWindow final : public IPrivateChatWindow {
public:
    CChatChannel* channel = nullptr;
    std::vector<std::string> lines;
    int shows = 0, hides = 0;
    int* destroyCount = nullptr;
    bool destroyed = false;  // kept until the factory goes, so tests may look
    void AddChatLine(const char* html, BOOL, int) override { lines.push_back(html); }
    void Show(BOOL show) override { show ? ++shows : ++hides; }
    void Destroy() override;
};

class CFakePicturePicker final : public IPicturePicker {
public:
    HWND edit = nullptr;
    int hides = 0;
    bool* destroyed = nullptr;
    HWND GetHwnd() override { return reinterpret_cast<HWND>(this); }
    void SetTargetEdit(HWND e) override { edit = e; }
    void Hide() override { ++hides; }
    void Destroy() override;
};

// Makes fake windows and answers the modal dialogs as told; installs itself
// as the library's window factory while it lives.
class CFakeWindowFactory : public IChatWindowFactory {
public:
    CFakeWindowFactory() { SetChatWindowFactory(this); }
    ~CFakeWindowFactory();

    std::vector<CFakePrivateWindow*> windows;  // in the order made, destroyed ones too
    int windowsDestroyed = 0;
    CFakePicturePicker* picker = nullptr;
    bool pickerDestroyed = false;
    bool refuseWindows = false;
    int emotionAnswer = 0;
    std::string emotionCommand;
    int editorAnswer = 0;
    std::string editorLine;
    std::function<void()> whileModal;  // runs inside each modal dialog

    IPrivateChatWindow* CreatePrivateWindow(CChatChannel* channel) override;
    IPicturePicker* CreatePicturePicker(HWND parent) override;
    int RunEmotionDialog(PhraseStore*, char* command, int size) override;
    int RunSpecialEditor(CEffectRegistry*, const ChatRights*, char* line, int size) override;

    // The window made for channel and not destroyed, or NULL.
    CFakePrivateWindow* WindowOf(const void* channel) const;
};
