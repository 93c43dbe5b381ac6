// A plain model of the word filter for differential checks: every search is
// a naive scan, every boundary found by walking the text from its start.
#pragma once

#include "Gbk.h"

#include <string>
#include <utility>
#include <vector>

namespace filterref {

// Marks each offset where a character starts. The end is set separately because the loop stops
// before it. "\xB1\xB0\xA1\xA1" has boundaries at 0, 2 and 4.
inline std::vector<bool> Boundaries(const std::string& t) {
    std::vector<bool> b(t.size() + 1, false);
    for (size_t i = 0; i < t.size(); i += gbk::CharLen(t.data(), t.size(), i)) b[i] = true;
    b[t.size()] = true;
    return b;
}

// Matches are taken left to right without overlap, and both ends must lie on character boundaries:
// "aa" occurs in "aaa" only at 0.
inline std::vector<size_t> Occurrences(const std::string& t, const std::string& w) {
    std::vector<size_t> at;
    if (w.empty()) return at;
    std::vector<bool> b = Boundaries(t);
    size_t next = 0;
    for (size_t s = 0; s + w.size() <= t.size(); ++s) {
        if (s < next || !b[s] || !b[s + w.size()] || t.compare(s, w.size(), w) != 0) continue;
        at.push_back(s);
        next = s + w.size();
    }
    return at;
}

// Words apply in list order, each to the text as earlier removals left it. Actions 0 to 2 end the
// scan at once.
inline int Filter(const std::vector<std::pair<std::string, int>>& words, std::string& text, int capacity) {
    for (const auto& entry : words) {
        const std::string& w = entry.first;
        bool occurs = w.empty() || !Occurrences(text, w).empty();
        if (!occurs) continue;
        if (entry.second >= 0 && entry.second <= 2) return entry.second;
        if (entry.second != 3 || w.empty()) continue;
        // All matches are fixed before anything is deleted, so text that closes up is not searched
        // again for this word: "aabb" without "ab" stays "ab".
        std::vector<size_t> at = Occurrences(text, w);
        size_t newLen = text.size() - at.size() * w.size();
        // The result plus its terminator must fit, or the word is skipped whole. The sign test
        // comes first because a negative capacity would turn huge in the cast.
        if (capacity <= 0 || newLen >= static_cast<size_t>(capacity)) continue;
        std::string out;
        size_t r = 0;
        for (size_t s : at) {
            out.append(text, r, s - r);
            r = s + w.size();
        }
        out.append(text, r, std::string::npos);
        text = out;
    }
    return 3;
}

}  // namespace filterref
