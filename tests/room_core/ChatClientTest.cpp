// The chat output's rules, the input history and the flood control.
#include "CChatClientCore.h"
#include "CChatFloodControl.h"
#include "CInputHistory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One append as the output received it. Equality covers all four fields, so comparing whole
// vectors also checks how many lines were appended and in what order.
struct Appended {
    std::string text;
    COLORREF colour;
    int size;
    DWORD effects;
    bool operator==(const Appended& o) const {
        return text == o.text && colour == o.colour && size == o.size && effects == o.effects;
    }
};

// Found by gtest through the argument's namespace when a comparison fails. A COLORREF keeps red in
// its low byte, so the hex reads blue, green, red: 0xFF0000 is pure blue.
std::ostream& operator<<(std::ostream& os, const Appended& a) {
    char c[16];
    std::snprintf(c, sizeof c, "%06X", static_cast<unsigned>(a.colour));
    return os << "{" << a.text << " " << c << " " << a.size << " " << a.effects << "}";
}

class Output : public IChatOutput {
public:
    bool alive = true;
    std::vector<Appended> appended;
    bool IsAlive() override { return alive; }
    int Append(const char* text, COLORREF colour, int size, DWORD effects) override {
        appended.push_back({text, colour, size, effects});
        return 1;
    }
    void SetBackground(COLORREF) override {}
    void HoldPainting() override { ++batchesBegun; }
    void ReleasePainting() override { ++batchesEnded; }
    int batchesBegun = 0;
    int batchesEnded = 0;
};

// Records what it is asked; "/local..." is a local message, "/fail..." fails,
// an action becomes "*speaker does <text>*".
class Emotions : public IEmotionConverter {
public:
    std::vector<std::string> asked;   // myName|speaker|text
    int Convert(const char* myName, const char* speaker, const char* text, char* out, int* isLocal) override {
        asked.push_back(std::string(myName) + "|" + speaker + "|" + text);
        *isLocal = std::strncmp(text, "/local", 6) == 0;
        // A lone "/" has no second character and takes the plain copy below, so it is not turned
        // into an action.
        if (text[0] == '/' && text[1])
            std::snprintf(out, kEmotionOutSize, "*%s does %s*", speaker, text + 1);
        else
            std::snprintf(out, kEmotionOutSize, "%s", text);
        // The out buffer is filled even for a failing text, so the caller has to go by this result
        // and not by what the buffer holds.
        return std::strncmp(text, "/fail", 5) != 0;
    }
};

class ChatClient : public ::testing::Test {
protected:
    // The client is given the addresses of its neighbours, which are declared before it and are
    // therefore destroyed after it.
    ChatClient() {
        chat.AttachOutput(&output);
        chat.SetEmotionConverter(&emotions);
        chat.SetMyName("me");
    }
    Output output;
    Emotions emotions;
    CChatClientCore chat;
};

}  // namespace

// A slash line that the conversion changed loses the speaker prefix and the caller's colour
// 0x123456. The word count decides whether the target is added: "/wave" to cat becomes "/wave
// cat", while "/wave hi" already has its argument and stays as it is.
TEST_F(ChatClient, ChatLinesNameTheSpeakerAndTheTarget) {
    struct Case {
        const char* target;
        const char* text;
        Appended line;
        // Pins that the target is joined on before the conversion and that trailing blanks are
        // dropped first: "/wave" followed by two spaces and a tab is handed over as "/wave cat",
        // with one space.
        std::string converted;   // what the conversion was given
    } cases[] = {
        {nullptr, "hello", {"bob说： hello\r\n", 0x123456, 9, 0}, "hello"},
        {"", "hello", {"bob说： hello\r\n", 0x123456, 9, 0}, "hello"},
        {"cat", "hello", {"bob对cat说： hello\r\n", 0x123456, 9, 0}, "hello"},
        // A one-word action is aimed at the target, and shown in the action colour without a prefix.
        {"cat", "/wave", {"*bob does wave cat*\r\n", 0xFF0000, 9, 0}, "/wave cat"},
        {"cat", "/wave  \t", {"*bob does wave cat*\r\n", 0xFF0000, 9, 0}, "/wave cat"},
        {"cat", "/wave hi", {"*bob does wave hi*\r\n", 0xFF0000, 9, 0}, "/wave hi"},
        {nullptr, "/wave", {"*bob does wave*\r\n", 0xFF0000, 9, 0}, "/wave"},
        // "/" alone is no action.
        {"cat", "/", {"bob对cat说： /\r\n", 0x123456, 9, 0}, "/"},
    };
    // One client serves the whole table, so both records are emptied per case; otherwise a line
    // from the case before would spoil the vector comparison.
    for (const Case& c : cases) {
        output.appended.clear();
        emotions.asked.clear();
        EXPECT_EQ(1, chat.ShowChat("bob", c.target, 0x123456, c.text, 9, 0)) << c.text;
        EXPECT_EQ(std::vector<Appended>{c.line}, output.appended) << c.text;
        EXPECT_EQ(std::vector<std::string>{"me|bob|" + c.converted}, emotions.asked) << c.text;
    }
}

TEST_F(ChatClient, LinesThatAreNotShown) {
    EXPECT_EQ(0, chat.ShowChat("bob", "", 0, "", 9, 0));
    EXPECT_EQ(0, chat.ShowChat("bob", "", 0, nullptr, 9, 0));
    // The result 0 alone does not tell a local message from a failure; IsLocalMessage, asked right
    // after the call, does.
    EXPECT_EQ(0, chat.ShowChat("bob", "", 0, "/local x", 9, 0));
    EXPECT_EQ(1, chat.IsLocalMessage());
    EXPECT_EQ(0, chat.ShowChat("bob", "", 0, "/fail", 9, 0));
    output.alive = false;
    EXPECT_EQ(0, chat.ShowChat("bob", "", 0, "hi", 9, 0));
    EXPECT_EQ(0, chat.ShowText("notice", 9, 0));
    // Covers the calls on this client so far: a refusal must not leave half a line, such as a
    // prefix, in the output.
    EXPECT_TRUE(output.appended.empty());
    // A client that was given no output refuses text instead of using a null pointer.
    CChatClientCore bare;
    EXPECT_EQ(0, bare.ShowText("notice", 9, 0));
    EXPECT_EQ(0, bare.AppendText("x", 0, 9, 0));
    EXPECT_FALSE(bare.AttachOutput(nullptr));
    EXPECT_FALSE(chat.AttachOutput(&output)) << "attached once";
}

TEST_F(ChatClient, NoticesAreBoundedAndColoured) {
    // 1023 characters is the longest notice taken. One more is refused outright, not shortened,
    // which the single notice in the final comparison confirms.
    std::string longest(1023, 'n');
    EXPECT_EQ(1, chat.ShowText(longest.c_str(), 9, 0));
    EXPECT_EQ(0, chat.ShowText(std::string(1024, 'n').c_str(), 9, 0));
    EXPECT_EQ(0, chat.ShowText("", 9, 0));
    EXPECT_EQ(0, chat.AppendText(nullptr, 0, 9, 0));
    // Shares the notice colour with ShowText but adds no line end, so a caller can build a line
    // from several pieces.
    EXPECT_EQ(1, chat.AppendSystemText("sys", 10, 1));
    EXPECT_EQ((std::vector<Appended>{{longest + "\r\n", 0x404080, 9, 0}, {"sys", 0x404080, 10, 1}}), output.appended);
}

// Sixteen double-byte characters make 32 bytes, of which 30 are kept, fifteen whole characters. A
// cut at 31 would leave the lead byte of the sixteenth, which would then pair with whatever is
// printed after the name.
TEST_F(ChatClient, TheLocalNameIsCutOnACharacterBoundary) {
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "\xC4\xE3";   // GBK
    chat.SetMyName(sixteen.c_str());
    EXPECT_EQ(sixteen.substr(0, 30), chat.MyName());
    // Null clears the name to an empty string, so MyName can still be handed to string functions.
    chat.SetMyName(nullptr);
    EXPECT_STREQ("", chat.MyName());
}

TEST(ChatOutputArithmetic, ATrimComesOnlyBeyondTheLimitAndLeavesAStepBelowIt) {
    const int kAfter = kChatOutputLimit - kChatTrimStep;  // what a trim leaves at most
    struct Case {
        int current, added, least;
    } cases[] = {
        {32000, 768, 0},                 // exactly at the limit: no trim
        {0, 5, 0},
        {32000, 769, 32769 - kAfter},    // one beyond: a whole step goes
        {32768, 1, 32769 - kAfter},
        {kAfter, 10000, 10000},
        {100, 40000, 100},               // never more than the output holds
        {-1, 5, 0},
    };
    for (const Case& c : cases) {
        int least = ChatTrimStart(c.current, c.added);
        EXPECT_EQ(c.least, least) << c.current << "+" << c.added;
        if (least > 0 && least < c.current) {
            EXPECT_LE(c.current - least + c.added, kAfter);
        }
    }
}

TEST(ChatOutputArithmetic, ACutMovesOnToTheStartOfTheNextLine) {
    // The text begins one character before the least cut.
    struct Case {
        std::string text;
        int through;
    } cases[] = {
        {"\rnext", 1},                   // the least cut starts a line itself
        {"ab\rcd", 3},                   // RichEdit 2.0 keeps a line break as CR
        {"ab\r\ncd", 3},                 // CR LF is one character of the output
        {"ab\ncd", 3},
        {"\xC4\xE3\xBA\xC3\rX", 3},      // two double-byte characters, then the break
        {"\xC4\r\xBA\xC3\rX", 3},       // a lead byte takes the byte after it, whatever it is
        {"abc", -1},
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.through, ChatLineBreakEnd(c.text.data(), c.text.size())) << c.text;
}

TEST_F(ChatClient, BatchesNestAndTheOutputPaintsAtTheOutermostEnd) {
    chat.BeginBatch();
    chat.BeginBatch();
    chat.ShowText("one", 9, 0);
    chat.EndBatch();
    EXPECT_EQ(1, output.batchesBegun);
    EXPECT_EQ(0, output.batchesEnded);
    chat.EndBatch();
    EXPECT_EQ(1, output.batchesEnded);
    chat.EndBatch();  // one too many changes nothing
    chat.BeginBatch();
    EXPECT_EQ(2, output.batchesBegun);
    chat.EndBatch();
    EXPECT_EQ(2, output.batchesEnded);
    EXPECT_EQ(1u, output.appended.size());
}

// The line height is maximum / lines in whole numbers, and the distance left, maximum - position -
// page + 1, is divided by it. For 399 and 20 lines the height is 19, not 20, hence 21 lines. With
// 10 and 20 lines the height is 0 and must not be divided by.
TEST(ChatOutputArithmetic, ScrollBringsTheLastLineIntoView) {
    struct Case {
        int maximum, position, page, lines, scroll;
    } cases[] = {
        {1000, 500, 100, 50, 20},   // (1000 - 500 - 100 + 1) / 20
        {1000, 901, 100, 50, 0},    // at the bottom
        {1000, 950, 100, 50, 0},    // past it
        {1000, 0, 100, 0, 0},       // no lines
        {10, 0, 5, 20, 0},          // no line height
        {399, 0, 0, 20, 21},        // (399 + 1) / 19
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.scroll, ChatScrollLines(c.maximum, c.position, c.page, c.lines))
            << c.maximum << " " << c.position << " " << c.page << " " << c.lines;
}

TEST(ChatOutputArithmetic, TheEndIsInViewWhenThePageReachesTheRangesEnd) {
    struct Case {
        int maximum, position, page;
        bool atEnd;
    } cases[] = {
        {819, 422, 397, true},    // a range that ends at the content's height, scrolled to the bottom
        {818, 422, 397, true},    // one that ends a unit below it, at the bottom
        {819, 421, 397, false},   // a unit above the bottom
        {819, 0, 397, false},     // at the top of a long output
        {300, 0, 397, true},      // everything fits
        {0, 0, 0, true},          // nothing to scroll
        {400, 400, 0, true},      // no height, at the last position
        {400, 399, 0, false},     // no height, above it
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.atEnd, ChatEndInView(c.maximum, c.position, c.page))
            << c.maximum << " " << c.position << " " << c.page;
}

TEST(InputHistory, UpAndDownWalkTheLines) {
    CInputHistory h;
    EXPECT_EQ("", h.Previous()) << "empty";
    EXPECT_EQ("", h.Next());
    h.Add("a");
    h.Add("b");
    h.Add("c");
    // A text already held is not added again and does not move to the newest place: the first Up
    // below still gives "c".
    h.Add("a");   // held already
    h.Add(nullptr);
    EXPECT_EQ(3, h.Count());
    std::vector<std::string> ups;
    // Five steps over three entries show the ring: an empty line lies between the oldest and the
    // newest, so the fourth Up clears the input and the fifth starts over.
    for (int i = 0; i < 5; ++i) ups.push_back(h.Previous());
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a", "", "c"}), ups);

    // A new history, because the Ups above have moved the cursor of the first.
    CInputHistory d;
    d.Add("a");
    d.Add("b");
    d.Add("c");
    std::vector<std::string> downs;
    for (int i = 0; i < 6; ++i) downs.push_back(d.Next());
    // Right after an entry the cursor is past the last: Down starts from the first.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "", "a", "b"}), downs);
}

TEST(InputHistory, RemoveTakesOnlyTheEntryUnderTheCursor) {
    CInputHistory h;
    h.Add("a");
    h.Add("b");
    h.Add("c");
    EXPECT_EQ("c", h.Previous());
    // "b" is held, but the cursor stands on "c", so the text does not match and nothing goes.
    h.Remove("b");
    EXPECT_EQ(3, h.Count());
    h.Remove("c");
    EXPECT_EQ(2, h.Count());
    // After the removal the cursor is where Up leads to the neighbour "b", without skipping an
    // entry.
    EXPECT_EQ("b", h.Previous());
    EXPECT_EQ("a", h.Previous());
    // Adding puts the cursor past the last entry again, although the Ups had taken it back to "a".
    h.Add("c");
    EXPECT_EQ("c", h.Previous());
}

// The steps share one control, so their order matters. The last two show that a line refused as
// too soon does not restart the second: 18400 is measured from 17400, not from the refusal at
// 18399.
TEST(FloodControl, OneLineASecondAndNoThirdRepeat) {
    struct Step {
        DWORD at;
        const char* text;
        ChatFloodVerdict verdict;
    } steps[] = {
        {10000, "a", kChatLineAllowed},
        {11500, "b", kChatLineAllowed},    // 1.5 s later
        {12000, "c", kChatLineTooSoon},    // 0.5 s: refused, and the repeat memory is cleared
        {13000, "b", kChatLineAllowed},    // so "b" counts as new
        {14100, "b", kChatLineAllowed},    // a repeat
        {15200, "b", kChatLineRepeated},   // the third in a row
        {16300, "b", kChatLineRepeated},
        {17400, "d", kChatLineAllowed},
        {18399, "e", kChatLineTooSoon},    // 999 ms
        {18400, "e", kChatLineAllowed},    // 1000 ms
    };
    CChatFloodControl flood;
    for (const Step& s : steps) EXPECT_EQ(s.verdict, flood.Check(s.text, s.at)) << s.at << " " << s.text;
}

// Unsigned subtraction modulo 2^32 carries over the wrap: 0x100 - 0xFFFFFF00 is 0x200, and 0x500 -
// 0xFFFFFF00 is 0x600. Comparing the tick values by size would put the later line first.
TEST(FloodControl, TimesCompareAcrossTheTickWrap) {
    CChatFloodControl flood;
    EXPECT_EQ(kChatLineAllowed, flood.Check("a", 0xFFFFFF00u));
    EXPECT_EQ(kChatLineTooSoon, flood.Check("b", 0x00000100u));   // 512 ms later
    EXPECT_EQ(kChatLineAllowed, flood.Check("b", 0x00000500u));   // 1536 ms later
}
