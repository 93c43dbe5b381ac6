/*
 * Owns the DirectSound object and turns its error codes into names for the debug trace. The
 * constructor raises g_soundAvailable and a failed DirectSoundCreate lowers it; the sound effects
 * test that flag before they touch a buffer. Create overwrites the pointer, so Release must come
 * before a second Create.
 */
#include "SoundDevice.h"

#include "SoundGlobals.h"

#include <cstdio>

CSoundDevice::CSoundDevice() : m_pDirectSound(nullptr) { g_soundAvailable = 1; }

CSoundDevice::~CSoundDevice() { Release(); }

int CSoundDevice::Create(HWND window) {
    HRESULT hr = DirectSoundCreate(nullptr, &m_pDirectSound, nullptr);
    if (FAILED(hr)) {
        char line[128];
        std::snprintf(line, sizeof line, "CSoundDevice::Create() : DirectSoundCreate %s\n",
                      DirectSoundErrorName(hr));
        OutputDebugStringA(line);
        // Keeps Get() null and makes the destructor's Release do nothing.
        m_pDirectSound = nullptr;
        g_soundAvailable = 0;
        return 0;
    }
    // DirectSound expects a cooperative level before buffers are played. On failure the object is
    // kept and the flag stays 1, so effects can still be created and then report their own errors.
    hr = m_pDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
    if (FAILED(hr)) {
        char line[128];
        std::snprintf(line, sizeof line, "CSoundDevice::Create() : SetCooperativeLevel %s\n",
                      DirectSoundErrorName(hr));
        OutputDebugStringA(line);
    }
    return 1;
}

void CSoundDevice::Release() {
    if (m_pDirectSound) {
        m_pDirectSound->Release();
        // Clearing the pointer lets the destructor run after an explicit Release without releasing
        // twice. g_soundAvailable is left as it is.
        m_pDirectSound = nullptr;
    }
}

const char* DirectSoundErrorName(HRESULT hr) {
    switch (hr) {
    case DSERR_ALLOCATED: return "DSERR_ALLOCATED";
    case DSERR_CONTROLUNAVAIL: return "DSERR_CONTROLUNAVAIL";
    case DSERR_INVALIDPARAM: return "DSERR_INVALIDPARAM";
    case DSERR_INVALIDCALL: return "DSERR_INVALIDCALL";
    case DSERR_GENERIC: return "DSERR_GENERIC";
    case DSERR_PRIOLEVELNEEDED: return "DSERR_PRIOLEVELNEEDED";
    case DSERR_OUTOFMEMORY: return "DSERR_OUTOFMEMORY";
    case DSERR_BADFORMAT: return "DSERR_BADFORMAT";
    case DSERR_UNSUPPORTED: return "DSERR_UNSUPPORTED";
    case DSERR_NODRIVER: return "DSERR_NODRIVER";
    case DSERR_ALREADYINITIALIZED: return "DSERR_ALREADYINITIALIZED";
    case DSERR_NOAGGREGATION: return "DSERR_NOAGGREGATION";
    case DSERR_BUFFERLOST: return "DSERR_BUFFERLOST";
    case DSERR_OTHERAPPHASPRIO: return "DSERR_OTHERAPPHASPRIO";
    case DSERR_UNINITIALIZED: return "DSERR_UNINITIALIZED";
    case DSERR_NOINTERFACE: return "DSERR_NOINTERFACE";
    case DSERR_ACCESSDENIED: return "DSERR_ACCESSDENIED";
    default: return "Unknown Error";
    }
}
