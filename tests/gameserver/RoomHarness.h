// The stand-in server's room with clients made of the program's own parts:
// CSafeLink over an in-memory transport, the side panel's protocol core and
// a recording side panel. Bytes pass through the wire format and the keyed
// frames both ways; each received command is one notification.
#pragma once

#include "CRightViewCore.h"
#include "ClientCommands.h"
#include "CommandReader.h"
#include "FakeLinkTransport.h"
#include "FakeRightViewEffects.h"
#include "GameRoom.h"
#include "SafeLink.h"
#include "ServerLink.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

inline DWORD HarnessTicks() {
    static DWORD t = 0x12345;
    return t += 0x00010003;
}

struct RoomClient {
    int conn = 0;
    CFakeLinkTransport net;
    CSafeLink link{net, HarnessTicks};
    CServerLink server;             // the server's end of this connection
    CRightViewCore core;
    CFakeRightViewEffects effects;
    std::vector<FakeLinkCommand> got;  // every command read, payload decoded
    bool closing = false;           // the server asked to close
    bool closed = false;
    int refusedFrames = 0;          // RecvCmd results of 1

    WORD myId = kNoUser;            // from the last command 1
    std::string myName;
    WORD Id() const { return myId; }
    static WORD Word(const std::string& s, size_t at) {
        return (WORD)((unsigned char)s[at] | ((unsigned char)s[at + 1] << 8));
    }
    // Commands of one kind, in order.
    std::vector<std::string> Payloads(unsigned char command) const {
        std::vector<std::string> out;
        for (const FakeLinkCommand& c : got)
            if (c.command == command) out.push_back(c.data);
        return out;
    }
    std::vector<unsigned char> Commands() const {
        std::vector<unsigned char> out;
        for (const FakeLinkCommand& c : got) out.push_back(c.command);
        return out;
    }
    void Forget() { got.clear(); }
    bool Send(const ClientCommand& c) { return SendClientCommand(link, c) == 0; }
};

// A copy of a field of a packed record, which a test must not bind a reference to.
template <class T>
T V(T v) {
    return v;
}

// Game data of command 17: sender seat, type, data.
struct GameData {
    unsigned char seat, type;
    std::string data;
};

inline std::vector<GameData> GameDataOf(const RoomClient& c) {
    std::vector<GameData> out;
    for (const std::string& p : c.Payloads(kServerGameData))
        out.push_back({(unsigned char)p[0], (unsigned char)p[1], p.substr(2)});
    return out;
}

class CRoomHarness : public IRoomOutput {
public:
    explicit CRoomHarness(const RoomOptions& options = RoomOptions()) : room(*this, options) {}

    void Send(int conn, unsigned char command, const void* payload, int length) override {
        RoomClient* c = Find(conn);
        if (c && !c->closing) c->server.Send(command, payload, length);
    }
    void SendRaw(int conn, unsigned char command, const void* data, int length) override {
        RoomClient* c = Find(conn);
        if (c && !c->closing) c->server.SendRaw(command, data, length);
    }
    void Close(int conn) override {
        RoomClient* c = Find(conn);
        if (c) c->closing = true;
    }
    void Log(int, const std::string& line) override { logs.push_back(line); }

    // A new client: connects, and everything that follows is exchanged. With
    // a game view, the client's table events go to it, and its start-up is
    // the side panel's; with an identity, the platform link names it first.
    RoomClient& Join(IGameViewForwarders* view = nullptr, const std::string& identity = std::string()) {
        auto client = std::make_unique<RoomClient>();
        RoomClient& c = *client;
        c.conn = m_next++;
        clients[c.conn] = std::move(client);
        c.effects.Wire(c.core);
        c.core.SetLink(&c.link);
        if (!identity.empty()) c.net.sent.push_back({kWireIdentity, identity});
        if (view) {
            c.core.SetGameView(view);
            c.core.OpenLinkAndAttach("127.0.0.1:1", nullptr);
        } else {
            c.link.Connect("127.0.0.1:1", nullptr);
        }
        Flush();
        return c;
    }

    // The client's connection is gone without a word.
    void Drop(RoomClient& c) {
        c.closed = true;
        c.net.connected = false;
        room.OnClosed(c.conn);
        Flush();
    }

    // Exchanges bytes until nothing more moves.
    void Flush() {
        for (bool moved = true; moved;) {
            moved = false;
            for (auto& entry : clients) moved = Pump(*entry.second) || moved;
        }
    }

    RoomClient* Find(int conn) {
        auto it = clients.find(conn);
        return it == clients.end() ? nullptr : it->second.get();
    }

    CGameRoom room;
    std::map<int, std::unique_ptr<RoomClient>> clients;
    std::vector<std::string> logs;

private:
    bool Pump(RoomClient& c) {
        if (c.closed) return false;
        bool moved = false;
        // Client to server.
        if (!c.net.sent.empty() && !c.closing) {
            std::string wire;
            for (const FakeLinkCommand& s : c.net.sent) AppendWireCommand(wire, s.command, s.data.data(), (int)s.data.size());
            c.net.sent.clear();
            bool wasKeyed = c.server.IsKeyed();
            std::vector<ServerCommand> heard;
            CServerLink::Status status = c.server.Receive(wire.data(), wire.size(), heard);
            if (!wasKeyed && c.server.IsKeyed()) room.OnJoin(c.conn, c.server.Identity());
            for (const ServerCommand& h : heard) {
                if (c.closing) break;
                room.OnCommand(c.conn, h.command, h.payload);
            }
            if (status != CServerLink::kOpen) {
                room.OnClosed(c.conn);
                c.closing = true;
            }
            moved = true;
        }
        // Server to client, one notification per command.
        if (!c.server.Outbox().empty()) {
            CCommandReader reader;
            reader.Append(c.server.Outbox().data(), c.server.Outbox().size());
            c.server.Outbox().clear();
            while (reader.HasCommand()) {
                FakeLinkCommand f;
                f.data.resize((size_t)reader.WaitingLength());
                int n = 0;
                reader.Pop(f.command, &f.data[0], n);
                c.net.incoming.push_back(f);
            }
            while (!c.net.incoming.empty()) {
                unsigned char command = 0;
                char data[kSafeLinkMaxPayload];
                int length = 0;
                int r = c.link.RecvCmd(command, data, &length);
                if (r == 1) {
                    ++c.refusedFrames;
                    continue;
                }
                if (r != 0) break;
                c.got.push_back({command, std::string(data, (size_t)length)});
                if (command == kServerMyInfo && length == (int)sizeof(MyUserRecord)) {
                    c.myId = RoomClient::Word(c.got.back().data, 0);
                    c.myName.assign(data + 2, strnlen(data + 2, kUserNameSize));
                }
                c.core.DispatchCommand(command, data, length);
            }
            moved = true;
        }
        if (c.closing && c.server.Outbox().empty()) {
            c.closed = true;
            c.net.connected = false;
        }
        return moved;
    }

    int m_next = 1;
};
