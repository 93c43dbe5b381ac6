// Scripted surroundings of the game play: the window host, seat users, the
// seat collection and the table site.
#pragma once

#include "CChatClientCore.h"
#include "GamePlay.h"
#include "IGameSite.h"
#include "ISeatUser.h"
#include "IUserCollection.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Logs what the play asks of its window, in call order, and answers from the public fields. A
// default-constructed host has empty logs and no scripted answers, so assigning a new one resets
// everything.
class FakePlayHost : public IPlayHost {
public:
    int sceneReady = 1;
    DWORD ticks = 1234;
    std::vector<DWORD> sleeps;
    // Timer id and interval in milliseconds.
    std::vector<std::pair<UINT, UINT>> timersStarted;
    std::vector<UINT> timersStopped;
    std::vector<std::pair<std::string, int>> boxes;   // text, type
    std::deque<int> answers;                          // scripted; PLAY_ANSWER_NO when none left
    std::vector<std::string> statuses;
    std::vector<int> startButton;                     // every enable (1) / disable (0)
    std::vector<GameSound> sounds;
    std::vector<PlayCursor> cursors;
    int closes = 0, fronts = 0;
    std::map<UINT, std::string> texts;                // the string table
    std::vector<std::string> traces;
    std::function<void()> whileBoxOpen;   // runs while a box is shown


    int SceneReady() override { return sceneReady; }
    // Neither waits nor moves ticks on; a test that needs time to pass changes ticks itself.
    void SleepFor(DWORD ms) override { sleeps.push_back(ms); }
    DWORD TickCount() override { return ticks; }
    // Only logged, nothing fires; a test has to deliver the timer ticks to the play itself.
    void StartTimer(UINT id, UINT ms) override { timersStarted.emplace_back(id, ms); }
    void StopTimer(UINT id) override { timersStopped.push_back(id); }
    int ShowBox(const char* text, int type) override {
        // Logged before the hook runs, so the hook already finds this box in the list.
        boxes.emplace_back(text, type);
        // The hook runs before an answer is taken, so it may still script one. If it opens a
        // second box, that inner box takes the front answer: with Yes, No queued, the inner gets
        // Yes and the outer No.
        if (whileBoxOpen)
            whileBoxOpen();
        // Without a script an OK box is confirmed and any other is declined, so a question the
        // test did not expect is never agreed to.
        if (answers.empty())
            return type == PLAY_BOX_OK ? PLAY_ANSWER_OK : PLAY_ANSWER_NO;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowStatusMessage(const char* text) override { statuses.push_back(text); }
    void EnableStartButton(int enabled) override { startButton.push_back(enabled); }
    void PlayGameSound(GameSound s) override { sounds.push_back(s); }
    void SetCursorShape(PlayCursor c) override { cursors.push_back(c); }
    void LoadText(UINT id, char* out, int size) override {
        auto it = texts.find(id);
        // An unknown id gives an empty string. The text is cut to size - 1 characters and
        // terminated: "ABCDE" with size 4 becomes "ABC". Passing it through %s keeps percent signs
        // in the text as they are.
        std::snprintf(out, static_cast<size_t>(size), "%s", it == texts.end() ? "" : it->second.c_str());
    }
    void CloseMainWindow() override { ++closes; }
    void BringMainWindowToFront() override { ++fronts; }
    void Trace(const char* line) override { traces.push_back(line); }
};

// What reaches the chat output: text and colour of each append.
class FakeChatOutput : public IChatOutput {
public:
    std::vector<std::pair<std::string, COLORREF>> appended;
    bool IsAlive() override { return true; }
    // Font and flag arguments are not kept, so tests compare text and colour alone.
    int Append(const char* text, COLORREF colour, int, DWORD) override {
        appended.emplace_back(text, colour);
        return 1;
    }
    void SetBackground(COLORREF) override {}
    void HoldPainting() override {}
    void ReleasePainting() override {}
};

// A user whose getters report the public fields, which a test may change between calls. The test
// owns the object: Release only counts down and never deletes.
class FakeSeatUser : public ISeatUser {
public:
    bool player = true;
    bool active = true;
    DWORD state = 3;
    int seat = 0;
    // Raw bytes that need not hold a terminator; tests fill the whole field to check how the play
    // cuts a name.
    char name[kUserNameSize] = "";
    ULONG refs = 0;

    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    STDMETHOD(GetUserRecord)(UserSlot*) override { return E_NOTIMPL; }
    STDMETHOD(SetUserData1)(int) override { return S_OK; }
    STDMETHOD_(int, GetUserData1)(int*) override { return 0; }
    STDMETHOD(SetUserData2)(int) override { return S_OK; }
    STDMETHOD_(int, GetUserData2)(int*) override { return 0; }
    STDMETHOD(SetUserData3)(int) override { return S_OK; }
    STDMETHOD(GetUserData3)(int*) override { return E_NOTIMPL; }
    STDMETHOD(GetLookers)(IUserCollection**) override { return E_NOTIMPL; }
    STDMETHOD_(BOOL, IsActive)() override { return active; }
    STDMETHOD_(BOOL, IsPlayer)() override { return player; }
    STDMETHOD(SetState)(DWORD s) override {
        state = s;
        return S_OK;
    }
    // The value is returned and, if out is not null, stored there as well.
    STDMETHOD_(DWORD, GetState)(DWORD* out) override {
        if (out)
            *out = state;
        return state;
    }
    STDMETHOD(SetLookOnAllowed)(int) override { return S_OK; }
    STDMETHOD_(int, GetLookOnAllowed)(int*) override { return 0; }
    // Reports id 1 for each fake user and leaves the out pointer unwritten, so two users cannot be
    // told apart by id.
    STDMETHOD_(WORD, GetUserId)(WORD*) override { return 1; }
    STDMETHOD_(int, GetSeat)(signed char* out) override {
        // The stored seat is narrowed to a signed char while the result stays an int: a seat of
        // 200 would be stored as -56 but returned as 200.
        if (out)
            *out = static_cast<signed char>(seat);
        return seat;
    }
    STDMETHOD(GetName)(char* out) override {
        // Copies the whole field, terminator or not, so out must have room for kUserNameSize
        // bytes.
        std::memcpy(out, name, kUserNameSize);
        return S_OK;
    }
    STDMETHOD_(WORD, GetUserAttr)(WORD*) override { return 0; }
    STDMETHOD_(DWORD, GetDetailValue)(DWORD*) override { return 0; }
    STDMETHOD(GetClubName)(char* out) override {
        out[0] = 0;
        return S_OK;
    }
    STDMETHOD(GetStats)(UserStats*) override { return E_NOTIMPL; }
    STDMETHOD_(BOOL, IsLeaving)() override { return FALSE; }
};

// Reference calls always return 1 and count nothing, as the collection lives inside FakeSite.
class FakeSeats : public IUserCollection {
public:
    // Not owned; null stands for an empty seat.
    ISeatUser* seats[2] = {nullptr, nullptr};

    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHOD_(ULONG, AddRef)() override { return 1; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(Next)(int, ISeatUser**, int*) override { return E_NOTIMPL; }
    STDMETHOD(Reset)() override { return S_OK; }
    STDMETHOD(Skip)(int) override { return S_OK; }
    STDMETHOD(Clone)(IUserCollection**) override { return E_NOTIMPL; }
    STDMETHOD(ResetIterator)() override { return S_OK; }
    STDMETHOD(GetNext)(ISeatUser**) override { return E_NOTIMPL; }
    STDMETHOD(Item)(int index, ISeatUser** out) override {
        // A bad index or an empty seat fails and leaves out untouched. On success the user is
        // handed out without an added reference.
        if (index < 0 || index > 1 || !seats[index])
            return E_FAIL;
        *out = seats[index];
        return S_OK;
    }
    // Counts seats, not users: the result is 2 even when both are empty, so a caller must be ready
    // for Item to fail.
    STDMETHOD_(int, Count)() override { return 2; }
    STDMETHOD(FindById)(WORD, ISeatUser**) override { return E_FAIL; }
    STDMETHOD_(int, CountActive)() override { return 2; }
};

struct SentMessage {
    int type;
    // A copy of the bytes, because the sender's buffer may be gone once the call returns.
    std::vector<unsigned char> data;
    template <class T>
    T As() const {
        // Zeroed first, since a message shorter than T fills only its leading bytes: two bytes
        // read as an int32_t leave the other two zero. T must be a plain type that can be copied
        // bytewise.
        T v{};
        std::memcpy(&v, data.data(), sizeof v < data.size() ? sizeof v : data.size());
        return v;
    }
};

class FakeSite : public IGameSite {
public:
    FakeSeats seats;
    // Not owned; while null, GetMyPlayer fails, which is how a test plays a site without a local
    // user.
    ISeatUser* me = nullptr;
    std::vector<SentMessage> sent;
    ULONG refs = 0;

    std::vector<int> Types() const {
        std::vector<int> t;
        for (const SentMessage& m : sent)
            t.push_back(m.type);
        return t;
    }
    // Numbers of the view presets in sending order; other messages are passed over.
    std::vector<int> Presets() const {
        std::vector<int> p;
        for (const SentMessage& m : sent)
            if (m.type == GM_VIEW_PRESET)
                p.push_back(m.As<int32_t>());
        return p;
    }

    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    STDMETHOD(SendGameData)(BYTE type, const void* data, int length) override {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        // Null data is stored as an empty message whatever length says, so no bytes are read
        // through a null pointer.
        sent.push_back(SentMessage{type, std::vector<unsigned char>(p, p + (p ? length : 0))});
        return S_OK;
    }
    STDMETHOD_(int, GetSeatPosition)(int) override { return 0; }
    STDMETHOD(GetSeatPositionMap)(int**) override { return E_NOTIMPL; }
    STDMETHOD(GetPlayers)(IUserCollection** out) override {
        *out = &seats;
        return S_OK;
    }
    STDMETHOD(GetMyPlayer)(ISeatUser** out) override {
        *out = me;
        // The out pointer is written in both cases, so on E_FAIL the caller holds null and not an
        // old value.
        return me ? S_OK : E_FAIL;
    }
    STDMETHOD(GetLink)(CSafeLink**) override { return E_NOTIMPL; }
    STDMETHOD(GetGameModule)(IGameModule**) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetTableOption)() override { return 1; }
    STDMETHOD(SendLookOnPermission)(WORD, BYTE) override { return S_OK; }
    STDMETHOD(SendLookOnPermissionList)(int, const WORD*, BYTE) override { return S_OK; }
};
