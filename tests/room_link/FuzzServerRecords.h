// Server commands of any shape for the fuzz targets above the link. An input
// is a run of records {u8 how, u8 command, u16 length, bytes}; bit 0 of how
// hands the bytes to the link as a raw frame (any key word), otherwise they
// are framed with the right key. The other bits are the target's own.
#pragma once

#include "FakeLinkTransport.h"
#include "SafeLink.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzServerRecord {
    uint8_t how;
    uint8_t command;
};

// Queues the record at `at` in `net` (framed with `key` unless raw) and moves
// `at` past it; false when no whole record head is left.
inline bool QueueNextServerRecord(const uint8_t* data, size_t size, size_t& at, WORD key,
                                  CFakeLinkTransport& net, FuzzServerRecord& record) {
    if (at + 4 > size) return false;
    record.how = data[at];
    record.command = data[at + 1];
    size_t n = data[at + 2] | (data[at + 3] << 8);
    at += 4;
    if (n > size - at) n = size - at;
    if (record.how & 1) {
        if (n > static_cast<size_t>(kSafeLinkFrameSize)) n = kSafeLinkFrameSize;
        net.incoming.push_back({record.command, std::string(reinterpret_cast<const char*>(data) + at, n)});
    } else {
        if (n > static_cast<size_t>(kSafeLinkMaxPayload)) n = kSafeLinkMaxPayload;
        unsigned char frame[kSafeLinkFrameSize];
        int length = SafeLinkBuildFrame(key, data + at, static_cast<int>(n), frame);
        net.incoming.push_back({record.command, std::string(reinterpret_cast<char*>(frame), length)});
    }
    at += n;
    return true;
}
