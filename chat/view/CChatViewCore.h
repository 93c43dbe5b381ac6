// The chat view without its window: everything of CChatView that a test can
// run where no browser exists. The window class inherits it and supplies the
// browser side (the page bridge, copy, clipboard, file dialog, menu).
#pragma once

#include "ChatTypes.h"
#include "ChatViewText.h"
#include "IChatPage.h"
#include "IChatView.h"

#include <string>

// One element under a right click, walked towards the document's root.
class IHitElement {
public:
    // The element's own "href", or NULL when it has none.
    virtual const char* Href() = 0;
    // The element it sits in (owned by this one), or NULL at the top.
    virtual IHitElement* Parent() = 0;

protected:
    ~IHitElement() {}
};

class CChatViewCore : public IChatView, public ITextSink {
public:
    enum { PENDING_MAX = 19999, BACK_IMAGE_MAX = 259, LINK_MAX = 4095 };
    static constexpr COLORREF kDefaultBack = 0xE6AF96;

    CChatViewCore(IChatViewSink* sink, int reserved);
    virtual ~CChatViewCore();

    // IChatView
    int AddChat(const char* html, BOOL addBr, int reserved) override;
    int AddBro(const char* html) override;
    int SetOption(const ChatViewOption* option) override;
    void Clear() override;
    int Save() override;
    void SetAutoScroll(BOOL on) override { m_bAutoScroll = on ? TRUE : FALSE; }
    BOOL GetAutoScroll() override { return m_bAutoScroll; }
    int AddUserLink(const char* name, int userNo, COLORREF colour, int pointSize) override;
    int Reserved() override { return 0; }
    void Destroy() override;
    int GetTextSink(ITextSink** out) override;
    int ExecCommand(int command) override;

    // ITextSink
    int AddText(const char* text, COLORREF colour, int pointSize, int reserved) override;
    int AddTrace(const char* text, COLORREF colour, int pointSize, int reserved) override;
    int AddTextEx(const char* text, COLORREF colour, int pointSize, int reserved, BOOL addBr, int reserved2) override;
    int AddTraceEx(const char* text, COLORREF colour, int pointSize, int reserved, BOOL addBr, int reserved2) override;
    int IsAvailable() override { return 1; }
    int Release() override;

    // Set-up and the view's own settings.
    void StoreBkColor(COLORREF colour) { m_clrBack = colour; }
    void SetBkColor(COLORREF colour);
    void SetBkImage(const char* path);

    // Browser events; none lets an exception out. BeforeNavigate: true
    // cancels the navigation (also when the link could not be reported).
    bool OnBeforeNavigate(const char* url);
    void OnDocumentComplete(const char* url, bool topLevel);
    // A right click in the page at a screen point: the element hit (NULL
    // when none) gives the address, then the click reaches the view's
    // window as its menu message (DeliverRightClick). Memory running out
    // while the elements are read ends the click: no sink call, no menu.
    void OnRightClick(IHitElement* hit, int kind, int x, int y);
    // Takes the nearest address of the element hit; false, with no address
    // kept, when reading the elements failed.
    bool OnRightClickElement(IHitElement* hit);
    void OnChatContextMenu(int kind, int x, int y);
    // A command of the view's menu; false for any other id.
    bool OnCommand(int id);
    void CopyLinkUrl();

    // What the tests and the window side read.
    bool PageLoaded() const { return m_page != nullptr; }
    bool EditMode() const { return m_bEditMode != FALSE; }
    bool StopShowing() const { return m_bStopShowing != FALSE; }
    COLORREF BackColour() const { return m_clrBack; }
    const char* Pending() const { return m_szPending; }
    const char* Href() const { return m_szHref; }
    const char* LinkUrl() const { return m_szLinkUrl; }

    // Events of the browser and the window are scopes: a Destroy asked for
    // inside one (a host's link handler, say) waits until the outermost ends.
    class CEventScope {
    public:
        explicit CEventScope(CChatViewCore* view) : m_view(view) { ++view->m_eventDepth; }
        ~CEventScope() { m_view->LeaveEvent(); }
        CEventScope(const CEventScope&) = delete;
        CEventScope& operator=(const CEventScope&) = delete;

    private:
        CChatViewCore* m_view;
    };

protected:
    // The browser side. TakeDocument makes the browser's current document
    // the page (NULL when it has none; the previous page is released first).
    virtual bool HasBrowser() = 0;
    virtual IChatPage* TakeDocument() = 0;
    virtual void ReleaseDocument() = 0;
    virtual void CopySelection() = 0;
    virtual void PutOnClipboard(const char* text) = 0;
    virtual bool AskSavePath(std::string* path) = 0;
    virtual void ShowMenu(int x, int y, const ChatMenuState& state) = 0;
    // The window side sends the click to the view's window.
    virtual void DeliverRightClick(int kind, int x, int y) { OnChatContextMenu(kind, x, y); }
    // Unadvise and release the browser, destroy the menu, give the window back.
    virtual void ReleaseWindowSide() = 0;
    // The last step of Destroy; the window side may put it off until the
    // window message it is inside has ended.
    virtual void DeleteSelf() { delete this; }

    bool CallPage(const char* name, const PageArg* args, int count, std::string* result = nullptr);
    void SetEditModeFlag(bool editMode) { m_bEditMode = editMode ? TRUE : FALSE; }

    IChatViewSink* m_pSink;

private:
    friend class CEventScope;
    void LeaveEvent();
    void TakePage(const char* url, bool topLevel);
    void FinishDestroy();
    void AppendPending(const char* html, BOOL addBr);
    int WriteSavedFile(const std::string& path, const std::string& bytes);

    BOOL m_bAutoScroll = TRUE;
    IChatPage* m_page = nullptr;
    char m_szLinkUrl[LINK_MAX + 1] = {};
    char m_szHref[LINK_MAX + 1] = {};
    char m_szPending[PENDING_MAX + 1] = {};
    BOOL m_bEditMode = FALSE;
    COLORREF m_clrBack = kDefaultBack;
    BOOL m_bStopShowing = FALSE;
    char m_szBackImage[BACK_IMAGE_MAX + 1] = {};
    int m_eventDepth = 0;
    bool m_destroyPending = false;
    bool m_destroyed = false;
};
