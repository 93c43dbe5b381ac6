/*
 * Finds the format and samples in the bytes of a RIFF wave file, and builds such files.
 * LoadWaveFile reads the whole file into memory, lets ReadWave locate the samples and copies out
 * that range; ReadWave itself copies no samples and reports an offset into the caller's bytes.
 * BuildPcmWave goes the other way, and for non-empty 8- or 16-bit data its result passes ReadWave.
 */
#include "WaveFile.h"

#include <cstdio>
#include <cstring>

namespace {

// A four-byte tag and a four-byte little-endian size, which does not count the header itself.
const size_t kChunkHeader = 8;
const size_t kFmtMinSize = 16;

uint16_t Read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Read32(const unsigned char* p) {
    // The bytes are widened before shifting: as an int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(std::vector<unsigned char>& v, uint32_t x) {
    v.push_back(static_cast<unsigned char>(x));
    v.push_back(static_cast<unsigned char>(x >> 8));
}

void Put32(std::vector<unsigned char>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

void PutTag(std::vector<unsigned char>& v, const char* tag) { v.insert(v.end(), tag, tag + 4); }

}  // namespace

WaveResult ReadWave(const void* bytes, size_t size, WaveInfo* out) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (p == nullptr || size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return WAVE_NOT_RIFF;

    const unsigned char* fmt = nullptr;
    bool haveData = false;
    size_t dataOffset = 0, dataSize = 0;
    // The RIFF size field is not trusted: the walk stops at the end of the bytes.
    uint64_t at = 12;
    // A whole chunk header must fit, which also keeps size - body from going below zero. The two
    // chunks may come in either order, others are stepped over, and the first of each kind counts.
    while (at + kChunkHeader <= size && (fmt == nullptr || !haveData)) {
        const unsigned char* chunk = p + at;
        uint64_t chunkSize = Read32(chunk + 4);
        uint64_t body = at + kChunkHeader;
        uint64_t left = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && fmt == nullptr) {
            // Both the stated size and the bytes really left must cover 16, since the fields up to
            // offset 15 are read after the loop without another check.
            if (chunkSize < kFmtMinSize || left < kFmtMinSize)
                return WAVE_NO_FORMAT;
            fmt = p + body;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            haveData = true;
            dataOffset = static_cast<size_t>(body);
            // A chunk that claims 1000 bytes with 600 left yields 600, so a truncated file still
            // gives the samples it has.
            dataSize = static_cast<size_t>(chunkSize < left ? chunkSize : left);
        }
        // A 5-byte chunk at 12 has its body at 20, and the next chunk starts at 26. The sum is 64
        // bits wide, so a huge stated size ends the loop instead of wrapping back.
        at = body + chunkSize + (chunkSize & 1);   // chunks are padded to even sizes
    }
    if (fmt == nullptr)
        return WAVE_NO_FORMAT;
    if (Read16(fmt) != kWaveFormatPcm)
        return WAVE_NOT_PCM;
    uint16_t bits = Read16(fmt + 14);
    if (bits != 8 && bits != 16)
        return WAVE_BAD_SAMPLE_SIZE;
    if (!haveData)
        return WAVE_NO_DATA;
    if (dataSize == 0)
        return WAVE_EMPTY_DATA;

    WaveFormat f;
    f.formatTag = kWaveFormatPcm;
    // A count of 0 becomes mono and 6 becomes stereo.
    f.channels = Read16(fmt + 2) > 1 ? 2 : 1;
    f.samplesPerSec = Read32(fmt + 4);
    f.blockAlign = Read16(fmt + 12);
    // Worked out instead of read from the file's own field: 4 bytes per block at 44100 Hz give
    // 176400.
    f.avgBytesPerSec = static_cast<uint32_t>(f.blockAlign) * f.samplesPerSec;
    f.bitsPerSample = bits;
    out->format = f;
    out->dataOffset = dataOffset;
    out->dataSize = dataSize;
    return WAVE_OK;
}

WaveResult LoadWaveFile(const char* path, WaveSound* out) {
    if (path == nullptr)
        return WAVE_CANNOT_OPEN;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return WAVE_CANNOT_OPEN;
    std::vector<unsigned char> bytes;
    unsigned char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    // fread returns 0 at the end of the file and on an error alike, so the stream has to be asked,
    // and before it is closed.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return WAVE_CANNOT_OPEN;

    WaveInfo info;
    WaveResult result = ReadWave(bytes.data(), bytes.size(), &info);
    if (result != WAVE_OK)
        return result;
    out->format = info.format;
    // ReadWave keeps offset and size within the bytes, so this range is valid. Up to here *out is
    // untouched, so a failed load leaves the caller's old sound as it was.
    out->samples.assign(bytes.begin() + info.dataOffset, bytes.begin() + info.dataOffset + info.dataSize);
    return WAVE_OK;
}

const char* WaveResultName(WaveResult result) {
    switch (result) {
    case WAVE_OK: return "ok";
    case WAVE_CANNOT_OPEN: return "cannot read the file";
    case WAVE_NOT_RIFF: return "not a RIFF WAVE file";
    case WAVE_NO_FORMAT: return "no fmt chunk";
    case WAVE_NOT_PCM: return "not PCM";
    case WAVE_BAD_SAMPLE_SIZE: return "sample size not 8 or 16 bits";
    case WAVE_NO_DATA: return "no data chunk";
    case WAVE_EMPTY_DATA: return "no samples";
    }
    return "unknown";
}

std::vector<unsigned char> BuildPcmWave(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                                        const void* samples, size_t size) {
    uint16_t blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
    size_t pad = size & 1;
    std::vector<unsigned char> v;
    v.reserve(44 + size + pad);
    PutTag(v, "RIFF");
    // Counts all that follows this field, padding included: 5 sample bytes give 36 + 5 + 1 = 42 in
    // a file of 50 bytes. The data chunk's own size stays 5, without the padding.
    Put32(v, static_cast<uint32_t>(36 + size + pad));
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    Put32(v, 16);
    Put16(v, kWaveFormatPcm);
    Put16(v, channels);
    Put32(v, samplesPerSec);
    Put32(v, blockAlign * samplesPerSec);
    Put16(v, blockAlign);
    Put16(v, bitsPerSample);
    PutTag(v, "data");
    Put32(v, static_cast<uint32_t>(size));
    const unsigned char* s = static_cast<const unsigned char*>(samples);
    v.insert(v.end(), s, s + size);
    if (pad)
        v.push_back(0);
    return v;
}
