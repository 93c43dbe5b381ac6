// Received game states and game-message payloads from the server.
#include "GameMessages.h"
#include "GameStateRecord.h"

#include <cstddef>
#include <cstdint>

// Treats the first byte as a message type and the rest as its payload. The payload is tried as a
// game state whatever the type, and as the three smaller messages only when the type is a handled
// one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a type byte, data[0] would be read past the end.
    if (size < 1)
        return 0;
    int type = data[0];
    const uint8_t* payload = data + 1;
    int length = static_cast<int>(size - 1);
    GameSnapshot snapshot;
    if (ReadGameStateRecord(payload, length, &snapshot.record)) {
        // An accepted record has fields the view may index with.
        const GameStateRecord& r = snapshot.record;
        if (r.state < 0 || r.state > 5 || (r.shooter != 0 && r.shooter != 1) || r.shot.pottedCount > 16)
            __builtin_trap();
        (void)GameStatusText(r.message);
    }
    if (ReceivedMessageUse(type) == MESSAGE_HANDLED) {
        CueBallPlacement place;
        AimUpdate aim;
        ShotCommand shot;
        (void)ReadPayload(payload, length, &place);
        (void)ReadPayload(payload, length, &aim);
        (void)ReadPayload(payload, length, &shot);
    }
    return 0;
}
