#include "ChatChannelManager.h"

#include "ChatGlobals.h"
#include "ChatLines.h"
#include "ChatPlatform.h"
#include "ChatString.h"
#include "Gbk.h"

#include <cstring>
#include <new>
#include <string>

namespace {

const char kLocalDirectory[] = "%local_directory%";

// Every "%local_directory%" of a received HTML text becomes the data folder:
// inside a tag (the pictures' addresses) as a file address, in text escaped
// once. When the text would then not fit its buffer, none is replaced.
void PutDataFolder(char* text, size_t capacity) {
    const size_t len = std::strlen(text), n = sizeof kLocalDirectory - 1;
    CTextFinder finder(kLocalDirectory, n);
    size_t hit = finder.Find(text, len);
    if (hit == CTextFinder::npos) return;
    const std::string inTag = FileAddressFolder(g_dataDir), inText = EscapeHtmlText(g_dataDir, sizeof g_dataDir * 6);
    std::string out;
    bool tag = false;
    size_t at = 0;
    for (; hit != CTextFinder::npos; at = hit + n, hit = finder.Find(text, len, at)) {
        // "<" and ">" are never the trail byte of a character.
        for (size_t i = at; i < hit; ++i)
            if (text[i] == '<' || text[i] == '>') tag = text[i] == '<';
        out.append(text + at, hit - at);
        out += tag ? inTag : inText;
        if (out.size() >= capacity) return;
    }
    out.append(text + at, len - at);
    if (out.size() >= capacity) return;
    std::memcpy(text, out.c_str(), out.size() + 1);
}

}  // namespace

CChatChannelManager::CChatChannelManager(IChannelSink* sink, const char* dataDir) : m_pSink(sink) {
    m_channels.InitHashTable(17, FALSE);
}

CChatChannelManager::~CChatChannelManager() {
    if (m_pPublicChannel) {
        // Clearing the owner first keeps Release from calling OnChannelReleased, which in the loop
        // below would remove the very list node and map entry in use.
        m_pPublicChannel->SetOwner(nullptr);
        m_pPublicChannel->Release();
        m_pPublicChannel = nullptr;
    }
    for (MYPOSITION pos = m_memberSets.GetHeadPosition(); pos;) {
        const MemberSet& set = m_memberSets.GetNext(pos);
        if (CChatChannel** ch = m_channels.Find(set)) {
            if (!*ch) continue;
            (*ch)->SetOwner(nullptr);
            (*ch)->Release();
            *ch = nullptr;
        }
    }
    m_memberSets.RemoveAll();
    m_channels.RemoveAll();
}

IChatChannel* CChatChannelManager::CreatePublicChannel(IChatView* view) {
    CChatChannel* channel = new (std::nothrow) CChatChannel(m_pSink, view);
    if (!channel) return nullptr;
    // A public channel made before is the host's to release now.
    if (m_pPublicChannel) m_pPublicChannel->SetOwner(nullptr);
    // The earlier channel, now without an owner, may outlive this manager without calling back
    // into it.
    m_pPublicChannel = channel;
    channel->SetOwner(this);
    channel->SetLocalUser(m_myId, m_myName, m_info.bytes, m_historyNo);
    return channel;
}

void CChatChannelManager::SetLocalUser(int myId, const char* myName, const BYTE* info, int historyNo) {
    m_myId = myId;
    gbk::CopyBounded(m_myName, sizeof m_myName, myName ? myName : "");
    m_myName[WholeLength(m_myName, std::strlen(m_myName))] = '\0';
    if (info)
        std::memcpy(m_info.bytes, info, sizeof m_info.bytes);
    else
        std::memset(m_info.bytes, 0, sizeof m_info.bytes);
    m_historyNo = historyNo;
    if (m_pPublicChannel) m_pPublicChannel->SetLocalUser(m_myId, m_myName, m_info.bytes, m_historyNo);
    for (MYPOSITION pos = m_memberSets.GetHeadPosition(); pos;) {
        CChatChannel** ch = m_channels.Find(m_memberSets.GetNext(pos));
        if (ch && *ch) (*ch)->SetLocalUser(m_myId, m_myName, m_info.bytes, m_historyNo);
    }
}

void CChatChannelManager::SetLocalUserInfo(const BYTE* info) {
    // Null is ignored here, whereas SetLocalUser takes it as a request to clear the info.
    if (!info) return;
    std::memcpy(m_info.bytes, info, sizeof m_info.bytes);
    if (m_pPublicChannel) m_pPublicChannel->SetLocalUserInfo(m_info.bytes);
    for (MYPOSITION pos = m_memberSets.GetHeadPosition(); pos;) {
        CChatChannel** ch = m_channels.Find(m_memberSets.GetNext(pos));
        if (ch && *ch) (*ch)->SetLocalUserInfo(m_info.bytes);
    }
}

// Each channel drops the id from its own members, but the keys stay, so the channel is still found
// under the set it had; OnMembership is where keys change.
void CChatChannelManager::RemoveMember(int id) {
    for (MYPOSITION pos = m_memberSets.GetHeadPosition(); pos;) {
        CChatChannel** ch = m_channels.Find(m_memberSets.GetNext(pos));
        if (ch && *ch) (*ch)->RemoveMember(id);
    }
}

void CChatChannelManager::SetColors(COLORREF nameColour, COLORREF textColour, COLORREF highlightColour) {
    m_nameColour = nameColour;
    m_textColour = textColour;
    m_highlightColour = highlightColour;
}

IChatChannel* CChatChannelManager::OpenPrivateChannel(int peerId) {
    MemberSet set{};
    MemberSetAdd(set, m_myId);
    MemberSetAdd(set, peerId);
    CChatChannel* channel = nullptr;
    // FindOrCreateChannel returns 1 only for a channel that already existed, which gets the user's
    // data again; a new one was given it when made.
    if (FindOrCreateChannel(set, &channel) && channel)
        channel->SetLocalUser(m_myId, m_myName, m_info.bytes, m_historyNo);
    if (!channel) return nullptr;
    channel->ShowPrivateWindow(TRUE);
    return channel;
}

// Returns 1 when the channel was there before and 0 both for a new one and for a failure, so
// callers tell success by *out.
BOOL CChatChannelManager::FindOrCreateChannel(const MemberSet& set, CChatChannel** out) {
    if (CChatChannel** found = m_channels.Find(set)) {
        if (*found) {
            *out = *found;
            return 1;
        }
    }
    *out = nullptr;
    CChatChannel* channel = new (std::nothrow) CChatChannel(m_pSink, set);
    if (!channel) return 0;
    CChatChannel** slot = m_channels.Insert(set);
    // The set must be in both containers or in neither: without the list entry the channel would
    // be missed by SetLocalUser and by the destructor.
    if (!slot || !m_memberSets.AddTail(set)) {
        if (slot) m_channels.RemoveKey(set);
        delete channel;
        return 0;
    }
    *slot = channel;
    channel->SetOwner(this);
    channel->SetLocalUser(m_myId, m_myName, m_info.bytes, m_historyNo);
    *out = channel;
    return 0;
}

BOOL CChatChannelManager::IsHighlighted(int id) {
    if (id == m_myId) return 1;
    // The host's answer counts only when it is exactly 1; without a sink nobody but the local user
    // is highlighted.
    return m_pSink && m_pSink->IsHighlighted(id) == 1 ? 1 : 0;
}

void CChatChannelManager::OnChannelReleased(CChatChannel* channel) {
    if (channel == m_pPublicChannel) {
        m_pPublicChannel = nullptr;
        return;
    }
    for (MYPOSITION pos = m_memberSets.GetHeadPosition(); pos;) {
        // A copy, not a reference: ForgetSet removes the list node and then still needs the set
        // for the map.
        MemberSet set = m_memberSets.GetNext(pos);
        CChatChannel** ch = m_channels.Find(set);
        if (ch && *ch == channel) {
            ForgetSet(set);
            return;
        }
    }
}

void CChatChannelManager::ForgetSet(const MemberSet& set) {
    for (MYPOSITION pos = m_memberSets.GetHeadPosition(); pos;) {
        MYPOSITION at = pos;
        if (MemberSetEqual(m_memberSets.GetNext(pos), set)) {
            m_memberSets.RemoveAt(at);
            break;
        }
    }
    m_channels.RemoveKey(set);
}

void CChatChannelManager::UserName(int id, char* name, int* userNo) {
    // Set first, so that without a sink the name is empty and the number 0. name must hold
    // CHANNEL_NAME_SIZE bytes.
    name[0] = '\0';
    *userNo = 0;
    if (!m_pSink) return;
    m_pSink->GetUserName(id, CHANNEL_NAME_SIZE, name, userNo);
    // A name the host cut to the buffer is cut on a character boundary.
    name[CHANNEL_NAME_SIZE - 1] = '\0';
    name[WholeLength(name, std::strlen(name))] = '\0';
}

CChatChannel* CChatChannelManager::PrivateChannelFor(const MemberSet& set) {
    if (m_myId == -1 || !MemberSetHas(set, m_myId)) {
        LogPrintf("CChatChannelManager::OnReceive() private line without the local user dropped");
        return nullptr;
    }
    CChatChannel* channel = nullptr;
    // The result is not checked, as 0 also means a new channel; channel stays null on failure.
    FindOrCreateChannel(set, &channel);
    return channel;
}

void CChatChannelManager::OnReceive(const ChatPacket* packet, int len) {
    ReceivedChatPacket p;
    const char* why = "";
    if (!ReadChatPacket(packet, len, &p, &why)) {
        LogPrintf("CChatChannelManager::OnReceive() packet refused: %s", why);
        return;
    }
    // A notice is text and is escaped as a whole when it is shown; every
    // other text is HTML, into which the folder goes escaped.
    if (p.type == CHAT_NOTICE)
        ReplaceAll(p.text, kLocalDirectory, g_dataDir, sizeof p.text);
    else
        PutDataFolder(p.text, sizeof p.text);
    // Every line is written before a tag of ours: whole characters only.
    p.textLen = WholeLength(p.text, std::strlen(p.text));
    p.text[p.textLen] = '\0';
    switch (p.type) {
        case CHAT_MSG: OnChatLine(p); break;
        case CHAT_ACTION: OnActionLine(p); break;
        case CHAT_JOIN:
        case CHAT_LEAVE: OnMembership(p); break;
        case CHAT_NOTICE: OnNotice(p); break;
        case CHAT_INFO: SetLocalUserInfo(p.info.bytes); break;
        case CHAT_HTML:
            if (m_pPublicChannel) m_pPublicChannel->ShowMessage(p.text, static_cast<int>(p.textLen));
            break;
        default: break;
    }
}

void CChatChannelManager::OnChatLine(const ReceivedChatPacket& p) {
    // A 0 from the host drops the line before any channel is made for it; without a sink no line
    // is dropped here.
    if (m_pSink && m_pSink->ShouldShow(p.fromId, 0) == 0) return;
    char name[CHANNEL_NAME_SIZE];
    int number;
    UserName(p.fromId, name, &number);

    if (p.set.count >= 1) {
        CChatChannel* channel = PrivateChannelFor(p.set);
        if (!channel) return;
        int h = 0, m = 0, s = 0;
        ChatClock()->GetLocalTime(&h, &m, &s);
        std::string line = PrivateHeader(h, m, s, EscapeHtmlText(name));
        // The limit leaves room for the 5 characters of the closing space and br tag added next.
        AppendHtmlBounded(line, p.text, p.textLen, CHAT_SHOWN_LINE_MAX - 5);
        line += " <br>";
        channel->ShowReceived(line.c_str(), static_cast<int>(line.size()), p.fromId);
        return;
    }

    std::string line =
        SpeakerLink(name, number, IsHighlighted(p.fromId) ? m_highlightColour : m_nameColour);
    if (p.toId != -1) {
        char toName[CHANNEL_NAME_SIZE];
        int toNumber;
        UserName(p.toId, toName, &toNumber);
        line += "<font color = '" + ColourText(m_textColour) + "'> 对 </font>";
        line += SpeakerLink(toName, toNumber, IsHighlighted(p.toId) ? m_highlightColour : m_nameColour);
    }
    line += "<font color = '" + ColourText(m_textColour) + "'> 说:</font>";
    AppendHtmlBounded(line, p.text, p.textLen, CHAT_SHOWN_LINE_MAX);
    std::string shown;
    shown.reserve(line.size() + 5);
    // Breaks inside the line are taken out and one is put at the end, so a public line stays in
    // one piece: a, break, b becomes ab and a single break.
    for (size_t i = 0; i < line.size();) {
        if (line.compare(i, 4, "<br>") == 0) {
            i += 4;
        } else {
            shown += line[i++];
        }
    }
    shown += " <br>";
    if (m_pPublicChannel) m_pPublicChannel->ShowMessage(shown.c_str(), static_cast<int>(shown.size()));
}

void CChatChannelManager::OnActionLine(ReceivedChatPacket& p) {
    if (m_pSink && m_pSink->ShouldShow(p.fromId, 0) == 0) return;
    std::string line;
    AppendHtmlBounded(line, p.text, p.textLen, sizeof p.text - 1 - 4);
    line += "<br>";
    if (p.set.count < 1 && m_pPublicChannel) {
        m_pPublicChannel->ShowMessage(line.c_str(), static_cast<int>(line.size()));
        return;
    }
    CChatChannel* channel = nullptr;
    // With no members and no public channel the empty set itself serves as a key.
    // PrivateChannelFor is passed by there, since it refuses a set without the local user.
    if (p.set.count >= 1)
        channel = PrivateChannelFor(p.set);
    else
        FindOrCreateChannel(p.set, &channel);
    if (channel) channel->ShowReceived(line.c_str(), static_cast<int>(line.size()), p.fromId);
}

void CChatChannelManager::OnMembership(const ReceivedChatPacket& p) {
    CChatChannel** found = m_channels.Find(p.set);
    if (!found || !*found) return;
    // Copied out of the map, because ForgetSet destroys the entry that found points into.
    CChatChannel* channel = *found;
    MemberSet key{};
    for (MYPOSITION pos = m_memberSets.GetHeadPosition(); pos;) {
        const MemberSet& s = m_memberSets.GetNext(pos);
        if (MemberSetEqual(s, p.set)) {
            key = s;
            break;
        }
    }
    // When 3 joins {1, 2}, the channel moves to the key {1, 2, 3}, and a later line for {1, 2}
    // opens a new channel.
    MemberSet changed = key;
    if (p.type == CHAT_JOIN) {
        channel->AddMember(p.toId);
        MemberSetAdd(changed, p.toId);
    } else {
        channel->RemoveMember(p.fromId);
        MemberSetRemove(changed, p.fromId);
    }
    // A set another channel already has keeps this channel under its old key.
    CChatChannel** other = m_channels.Find(changed);
    // When the change alters nothing, other is this channel itself, which goes on to be stored
    // again. When the old key is kept, the channel's own members have changed already all the
    // same.
    if (other && *other != channel) {
        LogPrintf("CChatChannelManager::OnReceive() member set already in use; key kept");
        return;
    }
    ForgetSet(key);
    CChatChannel** slot = m_channels.Insert(changed);
    if (!slot || !m_memberSets.AddTail(changed)) {
        // Memory short: the channel cannot be kept under any key.
        if (slot) m_channels.RemoveKey(changed);
        // The channel is in neither container any more, so there is nothing for it to report.
        channel->SetOwner(nullptr);
        channel->Release();
        return;
    }
    *slot = channel;
}

void CChatChannelManager::OnNotice(const ReceivedChatPacket& p) {
    static const char kHead[] = "<font color = red>", kTail[] = "</font><br>";
    // Both tags are taken off the limit, so the escaped text cannot push the closing tag beyond
    // CHAT_SHOWN_LINE_MAX.
    std::string line = kHead + EscapeHtmlText(p.text, CHAT_SHOWN_LINE_MAX - (sizeof kHead - 1) - (sizeof kTail - 1)) +
                       kTail;
    if (p.set.count < 1) {
        // Without a public channel a public notice is dropped, whereas a private one makes its
        // channel if there is none.
        if (m_pPublicChannel) m_pPublicChannel->ShowMessage(line.c_str(), static_cast<int>(line.size()));
        return;
    }
    if (CChatChannel* channel = PrivateChannelFor(p.set))
        channel->ShowReceived(line.c_str(), static_cast<int>(line.size()), p.fromId);
}
