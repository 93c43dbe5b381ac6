// The break replayed with its sounds over DirectSound, then the settings
// dialog switches sound off and the break is replayed again. Prints, for
// each replay, where in the captured audio file (argument 1, a Windows
// path) it began and ended, so that the script can judge the samples:
//   shot N FROM TO SOUNDS
#include "DialogDriver.h"
#include "GamePlay.h"
#include "Hollen.h"
#include "SoundDevice.h"
#include "SoundEffect.h"
#include "SoundSet.h"

#include "FrameClock.h"

#include <cstdio>
#include <string>

#include "PumpMessages.h"

namespace {

class CSoundHost : public IPlayHost {
public:
    CSoundEffect* effects[4] = {};
    int played = 0;
    int SceneReady() override { return 1; }
    void SleepFor(DWORD ms) override { Sleep(ms); }
    DWORD TickCount() override { return GetTickCount(); }
    void StartTimer(UINT, UINT) override {}
    void StopTimer(UINT) override {}
    int ShowBox(const char*, int) override { return PLAY_ANSWER_NO; }
    void ShowStatusMessage(const char*) override {}
    void EnableStartButton(int) override {}
    void PlayGameSound(GameSound s) override {
        ++played;
        effects[s]->Play(0);
    }
    void SetCursorShape(PlayCursor) override {}
    void LoadText(UINT, char* out, int size) override {
        if (size > 0) out[0] = '\0';
    }
    void CloseMainWindow() override {}
    void BringMainWindowToFront() override {}
    void Trace(const char*) override {}
};

long FileSize(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return -1;
    return static_cast<long>(data.nFileSizeLow);
}

// Racks, aims at the apex and breaks at full power, then replays the shot
// in real time; the number of sounds the replay asked for.
int Break(CGamePlay& play, CSoundHost& host) {
    host.played = 0;
    play.OnStartButton();
    g_aimPoint = AimPoint{64.0f, 0.35f, 0.0f};
    g_cursorOnTable = 1;
    play.m_power = 40.0f;
    StepFrameClock(GetTickCount());
    play.OnLButtonUpAt(300, 200);
    while (g_gameState == GS_SHOT_RUNNING) {
        testing_support::PumpMessages(10);
        StepFrameClock(GetTickCount());
        play.UpdateGame();
    }
    play.OnGiveUp();
    return host.played;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_shot_wine CAPTURE-FILE\n");
        return 2;
    }
    const char* capture = argv[1];
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "brevant_sound_shot";
    CreateDirectoryA(folder.c_str(), nullptr);
    if (!WriteSoundFiles(folder))
        return 1;
    HWND window = CreateWindowExA(0, "STATIC", "sound", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    CSoundDevice device;
    if (!device.Create(window)) {
        std::printf("no DirectSound\n");
        return 1;
    }
    CSoundEffect effects[4];
    const GameSound all[] = {SOUND_CUE, SOUND_BALL, SOUND_CUSHION, SOUND_POCKET};
    CSoundHost host;
    for (GameSound s : all) {
        if (!effects[s].Create(&device, (folder + "\\" + SoundFileName(s)).c_str(), 1))
            return 1;
        host.effects[s] = &effects[s];
    }

    CBall balls[kBallCount];
    CGamePlay play(&host, balls);
    play.EnterHotSeatMode();
    play.SetUpTable();
    // The release comes inside a view of this size.
    play.m_clientWidth = 600;
    play.m_clientHeight = 400;
    for (int i = 0; i < kBallCount; ++i)
        balls[i].Init(i, 7, 1);

    RegWriteKeyInt(kSoundSection, nullptr, kSoundValue, 1);
    testing_support::PumpMessages(500);
    long from = FileSize(capture);
    int sounds = Break(play, host);
    testing_support::PumpMessages(1000);   // the last sounds fade and the capture catches up
    std::printf("shot 1 %ld %ld %d\n", from, FileSize(capture), sounds);

    DialogScript off;
    off.clickBox = true;
    off.button = IDOK;
    RunSoundDialog(off);
    if (off.sawChecked != 1 || g_soundOn != 0) {
        std::printf("the dialog did not switch sound off\n");
        return 1;
    }
    testing_support::PumpMessages(200);
    from = FileSize(capture);
    sounds = Break(play, host);
    testing_support::PumpMessages(1000);
    std::printf("shot 2 %ld %ld %d\n", from, FileSize(capture), sounds);
    std::fflush(stdout);
    RegWriteKeyInt(kSoundSection, nullptr, kSoundValue, 1);
    DestroyWindow(window);
    return 0;
}
