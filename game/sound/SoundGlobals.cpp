/*
 * Defines the sound switches and the names of their registry place.
 */
#include "SoundGlobals.h"

int g_soundAvailable = 0;
int g_soundOn = 1;

const char kSoundSection[] = "Quenmar";
const char kSoundValue[] = "IsSound";
