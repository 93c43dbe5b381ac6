// A received chat packet as a host hands it over: int32 type, sender, target,
// member-set length, member count, the ids, then the text. Needs no header
// of the library, so the hand-built hosts can use it too.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline std::vector<uint8_t> PacketBytes(int type, int from, int to, const std::vector<int>& ids,
                                        const std::string& text) {
    std::vector<uint8_t> b;
    auto put = [&](int32_t v) {
        uint8_t x[4];
        std::memcpy(x, &v, 4);
        b.insert(b.end(), x, x + 4);
    };
    put(type);
    put(from);
    put(to);
    put(static_cast<int32_t>(4 + 4 * ids.size()));
    put(static_cast<int32_t>(ids.size()));
    for (int id : ids) put(id);
    b.insert(b.end(), text.begin(), text.end());
    return b;
}
