// The chat input's history: the lines entered, each once, in order of first
// entry, and a cursor that Up and Down move through them.
#pragma once

#include <string>
#include <vector>

class CInputHistory {
public:
    // NULL or a line already held: nothing; else appended, cursor past it.
    void Add(const char* text);
    // Up: the entry before the cursor; past the first, an empty text, and the
    // next Previous starts again from the last.
    std::string Previous();
    // Down: the entry after the cursor; past the last, an empty text, and the
    // next Next starts again from the first.
    std::string Next();
    // Removes the first equal entry, only when the cursor is on it.
    void Remove(const char* text);

    int Count() const { return static_cast<int>(m_lines.size()); }
    int Cursor() const { return m_cursor; }

private:
    std::vector<std::string> m_lines;
    int m_cursor = -1;
};
