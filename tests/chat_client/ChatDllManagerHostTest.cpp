// A host built apart from the library drives the channel manager and its
// channels in Chat.dll through raw virtual-table slots with thiscall, with a
// channel sink and a chat view whose tables it builds itself.  None of the
// library's headers is included: slot order and calling convention are
// checked as a host sees them.
#include <windows.h>

#include <gtest/gtest.h>
#include "PacketBytes.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The export is cdecl, while the object slots are thiscall, so it needs its own type. The test
// passes 2, an address for the manager, the sink and the folder, and takes a result of 1 as
// success.
typedef int(__cdecl* CreateManagerFn)(DWORD, void**, void*, const char*);

// Reads the table pointer from the first word of the object, takes entry n and calls it with the
// object as this. The argument types are deduced from the call and become the callee's signature,
// so a caller casts wherever the deduced type would differ, as with a non-const pointer. A wrong
// count or size would unbalance the stack, because a thiscall callee removes its own arguments.
template <typename R, typename... A>
R Slot(void* obj, int n, A... args) {
    typedef R(__thiscall * Fn)(void*, A...);
    Fn f = reinterpret_cast<Fn>((*reinterpret_cast<void***>(obj))[n]);
    return f(obj, args...);
}

// Slot numbers counted from 0 in table order, so MGR_RELEASE is 7 and MGR_SETCOLORS is 8.
// Inserting or moving a name shifts the calls that follow it to other slots.
enum { MGR_CREATEPUBLIC, MGR_SETLOCALUSER, MGR_ONRECEIVE, MGR_OPENPRIVATE, MGR_SETLOCALINFO, MGR_REMOVEMEMBER,
       MGR_SETRESERVED, MGR_RELEASE, MGR_SETCOLORS };
// Channel slots, also counted from 0. CH_OPENEDITOR and CH_SHOWWINDOW are not called here but hold
// places 7 and 8, which keeps CH_RELEASE at 9.
enum { CH_SENDCHAT, CH_SETLOCALUSER, CH_SHOWMESSAGE, CH_SETLOCALINFO, CH_ADDMEMBER, CH_REMOVEMEMBER,
       CH_PICKEMOTION, CH_OPENEDITOR, CH_SHOWWINDOW, CH_RELEASE, CH_SENDFORMATTED, CH_CREATEPICKER };

// --- the host's channel sink ----------------------------------------------
struct HostSink {
    // Must stay the first member: the library finds the table through the word at offset 0, as it
    // would for a C++ object with virtual methods.
    void** table;
    std::vector<std::vector<BYTE>> sent;
    std::vector<int> asked;  // ids whose names were asked
    int shouldShowCalls = 0;
};

// Copies the bytes out, so the checks can read the packet after the call without relying on the
// library's buffer.
int __thiscall SinkSend(HostSink* s, const void* packet, int len) {
    const BYTE* b = static_cast<const BYTE*>(packet);
    s->sent.emplace_back(b, b + len);
    return 1;
}
// Answers 1 only for a zero third argument, so a stray value there would hide the line and show up
// as a missing line in the view.
int __thiscall SinkShouldShow(HostSink* s, int fromId, int reserved) {
    ++s->shouldShowCalls;
    return reserved == 0 ? 1 : 0;
}
// Accepts only a 32-byte buffer that arrives empty and returns 0 otherwise. The user number
// differs from the id, 7 giving 1007, so the link in the expected HTML shows which of the two the
// library used.
int __thiscall SinkGetUserName(HostSink* s, int id, int size, char* name, int* userNo) {
    s->asked.push_back(id);
    if (size != 32 || name[0] != '\0') return 0;
    std::strcpy(name, id == 7 ? "tom" : "ann");
    *userNo = 1000 + id;
    return 1;
}
int __thiscall SinkIsHighlighted(HostSink*, int id) { return id == 8 ? 1 : 0; }

// The order is the sink interface as the library calls it: send, should show, get name, is
// highlighted. Each function must match its slot's arguments exactly.
void* g_sinkTable[] = {reinterpret_cast<void*>(&SinkSend), reinterpret_cast<void*>(&SinkShouldShow),
                       reinterpret_cast<void*>(&SinkGetUserName), reinterpret_cast<void*>(&SinkIsHighlighted)};

// --- the host's chat view: only AddChat is expected ------------------------
struct HostView {
    void** table;
    std::vector<std::string> lines;
    std::vector<int> addBr;
    int unexpected = 0;
};

int __thiscall ViewAddChat(HostView* v, const char* html, BOOL addBr, int reserved) {
    v->lines.push_back(html);
    v->addBr.push_back(addBr);
    if (reserved != 0) ++v->unexpected;
    return 1;
}
// Stands in for the slots that take one argument; the call is counted and answered with 0. It
// can't serve a slot with another argument count, since it would remove the wrong number of bytes
// from the stack.
int __thiscall ViewOneArg(HostView* v, int) { return ++v->unexpected, 0; }
int __thiscall ViewNoArg(HostView* v) { return ++v->unexpected, 0; }
int __thiscall ViewAddUserLink(HostView* v, const char*, int, COLORREF, int) { return ++v->unexpected, 0; }

void* g_viewTable[] = {
    reinterpret_cast<void*>(&ViewAddChat),      reinterpret_cast<void*>(&ViewOneArg),  // AddBro
    reinterpret_cast<void*>(&ViewOneArg),                                            // SetOption
    reinterpret_cast<void*>(&ViewNoArg),                                             // Clear
    reinterpret_cast<void*>(&ViewNoArg),                                             // Save
    reinterpret_cast<void*>(&ViewOneArg),                                            // SetAutoScroll
    reinterpret_cast<void*>(&ViewNoArg),                                             // GetAutoScroll
    reinterpret_cast<void*>(&ViewAddUserLink),  reinterpret_cast<void*>(&ViewNoArg),  // Reserved
    reinterpret_cast<void*>(&ViewNoArg),                                             // Destroy
    reinterpret_cast<void*>(&ViewOneArg),                                            // GetTextSink
    reinterpret_cast<void*>(&ViewOneArg),                                            // ExecCommand
};

std::vector<BYTE> Packet(int type, int from, int to, std::vector<int> ids, const std::string& text) {
    return PacketBytes(type, from, to, ids, text);
}

// Copies four bytes instead of casting the pointer, so alignment doesn't matter. The caller makes
// sure that at + 4 lies within the packet.
int IntAt(const std::vector<BYTE>& b, size_t at) {
    int v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// GetTempPathA ends its result with a backslash, so the name is appended directly. The result of
// CreateDirectoryA is ignored because the folder may exist from an earlier run.
std::string DataFolder() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string dir = std::string(temp) + "chat_manager_host_test";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

TEST(ChatDllManager, ManagerAndChannelsThroughSlots) {
    HMODULE lib = LoadLibraryA("Chat.dll");
    ASSERT_NE(lib, nullptr);
    auto create = reinterpret_cast<CreateManagerFn>(reinterpret_cast<void*>(GetProcAddress(lib, "CreateChatChannelManager")));
    ASSERT_NE(create, nullptr);

    // Sink and view live on the stack and must outlast the manager and the channels, which call
    // into them.
    HostSink sink{g_sinkTable, {}, {}, 0};
    HostView view{g_viewTable, {}, {}, 0};
    void* manager = nullptr;
    std::string dir = DataFolder();
    ASSERT_EQ(create(2, &manager, &sink, dir.c_str()), 1);
    ASSERT_NE(manager, nullptr);

    BYTE info[80] = {};
    // The three bytes form the little-endian word 0x000FFFFF at the start of the block.
    info[0] = 0xFF, info[1] = 0xFF, info[2] = 0x0F;  // every effect
    Slot<void>(manager, MGR_SETLOCALUSER, 3, "me", static_cast<const BYTE*>(info), 5);
    void* pub = Slot<void*>(manager, MGR_CREATEPUBLIC, static_cast<void*>(&view));
    ASSERT_NE(pub, nullptr);
    // A COLORREF holds red in its low byte, so these are red, green and blue. Below, red colours
    // the plain name tom, green the words between the names, and blue the highlighted name ann.
    Slot<void>(manager, MGR_SETCOLORS, COLORREF(0x0000FF), COLORREF(0x00FF00), COLORREF(0xFF0000));
    Slot<void>(manager, MGR_SETRESERVED, 9);

    // A received line: the sink is asked, the view shows it.
    std::vector<BYTE> line = Packet(0, 7, 8, {}, "hi");
    Slot<void>(manager, MGR_ONRECEIVE, static_cast<const void*>(line.data()), static_cast<int>(line.size()));
    ASSERT_EQ(view.lines.size(), 1u);
    EXPECT_EQ(view.lines[0],
              "<a style = 'text-decoration:none' href = 'chatsink://user:1007'><font color = '#ff0000' "
              "style='font-size:9pt'>tom</font></a><font color = '#00ff00'> \xB6\xD4 </font>"
              "<a style = 'text-decoration:none' href = 'chatsink://user:1008'><font color = '#0000ff' "
              "style='font-size:9pt'>ann</font></a><font color = '#00ff00'> \xCB\xB5:</font>hi <br>");
    EXPECT_EQ(sink.shouldShowCalls, 1);
    EXPECT_EQ(sink.asked, (std::vector<int>{7, 8}));

    // A line sent from the public channel reaches the sink encoded.
    EXPECT_EQ(Slot<int>(pub, CH_SENDCHAT, -1, "a[b]", 9, COLORREF(0x0000FF)), 0);
    ASSERT_EQ(sink.sent.size(), 1u);
    // The header holds type, sender, target and the byte length of the member set at offsets 0, 4,
    // 8 and 12. An empty set is just its count, four bytes at 16, so the text starts at 20.
    EXPECT_EQ(IntAt(sink.sent[0], 0), 0);
    EXPECT_EQ(IntAt(sink.sent[0], 4), 3);
    EXPECT_EQ(IntAt(sink.sent[0], 8), -1);
    EXPECT_EQ(IntAt(sink.sent[0], 12), 4);
    EXPECT_EQ(std::string(sink.sent[0].begin() + 20, sink.sent[0].end()),
              "[size=9][color=#ff0000]a&sfst;b&sfed;[/color][/size]");
    EXPECT_EQ(Slot<int>(pub, CH_SENDCHAT, -1, "~ch", 9, COLORREF(0)), 0);
    ASSERT_EQ(sink.sent.size(), 2u);
    // The command leaves as type 4 without text: 16 header bytes plus the 4-byte empty set.
    EXPECT_EQ(sink.sent[1].size(), 20u);
    EXPECT_EQ(IntAt(sink.sent[1], 0), 4);

    // Too soon after the last line: refused with a notice in the view.
    struct Format {
        // The library reads this through a raw pointer, so the order and width of the fields are
        // part of the contract.
        COLORREF colour;
        int size;
        BOOL italic, bold, underline;
    } format = {0, 9, FALSE, TRUE, FALSE};
    EXPECT_EQ(Slot<int>(pub, CH_SENDFORMATTED, -1, "x", static_cast<const void*>(&format)), 2);
    EXPECT_EQ(view.lines.size(), 2u);
    EXPECT_EQ(view.addBr.back(), 1);

    char emotion[8] = "keep";
    EXPECT_EQ(Slot<int>(pub, CH_PICKEMOTION, emotion, 1), 0);
    Slot<void>(pub, CH_SHOWMESSAGE, "<b>shown</b>", 12);
    EXPECT_EQ(view.lines.back(), "<b>shown</b>");

    // A private channel keeps its members and sends them with its lines.
    void* priv = Slot<void*>(manager, MGR_OPENPRIVATE, 7);
    ASSERT_NE(priv, nullptr);
    // Adding 9 and taking it out again must leave the set {3, 7}, which the next packet shows.
    EXPECT_EQ(Slot<int>(priv, CH_ADDMEMBER, 9), 1);
    Slot<void>(priv, CH_REMOVEMEMBER, 9);
    EXPECT_EQ(Slot<int>(priv, CH_SENDCHAT, -1, "hey", 9, COLORREF(0)), 0);
    ASSERT_EQ(sink.sent.size(), 3u);
    // Two members make a set of 12 bytes: the count 2, then the ids 3 and 7.
    EXPECT_EQ(IntAt(sink.sent[2], 12), 12);
    EXPECT_EQ(IntAt(sink.sent[2], 16), 2);
    EXPECT_EQ(IntAt(sink.sent[2], 20), 3);
    EXPECT_EQ(IntAt(sink.sent[2], 24), 7);
    // A removal through the manager must reach the channel: its next packet counts one member.
    Slot<void>(manager, MGR_REMOVEMEMBER, 7);
    EXPECT_EQ(Slot<int>(priv, CH_SENDCHAT, -1, "hey", 9, COLORREF(0)), 0);
    EXPECT_EQ(IntAt(sink.sent.back(), 16), 1);

    BYTE none[80] = {};
    Slot<void>(manager, MGR_SETLOCALINFO, static_cast<const BYTE*>(none));
    Slot<void>(pub, CH_SETLOCALINFO, static_cast<const BYTE*>(info));
    Slot<void>(pub, CH_SETLOCALUSER, 3, "me", static_cast<const BYTE*>(info), 5);

    // The channel goes before the manager that made it, and the library is unloaded last because
    // the slot code lives in it. The view is checked after both releases, so an unexpected call
    // made during them counts too.
    Slot<void>(pub, CH_RELEASE);
    Slot<void>(manager, MGR_RELEASE);
    EXPECT_EQ(view.unexpected, 0);
    FreeLibrary(lib);
}

}  // namespace
