/*
 * Builds wave files byte by byte, many of them deliberately malformed, and checks what ReadWave
 * makes of each. Small builders nest: Fmt makes a chunk body, Chunk wraps it with a tag and size,
 * and Riff joins chunks into a file. Cases pairs such files with the expected result, and one loop
 * runs the whole table. Separate tests cover null input and loading from disk.
 */
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// Low byte first, as RIFF stores numbers; higher bits are dropped. 22050 is 0x5622 and becomes 22
// 56.
void Put16(Bytes& v, uint32_t x) {
    v.push_back(static_cast<unsigned char>(x));
    v.push_back(static_cast<unsigned char>(x >> 8));
}
void Put32(Bytes& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A fmt chunk body as a file writes it.
Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits) {
    // The body comes to 16 bytes, the plain PCM size. Values are not checked against each other,
    // so a case can describe a format that must be refused.
    Bytes b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * blockAlign);
    Put16(b, blockAlign);
    Put16(b, bits);
    return b;
}

// The declared size is written as given and no pad byte is added, so it can contradict the body.
Bytes Chunk(const char* tag, const Bytes& body, uint32_t declaredSize) {
    Bytes c(tag, tag + 4);
    Put32(c, declaredSize);
    c.insert(c.end(), body.begin(), body.end());
    return c;
}
// RIFF chunks start on even offsets: an odd body gets a zero byte that the size field does not
// count.
Bytes Chunk(const char* tag, const Bytes& body) {
    Bytes c = Chunk(tag, body, static_cast<uint32_t>(body.size()));
    if (body.size() & 1)
        c.push_back(0);
    return c;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes all;
    for (const Bytes& c : chunks)
        all.insert(all.end(), c.begin(), c.end());
    Bytes f{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header but counts the WAVE tag, hence the 4.
    Put32(f, static_cast<uint32_t>(4 + all.size()));
    f.insert(f.end(), {'W', 'A', 'V', 'E'});
    f.insert(f.end(), all.begin(), all.end());
    return f;
}

// The pattern 1, 8, 15 and so on repeats only after 256 bytes, so samples taken from a wrong
// offset in the 100-byte block do not match.
Bytes Samples(size_t n) {
    Bytes s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<unsigned char>(i * 7 + 1);
    return s;
}

const Bytes kSamples = Samples(100);
const Bytes kMono16 = Fmt(1, 1, 22050, 2, 16);

// Rows for refused files stop after the result; their remaining fields stay 0 and are not
// compared.
struct WaveCase {
    const char* name;
    Bytes file;
    WaveResult result;
    // Expected on WAVE_OK:
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    size_t dataOffset = 0;
    size_t dataSize = 0;
};

Bytes Cut(Bytes b, size_t n) {
    b.resize(n);
    return b;
}

std::vector<WaveCase> Cases() {
    // The header takes 12 bytes for RIFF, 24 for the fmt chunk and 8 for the data header, so
    // samples start at 44. Cutting at 43 therefore breaks the data header, and cutting at 30
    // breaks the fmt body, which spans 20 to 35.
    Bytes canonical = BuildPcmWave(1, 22050, 16, kSamples.data(), kSamples.size());
    // It occupies 8 + 27 + 1 = 36 bytes, which moves the samples from 44 to 80.
    Bytes list = Chunk("LIST", Bytes(27, 'x'));   // odd size: one pad byte follows
    // Channel counts are expected as 1 or 2 whatever the file says, while the block size stays as
    // written. A data size past the end is cut to the 100 bytes present. The huge LIST size would
    // wrap a 32-bit position, so the walk has to stop there and not find the data chunk behind it.
    return {
        {"canonical mono 16 bit", canonical, WAVE_OK, 1, 22050, 2, 16, 44, 100},
        {"stereo", Riff({Chunk("fmt ", Fmt(1, 2, 44100, 4, 16)), Chunk("data", kSamples)}), WAVE_OK, 2, 44100,
         4, 16, 44, 100},
        {"channel count 0 is mono", Riff({Chunk("fmt ", Fmt(1, 0, 22050, 2, 16)), Chunk("data", kSamples)}),
         WAVE_OK, 1, 22050, 2, 16, 44, 100},
        {"channel count 4 is stereo", Riff({Chunk("fmt ", Fmt(1, 4, 22050, 8, 16)), Chunk("data", kSamples)}),
         WAVE_OK, 2, 22050, 8, 16, 44, 100},
        {"8 bit", Riff({Chunk("fmt ", Fmt(1, 1, 11025, 1, 8)), Chunk("data", kSamples)}), WAVE_OK, 1, 11025, 1,
         8, 44, 100},
        {"extended fmt chunk", Riff({Chunk("fmt ", [] { Bytes f = Fmt(1, 1, 22050, 2, 16); Put16(f, 0); return f; }()),
                                     Chunk("data", kSamples)}),
         WAVE_OK, 1, 22050, 2, 16, 46, 100},
        {"LIST chunk before the data", Riff({Chunk("fmt ", kMono16), list, Chunk("data", kSamples)}), WAVE_OK, 1,
         22050, 2, 16, 44 + 36, 100},
        {"data size beyond the file", Riff({Chunk("fmt ", kMono16), Chunk("data", kSamples, 100000)}), WAVE_OK, 1,
         22050, 2, 16, 44, 100},
        {"data before fmt", Riff({Chunk("data", kSamples), Chunk("fmt ", kMono16)}), WAVE_OK, 1, 22050, 2, 16, 20,
         100},
        {"24 bit refused", Riff({Chunk("fmt ", Fmt(1, 1, 22050, 3, 24)), Chunk("data", kSamples)}),
         WAVE_BAD_SAMPLE_SIZE},
        {"not PCM", Riff({Chunk("fmt ", Fmt(3, 1, 22050, 4, 32)), Chunk("data", kSamples)}), WAVE_NOT_PCM},
        {"empty data", Riff({Chunk("fmt ", kMono16), Chunk("data", Bytes())}), WAVE_EMPTY_DATA},
        {"no data chunk", Riff({Chunk("fmt ", kMono16), list}), WAVE_NO_DATA},
        {"no fmt chunk", Riff({list, Chunk("data", kSamples)}), WAVE_NO_FORMAT},
        {"fmt chunk too small", Riff({Chunk("fmt ", Cut(kMono16, 14)), Chunk("data", kSamples)}), WAVE_NO_FORMAT},
        {"fmt chunk cut by the end of the file", Cut(canonical, 30), WAVE_NO_FORMAT},
        {"shorter than 44 bytes", Cut(canonical, 43), WAVE_NO_DATA},
        {"header only", Cut(canonical, 11), WAVE_NOT_RIFF},
        {"not RIFF", [&] { Bytes b = canonical; b[0] = 'X'; return b; }(), WAVE_NOT_RIFF},
        {"not WAVE", [&] { Bytes b = canonical; b[8] = 'A'; return b; }(), WAVE_NOT_RIFF},
        {"huge LIST size ends the walk", Riff({Chunk("fmt ", kMono16), Chunk("LIST", Bytes(4), 0xFFFFFFF0u),
                                              Chunk("data", kSamples)}),
         WAVE_NO_DATA},
    };
}

TEST(WaveFile, ReadsTheTableOfFiles) {
    for (const WaveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        WaveInfo info{};
        // A marker no case expects, to show whether a refusal wrote to the result.
        info.dataSize = 12345;
        WaveResult r = ReadWave(c.file.data(), c.file.size(), &info);
        ASSERT_EQ(r, c.result) << WaveResultName(r);
        if (r != WAVE_OK) {
            EXPECT_EQ(info.dataSize, 12345u) << "left untouched on refusal";
            continue;
        }
        EXPECT_EQ(info.format.formatTag, kWaveFormatPcm);
        EXPECT_EQ(info.format.channels, c.channels);
        EXPECT_EQ(info.format.samplesPerSec, c.rate);
        EXPECT_EQ(info.format.blockAlign, c.blockAlign);
        EXPECT_EQ(info.format.avgBytesPerSec, c.blockAlign * c.rate);
        EXPECT_EQ(info.format.bitsPerSample, c.bits);
        EXPECT_EQ(info.dataOffset, c.dataOffset);
        EXPECT_EQ(info.dataSize, c.dataSize);
        // Must hold before the next check, which builds iterators from these numbers.
        ASSERT_LE(info.dataOffset + info.dataSize, c.file.size());
        EXPECT_EQ(Bytes(c.file.begin() + info.dataOffset, c.file.begin() + info.dataOffset + info.dataSize),
                  Bytes(kSamples.begin(), kSamples.begin() + c.dataSize));
    }
}

TEST(WaveFile, NullBytesAreRefused) {
    WaveInfo info;
    // The size claims 100 bytes, so the pointer itself has to be tested.
    EXPECT_EQ(ReadWave(nullptr, 100, &info), WAVE_NOT_RIFF);
}

TEST(WaveFile, LoadsAFileAndRefusesAMissingOne) {
    std::string path = ::testing::TempDir() + "wave_file_test.wav";
    Bytes odd = Samples(7);   // 8-bit mono: an odd size gets a pad byte that is not a sample
    Bytes file = BuildPcmWave(1, 8000, 8, odd.data(), odd.size());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    WaveSound sound;
    ASSERT_EQ(LoadWaveFile(path.c_str(), &sound), WAVE_OK);
    // Seven bytes come back, not eight: the pad byte must stay out of the samples.
    EXPECT_EQ(sound.samples, odd);
    EXPECT_EQ(sound.format.samplesPerSec, 8000u);
    EXPECT_EQ(sound.format.blockAlign, 1);
    // Removing the file makes the same path serve as the missing one below.
    std::remove(path.c_str());

    EXPECT_EQ(LoadWaveFile(path.c_str(), &sound), WAVE_CANNOT_OPEN);
    EXPECT_EQ(LoadWaveFile(nullptr, &sound), WAVE_CANNOT_OPEN);
}

}  // namespace
