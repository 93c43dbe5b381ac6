/*
 * Carries commands over a transport in keyed frames, with a separate rolling key for each
 * direction. Connect must come first: it picks both keys and sends them unframed, and from then on
 * each accepted frame moves its direction's key forward. Both ends have to advance in step, so the
 * code changes a key only when a frame was really taken or accepted.
 */
#include "SafeLink.h"

#include "KeyStream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
static DWORD SystemTicks() { return GetTickCount(); }
#else
#include <chrono>
static DWORD SystemTicks() {
    using namespace std::chrono;
    return (DWORD)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
#endif

// Shared by all links in the process, not kept per object.
static CSafeLink::TraceSink g_traceSink = nullptr;

static void Trace(const char* format, ...) {
    if (!g_traceSink) return;
    char line[160];
    va_list args;
    va_start(args, format);
    // Bounded by the buffer: a message longer than 159 characters is cut.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_traceSink(line);
}

void CSafeLink::SetTraceSink(TraceSink sink) { g_traceSink = sink; }

CSafeLink::CSafeLink()
    : m_link(CreatePlatformTransport()), m_ownsLink(true), m_ticks(SystemTicks), m_wSendKey(0), m_wRecvKey(0) {}

CSafeLink::CSafeLink(ILinkTransport& transport, TickSource ticks)
    : m_link(&transport), m_ownsLink(false), m_ticks(ticks ? ticks : SystemTicks), m_wSendKey(0), m_wRecvKey(0) {}

CSafeLink::~CSafeLink() {
    // The connection is closed even when the transport belongs to the caller; only the delete
    // depends on ownership.
    m_link->CloseConnect();
    if (m_ownsLink) delete m_link;
}

WORD CSafeLink::NextKey(WORD key) { return KeyStreamNext(key); }

int CSafeLink::Connect(const char* server, HWND notify) {
    if (!m_link->ConnectServer(server, notify)) return 0;
    DWORD a = m_ticks();
    DWORD b = m_ticks();
    // The low half of the product becomes the send key and, below, the high half of a second
    // product the receive key. If all four ticks are 1000, the product is 0xF4240, giving 0x4240
    // and 0x000F.
    m_wSendKey = (WORD)(a * b);
    DWORD c = m_ticks();
    DWORD d = m_ticks();
    m_wRecvKey = (WORD)((c * d) >> 16);
    unsigned char keys[kSafeLinkKeyExchangeSize];
    SafeLinkPutKeys(keys, m_wSendKey, m_wRecvKey);
    if (m_link->SendCmd(kSafeLinkKeyExchange, reinterpret_cast<const char*>(keys), sizeof keys) != 0) {
        // The server cannot read anything of ours without the keys.
        m_link->CloseConnect();
        return 0;
    }
    return 1;
}

int CSafeLink::SendCmd(unsigned char cCmd, const char* data, int length) {
    // 239 is reserved for the key exchange, which Connect sends directly on the transport; higher
    // values are refused too.
    if (cCmd >= kSafeLinkKeyExchange) {
        Trace("Error : CSafeLink::SendCmd() : cCmd = %d\r\n", cCmd);
        return kRefused;
    }
    if (length < 0 || (length > 0 && !data) || length > kSafeLinkMaxPayload) {
        Trace("Error : CSafeLink::SendCmd() : param error\r\n");
        return kRefused;
    }
    unsigned char frame[kSafeLinkFrameSize];
    // Works on a copy, because building the frame advances the key before the send result is
    // known.
    WORD key = m_wSendKey;
    int frameLength = SafeLinkBuildFrame(key, data, length, frame);
    int result = m_link->SendCmd(cCmd, reinterpret_cast<const char*>(frame), frameLength);
    // A frame the link did not take never reached the server, so its key must not count.
    if (result == 0) m_wSendKey = key;
    return result;
}

int CSafeLink::RecvCmd(unsigned char& cmd, char* out, int* outLength) {
    unsigned char frame[kSafeLinkFrameSize];
    int length = kSafeLinkFrameSize;
    int result = m_link->RecvCmd(cmd, reinterpret_cast<char*>(frame), length);
    if (result != 0) return result;
    WORD keyWord = 0;
    int n = 0;
    // The receive key is passed by reference and moves on only for an accepted frame; outLength is
    // likewise written only then.
    switch (SafeLinkOpenFrame(m_wRecvKey, frame, length, reinterpret_cast<unsigned char*>(out), &n, &keyWord)) {
    case kSafeLinkFrameOk:
        *outLength = n;
        return kOk;
    case kSafeLinkFrameShort:
    case kSafeLinkFrameLong:
        Trace("Error : CSafeLink::RecvCmd() : nDataLen = %d?\r\n", length);
        return kRefused;
    case kSafeLinkFrameWrongKey:
        Trace("Error : CSafeLink::RecvCmd() : wKey = %04X but m_wRecvKey = %04X\r\n", keyWord, m_wRecvKey);
        // A differing key word means the two streams are out of step, and nothing here can realign
        // them, so the connection ends. A frame of bad length is refused without closing.
        m_link->CloseConnect();
        return kRefused;
    }
    return kRefused;
}

int CSafeLink::IsConnectOK() { return m_link->IsConnectOK(); }

void CSafeLink::CloseConnect() { m_link->CloseConnect(); }
