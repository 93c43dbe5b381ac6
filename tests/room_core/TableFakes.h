// Surroundings of the table site in tests: a recording game module (with an
// optional quit policy), a recording window, and the commands that went out
// through a CSafeLink over the in-memory transport, unscrambled.
#pragma once

#include "FakeLinkTransport.h"
#include "GameStateRecord.h"
#include "IGameModule.h"
#include "IGameQuitPolicy.h"
#include "IGameSiteWindow.h"
#include "ISeatUser.h"
#include "SafeLink.h"
#include "SafeLinkFrame.h"

#include <deque>
#include <string>
#include <vector>

// A game that writes down what the site asks of it and answers with the results set in its fields.
// Nearly every call ends in Log, so a test sets the answers, acts, and compares Take with the
// expected lines, order included. The counts and options are read without leaving a line.
class FakeGame : public IGameModule, public IGameModuleNotify, public IGameQuitPolicy {
public:
    bool notify = true;             // answers for IGameModuleNotify
    // Off by default, so the site finds no quit policy unless a test turns it on before attaching.
    bool policy = false;            // answers for IGameQuitPolicy
    HRESULT initResult = S_OK;
    HRESULT canQuit = S_OK;
    // E_NOTIMPL is the policy's way of having no opinion, which the site treats differently from a
    // failure such as E_FAIL.
    HRESULT idle = E_NOTIMPL;       // MayLeaveIdle
    HRESULT playing = E_NOTIMPL;    // MayLeavePlaying
    HRESULT optionsResult = S_OK;
    HRESULT eventResult = E_NOTIMPL;
    int counts[3] = {2, 2, 2};
    int options[3] = {5, 6, 7};
    IGameSite* site = nullptr;
    // Counts the references handed out. It starts at 0 because the test owns the object, and must
    // be back at 0 once the site is gone.
    int refs = 0;
    std::vector<std::string> calls;
    std::vector<GameStateRecord> states;

    // With three bases the cast decides which part of the object is returned, so each IID needs
    // its own. IID_IUnknown and IID_IGameModule share one pointer. The output is cleared first, so
    // a refused IID leaves null and adds no reference.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        if (!ppv) return E_FAIL;
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IGameModule)) *ppv = static_cast<IGameModule*>(this);
        else if (IsEqualIID(riid, IID_IGameModuleNotify) && notify) *ppv = static_cast<IGameModuleNotify*>(this);
        else if (IsEqualIID(riid, IID_IGameQuitPolicy) && policy) *ppv = static_cast<IGameQuitPolicy*>(this);
        if (!*ppv) return E_NOINTERFACE;
        ++refs;
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    // Reaching 0 deletes nothing: the object lives on the stack or inside a rig.
    STDMETHOD_(ULONG, Release)() override { return --refs; }

    STDMETHOD(QueryNumber)(int* out) override { return out ? (*out = 1, S_OK) : E_INVALIDARG; }
    STDMETHOD(GetPlayerCounts)(int* out3) override {
        for (int i = 0; i < 3; ++i) out3[i] = counts[i];
        return S_OK;
    }
    STDMETHOD(QueryText)(char* out) override { return out ? (out[0] = 0, S_OK) : E_INVALIDARG; }
    STDMETHOD(QueryOption1)() override { return S_OK; }
    STDMETHOD(QueryOption2)() override { return E_FAIL; }
    // The values are written even when optionsResult is a failure, so a caller has to go by the
    // result.
    STDMETHOD(GetGameOptions)(int* out3) override {
        for (int i = 0; i < 3; ++i) out3[i] = options[i];
        return optionsResult;
    }
    STDMETHOD(SetSite)(IGameSite* s) override {
        site = s;
        calls.push_back("setsite");
        return S_OK;
    }
    STDMETHOD(InitGameSession)() override { return Log("init", initResult); }
    STDMETHOD(ResetGame)() override { return Log("reset", S_OK); }
    STDMETHOD(OnGameStart)() override { return Log("start", S_OK); }
    STDMETHOD(OnGameEnd)(const void*, int length) override { return Log("end " + std::to_string(length), S_OK); }
    STDMETHOD(OnGameState)(const GameStateRecord* r) override {
        // Copied, because the record need not outlive the call.
        states.push_back(*r);
        return Log("state " + std::to_string(r->state), S_OK);
    }
    STDMETHOD(OnGameResult)(const void*, int length) override {
        return Log("result " + std::to_string(length), S_OK);
    }
    STDMETHOD(OnPlayerChanged)(int seat, int state, ISeatUser* user) override {
        return Log("changed " + Who(seat, user) + " " + std::to_string(state), S_OK);
    }
    STDMETHOD(OnGameEvent)(int type, const void*, int length) override {
        return Log("event " + std::to_string(type) + " " + std::to_string(length), eventResult);
    }
    STDMETHOD(CanQuit)() override { return Log("canquit", canQuit); }
    STDMETHOD(OnSiteReset)() override { return Log("sitereset", E_NOTIMPL); }

    STDMETHOD(OnPlayerSeated)(int seat, ISeatUser* user) override { return Log("seated " + Who(seat, user), E_NOTIMPL); }
    STDMETHOD(OnPlayerLeft)(int seat, ISeatUser* user) override { return Log("left " + Who(seat, user), S_OK); }
    STDMETHOD(OnPlayerOffline)(int seat, ISeatUser* user) override { return Log("offline " + Who(seat, user), E_NOTIMPL); }
    STDMETHOD(OnPlayerBack)(int seat, ISeatUser* user) override { return Log("back " + Who(seat, user), S_OK); }

    STDMETHOD(MayLeaveIdle)() override { return Log("policy.idle", idle); }
    STDMETHOD(MayLeavePlaying)() override { return Log("policy.playing", playing); }

    // The swap empties the log as it is returned, so each call covers what happened since the
    // last.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

private:
    HRESULT Log(const std::string& line, HRESULT hr) {
        calls.push_back(line);
        return hr;
    }
    // Gives "seat:id", such as "1:2" for bob on seat 1, or id 0 when there is no user.
    static std::string Who(int seat, ISeatUser* user) {
        return std::to_string(seat) + ":" + std::to_string(user ? user->GetUserId(nullptr) : 0);
    }
};

// Records what the site does to the main window and plays back prepared answers to its questions.
class FakeSiteWindow : public IGameSiteWindow {
public:
    bool exists = true;
    std::deque<bool> answers;                  // AskYesNo; false when none left
    std::vector<std::string> calls;

    void CloseMainWindow() override { calls.push_back("close"); }
    void BringMainWindowForward() override { calls.push_back("forward"); }
    bool MainWindowExists() override { return exists; }
    bool AskYesNo(const char* text, const char* caption) override {
        calls.push_back(std::string("ask ") + caption + "|" + text);
        // An unexpected question gets "no", and its line in calls shows that it was asked.
        if (answers.empty()) return false;
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

// The commands a CSafeLink sent, in order, payloads unscrambled (the key
// exchange left out). The link's send key must be taken right after Connect.
class SentCommands {
public:
    // The transport is kept by reference and must outlive this object.
    SentCommands(const CFakeLinkTransport& net, WORD firstKey) : m_net(net), m_key(firstKey) {}

    std::vector<FakeLinkCommand> Take() {
        std::vector<FakeLinkCommand> out;
        // m_seen also moves past the skipped key exchanges, so a frame is opened once and a later
        // Take goes on where this one stopped.
        for (; m_seen < m_net.sent.size(); ++m_seen) {
            const FakeLinkCommand& c = m_net.sent[m_seen];
            if (c.command == kSafeLinkKeyExchange) continue;
            unsigned char payload[kSafeLinkFrameSize];
            int n = 0;
            if (SafeLinkOpenFrame(m_key, c.data.data(), static_cast<int>(c.data.size()), payload, &n) ==
                kSafeLinkFrameOk)
                out.push_back({c.command, std::string(reinterpret_cast<char*>(payload), static_cast<size_t>(n))});
            else
                out.push_back({c.command, "<bad frame>"});
        }
        return out;
    }

private:
    const CFakeLinkTransport& m_net;
    WORD m_key;
    size_t m_seen = 0;
};

// The clock given to CSafeLink. A constant keeps the link's behaviour the same from run to run.
inline DWORD FixedTicks() { return 0x00C0FFEEu; }
