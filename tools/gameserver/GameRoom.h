// The stand-in server's room: one table of two seats, its members and their
// commands. Connections are numbers; what the room sends, closes and logs
// goes through IRoomOutput, so the room runs without sockets in tests.
#pragma once

#include "ServerTable.h"
#include "UserRecords.h"
#include "WinTypes.h"

#include <string>
#include <vector>

class IRoomOutput {
public:
    virtual ~IRoomOutput() {}
    // One keyed command to a connection.
    virtual void Send(int conn, unsigned char command, const void* payload, int length) = 0;
    // A command whose data block goes out as it stands, without a key word.
    virtual void SendRaw(int conn, unsigned char command, const void* data, int length) = 0;
    // Closes the connection once what was sent to it has been written.
    virtual void Close(int conn) = 0;
    // One line about a connection's event.
    virtual void Log(int conn, const std::string& line) = 0;
};

struct RoomOptions {
    bool noise = false;  // after joining, commands the client must ignore and malformed frames
    int burst = 0;       // after joining, this many commands 13 carrying their u32 index
    DWORD seed = 1;      // of the first game's rack; each game takes the next
};

const int kTableSeats = 2;
const WORD kServerUserIdLimit = 512;  // ids the server hands out are below this
const WORD kReportedLatency = 20;     // what the server answers for a network check

class CGameRoom {
public:
    CGameRoom(IRoomOutput& out, const RoomOptions& options);

    // The connection's key exchange has arrived: it joins the room. A player
    // who dropped out of a running game gets its seat back only under its
    // identity; a given identity is also the user's name.
    void OnJoin(int conn, const std::string& identity = std::string());
    void OnCommand(int conn, unsigned char command, const std::string& payload);
    // The connection is gone (closed by the client, lost, or closed by us).
    void OnClosed(int conn);

    // A test control line: "kick NAME", "navigate ADDRESS", "notice TEXT",
    // "system TEXT" (server commands 28, 29 and 27 to everyone), "leave NAME"
    // (command 3 for that user to everyone, its own client included, whose
    // connection and place in the room stay: a user taken out of the room
    // under a client that goes on). Returns what was done, or why not.
    std::string Control(const std::string& line);

    struct Member {
        int conn;            // -1 while a player is offline during a game
        UserRecord record;
        std::string identity;
    };
    const std::vector<Member>& Members() const { return m_members; }
    bool GameRunning() const { return m_gameRunning; }
    const CServerTable& Table() const { return m_table; }

private:
    Member* FindByConn(int conn);
    Member* FindById(WORD id);
    Member* Player(int seat);
    WORD FreeId() const;

    void SendTo(const Member& m, unsigned char command, const void* payload, int length);
    void SendAll(unsigned char command, const void* payload, int length, const Member* except = nullptr);
    void SendId(const Member& to, unsigned char command, WORD id);
    void SendIdAll(unsigned char command, WORD id, const Member* except = nullptr);
    void SendNoise(int conn);
    void Leave(int conn, const char* why);

    void OnReady(Member& m);
    void OnChat(Member& m, const std::string& p);
    // A system line (27) to the sender of a chat line that went nowhere.
    void TellSender(const Member& m, const char* text);
    void OnLookOnList(Member& m, const std::string& p);
    void OnGameData(Member& m, const std::string& p);
    void OnNetworkCheck(Member& m, const std::string& p);
    void OnKick(Member& m, const std::string& p);
    void SendLookOnPermission(const Member& from, WORD id, signed char allow);
    void StartGame();
    void SendGameData(const Member* to, unsigned char seat, unsigned char type, const void* data, int length,
                      const Member* except = nullptr);
    void SendState(const Member* to, unsigned char type);
    void OnPlayerMessage(Member& m, unsigned char type, const std::string& data);
    // byRules: the judged state keeps the rules' status code.
    void FinishGame(int winner, bool byRules);
    void Kick(Member& victim, WORD by);

    IRoomOutput& m_out;
    RoomOptions m_options;
    std::vector<Member> m_members;   // in order of arrival
    bool m_gameRunning = false;
    CServerTable m_table;
    DWORD m_games = 0;
};
