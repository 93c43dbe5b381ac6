// CSafeLink over our CGameLink against the native stand-in server on
// loopback (started by gamelink-wine-test.sh with --burst 10000 and a pause
// before it reads from a new client, address in
// argv[1]). The notify windows read one command per notification, as the
// side panel does.
#include <winsock2.h>

#include "Hollen.h"
#include "SafeLink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CommandReader.h"
#include "PumpMessages.h"
#include "SentDialogEnd.h"

namespace {

std::string g_server;
const int kBurst = 10000;
const DWORD kPumpLimitMs = 30000;

struct Received {
    unsigned char command;
    std::string payload;
};

// What one notify window saw.
struct Probe {
    CSafeLink* safe = nullptr;
    CGameLink* raw = nullptr;
    std::vector<Received> got;
    int dataNotes = 0;
    int closedNotes = 0;
    int recvFailures = 0;
    int bufferSize = GAMELINK_MAX_DATA;  // what the reader offers RecvCmd
    bool hold = false;                   // notifications are counted, nothing is read (as under a box)
    HWND window = nullptr;
};

void ReadOne(Probe* p) {
    unsigned char command = 0;
    char buffer[GAMELINK_MAX_DATA];
    int length = p->bufferSize;
    int r;
    if (p->safe) {
        r = p->safe->RecvCmd(command, buffer, &length);
    } else {
        r = p->raw->RecvCmd(command, buffer, length);
    }
    if (r == 0) {
        p->got.push_back({command, std::string(buffer, (size_t)length)});
    } else {
        ++p->recvFailures;
    }
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Probe* p = reinterpret_cast<Probe*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_GAMELINK_NOTIFY && p) {
        if (lParam == GAMELINK_DATA) {
            ++p->dataNotes;
            if (!p->hold) ReadOne(p);
        } else if (lParam == GAMELINK_CLOSED) {
            ++p->closedNotes;
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeWindow(Probe* p) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc;
        std::memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = ProbeProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LinkTestProbe";
        RegisterClassA(&wc);
        registered = true;
    }
    HWND w = CreateWindowExA(0, "LinkTestProbe", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(p));
    p->window = w;
    return w;
}

template <class F>
bool PumpUntil(F done, DWORD limitMs = kPumpLimitMs) {
    return testing_support::PumpUntil(done, limitMs);
}

WORD Word(const std::string& s, size_t at) {
    return (WORD)((unsigned char)s[at] | ((unsigned char)s[at + 1] << 8));
}

bool HasSequence(const Probe& p, size_t count) { return p.got.size() >= count; }

// The join: 1, the 2 of each member present, our own 2, 30, then the burst.
void ExpectJoin(const Probe& p, size_t membersBefore, WORD* myId) {
    ASSERT_GE(p.got.size(), 3 + membersBefore + kBurst);
    ASSERT_EQ(p.got[0].command, 1);
    ASSERT_EQ(p.got[0].payload.size(), 34u);
    *myId = Word(p.got[0].payload, 0);
    for (size_t i = 0; i < membersBefore; ++i) {
        EXPECT_EQ(p.got[1 + i].command, 2);
        EXPECT_EQ(p.got[1 + i].payload.size(), 95u);
        EXPECT_NE(Word(p.got[1 + i].payload, 0), *myId);
    }
    const Received& own = p.got[1 + membersBefore];
    EXPECT_EQ(own.command, 2);
    EXPECT_EQ(Word(own.payload, 0), *myId);
    EXPECT_EQ(own.payload.compare(2, 32, p.got[0].payload, 2, 32), 0);  // same name as in 1
    EXPECT_EQ(p.got[2 + membersBefore].command, 30);
    EXPECT_TRUE(p.got[2 + membersBefore].payload.empty());
    // The burst arrives whole and in order.
    for (int i = 0; i < kBurst; ++i) {
        const Received& r = p.got[3 + membersBefore + (size_t)i];
        ASSERT_EQ(r.command, 13) << i;
        ASSERT_EQ(r.payload.size(), 4u);
        DWORD index;
        std::memcpy(&index, r.payload.data(), 4);
        ASSERT_EQ(index, (DWORD)i);
    }
}

TEST(GameLinkWine, RoomConversationOverTheKeyedLink) {
    Probe a, b;
    CSafeLink linkA, linkB;
    a.safe = &linkA;
    b.safe = &linkB;
    HWND wa = MakeWindow(&a), wb = MakeWindow(&b);

    ASSERT_EQ(linkA.Connect(g_server.c_str(), wa), 1);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, wa, WM_GAMELINK_NOTIFY, WM_GAMELINK_NOTIFY, PM_NOREMOVE));
    ASSERT_TRUE(PumpUntil([&] { return HasSequence(a, 3 + kBurst); }));
    WORD idA = 0;
    ExpectJoin(a, 0, &idA);

    ASSERT_EQ(linkB.Connect(g_server.c_str(), wb), 1);
    ASSERT_TRUE(PumpUntil([&] { return HasSequence(b, 4 + kBurst) && HasSequence(a, 4 + kBurst); }));
    WORD idB = 0;
    ExpectJoin(b, 1, &idB);
    EXPECT_EQ(Word(b.got[1].payload, 0), idA);
    // The others hear of the newcomer.
    EXPECT_EQ(a.got[3 + kBurst].command, 2);
    EXPECT_EQ(Word(a.got[3 + kBurst].payload, 0), idB);

    // Chat to everyone comes back to the sender as 15, byte for byte.
    const char text[] = "\xC4\xE3\xBA\xC3 hello";  // GBK text
    std::string chat = std::string("\xFF\xFF\x12\x34\x56", 5) + text;
    size_t beforeA = a.got.size(), beforeB = b.got.size();
    ASSERT_EQ(linkA.SendCmd(16, chat.data(), (int)chat.size()), 0);
    ASSERT_TRUE(PumpUntil([&] { return a.got.size() > beforeA && b.got.size() > beforeB; }));
    std::string echo = std::string(1, (char)LOBYTE(idA)) + std::string(1, (char)HIBYTE(idA)) + chat;
    EXPECT_EQ(a.got[beforeA].command, 15);
    EXPECT_EQ(a.got[beforeA].payload, echo);
    EXPECT_EQ(b.got[beforeB].command, 15);
    EXPECT_EQ(b.got[beforeB].payload, echo);

    // Every notification read exactly one command.
    EXPECT_EQ(a.dataNotes, (int)a.got.size());
    EXPECT_EQ(b.dataNotes, (int)b.got.size());
    EXPECT_EQ(a.recvFailures + b.recvFailures, 0);

    // Our own close: no lParam 2; the others see us leave.
    beforeA = a.got.size();
    linkB.CloseConnect();
    EXPECT_FALSE(linkB.IsConnectOK());
    ASSERT_TRUE(PumpUntil([&] { return a.got.size() > beforeA; }));
    EXPECT_EQ(a.got[beforeA].command, 3);
    EXPECT_EQ(Word(a.got[beforeA].payload, 0), idB);
    testing_support::PumpMessages(500);
    EXPECT_EQ(b.closedNotes, 0);
    EXPECT_EQ(a.closedNotes, 0);
    EXPECT_TRUE(linkA.IsConnectOK());

    linkA.CloseConnect();
    testing_support::PumpMessages(200);
    EXPECT_EQ(a.closedNotes, 0);
    DestroyWindow(wa);
    DestroyWindow(wb);
}

TEST(GameLinkWine, ABurstWaitsWhileTheNotificationsAreHeldAndThenComesWholeAndInOrder) {
    Probe p;
    CSafeLink link;
    p.safe = &link;
    p.hold = true;
    HWND w = MakeWindow(&p);
    ASSERT_EQ(link.Connect(g_server.c_str(), w), 1);
    // The join and the burst (more than the link reads ahead) arrive while
    // nothing is read: one notification stays outstanding.
    testing_support::PumpMessages(2000);
    EXPECT_EQ(p.dataNotes, 1);
    EXPECT_TRUE(p.got.empty());
    EXPECT_TRUE(link.IsConnectOK());
    // The reader takes the waiting command itself (as the side panel does
    // after a yield); every read is notified again, and reading from the
    // socket resumes by itself as the link drains.
    p.hold = false;
    ReadOne(&p);
    ASSERT_TRUE(PumpUntil([&] { return HasSequence(p, 3 + kBurst); }));
    WORD id = 0;
    ExpectJoin(p, 0, &id);
    EXPECT_EQ(p.recvFailures, 0);
    EXPECT_EQ(p.closedNotes, 0);
    link.CloseConnect();
    DestroyWindow(w);
}

TEST(GameLinkWine, AnIdentityAfterTheServerNamesTheUser) {
    Probe p;
    CSafeLink link;
    p.safe = &link;
    HWND w = MakeWindow(&p);
    CSafeLink bad;
    EXPECT_EQ(bad.Connect((g_server + " two words").c_str(), w), 0);
    ASSERT_EQ(link.Connect((g_server + " alice").c_str(), w), 1);
    ASSERT_TRUE(PumpUntil([&] { return !p.got.empty(); }));
    ASSERT_EQ(p.got[0].command, 1);
    EXPECT_EQ(std::string(p.got[0].payload.data() + 2), "alice");
    link.CloseConnect();
    testing_support::PumpMessages(200);
    DestroyWindow(w);
}

TEST(GameLinkWine, WrongKeyWordMakesTheServerClose) {
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "the server closes while the notifications are held" : "read as it comes");
        Probe c;
        CGameLink link;
        c.raw = &link;
        c.hold = hold;
        HWND w = MakeWindow(&c);
        ASSERT_NE(link.ConnectServer(g_server.c_str(), w), 0);
        const char keys[4] = {0x11, 0x22, 0x33, 0x44};
        ASSERT_EQ(link.SendCmd(239, keys, 4), 0);
        const char frame[5] = {0x12, 0x22, 'b', 'a', 'd'};  // key word 0x2212, not 0x2211
        ASSERT_EQ(link.SendCmd(16, frame, 5), 0);
        if (hold) {
            // The close comes while the link has read all it may.
            testing_support::PumpMessages(3000);
            EXPECT_EQ(c.closedNotes, 0);
            c.hold = false;
            ReadOne(&c);
        }
        ASSERT_TRUE(PumpUntil([&] { return c.closedNotes > 0; }));
        // What the server sent before closing was all read first: the whole
        // burst (key word and scrambled index each), after it at most the
        // leave notices of earlier tests' connections, which the server may
        // see go only now.
        ASSERT_GE(c.got.size(), 3u + kBurst);
        size_t burst = 0, last = 0;
        for (size_t i = 0; i < c.got.size(); ++i) {
            if (c.got[i].command == 13 && c.got[i].payload.size() == 6u) {
                ++burst;
                last = i;
            }
        }
        EXPECT_EQ(burst, (size_t)kBurst);
        for (size_t i = last + 1; i < c.got.size(); ++i) EXPECT_EQ(c.got[i].command, 3) << i;
        EXPECT_EQ(c.recvFailures, 0);
        testing_support::PumpMessages(500);
        EXPECT_EQ(c.closedNotes, 1);
        EXPECT_FALSE(link.IsConnectOK());
        EXPECT_NE(link.SendCmd(16, frame, 5), 0);
        DestroyWindow(w);
    }
}

TEST(GameLinkWine, QueuedSendsReachTheServerWholeAndInOrder) {
    Probe p;
    CSafeLink link;
    p.safe = &link;
    HWND w = MakeWindow(&p);
    ASSERT_EQ(link.Connect(g_server.c_str(), w), 1);
    // Far more than the socket takes at once, without pumping: the rest is
    // queued. A lost or reordered byte would break the key chain and the
    // server would close instead of answering the chat below.
    std::string block(4000, '\x5A');
    for (int i = 0; i < 5000; ++i) {
        block[0] = (char)i;
        ASSERT_EQ(link.SendCmd(13, block.data(), (int)block.size()), 0) << i;
    }
    std::string chat = std::string("\xFF\xFF\x01\x02\x03", 5) + "after the queue";
    ASSERT_EQ(link.SendCmd(16, chat.data(), (int)chat.size()), 0);
    ASSERT_TRUE(PumpUntil([&] { return (!p.got.empty() && p.got.back().command == 15) || p.closedNotes > 0; }));
    EXPECT_EQ(p.closedNotes, 0);
    EXPECT_EQ(p.got.back().payload.substr(2), chat);
    link.CloseConnect();
    DestroyWindow(w);
}

TEST(GameLinkWine, CommandLongerThanTheReadersBufferClosesTheLink) {
    Probe p;
    CGameLink link;
    p.raw = &link;
    p.bufferSize = 8;  // the first command (1) is 36 bytes with its key word
    HWND w = MakeWindow(&p);
    ASSERT_NE(link.ConnectServer(g_server.c_str(), w), 0);
    const char keys[4] = {0, 0, 0, 0};
    ASSERT_EQ(link.SendCmd(239, keys, 4), 0);
    ASSERT_TRUE(PumpUntil([&] { return p.closedNotes > 0; }));
    testing_support::PumpMessages(300);
    EXPECT_EQ(p.recvFailures, 1);
    EXPECT_TRUE(p.got.empty());
    EXPECT_EQ(p.closedNotes, 1);
    EXPECT_FALSE(link.IsConnectOK());
    DestroyWindow(w);
}

TEST(GameLinkWine, ClosedPortFailsAtOnce) {
    // A port nobody listens on: bound, never listened, then closed.
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = inet_addr("127.0.0.1");
    ASSERT_EQ(bind(s, (sockaddr*)&addr, sizeof addr), 0);
    int size = sizeof addr;
    getsockname(s, (sockaddr*)&addr, &size);
    closesocket(s);
    char server[32];
    wsprintfA(server, "127.0.0.1:%u", (unsigned)ntohs(addr.sin_port));

    Probe p;
    CSafeLink link;
    p.safe = &link;
    HWND w = MakeWindow(&p);
    DWORD start = GetTickCount();
    EXPECT_EQ(link.Connect(server, w), 0);
    // Refused, not timed out: far below the link's connect timeout of 5 s.
    EXPECT_LT(GetTickCount() - start, 2500u);
    EXPECT_FALSE(link.IsConnectOK());
    testing_support::PumpMessages(200);
    EXPECT_EQ(p.dataNotes + p.closedNotes, 0);
    for (const char* bad : {"", "127.0.0.1", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:70000", ":80", "127.0.0.1:8x"})
        EXPECT_EQ(link.Connect(bad, w), 0) << bad;
    DestroyWindow(w);
    WSACleanup();
}

// A loopback listener of the test's own on the raw wire: what it sends, and
// when, is up to the test.
class CLocalServer {
public:
    CLocalServer() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr;
        std::memset(&addr, 0, sizeof addr);
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = inet_addr("127.0.0.1");
        int size = sizeof addr;
        if (bind(m_listener, (sockaddr*)&addr, sizeof addr) == 0 && listen(m_listener, 1) == 0 &&
            getsockname(m_listener, (sockaddr*)&addr, &size) == 0) {
            char text[32];
            wsprintfA(text, "127.0.0.1:%u", (unsigned)ntohs(addr.sin_port));
            m_address = text;
        }
    }
    ~CLocalServer() {
        Close();
        if (m_listener != INVALID_SOCKET) closesocket(m_listener);
        WSACleanup();
    }
    const std::string& Address() const { return m_address; }
    bool Accept() {
        m_conn = accept(m_listener, nullptr, nullptr);
        return m_conn != INVALID_SOCKET;
    }
    void Send(unsigned char command, const std::string& data) {
        std::string wire;
        AppendWireCommand(wire, command, data.data(), (int)data.size());
        send(m_conn, wire.data(), (int)wire.size(), 0);
    }
    void Close() {
        if (m_conn != INVALID_SOCKET) closesocket(m_conn);
        m_conn = INVALID_SOCKET;
    }

private:
    SOCKET m_listener = INVALID_SOCKET, m_conn = INVALID_SOCKET;
    std::string m_address;
};

// Each of the socket's events comes once until a call renews it (FD_READ
// after a recv; FD_CLOSE never), and a dialog's loop drops the posted
// message it fetched as it ended from a sent message. The next read after
// the loop finds the connection going again: the data that waits, in
// order, further events, and the close.
TEST(GameLinkWine, ASocketEventThatADialogDropsIsMadeGoodByTheNextRead) {
    CLocalServer server;
    ASSERT_FALSE(server.Address().empty());
    Probe p;
    CGameLink link;
    p.raw = &link;
    HWND w = MakeWindow(&p);
    ASSERT_NE(link.ConnectServer(server.Address().c_str(), w), 0);
    ASSERT_TRUE(server.Accept());
    server.Send(27, "one");
    ASSERT_TRUE(PumpUntil([&] { return p.got.size() == 1; }));
    auto box = [] { MessageBoxA(nullptr, "box", "box", MB_OK); };

    // The event of "two" is queued as the box ends, and dropped with it.
    ASSERT_TRUE(testing_support::CSentDialogEnd::Run(box, [&] {
        server.Send(27, "two");
        Sleep(300);
    }, false));
    testing_support::PumpMessages(500);
    ASSERT_EQ(p.got.size(), 1u) << "the box's loop dropped no event here: the case did not arise";
    server.Send(27, "three");  // no event comes for it either
    testing_support::PumpMessages(500);
    ASSERT_EQ(p.got.size(), 1u);
    EXPECT_EQ(p.dataNotes, 1);
    ReadOne(&p);  // what a reader does after a loop
    ASSERT_TRUE(PumpUntil([&] { return p.got.size() == 3; }));
    EXPECT_EQ(p.got[1].payload, "two");
    EXPECT_EQ(p.got[2].payload, "three");
    server.Send(27, "four");  // events come again
    ASSERT_TRUE(PumpUntil([&] { return p.got.size() == 4; }));
    EXPECT_EQ(p.got[3].payload, "four");
    EXPECT_EQ(p.recvFailures, 0);

    // The server's close as a box ends: its event goes too.
    ASSERT_TRUE(testing_support::CSentDialogEnd::Run(box, [&] {
        server.Close();
        Sleep(300);
    }, false));
    testing_support::PumpMessages(500);
    ASSERT_EQ(p.closedNotes, 0) << "the box's loop dropped no event here: the case did not arise";
    EXPECT_TRUE(link.IsConnectOK());
    ReadOne(&p);
    ASSERT_TRUE(PumpUntil([&] { return p.closedNotes > 0; }));
    testing_support::PumpMessages(300);
    EXPECT_EQ(p.closedNotes, 1);
    EXPECT_EQ(p.recvFailures, 1);  // that read found nothing
    EXPECT_FALSE(link.IsConnectOK());
    EXPECT_EQ(p.got.size(), 4u);
    DestroyWindow(w);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s host:port (of the stand-in server, started with --burst %d)\n", argv[0], kBurst);
        return 2;
    }
    g_server = argv[1];
    return RUN_ALL_TESTS();
}
