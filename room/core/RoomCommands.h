// Command bytes between the program and the game server. Every command but
// the key exchange travels in a keyed frame (CSafeLink).
#pragma once

enum ServerCommandId : unsigned char {
    kServerMyInfo = 1,          // MyUserRecord
    kServerUserEnter = 2,       // UserRecord
    kServerUserLeave = 3,       // u16 id
    kServerUserOffline = 4,     // u16 id
    kServerUserBack = 5,        // u16 id
    kServerUserReady = 6,       // u16 id, exactly
    kServerUserStartPlay = 7,   // u16 id
    kServerUserEndPlay = 8,     // u16 id
    kServerUserNotice = 9,      // u16 id
    kServerUserStats = 10,      // UserStatsRecord
    kServerNothing = 13,        // any payload, no effect
    kServerChat = 15,           // u16 sender, u16 target, 3 colour bytes, text
    kServerGameData = 17,       // sender seat or 0xFF, type, data
    kServerUserData = 20,       // u16 id and more, no effect
    kServerBringForward = 22,
    kServerHideWindow = 23,
    kServerShowWindow = 25,
    kServerSystemText = 27,     // text
    kServerNavigate = 28,       // address for the browser pane
    kServerNoticeText = 29,     // text
    kServerEnterComplete = 30,
    kServerTableOption = 32,    // option byte first
    kServerPingReply = 34,      // u16 id, u32 latency
    kServerSeatRefused = 36,    // u16 id, reason byte
    kServerUserDetail = 41,     // UserDetailRecord
};

enum ClientCommandId : unsigned char {
    kClientStartRequest = 11,   // none
    kClientChat = 16,           // u16 target, 3 colour bytes, text
    kClientGameData = 18,       // type byte, data
    kClientLookOnList = 19,     // u16 n, n u16 ids, look-on permission notice
    kClientLobby = 21,          // none
    kClientNetworkCheck = 33,   // u16 id
    kClientKick = 35,           // u16 id
};

// Game data types the program itself sends in kClientGameData.
enum ProgramGameDataType : unsigned char {
    kGameDataStartAnswer = 0xC1,       // none
    kGameDataLookOnPermission = 0xC2,  // byte allow, s32 count
    kGameDataOptions = 0xC4,           // three s32 game options
};

const unsigned char kServerSender = 0xFF;  // first byte of game data sent by the server itself
