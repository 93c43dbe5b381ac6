// The word filter against its plain model: the first line is the text, every
// further line a word whose first byte picks its action.
#include "CMsgFilter.h"
#include "FilterReference.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// For example, "foo\n\x03o" gives the text "foo" and the word "o" with action 3.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = input.find('\n', start);
        parts.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The filter reads C strings while the model reads std::string, so text and words are cut at
    // the first zero byte to give both the same input.
    std::string text = parts[0].substr(0, parts[0].find('\0'));
    CMsgFilter filter;
    std::vector<std::pair<std::string, int>> words;
    for (size_t i = 1; i < parts.size() && words.size() < 100; ++i) {
        if (parts[i].empty()) continue;
        int action = static_cast<unsigned char>(parts[i][0]) % 5;
        std::string word = parts[i].substr(1);
        word = word.substr(0, word.find('\0'));
        // AddWord() would shorten longer words and refuse a 101st, limits the model does not have,
        // so such input is kept from both.
        if (word.size() > 1023) continue;
        words.emplace_back(word, action);
        filter.AddWord(word.c_str(), action);
    }
    // Capacity is the text length plus 1, 0 or -1. For five bytes that is 6, 5 or 4; removing one
    // byte leaves 4, which fits the first two but not the last.
    int capacity = static_cast<int>(text.size()) + 1 - static_cast<int>(size % 3);
    std::string expect = text;
    int want = filterref::Filter(words, expect, capacity);
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    int got = filter.Filter(buf.data(), capacity);
    if (got != want || std::string(buf.data()) != expect) {
        std::fprintf(stderr, "filter %d, model %d\n", got, want);
        std::abort();
    }
    return 0;
}
