// A chat host of our own drives the library's windows through the exports
// and the channels, as a user would with messages, and checks what they
// hold: the private chat window (its controls, sends, send keys and
// "chat.ini", font, colour, pictures, emotion phrases and "emotions.dat",
// the special editor, the history file and its viewer) and a channel's
// picture picker.
#include "ChatHost.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HeapCheck.h"
#include "PumpMessages.h"

namespace {

// The fixture gives a test its own data folder, starts a host on it and finds the private chat
// window the library opens. The tests then press its buttons with WM_COMMAND and read what reached
// the host, the input box, the window state or the files in the folder. A button that opens a
// dialog, menu or popup holds the test until that closes, so the answers are queued first, as
// CWindowDriver scripts or posted keys. Control ids and captions are written out as numbers and
// strings and must match the library's templates.
const char kPrivateCaption[] = "私聊频道";

// A file that cannot be opened gives an empty string, which the wait for the viewer's record
// relies on. Binary mode keeps "\r\n" as two characters, so line ends can be compared exactly.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Search terms and result for FindDialog. A null caption or owner means that this term is not
// checked.
struct FindData {
    const char* caption;
    HWND owner;
    HWND found;
};

// Returning TRUE goes on to the next window and FALSE ends the enumeration, so the first match
// wins. "#32770" is the system's class for dialogs, so other windows are passed over before
// caption and owner count.
BOOL CALLBACK FindDialog(HWND wnd, LPARAM data) {
    FindData* f = reinterpret_cast<FindData*>(data);
    char cls[32] = "", caption[128] = "";
    GetClassNameA(wnd, cls, sizeof cls);
    GetWindowTextA(wnd, caption, sizeof caption);
    if (std::string(cls) != "#32770") return TRUE;
    if (f->caption && std::string(caption) != f->caption) return TRUE;
    if (f->owner && GetWindow(wnd, GW_OWNER) != f->owner) return TRUE;
    f->found = wnd;
    return FALSE;
}

// Looks only at windows of the calling thread and gives null when none fits. Hidden dialogs are
// found too, so visibility has to be checked separately.
HWND ThreadDialog(const char* caption, HWND owner = nullptr) {
    FindData f = {caption, owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

std::string Text(HWND wnd) {
    char text[1024] = "";
    GetWindowTextA(wnd, text, sizeof text);
    return text;
}

// The control's rectangle in the dialog's client coordinates. GetWindowRect answers in screen
// coordinates; the 2 makes MapWindowPoints convert the RECT as two points, its top left and bottom
// right corners.
RECT ClientRectOf(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Empties the folder depth first, because RemoveDirectoryA refuses one that still has entries. A
// folder that does not exist gives an invalid handle and skips the loop.
void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these two entries would recurse into the same folder again or climb out to
            // its parent.
            if (name == "." || name == "..") continue;
            const std::string path = dir + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &found));
        // The search handle is closed before the folder is removed, since an open handle would
        // keep the folder from going away.
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

void CopyInto(const std::string& from, const std::string& to) { ASSERT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE)) << from; }

// GoogleTest builds a new fixture object for each test, so host, window and folder are not shared
// between tests. Only the static counter in SetUp lives on, to keep the folder names apart.
class PrivateWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A data folder with a blank in its name, holding the data set's pictures and phrases.
        static int made = 0;
        // The process id separates parallel runs and the counter separates tests in one run: the
        // second test of process 1234 gets "chat host 1234-2".
        dir = "C:\\Hollen\\chat host " + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
        CreateDirectoryA(dir.c_str(), nullptr);
        CreateDirectoryA((dir + "\\images").c_str(), nullptr);
        const std::string from = "C:\\Hollen\\chat";
        // The picker test computes its expected height from these 24 pictures, so the two numbers
        // must change together.
        for (int i = 1; i <= 24; ++i)
            CopyInto(from + "\\images\\" + std::to_string(i) + ".gif", dir + "\\images\\" + std::to_string(i) + ".gif");
        CopyInto(from + "\\images\\emotions.ini", dir + "\\images\\emotions.ini");
        CopyInto(from + "\\images\\frame.bmp", dir + "\\images\\frame.bmp");
        CopyInto(from + "\\emotions.dat", dir + "\\emotions.dat");

        ASSERT_TRUE(host.Load("Chat.dll")) << host.Error();
        ASSERT_TRUE(host.Start(nullptr, dir.c_str())) << host.Error();
        channel = host.OpenPrivate(CChatHost::PEER_TOM);
        ASSERT_NE(channel, nullptr);
        // The library makes the window while the channel is opened; the host hands back no handle,
        // so it is looked up by caption.
        window = ThreadDialog(kPrivateCaption);
        ASSERT_NE(window, nullptr);
        input = GetDlgItem(window, 1002);
    }
    // This also runs when SetUp stopped early; window is then still null and IsWindow answers
    // FALSE. The folder is removed last, once the host has stopped.
    void TearDown() override {
        host.Stop();
        EXPECT_FALSE(IsWindow(window));  // the channels' end took their windows
        RemoveTree(dir);
    }
    // Guards back(), which must not be called on an empty vector.
    std::string LastSent() const { return host.sent.empty() ? std::string() : host.sent.back().text; }
    // SendMessageA returns only when the window has handled the command, including a dialog it
    // runs. BN_CLICKED is 0, so the same call also serves for menu items such as 40013.
    void Command(int id) { SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Replaces the whole text of the input rather than adding to it.
    void Type(const char* text) { SetWindowTextA(input, text); }

    CChatHost host;
    // Tests that release the channel set this to null, as the pointer must not be used afterwards.
    IChatChannel* channel = nullptr;
    std::string dir;
    HWND window = nullptr, input = nullptr;
};

TEST_F(PrivateWindow, TheLibrarysOwnTemplateWithItsControlsInPlace) {
    EXPECT_EQ(Text(window), kPrivateCaption);  // not the host's template 306
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Text(GetDlgItem(window, 1040)), "参与者:小明, tom");
    EXPECT_NE(SendMessageA(window, WM_GETICON, ICON_BIG, 0), 0);
    // The buttons are 25 wide and start every 30 pixels. 1062 and 1007 share the place at 110, and
    // 1045 and 1064 the one at 170; in each pair just the first is shown.
    const struct {
        int id, x;
        bool visible;
    } toolbar[] = {{1044, 20, true},  {1039, 50, true},  {1006, 80, true},  {1062, 110, true},
                   {1007, 110, false}, {1063, 140, true}, {1045, 170, true}, {1064, 170, false}};
    for (const auto& t : toolbar) {
        RECT r = ClientRectOf(window, t.id);
        EXPECT_EQ(r.left, t.x) << t.id;
        EXPECT_EQ(r.top, 190) << t.id;
        EXPECT_EQ(r.right - r.left, 25) << t.id;
        EXPECT_EQ(r.bottom - r.top, 25) << t.id;
        // IsWindowVisible gives a BOOL, so it is turned into a bool before the comparison.
        EXPECT_EQ(IsWindowVisible(GetDlgItem(window, t.id)) != FALSE, t.visible) << t.id;
    }
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 1005)));
    // The conversation's view fills its static with the browser's host window.
    EXPECT_NE(FindWindowExA(GetDlgItem(window, 1035), nullptr, "AtlAxWin", nullptr), nullptr);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 1004)));
    // The panels are owner-drawn statics now, the buttons owner-drawn buttons.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(window, 1060), GWL_STYLE) & 0x1F, SS_OWNERDRAW);
    // The kind of button is a value in the low style bits, not a flag, so it is masked out and
    // compared as a whole.
    EXPECT_EQ(GetWindowLongA(GetDlgItem(window, 1004), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
}

// What the user typed stays as it is inside the size and colour codes that the window adds. A line
// break in the input, "\r\n", travels as one "[br][/br]".
TEST_F(PrivateWindow, SentLinesCarryTheTypedCodesAndLineBreaks) {
    Type("hello [b]w[/b]");
    Command(1004);
    ASSERT_FALSE(host.sent.empty());
    EXPECT_EQ(host.sent.back().members, (std::vector<int>{3, 7}));
    EXPECT_EQ(LastSent(), "[size=2][color=#000000]hello [b]w[/b][/color][/size]");
    EXPECT_EQ(Text(input), "");
    Type("a\r\nb");
    Command(1004);
    EXPECT_EQ(LastSent(), "[size=2][color=#000000]a[br][/br]b[/color][/size]");
    // With no "chat.ini", Enter sends.
    Type("by key");
    PostMessageA(input, WM_KEYDOWN, VK_RETURN, 0);
    // The key was posted, not sent, so nothing happens until the message loop runs and the key
    // passes through it.
    testing_support::PumpMessages(100);
    EXPECT_EQ(LastSent(), "[size=2][color=#000000]by key[/color][/size]");
    EXPECT_TRUE(IsWindowVisible(window));
    // Reply with nothing typed does nothing visible.
    size_t before = host.sent.size();
    Command(1005);
    // The count is compared rather than the last text, which would look the same if the previous
    // line were sent again.
    EXPECT_EQ(host.sent.size(), before);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(PrivateWindow, TheSendKeyMenuShowsTheModeAndKeepsItInChatIni) {
    const std::string ini = dir + "\\chat.ini";
    std::vector<UINT> states;
    CWindowDriver driver;
    // "#32768" is the system's class for menu windows, and MN_GETHMENU gets the menu handle from
    // one. EndMenu closes the menu so that the command that opened it can return.
    driver.Then("#32768", "", [&](HWND menu) {
        HMENU m = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
        for (UINT id : {40013u, 40014u, 40015u}) states.push_back(GetMenuState(m, id, MF_BYCOMMAND) & MF_CHECKED);
        EndMenu();
    });
    Command(1066);
    testing_support::PumpMessages(100);
    EXPECT_EQ(states, (std::vector<UINT>{0, MF_CHECKED, 0}));  // no "chat.ini": Enter sends
    // Just looking at the menu writes nothing; the file appears once a mode is chosen.
    EXPECT_EQ(GetFileAttributesA(ini.c_str()), INVALID_FILE_ATTRIBUTES);

    Command(40015);  // close after sending
    char value[16] = "";
    // The default is an empty string, so a missing key or file cannot pass for "1".
    GetPrivateProfileStringA("common", "enterToSend", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, "1");
    GetPrivateProfileStringA("common", "closeAfterSent", "", value, sizeof value, ini.c_str());
    // Closing after the send is kept beside the send key and does not replace it: enterToSend is
    // still "1" here.
    EXPECT_STREQ(value, "1");
    Type("last");
    Command(1004);
    EXPECT_FALSE(IsWindowVisible(window));  // hidden after the send

    // The window is hidden by now but still exists and handles commands.
    Command(40013);  // Ctrl+Enter sends
    GetPrivateProfileStringA("common", "enterToSend", "", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, "0");
}

TEST_F(PrivateWindow, FontAndColourChoicesGoIntoTheNextLine) {
    CWindowDriver driver;
    // Setting the selection by message raises no CBN_SELCHANGE, so the dialog has to read the
    // combo box when OK arrives. OK is posted, letting the script return before the dialog ends.
    driver.Then("#32770", "字体", [](HWND font) {
        SendDlgItemMessageA(font, 1048, CB_SETCURSEL, 3, 0);  // bold italic
        PostMessageA(font, WM_COMMAND, IDOK, 0);
    });
    Command(1062);
    Type("x");
    Command(1004);
    EXPECT_EQ(LastSent(), "[size=2][color=#000000][b][i]x[/i][/b][/color][/size]");

    // The popup starts with no hot cell: Right goes to "Automatic", Down to
    // black, Down again to dark red; Enter takes it.
    for (WPARAM key : {WPARAM(VK_RIGHT), WPARAM(VK_DOWN), WPARAM(VK_DOWN), WPARAM(VK_RETURN)})
        PostMessageA(window, WM_KEYDOWN, key, 0);
    // The keys are already waiting in the queue. The popup takes them in its own message loop,
    // which is why they are posted before the command that opens it.
    Command(1063);
    Type("y");
    Command(1004);
    EXPECT_EQ(LastSent(), "[size=2][color=#8b0000][b][i]y[/i][/b][/color][/size]");
    // A cancelled pick keeps the colour.
    for (WPARAM key : {WPARAM(VK_DOWN), WPARAM(VK_ESCAPE)}) PostMessageA(window, WM_KEYDOWN, key, 0);
    // Down moves the hot cell and Escape drops it, so the next line keeps both the dark red and
    // the earlier bold italic.
    Command(1063);
    Type("z");
    Command(1004);
    EXPECT_EQ(LastSent(), "[size=2][color=#8b0000][b][i]z[/i][/b][/color][/size]");
}

TEST_F(PrivateWindow, APictureFromThePickerGoesIntoTheInput) {
    Command(1039);
    HWND picker = ThreadDialog(nullptr, window);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(IsWindowVisible(picker));
    RECT p, b;
    GetWindowRect(picker, &p);
    GetWindowRect(GetDlgItem(window, 1039), &b);
    EXPECT_EQ(p.right - p.left, 326);
    // Ten pictures to a row, 32 pixels each: 23 / 10 is 2 further rows, so 2 * 32 + 38 = 102.
    // Subtracting 1 keeps a full last row from adding an empty one.
    EXPECT_EQ(p.bottom - p.top, (24 - 1) / 10 * 32 + 38);
    EXPECT_EQ(p.left, b.left);
    EXPECT_TRUE(p.top == b.bottom || p.bottom == b.top);  // below, or above near the screen's bottom
    // 70 / 32 gives column 2, counted from 0, and y = 5 lies in the first row, hence "3.gif". The
    // click only fills the input; sending remains a separate step.
    SendMessageA(picker, WM_LBUTTONDOWN, 0, MAKELPARAM(70, 5));  // the third picture
    EXPECT_FALSE(IsWindowVisible(picker));
    EXPECT_EQ(Text(input), "[img]3.gif[/img]");
    Command(1004);
    EXPECT_EQ(LastSent(), "[size=2][color=#000000][img]3.gif[/img][/color][/size]");
}

// The first column of every row. A phrase takes three rows and the command stands in the first of
// them, so the other two give empty strings.
std::vector<std::string> ListCommands(HWND list) {
    std::vector<std::string> rows;
    char text[64];
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        ListView_GetItemText(list, i, 0, text, sizeof text);
        rows.push_back(text);
    }
    return rows;
}

// Rows and phrases shift as the test goes on: "hug" is added as rows 0 to 2, edited through row 1,
// and deleted through row 0. Row 2 then belongs to "hi", which is why "/hi" ends up in the input.
TEST_F(PrivateWindow, TheEmotionDialogEditsThePhrasesAndPutsTheChosenCommandInTheInput) {
    const std::string dat = dir + "\\emotions.dat";
    std::vector<std::string> seeded, afterAdd;
    std::string datAfterAdd, datAfterEdit;
    CWindowDriver driver;
    driver.Then("#32770", "表情语言", [&](HWND d) {
        HWND list = GetDlgItem(d, 1025);
        seeded = ListCommands(list);
        // Add "hug" through the phrase editor.
        driver.Then("#32770", "编辑短语", [](HWND e) {
            SetDlgItemTextA(e, 1031, "Hug");
            SetDlgItemTextA(e, 1028, "%1抱了抱%2");
            SetDlgItemTextA(e, 1029, "%1张开双臂");
            SetDlgItemTextA(e, 1027, "%1抱住自己");
            PostMessageA(e, WM_COMMAND, IDOK, 0);
        });
        // Returns when the phrase editor has closed, so the list and the file can be read straight
        // away. The script for the editor had to be queued before this call.
        SendMessageA(d, WM_COMMAND, 1034, 0);
        afterAdd = ListCommands(list);
        datAfterAdd = ReadFile(dir + "\\emotions.dat");
        // Edit it: its command cannot be changed.
        driver.Then("#32770", "编辑短语", [](HWND e) {
            SetDlgItemTextA(e, 1028, "%1紧紧抱住%2");
            PostMessageA(e, WM_COMMAND, IDOK, 0);
        });
        ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);  // its second row
        SendMessageA(d, WM_COMMAND, 1036, 0);
        datAfterEdit = ReadFile(dir + "\\emotions.dat");
        // Delete it, answering the question with Yes.
        driver.Then("#32770", "注意", [](HWND box) { PostMessageA(box, WM_COMMAND, IDYES, 0); });
        ListView_SetItemState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
        SendMessageA(d, WM_COMMAND, 1033, 0);
        // Choose the first phrase from its third row.
        ListView_SetItemState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
        // Posted so that this script is finished before the dialog closes and the outer command
        // returns.
        PostMessageA(d, WM_COMMAND, 1037, 0);
    });
    Command(1006);
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(seeded.size(), 15u);  // five phrases of three rows
    EXPECT_EQ(seeded[0], "hi");
    EXPECT_EQ(seeded[1], "");
    EXPECT_EQ(afterAdd[0], "hug");  // lower-cased, at the top
    EXPECT_EQ(afterAdd.size(), 18u);
    // The new phrase is written to the file at once, while the dialog is still open, and at the
    // top as in the list.
    EXPECT_EQ(datAfterAdd.substr(0, 5), "hug\r\n");
    EXPECT_NE(datAfterEdit.find("%1紧紧抱住%2"), std::string::npos);
    EXPECT_EQ(ReadFile(dat).find("hug"), std::string::npos);
    EXPECT_EQ(Text(input), "/hi");
}

TEST_F(PrivateWindow, TheSpecialEditorComposesAndSendsOneLine) {
    std::vector<bool> states;
    std::vector<std::string> effects;
    CWindowDriver driver;
    driver.Then("#32770", "特色聊天编辑器", [&](HWND e) {
        states.push_back(FindWindowExA(GetDlgItem(e, 1003), nullptr, "AtlAxWin", nullptr) != nullptr);  // the preview
        states.push_back(IsWindowEnabled(GetDlgItem(e, 1004)) != FALSE);  // nothing to send yet
        states.push_back(IsWindowEnabled(GetDlgItem(e, 1020)) != FALSE);  // nothing to undo
        HWND combo = GetDlgItem(e, 1006);
        char item[32];
        for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
            effects.push_back(item);
        }
        SetDlgItemTextA(e, 1002, "ab");
        SendMessageA(e, WM_COMMAND, 1054, 0);  // bold
        SendMessageA(e, WM_COMMAND, 1005, 0);  // apply
        states.push_back(IsWindowEnabled(GetDlgItem(e, 1004)) != FALSE);
        states.push_back(IsWindowEnabled(GetDlgItem(e, 1020)) != FALSE);
        states.push_back(Text(GetDlgItem(e, 1002)).empty());
        SendMessageA(e, WM_COMMAND, 1020, 0);  // undo: back to nothing
        states.push_back(IsWindowEnabled(GetDlgItem(e, 1004)) != FALSE);
        // Enter in the input applies the text (the dialog's default button); it does not send.
        SetDlgItemTextA(e, 1002, "ab");
        // Posted so that the key goes through the dialog's message loop, which turns Enter into a
        // press of the default button. A key sent straight to the edit control would skip that
        // step.
        PostMessageA(GetDlgItem(e, 1002), WM_KEYDOWN, VK_RETURN, 0);
        // Queued from inside the first script to meet the same dialog a second time, after the
        // posted Enter has been handled.
        driver.Then("#32770", "特色聊天编辑器", [&](HWND again) {
            states.push_back(Text(GetDlgItem(again, 1002)).empty());  // taken into the message
            states.push_back(IsWindowEnabled(GetDlgItem(again, 1004)) != FALSE);
            PostMessageA(again, WM_COMMAND, 1004, 0);  // send
        });
    });
    Command(1007);
    EXPECT_TRUE(driver.Done());
    // In order: preview there, send off, undo off; after applying, send on, undo on, input empty;
    // after undo, send off; after Enter, input empty, send on.
    EXPECT_EQ(states, (std::vector<bool>{true, false, false, true, true, true, false, true, true}));
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), "无");
    EXPECT_EQ(effects.size(), 13u);  // every decoration: the local user has every right
    // The inner codes come from the applied piece and the outer pair from the line as a whole.
    // Bold was switched on once, before the undo, and still holds for the second "ab".
    EXPECT_EQ(LastSent(), "[size=9][color=#000000][color=#000000][size=9][b]ab[/b][/size][/color][/color][/size]");
}

// A piece too long for the line, taken in with the send button, the add
// button or Enter, is refused in a box of the editor's own: the editor stays
// open with the typed text in its input, and nothing is sent.
TEST_F(PrivateWindow, APieceTooLongForTheLineKeepsTheEditorAndItsText) {
    const char kCaption[] = "特色聊天编辑器";
    const std::string tooLong(1000, 'x');
    auto isEditor = [](HWND w) { return GetDlgItem(w, 1004) != nullptr; };
    struct Seen {
        std::string way, boxText, input;
        bool ownedByEditor = false, editorRunning = false, editorVisible = false;
    };
    std::vector<Seen> seen;
    const size_t sentBefore = host.sent.size();
    CWindowDriver driver;
    // Answers the editor's box; what the user saw is kept.
    auto answerBox = [&](HWND editor, const char* way) {
        driver.Then(
            "#32770", kCaption,
            [&, editor, way](HWND box) {
                Seen s;
                s.way = way;
                char text[256] = "";
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                s.boxText = text;
                s.ownedByEditor = GetWindow(box, GW_OWNER) == editor;
                seen.push_back(s);
                SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            },
            [editor](HWND w) { return GetWindow(w, GW_OWNER) == editor && GetDlgItem(w, 0xFFFF) != nullptr; });
    };
    auto afterBox = [&](HWND editor) {
        Seen& s = seen.back();
        s.editorRunning = IsWindow(editor) != FALSE;
        s.editorVisible = IsWindowVisible(editor) != FALSE;
        s.input = Text(GetDlgItem(editor, 1002));
    };
    driver.Then(
        "#32770", kCaption,
        [&](HWND e) {
            HWND input = GetDlgItem(e, 1002);
            // A short piece first, so that send is enabled.
            SetWindowTextA(input, "ab");
            SendMessageA(GetDlgItem(e, 1005), BM_CLICK, 0, 0);
            for (int button : {1004, 1005}) {
                SetWindowTextA(input, tooLong.c_str());
                answerBox(e, button == 1004 ? "send" : "add");
                const size_t boxes = seen.size();
                SendMessageA(GetDlgItem(e, button), BM_CLICK, 0, 0);  // returns once the box is answered
                if (seen.size() > boxes) afterBox(e);
            }
            SetWindowTextA(input, tooLong.c_str());
            answerBox(e, "enter");
            driver.Then(
                "#32770", kCaption,
                [&](HWND again) {
                    afterBox(again);
                    // Closed unsent, as by its title bar (its image buttons take
                    // a click only under the cursor).
                    SendMessageA(again, WM_SYSCOMMAND, SC_CLOSE, 0);
                },
                isEditor);
            PostMessageA(input, WM_KEYDOWN, VK_RETURN, 0);
        },
        isEditor);
    Command(1007);
    EXPECT_TRUE(driver.Done());
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.boxText, "内容太长，请删减后再发送") << s.way;
        EXPECT_TRUE(s.ownedByEditor) << s.way;
        EXPECT_TRUE(s.editorRunning) << s.way;
        EXPECT_TRUE(s.editorVisible) << s.way;
        EXPECT_EQ(s.input, tooLong) << s.way;
    }
    EXPECT_EQ(host.sent.size(), sentBefore);
}

TEST_F(PrivateWindow, ReceivedLinesGoToTheHistoryWhichOpensInTheViewer) {
    // The prefix's viewer of pages for this test: a recorder of its command line.
    const std::string record = dir + "\\viewer.txt";
    // The viewer is a separate process and inherits this variable, which tells it where to write.
    SetEnvironmentVariableA("BREVANT_RECORD", record.c_str());
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string recorder = exe;
    // The recorder lies beside the test program. The + 1 keeps the last backslash, so "C:\t\a.exe"
    // becomes "C:\t\history_recorder.exe".
    recorder = recorder.substr(0, recorder.find_last_of('\\') + 1) + "history_recorder.exe";
    char oldHtm[64] = "";
    // RegQueryValueA takes the buffer size here and overwrites it with the length it read. Without
    // an earlier value oldHtm stays empty.
    LONG oldLen = sizeof oldHtm;
    RegQueryValueA(HKEY_CLASSES_ROOT, ".htm", oldHtm, &oldLen);
    // The quotes around %1 keep the history path one argument, since the folder's name has blanks
    // in it.
    const std::string command = "\"" + recorder + "\" \"%1\"";
    RegSetValueA(HKEY_CLASSES_ROOT, ".htm", REG_SZ, "brevanthistory", 0);
    RegSetValueA(HKEY_CLASSES_ROOT, "brevanthistory\\shell\\open\\command", REG_SZ, command.c_str(), 0);

    const std::string history = dir + "\\chathistory\\3.htm";
    // Hidden first, so that its being visible after the received line proves that the line showed
    // it.
    ShowWindow(window, SW_HIDE);
    host.Say(CChatHost::PEER_TOM, "hi there", {3, 7});
    EXPECT_TRUE(IsWindowVisible(window));  // a line from someone else pops the window up
    const std::string page = ReadFile(history);
    EXPECT_EQ(page.substr(0, 6), "<html>");
    EXPECT_NE(page.find("<title>小明的聊天记录</title>"), std::string::npos);
    EXPECT_NE(page.find("hi there"), std::string::npos);

    Command(1038);
    std::string recorded;
    // The viewer starts in its own time, so the record is polled for up to 100 * 50 ms, about five
    // seconds, and the wait ends at the first content.
    for (int i = 0; i < 100 && recorded.empty(); ++i) {
        testing_support::PumpMessages(50);
        recorded = ReadFile(record);
    }
    EXPECT_NE(recorded.find("\"" + history + "\""), std::string::npos) << recorded;

    // Without a history file: the message says so.
    DeleteFileA(history.c_str());
    std::string said;
    CWindowDriver driver;
    driver.Then("#32770", "错误", [&](HWND box) {
        char text[128] = "";
        // 0xFFFF is the id of the text control in a system message box.
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        said = text;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    Command(1038);
    EXPECT_EQ(said, "您还没有聊天记录!");

    // The association is put back for whatever runs next. The checks above are all EXPECTs, which
    // carry on after a failure, so this part is still reached.
    RegSetValueA(HKEY_CLASSES_ROOT, ".htm", REG_SZ, oldHtm, 0);
    // RegDeleteKeyA does not remove a key that has subkeys, so the deepest one goes first.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "brevanthistory\\shell\\open\\command");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "brevanthistory\\shell\\open");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "brevanthistory\\shell");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "brevanthistory");
}

// The private window lives as long as its conversation. WM_CLOSE and IDCANCEL both just hide it,
// and the channel can show it again.
TEST_F(PrivateWindow, ClosingOnlyHidesAndEmptiesTheInput) {
    Type("draft");
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(Text(input), "");
    channel->ShowPrivateWindow(TRUE);
    EXPECT_TRUE(IsWindowVisible(window));
    Command(IDCANCEL);
    EXPECT_FALSE(IsWindowVisible(window));
}

// The host may let a conversation go while one of the window's dialogs,
// popups or message boxes runs, or while it sends: the window goes with it,
// and nothing of it is used afterwards, neither by the window nor by the
// control whose own procedure is still running (a click on a button, Enter
// in the input). Run with the freed-memory fill; each case ends by
// validating the heaps, where a write into a freed block shows.
TEST_F(PrivateWindow, AConversationLetGoUnderItsOwnControlsTakesTheWindowAndNothingElse) {
    auto letGo = [this] {
        channel->Release();
        channel = nullptr;
    };
    // Whatever of the loop's window outlived the conversation ends too.
    auto letGoAndEnd = [letGo](HWND loopWindow) {
        letGo();
        if (IsWindow(loopWindow)) PostMessageA(loopWindow, WM_COMMAND, IDCANCEL, 0);
    };
    // An image button takes a click only with the cursor over it, as a user's is.
    auto click = [this](int id) {
        return [this, id] {
            HWND button = GetDlgItem(window, id);
            channel->ShowPrivateWindow(TRUE);
            RECT r;
            GetWindowRect(button, &r);
            SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            SendMessageA(button, BM_CLICK, 0, 0);
        };
    };
    auto enter = [this] {
        SendMessageA(input, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        SendMessageA(input, WM_CHAR, '\r', 0x001C0001);
    };
    struct Case {
        const char* name;
        const char* loopClass;    // the loop's window, none for a send
        const char* loopCaption;
        std::function<void(HWND)> whileOpen;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"the font dialog", "#32770", "字体", letGoAndEnd, click(1062)},
        {"the colour popup", "ColorPicker", "", [letGo](HWND) { letGo(); }, click(1063)},
        {"the emotion-language dialog", "#32770", "表情语言", letGoAndEnd, click(1006)},
        {"the special editor", "#32770", "特色聊天编辑器", letGoAndEnd, click(1007)},
        {"the message box of a missing history", "#32770", "错误", letGoAndEnd, click(1038)},
        {"the send-key menu", "#32768", "", [letGo](HWND) { letGo(); EndMenu(); }, click(1066)},
        {"a send with the button", nullptr, nullptr, nullptr, click(1004)},
        {"a reply", nullptr, nullptr, nullptr, click(1005)},
        {"a send with Enter in the input", nullptr, nullptr, nullptr, enter},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if (i > 0) {
            TearDown();
            SetUp();
        }
        CWindowDriver driver;
        if (c.loopClass) {
            driver.Then(c.loopClass, c.loopCaption, c.whileOpen);
        } else {
            Type("going");
            // The host lets the conversation go as the line leaves.
            host.onEvent = [&](const std::string& e) {
                if (e.compare(0, 5, "sent ") == 0 && channel) letGo();
            };
        }
        c.act();
        host.onEvent = nullptr;
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(channel, nullptr) << "the conversation was not let go";
        EXPECT_FALSE(IsWindow(window));
        testing_support::PumpMessages(50);
        EXPECT_EQ(testing_support::DamagedHeaps(), "");
    }
}

// Needs no folder of its own, so the host is started on the shared data set.
TEST(ChannelPicker, AChannelHandsTheHostAHiddenPickerThatFillsItsEdit) {
    CChatHost host;
    ASSERT_TRUE(host.Load("Chat.dll")) << host.Error();
    ASSERT_TRUE(host.Start(nullptr, "C:\\Hollen\\chat"));
    // One popup edit control plays both parts: it owns the picker and receives the picture's code.
    HWND owner = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 200, 30, nullptr, nullptr, nullptr, nullptr);
    HWND picker = nullptr;
    ASSERT_EQ(host.PublicChannel()->CreatePicturePicker(owner, &picker, owner), 1);
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(IsWindowVisible(picker));
    // y = 40 is in the second row, as 40 / 32 = 1, and x = 5 in its first column: 1 * 10 + 0 + 1 =
    // 11.
    SendMessageA(picker, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 40));  // picture 11
    EXPECT_EQ(Text(owner), "[img]11.gif[/img]");
    host.Stop();
    // Checked while the owner still exists. Destroying an owner also destroys the windows it owns,
    // which would hide whether the host's stop had removed the picker.
    EXPECT_FALSE(IsWindow(picker));
    DestroyWindow(owner);
}

}  // namespace
