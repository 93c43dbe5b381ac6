// A recording page and a chat view whose browser side is a fake: what the
// view asks of its page, its clipboard, its file dialog and its menu is
// kept for the tests to read.
#pragma once

#include "CChatViewCore.h"
#include "IChatPage.h"

#include <map>
#include <new>
#include <string>
#include <vector>

class CRecordingPage : public IChatPage {
public:
    // Functions the page has, with what each returns (all five frames' worth
    // of the top page by default).
    std::map<std::string, std::string> functions = {
        {"addChat", ""}, {"addBro", ""}, {"clear", ""}, {"setBkColor", ""}, {"setBkImage", ""},
        {"disableScroll", ""}, {"GetContent", ""}, {"GetSelectedText", ""}, {"SetEditMode", ""},
        {"showSystemFrame", ""}};
    // Calls as name(arg,...): strings quoted, numbers bare.
    std::vector<std::string> calls;

    bool Call(const char* name, const PageArg* args, int count, std::string* result) override {
        auto it = functions.find(name);
        if (it == functions.end()) return false;
        std::string call = std::string(name) + "(";
        for (int i = 0; i < count; ++i) {
            if (i) call += ",";
            call += args[i].kind == PageArg::STRING ? "\"" + std::string(args[i].text) + "\"" : std::to_string(args[i].number);
        }
        calls.push_back(call + ")");
        if (result) *result = it->second;
        return true;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};

// An element under a right click: its address (NULL for none) and the
// element it sits in; either read may be made to run out of memory.
struct CHitNode : IHitElement {
    const char* href;
    CHitNode* parent;
    bool failHref, failParent;
    explicit CHitNode(const char* h, CHitNode* p = nullptr, bool fh = false, bool fp = false)
        : href(h), parent(p), failHref(fh), failParent(fp) {}
    const char* Href() override {
        if (failHref) throw std::bad_alloc();
        return href;
    }
    IHitElement* Parent() override {
        if (failParent) throw std::bad_alloc();
        return parent;
    }
};

class CRecordingViewSink : public IChatViewSink {
public:
    std::vector<std::string> calls;
    BOOL handle = 0;            // what OnContextMenu answers in *handled
    IChatView* destroyIn = nullptr;  // a view that the next call destroys

    int OnLink(const char* cmd, const char* arg, int) override {
        calls.push_back(std::string("link ") + cmd + " " + arg);
        DestroyNow();
        return 0;
    }
    int OnContextMenu(int x, int y, int kind, const char* url, BOOL* handled, int) override {
        calls.push_back("menu " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(kind) + " " + url +
                        " handled=" + std::to_string(*handled));
        *handled = handle;
        DestroyNow();
        return 0;
    }
    int OnLinkContextMenu(int x, int y, const char* cmd, const char* arg, int) override {
        calls.push_back("linkmenu " + std::to_string(x) + "," + std::to_string(y) + " " + cmd + " " + arg);
        DestroyNow();
        return 0;
    }

private:
    void DestroyNow() {
        if (destroyIn) {
            IChatView* v = destroyIn;
            destroyIn = nullptr;
            v->Destroy();
        }
    }
};

class CTestView : public CChatViewCore {
public:
    explicit CTestView(IChatViewSink* sink, bool editMode = false, bool* deleted = nullptr)
        : CChatViewCore(sink, 0), m_deleted(deleted) {
        SetEditModeFlag(editMode);
    }
    ~CTestView() override {
        if (m_deleted) *m_deleted = true;
    }

    CRecordingPage page;
    bool browser = true;
    bool documentAvailable = true;
    int documentsTaken = 0;
    int copies = 0;
    std::vector<std::string> clipboard;
    bool saveChosen = true;
    std::string savePath;
    std::vector<ChatMenuState> menus;
    std::vector<std::string> menuPoints;
    bool windowReleased = false;

    HWND GetHwnd() override { return nullptr; }

    // The top page finished loading.
    void Load() { OnDocumentComplete(EditMode() ? "res://Chat.dll/edit.htm" : "res://Chat.dll/chat.htm", true); }

protected:
    bool HasBrowser() override { return browser; }
    IChatPage* TakeDocument() override {
        ++documentsTaken;
        return documentAvailable ? &page : nullptr;
    }
    void ReleaseDocument() override {}
    void CopySelection() override { ++copies; }
    void PutOnClipboard(const char* text) override { clipboard.push_back(text); }
    bool AskSavePath(std::string* path) override {
        *path = savePath;
        return saveChosen;
    }
    void ShowMenu(int x, int y, const ChatMenuState& state) override {
        menus.push_back(state);
        menuPoints.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    void ReleaseWindowSide() override { windowReleased = true; }

private:
    bool* m_deleted;
};
