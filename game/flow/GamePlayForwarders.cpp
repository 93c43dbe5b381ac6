// The side panel's way to the table site: each forwarder hands its event,
// unchanged, to the embedded site; the room's start-up steps of the view.
#include "GamePlay.h"

#include "CChatClientCore.h"
#include "ClientCommands.h"
#include "SafeLink.h"

#include <cstring>
#include <string>

namespace {

// A received record: the bytes there are, the rest zero; the site checks the length.
template <class T>
T RecordOf(const char* data, int length) {
    // T has to be a plain record, since it is filled as raw bytes. A short message leaves its
    // missing fields zero, and a long one is cut at the size of the record.
    T record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    if (data && length > 0)
        std::memcpy(&record, data, length < static_cast<int>(sizeof record) ? static_cast<size_t>(length) : sizeof record);
    return record;
}

// A COLORREF holds its bytes as blue, green, red, so this is pure blue.
const COLORREF kSessionTextColour = 0xFF0000;

}  // namespace

// The site gets the original length, not the size of the copied record, so it can still tell a
// short message from a full one. Absent data is passed on as null rather than as a zeroed record.
int CGamePlay::OnUserDetail(const char* data, int length) {
    UserDetailRecord record = RecordOf<UserDetailRecord>(data, length);
    return m_site.OnUserDetail(data ? &record : nullptr, length);
}

// Returns 1 whatever the site does with the data, as do most of the forwarders below that do not
// return the site's own answer.
int CGamePlay::SetTableOption(const char* data, int length) {
    m_site.SetTableOption(reinterpret_cast<const BYTE*>(data), length);
    return 1;
}

int CGamePlay::CanLeave() { return m_site.CanLeave(); }
int CGamePlay::OnEnterComplete() { return m_site.OnEnterComplete(); }

// The site is handed the address of the caller's record, with no copy made here.
int CGamePlay::OnUserEnter(const UserRecord& record) {
    m_site.OnUserEnter(&record);
    return 1;
}

int CGamePlay::AllowLookOn(WORD id, int allow) { return m_site.AllowLookOn(id, allow); }

int CGamePlay::OnGameData(const char* data, int length) {
    m_site.OnGameData(data, length);
    return 1;
}

int CGamePlay::OnUserReady(WORD id) {
    m_site.OnUserReady(id);
    return 1;
}

int CGamePlay::OnUserBack(WORD id) {
    m_site.OnUserBack(id);
    return 1;
}

int CGamePlay::OnUserOffline(WORD id) {
    m_site.OnUserOffline(id);
    return 1;
}

int CGamePlay::OnUserEndPlay(WORD id) {
    m_site.OnUserEndPlay(id);
    return 1;
}

int CGamePlay::OnUserNotice(WORD id) {
    m_site.OnUserNotice(id);
    return 1;
}

int CGamePlay::OnUserStartPlay(WORD id) {
    m_site.OnUserStartPlay(id);
    return 1;
}

int CGamePlay::OnUserLeave(WORD id) {
    m_site.OnUserLeave(id);
    return 1;
}

// Data too short to hold an id reaches the site as null, so that a partial id is never read.
int CGamePlay::SetMyUserId(const char* data, int length) {
    WORD id;
    if (data && length >= static_cast<int>(sizeof id)) {
        // Copied bytewise because the message buffer need not be aligned for a WORD.
        std::memcpy(&id, data, sizeof id);
        m_site.SetMyUserId(&id);
    } else {
        m_site.SetMyUserId(nullptr);
    }
    return 1;
}

int CGamePlay::OnUserStats(const char* data, int length) {
    UserStatsRecord record = RecordOf<UserStatsRecord>(data, length);
    m_site.OnUserStats(data ? &record : nullptr, length);
    return 1;
}

// These two events are accepted and dropped; nothing of them reaches the site.
int CGamePlay::OnUserData(const char*, int) { return 1; }
int CGamePlay::OnTableData(const char*, int) { return 1; }

// Must run before AttachToSite, which hands on the link stored here. The link and chat are kept as
// plain pointers and not owned; the site gets only a weak reference to the link's owner, which
// does not keep it alive.
void CGamePlay::SetRoomLinks(CSafeLink* link, CChatClientCore* chat, std::weak_ptr<void> linkOwner) {
    m_pLink = link;
    m_pChat = chat;
    m_site.SetLinkOwner(std::move(linkOwner));
}

void CGamePlay::AttachToSite() {
    // The class has several interface bases, so the cast names the one whose pointer the site
    // receives.
    m_site.Attach(static_cast<IGameModule*>(this), m_pLink, m_pChat, nullptr);
}

// Sends nothing without a server link or when the request cannot be built.
void CGamePlay::SendStartRequest() {
    ClientCommand command;
    if (m_pLink && BuildStartRequest(&command))
        SendClientCommand(*m_pLink, command);
}

// Joins two string table entries into one coloured line and ends it with a separate line break.
// Without a chat output it does nothing.
void CGamePlay::WriteSessionChat() {
    if (!m_pChat)
        return;
    char first[256], second[256];
    m_pHost->LoadText(kSessionTextFirst, first, sizeof first);
    m_pHost->LoadText(kSessionTextSecond, second, sizeof second);
    // Ends both buffers by force, so building the string cannot run past them even if a loaded
    // text fills its buffer.
    first[sizeof first - 1] = second[sizeof second - 1] = '\0';
    std::string text = std::string(first) + second;
    m_pChat->AppendText(text.c_str(), kSessionTextColour, kChatTextSize, 0);
    m_pChat->AppendSystemText("\r\n", kChatTextSize, 0);
}
