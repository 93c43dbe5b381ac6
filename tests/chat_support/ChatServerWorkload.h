// Simulated rooms for the policy server's benchmarks and soak: users with
// addresses and machines, chat lines of 20-200 bytes of which a tenth carry
// markup codes, and a sink that only counts.
#pragma once

#include "CChatServer.h"
#include "ChatFakes.h"

#include <cstdio>
#include <string>
#include <vector>

// Counts what the server hands back.
class CCountingServerSink : public IChatServerSink {
public:
    long delivered = 0, notices = 0, kicks = 0, ipBans = 0, idBans = 0;
    size_t deliveredBytes = 0;
    int SendChatMsg(DWORD, const ChatTarget*, int, const char* html) override {
        ++delivered;
        deliveredBytes += std::char_traits<char>::length(html);
        return 0;
    }
    int Reserved2() override { return 0; }
    int SendNotice(DWORD, const char*, const ChatTarget*) override { return ++notices, 0; }
    int Reserved4() override { return 0; }
    int KickUser(DWORD) override { return ++kicks, 0; }
    int OnIPDenied(DWORD, int) override { return ++ipBans, 0; }
    int OnIDDenied(DWORD, int) override { return ++idBans, 0; }
};

// A small generator of the workload's own, so runs repeat exactly.
class CWorkloadRandom {
public:
    explicit CWorkloadRandom(unsigned seed) : m_x(seed ? seed : 1) {}
    unsigned Next() {
        m_x ^= m_x << 13;
        m_x ^= m_x >> 17;
        m_x ^= m_x << 5;
        return m_x;
    }
    unsigned Below(unsigned n) { return Next() % n; }

private:
    unsigned m_x;
};

// count lines of 20-200 bytes; every tenth carries markup codes.  Letters
// without "r", so that no line holds "rtf".
inline std::vector<std::string> MakeChatLines(size_t count, unsigned seed) {
    static const char kLetters[] = "abcdefghijklmnopqstuvwxyz ABCDEFGHIJKLMNOPQSTUVWXYZ";
    static const char* const kCodes[][2] = {
        {"[b]", "[/b]"}, {"[i]", "[/i]"}, {"[color=#ff0000]", "[/color]"}, {"[size=9]", "[/size]"},
        {"[u]", "[/u]"}, {"[img]", "3.gif[/img]"},
    };
    CWorkloadRandom r(seed);
    std::vector<std::string> lines;
    lines.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        size_t len = 20 + r.Below(181);
        std::string s;
        bool markup = i % 10 == 0;
        while (s.size() < len) {
            if (markup && r.Below(8) == 0) {
                const char* const* code = kCodes[r.Below(6)];
                s += code[0];
                for (int k = 0; k < 5; ++k) s += kLetters[r.Below(sizeof kLetters - 1)];
                s += code[1];
            } else {
                s += kLetters[r.Below(sizeof kLetters - 1)];
            }
        }
        s.resize(len);
        lines.push_back(s);
    }
    return lines;
}

// Rights to every effect.
inline void AllRights(BYTE* info) {
    for (int i = 0; i < CHAT_USER_INFO_SIZE; ++i) info[i] = i < 16 ? 0xFF : 0;
}

inline MachineID MakeMachine(unsigned n) { return MachineID{0, n, n * 7 + 1, n * 13 + 2}; }

// A user with rights to every effect, on machine 1 at address 1.
inline void AddUserWithAllRights(CChatServer& server, DWORD key, DWORD id, const char* name) {
    BYTE info[CHAT_USER_INFO_SIZE];
    AllRights(info);
    MachineID machine = MakeMachine(1);
    server.AddUser(key, id, name, 1, info, &machine, 1);
}

// Users come and go all the time: each says a few lines (three to six tries)
// from a fresh address and machine, then leaves.  About 400 are in the room;
// each line comes from the next of them and the clock moves msPerLine.
class CChatSoak {
public:
    CChatSoak(CChatServer& server, CFakeClock& clock, DWORD msPerLine, unsigned seed)
        : m_server(server), m_clock(clock), m_ms(msPerLine), m_random(seed), m_lines(MakeChatLines(4096, seed)) {
        AllRights(m_info);
        for (unsigned u = 0; u < kRoom; ++u) Join(u);
    }

    void Run(long lines) {
        ChatTarget target{};
        for (long n = 0; n < lines; ++n) {
            Slot& s = m_room[m_next];
            const std::string& line = m_lines[m_random.Below(static_cast<unsigned>(m_lines.size()))];
            m_server.OnRecvChatMsg(s.key, &target, line.c_str(), static_cast<int>(line.size() + 1));
            if (--s.left == 0) {
                m_server.RemoveUser(s.key);
                Join(m_next);
            }
            m_next = (m_next + 1) % kRoom;
            m_clock.Advance(m_ms);
        }
    }

private:
    enum { kRoom = 400 };
    struct Slot {
        DWORD key;
        int left;
    };

    void Join(unsigned place) {
        DWORD key = ++m_lastKey;
        MachineID m{0, m_random.Next() | 1, m_random.Next(), m_random.Next()};
        m_server.AddUser(key, key, "soak", m_random.Next(), m_info, &m, 1);
        m_room[place] = Slot{key, 3 + static_cast<int>(m_random.Below(4))};
    }

    CChatServer& m_server;
    CFakeClock& m_clock;
    DWORD m_ms;
    CWorkloadRandom m_random;
    std::vector<std::string> m_lines;
    BYTE m_info[CHAT_USER_INFO_SIZE];
    Slot m_room[kRoom];
    unsigned m_next = 0;
    DWORD m_lastKey = 0;
};
