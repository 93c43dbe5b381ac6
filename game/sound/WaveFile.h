// Wave files as the sound effects read them: the RIFF chunks are walked to
// "fmt " and "data"; only 8- and 16-bit PCM is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum WaveResult {
    WAVE_OK = 0,
    WAVE_CANNOT_OPEN,      // the file could not be opened or read
    WAVE_NOT_RIFF,         // no "RIFF" ... "WAVE" header
    WAVE_NO_FORMAT,        // no "fmt " chunk of at least 16 bytes
    WAVE_NOT_PCM,          // format tag other than 1
    WAVE_BAD_SAMPLE_SIZE,  // bits per sample other than 8 or 16
    WAVE_NO_DATA,          // no "data" chunk
    WAVE_EMPTY_DATA,       // a "data" chunk without samples
};

const uint16_t kWaveFormatPcm = 1;

// The buffer format the effects create, in the order of the platform's wave
// format record.
struct WaveFormat {
    uint16_t formatTag;
    uint16_t channels;         // 2 when the file says more than 1, else 1
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;   // block alignment x sample rate
    uint16_t blockAlign;       // as the file gives it
    uint16_t bitsPerSample;
};

struct WaveInfo {
    WaveFormat format;
    size_t dataOffset;   // of the first sample byte
    size_t dataSize;     // clamped to the bytes the file holds
};

// Reads the format and where the samples lie; *out is set only on WAVE_OK.
WaveResult ReadWave(const void* bytes, size_t size, WaveInfo* out);

// A whole file: its format and a copy of its samples.
struct WaveSound {
    WaveFormat format;
    std::vector<unsigned char> samples;
};
WaveResult LoadWaveFile(const char* path, WaveSound* out);

// Short English name of a result for diagnostic lines.
const char* WaveResultName(WaveResult result);

// The canonical 44-byte-header PCM file of the given samples.
std::vector<unsigned char> BuildPcmWave(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                                        const void* samples, size_t size);
