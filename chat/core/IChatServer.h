// The chat policy server handed to a host, and the host's sink it calls.
// Plain abstract classes: the method order is the host's virtual table.
#pragma once

#include "ChatTypes.h"

class IChatServer {
public:
    virtual void OnRecvChatMsg(DWORD key, const ChatTarget* target, const char* text, int textSize) = 0;
    virtual void AddUser(DWORD key, DWORD userId, const char* name, DWORD ip, const BYTE* info,
                         const MachineID* machine, BOOL canChat) = 0;
    virtual void RemoveUser(DWORD key) = 0;
    virtual void SetUserInfo(DWORD key, const BYTE* info) = 0;
    virtual void SetChatPermission(DWORD flags, DWORD durationMs) = 0;
    virtual int SetDeniedID(DWORD userId, DWORD durationMs, BOOL add) = 0;
    virtual int SetDeniedIP(DWORD ip, DWORD durationMs, BOOL add) = 0;
    virtual void Release() = 0;
    virtual DWORD GetChatPermission() = 0;
};

// Implemented by the host.  The second and fourth slots are the host's own;
// the library never calls them but they keep their places.
class IChatServerSink {
public:
    virtual int SendChatMsg(DWORD key, const ChatTarget* target, int reserved, const char* html) = 0;
    virtual int Reserved2() = 0;
    virtual int SendNotice(DWORD key, const char* text, const ChatTarget* target) = 0;
    virtual int Reserved4() = 0;
    virtual int KickUser(DWORD key) = 0;
    virtual int OnIPDenied(DWORD ip, int reserved) = 0;
    virtual int OnIDDenied(DWORD userId, int reserved) = 0;
};
