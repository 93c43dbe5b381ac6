/*
 * Builds and opens keyed frames and the key-exchange block. The sender writes its current key in
 * clear, then scrambles the payload and advances; the receiver compares that word with its own key
 * before it unscrambles. Since XOR undoes itself and the key depends only on the payload's length,
 * both sides reach the same next key.
 */
#include "SafeLinkFrame.h"

#include "KeyStream.h"

#include <cstring>

WORD SafeLinkScramble(WORD key, unsigned char* data, int length) {
    int i = 0;
    for (; i + 1 < length; i += 2) {
        // Stepping comes before use, so the key word sent in the frame is not itself used as a
        // mask. From key 0 the first step gives 0x3C6E, which turns bytes 00 00 into 6E 3C.
        key = KeyStreamNext(key);
        data[i] ^= LOBYTE(key);
        data[i + 1] ^= HIBYTE(key);
    }
    if (i < length) {
        key = KeyStreamNext(key);
        data[i] ^= LOBYTE(key);
    }
    return key;
}

int SafeLinkBuildFrame(WORD& key, const void* payload, int length, unsigned char* out) {
    // The key word must be written before the scramble advances key.
    out[0] = LOBYTE(key);
    out[1] = HIBYTE(key);
    if (length > 0) std::memcpy(out + kSafeLinkKeySize, payload, (size_t)length);
    key = SafeLinkScramble(key, out + kSafeLinkKeySize, length);
    return length + kSafeLinkKeySize;
}

SafeLinkFrameResult SafeLinkOpenFrame(WORD& key, const void* frame, int length, unsigned char* out,
                                      int* outLength, WORD* keyWord) {
    if (length < kSafeLinkKeySize) return kSafeLinkFrameShort;
    if (length > kSafeLinkFrameSize) return kSafeLinkFrameLong;
    const unsigned char* bytes = static_cast<const unsigned char*>(frame);
    WORD word = (WORD)(bytes[0] | (bytes[1] << 8));
    if (keyWord) *keyWord = word;
    // Checked before anything is copied, so a refused frame leaves out and key untouched, while
    // keyWord already holds the received word for tracing.
    if (word != key) return kSafeLinkFrameWrongKey;
    int n = length - kSafeLinkKeySize;
    if (n > 0) std::memcpy(out, bytes + kSafeLinkKeySize, (size_t)n);
    key = SafeLinkScramble(key, out, n);
    *outLength = n;
    return kSafeLinkFrameOk;
}

void SafeLinkPutKeys(unsigned char out[kSafeLinkKeyExchangeSize], WORD sendKey, WORD recvKey) {
    out[0] = LOBYTE(sendKey);
    out[1] = HIBYTE(sendKey);
    out[2] = LOBYTE(recvKey);
    out[3] = HIBYTE(recvKey);
}

bool SafeLinkGetKeys(const void* data, int length, WORD* sendKey, WORD* recvKey) {
    if (!data || length != kSafeLinkKeyExchangeSize) return false;
    const unsigned char* b = static_cast<const unsigned char*>(data);
    *sendKey = (WORD)(b[0] | (b[1] << 8));
    *recvKey = (WORD)(b[2] | (b[3] << 8));
    return true;
}
