// The platform library's CGameLink under CSafeLink (Windows).
#include "ILinkTransport.h"

#include "Hollen.h"

namespace {
// Forwards each call to its own CGameLink and returns the result codes unchanged, so CSafeLink
// sees the platform's codes directly.
class CGameLinkTransport : public ILinkTransport {
public:
    int ConnectServer(const char* server, HWND notify) override { return m_link.ConnectServer(server, notify); }
    int SendCmd(unsigned char command, const char* data, int length) override {
        return m_link.SendCmd(command, data, length);
    }
    int RecvCmd(unsigned char& command, char* buffer, int& length) override {
        return m_link.RecvCmd(command, buffer, length);
    }
    int IsConnectOK() override { return m_link.IsConnectOK(); }
    void CloseConnect() override { m_link.CloseConnect(); }

private:
    CGameLink m_link;
};
}  // namespace

// The caller owns the object. NoPlatformTransport.cpp defines the same function, so a program
// links just one of the two.
ILinkTransport* CreatePlatformTransport() { return new CGameLinkTransport; }
