/*
 * Loads a wave file into one DirectSound buffer and plays it on request. Create reads the file
 * into m_sound, makes a buffer of that size and has Fill copy the samples in. Play calls Fill
 * again when the buffer's memory was lost, which is why the samples are kept after loading. The
 * device must have been created before Create is called.
 */
#include "SoundEffect.h"

#include "SoundGlobals.h"

#include <cstdio>
#include <cstring>

CSoundEffect::CSoundEffect()
    : m_bufferCount(0), m_currentBuffer(0), m_pDevice(nullptr), m_pBuffer(nullptr) {}

CSoundEffect::~CSoundEffect() { ReleaseBuffers(); }

int CSoundEffect::Create(CSoundDevice* device, const char* file, int count) {
    // A refusal here leaves an earlier buffer in place and playable; a failure after
    // ReleaseBuffers leaves the effect without one.
    if (!g_soundAvailable || file == nullptr || device == nullptr || device->Get() == nullptr)
        return 0;
    ReleaseBuffers();
    m_pDevice = device;
    m_bufferCount = count;
    m_fileName = file;

    WaveResult read = LoadWaveFile(file, &m_sound);
    if (read != WAVE_OK) {
        char line[MAX_PATH + 64];
        std::snprintf(line, sizeof line, "CSoundEffect::Create() : %s: %s\n", file, WaveResultName(read));
        OutputDebugStringA(line);
        m_fileName.clear();
        return 0;
    }

    // Zeroed first, so cbSize is 0: plain PCM has no extra format bytes.
    WAVEFORMATEX format = {};
    format.wFormatTag = m_sound.format.formatTag;
    format.nChannels = m_sound.format.channels;
    format.nSamplesPerSec = m_sound.format.samplesPerSec;
    format.nAvgBytesPerSec = m_sound.format.avgBytesPerSec;
    format.nBlockAlign = m_sound.format.blockAlign;
    format.wBitsPerSample = m_sound.format.bitsPerSample;

    DSBUFFERDESC1 desc = {};
    desc.dwSize = sizeof desc;   // the 20-byte description
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_STATIC;
    desc.dwBufferBytes = static_cast<DWORD>(m_sound.samples.size());
    desc.lpwfxFormat = &format;
    // The cast works because both descriptions begin with the same five fields, and DirectSound
    // goes by dwSize to see where this one ends.
    HRESULT hr = device->Get()->CreateSoundBuffer(reinterpret_cast<DSBUFFERDESC*>(&desc), &m_pBuffer, nullptr);
    m_fileName.clear();
    if (FAILED(hr)) {
        char line[MAX_PATH + 64];
        std::snprintf(line, sizeof line, "CSoundEffect::Create() : %s: CreateSoundBuffer %s\n", file,
                      DirectSoundErrorName(hr));
        OutputDebugStringA(line);
        m_pBuffer = nullptr;
        return 0;
    }
    if (!Fill()) {
        ReleaseBuffers();
        return 0;
    }
    return 1;
}

int CSoundEffect::Fill() {
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD size1 = 0, size2 = 0;
    DWORD total = static_cast<DWORD>(m_sound.samples.size());
    if (FAILED(m_pBuffer->Lock(0, total, &part1, &size1, &part2, &size2, DSBLOCK_FROMWRITECURSOR)))
        return 0;
    // The lock never hands out more than was asked for, but the copy is bounded all the same.
    DWORD n1 = size1 < total ? size1 : total;
    // The buffer is circular, so a lock can come back in two parts. With 1000 bytes and a first
    // part of 600, the second takes at most 400, starting at sample byte 600.
    DWORD n2 = size2 < total - n1 ? size2 : total - n1;
    if (part1 && n1)
        std::memcpy(part1, m_sound.samples.data(), n1);
    if (part2 && n2)
        std::memcpy(part2, m_sound.samples.data() + n1, n2);
    return SUCCEEDED(m_pBuffer->Unlock(part1, size1, part2, size2)) ? 1 : 0;
}

int CSoundEffect::Play(DWORD flags) {
    if (!g_soundAvailable)
        return 1;
    if (m_pBuffer == nullptr)
        return 0;
    DWORD status = 0;
    if (FAILED(m_pBuffer->GetStatus(&status)))
        status = 0;
    if (status & DSBSTATUS_PLAYING)
        return 0;   // still sounding: this request is dropped
    if (status & DSBSTATUS_BUFFERLOST) {
        // Restore gives back the memory but not its contents, so the samples must be copied in
        // again before playing. If either step fails, the next Play tries again.
        if (FAILED(m_pBuffer->Restore()) || !Fill())
            return 0;
    }
    return SUCCEEDED(m_pBuffer->Play(0, 0, flags)) ? 1 : 0;
}

void CSoundEffect::ReleaseBuffers() {
    if (m_pBuffer) {
        m_pBuffer->Release();
        m_pBuffer = nullptr;
    }
    // m_sound keeps its samples, but without a buffer Play returns 0 while sound is available.
    m_pDevice = nullptr;
}
