// A host built apart from the library: it loads Chat.dll, finds the
// factories, and calls the policy server and the word filter through raw
// virtual-table slots with thiscall, handing in sinks whose tables it builds
// itself (the channel manager's host is tests/chat_client's).  It includes
// none of the library's headers, so slot order and calling convention are
// checked against the boundary as a host sees it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The factories return an int for success and hand the object back through the void**. Interfaces
// are plain void pointers here because this host has no declarations for them.
typedef int(__cdecl* CreateServerFn)(DWORD, void**, void*, void*, void*);
typedef int(__cdecl* CreateFilterFn)(DWORD, void**);
typedef int(__cdecl* CreateManagerFn)(DWORD, void**, void*, const char*);
typedef int(__cdecl* CreateViewFn)(DWORD, void**, void*, HWND, int);

// Calls slot n of obj's table with thiscall.
template <typename R, typename... A>
R Slot(void* obj, int n, A... args) {
    // The object is passed as an ordinary first parameter, which thiscall puts where a member
    // function expects its this pointer. R and A must match the slot's real signature, since
    // nothing checks them at compile time.
    typedef R(__thiscall * Fn)(void*, A...);
    // The first pointer in the object leads to its table, and entry n of the table is the
    // function.
    Fn f = reinterpret_cast<Fn>((*reinterpret_cast<void***>(obj))[n]);
    return f(obj, args...);
}

// Slots of the library's objects, in the boundary's order.
enum { SRV_ONRECV, SRV_ADDUSER, SRV_REMOVEUSER, SRV_SETUSERINFO, SRV_SETPERMISSION, SRV_SETDENIEDID,
       // The values count up from 0 and are used directly as table indexes, so SRV_RELEASE is 7
       // and SRV_GETPERMISSION is 8. A name moved or inserted here would make the tests call the
       // wrong function.
       SRV_SETDENIEDIP, SRV_RELEASE, SRV_GETPERMISSION };
enum { FLT_FILTER, FLT_ADDWORD, FLT_REMOVEWORD, FLT_CLEAR, FLT_GETCOUNT, FLT_RELEASE };

HMODULE Library() {
    // Loaded on first use and kept for the whole run, so state inside the library, such as its log
    // sink, carries over from one test to the next.
    static HMODULE h = LoadLibraryA("Chat.dll");
    return h;
}

template <typename F>
F Export(const char* name) {
    // A name that is not exported comes back as null, and the callers use the result without
    // testing it.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Library(), name)));
}

// --- a host's server sink, table built by hand ---------------------------
struct Event {
    // The sink slot that was called, numbered as in g_serverSinkTable.
    int slot;
    // The user's key for lines, notices and kicks, the address for slot 5, and the id for slot 6.
    DWORD a;
    std::string text;
    // Kept only to compare with the pointer the test passed in; it is never read through.
    const void* target;
    // The call's reserved argument, or 0 for calls that have none.
    int b;
};

struct HostServerSink {
    explicit HostServerSink(void** t) : table(t) {}
    // Must stay the first member, and the struct must have no virtual functions of its own: the
    // library finds the table through the first pointer of the object it is given.
    void** table;
    std::vector<Event> events;
    // Counts calls to slots this host does not expect; the server test requires it to be 0 at the
    // end.
    int unexpected = 0;
};

int __thiscall SinkSendChatMsg(HostServerSink* s, DWORD key, const void* target, int reserved, const char* html) {
    // The text is copied into the event, so the tests can compare it after the call has returned
    // and the library's buffer is gone.
    s->events.push_back({0, key, html, target, reserved});
    return 0;
}
int __thiscall SinkNotCalled(HostServerSink* s) {
    ++s->unexpected;
    return 0;
}
int __thiscall SinkSendNotice(HostServerSink* s, DWORD key, const char* text, const void* target) {
    s->events.push_back({2, key, text, target, 0});
    return 0;
}
int __thiscall SinkKickUser(HostServerSink* s, DWORD key) {
    s->events.push_back({4, key, "", nullptr, 0});
    return 0;
}
int __thiscall SinkOnIPDenied(HostServerSink* s, DWORD ip, int reserved) {
    s->events.push_back({5, ip, "", nullptr, reserved});
    return 0;
}
int __thiscall SinkOnIDDenied(HostServerSink* s, DWORD id, int reserved) {
    s->events.push_back({6, id, "", nullptr, reserved});
    return 0;
}
// The position in this array is the slot number, and it must agree with the number each function
// records. Slots 1 and 3 are the ones that count as unexpected.
void* g_serverSinkTable[7] = {
    reinterpret_cast<void*>(&SinkSendChatMsg), reinterpret_cast<void*>(&SinkNotCalled),
    reinterpret_cast<void*>(&SinkSendNotice),  reinterpret_cast<void*>(&SinkNotCalled),
    reinterpret_cast<void*>(&SinkKickUser),    reinterpret_cast<void*>(&SinkOnIPDenied),
    reinterpret_cast<void*>(&SinkOnIDDenied),
};

// --- a host's log sink ---------------------------------------------------
struct HostTextSink {
    explicit HostTextSink(void** t) : table(t) {}
    // First member for the same reason as in HostServerSink.
    void** table;
    std::vector<std::string> traces;
    COLORREF colour = 0;
    int size = 0;
    int unexpected = 0;
};
int __thiscall TextNotCalled(HostTextSink* s) {
    ++s->unexpected;
    return 0;
}
// Sits in slot 1, the only log slot these tests expect to be called. Colour and size keep the
// values of the latest trace only.
int __thiscall TextAddTrace(HostTextSink* s, const char* text, COLORREF colour, int size, int reserved) {
    s->traces.push_back(text);
    s->colour = colour;
    s->size = size;
    return 1;
}
void* g_textSinkTable[7] = {
    reinterpret_cast<void*>(&TextNotCalled), reinterpret_cast<void*>(&TextAddTrace),
    reinterpret_cast<void*>(&TextNotCalled), reinterpret_cast<void*>(&TextNotCalled),
    reinterpret_cast<void*>(&TextNotCalled), reinterpret_cast<void*>(&TextNotCalled),
    reinterpret_cast<void*>(&TextNotCalled),
};

// Global because the library holds on to the first log sink it is given. A sink local to one test
// would be gone while the library still called it.
HostTextSink g_log{g_textSinkTable};

// The host's target record: kind at 0, a member set at 12.
struct Target {
    int kind;
    // Four bytes of kind and these eight put count at offset 12 and ids at 16.
    BYTE host[8];
    int count;
    int ids[10];
};
struct Machine {
    DWORD unread, a, b, c;
};

}  // namespace

TEST(ChatDll, ExportsByNameAndOrdinal) {
    ASSERT_NE(Library(), nullptr);
    // The order matters: ordinal i + 1 must lead to the same function as names[i].
    const char* names[] = {"CreateChatChannelManager", "CreateChatServer", "CreateChatView", "CreateMsgFilter"};
    for (int i = 0; i < 4; ++i) {
        FARPROC byName = GetProcAddress(Library(), names[i]);
        FARPROC byOrdinal = GetProcAddress(Library(), MAKEINTRESOURCEA(i + 1));
        EXPECT_NE(byName, nullptr) << names[i];
        EXPECT_EQ(byName, byOrdinal) << names[i];
    }
    // Ordinal 5 must not exist, so an export added after the four fails here.
    EXPECT_EQ(GetProcAddress(Library(), MAKEINTRESOURCEA(5)), nullptr);
}

TEST(ChatDll, VersionRule) {
    // Neither null nor a real object, so the test can tell a pointer left alone from one that was
    // set to null.
    void* const untouched = reinterpret_cast<void*>(0x12345678);
    auto server = Export<CreateServerFn>("CreateChatServer");
    auto filter = Export<CreateFilterFn>("CreateMsgFilter");
    auto manager = Export<CreateManagerFn>("CreateChatChannelManager");
    auto view = Export<CreateViewFn>("CreateChatView");
    HostServerSink sink{g_serverSinkTable};
    // The refused versions include 0x10001, whose low word alone would be 1, a version the filter
    // test below uses with success. The whole 32 bits must therefore be compared.
    for (DWORD version : {3u, 0x10000u, 0x10001u}) {
        void* out = untouched;
        EXPECT_EQ(server(version, &out, &sink, nullptr, nullptr), 0);
        EXPECT_EQ(out, untouched);
        EXPECT_EQ(filter(version, &out), 0);
        EXPECT_EQ(out, untouched);
        EXPECT_EQ(manager(version, &out, nullptr, "C:\\data"), 0);
        EXPECT_EQ(out, untouched);
        EXPECT_EQ(view(version, &out, nullptr, nullptr, 0), 0);
        EXPECT_EQ(out, untouched);
    }
    // Version 0 is accepted as well as 2. Each accepted call must return 1 and replace the marker.
    for (DWORD version : {0u, 2u}) {
        void* out = untouched;
        EXPECT_EQ(server(version, &out, &sink, nullptr, nullptr), 1);
        ASSERT_NE(out, untouched);
        ASSERT_NE(out, nullptr);
        Slot<void>(out, SRV_RELEASE);
        out = untouched;
        EXPECT_EQ(filter(version, &out), 1);
        ASSERT_NE(out, nullptr);
        ASSERT_NE(out, untouched);
        Slot<void>(out, FLT_RELEASE);
        out = untouched;
        EXPECT_EQ(manager(version, &out, nullptr, "C:\\data"), 1);
        EXPECT_NE(out, untouched);
    }
}

TEST(ChatDll, WordFilterThroughSlots) {
    void* f = nullptr;
    ASSERT_EQ(Export<CreateFilterFn>("CreateMsgFilter")(1, &f), 1);
    // The extra parentheses keep the commas of the template arguments from being read as separate
    // macro arguments.
    EXPECT_EQ((Slot<int, const char*, int>(f, FLT_ADDWORD, "bad", 2)), 1);
    EXPECT_EQ((Slot<int, const char*, int>(f, FLT_ADDWORD, "gone", 3)), 1);
    EXPECT_EQ(Slot<int>(f, FLT_GETCOUNT), 2);
    char text[32] = "all gone here";
    // The result is the level given with the word, here 3 for "gone". The word's four letters are
    // cut out and the spaces on both sides stay, which leaves two in a row.
    EXPECT_EQ((Slot<int, char*, int>(f, FLT_FILTER, text, 32)), 3);
    EXPECT_STREQ(text, "all  here");
    char worse[32] = "bad";
    EXPECT_EQ((Slot<int, char*, int>(f, FLT_FILTER, worse, 32)), 2);
    EXPECT_EQ((Slot<int, const char*>(f, FLT_REMOVEWORD, "bad")), 1);
    // Removing a word that is no longer there reports 0.
    EXPECT_EQ((Slot<int, const char*>(f, FLT_REMOVEWORD, "bad")), 0);
    Slot<void>(f, FLT_CLEAR);
    EXPECT_EQ(Slot<int>(f, FLT_GETCOUNT), 0);
    Slot<void>(f, FLT_RELEASE);
}

TEST(ChatDll, PolicyServerThroughSlots) {
    void* filter = nullptr;
    ASSERT_EQ(Export<CreateFilterFn>("CreateMsgFilter")(2, &filter), 1);
    // Level 1 makes the server kick the sender and level 0 makes it ban the sender's id, as the
    // steps below show.
    Slot<int, const char*, int>(filter, FLT_ADDWORD, "kickme", 1);
    Slot<int, const char*, int>(filter, FLT_ADDWORD, "banme", 0);

    HostServerSink sink{g_serverSinkTable};
    void* srv = nullptr;
    ASSERT_EQ(Export<CreateServerFn>("CreateChatServer")(2, &srv, &sink, filter, &g_log), 1);
    ASSERT_NE(srv, nullptr);
    // The log sink got the constructor's line, in blue at 9 points.
    ASSERT_FALSE(g_log.traces.empty());
    EXPECT_EQ(g_log.traces.back(), "CChatServer::CChatServer()");
    // A COLORREF holds blue in its third byte, so 0xFF0000 is pure blue and not red.
    EXPECT_EQ(g_log.colour, 0xFF0000u);
    EXPECT_EQ(g_log.size, 9);

    // A second log sink is not taken: the first stays for the library's life.
    HostTextSink other{g_textSinkTable};
    void* second = nullptr;
    // Emptied so that the single trace counted below can only come from the second server. It
    // lands in g_log although that server was handed another sink.
    g_log.traces.clear();
    ASSERT_EQ(Export<CreateServerFn>("CreateChatServer")(0, &second, &sink, nullptr, &other), 1);
    EXPECT_TRUE(other.traces.empty());
    ASSERT_EQ(g_log.traces.size(), 1u);
    Slot<void>(second, SRV_RELEASE);

    BYTE info[80] = {};
    Machine machine{0xFFFFFFFF, 1, 2, 3};
    // The argument types are spelled out because they become the called function's signature. Key
    // 11 names the user in later calls and in the kick event, while 500 is the id that a ban
    // reports.
    Slot<void, DWORD, DWORD, const char*, DWORD, const BYTE*, const Machine*, BOOL>(
        srv, SRV_ADDUSER, 11, 500, "host user", 0x0100007F, info, &machine, TRUE);
    Slot<void, DWORD, const BYTE*>(srv, SRV_SETUSERINFO, 11, info);

    // A private line of a user who has just entered is judged and delivered.
    Target priv{};
    priv.kind = 1;
    const char* line = "hi <b>";
    // The length counts the terminating NUL: six characters and one make 7. The other lines sent
    // in this test are counted the same way.
    Slot<void, DWORD, const Target*, const char*, int>(srv, SRV_ONRECV, 11, &priv, line, 7);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].slot, 0);
    EXPECT_EQ(sink.events[0].a, 11u);
    // The sink must receive the host's own pointer, not the address of a copy.
    EXPECT_EQ(sink.events[0].target, &priv);
    EXPECT_EQ(sink.events[0].b, 0);
    EXPECT_EQ(sink.events[0].text, "hi &lt;b&gt;");
    sink.events.clear();

    // A public line of a fresh user: the notice, to the host's own target.
    Target pub{};
    // Kind 0 makes the line public. Only the notice in slot 2 may arrive; a slot 0 event beside it
    // would mean that the line went out too.
    Slot<void, DWORD, const Target*, const char*, int>(srv, SRV_ONRECV, 11, &pub, "x", 2);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].slot, 2);
    EXPECT_EQ(sink.events[0].text, "对不起,进入大厅 5 秒钟后才能发言!");
    EXPECT_EQ(sink.events[0].target, &pub);
    sink.events.clear();

    // Kick word: notice, kick, and the line still goes out.
    Sleep(1100);
    Slot<void, DWORD, const Target*, const char*, int>(srv, SRV_ONRECV, 11, &priv, "kickme", 7);
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0].slot, 2);
    EXPECT_EQ(sink.events[1].slot, 4);
    EXPECT_EQ(sink.events[1].a, 11u);
    EXPECT_EQ(sink.events[2].slot, 0);
    sink.events.clear();

    // Ban word: the host hears of the banned id.
    Slot<void, DWORD, const Target*, const char*, int>(srv, SRV_ONRECV, 11, &priv, "banme", 6);
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0].slot, 6);
    EXPECT_EQ(sink.events[0].a, 500u);
    EXPECT_EQ(sink.events[0].b, 0);
    EXPECT_EQ(sink.events[1].text, "你的id被封了");
    EXPECT_EQ(sink.events[2].slot, 4);
    sink.events.clear();

    // Bans through the host's own calls.
    EXPECT_EQ((Slot<int, DWORD, DWORD, BOOL>(srv, SRV_SETDENIEDID, 500, 0, FALSE)), 1);
    g_log.traces.clear();
    EXPECT_EQ((Slot<int, DWORD, DWORD, BOOL>(srv, SRV_SETDENIEDID, 500, 0, FALSE)), 0);
    ASSERT_EQ(g_log.traces.size(), 1u);
    EXPECT_EQ(g_log.traces[0], "CMyContainer::RemoveKey() Error,key not found");
    // None of the users in this test has this address, so banning it and lifting the ban leaves
    // the other steps alone.
    EXPECT_EQ((Slot<int, DWORD, DWORD, BOOL>(srv, SRV_SETDENIEDIP, 0x0200007F, 60000, TRUE)), 1);
    EXPECT_EQ((Slot<int, DWORD, DWORD, BOOL>(srv, SRV_SETDENIEDIP, 0x0200007F, 0, FALSE)), 1);

    // Ten lines of one address within 2 s: the address is banned.
    for (DWORD k = 100; k < 111; ++k)
        Slot<void, DWORD, DWORD, const char*, DWORD, const BYTE*, const Machine*, BOOL>(
            srv, SRV_ADDUSER, k, k, "u", 0x0300007F, info, nullptr, TRUE);
    // Eleven users share one address and send at most two lines each, so the denial looked for
    // below is the one for the address, not for any single id.
    for (DWORD k = 100; k < 111; ++k)
        Slot<void, DWORD, const Target*, const char*, int>(srv, SRV_ONRECV, k, &priv, "first", 6);
    Sleep(1100);
    // Drops what the first round caused: the denial has to come during the second.
    sink.events.clear();
    for (DWORD k = 100; k < 110; ++k)
        Slot<void, DWORD, const Target*, const char*, int>(srv, SRV_ONRECV, k, &priv, "again", 6);
    bool ipDenied = false;
    // The second round may raise other events too, so the loop searches for one denial of this
    // address and does not rely on its position.
    for (const Event& e : sink.events) ipDenied |= e.slot == 5 && e.a == 0x0300007F && e.b == 0;
    EXPECT_TRUE(ipDenied);

    Slot<void, DWORD, DWORD>(srv, SRV_SETPERMISSION, 0, 0);
    EXPECT_EQ(Slot<DWORD>(srv, SRV_GETPERMISSION), 0u);
    // Once the user is removed, a line under the old key must cause no event of any kind, not even
    // a notice. "gone" is an ordinary word here, as this filter was given only "kickme" and
    // "banme".
    Slot<void, DWORD>(srv, SRV_REMOVEUSER, 11);
    sink.events.clear();
    Slot<void, DWORD, const Target*, const char*, int>(srv, SRV_ONRECV, 11, &priv, "gone", 5);
    EXPECT_TRUE(sink.events.empty());

    // Covers all the steps above: a library that used a different slot order would have reached
    // one of the counting functions.
    EXPECT_EQ(sink.unexpected, 0);
    EXPECT_EQ(g_log.unexpected, 0);
    // The server goes first because it was given the filter when it was created, so the filter has
    // to outlast it.
    Slot<void>(srv, SRV_RELEASE);
    Slot<void>(filter, FLT_RELEASE);
}
