/*
 * Runs one chat conversation, either public, shown in a host's view, or private, shown in a window
 * made on demand. A typed line passes through command handling, phrase translation and the repeat
 * and flood checks before it is encoded, packed and handed to the sink; a refusal is displayed
 * locally instead. Incoming lines go the other way: a private channel first appends them to its
 * history file, then the display path picks the view or window. The local user's id and name feed
 * both directions, so they should be set before lines are sent or shown.
 */
#include "ChatChannel.h"

#include "ChatEncoding.h"
#include "ChatGlobals.h"
#include "ChatLines.h"
#include "ChatPlatform.h"
#include "ChatString.h"
#include "ChatWindows.h"
#include "EffectRegistry.h"
#include "Gbk.h"
#include "MemberSets.h"
#include "PhraseStore.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kRepeatNotice[] = "<font color = '#ff0000'>***请不要重复发言!!***</font>";
const char kFloodNotice[] = "<font color = '#ff0000'>***请爱护聊天环境!!***</font>";
const char kNotUnderstoodHead[] = "<font color = '#ff0000'>***抱歉，看不懂你的意思: ";
const char kNotUnderstoodTail[] = " ***</font>";
const char kHistoryFolder[] = "chathistory";

}  // namespace

CChatChannel::CChatChannel(IChannelSink* sink, IChatView* view) {
    Reset();
    m_pSink = sink;
    m_pView = view;
    m_bPublic = TRUE;
    g_phraseStore.LoadPhrases();
}

// Phrases are not loaded here: this channel uses whatever the shared store already holds.
CChatChannel::CChatChannel(IChannelSink* sink, const MemberSet& members) {
    Reset();
    m_pSink = sink;
    m_members = members;
    m_bPublic = FALSE;
}

CChatChannel::~CChatChannel() {
    if (m_pPrivateWindow) m_pPrivateWindow->Destroy();
    if (m_pPicturePicker) m_pPicturePicker->Destroy();
}

// An id of -1 stands for no user yet, and a send tick of 0 for nothing sent yet, which lets the
// first line skip the repeat and flood checks.
void CChatChannel::Reset() {
    m_myId = -1;
    m_myName[0] = '\0';
    m_lastSendTick = 0;
    m_lastText[0] = '\0';
    m_pPrivateWindow = nullptr;
    m_pPicturePicker = nullptr;
}

int CChatChannel::SendChat(int toId, const char* text, int size, COLORREF colour) {
    if (!text || !*text) return SEND_EMPTY;
    // Two forms of the line are kept: copy is trimmed, translated and sent, while text stays as
    // typed for the repeat check and the not-understood notice.
    char copy[CHAT_TYPED_SIZE];
    gbk::CopyBounded(copy, sizeof copy, text);
    TrimRight(copy);

    if (m_members.count < 1) {
        if (std::strcmp(copy, "~撮合") == 0 || std::strcmp(copy, "~ch") == 0) {
            SendControl(CHAT_MATCH_ON, -1);
            return SEND_OK;
        }
        if (std::strcmp(text, "~不撮合") == 0 || std::strcmp(copy, "~bch") == 0) {
            SendControl(CHAT_MATCH_OFF, -1);
            return SEND_OK;
        }
    }

    char toName[CHANNEL_NAME_SIZE] = "";
    if (toId != -1 && m_pSink) {
        int userNo = 0;
        m_pSink->GetUserName(toId, sizeof toName, toName, &userNo);
        toName[sizeof toName - 1] = '\0';
        // Filling a fixed buffer can cut a two-byte character in half, so the name is shortened to
        // its last whole character.
        toName[WholeLength(toName, std::strlen(toName))] = '\0';
    }

    int type = CHAT_MSG;
    ChatRights rights = Rights();
    switch (int r = g_phraseStore.TranslateEmotion(m_myName, toId != -1 ? toName : nullptr, copy, sizeof copy)) {
        case EMOTION_ACTION:
            // When the effect is not allowed the line still goes out, but as CHAT_MSG.
            if (g_effectRegistry.IsEffectAllowed("emotion", &rights)) type = CHAT_ACTION;
            break;
        case EMOTION_NOT_COMMAND:
            break;
        case EMOTION_NO_TEXT:
            return SEND_EMPTY;
        case EMOTION_UNKNOWN:
            ShowNotUnderstood(text);
            return SEND_UNKNOWN_CMD;
        default:
            // The remaining results ask for a page of the command list: EMOTION_PAGE_1 gives page
            // 1, the next value page 2.
            ShowVerbPage(r - EMOTION_PAGE_1 + 1);
            return SEND_OK;
    }

    DWORD now = ChatClock()->GetTickCount();
    // These limits apply only while the channel has no members. A refused line returns before the
    // tick and text are stored, so the wait runs from the last accepted line, and a repeat stays
    // refused until a different line is accepted.
    if (m_members.count < 1 && m_lastSendTick != 0) {
        if (std::strlen(text) >= CHANNEL_REPEAT_MIN && std::strcmp(text, m_lastText) == 0) {
            Display(kRepeatNotice, TRUE, 0);
            return SEND_REPEAT;
        }
        // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFFF0 to 0x10 it
        // gives 32 ms.
        if (now - m_lastSendTick < CHANNEL_FLOOD_MS) {
            Display(kFloodNotice, TRUE, 0);
            return SEND_FLOOD;
        }
    }
    m_lastSendTick = now;
    gbk::CopyBounded(m_lastText, sizeof m_lastText, text);

    char line[CHAT_LINE_SIZE] = "";
    try {
        EncodeChatLine(copy, size, colour, &rights, line, sizeof line);
    } catch (...) {
        LogPrintf("比较麻烦!");
    }

    ChatPacket packet;
    int len = BuildChatPacket(&packet, type, m_myId, toId, m_members, line);
    if (m_pSink) m_pSink->Send(&packet, len);
    return SEND_OK;
}

void CChatChannel::SetLocalUser(int myId, const char* myName, const BYTE* info, int historyNo) {
    m_myId = myId;
    m_historyNo = historyNo;
    gbk::CopyBounded(m_myName, sizeof m_myName, myName ? myName : "");
    m_myName[WholeLength(m_myName, std::strlen(m_myName))] = '\0';
    SetLocalUserInfo(info);
}

void CChatChannel::ShowMessage(const char* html, int len) {
    WriteChatHistory(html);
    Display(html, FALSE, 0);
}

// With the sender's id known, the name comparison in Display is not needed; the user's own line is
// shown without raising the window.
void CChatChannel::ShowReceived(const char* html, int len, int fromId) {
    WriteChatHistory(html);
    DisplayLine(html, FALSE, 0, fromId != m_myId);
}

void CChatChannel::SetLocalUserInfo(const BYTE* info) {
    if (info)
        std::memcpy(m_info.bytes, info, sizeof m_info.bytes);
    else
        std::memset(m_info.bytes, 0, sizeof m_info.bytes);
}

// Membership also steers SendChat: once the set holds someone, the match commands and the repeat
// and flood limits no longer apply.
int CChatChannel::AddMember(int id) {
    MemberSetAdd(m_members, id);
    return 1;
}

void CChatChannel::RemoveMember(int id) { MemberSetRemove(m_members, id); }

// Yields a slash followed by the chosen command, so out needs room for at least the slash and the
// terminator.
int CChatChannel::PickEmotion(char* out, int maxLen) {
    if (!out || maxLen < 2) return 0;
    IChatWindowFactory* windows = ChatWindowFactory();
    char command[PHRASE_COMMAND_SIZE] = "";
    if (!windows || windows->RunEmotionDialog(&g_phraseStore, command, sizeof command) != 1) return 0;
    command[sizeof command - 1] = '\0';
    out[0] = '/';
    gbk::CopyBounded(out + 1, static_cast<size_t>(maxLen - 1), command);
    return 1;
}

void CChatChannel::OpenSpecialEditor(int toId) {
    IChatWindowFactory* windows = ChatWindowFactory();
    if (!windows) return;
    ChatRights rights = Rights();
    char line[CHANNEL_LAST_TEXT_SIZE] = "";
    // Taken before the dialog runs, because m_life itself may be gone by the time it returns.
    CLifeToken alive = m_life.Token();
    if (windows->RunSpecialEditor(&g_effectRegistry, &rights, line, sizeof line) != 1) return;
    if (!alive) return;  // the host released the channel while the editor ran
    line[sizeof line - 1] = '\0';
    SendChat(toId, line, 9, 0);
}

// A failed creation leaves the pointer null, so the next call tries again.
bool CChatChannel::EnsurePrivateWindow() {
    if (m_pPrivateWindow) return true;
    IChatWindowFactory* windows = ChatWindowFactory();
    m_pPrivateWindow = windows ? windows->CreatePrivateWindow(this) : nullptr;
    return m_pPrivateWindow != nullptr;
}

void CChatChannel::ShowPrivateWindow(BOOL show) {
    if (m_bPublic || !EnsurePrivateWindow()) return;
    m_pPrivateWindow->Show(show ? TRUE : FALSE);
}

// The owner is told while the object is still whole; after this call the pointer must not be used.
void CChatChannel::Release() {
    if (m_pOwner) m_pOwner->OnChannelReleased(this);
    delete this;
}

int CChatChannel::SendFormatted(int toId, const char* text, const ChatTextFormat* format) {
    ChatTextFormat plain{0, 9, FALSE, FALSE, FALSE};
    if (!format) format = &plain;
    std::string s;
    if (format->bold) s += "&ctstb&cted";
    if (format->underline) s += "&ctstu&cted";
    if (format->italic) s += "&ctsti&cted";
    s += text ? text : "";
    // Tags close in the reverse of their opening order, so bold and italic "hi" nests as b, i, hi,
    // /i, /b.
    if (format->italic) s += "&ctst/i&cted";
    if (format->underline) s += "&ctst/u&cted";
    if (format->bold) s += "&ctst/b&cted";
    char buffer[CHANNEL_LAST_TEXT_SIZE];
    gbk::CopyBounded(buffer, sizeof buffer, s.c_str());
    ReplaceAll(buffer, "\r\n", "&ctstbr&cted&ctst/br&cted", sizeof buffer);
    // A bracket's byte value can also be the second byte of a GBK character, so only whole
    // characters are replaced. Carriage return and line feed cannot occur there, so the plain
    // ReplaceAll is enough above.
    ReplaceAllWhole(buffer, "[", "&ctst", sizeof buffer);
    ReplaceAllWhole(buffer, "]", "&cted", sizeof buffer);
    return SendChat(toId, buffer, format->size, format->colour);
}

// The picker is created once, under the first caller's parent; later calls only change its target
// edit. It is left hidden either way.
int CChatChannel::CreatePicturePicker(HWND parent, HWND* picker, HWND targetEdit) {
    if (!m_pPicturePicker) {
        IChatWindowFactory* windows = ChatWindowFactory();
        m_pPicturePicker = windows ? windows->CreatePicturePicker(parent) : nullptr;
        if (!m_pPicturePicker) return 0;
    }
    m_pPicturePicker->SetTargetEdit(targetEdit);
    if (picker) *picker = m_pPicturePicker->GetHwnd();
    m_pPicturePicker->Hide();
    return 1;
}

void CChatChannel::Display(const char* html, BOOL addBr, int reserved) {
    if (!html) return;
    // Without the sender's id, a line whose sender name field is the local
    // user's (compared as shown, escaped like it) is the local user's own.
    std::string sender;
    bool own = PrivateHeaderName(html, &sender) && sender == EscapeHtmlText(m_myName);
    DisplayLine(html, addBr, reserved, !own);
}

// A public channel without a view falls through to the private window.
void CChatChannel::DisplayLine(const char* html, BOOL addBr, int reserved, bool popUp) {
    if (!html) return;
    if (m_bPublic && m_pView) {
        m_pView->AddChat(html, addBr, 0);
        return;
    }
    if (!EnsurePrivateWindow()) return;
    m_pPrivateWindow->AddChatLine(html, addBr, reserved);
    if (popUp) m_pPrivateWindow->Show(TRUE);
}

void CChatChannel::WriteChatHistory(const char* html) {
    if (m_bPublic || !html || !*html) return;
    char path[MAX_PATH];
    int n = std::snprintf(path, sizeof path, "%s\\%s\\%d.htm", g_dataDir, kHistoryFolder, m_historyNo);
    // snprintf returns the length it needed, so a value reaching the buffer size means the path
    // was cut.
    if (n < 0 || n >= static_cast<int>(sizeof path)) {
        LogPrintf("CChatChannel::WriteChatHistory() path too long");
        return;
    }
    IChatFileSystem* files = ChatFiles();
    // Opening for reading tests whether the file exists, since "w+" would empty an earlier
    // history. The header is thus written once, and the body is left open so that lines can be
    // appended.
    if (IChatFile* existing = files->Open(path, "r")) {
        existing->Close();
    } else {
        char folder[MAX_PATH + 16];
        std::snprintf(folder, sizeof folder, "%s\\%s", g_dataDir, kHistoryFolder);
        files->MakeFolder(folder);
        IChatFile* created = files->Open(path, "w+");
        if (!created) return;
        std::string header =
            "<html>\n<style>\nbody\n{margin: 0,0,0,0;\nscrollbar-3dlight-color: #EEDCBE;\nscrollbar-face-color : "
            "#E8D6B5;\nscrollbar-darkshadow-color : #DECBAB;\nword-break : break-all;\n}\n</style>\n<title>" +
            EscapeHtmlText(m_myName) + "的聊天记录</title>\n<body bgcolor='#96afe6'>";
        if (header.size() > 2047) header.resize(2047);
        created->Write(header.data(), static_cast<int>(header.size()));
        created->Close();
    }
    if (IChatFile* file = files->Open(path, "a")) {
        file->Write(html, static_cast<int>(std::strlen(html)));
        file->Close();
    }
}

void CChatChannel::ShowVerbPage(int page) {
    int pages = g_phraseStore.GetCount() / CHANNEL_PAGE_COMMANDS + 1;
    if (page > pages) {
        char notice[128];
        std::snprintf(notice, sizeof notice, "%s/%d%s", kNotUnderstoodHead, page, kNotUnderstoodTail);
        Display(notice, TRUE, 0);
        return;
    }
    std::string html = "<font color = #e03f3f>【动词 + 对方名字 或 自己名字 或 空白 】例：/love tom";
    const int perRow = m_bPublic ? 5 : 3;
    int index = 0, taken = 0;
    PhraseRecord r;
    for (MYPOSITION pos = g_phraseStore.GetHeadPosition(); pos && g_phraseStore.GetNext(pos, &r); ++index) {
        if (index < (page - 1) * CHANNEL_PAGE_COMMANDS) continue;
        if (index >= page * CHANNEL_PAGE_COMMANDS) break;
        r.command[sizeof r.command - 1] = '\0';
        // The break comes before the first command of each row: with 5 per row, at 0, 5, 10 and so
        // on.
        if (taken++ % perRow == 0) html += "<br>";
        html += EscapeHtmlText(r.command);
        // Pads to a multiple of ten using the unescaped length, which is what the reader sees: 4
        // characters get 6 spaces, and 10 get 10, so neighbours never touch.
        for (size_t k = 10 - std::strlen(r.command) % 10; k > 0; --k) html += "&nbsp;";
    }
    Display(html.c_str(), TRUE, 0);
}

void CChatChannel::ShowNotUnderstood(const char* text) {
    // Each sizeof counts a terminator, hence the two subtractions; the rest of the shown-line
    // limit is left to the escaped text.
    const size_t fixed = sizeof kNotUnderstoodHead - 1 + sizeof kNotUnderstoodTail - 1;
    std::string notice = kNotUnderstoodHead + EscapeHtmlText(text, CHAT_SHOWN_LINE_MAX - fixed) + kNotUnderstoodTail;
    Display(notice.c_str(), TRUE, 0);
}

void CChatChannel::SendControl(int type, int toId) {
    ChatPacket packet;
    int len = BuildChatPacket(&packet, type, m_myId, toId, m_members, nullptr);
    if (m_pSink) m_pSink->Send(&packet, len);
}
