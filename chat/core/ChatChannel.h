// One conversation of the local user: the public channel, shown in the
// host's chat view, or a private one, shown in its own window and written to
// the user's chat history.
#pragma once

#include "ChatPacket.h"
#include "ChatRights.h"
#include "IChatChannel.h"
#include "IChatView.h"
#include "LifeGuard.h"

class CChatChannel;
class IPicturePicker;
class IPrivateChatWindow;

// Told when the host releases a channel, so that its maker forgets it.
class IChannelOwner {
public:
    virtual void OnChannelReleased(CChatChannel* channel) = 0;
};

// Limits of a channel's checks.
enum {
    CHANNEL_FLOOD_MS = 2000,        // lines closer than this are refused
    CHANNEL_REPEAT_MIN = 61,        // a repeat is refused from this length on
    CHANNEL_LAST_TEXT_SIZE = 4000,
    CHANNEL_NAME_SIZE = 32,
    CHANNEL_PAGE_COMMANDS = 50,
};

class CChatChannel : public IChatChannel {
public:
    // The public channel, shown in view; loads the phrase store again.
    CChatChannel(IChannelSink* sink, IChatView* view);
    // A private channel of these members.
    CChatChannel(IChannelSink* sink, const MemberSet& members);

    int SendChat(int toId, const char* text, int size, COLORREF colour) override;
    void SetLocalUser(int myId, const char* myName, const BYTE* info, int historyNo) override;
    void ShowMessage(const char* html, int len) override;
    void SetLocalUserInfo(const BYTE* info) override;
    int AddMember(int id) override;
    void RemoveMember(int id) override;
    int PickEmotion(char* out, int maxLen) override;
    void OpenSpecialEditor(int toId) override;
    void ShowPrivateWindow(BOOL show) override;
    void Release() override;
    int SendFormatted(int toId, const char* text, const ChatTextFormat* format) override;
    int CreatePicturePicker(HWND parent, HWND* picker, HWND targetEdit) override;
    virtual ~CChatChannel();

    void Display(const char* html, BOOL addBr, int reserved);
    // A received line, kept and shown as ShowMessage does; a private window
    // pops up unless the local user sent the line, whatever its kind.
    void ShowReceived(const char* html, int len, int fromId);
    void WriteChatHistory(const char* html);
    void ShowVerbPage(int page);
    void ShowNotUnderstood(const char* text);
    void SendControl(int type, int toId);

    void SetOwner(IChannelOwner* owner) { m_pOwner = owner; }
    const MemberSet& Members() const { return m_members; }
    IChannelSink* Sink() const { return m_pSink; }
    int HistoryNo() const { return m_historyNo; }
    // Tells a window that ran a modal loop whether this channel still lives.
    CLifeToken LifeToken() const { return m_life.Token(); }
    BOOL IsPublic() const { return m_bPublic; }
    ChatRights Rights() const { return ChatRights::FromInfo(m_info.bytes); }

private:
    void Reset();
    bool EnsurePrivateWindow();
    void DisplayLine(const char* html, BOOL addBr, int reserved, bool popUp);

    IChatView* m_pView = nullptr;
    IChannelSink* m_pSink = nullptr;
    IChannelOwner* m_pOwner = nullptr;
    int m_myId = -1;
    int m_historyNo = 0;
    char m_myName[CHANNEL_NAME_SIZE] = "";
    DWORD m_lastSendTick = 0;
    char m_lastText[CHANNEL_LAST_TEXT_SIZE] = "";
    ChatUserInfo m_info{};
    MemberSet m_members{};
    BOOL m_bPublic = FALSE;
    IPrivateChatWindow* m_pPrivateWindow = nullptr;
    IPicturePicker* m_pPicturePicker = nullptr;
    CLifeGuard m_life;
};
