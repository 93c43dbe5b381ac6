// Natively there is no platform library: the link never connects.
#include "ILinkTransport.h"

namespace {
class CNoPlatformTransport : public ILinkTransport {
public:
    int ConnectServer(const char*, HWND) override { return 0; }
    int SendCmd(unsigned char, const char*, int) override { return -1; }
    int RecvCmd(unsigned char&, char*, int& length) override {
        length = 0;
        return -1;
    }
    int IsConnectOK() override { return 0; }
    void CloseConnect() override {}
};
}  // namespace

ILinkTransport* CreatePlatformTransport() { return new CNoPlatformTransport; }
