#include "CMsgFilter.h"

#include "ChatString.h"
#include "Gbk.h"

#include <cstring>

CMsgFilter::CMsgFilter() {}

void CMsgFilter::Rebuild() {
    m_matcher.Clear();
    for (int i = 0; i < m_count; ++i)
        m_wordIds[i] = m_matcher.Add(m_entries[i].word, std::strlen(m_entries[i].word));
    m_dirty = false;
}

int CMsgFilter::Filter(char* text, int capacity) {
    if (!text) return FILTER_REMOVE;
    if (m_dirty) Rebuild();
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
    m_dirty = true;
    return 1;
}

int CMsgFilter::RemoveWord(const char* word) {
    if (!word) return 0;
    for (int i = 0; i < m_count; ++i) {
        if (std::strcmp(m_entries[i].word, word) != 0) continue;
        if (i != m_count - 1) m_entries[i] = m_entries[m_count - 1];
        --m_count;
        m_dirty = true;
        return 1;
    }
    return 0;
}

void CMsgFilter::Clear() {
    m_count = 0;
    m_dirty = true;
}

int CMsgFilter::GetCount() { return m_count; }

void CMsgFilter::Release() { delete this; }
