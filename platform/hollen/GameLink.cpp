// CGameLink: the server connection over TCP to "host:port". Socket events go
// to a hidden window of the link's own (WSAAsyncSelect); the notify window
// gets message 0x525 with lParam 3 while a whole command waits (one at a
// time, posted again after each RecvCmd while more wait) and lParam 2 once
// when the server closes or the connection is lost, after the commands that
// arrived before it have been read. A close by CloseConnect posts nothing.
// What is read ahead and not yet taken by RecvCmd is bounded: once the
// reader is full the socket is not read (TCP holds the rest, and FD_READ
// comes again only after a recv), so RecvCmd reads on itself once the
// reader has drained to half.
// Each of the socket's events comes once until a call renews it (FD_READ
// after a recv, FD_WRITE after a send the socket could not take, FD_CLOSE
// never), and a dialog's loop may drop a posted message as it ends (see
// CModalLoop): a RecvCmd that finds nothing whole, and every SendCmd, give
// the socket its turn, so that a caller who reads after such a loop finds
// the connection going again.
#include <winsock2.h>

#define HOLLEN_BUILD
#include "Hollen.h"

#include "CommandReader.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const UINT WM_LINK_SOCKET = WM_USER + 1;
const DWORD kConnectTimeoutMs = 5000;
const char kWindowClass[] = "HollenGameLinkSocket";

// Failure results; never 1, which CSafeLink uses for a refused frame.
const int kNotConnected = -1;
const int kBadArgument = -2;
const int kNothingWaiting = -3;
const int kTooLong = -4;
const int kLost = -5;

extern "C" IMAGE_DOS_HEADER __ImageBase;
HINSTANCE ThisModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

// "host:port" with optional blanks around it; the port is decimal 1..65535.
bool ParseServer(const char* server, sockaddr_in* addr) {
    if (!server) return false;
    while (*server == ' ' || *server == '\t') ++server;
    char text[256];
    size_t n = std::strlen(server);
    while (n > 0 && (server[n - 1] == ' ' || server[n - 1] == '\t' || server[n - 1] == '\r' || server[n - 1] == '\n'))
        --n;
    if (n == 0 || n >= sizeof text) return false;
    std::memcpy(text, server, n);
    text[n] = '\0';
    char* colon = std::strrchr(text, ':');
    if (!colon || colon == text || colon[1] == '\0') return false;
    *colon = '\0';
    long port = 0;
    for (const char* p = colon + 1; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        port = port * 10 + (*p - '0');
        if (port > 65535) return false;
    }
    if (port == 0) return false;
    std::memset(addr, 0, sizeof *addr);
    addr->sin_family = AF_INET;
    addr->sin_port = htons((u_short)port);
    unsigned long ip = inet_addr(text);
    if (ip == INADDR_NONE) {
        hostent* host = gethostbyname(text);
        if (!host || host->h_addrtype != AF_INET || !host->h_addr_list[0]) return false;
        std::memcpy(&ip, host->h_addr_list[0], sizeof ip);
    }
    addr->sin_addr.s_addr = ip;
    return true;
}

// Connects with a timeout and without pumping messages; a refused port fails at once.
SOCKET ConnectWithTimeout(const sockaddr_in& addr) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return INVALID_SOCKET;
    u_long nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    if (connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            closesocket(s);
            return INVALID_SOCKET;
        }
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval timeout = {(long)(kConnectTimeoutMs / 1000), (long)(kConnectTimeoutMs % 1000) * 1000};
        int ready = select(0, nullptr, &writable, &failed, &timeout);
        int error = 0;
        int size = sizeof error;
        if (ready <= 0 || FD_ISSET(s, &failed) || !FD_ISSET(s, &writable) ||
            getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 || error != 0) {
            closesocket(s);
            return INVALID_SOCKET;
        }
    }
    // Commands are small and interactive; do not hold them back.
    BOOL noDelay = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    return s;
}

}  // namespace

struct CGameLink::Impl {
    bool wsaStarted = false;
    SOCKET sock = INVALID_SOCKET;
    HWND window = nullptr;     // hidden; receives the socket's events
    HWND notify = nullptr;
    CCommandReader reader{kWireReadAhead};
    std::string sendQueue;     // bytes the socket has not taken yet
    bool dataPosted = false;   // an lParam 3 is outstanding
    bool readPaused = false;   // the reader was full: what waits in the socket is ours to read later
    bool closeSeen = false;    // FD_CLOSE came: the socket ends once what it holds is read
    bool lost = false;         // the server closed or the connection broke
    bool lostPosted = false;   // the one lParam 2 has been posted

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    void Post(LPARAM what) {
        if (notify && IsWindow(notify)) PostMessageA(notify, WM_GAMELINK_NOTIFY, 0, what);
    }

    void CloseSocket() {
        if (sock != INVALID_SOCKET) {
            if (window) WSAAsyncSelect(sock, window, 0, 0);
            closesocket(sock);
            sock = INVALID_SOCKET;
        }
        if (window) {
            DestroyWindow(window);
            window = nullptr;
        }
        sendQueue.clear();
    }

    void NotifyData() {
        if (!dataPosted && reader.HasCommand()) {
            dataPosted = true;
            Post(GAMELINK_DATA);
        }
    }

    // The connection is gone without our asking: what arrived whole before
    // it is still read, then lParam 2 follows.
    void Lose() {
        if (lost || sock == INVALID_SOCKET) return;
        lost = true;
        CloseSocket();
        if (reader.IsBroken()) reader.Clear();
        if (reader.HasCommand()) {
            NotifyData();
        } else {
            ReportLost();
        }
    }

    void ReportLost() {
        if (lost && !lostPosted) {
            lostPosted = true;
            Post(GAMELINK_CLOSED);
        }
    }

    // Reads what the socket holds as far as the reader has room.
    void Fill() {
        char buffer[8192];
        readPaused = false;
        for (;;) {
            size_t room = reader.Room();
            if (room == 0) {
                readPaused = true;
                break;
            }
            int want = room < sizeof buffer ? (int)room : (int)sizeof buffer;
            int got = recv(sock, buffer, want, 0);
            if (got > 0) {
                if (!reader.Append(buffer, (size_t)got)) {
                    Lose();  // not our wire format: nothing more can be trusted
                    return;
                }
                continue;
            }
            if (got == 0 || WSAGetLastError() != WSAEWOULDBLOCK || closeSeen) {
                Lose();
                return;
            }
            break;
        }
    }

    void ReadAvailable() {
        Fill();
        NotifyData();
    }

    // The socket's turn outside its own events: what waits to go out is
    // sent, and what it holds is read (the caller hands it out).
    void Service() {
        if (sock != INVALID_SOCKET && !lost && !sendQueue.empty()) Flush();
        if (sock != INVALID_SOCKET && !lost && !readPaused) Fill();
    }

    // RecvCmd took a command: reading goes on once the reader has drained to half.
    void ResumeReading() {
        if (readPaused && sock != INVALID_SOCKET && !lost && reader.Held() <= kWireReadAhead / 2) ReadAvailable();
    }

    void Flush() {
        size_t done = 0;
        while (done < sendQueue.size()) {
            int n = send(sock, sendQueue.data() + done, (int)(sendQueue.size() - done), 0);
            if (n == SOCKET_ERROR) {
                if (WSAGetLastError() == WSAEWOULDBLOCK) break;
                Lose();
                return;
            }
            done += (size_t)n;
        }
        sendQueue.erase(0, done);
    }

    void OnSocketEvent(SOCKET s, WORD event) {
        if (s != sock || sock == INVALID_SOCKET) return;  // an event of a socket already closed
        switch (event) {
        case FD_READ:
            ReadAvailable();
            break;
        case FD_WRITE:
            Flush();
            break;
        case FD_CLOSE:
            // What the socket still holds is read first, as far as there is room.
            closeSeen = true;
            ReadAvailable();
            if (!readPaused) Lose();
            break;
        }
    }
};

LRESULT CALLBACK CGameLink::Impl::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LINK_SOCKET) {
        Impl* impl = reinterpret_cast<Impl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        // Nothing may unwind through the window system's frames: a failure
        // (out of memory) gives the connection up.
        try {
            if (impl && impl->window == hwnd) impl->OnSocketEvent((SOCKET)wParam, WSAGETSELECTEVENT(lParam));
        } catch (...) {
            OutputDebugStringA("Error : CGameLink : socket event ended by an exception\r\n");
            if (impl && impl->window == hwnd) impl->Lose();
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

CGameLink::CGameLink() : m_impl(new Impl) {}

CGameLink::~CGameLink() {
    CloseConnect();
    if (m_impl->wsaStarted) WSACleanup();
    delete m_impl;
}

int CGameLink::ConnectServer(const char* server, HWND notify) {
    CloseConnect();
    Impl& d = *m_impl;
    if (!d.wsaStarted) {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
        d.wsaStarted = true;
    }
    // "host:port", and the identity our stand-in server knows a returning player by.
    std::string address, identity;
    if (!SplitServerLine(server, &address, &identity)) return 0;
    sockaddr_in addr;
    if (!ParseServer(address.c_str(), &addr)) return 0;

    HINSTANCE module = ThisModule();
    WNDCLASSA wc;
    if (!GetClassInfoA(module, kWindowClass, &wc)) {
        std::memset(&wc, 0, sizeof wc);
        wc.lpfnWndProc = Impl::WindowProc;
        wc.hInstance = module;
        wc.lpszClassName = kWindowClass;
        if (!RegisterClassA(&wc)) return 0;
    }

    SOCKET s = ConnectWithTimeout(addr);
    if (s == INVALID_SOCKET) return 0;
    // A hidden top-level window, never shown (message-only windows do not exist on 9x).
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, module,
                                  nullptr);
    if (!window) {
        closesocket(s);
        return 0;
    }
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&d));
    d.sock = s;
    d.window = window;
    if (WSAAsyncSelect(s, window, WM_LINK_SOCKET, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        d.CloseSocket();
        return 0;
    }
    // Events wait in the hidden window's queue until the caller pumps, so
    // nothing reaches the notify window before this returns.
    if (!identity.empty()) {
        // Before anything else, so that the server knows whom the key exchange is from
        // (and before the notify window is known: a failure here reports nothing).
        AppendWireCommand(d.sendQueue, kWireIdentity, identity.data(), (int)identity.size());
        d.Flush();
        if (d.lost) return 0;
    }
    d.notify = notify;
    return 1;
}

int CGameLink::SendCmd(unsigned char command, const char* data, int length) {
    Impl& d = *m_impl;
    if (d.sock == INVALID_SOCKET || d.lost) return kNotConnected;
    if (length < 0 || length > GAMELINK_MAX_DATA || (length > 0 && !data)) return kBadArgument;
    AppendWireCommand(d.sendQueue, command, data, length);
    // Whatever the socket does not take now goes out on FD_WRITE, or with
    // the next send when that event was lost.
    d.Flush();
    return d.lost ? kLost : 0;
}

int CGameLink::RecvCmd(unsigned char& command, char* buffer, int& length) {
    Impl& d = *m_impl;
    if (length < 0) return kBadArgument;
    d.dataPosted = false;
    if (!d.reader.HasCommand()) d.Service();
    int n = d.reader.WaitingLength();
    if (n < 0) {
        length = 0;
        return d.sock == INVALID_SOCKET && !d.lost ? kNotConnected : kNothingWaiting;
    }
    if (!buffer || n > length) {
        // The caller cannot take it, and skipping it would desynchronise the
        // conversation: the connection is given up.
        d.reader.Clear();
        if (d.sock != INVALID_SOCKET) {
            d.Lose();
        } else {
            d.ReportLost();
        }
        length = 0;
        return kTooLong;
    }
    d.reader.Pop(command, buffer, length);
    d.ResumeReading();
    if (d.reader.HasCommand()) {
        d.NotifyData();
    } else {
        d.ReportLost();
    }
    return 0;
}

int CGameLink::IsConnectOK() { return m_impl->sock != INVALID_SOCKET && !m_impl->lost; }

void CGameLink::CloseConnect() {
    Impl& d = *m_impl;
    if (d.sock != INVALID_SOCKET && !d.lost && !d.sendQueue.empty()) d.Flush();  // best effort
    d.notify = nullptr;  // nothing more is posted for this connection
    d.CloseSocket();
    d.reader.Clear();
    d.dataPosted = false;
    d.readPaused = false;
    d.closeSeen = false;
    d.lost = false;
    d.lostPosted = false;
}
