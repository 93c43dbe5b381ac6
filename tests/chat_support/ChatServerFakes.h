// A host's sink of the chat policy server that records every call.
#pragma once

#include "IChatServer.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

class CRecordingServerSink : public IChatServerSink {
public:
    enum Kind { MSG, NOTICE, KICK, IP_DENIED, ID_DENIED };
    struct Call {
        Kind kind;
        DWORD key;            // or the ip / user id of a denial
        std::string text;     // html or notice
        const ChatTarget* target;
        int targetKind;       // read at call time
    };
    std::vector<Call> calls;
    // Runs inside KickUser, as a host that removes the user at once would.
    std::function<void(DWORD)> onKick;

    int SendChatMsg(DWORD key, const ChatTarget* target, int reserved, const char* html) override {
        calls.push_back({MSG, key, html ? html : "", target, KindOf(target)});
        return 1;
    }
    int Reserved2() override { return 0; }
    int SendNotice(DWORD key, const char* text, const ChatTarget* target) override {
        calls.push_back({NOTICE, key, text ? text : "", target, KindOf(target)});
        return 1;
    }
    int Reserved4() override { return 0; }
    int KickUser(DWORD key) override {
        calls.push_back({KICK, key, "", nullptr, 0});
        if (onKick) onKick(key);
        return 1;
    }
    int OnIPDenied(DWORD ip, int) override {
        calls.push_back({IP_DENIED, ip, "", nullptr, 0});
        return 1;
    }
    int OnIDDenied(DWORD id, int) override {
        calls.push_back({ID_DENIED, id, "", nullptr, 0});
        return 1;
    }

    std::vector<Call> Take() {
        std::vector<Call> out;
        out.swap(calls);
        return out;
    }

private:
    static int KindOf(const ChatTarget* t) {
        if (!t) return -1;
        int32_t k;
        std::memcpy(&k, t, sizeof k);
        return k;
    }
};
