// A chat client's world for tests: fake clock, files, host sink, view and
// windows, with the library's globals put back afterwards.
#pragma once

#include "ChannelFakes.h"
#include "ChatFakes.h"
#include "ChatGlobals.h"
#include "MemoryFiles.h"
#include "PhraseStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The record starts zeroed and each copy stops one byte short of its field, so a text that is too
// long is cut but still ends in a zero.
inline PhraseRecord MakePhrase(const char* command, const char* selfTalk, const char* toSelf, const char* toOthers) {
    PhraseRecord r{};
    std::strncpy(r.command, command, sizeof r.command - 1);
    std::strncpy(r.selfTalk, selfTalk, sizeof r.selfTalk - 1);
    std::strncpy(r.toSelf, toSelf, sizeof r.toSelf - 1);
    std::strncpy(r.toOthers, toOthers, sizeof r.toOthers - 1);
    return r;
}

// An information block whose rights word 0 is w0.
inline std::vector<BYTE> InfoWithRights(DWORD w0) {
    std::vector<BYTE> info(80, 0);
    std::memcpy(info.data(), &w0, 4);
    return info;
}

// Base for client tests. The members are built before the constructor body runs and destroyed
// after the destructor body, so the fakes are in place whenever the globals change.
class ClientTest : public ::testing::Test {
protected:
    ClientTest() {
        SetChatDataDir("D");
        g_phraseStore.RemoveAll();
        env.clock.now = 100000;
    }
    // The phrase store and the data folder are globals; leaving them set would carry one test's
    // state into the next.
    ~ClientTest() override {
        g_phraseStore.RemoveAll();
        SetChatDataDir("");
    }

    void AddPhrase(const char* command, const char* self, const char* toSelf, const char* toOthers) {
        PhraseRecord r = MakePhrase(command, self, toSelf, toOthers);
        g_phraseStore.AddPhrase(&r);
    }

    // Fields of a sent packet.
    static int32_t Field(const std::vector<BYTE>& p, size_t at) {
        int32_t v;
        std::memcpy(&v, p.data() + at, 4);
        return v;
    }
    // The text follows the 16-byte header and the member set, whose byte length is at offset 12. A
    // set of two ids takes 12 bytes, so its text starts at 28.
    static std::string TextOf(const std::vector<BYTE>& p) {
        size_t setLen = static_cast<size_t>(Field(p, 12));
        return std::string(p.begin() + 16 + static_cast<long>(setLen), p.end());
    }

    // Declared first, so it is built before the other fakes and destroyed after them.
    CChatTestEnv env;
    CMemoryFilesScope files;
    CFakeChannelSink sink;
    CFakeChatView view;
    CFakeWindowFactory windows;
};
