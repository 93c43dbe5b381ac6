// The chat policy of a room on the server side: it judges every chat line
// and tells the host what to deliver, refuse, kick and ban.
#pragma once

#include "CChatRandom.h"
#include "CMyContainer.h"
#include "CMyMap.h"
#include "ChatServerRecords.h"
#include "EffectRegistry.h"
#include "IChatServer.h"

class IMsgFilter;

// Tolerances and limits of the policy, all in one place.
namespace chatpolicy {
constexpr DWORD kBanMs = 900000;           // the policy's own bans
constexpr int kCleanThreshold = 400;       // keys before a table is pruned
constexpr int kHistoryDrop = 50;           // least recently active keys dropped
constexpr int kKicksBeforeBan = 3;         // the fourth kick bans
constexpr int kSimilarBeforeKick = 5;      // the sixth similar line kicks
constexpr int kLongLine = 60;              // bytes
constexpr DWORD kFreshUserMs = 5000;
constexpr int kFreshUserSeconds = 5;
constexpr int kCopySize = 1064;            // the judged copy of a line
constexpr DWORD kGroupWindowPublic = 8000, kGroupWindowPrivate = 2000;
constexpr DWORD kUserWindowPublic = 10000, kUserWindowPrivate = 2000;
constexpr DWORD kGapPublic = 2000, kGapPrivate = 1000;

// The three rate windows of a key: A, B, C.
struct RateWindow {
    DWORD lengthMs;
    int maxLong;   // ban at this many long lines
    int maxLines;  // ban at this many lines; 0 = no such limit
};
constexpr RateWindow kIpWindows[3] = {{180000, 25, 0}, {180000, 50, 70}, {300000, 70, 110}};
constexpr RateWindow kMachineWindows[3] = {{180000, 25, 0}, {180000, 50, 60}, {300000, 70, 90}};
}  // namespace chatpolicy

// Verdicts of CheckChatMessage.
enum {
    CHECK_ACCEPT = 0,
    CHECK_REPEAT = 1,
    CHECK_WARN = 2,
    CHECK_KICK = 3,
    CHECK_BAN_ID = 4,
    CHECK_BAN_IP = 5,
    CHECK_BAD_ARGS = 6,
    CHECK_KICK_GROUP = 8,
};

class CChatServer : public IChatServer {
public:
    CChatServer(IChatServerSink* sink, IMsgFilter* wordFilter);
    virtual ~CChatServer();
    CChatServer(const CChatServer&) = delete;
    CChatServer& operator=(const CChatServer&) = delete;

    // IChatServer
    void OnRecvChatMsg(DWORD key, const ChatTarget* target, const char* text, int textSize) override;
    void AddUser(DWORD key, DWORD userId, const char* name, DWORD ip, const BYTE* info, const MachineID* machine,
                 BOOL canChat) override;
    void RemoveUser(DWORD key) override;
    void SetUserInfo(DWORD key, const BYTE* info) override;
    void SetChatPermission(DWORD flags, DWORD durationMs) override;
    int SetDeniedID(DWORD userId, DWORD durationMs, BOOL add) override;
    int SetDeniedIP(DWORD ip, DWORD durationMs, BOOL add) override;
    void Release() override;
    DWORD GetChatPermission() override;

    int CheckChatMessage(CChatUserRecord* user, char* text, BOOL isPublic);
    BOOL IsSimilar(CChatUserRecord* user, const char* text);
    static void ReplaceControlChars(char* text);

    BOOL IsIDDenied(DWORD id);
    BOOL IsIPDenied(DWORD ip);
    BOOL IsMachineDenied(const MachineID* machine);
    void AddDeniedID(DWORD id, DWORD durationMs);
    void AddDeniedIP(DWORD ip, DWORD durationMs);
    void AddDeniedMachine(const MachineID* machine, DWORD durationMs);
    void AddKickIDRecord(DWORD id);
    void AddKickIPRecord(DWORD ip);
    void AddKickMachineRecord(const MachineID* machine);
    BOOL AddSimilarRecord(DWORD userId);
    void AddIpTimesRecord(DWORD ip, BOOL isLong);
    void AddMachineTimesRecord(MachineID machine, BOOL isLong);
    void CleanIpRecord();
    void CleanMachineRecord();
    void CleanDeniedRecord();
    void CleadTimesRecord();

    // Table sizes, for tests and the soak.
    struct TableSizes {
        int users, kickIds, kickIps, kickMachines, similar;
        int ipHistories, machineHistories, deniedIps, deniedIds, deniedMachines;
        int ipTimes[3], machineTimes[3];
    };
    TableSizes GetTableSizes() const;
    const CChatUserRecord* FindUser(DWORD key) const { return m_UserMap.Find(key); }
    const CMessageHistory* FindIpHistory(DWORD ip) const { return m_IpRecord.Find(ip); }
    const CMessageHistory* FindMachineHistory(const MachineID& m) const { return m_MachineRecord.Find(m); }

private:
    void Notice(DWORD key, const char* text, const ChatTarget* target);
    // CheckChatMessage and IsSimilar for a text of len bytes.
    int Judge(CChatUserRecord* user, char* text, size_t len, BOOL isPublic);
    BOOL Similar(CChatUserRecord* user, const char* text, size_t len);

    IChatServerSink* m_pSink;
    IMsgFilter* m_pMsgFilter;
    DWORD m_dwPermission;
    DWORD m_dwPermissionTime;
    DWORD m_dwPermissionDuration;
    CMyMap<DWORD, CChatUserRecord> m_UserMap;
    CMyMap<DWORD, int> m_KickIDMap;
    CMyMap<DWORD, int> m_KickIPMap;
    CMyMap<MachineID, int> m_KickMachineMap;
    CMyMap<DWORD, int> m_SimilarMap;
    CMyContainer<DWORD, CMessageHistory> m_IpRecord;
    CMyContainer<MachineID, CMessageHistory> m_MachineRecord;
    CMyContainer<DWORD, CDeniedRecord> m_DeniedIP;
    CMyContainer<DWORD, CDeniedRecord> m_DeniedID;
    CMyContainer<MachineID, CDeniedRecord> m_DeniedMachine;
    CEffectRegistry m_RightController;
    CMyContainer<DWORD, CTimesRecord> m_IpTimes[3];
    CMyContainer<MachineID, CTimesRecord> m_MachineTimes[3];
    // The similarity test's own generator, reseeded with the tick each time.
    CChatRandom m_random;
    // Number of the last line judged (see CMessageHistory::Line::serial).
    uint64_t m_lineSerial = 0;
};
