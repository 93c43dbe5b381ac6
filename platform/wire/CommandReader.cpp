/*
 * Packs commands into length-prefixed bytes, cuts a received stream back into whole commands, and
 * splits and checks the server line. Append adds at the buffer's end and checks length fields
 * ahead of reading, while WaitingLength and Pop work at its front. The offsets m_start and m_next
 * share that buffer and move down together when read bytes are dropped. After a bad length field
 * nothing is added or popped until Clear.
 */
#include "CommandReader.h"

#include <cstring>

bool AppendWireCommand(std::string& out, unsigned char command, const char* data, int length) {
    if (length < 0 || length > kWireMaxData || (length > 0 && !data)) return false;
    // The length counts the command byte, so it is never 0: 300 data bytes give 301, sent as 0x2D
    // 0x01.
    unsigned total = (unsigned)length + 1;
    out.push_back((char)(total & 0xFF));
    out.push_back((char)(total >> 8));
    out.push_back((char)command);
    out.append(data ? data : "", (size_t)length);
    return true;
}

// A smaller limit is raised to one whole command: a reader filled by part of one could never
// complete it.
CCommandReader::CCommandReader(size_t limit)
    : m_limit(limit == 0 || limit >= (size_t)kWireMaxCommand ? limit : (size_t)kWireMaxCommand),
      m_start(0),
      m_next(0),
      m_broken(false) {}

size_t CCommandReader::Room() const {
    if (m_limit == 0) return (size_t)-1;
    return Held() < m_limit ? m_limit - Held() : 0;
}

bool CCommandReader::Append(const char* bytes, size_t n) {
    if (m_broken || n > Room()) return false;
    // Drop what was read before the buffer grows again, or grows beyond the limit.
    if (m_start > 0 && (m_start * 2 >= m_buf.size() || (m_limit > 0 && m_buf.size() + n > m_limit))) {
        m_buf.erase(0, m_start);
        m_next -= m_start;
        m_start = 0;
    }
    m_buf.append(bytes, n);
    // Check every length field as soon as it has arrived: a broken stream
    // stops the link at once, whatever waits ahead of the bad field.
    while (m_next + 2 <= m_buf.size()) {
        unsigned total = (unsigned char)m_buf[m_next] | ((unsigned char)m_buf[m_next + 1] << 8);
        if (total == 0 || total > (unsigned)kWireMaxData + 1) {
            m_broken = true;
            return false;
        }
        // May jump past the buffered bytes: a lone field of 6 moves m_next from 0 to 8, and
        // checking resumes once later bytes reach there.
        m_next += 2 + total;
    }
    return true;
}

int CCommandReader::WaitingLength() const {
    size_t have = m_buf.size() - m_start;
    if (m_broken || have < 2) return -1;
    unsigned total = (unsigned char)m_buf[m_start] | ((unsigned char)m_buf[m_start + 1] << 8);
    if (have < 2 + (size_t)total) return -1;
    return (int)total - 1;
}

bool CCommandReader::HasCommand() const { return WaitingLength() >= 0; }

bool CCommandReader::Pop(unsigned char& command, char* data, int& length) {
    int n = WaitingLength();
    if (n < 0) return false;
    command = (unsigned char)m_buf[m_start + 2];
    if (n > 0) std::memcpy(data, m_buf.data() + m_start + kWireHeaderSize, (size_t)n);
    length = n;
    m_start += kWireHeaderSize + (size_t)n;
    if (m_start == m_buf.size()) {
        m_buf.clear();
        // Every popped command was checked, so m_next equals m_start here and becomes 0.
        m_next -= m_start;
        m_start = 0;
    }
    return true;
}

void CCommandReader::Clear() {
    m_buf.clear();
    m_start = 0;
    m_next = 0;
    m_broken = false;
}

bool IsWireIdentity(const char* data, int length) {
    if (!data || length < 1 || length > kWireMaxIdentity) return false;
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        // Unsigned, so bytes from 0x80 up pass instead of comparing as negative.
        if (c < 0x21 || c == 0x7F) return false;
    }
    return true;
}

bool SplitServerLine(const char* line, std::string* server, std::string* identity) {
    if (!line || !server || !identity) return false;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const char* p = line;
    while (*p && blank(*p)) ++p;
    const char* end = p;
    while (*end && !blank(*end)) ++end;
    server->assign(p, end);
    const char* q = end;
    while (*q && blank(*q)) ++q;
    const char* last = q + std::strlen(q);
    while (last > q && blank(last[-1])) --last;
    identity->assign(q, last);
    // Inner blanks stay in the identity, so "host:1 a b" fails here, with both outputs already
    // assigned.
    return identity->empty() || IsWireIdentity(identity->data(), static_cast<int>(identity->size()));
}
