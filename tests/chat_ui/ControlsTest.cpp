// The small controls' logic: the hover button's gradient and caption, and
// the chat input's keys with the send settings of "chat.ini".
#include "ChatGlobals.h"
#include "ChatIniSettings.h"
#include "ChatInputKeys.h"
#include "HoverButtonLook.h"
#include "UiFakes.h"

#include <gtest/gtest.h>

namespace {

TEST(HoverButton, GradientStepsNeverPass63NorDivideByZero) {
    const struct {
        int y, h, step;
    } cases[] = {
        {0, 20, 0}, {10, 20, 31}, {19, 20, 59}, {20, 20, 63}, {21, 20, 63}, {22, 20, 63},  // h .. h + 2 all 63
        {1, 1, 63}, {0, 0, 63}, {2, 0, 63}, {1, -3, 63},  // no height: no division
    };
    for (const auto& c : cases) EXPECT_EQ(HoverBrushIndex(c.y, c.h), c.step) << c.y << "/" << c.h;
}

TEST(HoverButton, GradientColoursByState) {
    const struct {
        int i;
        bool hovered, emphasis;
        COLORREF colour;
    } cases[] = {
        {0, false, false, RGB(255, 255, 255)},
        {63, true, true, RGB(240, 240, 234)},    // 255 - 63/4, 255 - 63/3
        {63, true, false, RGB(240, 240, 243)},   // 255 - 63/5
        {63, false, true, RGB(234, 234, 240)},
        {63, false, false, RGB(234, 234, 243)},
        {30, false, false, RGB(245, 245, 249)},
    };
    for (const auto& c : cases) EXPECT_EQ(HoverGradientColour(c.i, c.hovered, c.emphasis), c.colour) << c.i;
}

TEST(HoverButton, RowsRunFromTheInnerTopToTwoPastTheHeightAndTheCaptionCentres) {
    // A 60 x 24 button with edges of 2: inner 2, 2, 58, 22, h = 20.
    std::vector<HoverGradientRow> rows = HoverGradientRows({2, 2, 58, 22});
    ASSERT_EQ(rows.size(), 21u);  // y = 2 .. 22
    EXPECT_EQ(rows.front().rect.top, 2);
    EXPECT_EQ(rows.front().rect.bottom, 3);
    EXPECT_EQ(rows.front().rect.left, 2);
    EXPECT_EQ(rows.front().rect.right, 58);  // (R - L) + 2
    EXPECT_EQ(rows.front().step, 6);         // 63 * 2 / 20: y itself, not y - T
    EXPECT_EQ(rows.back().step, 63);
    int x = 0, y = 0;
    HoverCaptionPosition({2, 2, 58, 22}, 25, 12, false, &x, &y);
    EXPECT_EQ(x, 18);
    EXPECT_EQ(y, 6);
    HoverCaptionPosition({2, 2, 58, 22}, 25, 12, true, &x, &y);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 7);
}

const UINT VK_RETURN_ = 0x0D, VK_ESCAPE_ = 0x1B, VK_CONTROL_ = 0x11, KEY_A = 0x41, KEY_S = 0x53;

class SendKeys : public ::testing::Test {
protected:
    SendKeys() : profile(scope.fs) { SetChatDataDir("C:\\data"); }
    ~SendKeys() override { SetChatDataDir(""); }
    CMemoryFilesScope scope;
    CIniProfile profile;
    const std::string ini = "C:\\data\\chat.ini";
};

TEST_F(SendKeys, SettingsFromChatIni) {
    const struct {
        const char* file;  // null: no file
        BOOL ctrlEnterSends, closeAfterSend;
    } cases[] = {
        {nullptr, FALSE, FALSE},                                        // no file: Enter sends
        {"", TRUE, FALSE},                                              // no keys: Ctrl+Enter sends
        {"[common]\nenterToSend = 0\ncloseAfterSent = 0\n", TRUE, FALSE},
        {"[common]\nenterToSend = 1\ncloseAfterSent = 1\n", FALSE, TRUE},
        {"[COMMON]\nenterToSend=7\n", FALSE, FALSE},
        {"[common]\nenterToSend = yes\ncloseAfterSent = 2x\n", TRUE, TRUE},  // not a number: 0; "2x": 2
        {"[other]\nenterToSend = 1\n", TRUE, FALSE},
    };
    for (const auto& c : cases) {
        scope.fs.files.clear();
        if (c.file) scope.fs.files[ini] = c.file;
        ChatSendSettings s = ReadChatIni();
        EXPECT_EQ(s.ctrlEnterSends, c.ctrlEnterSends) << (c.file ? c.file : "(none)");
        EXPECT_EQ(s.closeAfterSend, c.closeAfterSend) << (c.file ? c.file : "(none)");
    }
}

TEST_F(SendKeys, WritingMakesTheFileOnceThenChangesItsKeys) {
    ASSERT_TRUE(WriteChatIni({FALSE, TRUE}));  // Enter sends, close after sending
    const std::string& text = scope.fs.files[ini];
    EXPECT_NE(text.find("[common]"), std::string::npos);
    EXPECT_EQ(profile.GetString(ini.c_str(), "common", "enterToSend", "", 64), "1");
    EXPECT_EQ(profile.GetString(ini.c_str(), "common", "closeAfterSent", "", 64), "1");
    ChatSendSettings s = ReadChatIni();
    EXPECT_FALSE(s.ctrlEnterSends);
    EXPECT_TRUE(s.closeAfterSend);
    ASSERT_TRUE(WriteChatIni({TRUE, FALSE}));
    s = ReadChatIni();
    EXPECT_TRUE(s.ctrlEnterSends);
    EXPECT_FALSE(s.closeAfterSend);

    scope.fs.files.clear();
    scope.fs.refuseWrites = true;
    EXPECT_FALSE(WriteChatIni({TRUE, FALSE}));  // the settings hold for this window only
    EXPECT_TRUE(scope.fs.files.empty());
}

// What Enter does in each send mode with and without Ctrl.
TEST_F(SendKeys, EnterSendsOnlyInItsModeAndItsCharacterDoesNotFollow) {
    const struct {
        const char* file;
        bool ctrlHeld;
        ChatKeyAction enter;
    } cases[] = {
        {nullptr, false, CHAT_KEY_SEND},   // no file: Enter sends
        {nullptr, true, CHAT_KEY_DEFAULT},  // Ctrl+Enter: a new line
        {"", false, CHAT_KEY_DEFAULT},       // no keys: Ctrl+Enter sends
        {"", true, CHAT_KEY_SEND},
        {"[common]\nenterToSend=1\n", false, CHAT_KEY_SEND},
        {"[common]\nenterToSend=1\n", true, CHAT_KEY_DEFAULT},
    };
    for (const auto& c : cases) {
        scope.fs.files.clear();
        if (c.file) scope.fs.files[ini] = c.file;
        ChatSendSettings s = ReadChatIni();
        CChatInputKeys keys;
        keys.SetSendMode(true, s.ctrlEnterSends, s.closeAfterSend);
        if (c.ctrlHeld) {
            EXPECT_EQ(keys.OnKeyDown(VK_CONTROL_), CHAT_KEY_DEFAULT_TOO);
        }
        EXPECT_EQ(keys.OnKeyDown(VK_RETURN_), c.enter) << (c.file ? c.file : "(none)") << c.ctrlHeld;
        // Enter types CR, Ctrl+Enter LF: after a send that character is dropped.
        UINT ch = c.ctrlHeld ? '\n' : '\r';
        EXPECT_EQ(keys.OnChar(ch), c.enter == CHAT_KEY_SEND ? CHAT_KEY_CONSUMED : CHAT_KEY_DEFAULT);
        EXPECT_EQ(keys.OnChar(ch), CHAT_KEY_DEFAULT);  // only that one
    }
}

TEST(ChatInputKeys, CtrlStateEndsWithTheKeyOrTheFocus) {
    CChatInputKeys keys;
    keys.SetSendMode(true, TRUE, FALSE);
    keys.OnKeyDown(VK_CONTROL_);
    EXPECT_TRUE(keys.CtrlDown());
    keys.OnKeyUp(VK_CONTROL_);
    EXPECT_FALSE(keys.CtrlDown());
    EXPECT_EQ(keys.OnKeyDown(VK_RETURN_), CHAT_KEY_DEFAULT);  // Ctrl+Enter mode, Ctrl released: new line
    keys.OnKeyDown(VK_CONTROL_);
    keys.OnKillFocus();
    EXPECT_FALSE(keys.CtrlDown());
}

TEST(ChatInputKeys, EscCloseAltSAndTheCommands) {
    CChatInputKeys keys;
    EXPECT_EQ(keys.OnKeyDown(VK_RETURN_), CHAT_KEY_DEFAULT);  // no owner: the edit's own keys
    EXPECT_EQ(keys.OnKeyDown(VK_ESCAPE_), CHAT_KEY_DEFAULT);
    EXPECT_FALSE(keys.WantsKey(VK_RETURN_));
    EXPECT_EQ(keys.OnSysKeyDown(KEY_S), CHAT_KEY_CONSUMED);  // system keys stop here all the same
    keys.SetSendMode(true, FALSE, FALSE);
    EXPECT_TRUE(keys.WantsKey(VK_RETURN_));
    EXPECT_TRUE(keys.WantsKey(VK_ESCAPE_));
    EXPECT_FALSE(keys.WantsKey(0x09));  // Tab still moves between controls
    EXPECT_EQ(keys.SendCommand(), CHAT_CMD_SEND);
    EXPECT_EQ(keys.OnKeyDown(VK_ESCAPE_), CHAT_KEY_CLOSE);
    EXPECT_EQ(keys.OnChar(0x1B), CHAT_KEY_CONSUMED);
    EXPECT_EQ(keys.OnSysKeyDown(KEY_S), CHAT_KEY_ALT_SEND);
    EXPECT_EQ(keys.OnSysKeyDown(KEY_A), CHAT_KEY_CONSUMED);
    EXPECT_EQ(keys.OnSysChar('s'), CHAT_KEY_CONSUMED);
    keys.SetSendMode(true, FALSE, TRUE);
    EXPECT_EQ(keys.SendCommand(), CHAT_CMD_SEND_AND_CLOSE);
    // A key between the send and its character: the character is typed.
    EXPECT_EQ(keys.OnKeyDown(VK_RETURN_), CHAT_KEY_SEND);
    keys.OnKeyDown(KEY_A);
    EXPECT_EQ(keys.OnChar('\r'), CHAT_KEY_DEFAULT);
}

}  // namespace
