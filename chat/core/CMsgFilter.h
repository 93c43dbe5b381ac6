// The word filter: forbidden words, each with an action, in the order they
// were added.  Words match only on character boundaries of the GBK text.
#pragma once

#include "CWordMatcher.h"
#include "IMsgFilter.h"

class CMsgFilter : public IMsgFilter {
public:
    enum { kMaxWords = 100, kWordSize = 1024 };

    CMsgFilter();
    int Filter(char* text, int capacity) override;
    int AddWord(const char* word, int action) override;
    int RemoveWord(const char* word) override;
    void Clear() override;
    int GetCount() override;
    void Release() override;
    virtual ~CMsgFilter() = default;

private:
    struct Entry {
        char word[kWordSize];
        int action;
    };

    void Rebuild();

    Entry m_entries[kMaxWords];
    int m_count = 0;
    // The words as one automaton, rebuilt whenever the list changes.
    CWordMatcher m_matcher;
    int m_wordIds[kMaxWords];
};
