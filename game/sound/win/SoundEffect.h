// One sound effect in a static DirectSound buffer, loaded from a wave file.
#pragma once

#include "SoundDevice.h"
#include "WaveFile.h"

#include <string>

class CSoundEffect {
public:
    CSoundEffect();
    ~CSoundEffect();
    CSoundEffect(const CSoundEffect&) = delete;
    CSoundEffect& operator=(const CSoundEffect&) = delete;

    // 0 when sound is unavailable, the name is null or the file cannot be
    // read into a new buffer; the effect then stays silent.
    int Create(CSoundDevice* device, const char* file, int count);
    // Plays the sound once unless it still plays. 1 when it was started, and
    // also while sound is unavailable (nothing plays then); 0 otherwise.
    int Play(DWORD flags);
    void ReleaseBuffers();

    bool HasBuffer() const { return m_pBuffer != nullptr; }

private:
    int Fill();

    int m_bufferCount;
    int m_currentBuffer;
    std::string m_fileName;
    CSoundDevice* m_pDevice;
    IDirectSoundBuffer* m_pBuffer;
    // Kept to fill the buffer again when DirectSound lost it.
    WaveSound m_sound;
};
