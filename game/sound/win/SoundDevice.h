// The DirectSound object of the game view's window.
#pragma once

#include <windows.h>
// The wave format record; a lean windows.h leaves it out.
#include <mmsystem.h>
#include <mmreg.h>
#include <dsound.h>

class CSoundDevice {
public:
    // Counts sound as available until Create says otherwise.
    CSoundDevice();
    ~CSoundDevice();
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    // DirectSound on the default device, normal cooperative level. 0 (and no
    // sound from then on) when DirectSound cannot be created; a failed
    // cooperative level is only traced.
    int Create(HWND window);
    void Release();

    IDirectSound* Get() const { return m_pDirectSound; }

private:
    IDirectSound* m_pDirectSound;
};

// The DSERR_ name of a DirectSound error, "Unknown Error" for others.
const char* DirectSoundErrorName(HRESULT hr);
