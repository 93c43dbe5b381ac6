// The client's chat hub: makes the public and the private channels, hands
// them the local user, and turns every received chat packet into a line of
// HTML in the right channel.
#pragma once

#include "CMyList.h"
#include "CMyMap.h"
#include "ChatChannel.h"
#include "ChatPacket.h"
#include "MemberSets.h"

class CChatChannelManager : public IChatChannelManager, public IChannelOwner {
public:
    CChatChannelManager(IChannelSink* sink, const char* dataDir);

    IChatChannel* CreatePublicChannel(IChatView* view) override;
    void SetLocalUser(int myId, const char* myName, const BYTE* info, int historyNo) override;
    void OnReceive(const ChatPacket* packet, int len) override;
    IChatChannel* OpenPrivateChannel(int peerId) override;
    void SetLocalUserInfo(const BYTE* info) override;
    void RemoveMember(int id) override;
    void SetReserved(int value) override { m_reserved = value; }
    void Release() override { delete this; }
    void SetColors(COLORREF nameColour, COLORREF textColour, COLORREF highlightColour) override;
    virtual ~CChatChannelManager();

    // The channel of set: 1 when it was there, 0 when it was made now (*out
    // NULL when memory is short).
    BOOL FindOrCreateChannel(const MemberSet& set, CChatChannel** out);
    BOOL IsHighlighted(int id);

    void OnChannelReleased(CChatChannel* channel) override;

private:
    void OnChatLine(const ReceivedChatPacket& p);
    void OnActionLine(ReceivedChatPacket& p);
    void OnMembership(const ReceivedChatPacket& p);
    void OnNotice(const ReceivedChatPacket& p);
    // The channel a line of a non-empty set goes to; NULL (logged) when the
    // set does not hold the local user.
    CChatChannel* PrivateChannelFor(const MemberSet& set);
    void ForgetSet(const MemberSet& set);
    void UserName(int id, char* name, int* userNo);

    IChannelSink* m_pSink;
    CChatChannel* m_pPublicChannel = nullptr;
    CMyMap<MemberSet, CChatChannel*> m_channels;
    CMyList<MemberSet> m_memberSets;
    int m_myId = -1;
    char m_myName[CHANNEL_NAME_SIZE] = "";
    ChatUserInfo m_info{};
    int m_historyNo = -1;
    int m_reserved = 0;
    COLORREF m_nameColour = 0xFFFFFF;
    COLORREF m_textColour = 0;
    COLORREF m_highlightColour = 0x00FFFF;
};
