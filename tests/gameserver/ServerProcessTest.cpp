// The stand-in server's program over real loopback sockets: the keyed link of
// CSafeLink over a plain socket transport, closes that deliver what was sent
// before them, and its one line per connection event.
#include "ClientCommands.h"
#include "CommandReader.h"
#include "RoomCommands.h"
#include "SafeLink.h"
#include "UserRecords.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Handed to posix_spawn so that the server inherits the test's environment. POSIX leaves the
// declaration to the program.
extern char** environ;

namespace {

// The budget for one RecvCmd call, however many reads it takes, and for the server's port line in
// SetUp.
const int kWaitMs = 5000;
const int kClosed = -3;
const int kTimedOut = -2;

// A blocking loopback socket with the platform link's wire format.
class CSocketTransport : public ILinkTransport {
public:
    explicit CSocketTransport(int port) : m_port(port) {}
    ~CSocketTransport() override { CloseConnect(); }

    // Returns 1 when connected and 0 when not. Both arguments are ignored: the address is the
    // loopback one and the port is the constructor's, which is why the tests pass "" and nullptr.
    int ConnectServer(const char*, HWND) override {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons((uint16_t)m_port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(m_fd, (sockaddr*)&addr, sizeof addr) != 0) {
            CloseConnect();
            return 0;
        }
        return 1;
    }
    int SendCmd(unsigned char command, const char* data, int length) override {
        std::string wire;
        if (m_fd < 0 || !AppendWireCommand(wire, command, data, length)) return -1;
        // MSG_NOSIGNAL turns a write to a connection the server has closed into -1; without it
        // SIGPIPE would end the whole test program. A short write counts as a failure too.
        return send(m_fd, wire.data(), wire.size(), MSG_NOSIGNAL) == (ssize_t)wire.size() ? 0 : -1;
    }
    // On entry length is the room in buffer, on return the payload's size, so a caller must set it
    // again before each call. Returns 0 for a command and a negative value otherwise.
    int RecvCmd(unsigned char& command, char* buffer, int& length) override {
        // The deadline is fixed once, so bytes that trickle in without completing a command do not
        // extend the wait.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        // Complete commands already buffered are handed out before m_eof is looked at. Commands
        // that arrive together with the close are therefore all delivered, and kClosed comes only
        // when none is left; the kick tests depend on this.
        while (!m_reader.HasCommand()) {
            if (m_fd < 0 || m_eof) return kClosed;
            int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                           .count();
            pollfd p{m_fd, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0) return kTimedOut;
            char bytes[65536];
            ssize_t n = recv(m_fd, bytes, sizeof bytes, 0);
            // An orderly close and a socket error are treated alike. The loop then returns kClosed
            // at its next check.
            if (n <= 0) {
                m_eof = true;
                continue;
            }
            if (!m_reader.Append(bytes, (size_t)n)) return -4;
        }
        // Checked before Pop, so a command too large for the buffer is not copied.
        if (m_reader.WaitingLength() > length) return -5;
        m_reader.Pop(command, buffer, length);
        return 0;
    }
    int IsConnectOK() override { return m_fd >= 0 && !m_eof; }
    void CloseConnect() override {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

private:
    int m_port;
    int m_fd = -1;
    // Set by the first recv that yields nothing and not reset by ConnectServer, so one object
    // serves one connection.
    bool m_eof = false;
    CCommandReader m_reader;
};

// Gives each test a server process of its own, reached through its port, a pipe to its stdin and a
// log file that holds its stderr.
class ServerProcess : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/gameserver-test.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        // Stored at once because TearDown runs even when a later assertion ends SetUp. The initial
        // -1 and empty values of the members tell it what there is to release.
        m_dir = dir;
        m_log = m_dir + "/server.log";
        int out[2], in[2];
        ASSERT_EQ(pipe(out), 0);
        ASSERT_EQ(pipe(in), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        // If the child kept the write end of its own stdin, it would not see end of input when the
        // test closes m_control.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addopen(&actions, 2, m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const char* argv[] = {GAMESERVER_BINARY, "--port", "0", "--seed", "5", nullptr};
        ASSERT_EQ(posix_spawn(&m_pid, GAMESERVER_BINARY, &actions, nullptr, (char**)argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy closed, a server that dies before printing makes the pipe hang
        // up: poll returns, read gives 0 and the test fails without the full wait.
        close(out[1]);
        close(in[0]);
        m_control = in[1];
        pollfd p{out[0], POLLIN, 0};
        ASSERT_GT(poll(&p, 1, kWaitMs), 0) << "the server printed no port";
        char line[64] = {};
        ASSERT_GT(read(out[0], line, sizeof line - 1), 0);
        close(out[0]);
        ASSERT_EQ(std::sscanf(line, "port %d", &m_port), 1) << line;
    }
    void TearDown() override {
        if (m_control >= 0) close(m_control);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_dir.empty()) {
            unlink(m_log.c_str());
            rmdir(m_dir.c_str());
        }
    }
    std::string Log() {
        std::ifstream in(m_log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // One test control line to the server's stdin.
    void Control(const std::string& line) {
        std::string l = line + "\n";
        ASSERT_EQ(write(m_control, l.data(), l.size()), (ssize_t)l.size());
    }
    // "quit", then the server's wait status once it has ended (-1 when it did not).
    int Quit() {
        Control("quit");
        int status = -1;
        // Up to 100 polls 50 ms apart, about 5 seconds. If the server is still running then,
        // status remains -1, which WIFEXITED reports as not exited.
        for (int i = 0; i < 100 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) usleep(50000);
        // Once waited for, the pid may be given to another process, so TearDown must not signal
        // it.
        m_pid = -1;
        return status;
    }

    pid_t m_pid = -1;
    int m_control = -1;
    int m_port = 0;
    std::string m_dir;
    std::string m_log;
};

struct Client {
    explicit Client(int port) : net(port), link(net) {}
    // Reads commands until one of this kind; false when the link ends or times out first.
    bool ReadUntil(unsigned char want, std::string* payload = nullptr) {
        // Commands passed over are consumed and only their kinds are kept in seen, so successive
        // calls must ask for kinds in the order the server sends them. Asking for 0, which the
        // tests do not expect to arrive, reads on until the link fails; last then tells a close
        // from a timeout.
        for (;;) {
            unsigned char command;
            char data[kSafeLinkMaxPayload];
            int n = 0;
            last = link.RecvCmd(command, data, &n);
            if (last != 0) return false;
            seen.push_back(command);
            if (command == want) {
                if (payload) payload->assign(data, (size_t)n);
                return true;
            }
        }
    }
    // Declared ahead of link because members are built in this order: link is given a finished
    // transport and is destroyed before it.
    CSocketTransport net;
    CSafeLink link;
    std::vector<unsigned char> seen;
    int last = 0;
};

// a joins, then b, and a hears of b; *name is a's name.
void JoinTwo(Client& a, Client& b, std::string* name) {
    ASSERT_EQ(a.link.Connect("", nullptr), 1);
    std::string mine;
    ASSERT_TRUE(a.ReadUntil(kServerMyInfo, &mine));
    ASSERT_TRUE(a.ReadUntil(kServerEnterComplete));
    ASSERT_EQ(b.link.Connect("", nullptr), 1);
    ASSERT_TRUE(b.ReadUntil(kServerEnterComplete));
    ASSERT_TRUE(a.ReadUntil(kServerUserEnter));  // b's arrival
    // Assigned last: a failed ASSERT returns only from this helper, so callers check for an empty
    // name. The name follows the two id bytes, and strnlen bounds it should no terminator be
    // there.
    name->assign(mine.data() + 2, strnlen(mine.data() + 2, kUserNameSize));
}

TEST_F(ServerProcess, KickedClientReadsEverythingBeforeTheClose) {
    Client a(m_port), b(m_port);
    ASSERT_EQ(a.link.Connect("", nullptr), 1);
    ASSERT_TRUE(a.ReadUntil(kServerEnterComplete));
    ASSERT_EQ(b.link.Connect("", nullptr), 1);
    std::string mine;
    ASSERT_TRUE(b.ReadUntil(kServerMyInfo, &mine));
    ASSERT_TRUE(b.ReadUntil(kServerEnterComplete));
    ASSERT_TRUE(a.ReadUntil(kServerUserEnter));  // b's arrival

    ClientCommand kick;
    // The id is the payload's first two bytes, low byte first: E9 03 gives 0x03E9. Without the
    // unsigned casts a byte such as E9 would sign-extend and overwrite the high byte.
    ASSERT_TRUE(BuildKick(&kick, (WORD)((unsigned char)mine[0] | ((unsigned char)mine[1] << 8))));
    ASSERT_EQ(SendClientCommand(a.link, kick), 0);
    // Leaves only what arrives after the joining, so the comparison below is exact in both content
    // and order.
    b.seen.clear();
    EXPECT_FALSE(b.ReadUntil(0));  // reads on to the end of the link
    EXPECT_EQ(b.last, kClosed);
    EXPECT_EQ(b.seen, (std::vector<unsigned char>{kServerSeatRefused, kServerUserLeave}));
    EXPECT_TRUE(a.ReadUntil(kServerUserLeave));
}

TEST_F(ServerProcess, TestControlsOnStdinKickByNameAndQuit) {
    Client a(m_port), b(m_port);
    std::string name;
    JoinTwo(a, b, &name);
    ASSERT_FALSE(name.empty());

    Control("notice hello");
    std::string notice;
    ASSERT_TRUE(b.ReadUntil(kServerNoticeText, &notice));
    EXPECT_EQ("hello", notice);
    Control("kick " + name);
    a.seen.clear();
    EXPECT_FALSE(a.ReadUntil(0));
    EXPECT_EQ(a.last, kClosed);
    // A search and not an exact comparison, because a has not read the earlier notice and it may
    // stand in seen too.
    EXPECT_NE(std::find(a.seen.begin(), a.seen.end(), kServerSeatRefused), a.seen.end());
    EXPECT_TRUE(b.ReadUntil(kServerUserLeave));

    int status = Quit();
    ASSERT_TRUE(WIFEXITED(status)) << "the server ends on quit";
    EXPECT_EQ(0, WEXITSTATUS(status));
    std::string log = Log();
    EXPECT_NE(log.find("control: kicked " + name), std::string::npos) << log;
    EXPECT_NE(log.find("control: quit"), std::string::npos) << log;
}

TEST_F(ServerProcess, FloodControlSendsNumberedSystemLinesToOneMemberAndSaysWhenTheyAreWritten) {
    Client a(m_port), b(m_port);
    std::string name;
    JoinTwo(a, b, &name);
    ASSERT_FALSE(name.empty());

    const int kLines = 3000;  // far more than the socket takes at once
    Control("flood " + name + " " + std::to_string(kLines));
    // Sent without waiting for the flood, to show that a later command does not overtake lines
    // still queued.
    Control("notice after");
    for (int k = 1; k <= kLines; ++k) {
        std::string text;
        ASSERT_TRUE(a.ReadUntil(kServerSystemText, &text)) << k;
        ASSERT_EQ("flood line " + std::to_string(k) + " of " + std::to_string(kLines), text);
    }
    std::string notice;
    a.seen.clear();
    ASSERT_TRUE(a.ReadUntil(kServerNoticeText, &notice));
    EXPECT_EQ(a.seen, std::vector<unsigned char>{kServerNoticeText});  // nothing else in between
    // The other member gets only the notice.
    b.seen.clear();
    // b has read nothing since joining, so a flood line sent to it by mistake would show up ahead
    // of the notice.
    ASSERT_TRUE(b.ReadUntil(kServerNoticeText));
    EXPECT_EQ(b.seen, std::vector<unsigned char>{kServerNoticeText});

    Control("flood nobody 5");
    Control("flood " + name + " 0");
    // Control lines are handled in order, so by the time the server has quit both refusals above
    // are in the log.
    Quit();
    std::string log = Log();
    EXPECT_NE(log.find("control: flood of 3000 lines queued for " + name), std::string::npos) << log;
    EXPECT_NE(log.find("flood of 3000 lines written"), std::string::npos) << log;
    EXPECT_NE(log.find("control: no user nobody"), std::string::npos) << log;
    EXPECT_NE(log.find("control: usage: flood"), std::string::npos) << log;
}

TEST_F(ServerProcess, WrongKeyWordEndsTheConnectionAndEachEventIsOneLine) {
    // Uses the bare transport because the test must write the key exchange itself, with a wrong
    // word in it.
    CSocketTransport raw(m_port);
    ASSERT_EQ(raw.ConnectServer("", nullptr), 1);
    ASSERT_EQ(raw.SendCmd(239, "\x01\x00\x02\x00", 4), 0);
    ASSERT_EQ(raw.SendCmd(16, "\x02\x00zz", 4), 0);  // key word 2, not 1
    unsigned char command;
    char data[kWireMaxData];
    int results[8];
    int n = 0;
    for (; n < 8; ++n) {
        // Reset on each pass because RecvCmd overwrites it; otherwise a short command would make
        // the next longer one fail with -5.
        int length = sizeof data;
        results[n] = raw.RecvCmd(command, data, length);
        if (results[n] != 0) break;
    }
    // Must come before results[n] is read: n is 8 when no call failed, one past the array. Here
    // results[0] to [2] are 0 and results[3] is the close.
    ASSERT_LT(n, 8);
    EXPECT_EQ(n, 3);  // 1, own 2, 30
    EXPECT_EQ(results[n], kClosed);

    // A client that never sends the key exchange.
    CSocketTransport mute(m_port);
    ASSERT_EQ(mute.ConnectServer("", nullptr), 1);
    ASSERT_EQ(mute.SendCmd(16, "\x00\x00", 2), 0);
    int length = sizeof data;
    EXPECT_EQ(mute.RecvCmd(command, data, length), kClosed);

    // Read while the server is still running, so the checks count on each line being written
    // before the client sees its connection close.
    std::string log = Log();
    std::istringstream lines(log);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(line.rfind("conn ", 0), 0u) << line;
        ++count;
    }
    EXPECT_GE(count, 6) << log;
    EXPECT_NE(log.find("wrong key word 0002 (want 0001): closed"), std::string::npos) << log;
    EXPECT_NE(log.find("no key exchange first: closed"), std::string::npos) << log;
}

}  // namespace
