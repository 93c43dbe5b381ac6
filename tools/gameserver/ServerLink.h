// The server's side of one client's keyed link: the platform wire format
// below, the key exchange (command 239) first, then keyed frames. Incoming
// frames are checked against our copy of the client's send key; outgoing
// frames carry our copy of the client's receive key. An identity command
// (kWireIdentity) may come once before the key exchange.
#pragma once

#include "CommandReader.h"
#include "WinTypes.h"

#include <string>
#include <vector>

struct ServerCommand {
    unsigned char command;
    std::string payload;
};

class CServerLink {
public:
    enum Status {
        kOpen,
        kBadWire,       // not the platform wire format
        kBadExchange,   // the first command was not a key exchange
        kWrongKey,      // a frame's key word was not the client's send key
        kBadIdentity,   // an identity command that holds no identity
    };

    // Takes received bytes and appends the commands they complete. Returns
    // kOpen while the connection may go on; anything else closes it.
    Status Receive(const char* bytes, size_t n, std::vector<ServerCommand>& out);

    bool IsKeyed() const { return m_keyed; }
    // What the client sent before its key exchange; empty for none.
    const std::string& Identity() const { return m_identity; }
    // The key word of the last frame refused with kWrongKey.
    WORD LastBadKey() const { return m_badKey; }
    WORD ExpectedKey() const { return m_clientSendKey; }

    // Appends a keyed frame to the bytes to be written; false for a payload
    // above the frame's limit (nothing appended).
    bool Send(unsigned char command, const void* payload, int length);
    // Appends a command with a data block as it stands (for malformed frames).
    bool SendRaw(unsigned char command, const void* data, int length);

    std::string& Outbox() { return m_outbox; }

private:
    CCommandReader m_reader;
    bool m_keyed = false;
    bool m_identified = false;
    std::string m_identity;
    WORD m_clientSendKey = 0;  // the key word the next incoming frame must carry
    WORD m_clientRecvKey = 0;  // the key word our next frame carries
    WORD m_badKey = 0;
    std::string m_outbox;
};
