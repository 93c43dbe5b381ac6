/*
 * Renders the four effects to wave files, loads each back and checks its format, loudness and
 * ending. The other tests check that synthesis is repeatable and that an unusable folder is
 * reported.
 */
#include "SoundSet.h"
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const GameSound kAll[] = {SOUND_CUE, SOUND_BALL, SOUND_CUSHION, SOUND_POCKET};

TEST(SoundSet, WritesFourLoadableSixteenBitSounds) {
    std::string folder = ::testing::TempDir();
    ASSERT_EQ(WriteSoundFiles(folder), 1);
    // Holds the samples of the effects already loaded, so each pair is compared once.
    std::vector<std::vector<unsigned char>> seen;
    for (GameSound s : kAll) {
        SCOPED_TRACE(SoundFileName(s));
        std::string path = folder + "/" + SoundFileName(s);
        WaveSound sound;
        ASSERT_EQ(LoadWaveFile(path.c_str(), &sound), WAVE_OK);
        EXPECT_EQ(sound.format.channels, 1);
        EXPECT_EQ(sound.format.bitsPerSample, 16);
        EXPECT_EQ(sound.format.blockAlign, 2);
        EXPECT_EQ(sound.format.samplesPerSec, kSoundSampleRate);
        ASSERT_GT(sound.samples.size(), 0u);
        // Loud, not clipped, and silent at its end.
        int peak = 0;
        for (size_t i = 0; i + 1 < sound.samples.size(); i += 2) {
            // Samples are little-endian pairs; the cast restores the sign: bytes 18 FC give
            // 0xFC18, which is -1000.
            int v = static_cast<int16_t>(sound.samples[i] | (sound.samples[i + 1] << 8));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 20000);
        EXPECT_LT(peak, 32767);
        // The last two bytes form the final sample; the ASSERT_GT above keeps these reads off an
        // empty vector.
        int last = static_cast<int16_t>(sound.samples[sound.samples.size() - 2] |
                                        (sound.samples.back() << 8));
        EXPECT_LT(std::abs(last), 200);
        for (const auto& other : seen)
            EXPECT_NE(other, sound.samples) << "each effect sounds different";
        seen.push_back(sound.samples);
        std::remove(path.c_str());
    }
}

TEST(SoundSet, SameSamplesEveryRun) {
    for (GameSound s : kAll)
        EXPECT_EQ(SynthesizeSound(s), SynthesizeSound(s)) << SoundFileName(s);
}

TEST(SoundSet, MissingFolderFails) {
    // The parent folders do not exist either, so no file can be opened there.
    EXPECT_EQ(WriteSoundFiles(::testing::TempDir() + "/no/such/folder"), 0);
}

}  // namespace
