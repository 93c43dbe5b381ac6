#include "CRightViewCore.h"

#include "CChatClientCore.h"
#include "ClientCommands.h"
#include "Gbk.h"
#include "IGameKindInfoHelper.h"
#include "RoomCommands.h"
#include "RoomTexts.h"
#include "SafeLink.h"

#include <cstdio>
#include <cstring>

namespace {

WORD ReadU16(const char* p) {
    WORD v;
    // Copied byte by byte because a field in a payload may lie at an odd address. The value is
    // taken in the machine's own byte order.
    std::memcpy(&v, p, sizeof v);
    return v;
}

DWORD ReadU32(const char* p) {
    DWORD v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Commands that carry a user id first; all but 6 may carry more.
bool ReadUserId(const char* data, int length, WORD* id) {
    // A payload this short leaves *id unset, so callers must stop on false.
    if (length < 2) return false;
    *id = ReadU16(data);
    return CRightViewCore::IsValidUserId(*id);
}

bool StartsWithNoCase(const char* s, const char* prefix) {
    // Only s is folded to lower case, so the prefix must be given in lower case. A shorter s ends
    // the loop by itself, as its NUL differs from the prefix character.
    for (; *prefix; ++s, ++prefix) {
        char c = *s;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *prefix) return false;
    }
    return true;
}

// Text of a received payload, NUL-terminated at its length.
struct PayloadText {
    // The three extra bytes hold the line break that ShowNoticeText appends and the closing NUL,
    // even after a payload of full length.
    char text[kSafeLinkMaxPayload + 3];
    PayloadText(const char* data, int length) {
        // An empty payload may come with a null pointer, which must not reach memcpy.
        if (length > 0) std::memcpy(text, data, static_cast<size_t>(length));
        text[length] = '\0';
    }
};

}  // namespace

CRightViewCore::CRightViewCore() {}
CRightViewCore::~CRightViewCore() {}

bool CRightViewCore::IsValidUserRecord(const UserRecord* record) {
    // Both names must be terminated inside their fields, because they are later printed as plain
    // strings. The seat must lie in 0 to kRecordSeatCount - 1.
    return record && IsValidUserId(record->id) && record->seat >= 0 &&
           record->seat < kRecordSeatCount && FieldIsTerminated(record->name, sizeof record->name) &&
           FieldIsTerminated(record->watchedName, sizeof record->watchedName);
}

int CRightViewCore::FindUserIndex(WORD id) const {
    // An invalid id matches nobody, so callers may pass an m_myUserId or m_menuUser that is not
    // set yet. The index holds only until the next user leaves.
    if (!IsValidUserId(id)) return -1;
    for (size_t i = 0; i < m_users.size(); ++i)
        if (m_users[i].user.id == id) return static_cast<int>(i);
    return -1;
}

int CRightViewCore::GetUserNameById(WORD id, char name[kUserNameSize]) const {
    int index = FindUserIndex(id);
    // For an unknown user name is left as it was, so callers must look at the result before they
    // use it.
    if (index < 0) return 0;
    CopyField(name, kUserNameSize, m_users[index].user.name, sizeof m_users[index].user.name);
    return 1;
}

LRESULT CRightViewCore::OnLinkNotify(WPARAM, LPARAM lParam) {
    if (!m_pEffects || !m_pEffects->ViewsExist()) return 0;
    if (lParam == kLinkClosed) {
        if (m_sessionEnded) return 0;
        m_sessionEnded = true;
        if (m_pLink) m_pLink->CloseConnect();
        m_pEffects->CloseMainWindow();
    } else if (lParam == kLinkDataWaiting && m_pLink && !m_linkReadDue) {
        ReadCommands();
    }
    return 0;
}

void CRightViewCore::RenewLinkReading() { OnLinkNotify(0, kLinkDataWaiting); }

void CRightViewCore::OnLinkReadDue() {
    if (!m_linkReadDue) return;
    m_linkReadDue = false;
    if (m_pEffects && m_pEffects->ViewsExist() && m_pLink) ReadCommands();
}

bool CRightViewCore::StaysInSidePanel(unsigned char command) {
    switch (command) {
    case kServerChat:
    case kServerSystemText:
    case kServerNoticeText:
    case kServerPingReply:
    case kServerSeatRefused:
        return true;
    default:
        return false;
    }
}

void CRightViewCore::ReadCommands() {
    // A handler may end the side panel (the main window closed under it).
    std::weak_ptr<char> alive = m_linkLifetime;
    DWORD start = m_pEffects->TickCount();
    bool batched = false;  // the chat output repaints once, at the batch's end
    for (int n = 0;; ++n) {
        if (n == kLinkBatchCommands || (n > 0 && m_pEffects->TickCount() - start >= kLinkBatchMs)) {
            // More may wait: they come after input, painting and a frame.
            m_linkReadDue = m_pEffects->ScheduleLinkRead();
            break;
        }
        unsigned char command = 0;
        int length = 0;
        if (m_pLink->IsConnectOK()) m_linkSeenOpen = true;
        if (m_pLink->RecvCmd(command, m_recvBuffer, &length) != CSafeLink::kOk) {
            if (batched && m_pChat) m_pChat->EndBatch();
            // Nothing left, and the link is down: a wrong key word made it close
            // itself (the platform link reports no close of ours), or its close
            // notification was lost. The session ends as for a lost connection.
            if (m_linkSeenOpen && !m_pLink->IsConnectOK()) OnLinkNotify(0, kLinkClosed);
            return;
        }
        bool stays = StaysInSidePanel(command);
        if (batched && !stays) {
            m_pChat->EndBatch();
            batched = false;
        } else if (!batched && stays && m_pChat) {
            m_pChat->BeginBatch();
            batched = true;
        }
        DispatchGuarded(command, m_recvBuffer, length);
        if (alive.expired()) return;
        if (!m_pEffects->ViewsExist()) break;
    }
    if (batched) m_pChat->EndBatch();
}

void CRightViewCore::DispatchGuarded(unsigned char command, const char* data, int length) {
    try {
        DispatchCommand(command, data, length);
    } catch (...) {
        // What the handler did before it failed stays; the commands after it go on.
    }
}

void CRightViewCore::DispatchCommand(unsigned char command, const char* data, int length) {
    // Nothing longer arrives through the link.
    if (!m_pEffects || length < 0 || length > kSafeLinkMaxPayload || (length > 0 && !data)) return;
    // From here on m_pEffects is set and length lies between 0 and kSafeLinkMaxPayload. The
    // handlers rely on both without testing again, PayloadText above all, whose array is sized for
    // that limit.
    switch (command) {
    case kServerMyInfo: OnMyInfo(data, length); break;
    case kServerUserEnter: OnUserEnter(data, length); break;
    case kServerUserLeave: OnUserLeave(data, length); break;
    case kServerUserOffline: OnUserOffline(data, length); break;
    case kServerUserBack: OnUserBack(data, length); break;
    case kServerUserReady: OnUserReady(data, length); break;
    case kServerUserStartPlay: OnUserStartPlay(data, length); break;
    case kServerUserEndPlay: OnUserEndPlay(data, length); break;
    case kServerUserNotice: OnUserNotice(data, length); break;
    case kServerUserStats: OnUserStats(data, length); break;
    case kServerChat: OnChatReceived(data, length); break;
    case kServerGameData: OnGameData(data, length); break;
    case kServerBringForward: m_pEffects->ForceForeground(); break;
    case kServerHideWindow: m_pEffects->ShowMainWindow(false); break;
    case kServerShowWindow: m_pEffects->ShowMainWindow(true); break;
    case kServerSystemText: ShowServerText(data, length); break;
    case kServerNavigate: Navigate(data, length); break;
    case kServerNoticeText: ShowNoticeText(data, length); break;
    case kServerEnterComplete: OnEnterComplete(data, length); break;
    case kServerTableOption: OnTableOption(data, length); break;
    case kServerPingReply: OnPingReply(data, length); break;
    case kServerSeatRefused: OnSeatRefused(data, length); break;
    case kServerUserDetail: OnUserDetail(data, length); break;
    default: break;  // 13, 20 and every other command: no effect
    }
}

void CRightViewCore::PresenceLine(const char* format, const char* name) {
    if (!m_showUserInOut) return;
    char line[128];
    // A line that does not fit is cut at 127 characters and still terminated.
    std::snprintf(line, sizeof line, format, name);
    ShowLine(line);
}

void CRightViewCore::ShowNumberLine(const char* format, const char* name, DWORD number) {
    char line[160];
    // The format has to match: with a name it takes a string and then a number, without one just
    // the number.
    if (name)
        std::snprintf(line, sizeof line, format, name, static_cast<unsigned>(number));
    else
        std::snprintf(line, sizeof line, format, static_cast<unsigned>(number));
    ShowLine(line);
}

void CRightViewCore::SetNumberCell(int row, int column, DWORD number) {
    // No row gives a negative number and is ignored, so callers can pass the result of FindUserRow
    // straight on.
    if (row < 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(number));
    m_pEffects->SetUserCell(row, column, text);
}

std::string CRightViewCore::LevelName(const UserStats& stats) const {
    char level[kLevelNameSize] = {};
    if (m_pGameKind) {
        BYTE block[sizeof(UserStats)];
        // The helper gets a copy as raw bytes, so whatever it does to the block leaves the user's
        // stats unchanged. Without a helper the level name is empty.
        std::memcpy(block, &stats, sizeof block);
        m_pGameKind->GetLevelName(kGameKindPool, block, level, 0);
        level[sizeof level - 1] = '\0';
    }
    return level;
}

void CRightViewCore::SetLevelAndScore(int row, const UserStats& stats) {
    if (row < 0) return;
    m_pEffects->SetUserCell(row, kColumnLevel, LevelName(stats).c_str());
    char score[16];
    // The score is printed signed, so a stored 0xFFFFFFFF shows as -1, whereas SetNumberCell
    // prints unsigned.
    std::snprintf(score, sizeof score, "%d", static_cast<int>(stats.score));
    m_pEffects->SetUserCell(row, kColumnScore, score);
}

void CRightViewCore::OnMyInfo(const char* data, int length) {
    MyUserRecord record;
    if (!ReadRecord(data, length, &record) || !FieldIsTerminated(record.name, sizeof record.name))
        return;
    // From now on this id marks the local user's own records. The game view gets the raw payload
    // and reads the id from it.
    m_myUserId = record.id;
    CopyField(m_myUserName, sizeof m_myUserName, record.name, sizeof record.name);
    if (m_pChat) m_pChat->SetMyName(m_myUserName);
    if (m_pGameView) m_pGameView->SetMyUserId(data, length);
}

void CRightViewCore::OnUserEnter(const char* data, int length) {
    UserRecord record;
    // A user already listed is ignored, so an id appears in m_users once at most.
    if (!ReadRecord(data, length, &record) || !IsValidUserRecord(&record) ||
        FindUserIndex(record.id) >= 0)
        return;
    m_users.push_back(MakeUserSlot(record));
    // Pushed together with the slot to keep both lists in step; 0 means that no network check is
    // pending.
    m_pingSendTimes.push_back(0);

    bool mine = record.id == m_myUserId;
    // The lines stay held until OnEnterComplete, so the users already at the table are not
    // announced one by one.
    if (mine && record.status == UserPlaying) m_holdEnterLines = 1;  // rejoining a running game

    int row = m_pEffects->InsertUserRow(mine, record.name, record.id);
    m_pEffects->AddTarget(record.name, record.id);
    SetLevelAndScore(row, record.stats);
    SetNumberCell(row, kColumnLatency, record.latency);
    if (row >= 0 && record.status == UserLookingOn)
        m_pEffects->SetUserCell(row, kColumnWatched, record.watchedName);

    // Users who arrive before the local user's own record get no line, since that user is not
    // listed yet.
    if (FindUserIndex(m_myUserId) >= 0 && !m_holdEnterLines)
        PresenceLine(roomtext::kUserEntered, record.name);
    if (m_pGameView) m_pGameView->OnUserEnter(record);
}

void CRightViewCore::OnUserLeave(const char* data, int length) {
    if (length < 2) return;
    WORD id = ReadU16(data);
    int index = FindUserIndex(id);
    if (index < 0) return;
    char name[kUserNameSize];
    // Copied now, because the slot is erased further down.
    GetUserNameById(id, name);
    PresenceLine(roomtext::kUserLeft, name);

    // When the local user leaves, the whole list goes at once. The target box is rebuilt with the
    // everyone entry at index 0, which the rest of the code expects there.
    if (id == m_myUserId) {
        m_pEffects->ClearTargets();
        m_pEffects->AddTarget(roomtext::kEveryone, kNoUser);
        m_pEffects->SelectTarget(0);
        m_talkTarget = kNoUser;
        m_pEffects->DeleteAllUserRows();
        m_users.clear();
        m_pingSendTimes.clear();
        m_kickAllowed = 0;
    } else {
        int entry = m_pEffects->FindTarget(id);
        // Entry 0 stands for everyone and must stay, so only a higher one is removed. If it was
        // selected, the selection moves to 0 before the entry disappears.
        if (entry > 0) {
            if (m_pEffects->SelectedTarget() == entry) m_pEffects->SelectTarget(0);
            m_pEffects->DeleteTarget(entry);
        }
        if (m_talkTarget == id) m_talkTarget = kNoUser;
        if (m_menuUser == id) m_menuUser = kNoUser;
        int row = m_pEffects->FindUserRow(id);
        if (row >= 0) m_pEffects->DeleteUserRow(row);
        // Both lists lose the same index; erasing from just one would give the later users a
        // neighbour's check time.
        m_users.erase(m_users.begin() + index);
        m_pingSendTimes.erase(m_pingSendTimes.begin() + index);
        // With a single user left, kicking becomes possible for those who enter later.
        if (m_users.size() == 1) m_kickAllowed = 1;
    }
    if (m_pGameView) m_pGameView->OnUserLeave(id);
}

void CRightViewCore::OnUserOffline(const char* data, int length) {
    WORD id;
    if (!ReadUserId(data, length, &id)) return;
    int index = FindUserIndex(id);
    if (index >= 0) {
        PresenceLine(roomtext::kUserDropped, m_users[index].user.name);
        // A dropped user still counts as playing, so OnGameData goes on accepting data for that
        // seat.
        m_users[index].user.status = UserPlaying;
        // No reply may come any more. A time left here would keep the menu item disabled and make
        // OnCheckNetwork refuse.
        m_pingSendTimes[index] = 0;
    }
    if (m_pGameView) m_pGameView->OnUserOffline(id);
}

void CRightViewCore::OnUserBack(const char* data, int length) {
    WORD id;
    if (!ReadUserId(data, length, &id)) return;
    int mine = FindUserIndex(m_myUserId);
    // This drops the local user's own pending check, not the returning user's, which OnUserOffline
    // has already cleared.
    if (mine >= 0) m_pingSendTimes[mine] = 0;
    int index = FindUserIndex(id);
    if (index >= 0) PresenceLine(roomtext::kUserReturned, m_users[index].user.name);
    if (m_pGameView) m_pGameView->OnUserBack(id);
}

void CRightViewCore::OnUserReady(const char* data, int length) {
    WORD id;
    if (length != 2 || !ReadUserId(data, length, &id)) return;
    if (m_pGameView) m_pGameView->OnUserReady(id);
}

void CRightViewCore::OnUserStartPlay(const char* data, int length) {
    WORD id;
    if (!ReadUserId(data, length, &id)) return;
    int index = FindUserIndex(id);
    // The status is kept here as well as in the game view, because the menu and the seat test in
    // OnGameData read it. The view is told even when the id is not listed.
    if (index >= 0) m_users[index].user.status = UserPlaying;
    if (m_pGameView) m_pGameView->OnUserStartPlay(id);
}

void CRightViewCore::OnUserEndPlay(const char* data, int length) {
    WORD id;
    if (!ReadUserId(data, length, &id)) return;
    int index = FindUserIndex(id);
    if (index >= 0) m_users[index].user.status = UserSeated;
    if (m_pGameView) m_pGameView->OnUserEndPlay(id);
}

void CRightViewCore::OnUserNotice(const char* data, int length) {
    WORD id;
    if (!ReadUserId(data, length, &id)) return;
    if (m_pGameView) m_pGameView->OnUserNotice(id);
}

void CRightViewCore::OnUserStats(const char* data, int length) {
    UserStatsRecord record;
    if (!ReadRecord(data, length, &record)) return;
    int index = FindUserIndex(record.id);
    if (index < 0) return;
    // Stored before the game view is told, so the list and the view agree from then on.
    m_users[index].user.stats = record.stats;
    if (m_pGameView) m_pGameView->OnUserStats(data, length);
    SetLevelAndScore(m_pEffects->FindUserRow(record.id), record.stats);
}

void CRightViewCore::OnChatReceived(const char* data, int length) {
    // Two bytes of sender, two of target and three of colour come before the text. Exactly 7 bytes
    // is a line with empty text and is accepted.
    if (length < 7) return;
    WORD sender = ReadU16(data);
    WORD target = ReadU16(data + 2);
    char speaker[kUserNameSize];
    // The local user's name comes from m_myUserName, so the user's own lines appear even while the
    // user is not in the list.
    if (IsValidUserId(sender) && sender == m_myUserId)
        CopyField(speaker, sizeof speaker, m_myUserName, sizeof m_myUserName);
    else if (!GetUserNameById(sender, speaker))
        return;
    char targetName[kUserNameSize] = "";
    // kNoUser as target means a line to everyone and leaves the name empty; any other target must
    // be a listed user, or the line is dropped.
    if (target != kNoUser && !GetUserNameById(target, targetName)) return;
    COLORREF colour = RGB(static_cast<BYTE>(data[4]), static_cast<BYTE>(data[5]),
                          static_cast<BYTE>(data[6]));
    PayloadText text(data + 7, length - 7);
    // Control characters of other users' text would break the output's lines.
    for (char* p = text.text; p < text.text + (length - 7); ++p) {
        // Without the unsigned type, bytes from 0x80 up would be negative where char is signed,
        // fall below 0x20 and be blanked, which would ruin text outside ASCII.
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) *p = ' ';
    }
    if (m_pChat) m_pChat->ShowChat(speaker, targetName, colour, text.text, kChatTextSize, 0);
}

void CRightViewCore::OnGameData(const char* data, int length) {
    if (length < 2) return;
    unsigned char seat = static_cast<unsigned char>(data[0]);
    // Data from the server itself passes at once. Anything else must name a seat that holds a user
    // who is not merely looking on, since a looker-on's record has a seat number too.
    if (seat != kServerSender) {
        if (seat >= kGameDataSeatLimit) return;
        bool occupied = false;
        for (const UserSlot& slot : m_users) {
            if (slot.user.seat == seat && slot.user.status != UserLookingOn) {
                occupied = true;
                break;
            }
        }
        if (!occupied) return;
    }
    if (m_pGameView) m_pGameView->OnGameData(data, length);
}

void CRightViewCore::OnEnterComplete(const char*, int) {
    // Later entries are announced again, also after a rejoin.
    m_holdEnterLines = 0;
    int mine = FindUserIndex(m_myUserId);
    // Alone and seated at this point means the local user was here first, so kicking is allowed.
    if (mine >= 0 && m_users[mine].user.status == UserSeated && m_users.size() == 1) m_kickAllowed = 1;
    if (m_pGameView) m_pGameView->OnEnterComplete();
}

void CRightViewCore::OnTableOption(const char* data, int length) {
    if (length < 1) return;  // the option byte itself
    if (m_pGameView) m_pGameView->SetTableOption(data, length);
}

void CRightViewCore::OnPingReply(const char* data, int length) {
    if (length != 6) return;
    WORD id = ReadU16(data);
    DWORD latency = ReadU32(data + 2);
    int index = FindUserIndex(id);
    if (index < 0) return;
    DWORD now = m_pEffects->TickCount();
    // Both times are unsigned ticks, so the difference holds across the wrap: sent at 0xFFFFFF00
    // and answered at 0x64 gives 0x164, or 356 ms.
    DWORD sent = m_pingSendTimes[index];
    if (id == m_myUserId) {
        // Without a pending check there is no round trip to show.
        if (sent != 0) {
            DWORD roundTrip = now - sent;
            ShowNumberLine(roomtext::kMyPing, nullptr, roundTrip);
            SetNumberCell(m_pEffects->FindUserRow(id), kColumnLatency, roundTrip);
        }
    } else {
        ShowNumberLine(roomtext::kUserPing, m_users[index].user.name, latency);
        SetNumberCell(m_pEffects->FindUserRow(id), kColumnLatency, latency);
        if (sent != 0 && FindUserIndex(m_myUserId) >= 0) {
            // Half the round trip less the other user's latency is taken as the local share. Sent
            // at 1000, answered at 1300 with latency 100, it gives 150 - 100 = 50. With latency
            // 200 it shows 0, as the unsigned difference would wrap to a huge number.
            DWORD half = (now - sent) / 2;
            DWORD mine = half > latency ? half - latency : 0;
            ShowNumberLine(roomtext::kMyPingToo, nullptr, mine);
            SetNumberCell(m_pEffects->FindUserRow(m_myUserId), kColumnLatency, mine);
        }
    }
    // Ends the pending check, so the menu offers it again.
    m_pingSendTimes[index] = 0;
}

void CRightViewCore::OnSeatRefused(const char* data, int length) {
    if (length != 3) return;
    WORD id = ReadU16(data);
    unsigned char reason = static_cast<unsigned char>(data[2]);
    if (reason == 1) {
        ShowLine(roomtext::kSeatRefused);
    } else if (reason == 2) {
        char name[kUserNameSize];
        // The user named may not be in the list, so the text without a name is the fallback.
        // Reasons other than 1 and 2 show nothing.
        if (GetUserNameById(id, name)) {
            char line[128];
            std::snprintf(line, sizeof line, roomtext::kKickedBy, name);
            ShowLine(line);
        } else {
            ShowLine(roomtext::kKicked);
        }
    }
}

void CRightViewCore::OnUserDetail(const char* data, int length) {
    UserDetailRecord record;
    // The record carries its own length, which must agree with the length received.
    if (!ReadRecord(data, length, &record) || record.length != length) return;
    int index = FindUserIndex(record.id);
    if (index < 0) return;
    UserSlot& slot = m_users[index];
    slot.detail1 = record.detail1;
    slot.detail2 = record.detail2;
    CopyField(slot.detailText, sizeof slot.detailText, record.detailText, sizeof record.detailText);
    CopyField(slot.clubName, sizeof slot.clubName, record.clubName, sizeof record.clubName);
    if (m_pGameView) m_pGameView->OnUserDetail(data, length);
}

void CRightViewCore::ShowServerText(const char* data, int length) {
    PayloadText text(data, length);
    ShowLine(text.text);
}

void CRightViewCore::ShowNoticeText(const char* data, int length) {
    PayloadText text(data, length);
    std::strcat(text.text, "\r\n");
    if (m_pChat) m_pChat->AppendText(text.text, kNoticeTextColour, kChatTextSize, 0);
}

void CRightViewCore::Navigate(const char* data, int length) {
    PayloadText text(data, length);
    const char* address = text.text;
    // The server may only point the pane at web pages, never at files or scripts.
    bool web = StartsWithNoCase(address, "http:") || StartsWithNoCase(address, "https:");
    // "about:blank" has 11 characters, so index 11 must be the NUL; "about:blank#x" is refused.
    // The index is read only after the prefix has matched.
    bool blank = StartsWithNoCase(address, "about:blank") && address[11] == '\0';
    if (web || blank) m_pEffects->NavigateBrowser(address);
}

void CRightViewCore::ShowLine(const char* text) {
    if (m_pChat) m_pChat->ShowText(text, kChatTextSize, 0);
}

bool CRightViewCore::Connected() { return m_pLink && m_pLink->IsConnectOK(); }

int CRightViewCore::OpenLinkAndAttach(const char* server, HWND notify) {
    if (m_pGameView) m_pGameView->SetRoomLinks(m_pLink, m_pChat, m_linkLifetime);
    int connected = m_pLink ? m_pLink->Connect(server, notify) : 0;
    if (connected) m_linkSeenOpen = true;
    if (!connected && m_pGameView) m_pGameView->EnterHotSeatMode();
    if (m_pGameView) m_pGameView->AttachToSite();
    return connected;
}

int CRightViewCore::QueryCloseGame() { return m_pGameView ? m_pGameView->CanLeave() : 1; }

void CRightViewCore::OnLobby() {
    ClientCommand command;
    if (Connected() && BuildLobbyRequest(&command)) SendClientCommand(*m_pLink, command);
}

// ---- The user menu ----

namespace {

std::string Format(const char* format, const char* name) {
    char text[160];
    std::snprintf(text, sizeof text, format, name);
    return text;
}

std::string Format(const char* format, DWORD number) {
    char text[64];
    // Printed as a signed int, so a negative score keeps its sign in the menu.
    std::snprintf(text, sizeof text, format, static_cast<int>(number));
    return text;
}

std::string Rate(double percent) {
    char text[64];
    std::snprintf(text, sizeof text, roomtext::kRate, percent);
    return text;
}

}  // namespace

bool CRightViewCore::WatchesMe(const UserSlot& slot) const {
    // An empty name watches nobody, even before the local user's name is known.
    return slot.user.status == UserLookingOn && slot.user.watchedName[0] != '\0' && m_myUserName[0] != '\0' &&
           std::strncmp(slot.user.watchedName, m_myUserName, kUserNameSize) == 0;
}

bool CRightViewCore::BuildUserMenu(WORD id, std::vector<UserMenuItem>* items) {
    int index = FindUserIndex(id);
    // For an unknown user the items and m_menuUser stay as they were.
    if (index < 0 || !items) return false;
    items->clear();
    // A reference into m_users, good only while no user is added or removed; nothing below changes
    // the list.
    const UserSlot& u = m_users[static_cast<size_t>(index)];
    char name[kUserNameSize];
    GetUserNameById(id, name);
    bool mine = id == m_myUserId;
    auto add = [items](UINT command, const std::string& text, bool enabled) {
        items->push_back(UserMenuItem{false, command, text, enabled});
    };
    auto separator = [items] { items->push_back(UserMenuItem{true, 0, std::string(), true}); };

    if (!mine && id != m_talkTarget) add(kMenuTalkTo, Format(roomtext::kMenuTalkTo, name), true);
    char talkName[kUserNameSize];
    // The item is left out when the talk target is no longer listed, as there would be no name to
    // show.
    if (m_talkTarget != kNoUser && GetUserNameById(m_talkTarget, talkName))
        add(kMenuStopTalk, Format(roomtext::kMenuStopTalk, talkName), true);
    bool pending = m_pingSendTimes[static_cast<size_t>(index)] != 0;
    if (pending)
        add(kMenuCheckNetwork, mine ? roomtext::kMenuCheckingMine : Format(roomtext::kMenuCheckingUser, name), false);
    else
        add(kMenuCheckNetwork, mine ? roomtext::kMenuCheckMine : Format(roomtext::kMenuCheckUser, name), true);
    int me = FindUserIndex(m_myUserId);
    bool seatedMe = me >= 0 && (m_users[static_cast<size_t>(me)].user.status == UserSeated ||
                                m_users[static_cast<size_t>(me)].user.status == UserReady);
    // Always listed but often disabled: kicking must be allowed, the local user must be seated or
    // ready, and the menu must belong to someone else.
    add(kMenuKickUser, Format(roomtext::kMenuKick, name), m_kickAllowed && seatedMe && !mine);
    separator();
    if (WatchesMe(u)) {
        add(kMenuAllowLookOn, Format(roomtext::kMenuAllow, name), true);
        add(kMenuDenyLookOn, Format(roomtext::kMenuDeny, name), true);
        separator();
    }
    char club[kUserNameSize];
    CopyField(club, sizeof club, u.clubName, sizeof u.clubName);
    if (club[0]) {
        add(kMenuInfoLine, Format(roomtext::kMenuClub, club), true);
        separator();
    }
    // The commands chosen from this menu read the user from here.
    m_menuUser = id;

    const UserStats& s = u.user.stats;
    std::string stats = Format(roomtext::kStatScore, s.score);
    std::string winRate, escapeRate;
    if (m_statsMode == 0) {
        stats += Format(roomtext::kStatWins, s.wins) + Format(roomtext::kStatLosses, s.losses) +
                 Format(roomtext::kStatGames, s.wins + s.losses);
        // Added as double, so large counts cannot wrap. With 30 wins and 10 losses the rate is
        // 3000 / 40 = 75; without games the rate stays empty and is left out of the level line.
        double total = static_cast<double>(s.wins) + s.losses;
        if (total != 0) winRate = Rate(s.wins * 100.0 / total);
    } else if (m_statsMode == 2) {
        stats += Format(roomtext::kStatGames, s.wins);
        double total = s.wins;
        escapeRate = total != 0 ? Rate(s.losses * 100.0 / total) : roomtext::kNoRate;
    } else {
        stats += Format(roomtext::kStatWins, s.wins) + Format(roomtext::kStatDraws, s.draws) +
                 Format(roomtext::kStatLosses, s.losses) + Format(roomtext::kStatGames, s.wins + s.losses + s.draws);
        // Draws count as games but not in the rates. With 30 wins, 10 losses, 10 draws and 2
        // escapes the menu shows 50 games, a win rate of 30 / 40 = 75 and an escape rate of 2 / 40
        // = 5 percent.
        double total = static_cast<double>(s.wins) + s.losses;
        winRate = total != 0 ? Rate(s.wins * 100.0 / total) : roomtext::kNoRate;
        escapeRate = total != 0 ? Rate(s.escapes * 100.0 / total) : roomtext::kNoRate;
    }
    add(kMenuInfoLine, stats, true);

    std::string level = LevelName(s);
    std::string levelLine;
    if (!level.empty()) levelLine = roomtext::kLevel + level;
    if (!winRate.empty()) levelLine += roomtext::kWinRate + winRate;
    if (!escapeRate.empty()) levelLine += roomtext::kEscapeRate + escapeRate;
    if (!levelLine.empty()) add(kMenuInfoLine, levelLine, true);
    add(kMenuInfoLine, Format(roomtext::kLatency, u.user.latency), true);
    return true;
}

void CRightViewCore::OnTalkTo() {
    m_talkTarget = m_menuUser;
    int entry = m_pEffects ? m_pEffects->FindTarget(m_menuUser) : -1;
    // Index 0 is the everyone entry, so only a higher one is selected. The talk target is set even
    // when the box has no entry for the user.
    if (entry > 0) m_pEffects->SelectTarget(entry);
    if (m_pEffects) m_pEffects->FocusChatInput();
}

void CRightViewCore::OnStopTalk() {
    m_talkTarget = kNoUser;
    if (!m_pEffects) return;
    m_pEffects->SelectTarget(0);
    m_pEffects->FocusChatInput();
}

void CRightViewCore::OnCheckNetwork() {
    int index = FindUserIndex(m_menuUser);
    // One check at a time for each user: a second would overwrite the send time, and the first
    // reply would be measured from the wrong start.
    if (index < 0 || m_pingSendTimes[static_cast<size_t>(index)] != 0 || !m_pLink || !m_pEffects) return;
    ClientCommand command;
    // Pending only once the question is on its way.
    if (BuildNetworkCheck(&command, m_menuUser) && SendClientCommand(*m_pLink, command) == 0)
        m_pingSendTimes[static_cast<size_t>(index)] = m_pEffects->TickCount();
}

void CRightViewCore::OnKickUser() {
    ClientCommand command;
    if (IsValidUserId(m_menuUser) && m_menuUser != m_myUserId && m_pLink && BuildKick(&command, m_menuUser))
        SendClientCommand(*m_pLink, command);
}

void CRightViewCore::SetLookOn(int allow) {
    int index = FindUserIndex(m_menuUser);
    // Tested again because the user may have left or stopped watching since the menu was built.
    if (index < 0 || !WatchesMe(m_users[static_cast<size_t>(index)])) return;
    if (m_pGameView) m_pGameView->AllowLookOn(m_menuUser, allow);
}

void CRightViewCore::OnAllowLookerOn() { SetLookOn(1); }
void CRightViewCore::OnDenyLookerOn() { SetLookOn(0); }

void CRightViewCore::OnTargetSelChange() {
    if (!m_pEffects) return;
    int index = m_pEffects->SelectedTarget();
    if (index == 0) {
        // Choosing everyone also clears m_menuUser, so a later menu command has no user to act on.
        m_talkTarget = m_menuUser = kNoUser;
    } else if (index > 0) {
        WORD id = m_pEffects->TargetId(index);
        // The local user's own entry counts as talking to everyone.
        if (IsValidUserId(id) && id == m_myUserId) {
            m_talkTarget = m_menuUser = kNoUser;
        } else if (FindUserIndex(id) >= 0) {
            m_talkTarget = m_menuUser = id;
        }
    }
    m_pEffects->FocusChatInput();
}

// ---- The chat input ----

int CRightViewCore::BuildChatPacket(bool forChatInput, WORD target, char* buffer, int* outLength) {
    if (!outLength) return 0;
    *outLength = 0;
    if (!forChatInput || !m_pEffects || !buffer) return 1;
    if (!Connected()) {
        ShowLine(roomtext::kNotConnected);
        m_pEffects->SetChatInput("");
        return 1;
    }
    std::string text = TrimmedChatText(m_pEffects->ChatInput().c_str());
    if (text.empty()) return 1;
    // What a line cannot carry is not lost: it waits in the input.
    size_t fits = gbk::CutLength(text.data(), text.size(), static_cast<size_t>(kMaxChatText));
    std::string rest = text.substr(fits);
    text.resize(fits);

    switch (m_flood.Check(text, m_pEffects->TickCount())) {
    case kChatLineTooSoon: m_pEffects->ShowMessageBox(roomtext::kTooSoon); return 0;
    case kChatLineRepeated: m_pEffects->ShowMessageBox(roomtext::kRepeated); return 0;
    case kChatLineAllowed: break;
    }

    if (text[0] == '/') {
        char converted[kEmotionOutSize];
        // A failed conversion shows nothing and sends nothing: the line stays in the input.
        if (!m_pChat || !m_pChat->GetEmotion(m_myUserName, text.c_str(), converted)) return 0;
        if (m_pChat->IsLocalMessage()) {
            // A line that could not be shown stays where it was typed.
            if (m_pChat->ShowText(converted, kChatTextSize, 0)) m_pEffects->SetChatInput(rest.c_str());
            return 1;
        }
    }
    ClientCommand command;
    if (!BuildChat(&command, target, m_chatColour, text.data(), static_cast<int>(text.size()))) return 0;
    std::memcpy(buffer, command.data, static_cast<size_t>(command.length));
    *outLength = command.length;
    m_chatLeftOver = rest;
    return 1;
}

void CRightViewCore::SendChatFromInput(bool forChatInput) {
    char packet[kChatPacketBufferSize];
    int length = 0;
    if (!BuildChatPacket(forChatInput, m_talkTarget, packet, &length) || length <= 0 || !Connected()) return;
    if (m_pLink->SendCmd(kClientChat, packet, length) == CSafeLink::kOk) m_pEffects->SetChatInput(m_chatLeftOver.c_str());
}

bool CRightViewCore::KeyGoesToChatInput(UINT key, bool ctrl) {
    // Key codes from 48, the digit 0, upward go to the input; the space bar at 32 and the arrow
    // keys stay below. With Ctrl held only V passes, so pasting works while other shortcuts stay
    // where they are.
    return key > 47 && (!ctrl || key == 'V');
}
