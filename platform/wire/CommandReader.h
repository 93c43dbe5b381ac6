// The platform link's wire format: each command is a little-endian u16
// length L (1 + data length), the command byte, then the data. The reader
// puts commands back together from whatever pieces the socket delivers.
#pragma once

#include <cstddef>
#include <string>

const int kWireMaxData = 4096;
const int kWireHeaderSize = 3;  // u16 length, command byte

// Our own addition to the platform's protocol, which carries no identity:
// before anything else a client may send this command, unframed, with the
// identity given after "host:port" on its command line (1 to kWireMaxIdentity
// bytes, none below 0x21 and no 0x7F). A server gives a dropped player's
// seat back only to the same identity.
const unsigned char kWireIdentity = 240;
const int kWireMaxIdentity = 31;

// True when the bytes are an identity as above.
bool IsWireIdentity(const char* data, int length);

// Splits a command line "host:port[ identity]" (blanks around it ignored)
// into its server and identity; the identity is empty when none is given.
// False when what follows the server is no identity.
bool SplitServerLine(const char* line, std::string* server, std::string* identity);

// Appends one command to out; false (nothing appended) for a length outside 0..kWireMaxData.
bool AppendWireCommand(std::string& out, unsigned char command, const char* data, int length);

const int kWireMaxCommand = kWireHeaderSize + kWireMaxData;
// What a client reads ahead of the commands it has handled: beyond this it
// stops reading, and TCP holds the rest.
const size_t kWireReadAhead = 64 * 1024;

class CCommandReader {
public:
    // limit: the bytes it holds at most, received and not yet popped (at
    // least one whole command); 0 for no limit.
    explicit CCommandReader(size_t limit = 0);

    // Takes received bytes, at most Room() of them. Returns false once the
    // stream is broken (a length field of 0 or above 1 + kWireMaxData;
    // nothing more is taken then) and for more than Room() bytes (nothing
    // is taken: the caller reads no more than there is room for).
    bool Append(const char* bytes, size_t n);
    bool IsBroken() const { return m_broken; }
    // Bytes received and not yet popped.
    size_t Held() const { return m_buf.size() - m_start; }
    // Bytes it still takes; 0 when full.
    size_t Room() const;

    // A whole command waits.
    bool HasCommand() const;
    // Data length of the waiting command, -1 when none waits.
    int WaitingLength() const;
    // Copies the waiting command out and removes it; data must hold WaitingLength() bytes.
    bool Pop(unsigned char& command, char* data, int& length);

    void Clear();

private:
    size_t m_limit;  // 0: none
    std::string m_buf;
    size_t m_start;  // first unread byte of m_buf
    size_t m_next;   // next length field not yet checked (may lie beyond m_buf)
    bool m_broken;
};
