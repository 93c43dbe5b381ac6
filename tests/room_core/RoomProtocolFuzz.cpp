// Server commands of any shape through CSafeLink::RecvCmd into the side
// panel's protocol core. Each input is a run of records
// {u8 how, u8 command, u16 length, bytes}: how bit 0 hands the bytes to the
// link as a raw frame (any key word), else they are framed with the right
// key; bit 1 moves the clock by a large step (across the wrap); bit 2 starts
// a network check of one stored user; bit 3 reports the connection closed.
// After every command the list and the combo must still match the store.
#include "CRightViewCore.h"
#include "FakeLinkTransport.h"
#include "FakeRightViewEffects.h"
#include "FuzzServerRecords.h"
#include "RoomTexts.h"
#include "SafeLink.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

static DWORD Ticks() { return 0x12345678u; }

static void Check(bool ok) {
    if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFakeLinkTransport net;
    CSafeLink link(net, Ticks);
    Check(link.Connect("server", nullptr) == 1);
    WORD serverKey = link.GetRecvKey();

    CFakeRightViewEffects fx;
    CFakeGameKind kind;
    CRightViewCore core;
    fx.Wire(core);
    core.SetLink(&link);
    core.SetGameKind(&kind);
    fx.AddTarget(roomtext::kEveryone, kNoUser);
    fx.SelectTarget(0);

    size_t i = 0;
    FuzzServerRecord record;
    while (QueueNextServerRecord(data, size, i, serverKey, net, record)) {
        const uint8_t how = record.how, command = record.command;
        if (how & 2) fx.now += 0x7FFFFFF0u + how;
        if ((how & 4) && core.UserCount() > 0) core.SetPingSendTime(command % core.UserCount(), fx.now - how);
        core.OnLinkNotify(0, (how & 8) ? kLinkClosed : kLinkDataWaiting);
        // A wrong key word closes the link and leaves the server's key behind; carry on in step.
        serverKey = link.GetRecvKey();
        net.incoming.clear();

        Check(fx.rows.size() == static_cast<size_t>(core.UserCount()));
        Check(fx.targets.size() == static_cast<size_t>(core.UserCount()) + 1);
        std::set<WORD> ids;
        for (int u = 0; u < core.UserCount(); ++u) {
            WORD id = core.UserAt(u).user.id;
            Check(CRightViewCore::IsValidUserId(id) && ids.insert(id).second);
            Check(fx.FindUserRow(id) >= 0 && fx.FindTarget(id) > 0);
        }
        fx.calls.clear();
    }
    return 0;
}
