// What CSafeLink needs of the connection below it: whole commands (a command
// byte and a data block) to and from the server. The platform's CGameLink is
// the real one; tests put their own under the link.
#pragma once

#include "WinTypes.h"

class ILinkTransport {
public:
    virtual ~ILinkTransport() {}
    // Nonzero when connected; notifications go to notify afterwards.
    virtual int ConnectServer(const char* server, HWND notify) = 0;
    // 0 when the command was taken whole; failure codes are never 1.
    virtual int SendCmd(unsigned char command, const char* data, int length) = 0;
    // length: in the buffer's size, out the data's; 0 when one command was read.
    virtual int RecvCmd(unsigned char& command, char* buffer, int& length) = 0;
    virtual int IsConnectOK() = 0;
    virtual void CloseConnect() = 0;
};

// The platform's link (CGameLink) on Windows; natively a link that never connects.
ILinkTransport* CreatePlatformTransport();
