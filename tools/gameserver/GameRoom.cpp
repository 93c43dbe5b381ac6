/*
 * Runs one two-seat table: connections become members, the two players get ready, their moves are
 * checked and relayed, and whoever drops out of a game may come back. OnJoin, OnCommand, OnClosed
 * and Control are the ways in, and they share the member list, the running flag and the table that
 * judges shots and draws. A game begins in StartGame once both players are ready, and ends in
 * FinishGame or when nobody is connected any more. Members live in a vector, so a pointer or
 * reference to one holds only until a member is added or erased; code that removes one copies its
 * id or connection first.
 */
#include "GameRoom.h"

#include "ClientCommands.h"
#include "Gbk.h"
#include "RoomCommands.h"
#include "SafeLinkFrame.h"

#include <cstdio>
#include <cstring>

namespace {

// "玩家" in GBK: the names the server gives are what the client shows.
const char kNamePrefix[] = "\xCD\xE6\xBC\xD2";

const unsigned char kLookOnNotice = kGameDataLookOnPermission;
const unsigned char kLookOnChanged = 0x89;
const unsigned char kFromServer = kServerSender;
// The next two types carry the same state record; the type tells the client whether it follows a
// judgement or a return to the table. They lie above 0x7F, the range OnGameData leaves to players'
// own messages.
const unsigned char kStateJudged = 0x81;
const unsigned char kStateOnReturn = 0x82;
const unsigned char kGameStarts = 0x83;
const unsigned char kGameResult = 0x88;
const DWORD kScoreForWin = 10;

// What a chat sender is told when its line goes nowhere (GBK):
// "%s已经断线，消息没有送到", "对方已经离开，消息没有送到", "消息太长，没有送出".
const char kChatTargetOffline[] =
    "%s\xD2\xD1\xBE\xAD\xB6\xCF\xCF\xDF\xA3\xAC\xCF\xFB\xCF\xA2\xC3\xBB\xD3\xD0\xCB\xCD\xB5\xBD";
const char kChatTargetGone[] =
    "\xB6\xD4\xB7\xBD\xD2\xD1\xBE\xAD\xC0\xEB\xBF\xAA\xA3\xAC\xCF\xFB\xCF\xA2\xC3\xBB\xD3\xD0\xCB\xCD\xB5\xBD";
const char kChatTooLong[] = "\xCF\xFB\xCF\xA2\xCC\xAB\xB3\xA4\xA3\xAC\xC3\xBB\xD3\xD0\xCB\xCD\xB3\xF6";

// Low byte first, whatever the host's byte order: 300 (0x012C) becomes 2C 01.
void PutWord(std::string& s, WORD w) {
    s.push_back((char)LOBYTE(w));
    s.push_back((char)HIBYTE(w));
}

void PutDword(std::string& s, DWORD d) {
    for (int i = 0; i < 4; ++i) s.push_back((char)((d >> (8 * i)) & 0xFF));
}

// The caller must have checked that at + 1 is inside the string. The casts to unsigned char keep
// bytes from 0x80 up from being sign-extended into the high byte.
WORD GetWord(const std::string& s, size_t at) {
    return (WORD)((unsigned char)s[at] | ((unsigned char)s[at + 1] << 8));
}

// Reads from the highest byte down, so FF FF FF FF gives -1 and 01 00 00 00 gives 1. Four bytes
// must be there from `at` on.
int32_t GetInt(const std::string& s, size_t at) {
    DWORD d = 0;
    for (int i = 3; i >= 0; --i) d = (d << 8) | (unsigned char)s[at + (size_t)i];
    return (int32_t)d;
}

std::string Describe(const UserRecord& r) {
    char line[96];
    std::snprintf(line, sizeof line, "id %u seat %d status %u", (unsigned)r.id, (int)r.seat, (unsigned)r.status);
    return line;
}

}  // namespace

CGameRoom::CGameRoom(IRoomOutput& out, const RoomOptions& options) : m_out(out), m_options(options) {}

// The test for conn >= 0 matters because offline players are stored with -1: without it, a lookup
// of -1 would find one of them.
CGameRoom::Member* CGameRoom::FindByConn(int conn) {
    for (Member& m : m_members)
        if (m.conn == conn && conn >= 0) return &m;
    return nullptr;
}

CGameRoom::Member* CGameRoom::FindById(WORD id) {
    for (Member& m : m_members)
        if (m.record.id == id) return &m;
    return nullptr;
}

// The one who plays the seat, who may be offline. Lookers-on carry the seat number of the player
// they watch, so the seat alone does not tell them apart and the status is checked too.
CGameRoom::Member* CGameRoom::Player(int seat) {
    for (Member& m : m_members)
        if (m.record.seat == seat && m.record.status != UserLookingOn) return &m;
    return nullptr;
}

// The lowest id no member holds, so ids of members who left are given out again. An offline player
// is still a member and keeps its id reserved. With ids 1 and 3 taken the result is 2; with 1 to
// 511 taken it is kNoUser.
WORD CGameRoom::FreeId() const {
    for (WORD id = 1; id < kServerUserIdLimit; ++id) {
        bool used = false;
        for (const Member& m : m_members) used = used || m.record.id == id;
        if (!used) return id;
    }
    return kNoUser;
}

// Offline members are skipped here, so callers can send to the whole list without checking
// connections.
void CGameRoom::SendTo(const Member& m, unsigned char command, const void* payload, int length) {
    if (m.conn >= 0) m_out.Send(m.conn, command, payload, length);
}

void CGameRoom::SendAll(unsigned char command, const void* payload, int length, const Member* except) {
    for (const Member& m : m_members)
        if (&m != except) SendTo(m, command, payload, length);
}

void CGameRoom::SendId(const Member& to, unsigned char command, WORD id) {
    unsigned char p[2] = {LOBYTE(id), HIBYTE(id)};
    SendTo(to, command, p, 2);
}

void CGameRoom::SendIdAll(unsigned char command, WORD id, const Member* except) {
    unsigned char p[2] = {LOBYTE(id), HIBYTE(id)};
    SendAll(command, p, 2, except);
}

// Settles who the connection is (a returning player, a new player or a looker-on), then sends it
// the room, and then tells the others. An identity that a connected member already uses is turned
// away, so one identity never has two connections. An empty identity matches nobody, so a player
// without one cannot get its seat back.
void CGameRoom::OnJoin(int conn, const std::string& identity) {
    Member* back = nullptr;
    if (!identity.empty()) {
        for (Member& m : m_members)
            if (m.identity == identity) back = &m;
        if (back && back->conn >= 0) {
            m_out.Log(conn, "identity " + identity + " is in use: closed");
            m_out.Close(conn);
            return;
        }
    }
    if (back) {
        // Only a player who dropped out of the running game is kept away.
        back->conn = conn;
        // It was UserOffline since Leave; OnGameData takes moves only from members marked
        // UserPlaying, so the status must be restored for the game to go on.
        back->record.status = UserPlaying;
    } else {
        WORD id = FreeId();
        if (id == kNoUser) {
            m_out.Log(conn, "room full: closed");
            m_out.Close(conn);
            return;
        }
        Member m;
        m.conn = conn;
        // The record is sent as raw bytes, so fields not set below, such as the statistics, must
        // be zero.
        std::memset(&m.record, 0, sizeof m.record);
        m.record.id = id;
        if (identity.empty())
            std::snprintf(m.record.name, sizeof m.record.name, "%s%u", kNamePrefix, (unsigned)id);
        else
            gbk::CopyBounded(m.record.name, sizeof m.record.name, identity.c_str());
        m.identity = identity;
        m.record.latency = kReportedLatency;
        m.record.seat = 0;
        m.record.status = UserLookingOn;
        // Takes the first seat without a player. An offline player still counts as one, so a
        // newcomer cannot take the seat kept for its return. When both seats are held the member
        // stays a looker-on at seat 0.
        for (int seat = 0; seat < kTableSeats; ++seat) {
            if (!Player(seat)) {
                m.record.seat = (signed char)seat;
                m.record.status = UserSeated;
                break;
            }
        }
        if (m.record.status == UserLookingOn) {
            // Never null here: the loop above leaves the status at UserLookingOn only after
            // finding a player at both seats.
            const Member* watched = Player(0);
            std::memcpy(m.record.watchedName, watched->record.name, sizeof m.record.watchedName);
        }
        m_members.push_back(m);
        // Taken after push_back, which may move the whole vector to new memory.
        back = &m_members.back();
    }
    // The joining client gets its own id and name, then the other members, then its own full
    // record, and last the mark that the list is complete.
    const Member& me = *back;
    MyUserRecord mine;
    std::memset(&mine, 0, sizeof mine);
    mine.id = me.record.id;
    std::memcpy(mine.name, me.record.name, sizeof mine.name);
    SendTo(me, kServerMyInfo, &mine, sizeof mine);
    for (const Member& m : m_members)
        if (&m != &me) SendTo(me, kServerUserEnter, &m.record, sizeof m.record);
    SendTo(me, kServerUserEnter, &me.record, sizeof me.record);
    SendTo(me, kServerEnterComplete, nullptr, 0);
    if (me.record.status == UserPlaying) {
        // The others still hold this member's record, so they get only its id; a new member is
        // announced with its full record below.
        SendIdAll(kServerUserBack, me.record.id, &me);
        // The others may have moved on without it (a placement, a shot that
        // the returning shooter never judged): every view starts again from
        // the table's state. A shot still waiting for its judgement is the
        // exception: its judgement brings every view that has it up to date,
        // and its shooter's view must not run it a second time.
        SendState(m_table.ShotPending() ? &me : nullptr, kStateOnReturn);
        m_out.Log(conn, "back: " + Describe(me.record));
    } else {
        SendAll(kServerUserEnter, &me.record, sizeof me.record, &me);
        // A looker-on who comes during a game sees the table as it stands.
        if (m_gameRunning) SendState(&me, kStateOnReturn);
        m_out.Log(conn, "joined: " + Describe(me.record));
    }
    if (m_options.noise) SendNoise(conn);
    // The index lets the receiver see a lost or reordered command: with burst 300, the last one
    // carries 299, the bytes 2B 01 00 00.
    for (int i = 0; i < m_options.burst; ++i) {
        std::string p;
        PutDword(p, (DWORD)i);
        SendTo(me, kServerNothing, p.data(), (int)p.size());
    }
}

// Commands a client must drop without any effect, and frames its link refuses.
void CGameRoom::SendNoise(int conn) {
    Member* me = FindByConn(conn);
    if (!me) return;
    auto send = [&](unsigned char command, const std::string& p) { m_out.Send(conn, command, p.data(), (int)p.size()); };
    std::string id;
    PutWord(id, me->record.id);
    const char* any = "\x01\x02\x03\x04\x05\x06\x07";

    for (int command : {0, 13, 42, 100, 238, 239, 255}) send((unsigned char)command, std::string(any, 5));
    send(20, id + "xyz");
    send(20, id);  // needs more than the id
    // Fixed lengths one byte off.
    std::string my((const char*)&me->record, 34);
    send(1, my.substr(0, 33));
    send(1, my + "x");
    std::string rec((const char*)&me->record, sizeof me->record);
    send(2, rec.substr(0, 94));
    send(2, rec + "x");
    send(6, id.substr(0, 1));
    send(6, id + "x");
    // 21 and 23 bytes with the id, one to either side of 22.
    send(10, id + std::string(19, '\x09'));
    send(10, id + std::string(21, '\x09'));
    send(34, id + std::string(3, '\0'));
    send(34, id + std::string(5, '\0'));
    send(36, id.substr(0, 1));
    send(36, id + "\x02\x02");
    send(15, id + std::string("\xFF\xFF\x10\x20", 4));  // 6 bytes needs a seventh
    // Ids no client accepts, and one that nobody has.
    for (WORD bad : {(WORD)0xFFFF, (WORD)2000}) {
        std::string b;
        PutWord(b, bad);
        for (int command : {3, 4, 5, 6, 7, 8, 9}) send((unsigned char)command, b);
        send(34, b + std::string(4, '\0'));
    }
    std::string nobody;
    // FreeId hands out ids below 512, so 1999 belongs to nobody.
    PutWord(nobody, 1999);
    send(3, nobody);
    send(34, nobody + std::string(4, '\0'));
    send(10, nobody + std::string(20, '\x01'));
    send(3, id.substr(0, 1));
    // Member records no client keeps: a duplicate, bad ids and seats, an unterminated name.
    send(2, rec);
    UserRecord r = me->record;
    r.id = 2000;
    send(2, std::string((const char*)&r, sizeof r));
    r = me->record;
    // Moved well away from the low ids FreeId gives out, so that the seat, and further down the
    // name, is what is wrong with the record rather than a duplicate id.
    r.id = (WORD)(FreeId() + 100);
    for (signed char seat : {(signed char)-1, (signed char)4}) {
        r.seat = seat;
        send(2, std::string((const char*)&r, sizeof r));
    }
    // Back to a valid seat, which leaves the missing terminator as the record's only fault.
    r.seat = 0;
    std::memset(r.name, 'N', sizeof r.name);
    send(2, std::string((const char*)&r, sizeof r));
    // A detail record whose length field is not its length, and one of nobody.
    std::string detail(80, '\0');
    // The block is 80 bytes long but says 79; the second one gives the right length, so that its
    // unknown id is what counts.
    detail[0] = 79;
    detail[2] = (char)LOBYTE(me->record.id);
    detail[3] = (char)HIBYTE(me->record.id);
    send(41, detail);
    detail[0] = 80;
    detail[2] = (char)LOBYTE(1999);
    detail[3] = (char)HIBYTE(1999);
    send(41, detail);
    // Game data from a seat nobody plays, or too short.
    send(17, std::string("\x06\x01", 2) + std::string(12, '\0'));
    send(17, std::string("\xFF", 1));
    // Frames too short to carry a key word.
    m_out.SendRaw(conn, 15, nullptr, 0);
    m_out.SendRaw(conn, 15, "\x01", 1);
}

// Commands from a connection that is not a member are dropped, as happens to those still arriving
// after a kick.
void CGameRoom::OnCommand(int conn, unsigned char command, const std::string& p) {
    Member* m = FindByConn(conn);
    if (!m) return;
    switch (command) {
    case kClientStartRequest:
        OnReady(*m);
        break;
    case kClientChat:
        OnChat(*m, p);
        break;
    case kClientGameData:
        OnGameData(*m, p);
        break;
    case kClientLookOnList:
        OnLookOnList(*m, p);
        break;
    case kClientLobby:
        // Leave comes before Close, so the later OnClosed for this connection finds no member and
        // announces nothing twice. It may erase the member, so m must not be used after it.
        Leave(conn, "went to the lobby");
        m_out.Close(conn);
        break;
    case kClientNetworkCheck:
        OnNetworkCheck(*m, p);
        break;
    case kClientKick:
        OnKick(*m, p);
        break;
    default:
        break;
    }
}

// Works only from UserSeated, so a repeated request, a looker-on's or one during a game has no
// effect. The game starts with the request that finds both seats held by connected, ready players;
// until then the first one just waits as ready.
void CGameRoom::OnReady(Member& m) {
    if (m.record.status != UserSeated || m_gameRunning) return;
    m.record.status = UserReady;
    SendIdAll(kServerUserReady, m.record.id);
    for (int seat = 0; seat < kTableSeats; ++seat) {
        const Member* p = Player(seat);
        if (!p || p->record.status != UserReady || p->conn < 0) return;
    }
    StartGame();
}

void CGameRoom::SendGameData(const Member* to, unsigned char seat, unsigned char type, const void* data, int length,
                             const Member* except) {
    std::string p;
    p.push_back((char)seat);
    p.push_back((char)type);
    p.append((const char*)data, (size_t)length);
    // With a single receiver, `except` plays no part.
    if (to) {
        SendTo(*to, kServerGameData, p.data(), (int)p.size());
    } else {
        SendAll(kServerGameData, p.data(), (int)p.size(), except);
    }
}

void CGameRoom::SendState(const Member* to, unsigned char type) {
    SendGameData(to, kFromServer, type, &m_table.State(), (int)sizeof(GameStateRecord));
}

// Expects a player at both seats, which OnReady has just checked. Both are marked as playing
// before the opening state goes out.
void CGameRoom::StartGame() {
    m_gameRunning = true;
    for (int seat = 0; seat < kTableSeats; ++seat) {
        Member* p = Player(seat);
        p->record.status = UserPlaying;
        SendIdAll(kServerUserStartPlay, p->record.id);
    }
    // With seed 1 the first game uses 1 and the second 2. The count is not reset when the room
    // empties, so a later game there does not repeat an earlier rack.
    m_table.Start(m_options.seed + m_games++);
    SendState(nullptr, kGameStarts);
    m_out.Log(Player(0)->conn, "game starts");
}

// Ends the game for everyone: final state, result, then status and statistics player by player. A
// winner decided outside the rules (giving up, an agreed draw) must first be put into the table,
// or the state sent next would not show it. May erase members, so callers must not touch a Member
// reference afterwards.
void CGameRoom::FinishGame(int winner, bool byRules) {
    if (!byRules) m_table.EndGame(winner);
    SendState(nullptr, kStateJudged);
    std::string result;
    PutDword(result, (DWORD)winner);
    SendGameData(nullptr, kFromServer, kGameResult, result.data(), (int)result.size());
    m_gameRunning = false;
    std::vector<WORD> gone;
    for (int seat = 0; seat < kTableSeats; ++seat) {
        Member* p = Player(seat);
        if (!p) continue;
        UserStats& st = p->record.stats;
        // If seat 1 wins, its player gets one more win and 10 points, while the player of seat 0
        // gets one more loss and keeps its score. A draw leaves both scores alone.
        if (winner == kNoWinner) {
            ++st.draws;
        } else if (winner == seat) {
            ++st.wins;
            st.score += kScoreForWin;
        } else {
            ++st.losses;
        }
        // Both must ask to start again before another game begins.
        p->record.status = UserSeated;
        SendIdAll(kServerUserEndPlay, p->record.id);
        UserStatsRecord stats;
        stats.id = p->record.id;
        stats.stats = st;
        SendAll(kServerUserStats, &stats, sizeof stats);
        // Only noted here: erasing shifts the members behind it, and the others should first get
        // both players' results. Ids stay valid through that, pointers do not.
        if (p->conn < 0) gone.push_back(p->record.id);
    }
    // Who dropped out of the game and never came back leaves now.
    for (WORD id : gone) {
        Member* p = FindById(id);
        m_members.erase(m_members.begin() + (p - m_members.data()));
        SendIdAll(kServerUserLeave, id);
    }
    char line[48];
    std::snprintf(line, sizeof line, "game over, winner %d", winner);
    m_out.Log(-1, line);
}

void CGameRoom::OnChat(Member& m, const std::string& p) {
    // u16 target, 3 colour bytes, text; relayed as 15 with the sender in front.
    if (p.size() < (size_t)kChatHeaderSize) return;
    if (p.size() > (size_t)(kChatHeaderSize + kMaxChatText)) {
        TellSender(m, kChatTooLong);
        return;
    }
    WORD target = GetWord(p, 0);
    std::string line;
    // The relayed line is the sender's id followed by the payload unchanged, so the receiver also
    // sees the target and the colour.
    PutWord(line, m.record.id);
    line += p;
    // A line to everyone goes back to its sender too, as does a private one below; the sender's
    // client thus gets its own line from the server.
    if (target == kNoUser) {
        SendAll(kServerChat, line.data(), (int)line.size());
        return;
    }
    Member* to = FindById(target);
    if (!to) {
        TellSender(m, kChatTargetGone);
        return;
    }
    if (to->conn < 0) {
        // Room for a full name plus the whole template, so the text is not cut.
        char text[sizeof to->record.name + sizeof kChatTargetOffline];
        std::snprintf(text, sizeof text, kChatTargetOffline, to->record.name);
        TellSender(m, text);
        return;
    }
    SendTo(*to, kServerChat, line.data(), (int)line.size());
    // Without this test, a line sent to oneself would arrive twice.
    if (to != &m) SendTo(m, kServerChat, line.data(), (int)line.size());
}

void CGameRoom::TellSender(const Member& m, const char* text) {
    SendTo(m, kServerSystemText, text, (int)std::strlen(text));
}

// Nothing is measured: the reply is the value stored when the member joined. For id 3 it is 03 00
// 14 00 00 00.
void CGameRoom::OnNetworkCheck(Member& m, const std::string& p) {
    if (p.size() != 2) return;
    const Member* who = FindById(GetWord(p, 0));
    if (!who) return;
    std::string reply;
    PutWord(reply, who->record.id);
    PutDword(reply, who->record.latency);
    SendTo(m, kServerPingReply, reply.data(), (int)reply.size());
}

void CGameRoom::OnKick(Member& m, const std::string& p) {
    if (p.size() != 2) return;
    // Only a seated player may kick, and not during a game.
    if (m.record.status != UserSeated && m.record.status != UserReady) return;
    Member* victim = FindById(GetWord(p, 0));
    // An offline member has no connection to close, and nobody can kick itself.
    if (!victim || victim == &m || victim->conn < 0) return;
    Kick(*victim, m.record.id);
}

// The victim is told before Leave, since afterwards it is no longer on the list or no longer has a
// connection. Outside a game the others then hear that it left; a player kicked by a control line
// during a game is kept as offline like any other dropout.
void CGameRoom::Kick(Member& victim, WORD by) {
    // Copied because Leave may erase the victim or set its connection to -1, and Close still needs
    // the number.
    int conn = victim.conn;
    std::string refused;
    PutWord(refused, by);
    refused.push_back(2);  // reason: the table's owner kicked you
    SendTo(victim, kServerSeatRefused, refused.data(), (int)refused.size());
    std::string id;
    PutWord(id, victim.record.id);
    SendTo(victim, kServerUserLeave, id.data(), 2);
    Leave(conn, "kicked");
    m_out.Close(conn);
}

std::string CGameRoom::Control(const std::string& line) {
    size_t space = line.find(' ');
    std::string verb = line.substr(0, space);
    // All that follows the first space, so names and texts may contain spaces themselves.
    std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (verb == "kick") {
        for (Member& m : m_members) {
            if (m.conn >= 0 && rest == m.record.name) {
                // Nobody of the room: the client names no one.
                Kick(m, kNoUser);
                // Returning at once is required: Kick may have erased from the vector this loop
                // walks over.
                return "kicked " + rest;
            }
        }
        return "no user " + rest;
    }
    if (verb == "leave") {
        for (Member& m : m_members) {
            if (m.conn >= 0 && rest == m.record.name) {
                SendIdAll(kServerUserLeave, m.record.id);
                return "left " + rest;
            }
        }
        return "no user " + rest;
    }
    unsigned char command = verb == "navigate" ? kServerNavigate
                            : verb == "notice" ? kServerNoticeText
                            : verb == "system" ? kServerSystemText
                                               : 0;
    if (!command) return "unknown control: " + line;
    if (rest.size() > (size_t)kSafeLinkMaxPayload) return "too long";
    SendAll(command, rest.data(), (int)rest.size());
    return verb + " sent";
}

// Sends seven bytes: sender, type, the id widened to four bytes with zeros, and the permission. A
// looker-on's id concerns that one alone; a player's own id stands for all who watch it.
void CGameRoom::SendLookOnPermission(const Member& from, WORD id, signed char allow) {
    std::string notice;
    notice.push_back((char)kFromServer);
    notice.push_back((char)kLookOnChanged);
    PutWord(notice, id);
    notice.append(2, '\0');
    notice.push_back((char)allow);
    SendAll(kServerGameData, notice.data(), (int)notice.size(), &from);
}

void CGameRoom::OnLookOnList(Member& m, const std::string& p) {
    // u16 n, n ids, then the notice {0xC2, allow, s32 1}.
    if (p.size() < 2) return;
    size_t n = GetWord(p, 0);
    // 2 bytes of count, 2n of ids and 6 of notice. For n = 2 that is 12 bytes, with the notice at
    // offset 6 and its number at 8 to 11. The exact match keeps all the reads below inside the
    // payload.
    if (n == 0 || p.size() != 2 * n + 8) return;
    size_t notice = 2 + 2 * n;
    if ((unsigned char)p[notice] != kLookOnNotice || GetInt(p, notice + 2) != 1) return;
    signed char allow = (signed char)p[notice + 1];
    for (size_t i = 0; i < n; ++i) {
        // Unknown ids and people watching another seat are passed over; the rest of the list still
        // counts.
        Member* looker = FindById(GetWord(p, 2 + 2 * i));
        // Only the lookers-on of the sender's own seat.
        if (looker && looker->record.status == UserLookingOn && looker->record.seat == m.record.seat &&
            m.record.status != UserLookingOn)
            SendLookOnPermission(m, looker->record.id, allow);
    }
}

void CGameRoom::OnGameData(Member& m, const std::string& p) {
    if (p.empty()) return;
    unsigned char type = (unsigned char)p[0];
    if (type == kGameDataStartAnswer) {
        m_out.Log(m.conn, "start answered");  // the tests' sign that a game command was handled
        return;
    }
    if (type == kLookOnNotice) {
        // A player's own permission for all its lookers-on: {0xC2, allow, s32 -1}.
        if (p.size() == 6 && GetInt(p, 2) == -1 && m.record.status != UserLookingOn)
            SendLookOnPermission(m, m.record.id, (signed char)p[1]);
        return;
    }
    // Offline players, lookers-on and members between games get no further. The type byte is cut
    // off, so OnPlayerMessage sees only the data.
    if (type < 0x80 && m_gameRunning && m.record.status == UserPlaying) OnPlayerMessage(m, type, p.substr(1));
}

// A game message of a player during the game. Moves come only from the
// shooter and are passed to the others with the sender's seat in front.
void CGameRoom::OnPlayerMessage(Member& m, unsigned char type, const std::string& data) {
    int seat = m.record.seat;
    bool shooter = seat == m_table.Shooter();
    int length = (int)data.size();
    switch (type) {
    case GM_AIM:
    case GM_PLACEMENT:
    case GM_VIEW_PRESET:
        // The size must fit the type exactly, or the message is neither relayed nor recorded. Only
        // a placement also changes the table; aim and view are just passed on.
        if (shooter && length == (type == GM_AIM ? (int)sizeof(AimUpdate)
                                  : type == GM_PLACEMENT ? (int)sizeof(CueBallPlacement)
                                                         : kViewPresetSize)) {
            SendGameData(nullptr, (unsigned char)seat, type, data.data(), length, &m);
            CueBallPlacement placement;
            if (type == GM_PLACEMENT && ReadPayload(data.data(), length, &placement)) m_table.OnPlacement(placement);
        }
        break;
    case GM_SHOT: {
        ShotCommand shot;
        if (shooter && ReadPayload(data.data(), length, &shot)) {
            m_table.OnShot(shot);
            SendGameData(nullptr, (unsigned char)seat, type, data.data(), length, &m);
        }
        break;
    }
    case GM_SHOT_RESULT:
        // The others do not get the shooter's report itself but the state judged from it. A report
        // the table does not accept sends nothing.
        if (shooter && m_table.JudgeShot(data.data(), length)) {
            if (m_table.IsOver()) {
                FinishGame(m_table.State().winner, true);
            } else {
                SendState(nullptr, kStateJudged);
            }
        }
        break;
    case GM_DRAW_REQUEST:
        // Arrives at the others with 4 bytes: the asking seat.
        if (shooter && length == 0 && m_table.RequestDraw(seat)) {
            std::string asking;
            PutDword(asking, (DWORD)seat);
            SendGameData(nullptr, (unsigned char)seat, type, asking.data(), 4, &m);
        }
        break;
    case GM_DRAW_ANSWER: {
        // Arrives with 8 bytes: the answering seat, then the answer.
        int asking = m_table.PendingDraw();
        // An answer counts only while a request is open, and not from the seat that asked.
        if (length != 4 || asking < 0 || asking == seat) break;
        int32_t agree = GetInt(data, 0);
        std::string answer;
        PutDword(answer, (DWORD)seat);
        answer += data;
        SendGameData(nullptr, (unsigned char)seat, type, answer.data(), 8, &m);
        // Closes the request, so a second answer is ignored. Any value but 1 declines and the game
        // goes on. If seat 1 agrees, the others get 01 00 00 00 01 00 00 00.
        m_table.ClearDraw();
        if (agree == 1) FinishGame(kNoWinner, false);
        break;
    }
    case GM_GIVE_UP:
        // Either player may give up, not just the shooter, but not before the stroke limit. The
        // other seat wins: seat 0 giving up makes the winner 1.
        if (length == 0 && m_table.State().strokes >= kGiveUpFromStroke) FinishGame(1 - seat, false);
        break;
    default:
        break;  // time-outs and anything else: the next shot or state says it
    }
}

// During a game a player keeps its record and seat and is only marked offline; anyone else is
// erased. Calling it again for the same connection does nothing, as the lookup no longer finds it.
void CGameRoom::Leave(int conn, const char* why) {
    Member* m = FindByConn(conn);
    if (!m) return;
    if (m_gameRunning && m->record.status == UserPlaying) {
        // Kept in its seat for its return.
        m->conn = -1;
        m->record.status = UserOffline;
        SendIdAll(kServerUserOffline, m->record.id);
        m_out.Log(conn, std::string("dropped during the game: ") + why);
    } else {
        WORD id = m->record.id;
        m_out.Log(conn, std::string("left: ") + why + ", " + Describe(m->record));
        // Erased first, so the notice goes only to those who remain; the id was copied because m
        // is no longer valid here.
        m_members.erase(m_members.begin() + (m - m_members.data()));
        SendIdAll(kServerUserLeave, id);
    }
    bool anyone = false;
    for (const Member& x : m_members) anyone = anyone || x.conn >= 0;
    // With nobody connected the game is dropped without a result, and offline players lose their
    // seats. Otherwise the next visitor would find a running game that no one can finish.
    if (!anyone) {
        m_members.clear();
        m_gameRunning = false;
    }
}

void CGameRoom::OnClosed(int conn) { Leave(conn, "connection closed"); }
