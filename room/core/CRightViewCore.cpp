#include "CRightViewCore.h"

#include "IGameKindInfoHelper.h"
#include "RoomCommands.h"
#include "RoomTexts.h"
#include "SafeLink.h"

#include <cstdio>
#include <cstring>

namespace {

WORD ReadU16(const char* p) {
    WORD v;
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
    if (length < 2) return false;
    *id = ReadU16(data);
    return CRightViewCore::IsValidUserId(*id);
}

bool StartsWithNoCase(const char* s, const char* prefix) {
    for (; *prefix; ++s, ++prefix) {
        char c = *s;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *prefix) return false;
    }
    return true;
}

// Text of a received payload, NUL-terminated at its length.
struct PayloadText {
    char text[kSafeLinkMaxPayload + 3];
    PayloadText(const char* data, int length) {
        if (length > 0) std::memcpy(text, data, static_cast<size_t>(length));
        text[length] = '\0';
    }
};

}  // namespace

CRightViewCore::CRightViewCore() {}
CRightViewCore::~CRightViewCore() {}

bool CRightViewCore::IsValidUserRecord(const UserRecord* record) {
    return record && IsValidUserId(record->id) && record->seat >= 0 &&
           record->seat < kRecordSeatCount && FieldIsTerminated(record->name, sizeof record->name) &&
           FieldIsTerminated(record->watchedName, sizeof record->watchedName);
}

int CRightViewCore::FindUserIndex(WORD id) const {
    if (!IsValidUserId(id)) return -1;
    for (size_t i = 0; i < m_users.size(); ++i)
        if (m_users[i].user.id == id) return static_cast<int>(i);
    return -1;
}

int CRightViewCore::GetUserNameById(WORD id, char name[kUserNameSize]) const {
    int index = FindUserIndex(id);
    if (index < 0) return 0;
    CopyField(name, kUserNameSize, m_users[index].user.name, sizeof m_users[index].user.name);
    return 1;
}

LRESULT CRightViewCore::OnLinkNotify(WPARAM, LPARAM lParam) {
    if (!m_pEffects || !m_pEffects->ViewsExist()) return 0;
    if (lParam == kLinkClosed) {
        if (m_pLink) m_pLink->CloseConnect();
        m_pEffects->CloseMainWindow();
    } else if (lParam == kLinkDataWaiting && m_pLink) {
        unsigned char command = 0;
        int length = 0;
        bool wasConnected = m_pLink->IsConnectOK() != 0;
        if (m_pLink->RecvCmd(command, m_recvBuffer, &length) != CSafeLink::kOk) {
            // A wrong key word made the link close itself; the platform link reports
            // no close of ours, so end the session here as for a lost connection.
            if (wasConnected && !m_pLink->IsConnectOK()) return OnLinkNotify(0, kLinkClosed);
            return 0;
        }
        DispatchCommand(command, m_recvBuffer, length);
    }
    return 0;
}

void CRightViewCore::DispatchCommand(unsigned char command, const char* data, int length) {
    // Nothing longer arrives through the link.
    if (!m_pEffects || length < 0 || length > kSafeLinkMaxPayload || (length > 0 && !data)) return;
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
    std::snprintf(line, sizeof line, format, name);
    m_pEffects->ShowText(line);
}

void CRightViewCore::ShowNumberLine(const char* format, const char* name, DWORD number) {
    char line[160];
    if (name)
        std::snprintf(line, sizeof line, format, name, static_cast<unsigned>(number));
    else
        std::snprintf(line, sizeof line, format, static_cast<unsigned>(number));
    m_pEffects->ShowText(line);
}

void CRightViewCore::SetNumberCell(int row, int column, DWORD number) {
    if (row < 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(number));
    m_pEffects->SetUserCell(row, column, text);
}

void CRightViewCore::SetLevelAndScore(int row, const UserStats& stats) {
    if (row < 0) return;
    char level[kLevelNameSize] = {};
    if (m_pGameKind) {
        BYTE block[sizeof(UserStats)];
        std::memcpy(block, &stats, sizeof block);
        m_pGameKind->GetLevelName(kGameKindPool, block, level, 0);
        level[sizeof level - 1] = '\0';
    }
    m_pEffects->SetUserCell(row, kColumnLevel, level);
    char score[16];
    std::snprintf(score, sizeof score, "%d", static_cast<int>(stats.score));
    m_pEffects->SetUserCell(row, kColumnScore, score);
}

void CRightViewCore::OnMyInfo(const char* data, int length) {
    MyUserRecord record;
    if (!ReadRecord(data, length, &record) || !FieldIsTerminated(record.name, sizeof record.name))
        return;
    m_myUserId = record.id;
    CopyField(m_myUserName, sizeof m_myUserName, record.name, sizeof record.name);
    m_pEffects->SetChatName(m_myUserName);
    m_pEffects->TableSetMyUserId(record);
}

void CRightViewCore::OnUserEnter(const char* data, int length) {
    UserRecord record;
    if (!ReadRecord(data, length, &record) || !IsValidUserRecord(&record) ||
        FindUserIndex(record.id) >= 0)
        return;
    m_users.push_back(MakeUserSlot(record));
    m_pingSendTimes.push_back(0);

    bool mine = record.id == m_myUserId;
    if (mine && record.status == UserPlaying) m_holdEnterLines = 1;  // rejoining a running game

    int row = m_pEffects->InsertUserRow(mine, record.name, record.id);
    m_pEffects->AddTarget(record.name, record.id);
    SetLevelAndScore(row, record.stats);
    SetNumberCell(row, kColumnLatency, record.latency);
    if (row >= 0 && record.status == UserLookingOn)
        m_pEffects->SetUserCell(row, kColumnWatched, record.watchedName);

    if (FindUserIndex(m_myUserId) >= 0 && !m_holdEnterLines)
        PresenceLine(roomtext::kUserEntered, record.name);
    m_pEffects->TableUserEnter(record);
}

void CRightViewCore::OnUserLeave(const char* data, int length) {
    if (length < 2) return;
    WORD id = ReadU16(data);
    int index = FindUserIndex(id);
    if (index < 0) return;
    char name[kUserNameSize];
    GetUserNameById(id, name);
    PresenceLine(roomtext::kUserLeft, name);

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
        if (entry > 0) {
            if (m_pEffects->SelectedTarget() == entry) m_pEffects->SelectTarget(0);
            m_pEffects->DeleteTarget(entry);
        }
        if (m_talkTarget == id) m_talkTarget = kNoUser;
        if (m_menuUser == id) m_menuUser = kNoUser;
        int row = m_pEffects->FindUserRow(id);
        if (row >= 0) m_pEffects->DeleteUserRow(row);
        m_users.erase(m_users.begin() + index);
        m_pingSendTimes.erase(m_pingSendTimes.begin() + index);
        if (m_users.size() == 1) m_kickAllowed = 1;
    }
    m_pEffects->TableUserLeave(id);
}

void CRightViewCore::OnUserOffline(const char* data, int length) {
    WORD id;
    if (!ReadUserId(data, length, &id)) return;
    int index = FindUserIndex(id);
    if (index >= 0) {
        PresenceLine(roomtext::kUserDropped, m_users[index].user.name);
        m_users[index].user.status = UserPlaying;
        m_pingSendTimes[index] = 0;
    }
    m_pEffects->TableUserOffline(id);
}

void CRightViewCore::OnUserBack(const char* data, int length) {
    WORD id;
    if (!ReadUserId(data, length, &id)) return;
    int mine = FindUserIndex(m_myUserId);
    if (mine >= 0) m_pingSendTimes[mine] = 0;
    int index = FindUserIndex(id);
    if (index >= 0) PresenceLine(roomtext::kUserReturned, m_users[index].user.name);
    m_pEffects->TableUserBack(id);
}

void CRightViewCore::OnUserReady(const char* data, int length) {
    WORD id;
    if (length != 2 || !ReadUserId(data, length, &id)) return;
    m_pEffects->TableUserReady(id);
}

void CRightViewCore::OnUserStartPlay(const char* data, int length) {
    WORD id;
    if (!ReadUserId(data, length, &id)) return;
    int index = FindUserIndex(id);
    if (index >= 0) m_users[index].user.status = UserPlaying;
    m_pEffects->TableUserStartPlay(id);
}

void CRightViewCore::OnUserEndPlay(const char* data, int length) {
    WORD id;
    if (!ReadUserId(data, length, &id)) return;
    int index = FindUserIndex(id);
    if (index >= 0) m_users[index].user.status = UserSeated;
    m_pEffects->TableUserEndPlay(id);
}

void CRightViewCore::OnUserNotice(const char* data, int length) {
    WORD id;
    if (!ReadUserId(data, length, &id)) return;
    m_pEffects->TableUserNotice(id);
}

void CRightViewCore::OnUserStats(const char* data, int length) {
    UserStatsRecord record;
    if (!ReadRecord(data, length, &record)) return;
    int index = FindUserIndex(record.id);
    if (index < 0) return;
    m_users[index].user.stats = record.stats;
    m_pEffects->TableUserStats(record);
    SetLevelAndScore(m_pEffects->FindUserRow(record.id), record.stats);
}

void CRightViewCore::OnChatReceived(const char* data, int length) {
    if (length < 7) return;
    WORD sender = ReadU16(data);
    WORD target = ReadU16(data + 2);
    char speaker[kUserNameSize];
    if (IsValidUserId(sender) && sender == m_myUserId)
        CopyField(speaker, sizeof speaker, m_myUserName, sizeof m_myUserName);
    else if (!GetUserNameById(sender, speaker))
        return;
    char targetName[kUserNameSize] = "";
    if (target != kNoUser && !GetUserNameById(target, targetName)) return;
    COLORREF colour = RGB(static_cast<BYTE>(data[4]), static_cast<BYTE>(data[5]),
                          static_cast<BYTE>(data[6]));
    PayloadText text(data + 7, length - 7);
    // Control characters of other users' text would break the output's lines.
    for (char* p = text.text; p < text.text + (length - 7); ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) *p = ' ';
    }
    m_pEffects->ShowChat(speaker, targetName, colour, text.text);
}

void CRightViewCore::OnGameData(const char* data, int length) {
    if (length < 2) return;
    unsigned char seat = static_cast<unsigned char>(data[0]);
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
    m_pEffects->TableGameData(data, length);
}

void CRightViewCore::OnEnterComplete(const char*, int) {
    m_holdEnterLines = 0;
    int mine = FindUserIndex(m_myUserId);
    if (mine >= 0 && m_users[mine].user.status == UserSeated && m_users.size() == 1) m_kickAllowed = 1;
    m_pEffects->TableEnterComplete();
}

void CRightViewCore::OnTableOption(const char* data, int length) {
    if (length < 1) return;  // the option byte itself
    m_pEffects->TableSetOption(data, length);
}

void CRightViewCore::OnPingReply(const char* data, int length) {
    if (length != 6) return;
    WORD id = ReadU16(data);
    DWORD latency = ReadU32(data + 2);
    int index = FindUserIndex(id);
    if (index < 0) return;
    DWORD now = m_pEffects->TickCount();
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
            DWORD half = (now - sent) / 2;
            DWORD mine = half > latency ? half - latency : 0;
            ShowNumberLine(roomtext::kMyPingToo, nullptr, mine);
            SetNumberCell(m_pEffects->FindUserRow(m_myUserId), kColumnLatency, mine);
        }
    }
    m_pingSendTimes[index] = 0;
}

void CRightViewCore::OnSeatRefused(const char* data, int length) {
    if (length != 3) return;
    WORD id = ReadU16(data);
    unsigned char reason = static_cast<unsigned char>(data[2]);
    if (reason == 1) {
        m_pEffects->ShowText(roomtext::kSeatRefused);
    } else if (reason == 2) {
        char name[kUserNameSize];
        if (GetUserNameById(id, name)) {
            char line[128];
            std::snprintf(line, sizeof line, roomtext::kKickedBy, name);
            m_pEffects->ShowText(line);
        } else {
            m_pEffects->ShowText(roomtext::kKicked);
        }
    }
}

void CRightViewCore::OnUserDetail(const char* data, int length) {
    UserDetailRecord record;
    if (!ReadRecord(data, length, &record) || record.length != length) return;
    int index = FindUserIndex(record.id);
    if (index < 0) return;
    UserSlot& slot = m_users[index];
    slot.detail1 = record.detail1;
    slot.detail2 = record.detail2;
    CopyField(slot.detailText, sizeof slot.detailText, record.detailText, sizeof record.detailText);
    CopyField(slot.clubName, sizeof slot.clubName, record.clubName, sizeof record.clubName);
    m_pEffects->TableUserDetail(record);
}

void CRightViewCore::ShowServerText(const char* data, int length) {
    PayloadText text(data, length);
    m_pEffects->ShowText(text.text);
}

void CRightViewCore::ShowNoticeText(const char* data, int length) {
    PayloadText text(data, length);
    std::strcat(text.text, "\r\n");
    m_pEffects->AppendText(text.text, kNoticeTextColour);
}

void CRightViewCore::Navigate(const char* data, int length) {
    PayloadText text(data, length);
    const char* address = text.text;
    // The server may only point the pane at web pages, never at files or scripts.
    bool web = StartsWithNoCase(address, "http:") || StartsWithNoCase(address, "https:");
    bool blank = StartsWithNoCase(address, "about:blank") && address[11] == '\0';
    if (web || blank) m_pEffects->NavigateBrowser(address);
}
