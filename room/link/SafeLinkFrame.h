// The keyed frame: a u16 key word (the sender's key state before the frame)
// and the payload scrambled with the sender's key stream. Used by CSafeLink
// and by the server side of the link.
#pragma once

#include "WinTypes.h"

const int kSafeLinkFrameSize = 4096;                   // key word + payload
const int kSafeLinkKeySize = 2;
const int kSafeLinkMaxPayload = kSafeLinkFrameSize - kSafeLinkKeySize;
const unsigned char kSafeLinkKeyExchange = 239;        // the only unframed command
const int kSafeLinkKeyExchangeSize = 4;                // u16 send key, u16 receive key

// XORs the payload in place with the stream that follows key, one step per
// 16-bit little-endian word; an odd last byte takes only the low byte of its
// key value, so nothing past the payload is touched. Returns the key reached.
WORD SafeLinkScramble(WORD key, unsigned char* data, int length);

// Builds the frame of a payload of 0..kSafeLinkMaxPayload bytes into out
// (length + 2 bytes); key is the sender's state and is advanced.
int SafeLinkBuildFrame(WORD& key, const void* payload, int length, unsigned char* out);

enum SafeLinkFrameResult {
    kSafeLinkFrameOk,
    kSafeLinkFrameShort,     // fewer than the 2 bytes of the key word
    kSafeLinkFrameLong,      // more than kSafeLinkFrameSize bytes
    kSafeLinkFrameWrongKey,  // key word differs from the expected key
};

// Checks a received frame against key (the key word it must carry) and
// unscrambles its payload into out (at least kSafeLinkMaxPayload bytes).
// The key advances only for an accepted frame.
SafeLinkFrameResult SafeLinkOpenFrame(WORD& key, const void* frame, int length, unsigned char* out,
                                      int* outLength, WORD* keyWord = nullptr);

// The key-exchange block of command 239.
void SafeLinkPutKeys(unsigned char out[kSafeLinkKeyExchangeSize], WORD sendKey, WORD recvKey);
// False unless the block has exactly kSafeLinkKeyExchangeSize bytes.
bool SafeLinkGetKeys(const void* data, int length, WORD* sendKey, WORD* recvKey);
