// An in-memory transport for tests of code above CSafeLink: it records what
// is sent and hands out queued commands, like the platform link would.
#pragma once

#include "ILinkTransport.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

struct FakeLinkCommand {
    unsigned char command;
    std::string data;
};

class CFakeLinkTransport : public ILinkTransport {
public:
    int connectResult = 1;   // what ConnectServer answers
    int sendResult = 0;      // what SendCmd answers
    bool connected = false;
    int connects = 0;
    int closes = 0;
    std::vector<FakeLinkCommand> sent;      // commands taken (sendResult 0)
    std::deque<FakeLinkCommand> incoming;   // commands RecvCmd hands out

    int ConnectServer(const char*, HWND) override {
        ++connects;
        connected = connectResult != 0;
        return connectResult;
    }
    int SendCmd(unsigned char command, const char* data, int length) override {
        if (sendResult != 0) return sendResult;
        sent.push_back({command, std::string(data, data + length)});
        return 0;
    }
    int RecvCmd(unsigned char& command, char* buffer, int& length) override {
        if (incoming.empty()) return -2;
        const FakeLinkCommand& c = incoming.front();
        if ((int)c.data.size() > length) return -3;
        command = c.command;
        std::memcpy(buffer, c.data.data(), c.data.size());
        length = (int)c.data.size();
        incoming.pop_front();
        return 0;
    }
    int IsConnectOK() override { return connected; }
    void CloseConnect() override {
        ++closes;
        connected = false;
    }
};
