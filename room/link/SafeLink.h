// The program's only channel to the game server: the platform link below,
// with every command but the key exchange carried in a keyed frame.
#pragma once

#include "ILinkTransport.h"
#include "SafeLinkFrame.h"
#include "WinTypes.h"

class CSafeLink {
public:
    // Results of SendCmd and RecvCmd besides the platform link's own codes.
    enum { kOk = 0, kRefused = 1 };

    typedef DWORD (*TickSource)();
    typedef void (*TraceSink)(const char* line);

    // Over the platform link.
    CSafeLink();
    // Over a transport the caller owns and keeps alive.
    explicit CSafeLink(ILinkTransport& transport, TickSource ticks = nullptr);
    virtual ~CSafeLink();

    // 1 when connected and the key exchange was taken; a failed exchange
    // closes the connection again.
    int Connect(const char* server, HWND notify);
    int SendCmd(unsigned char cCmd, const char* data, int length);
    // out holds at least kSafeLinkMaxPayload bytes; the payload is not NUL-terminated.
    int RecvCmd(unsigned char& cmd, char* out, int* outLength);
    int IsConnectOK();
    void CloseConnect();

    static WORD NextKey(WORD key);

    WORD GetSendKey() const { return m_wSendKey; }
    WORD GetRecvKey() const { return m_wRecvKey; }

    // Refusals are traced here; nothing by default.
    static void SetTraceSink(TraceSink sink);

private:
    CSafeLink(const CSafeLink&);
    CSafeLink& operator=(const CSafeLink&);

    ILinkTransport* m_link;
    bool m_ownsLink;
    TickSource m_ticks;
    WORD m_wSendKey;
    WORD m_wRecvKey;
};
