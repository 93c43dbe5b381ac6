// The HTML chat view, its coloured-text face, and the host's sink of the view.
#pragma once

#include "ChatTypes.h"

enum { VIEWCMD_COPY = 4, VIEWCMD_COPYURL = 5 };

// Coloured text output: the view's second face, and what a host may pass as
// the library's log sink.
class ITextSink {
public:
    virtual int AddText(const char* text, COLORREF colour, int pointSize, int reserved) = 0;
    virtual int AddTrace(const char* text, COLORREF colour, int pointSize, int reserved) = 0;
    virtual int AddTextEx(const char* text, COLORREF colour, int pointSize, int reserved, BOOL addBr,
                          int reserved2) = 0;
    virtual int AddTraceEx(const char* text, COLORREF colour, int pointSize, int reserved, BOOL addBr,
                           int reserved2) = 0;
    virtual int IsAvailable() = 0;
    virtual HWND GetHwnd() = 0;
    virtual int Release() = 0;
};

class IChatView {
public:
    virtual int AddChat(const char* html, BOOL addBr, int reserved) = 0;
    virtual int AddBro(const char* html) = 0;
    virtual int SetOption(const ChatViewOption* option) = 0;
    virtual void Clear() = 0;
    virtual int Save() = 0;
    virtual void SetAutoScroll(BOOL on) = 0;
    virtual BOOL GetAutoScroll() = 0;
    virtual int AddUserLink(const char* name, int userNo, COLORREF colour, int pointSize) = 0;
    virtual int Reserved() = 0;
    virtual void Destroy() = 0;
    virtual int GetTextSink(ITextSink** out) = 0;
    virtual int ExecCommand(int command) = 0;
};

// Implemented by the host.
class IChatViewSink {
public:
    virtual int OnLink(const char* cmd, const char* arg, int reserved) = 0;
    virtual int OnContextMenu(int x, int y, int kind, const char* url, BOOL* handled, int reserved) = 0;
    virtual int OnLinkContextMenu(int x, int y, const char* cmd, const char* arg, int reserved) = 0;
};
