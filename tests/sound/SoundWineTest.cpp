// DirectSound effects and the settings dialog in the Windows build. With
// BREVANT_AUDIO_OUT set, the run has an audio device (an ALSA file device)
// and every effect must load and play; without one, sound must switch
// itself off quietly.
#include "SoundDevice.h"
#include "SoundEffect.h"
#include "SoundGlobals.h"
#include "SoundSet.h"
#include "DialogDriver.h"
#include "Hollen.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "PumpMessages.h"

namespace {

// Only the presence of the variable counts; an empty value also demands audio.
bool ExpectAudio() { return std::getenv("BREVANT_AUDIO_OUT") != nullptr; }

HWND MakeWindow() {
    return CreateWindowExA(0, "STATIC", "sound", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// CreateDirectoryA fails harmlessly when an earlier run left the folder; the files in it are then
// written again.
std::string Folder() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "brevant_sound_test";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

TEST(SoundEffects, LoadAndPlayOrStaySilent) {
    std::string folder = Folder();
    ASSERT_EQ(WriteSoundFiles(folder), 1);
    HWND window = MakeWindow();
    ASSERT_TRUE(window);

    CSoundDevice device;
    EXPECT_EQ(g_soundAvailable, 1);
    // Without the variable either result is accepted, and the rest of the test follows the value
    // returned here.
    int created = device.Create(window);
    if (ExpectAudio()) {
        ASSERT_EQ(created, 1) << "DirectSound with the ALSA file device";
    }
    EXPECT_EQ(g_soundAvailable, created);

    const GameSound all[] = {SOUND_CUE, SOUND_BALL, SOUND_CUSHION, SOUND_POCKET};
    for (GameSound s : all) {
        SCOPED_TRACE(SoundFileName(s));
        CSoundEffect effect;
        std::string path = folder + "\\" + SoundFileName(s);
        // An effect can be created exactly when the device could, so both results must agree.
        EXPECT_EQ(effect.Create(&device, path.c_str(), 1), created);
        // Unavailable sound plays nothing but counts as played.
        EXPECT_EQ(effect.Play(0), 1);
        if (created) {
            // Still sounding: the second request is dropped.
            EXPECT_EQ(effect.Play(0), 0);
            // Pumps long enough for the longest effect to end; a sound lasting over 600 ms would
            // fail the next check.
            testing_support::PumpMessages(600);
            EXPECT_EQ(effect.Play(0), 1) << "playable again once finished";
            testing_support::PumpMessages(600);
        }
    }

    // These refusals are tested only with a working device, since without one Play reports 1 even
    // for an effect that was not created.
    if (created) {
        CSoundEffect missing, refused, unnamed;
        EXPECT_EQ(missing.Create(&device, (folder + "\\none.wav").c_str(), 1), 0);
        EXPECT_EQ(missing.Play(0), 0) << "no buffer: nothing played";
        std::string bad = folder + "\\bad.wav";
        unsigned char samples[6] = {};
        // A well-formed file of two 3-byte frames, so the sample size of 24 bits is the reason for
        // refusal.
        std::vector<unsigned char> file = BuildPcmWave(1, 8000, 24, samples, sizeof samples);
        FILE* f = std::fopen(bad.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
        EXPECT_EQ(refused.Create(&device, bad.c_str(), 1), 0);
        EXPECT_EQ(unnamed.Create(&device, nullptr, 1), 0);
    }
    // The effects above have left their scopes by now, so the device goes after them and the
    // window it was created with goes last.
    device.Release();
    DestroyWindow(window);
}

TEST(SoundSettings, ReadOnOpenWrittenOnOk) {
    // The stored 0 and the global 1 differ on purpose: only a read from the registry can make the
    // box start unchecked.
    ASSERT_TRUE(RegWriteKeyInt(kSoundSection, nullptr, kSoundValue, 0));
    g_soundOn = 1;   // as at start-up: the registry is not read before the dialog opens

    DialogScript cancel;
    EXPECT_EQ(RunSoundDialog(cancel), IDCANCEL);
    // The script starts at -1, so 0 also proves that the timer reached the box.
    EXPECT_EQ(cancel.sawChecked, 0);
    EXPECT_EQ(g_soundOn, 0) << "the value read on opening stays after Cancel";

    DialogScript on;
    on.clickBox = true;
    on.button = IDOK;
    EXPECT_EQ(RunSoundDialog(on), IDOK);
    // Cancel left 0 in the registry, so the box opens unchecked again and the click turns it on.
    EXPECT_EQ(on.sawChecked, 0);
    EXPECT_EQ(g_soundOn, 1);
    // 7 is neither setting, so a read that stored nothing would show.
    unsigned long stored = 7;
    ASSERT_TRUE(RegReadKeyInt(kSoundSection, nullptr, kSoundValue, stored));
    EXPECT_EQ(stored, 1u);

    DialogScript off;
    off.clickBox = true;
    off.button = IDOK;
    EXPECT_EQ(RunSoundDialog(off), IDOK);
    // The box now opens checked from the 1 saved by the previous OK, and the click clears it.
    EXPECT_EQ(off.sawChecked, 1);
    EXPECT_EQ(g_soundOn, 0);
    ASSERT_TRUE(RegReadKeyInt(kSoundSection, nullptr, kSoundValue, stored));
    EXPECT_EQ(stored, 0u);
}

}  // namespace
