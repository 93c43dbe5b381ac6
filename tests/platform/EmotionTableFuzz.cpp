// Phrase files and chat texts from anyone: the first byte splits the input
// into a file and a text; every conversion must stay within its buffer.
#include "EmotionTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t split = size > 1 ? data[0] * (size - 1) / 255 : 0;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    CEmotionTable table;
    table.Parse(rest, split);
    std::string text(rest + split, size - 1 - split);
    text = text.c_str();  // a chat text ends at its first NUL
    for (size_t outSize : {size_t(1), size_t(7), kEmotionOutSize}) {
        std::vector<char> out(outSize + 16, '\x55');
        int local = 0;
        ConvertEmotion(table, "me", "speaker", text.c_str(), out.data(), outSize, &local);
        for (size_t i = outSize; i < out.size(); ++i)
            if (out[i] != '\x55') __builtin_trap();
        if (!std::memchr(out.data(), 0, outSize)) __builtin_trap();
    }
    return 0;
}
