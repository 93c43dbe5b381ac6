// The platform library the program links by name: the server link, emotion
// phrases, bitmaps and the platform's registry area.
#pragma once

#include <windows.h>

#ifdef HOLLEN_BUILD
#define HOLLEN_API __declspec(dllexport)
#else
#define HOLLEN_API __declspec(dllimport)
#endif

class CDC;

// Window message the link posts to its notify window.
const UINT WM_GAMELINK_NOTIFY = 0x525;
const LPARAM GAMELINK_CLOSED = 2;   // the server closed the connection or it was lost
const LPARAM GAMELINK_DATA = 3;     // a whole command waits
const int GAMELINK_MAX_DATA = 4096;

class HOLLEN_API CGameLink {
public:
    CGameLink();
    virtual ~CGameLink();
    // Connects to "host:port", optionally followed by a blank and an identity
    // that is sent first (see kWireIdentity); nonzero when connected.
    int ConnectServer(const char* server, HWND notify);
    // 0 when the command was taken whole.
    int SendCmd(unsigned char command, const char* data, int length);
    // length: in the buffer's size, out the data's; 0 when one whole command was read.
    int RecvCmd(unsigned char& command, char* buffer, int& length);
    int IsConnectOK();
    void CloseConnect();

private:
    CGameLink(const CGameLink&);
    CGameLink& operator=(const CGameLink&);
    struct Impl;
    Impl* m_impl;
};

class HOLLEN_API CGetEmotion {
public:
    CGetEmotion();
    virtual ~CGetEmotion();
    void SetMyName(const char* name);
    // Nonzero: show the line; out (4096 bytes) holds the text to show.
    int GetEmotion(const char* speaker, const char* text, char* out);
    // Nonzero after a conversion whose line is not shown.
    int IsLocalMessage();

private:
    char m_myName[32];
    int m_local;
};

class HOLLEN_API CImage {
public:
    CImage();
    virtual ~CImage();
    int LoadBitmapA(unsigned id, HINSTANCE instance);
    void TransDraw(CDC* dc, COLORREF transparent, int x, int y, int a, int b, int c, int d);
    void TitleDrawImage(CDC* dc, int x, int y, int width, int height);

private:
    HBITMAP m_bitmap;
};

// Sections of the platform's registry area compare case-insensitively; the
// key argument is a sub-key below the section (NULL for none).
HOLLEN_API BOOL RegReadKeyStr(const char* section, const char* key, const char* value, char* buffer,
                              unsigned long& size);
HOLLEN_API BOOL RegReadKeyInt(const char* section, const char* key, const char* value, unsigned long& out);
HOLLEN_API BOOL RegWriteKeyInt(const char* section, const char* key, const char* value, int data);
