/*
 * Turns a client's bytes into commands and queues the bytes that go back. Receive feeds a reader
 * that keeps an incomplete command for the next call, then takes out each whole one. Until the
 * keys are set, one identity and a key exchange are accepted; after that, frames are opened
 * against the client's send key. Send and SendRaw touch no socket: they append to m_outbox, which
 * the owner drains.
 */
#include "ServerLink.h"

#include "SafeLinkFrame.h"

CServerLink::Status CServerLink::Receive(const char* bytes, size_t n, std::vector<ServerCommand>& out) {
    if (!m_reader.Append(bytes, n)) return kBadWire;
    char data[kWireMaxData];
    unsigned char payload[kSafeLinkMaxPayload];
    while (m_reader.HasCommand()) {
        unsigned char command = 0;
        int length = 0;
        m_reader.Pop(command, data, length);
        if (!m_keyed) {
            // A second identity fails this test and ends in the key exchange check below, which
            // refuses it.
            if (command == kWireIdentity && !m_identified) {
                if (!IsWireIdentity(data, length)) return kBadIdentity;
                m_identity.assign(data, (size_t)length);
                m_identified = true;
                continue;
            }
            if (command != kSafeLinkKeyExchange || !SafeLinkGetKeys(data, length, &m_clientSendKey, &m_clientRecvKey))
                return kBadExchange;
            m_keyed = true;
            continue;
        }
        int payloadLength = 0;
        WORD keyWord = 0;
        switch (SafeLinkOpenFrame(m_clientSendKey, data, length, payload, &payloadLength, &keyWord)) {
        case kSafeLinkFrameOk:
            out.push_back({command, std::string((const char*)payload, (size_t)payloadLength)});
            break;
        case kSafeLinkFrameWrongKey:
            m_badKey = keyWord;
            return kWrongKey;
        default:
            break;  // too short to carry a key word: dropped, as the client does
        }
    }
    return kOpen;
}

bool CServerLink::Send(unsigned char command, const void* payload, int length) {
    if (length < 0 || length > kSafeLinkMaxPayload || (length > 0 && !payload)) return false;
    unsigned char frame[kSafeLinkFrameSize];
    int n = SafeLinkBuildFrame(m_clientRecvKey, payload, length, frame);
    return AppendWireCommand(m_outbox, command, (const char*)frame, n);
}

bool CServerLink::SendRaw(unsigned char command, const void* data, int length) {
    // No key is used or changed here, so the next keyed frame goes out as if this command had not
    // been sent.
    return AppendWireCommand(m_outbox, command, (const char*)data, length);
}
