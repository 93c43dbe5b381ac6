/*
 * Keeps a chat server's policy state: the users present, the bans, and the counters that lead to
 * bans. Kicks and public lines are counted per key, and a count that reaches its limit goes
 * through the AddDenied methods into the ban lists, which the IsDenied queries read. Most records
 * age by the tick count of ChatClock rather than by a timer: queries drop an expired ban they
 * meet, and sweeps clear the rest once a table has grown to kCleanThreshold.
 */
#include "CChatServer.h"

#include "ChatGlobals.h"
#include "ChatPlatform.h"
#include "Gbk.h"
#include "IMsgFilter.h"

#include <cstring>

using namespace chatpolicy;

namespace {

DWORD Now() { return ChatClock()->GetTickCount(); }

// Copies a, b and c and leaves the fourth field 0, so ids that differ only there count as one
// machine. Every machine key used for bans, kicks and rate windows passes through here, so that
// they all match.
MachineID ReadMachine(const MachineID* m) {
    MachineID id{0, 0, 0, 0};
    if (m) {
        id.a = m->a;
        id.b = m->b;
        id.c = m->c;
    }
    return id;
}

// A query can change the list: a ban found to be over is removed on the spot, and no sweep is
// needed for the answer to be right.
template <typename KEY>
BOOL IsDenied(CMyContainer<KEY, CDeniedRecord>& list, const KEY& key) {
    const CDeniedRecord* rec = list.Find(key);
    if (!rec) return 0;
    if (rec->Holds(Now())) return 1;
    list.RemoveKey(key);  // the ban is over
    return 0;
}

// Removes the bans that are over; keys whose ban goes on keep their places.
template <typename KEY>
void SweepDenied(CMyContainer<KEY, CDeniedRecord>& list, const char* errorText) {
    // Bans have durations of their own, so their order in the list says nothing about which end
    // first, and the whole list must be walked. That cost is put off until the list is long.
    if (list.GetCount() < kCleanThreshold) return;
    try {
        DWORD now = Now();
        for (MYPOSITION pos = list.GetHeadPosition(); pos;) {
            // GetNext has moved pos on before the key is removed, so the walk does not stand on a
            // removed record.
            KEY key = list.GetNext(pos);
            const CDeniedRecord* rec = list.Find(key);
            if (!rec || rec->Holds(now)) continue;
            if (!list.RemoveKey(key)) LogPrintf("找不到位置");
        }
    } catch (...) {
        LogPrintf("%s", errorText);
    }
}

// A rate window's records stand in the order their windows began, the most
// recent at the head (a restarted window moves there), so the expired ones
// are the tail.
template <typename KEY>
void SweepTimes(CMyContainer<KEY, CTimesRecord>& window, DWORD lengthMs, const char* errorText) {
    if (window.GetCount() < kCleanThreshold) return;
    try {
        DWORD now = Now();
        for (;;) {
            MYPOSITION tail = window.GetTailPosition();
            if (!tail) break;
            KEY key = window.GetAt(tail);
            const CTimesRecord* rec = window.Find(key);
            // The first window still running ends the sweep, as those ahead of it began later. The
            // unsigned difference also holds when the tick count wraps: a start of 0xFFFFFF9C and
            // a now of 100 give 200 ms.
            if (rec && now - rec->start < lengthMs) break;
            // Without the break below, a tail that cannot be removed would be read again forever.
            if (!window.RemoveKey(key)) {
                LogPrintf("找不到位置");
                break;
            }
        }
    } catch (...) {
        LogPrintf("%s", errorText);
    }
}

}  // namespace

CChatServer::CChatServer(IChatServerSink* sink, IMsgFilter* wordFilter)
    : m_pSink(sink),
      m_pMsgFilter(wordFilter),
      m_dwPermission(1),
      m_dwPermissionTime(0),
      m_dwPermissionDuration(0) {
    m_UserMap.InitHashTable(223, 1);
    m_IpRecord.InitHashTable(223, 1);
    m_MachineRecord.InitHashTable(223, 1);
    for (int w = 0; w < 3; ++w) {
        m_IpTimes[w].InitHashTable(223, 1);
        m_MachineTimes[w].InitHashTable(223, 1);
    }
    m_DeniedIP.InitHashTable(31, 1);
    m_DeniedID.InitHashTable(31, 1);
    m_DeniedMachine.InitHashTable(31, 1);
    m_KickIDMap.InitHashTable(17, 1);
    m_KickIPMap.InitHashTable(17, 1);
    m_KickMachineMap.InitHashTable(17, 1);
    m_SimilarMap.InitHashTable(17, 1);
    LogPrintf("CChatServer::CChatServer()");
}

// The C runtime's streams are the host's: nothing of them is closed here.
CChatServer::~CChatServer() = default;

// Only for a server made with new; one held on the stack or by a smart pointer must not be
// released this way.
void CChatServer::Release() { delete this; }

void CChatServer::AddUser(DWORD key, DWORD userId, const char* name, DWORD ip, const BYTE* info,
                          const MachineID* machine, BOOL canChat) {
    // A key that is already present gets its old record back, so every field is set again and the
    // history is emptied. A null info means no rights data and is stored as zeros; otherwise it
    // must hold sizeof rec->info bytes.
    CChatUserRecord* rec = m_UserMap.Insert(key);
    if (!rec) return;
    rec->key = key;
    rec->userId = userId;
    gbk::CopyBounded(rec->name, sizeof rec->name, name ? name : "");
    rec->ip = ip;
    if (info)
        std::memcpy(rec->info, info, sizeof rec->info);
    else
        std::memset(rec->info, 0, sizeof rec->info);
    rec->machine = ReadMachine(machine);
    rec->enterTime = Now();
    rec->canChat = canChat;
    rec->history.count = 0;
}

void CChatServer::RemoveUser(DWORD key) {
    const CChatUserRecord* rec = m_UserMap.Find(key);
    if (!rec) return;
    // Must come before the user's record goes, because rec points into m_UserMap. Bans, kick
    // counts and rate windows are left alone, so leaving and joining again does not clear them.
    m_SimilarMap.RemoveKey(rec->userId);
    m_UserMap.RemoveKey(key);
}

void CChatServer::SetUserInfo(DWORD key, const BYTE* info) {
    bool created = false;
    // An unknown key gets a record here instead of being ignored. For a known one only the info
    // changes; name, address and history stay.
    CChatUserRecord* rec = m_UserMap.Insert(key, &created);
    if (!rec) return;
    // A fresh record is the default one, but it answers to its own key so
    // that notices and kicks reach the sender.
    if (created) rec->key = key;
    if (info)
        std::memcpy(rec->info, info, sizeof rec->info);
    else
        std::memset(rec->info, 0, sizeof rec->info);
}

void CChatServer::SetChatPermission(DWORD flags, DWORD durationMs) {
    m_dwPermission = flags;
    m_dwPermissionTime = Now();
    m_dwPermissionDuration = durationMs;
}

DWORD CChatServer::GetChatPermission() { return m_dwPermission; }

// Adding always returns 1; lifting a ban ignores durationMs and returns what RemoveKey reports.
int CChatServer::SetDeniedID(DWORD userId, DWORD durationMs, BOOL add) {
    if (add) {
        AddDeniedID(userId, durationMs);
        return 1;
    }
    return m_DeniedID.RemoveKey(userId);
}

int CChatServer::SetDeniedIP(DWORD ip, DWORD durationMs, BOOL add) {
    if (add) {
        AddDeniedIP(ip, durationMs);
        return 1;
    }
    return m_DeniedIP.RemoveKey(ip);
}

BOOL CChatServer::IsIDDenied(DWORD id) { return IsDenied(m_DeniedID, id); }
BOOL CChatServer::IsIPDenied(DWORD ip) { return IsDenied(m_DeniedIP, ip); }
BOOL CChatServer::IsMachineDenied(const MachineID* machine) {
    return IsDenied(m_DeniedMachine, ReadMachine(machine));
}

namespace {

template <typename KEY>
void AddDenied(CMyContainer<KEY, CDeniedRecord>& list, const KEY& key, DWORD durationMs) {
    CDeniedRecord rec;
    rec.expiry = Now() + durationMs;
    rec.duration = durationMs;
    // The old record goes first, so a key has one ban and the latest duration counts, even if
    // shorter: 60000 ms followed by 1000 ms ends 1000 ms from now.
    if (list.Find(key)) list.RemoveKey(key);
    list.AddHead(key, rec, 0);
}

}  // namespace

void CChatServer::AddDeniedID(DWORD id, DWORD durationMs) {
    AddDenied(m_DeniedID, id, durationMs);
    if (m_DeniedID.GetCount() >= kCleanThreshold) CleanDeniedRecord();
}

void CChatServer::AddDeniedIP(DWORD ip, DWORD durationMs) {
    LogPrintf("封IP:%d", static_cast<int>(ip));
    AddDenied(m_DeniedIP, ip, durationMs);
    if (m_DeniedIP.GetCount() >= kCleanThreshold) CleanDeniedRecord();
}

void CChatServer::AddDeniedMachine(const MachineID* machine, DWORD durationMs) {
    MachineID m = ReadMachine(machine);
    if (m.IsZero()) {
        LogPrintf("Invalid MachineID -- CChatServer::AddDeniedMachine()");
        return;
    }
    LogPrintf("封Machine:%d-%d-%d", static_cast<int>(m.a), static_cast<int>(m.b), static_cast<int>(m.c));
    AddDenied(m_DeniedMachine, m, durationMs);
    if (m_DeniedMachine.GetCount() >= kCleanThreshold) CleanDeniedRecord();
}

namespace {

// Counts a kick; returns true when this one is the kick that bans (the
// counter is then gone, so counting starts again after the ban).
template <typename KEY>
bool CountKick(CMyMap<KEY, int>& counters, const KEY& key) {
    int* n = counters.Find(key);
    if (!n) {
        // Memory short: the kick goes uncounted, nothing thrown.
        if (int* fresh = counters.Insert(key)) *fresh = 1;
        return false;
    }
    // The kick that finds the counter already at the limit is the one that bans. If
    // kKicksBeforeBan were 3, kicks one to three would be counted and the fourth would ban.
    if (*n < kKicksBeforeBan) {
        ++*n;
        return false;
    }
    counters.RemoveKey(key);
    return true;
}

}  // namespace

void CChatServer::AddKickIDRecord(DWORD id) {
    if (CountKick(m_KickIDMap, id)) AddDeniedID(id, kBanMs);
}

void CChatServer::AddKickIPRecord(DWORD ip) {
    if (CountKick(m_KickIPMap, ip)) AddDeniedIP(ip, kBanMs);
}

void CChatServer::AddKickMachineRecord(const MachineID* machine) {
    // Normalised first, so that the zero test, the counter and the ban all use the same key.
    MachineID m = ReadMachine(machine);
    if (m.IsZero()) {
        LogPrintf("Invalid machine ID -- CChatServer::AddKickMachineRecord()");
        return;
    }
    if (CountKick(m_KickMachineMap, m)) AddDeniedMachine(&m, kBanMs);
}

// Returns 1 when the user is due for a kick, one call after the count has reached
// kSimilarBeforeKick. The counter then restarts at 0 and its record stays until RemoveUser, so the
// next round takes as many calls as the first.
BOOL CChatServer::AddSimilarRecord(DWORD userId) {
    int* n = m_SimilarMap.Find(userId);
    if (!n) {
        if (int* fresh = m_SimilarMap.Insert(userId)) *fresh = 1;
        return 0;
    }
    if (*n < kSimilarBeforeKick) {
        ++*n;
        return 0;
    }
    *n = 0;
    return 1;
}

namespace {

// Counts a public line in a key's three windows.  Returns true when a limit
// was reached: the caller bans, and the later windows are not visited.
template <typename KEY>
bool CountRate(CMyContainer<KEY, CTimesRecord> (&windows)[3], const chatpolicy::RateWindow (&limits)[3],
               const KEY& key, BOOL isLong, int* bannedWindow, bool* added) {
    // One reading serves all three windows, so a line falls at the same moment in each.
    DWORD now = Now();
    *added = false;
    for (int w = 0; w < 3; ++w) {
        CMyContainer<KEY, CTimesRecord>& window = windows[w];
        CTimesRecord* rec = window.Find(key);
        if (!rec) {
            // A new window starts with this line counted and is not held against the limits yet.
            // If no record can be made, the line goes uncounted.
            rec = window.AddHeadInPlace(key);
            if (rec) *rec = CTimesRecord{isLong ? 1 : 0, 1, now};
            *added = true;
            continue;
        }
        // An expired window restarts with this line as its first. It must move to the head, since
        // SweepTimes stops at the first running window from the tail. A window that is still
        // running keeps its place for the same reason.
        if (now - rec->start >= limits[w].lengthMs) {
            *rec = CTimesRecord{isLong ? 1 : 0, 1, now};
            window.MoveToHead(key);
            continue;
        }
        rec->longLines += isLong ? 1 : 0;
        rec->lines += 1;
        // Reaching a limit is enough: with maxLines 5 the fifth line in the window bans. A
        // maxLines of 0 means that only long lines are limited.
        if (rec->longLines >= limits[w].maxLong || (limits[w].maxLines && rec->lines >= limits[w].maxLines)) {
            *bannedWindow = w;
            return true;
        }
    }
    return false;
}

}  // namespace

void CChatServer::AddIpTimesRecord(DWORD ip, BOOL isLong) {
    int w = -1;
    bool added = false;
    bool ban = CountRate(m_IpTimes, kIpWindows, ip, isLong, &w, &added);
    // Only a new record can make a table grow, so the sweep is skipped for lines that merely count
    // up.
    if (added) CleadTimesRecord();
    if (ban) {
        AddDeniedIP(ip, kBanMs);
        // Only the window that hit its limit is dropped, so counting in it starts afresh; the
        // other two keep their counts.
        m_IpTimes[w].RemoveKey(ip);
    }
}

void CChatServer::AddMachineTimesRecord(MachineID machine, BOOL isLong) {
    MachineID m = ReadMachine(&machine);
    int w = -1;
    bool added = false;
    bool ban = CountRate(m_MachineTimes, kMachineWindows, m, isLong, &w, &added);
    if (added) CleadTimesRecord();
    if (ban) {
        AddDeniedMachine(&m, kBanMs);
        m_MachineTimes[w].RemoveKey(m);
    }
}

namespace {

// Removes up to kHistoryDrop records from the tail in one go, so that a full table is not cleaned
// again for each new key. An exception costs one step and the loop goes on. Both texts are printf
// formats and need exactly one %d, for the step.
template <typename KEY>
void DropLeastActive(CMyContainer<KEY, CMessageHistory>& histories, const char* breakText, const char* errorText) {
    for (int i = 0; i < kHistoryDrop; ++i) {
        try {
            if (!histories.RemoveTail()) {
                LogPrintf(breakText, i);
                return;
            }
        } catch (...) {
            LogPrintf(errorText, i);
        }
    }
}

}  // namespace

void CChatServer::CleanIpRecord() {
    // Called on a table below the threshold, this logs a warning and removes nothing, so a stray
    // call loses no history.
    if (m_IpRecord.GetCount() < kCleanThreshold) {
        LogPrintf("CleanIpRecord Warning -- not enough records,nRecordCount = %d", m_IpRecord.GetCount());
        return;
    }
    DropLeastActive(m_IpRecord, "CleanIpRecord Warning -- unexpected break! i = %d",
                    "CleanIpRecord Error -- Exception in RemoveTail()! i = %d");
}

void CChatServer::CleanMachineRecord() {
    if (m_MachineRecord.GetCount() < kCleanThreshold) {
        LogPrintf("CleanRecord Warning -- not enough records,nRecordCount = %d", m_MachineRecord.GetCount());
        return;
    }
    DropLeastActive(m_MachineRecord, "CleanMachineRecord Warning -- unexpected break! i = %d",
                    "CleanMachineRecord Error -- Exception in RemoveTail()! i = %d");
}

// Each list is tested against the threshold by itself, so a call caused by one long list leaves
// the short ones as they are.
void CChatServer::CleanDeniedRecord() {
    SweepDenied(m_DeniedID, "CChatServer::CleanDeniedRecord() -- clean Denied ID Error");
    SweepDenied(m_DeniedIP, "CChatServer::CleanDeniedRecord() -- clean Denied IP Error");
    SweepDenied(m_DeniedMachine, "CChatServer::CleanDeniedRecord() -- clean Denied machine Error");
}

void CChatServer::CleadTimesRecord() {
    // One text per window, shared by addresses and machines. The minutes named are only log text;
    // the lengths applied come from kIpWindows and kMachineWindows.
    static const char* const kErrors[3] = {"CChatServer::CleadTimesRecord() -- 3 mins A",
                                           "CChatServer::CleadTimesRecord() -- 3 mins",
                                           "CChatServer::CleadTimesRecord() -- 5 mins"};
    for (int w = 0; w < 3; ++w) {
        SweepTimes(m_IpTimes[w], kIpWindows[w].lengthMs, kErrors[w]);
        SweepTimes(m_MachineTimes[w], kMachineWindows[w].lengthMs, kErrors[w]);
    }
}

// Counts records held, not those in force: bans and windows that are over are included until a
// query or a sweep removes them.
CChatServer::TableSizes CChatServer::GetTableSizes() const {
    TableSizes s{};
    s.users = m_UserMap.GetCount();
    s.kickIds = m_KickIDMap.GetCount();
    s.kickIps = m_KickIPMap.GetCount();
    s.kickMachines = m_KickMachineMap.GetCount();
    s.similar = m_SimilarMap.GetCount();
    s.ipHistories = m_IpRecord.GetCount();
    s.machineHistories = m_MachineRecord.GetCount();
    s.deniedIps = m_DeniedIP.GetCount();
    s.deniedIds = m_DeniedID.GetCount();
    s.deniedMachines = m_DeniedMachine.GetCount();
    for (int w = 0; w < 3; ++w) {
        s.ipTimes[w] = m_IpTimes[w].GetCount();
        s.machineTimes[w] = m_MachineTimes[w].GetCount();
    }
    return s;
}
