#include "CMsgFilter.h"

#include "ChatString.h"
#include "Gbk.h"

#include <cstring>
#include <new>

CMsgFilter::CMsgFilter() {}

void CMsgFilter::Rebuild() {
    m_matcher.Clear();
    if (m_count == 0) return;
    for (int i = 0; i < m_count; ++i)
        m_wordIds[i] = m_matcher.Add(m_entries[i].word, std::strlen(m_entries[i].word));
    m_matcher.Build();
}

int CMsgFilter::Filter(char* text, int capacity) {
    if (!text) return FILTER_REMOVE;
    // The automaton is built when the list changes, so that judging a line
    // allocates nothing.
    if (m_count == 0) return FILTER_REMOVE;
    m_matcher.Scan(text, std::strlen(text));
    for (int i = 0; i < m_count; ++i) {
        if (!m_matcher.Occurs(m_wordIds[i])) continue;
        int action = m_entries[i].action;
        if (action == FILTER_BAN || action == FILTER_KICK || action == FILTER_WARN) return action;
        if (action == FILTER_REMOVE && ReplaceAllWhole(text, m_entries[i].word, "", capacity) > 0) {
            // The deletion may join or split later words.
            m_matcher.Scan(text, std::strlen(text));
        }
    }
    return FILTER_REMOVE;
}

int CMsgFilter::AddWord(const char* word, int action) {
    if (!word || m_count >= kMaxWords) return 0;
    gbk::CopyBounded(m_entries[m_count].word, kWordSize, word);
    m_entries[m_count].action = action;
    ++m_count;
    try {
        Rebuild();
    } catch (const std::bad_alloc&) {
        // Memory short: the word is not added.  The list before fits in what
        // the automaton already holds, so building it again allocates nothing.
        --m_count;
        try {
            Rebuild();
        } catch (const std::bad_alloc&) {
            // Cannot happen (see above); a filter without words is still
            // better than an exception in the host.
            m_count = 0;
            m_matcher.Clear();
        }
        return 0;
    }
    return 1;
}

int CMsgFilter::RemoveWord(const char* word) {
    if (!word) return 0;
    for (int i = 0; i < m_count; ++i) {
        if (std::strcmp(m_entries[i].word, word) != 0) continue;
        if (i != m_count - 1) m_entries[i] = m_entries[m_count - 1];
        --m_count;
        Rebuild();  // fewer words: nothing allocated
        return 1;
    }
    return 0;
}

void CMsgFilter::Clear() {
    m_count = 0;
    m_matcher.Clear();
}

int CMsgFilter::GetCount() { return m_count; }

void CMsgFilter::Release() { delete this; }
