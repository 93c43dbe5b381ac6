// The sound switches that the replay tests before every sound.
#pragma once

extern int g_soundAvailable;  // 1 once the sound device exists; 0 when DirectSound failed
extern int g_soundOn;         // the player's switch, 1 at every start

// The table's four sounds.
enum GameSound {
    SOUND_CUE = 0,      // the cue strikes the cue ball
    SOUND_BALL = 1,     // two balls touch
    SOUND_CUSHION = 2,  // a ball meets a cushion
    SOUND_POCKET = 3,   // a ball drops into a pocket
};

// Registry place of the switch.
extern const char kSoundSection[];  // "Quenmar"
extern const char kSoundValue[];    // "IsSound"
