// Judging one chat line: refusals, the word filter, the rate rules, repeats
// and similarity, and the delivery as HTML.
#include "CChatServer.h"

#include "ByteWords.h"
#include "ChatGlobals.h"
#include "ChatPlatform.h"
#include "ChatString.h"
#include "Gbk.h"
#include "IMsgFilter.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

using namespace chatpolicy;

namespace {

DWORD Now() { return ChatClock()->GetTickCount(); }

const char kNoticeRtf[] = "请不要发特殊码'rtf'!";
const char kNoticeClosed[] = "对不起,大厅暂时不能聊天!";
const char kNoticeFresh[] = "对不起,进入大厅 %d 秒钟后才能发言!";
const char kNoticeOldLobby[] =
    "对不起,您的大厅版本过旧，不能在大厅聊天，请到Orvanta的主页上下载最新版本的大厅!";
const char kNoticeIdDenied[] = "您的ID被暂时没有聊天权限!";
const char kNoticeIpDenied[] = "您所在的IP暂时没有聊天权限!";
const char kNoticeMachineDenied[] = "您所在的ID暂时没有聊天权限!";
const char kNoticeWarnWords[] = "请注意语言文明!";
const char kNoticeIdBanned[] = "你的id被封了";
const char kNoticeIpBanned[] = "你的IP被封了";
const char kNoticeKickWords[] = "鉴于您的话影响视听,所以暂时请出本聊天室!";
const char kNoticeKickTooMany[] = "鉴于您的话太多,影响视听,所以暂时请出本聊天室!";
const char kNoticeRepeat[] = "请不要重复发言!";
const char kNoticeWarnRate[] = "请爱护聊天环境!";

bool IsPublicTarget(const ChatTarget* target) {
    if (!target) return true;
    if (target->kind == CHAT_TARGET_PUBLIC) return true;
    if (target->kind == CHAT_TARGET_MEMBERS) {
        int32_t count;
        std::memcpy(&count, &target->members.count, sizeof count);
        return count <= 0;
    }
    return false;
}

// Copies at most max bytes of text (never reading further), cut so that no
// character is split: a lead byte as the last byte read may have its trail
// byte beyond.
size_t CopyLine(char* out, const char* text, size_t max) {
    if (!text) {
        out[0] = '\0';
        return 0;
    }
    size_t n = strnlen(text, max);
    if (n == max) n = WholeLength(text, n);
    std::memcpy(out, text, n);
    out[n] = '\0';
    return n;
}

// The text holds "rtf" (lower case, anywhere); the trail byte of a character
// is no letter.
bool HoldsRtf(const char* text, size_t len) {
    for (size_t at = 0; (at = FindSingleByte(text, len, at, 'r')) != CTextFinder::npos; ++at)
        if (len - at >= 3 && text[at + 1] == 't' && text[at + 2] == 'f') return true;
    return false;
}

bool Younger(DWORD now, DWORD time, DWORD window) { return now - time < window; }

// True when the line of this number stands among the lines of h but its
// newest: a line pushed into several histories at once is searched once.
bool SearchedBefore(uint64_t serial, const CMessageHistory* h) {
    if (!h || serial == 0) return false;
    for (int i = 0; i + 1 < h->count; ++i)
        if (h->Serial(i) == serial) return true;
    return false;
}

// The similarity pattern: its byte pairs at once, its finder only when a
// line has them all.
class CLazyPattern {
public:
    CLazyPattern(const char* pattern, size_t len)
        : m_pattern(pattern), m_len(len), m_pairs(CBytePairs::OfPattern(pattern, len)) {}
    ~CLazyPattern() {
        if (m_finder) m_finder->~CTextFinder();
    }
    CLazyPattern(const CLazyPattern&) = delete;
    CLazyPattern& operator=(const CLazyPattern&) = delete;

    const CBytePairs& Pairs() const { return m_pairs; }
    bool FoundIn(const char* text, size_t len) {
        if (!m_finder) m_finder = new (m_store) CTextFinder(m_pattern, m_len);
        return m_finder->Find(text, len) != CTextFinder::npos;
    }

private:
    const char* m_pattern;
    size_t m_len;
    CBytePairs m_pairs;
    alignas(CTextFinder) unsigned char m_store[sizeof(CTextFinder)];
    CTextFinder* m_finder = nullptr;
};

// Searches pattern in the lines of h but its newest, skipping lines that
// lack one of its byte pairs and lines already searched in the histories
// before it.
bool FoundInOlder(CLazyPattern& pattern, const CMessageHistory* h, const CMessageHistory* before1 = nullptr,
                  const CMessageHistory* before2 = nullptr) {
    if (!h) return false;
    for (int i = 0; i + 1 < h->count; ++i) {
        if (!h->Pairs(i).Contains(pattern.Pairs())) continue;
        if (SearchedBefore(h->Serial(i), before1) || SearchedBefore(h->Serial(i), before2)) continue;
        if (pattern.FoundIn(h->Text(i), h->Length(i))) return true;
    }
    return false;
}

}  // namespace

void CChatServer::Notice(DWORD key, const char* text, const ChatTarget* target) {
    m_pSink->SendNotice(key, text, target);
}

namespace {

void ReplaceControlBytes(char* text, size_t len) {
    size_t i = 0;
    for (; i + 8 <= len; i += 8) {
        if (!bytewords::HasBelow(bytewords::Load8(text + i), 0x20)) continue;
        for (size_t k = i; k < i + 8; ++k)
            if (static_cast<unsigned char>(text[k]) < 0x20) text[k] = ' ';
    }
    for (; i < len; ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20) text[i] = ' ';
}

}  // namespace

void CChatServer::ReplaceControlChars(char* text) {
    if (text) ReplaceControlBytes(text, std::strlen(text));
}

void CChatServer::OnRecvChatMsg(DWORD key, const ChatTarget* target, const char* text, int textSize) {
    if (!m_pSink) {
        LogPrintf("\ncritial error in CChatServer::OnRecvChatMsg()---m_pSink == NULL\n");
        return;
    }
    char copy[kCopySize] = {};
    size_t len = CopyLine(copy, text, kCopySize - 1);
    ReplaceControlBytes(copy, len);

    if (HoldsRtf(copy, len)) {
        Notice(key, kNoticeRtf, target);
        return;
    }
    bool isPublic = IsPublicTarget(target);

    CChatUserRecord* user = m_UserMap.Find(key);
    if (!user) {
        LogPrintf("\nerror in CChatServer::OnRecvChatMsg()--cannot find user\n");
        return;
    }
    // The record is judged where it lives; what the verdicts need of it is
    // kept aside, since the host may remove the user inside its sink calls.
    const DWORD userId = user->userId;
    const DWORD ip = user->ip;
    const MachineID machine = user->machine;
    BYTE info[CHAT_USER_INFO_SIZE];
    std::memcpy(info, user->info, sizeof info);
    DWORD now = Now();

    if (!(m_dwPermission & 1) && isPublic) {
        if (m_dwPermissionDuration == 0 || now - m_dwPermissionTime < m_dwPermissionDuration) {
            Notice(key, kNoticeClosed, target);
            return;
        }
        m_dwPermission = 0;
    }

    bool fresh = now - user->enterTime <= kFreshUserMs;
    if (fresh && isPublic) {
        char notice[1024];
        std::snprintf(notice, sizeof notice, kNoticeFresh, kFreshUserSeconds);
        Notice(key, notice, target);
        return;
    }
    if (!fresh && isPublic && machine.IsZero()) {
        Notice(key, kNoticeOldLobby, target);
        return;
    }
    if (!user->canChat) {
        Notice(key, kNoticeIdDenied, target);
        return;
    }
    // Every test runs, so that each purges its expired ban.
    BOOL idDenied = IsIDDenied(userId);
    BOOL ipDenied = IsIPDenied(ip);
    BOOL machineDenied = IsMachineDenied(&machine);
    if (isPublic) {
        if (idDenied) return Notice(key, kNoticeIdDenied, target);
        if (ipDenied) return Notice(key, kNoticeIpDenied, target);
        if (machineDenied) return Notice(key, kNoticeMachineDenied, target);
    }

    // Set when the user left during the filter's kick: the line is then
    // judged on this copy, which is not stored back.  It lives here, so that
    // taking it cannot fail, and is made only then.
    static_assert(std::is_trivially_destructible<CChatUserRecord>::value, "the copy is never destroyed");
    alignas(CChatUserRecord) unsigned char detachedStore[sizeof(CChatUserRecord)];
    CChatUserRecord* detached = nullptr;
    if (m_pMsgFilter) {
        // The copy is bounded by its own buffer, whatever size the host gave.
        (void)textSize;
        switch (m_pMsgFilter->Filter(copy, kCopySize)) {
        case FILTER_BAN:
            AddDeniedID(userId, kBanMs);
            m_pSink->OnIDDenied(userId, 0);
            Notice(key, kNoticeIdBanned, target);
            m_pSink->KickUser(key);
            return;
        case FILTER_KICK:
            detached = new (detachedStore) CChatUserRecord(*user);
            Notice(key, kNoticeKickWords, target);
            m_pSink->KickUser(key);
            AddKickIDRecord(userId);
            AddKickIPRecord(ip);
            if (CChatUserRecord* still = m_UserMap.Find(key)) user = still;
            else user = detached;
            break;
        case FILTER_WARN:
            Notice(key, kNoticeWarnWords, target);
            return;
        default:
            break;
        }
        // Removed words shortened the copy.
        copy[kCopySize - 1] = '\0';
        len = std::strlen(copy);
    }

    int verdict = CHECK_ACCEPT;
    try {
        verdict = Judge(user, copy, len, isPublic);
    } catch (...) {
        LogPrintf("CheckChatMessage() Error");
        verdict = CHECK_ACCEPT;
    }
    user = nullptr;  // the host may have removed it inside the check

    switch (verdict) {
    case CHECK_REPEAT:
        Notice(key, kNoticeRepeat, target);
        return;
    case CHECK_WARN:
        Notice(key, kNoticeWarnRate, target);
        return;
    case CHECK_KICK:
        Notice(key, kNoticeKickTooMany, target);
        m_pSink->KickUser(key);
        AddKickIDRecord(userId);
        AddKickIPRecord(ip);
        return;
    case CHECK_BAN_ID:
        AddDeniedID(userId, kBanMs);
        m_pSink->OnIDDenied(userId, 0);
        Notice(key, kNoticeIdBanned, target);
        m_pSink->KickUser(key);
        return;
    case CHECK_BAN_IP:
        AddDeniedIP(ip, kBanMs);
        m_pSink->OnIPDenied(ip, 0);
        Notice(key, kNoticeIpBanned, target);
        m_pSink->KickUser(key);
        return;
    case CHECK_KICK_GROUP:
        Notice(key, kNoticeKickTooMany, target);
        m_pSink->KickUser(key);
        AddKickIPRecord(ip);
        return;
    default:
        break;
    }

    // Deliver: escaped in one pass, cut so that the escaped text fits, then
    // the sender's allowed markup turned into HTML.
    char html[kCopySize];
    const size_t htmlLen = EscapeAngles(copy, len, html, sizeof html);
    try {
        ChatRights rights = ChatRights::FromInfo(info);
        m_RightController.Decode(html, htmlLen, &rights, kCopySize);
    } catch (...) {
        LogPrintf("m_RightController.Decode Error -- in OnRecvChatMsg");
    }
    m_pSink->SendChatMsg(key, target, 0, html);
}

int CChatServer::CheckChatMessage(CChatUserRecord* user, char* text, BOOL isPublic) {
    if (!user || !text) return CHECK_BAD_ARGS;
    return Judge(user, text, std::strlen(text), isPublic);
}

int CChatServer::Judge(CChatUserRecord* user, char* text, size_t len, BOOL isPublic) {
    DWORD now = Now();
    // One number, and one set of byte pairs, for the line in every history
    // it joins.
    const uint64_t serial = ++m_lineSerial;
    const CBytePairs pairs = CBytePairs::OfText(text, CMessageHistory::StoredLength(text, len));

    CUserHistory& own = user->history;
    if (own.count == 0) {
        own.PushJudgedLine(now, text, len, serial, pairs);
        return CHECK_ACCEPT;
    }
    own.PushJudgedLine(now, text, len, serial, pairs);
    const DWORD prevTime = own.Time(own.count - 2);
    const BOOL isLong = len >= static_cast<size_t>(kLongLine);

    const DWORD ip = user->ip;
    CMessageHistory* ipHistory = m_IpRecord.MoveToHead(ip);
    if (!ipHistory) {
        if (m_IpRecord.GetCount() >= kCleanThreshold) CleanIpRecord();
        ipHistory = m_IpRecord.AddHeadInPlace(ip);
    }
    if (ipHistory) ipHistory->PushLine(now, text, len, serial, pairs);
    if (isPublic) AddIpTimesRecord(ip, isLong);

    const MachineID machine = user->machine;
    CMessageHistory* machineHistory = nullptr;
    if (!machine.IsZero()) {
        machineHistory = m_MachineRecord.MoveToHead(machine);
        if (!machineHistory) {
            if (m_MachineRecord.GetCount() >= kCleanThreshold) CleanMachineRecord();
            machineHistory = m_MachineRecord.AddHeadInPlace(machine);
        }
        if (machineHistory) machineHistory->PushLine(now, text, len, serial, pairs);
        if (isPublic) AddMachineTimesRecord(machine, isLong);
    }

    const CMessageHistory* group = machine.IsZero() ? ipHistory : machineHistory;
    if (group) {
        const DWORD w1 = isPublic ? kGroupWindowPublic : kGroupWindowPrivate;
        const int n = group->count;
        if (n >= 10 && Younger(now, group->Time(n - 10), w1)) return CHECK_BAN_IP;
        if (n >= 8 && Younger(now, group->Time(n - 8), w1)) return CHECK_KICK_GROUP;
        if (n >= 6 && Younger(now, group->Time(n - 6), w1)) return CHECK_WARN;
    }

    const DWORD w2 = isPublic ? kUserWindowPublic : kUserWindowPrivate;
    const int m = own.count;
    if (m >= 10 && Younger(now, own.Time(m - 9), w2)) return CHECK_BAN_ID;
    if (m >= 8 && Younger(now, own.Time(m - 7), w2)) return CHECK_KICK;
    if (m >= 6 && Younger(now, own.Time(m - 5), w2)) return CHECK_WARN;
    if (Younger(now, prevTime, isPublic ? kGapPublic : kGapPrivate)) return CHECK_WARN;

    if (!isPublic) return CHECK_ACCEPT;

    // Repeats compare whole lines as judged, not the stored 999 bytes.
    if (isLong) {
        if (own.JudgedEqual(m - 2, text, len)) return CHECK_REPEAT;
        if (m > 2 && own.JudgedEqual(m - 3, text, len)) return CHECK_REPEAT;
    }
    return Similar(user, text, len) ? CHECK_REPEAT : CHECK_ACCEPT;
}

BOOL CChatServer::IsSimilar(CChatUserRecord* user, const char* text) {
    if (!user || !text) return 0;
    return Similar(user, text, std::strlen(text));
}

BOOL CChatServer::Similar(CChatUserRecord* user, const char* text, size_t len) {
    try {
        if (len <= static_cast<size_t>(kLongLine)) return 0;
        m_random.Seed(Now());
        size_t third = len / 3;
        size_t start = 2 * (m_random.Next() % third);
        CLazyPattern pattern(text + start, third - 1);

        // Taken aside: the host may remove the user inside KickUser.
        const DWORD key = user->key;
        const DWORD userId = user->userId;
        const DWORD ip = user->ip;
        const MachineID machine = user->machine;

        const CMessageHistory* own = &user->history;
        const CMessageHistory* byIp = m_IpRecord.Find(ip);
        bool inMachine = false;
        bool found = FoundInOlder(pattern, own) || FoundInOlder(pattern, byIp, own);
        if (!found && !machine.IsZero() && FoundInOlder(pattern, m_MachineRecord.Find(machine), own, byIp)) {
            found = true;
            inMachine = true;
        }
        if (!found) return 0;
        if (!AddSimilarRecord(userId)) return 1;

        AddKickIDRecord(userId);
        if (inMachine)
            AddKickMachineRecord(&machine);
        else
            AddKickIPRecord(ip);
        // The kick notice goes to the public room: a target of zeros, ours,
        // since a host may write into the target it is handed.
        alignas(ChatTarget) BYTE publicTarget[1024] = {};
        m_pSink->SendNotice(key, kNoticeKickWords, reinterpret_cast<const ChatTarget*>(publicTarget));
        m_pSink->KickUser(key);
        return 1;
    } catch (...) {
        LogPrintf("CChatServer::IsSimilar() -- Error");
        return 0;
    }
}
