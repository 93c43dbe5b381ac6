// The stand-in game server: one process, loopback TCP, one room.
//   brevant-gameserver [--port N] [--noise] [--burst N] [--pause-ms N] [--seed N]
// Port 0 (the default) takes a free port; it is printed on stdout as
// "port N", and each connection event is one line on stderr. --pause-ms
// stops reading from a client for that long after its key exchange (tests of
// the client's send queue); --seed fixes the racks (else they follow the clock).
// Test controls come on stdin, one a line (see CGameRoom::Control), "flood
// NAME N" (N numbered system lines to that member, queued at once; a line on
// stderr once the last of them has been written to its socket) and "quit";
// each answer is a line "control: ..." on stderr.
#include "GameRoom.h"
#include "RoomCommands.h"
#include "ServerLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

const int kLingerMs = 2000;  // how long a closed connection waits for the client's close
// The kernel keeps little of what we send, so that a backlog stays in our
// outbox, where we can tell when its end has been written.
const int kSendBuffer = 32 * 1024;
const long kFloodLimit = 1000000;  // lines of one flood control

struct Connection {
    int fd = -1;
    CServerLink link;
    bool closing = false;      // close once the outbox is written
    bool halfClosed = false;   // our side shut; waiting for the client's close
    std::chrono::steady_clock::time_point deadline;
    std::chrono::steady_clock::time_point readAfter;
    size_t floodBytes = 0;   // outbox bytes up to the end of a flood not yet written
    long floodLines = 0;
};

class CServer : public IRoomOutput {
public:
    // m_room is built before m_conns exists, so the room's constructor may keep the reference to
    // this object but must not send, close or log a connection's work through the map.
    CServer(const RoomOptions& options, int pauseMs) : m_room(*this, options), m_pauseMs(pauseMs) {}

    void Send(int conn, unsigned char command, const void* payload, int length) override {
        auto it = m_conns.find(conn);
        if (it != m_conns.end() && !it->second.closing) it->second.link.Send(command, payload, length);
    }
    void SendRaw(int conn, unsigned char command, const void* data, int length) override {
        auto it = m_conns.find(conn);
        if (it != m_conns.end() && !it->second.closing) it->second.link.SendRaw(command, data, length);
    }
    // Only sets a flag: the room can call this while Read holds a reference to the entry, and
    // erasing it here would leave that reference dangling.
    void Close(int conn) override {
        auto it = m_conns.find(conn);
        if (it != m_conns.end()) it->second.closing = true;
    }
    void Log(int conn, const std::string& line) override { std::fprintf(stderr, "conn %d: %s\n", conn, line.c_str()); }

    int Run(int port);

private:
    static constexpr int kControlId = -1;
    // False once "quit" came.
    bool ReadControl();
    std::string Flood(const std::string& rest);
    void Accept(int listener);
    void Read(int conn);
    void Write(int conn, Connection& c);
    void Drop(int conn);

    CGameRoom m_room;
    int m_pauseMs;
    std::map<int, Connection> m_conns;
    // Ids are not reused, so a late call about a dropped connection finds nothing. Starting at 1
    // keeps them apart from 0 and kControlId, which Run uses for the listener and stdin.
    int m_next = 1;
    bool m_controlOpen = true;
    std::string m_control;   // a control line not yet ended
};

bool CServer::ReadControl() {
    char buffer[4096];
    ssize_t got = read(0, buffer, sizeof buffer);
    if (got <= 0) {
        m_controlOpen = false;   // no controls (stdin closed or not given)
        return true;
    }
    m_control.append(buffer, (size_t)got);
    size_t end;
    while ((end = m_control.find('\n')) != std::string::npos) {
        std::string line = m_control.substr(0, end);
        m_control.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line == "quit") {
            std::fprintf(stderr, "control: quit\n");
            return false;
        }
        std::string answer = line.compare(0, 6, "flood ") == 0 ? Flood(line.substr(6)) : m_room.Control(line);
        std::fprintf(stderr, "control: %s\n", answer.c_str());
    }
    if (m_control.size() > 8192) m_control.clear();
    return true;
}

// "NAME N": system lines "flood line K of N" to the member of that name.
std::string CServer::Flood(const std::string& rest) {
    size_t space = rest.rfind(' ');
    if (space == std::string::npos) return "usage: flood NAME N";
    std::string name = rest.substr(0, space);
    char* end = nullptr;
    long n = std::strtol(rest.c_str() + space + 1, &end, 10);
    if (*end != '\0' || n < 1 || n > kFloodLimit) return "usage: flood NAME N (1 to 1000000 lines)";
    for (const CGameRoom::Member& m : m_room.Members()) {
        auto it = m_conns.find(m.conn);
        if (m.conn < 0 || rest.compare(0, space, m.record.name) != 0 || it == m_conns.end() || it->second.closing)
            continue;
        Connection& c = it->second;
        for (long k = 1; k <= n; ++k) {
            char line[48];
            int length = std::snprintf(line, sizeof line, "flood line %ld of %ld", k, n);
            c.link.Send(kServerSystemText, line, length);
        }
        c.floodBytes = c.link.Outbox().size();
        c.floodLines = n;
        return "flood of " + std::to_string(n) + " lines queued for " + name;
    }
    return "no user " + name;
}

int CServer::Run(int port) {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) {
        std::perror("socket");
        return 1;
    }
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons((uint16_t)port);
    if (bind(listener, (sockaddr*)&addr, sizeof addr) != 0 || listen(listener, 16) != 0) {
        std::perror("bind");
        return 1;
    }
    socklen_t size = sizeof addr;
    getsockname(listener, (sockaddr*)&addr, &size);
    std::printf("port %u\n", (unsigned)ntohs(addr.sin_port));
    std::fflush(stdout);

    for (;;) {
        std::vector<pollfd> fds;
        std::vector<int> ids;
        fds.push_back({listener, POLLIN, 0});
        ids.push_back(0);
        if (m_controlOpen) {
            fds.push_back({0, POLLIN, 0});
            ids.push_back(kControlId);
        }
        auto now = std::chrono::steady_clock::now();
        for (auto& [id, c] : m_conns) {
            short events = now >= c.readAfter ? POLLIN : 0;
            if (!c.link.Outbox().empty() && !c.halfClosed) events |= POLLOUT;
            fds.push_back({c.fd, events, 0});
            ids.push_back(id);
        }
        if (poll(fds.data(), fds.size(), 50) < 0 && errno != EINTR) {
            std::perror("poll");
            return 1;
        }
        if (fds[0].revents & POLLIN) Accept(listener);
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (ids[i] == kControlId) {
                if (!ReadControl()) return 0;
            } else {
                Read(ids[i]);
            }
        }
        now = std::chrono::steady_clock::now();
        std::vector<int> done;
        for (auto& [id, c] : m_conns) {
            Write(id, c);
            if (c.fd < 0 || (c.halfClosed && now >= c.deadline)) done.push_back(id);
        }
        for (int id : done) Drop(id);
    }
}

void CServer::Accept(int listener) {
    sockaddr_in peer;
    socklen_t size = sizeof peer;
    int fd = accept(listener, (sockaddr*)&peer, &size);
    if (fd < 0) return;
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
    int id = m_next++;
    m_conns[id].fd = fd;
    char line[64];
    std::snprintf(line, sizeof line, "open from %s:%u", inet_ntoa(peer.sin_addr), (unsigned)ntohs(peer.sin_port));
    Log(id, line);
}

void CServer::Read(int conn) {
    auto it = m_conns.find(conn);
    if (it == m_conns.end()) return;
    Connection& c = it->second;
    char buffer[65536];
    ssize_t got = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (got <= 0) {
        if (!c.closing) Log(conn, got == 0 ? "closed by the client" : "connection lost");
        // The room can hear this twice for one connection: after a refused frame below, and again
        // when that client finally closes.
        m_room.OnClosed(conn);
        close(c.fd);
        c.fd = -1;
        return;
    }
    if (c.closing) return;  // what a closing client still says is not heard
    bool wasKeyed = c.link.IsKeyed();
    std::vector<ServerCommand> commands;
    CServerLink::Status status = c.link.Receive(buffer, (size_t)got, commands);
    if (!wasKeyed && c.link.IsKeyed()) {
        Log(conn, "keys exchanged");
        // The pause holds back later reads only; commands that arrived together with the key
        // exchange still run below, after the join.
        c.readAfter = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_pauseMs);
        m_room.OnJoin(conn, c.link.Identity());
    }
    for (const ServerCommand& cmd : commands) {
        // The room may close this connection while handling a command; the rest of the batch is
        // then dropped.
        if (c.closing) break;
        m_room.OnCommand(conn, cmd.command, cmd.payload);
    }
    // Tested after the loop, so commands decoded ahead of the bad one have already run.
    if (status != CServerLink::kOpen) {
        char line[96];
        switch (status) {
        case CServerLink::kBadWire:
            std::snprintf(line, sizeof line, "not the link's wire format: closed");
            break;
        case CServerLink::kBadExchange:
            std::snprintf(line, sizeof line, "no key exchange first: closed");
            break;
        case CServerLink::kBadIdentity:
            std::snprintf(line, sizeof line, "no identity in the identity command: closed");
            break;
        default:
            std::snprintf(line, sizeof line, "wrong key word %04X (want %04X): closed", c.link.LastBadKey(),
                          c.link.ExpectedKey());
            break;
        }
        Log(conn, line);
        m_room.OnClosed(conn);
        c.closing = true;
    }
}

void CServer::Write(int conn, Connection& c) {
    if (c.fd < 0 || c.halfClosed) return;
    std::string& out = c.link.Outbox();
    size_t done = 0;
    while (done < out.size()) {
        ssize_t n = send(c.fd, out.data() + done, out.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n <= 0) break;
        done += (size_t)n;
    }
    out.erase(0, done);
    if (c.floodBytes > 0) {
        c.floodBytes -= std::min(done, c.floodBytes);
        if (c.floodBytes == 0) Log(conn, "flood of " + std::to_string(c.floodLines) + " lines written");
    }
    if (c.closing && out.empty()) {
        // Our side ends; reading on until the client closes keeps what we
        // sent from being thrown away by a reset.
        shutdown(c.fd, SHUT_WR);
        c.halfClosed = true;
        c.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLingerMs);
    }
}

void CServer::Drop(int conn) {
    auto it = m_conns.find(conn);
    if (it == m_conns.end()) return;
    if (it->second.fd >= 0) close(it->second.fd);
    m_conns.erase(it);
}

int Usage() {
    std::fprintf(stderr, "usage: brevant-gameserver [--port N] [--noise] [--burst N] [--pause-ms N] [--seed N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    RoomOptions options;
    int port = 0;
    int pauseMs = 0;
    // Set before the arguments are read, so that --seed replaces it.
    options.seed = (DWORD)std::time(nullptr);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
            if (port < 0 || port > 65535) return Usage();
        } else if (a == "--noise") {
            options.noise = true;
        } else if (a == "--pause-ms" && i + 1 < argc) {
            pauseMs = std::atoi(argv[++i]);
            if (pauseMs < 0) return Usage();
        } else if (a == "--seed" && i + 1 < argc) {
            options.seed = (DWORD)std::strtoul(argv[++i], nullptr, 10);
        } else if (a == "--burst" && i + 1 < argc) {
            options.burst = std::atoi(argv[++i]);
            if (options.burst < 0) return Usage();
        } else {
            // An option that needs a value but comes last also ends here, because its test
            // requires a following argument.
            return Usage();
        }
    }
    // Line buffering sends each event out as a whole line; it has to be set before the server logs
    // anything.
    setvbuf(stderr, nullptr, _IOLBF, 0);
    CServer server(options, pauseMs);
    return server.Run(port);
}
