// The special editor's message: pieces in both forms, effects, line breaks,
// pictures, the undo ring and the line handed to the channel.
#include "ChatGlobals.h"
#include "EffectRegistry.h"
#include "GbkText.h"
#include "HtmlExport.h"
#include "SpecialEditorCore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Sets all the bits in the rights words, so a check for a set right passes whichever bit it looks
// at; the tests that need refusals use a zeroed ChatRights instead.
ChatRights Every() {
    ChatRights r{};
    for (DWORD& w : r.words) w = 0xFFFFFFFFu;
    return r;
}

// The editor is given the address of the rights, so rights must stay declared before editor:
// members are built in declaration order and destroyed in reverse, which keeps the pointer valid
// for the editor's whole life.
class SpecialEditor : public ::testing::Test {
protected:
    SpecialEditor() : rights(Every()), editor(&g_effectRegistry, &rights) {}
    ChatRights rights;
    CSpecialEditorCore editor;
    std::string html;
};

// The codes nest as colour, size, bold, underline and close in reverse, while the HTML carries
// colour and size in one font tag. The colour is written red first, so RGB(255, 0, 0) gives
// #ff0000.
TEST_F(SpecialEditor, APieceInColourSizeAndStylesInBothForms) {
    editor.m_colour = RGB(255, 0, 0);
    editor.m_fontSize = 9;
    editor.m_bBold = TRUE;
    editor.m_bUnderline = TRUE;
    ASSERT_EQ(editor.ApplyText("ab", kEditorNoEffect, &html), EDITOR_ADDED);
    EXPECT_STREQ(editor.Code(), "[color=#ff0000][size=9][b][u]ab[/u][/b][/size][/color]");
    EXPECT_EQ(html, "<font style='font-size:9pt' color='#ff0000'><b><u>ab</u></b></font>");
    // The whole message equals the piece just returned only because this is the first piece.
    EXPECT_STREQ(editor.Html(), html.c_str());
    EXPECT_TRUE(editor.CanSend());
    EXPECT_TRUE(editor.CanUndo());
    // Empty text is refused without using up an undo step, so the count stays at 1.
    EXPECT_EQ(editor.ApplyText("", kEditorNoEffect, &html), EDITOR_EMPTY);
    EXPECT_EQ(editor.UndoStep(), 1);
}

TEST_F(SpecialEditor, TypedAnglesAreTextAndTypedBracketsAreCodes) {
    ASSERT_EQ(editor.ApplyText("a<b>[b]c", kEditorNoEffect, &html), EDITOR_ADDED);
    // Angles are escaped already in the code, but typed brackets stay as they are. The unclosed
    // [b] therefore goes out as a code of its own in the sent line below.
    EXPECT_STREQ(editor.Code(), "[color=#000000][size=9]a&lt;b&gt;[b]c[/size][/color]");
    EXPECT_NE(html.find("a&lt;b&gt;[b]c"), std::string::npos);  // shown as typed
    char line[4000];
    ASSERT_EQ(editor.GetResult(line, sizeof line), 1);
    EXPECT_STREQ(line, "&ctstcolor=#000000&cted&ctstsize=9&cteda&lt;b&gt;&ctstb&ctedc&ctst/size&cted&ctst/color&cted");
}

// A character whose trail byte is a bracket is text: sent whole, and counted
// at its two bytes against the line.
TEST_F(SpecialEditor, TrailBytesThatLookLikeBracketsStayInTheirCharacters) {
    // 0x81 is a GBK lead byte, so these four bytes are two characters. A replacement working byte
    // by byte would turn their second bytes into codes and split them.
    ASSERT_EQ(editor.ApplyText("\x81[\x81]", kEditorNoEffect, &html), EDITOR_ADDED);
    char line[4000];
    ASSERT_EQ(editor.GetResult(line, sizeof line), 1);
    EXPECT_STREQ(line, "&ctstcolor=#000000&cted&ctstsize=9&cted\x81[\x81]&ctst/size&cted&ctst/color&cted");
    editor.Clear();
    // 800 bytes of such characters and the piece's codes (70 bytes sent) fit the 999.
    std::string text;
    // Were the trail bytes counted as brackets, at five bytes instead of one, the 400 characters
    // would need 1600 bytes more and the piece would be refused.
    for (int i = 0; i < 400; ++i) text += "\x81[";
    EXPECT_EQ(editor.ApplyText(text.c_str(), kEditorNoEffect, &html), EDITOR_ADDED);
    ASSERT_EQ(editor.GetResult(line, sizeof line), 1);
    EXPECT_EQ(std::strlen(line), 870u);
}

TEST_F(SpecialEditor, TheEffectListHoldsTheAllowedDecorations) {
    std::vector<std::string> all = EditorEffectNames(&g_effectRegistry, &rights);
    // The registry's tag names are GBK bytes in every build.
    std::vector<std::string> want{"无"};
    // The order is part of the check, since the vectors are compared element by element.
    for (const char* n : {"滚动", "飞舞", "上下", "超链接", "倒影", "火焰", "风化", "雕刻", "反转", "倒转", "曲线", "FLASH"})
        want.push_back(Gbk(n));
    EXPECT_EQ(all, want);
    // With no rights, or with no registry at all, the list still holds its first entry for "no
    // effect".
    ChatRights none{};
    EXPECT_EQ(EditorEffectNames(&g_effectRegistry, &none), std::vector<std::string>{"无"});
    EXPECT_EQ(EditorEffectNames(nullptr, &rights), std::vector<std::string>{"无"});
}

TEST_F(SpecialEditor, ADecorationWrapsTheTextAndAnUnknownOneLeavesItPlain) {
    ASSERT_EQ(editor.ApplyText("ab", Gbk("滚动").c_str(), &html), EDITOR_ADDED);
    EXPECT_EQ(editor.Code(), Gbk("[color=#000000][size=9][滚动]ab[/滚动][/size][/color]"));
    EXPECT_EQ(html, "<font style='font-size:9pt' color='#000000'><marquee height = 20>ab</marquee></font>");
    // An unknown name is not an error: the piece is added without a decoration. The returned HTML
    // holds this piece alone, not the one before it.
    ASSERT_EQ(editor.ApplyText("cd", "nosuch", &html), EDITOR_ADDED);
    EXPECT_EQ(html, "<font style='font-size:9pt' color='#000000'>cd</font>");
}

TEST_F(SpecialEditor, LineBreaksAndPictures) {
    ASSERT_EQ(editor.NewLine(&html), EDITOR_ADDED);
    EXPECT_EQ(html, "<br>");
    // Picture indexes start at 0 and file names at 1, so index 0 is 1.gif.
    ASSERT_EQ(editor.AddPicture(0, "C:\\data", &html), EDITOR_ADDED);
    EXPECT_EQ(html, "<img src='file://C:\\data/images/1.gif'>");
    EXPECT_STREQ(editor.Code(), "[br][/br][img]1.gif[/img]");
    char line[4000];
    ASSERT_EQ(editor.GetResult(line, sizeof line), 1);
    EXPECT_STREQ(line, "&ctstbr&cted&ctst/br&cted&ctstimg&cted1.gif&ctst/img&cted");
    // The line is 57 bytes long, so 20 is too small and the answer is 0 rather than a shortened
    // line, which could end inside a code.
    EXPECT_EQ(editor.GetResult(line, 20), 0);  // the caller's capacity: never cut
    EXPECT_EQ(editor.GetResult(nullptr, 4000), 0);
}

// The preview's picture address holds the whole data folder: a file address,
// "%" and "#" percent-encoded, then escaped for the attribute.
TEST_F(SpecialEditor, ThePicturesAddressHoldsTheWholeDataFolder) {
    const std::string gbkName = Gbk("C:\\聊天 数据");
    const struct {
        std::string folder, address;
    } cases[] = {
        {"C:\\chat #1", "C:\\chat %231"},
        {"C:\\100%", "C:\\100%25"},
        {"C:\\my chat", "C:\\my chat"},
        {gbkName, gbkName},
        {"C:\\O'Brien & Co", "C:\\O&#39;Brien &amp; Co"},
    };
    for (const auto& c : cases) {
        editor.Clear();
        ASSERT_EQ(editor.AddPicture(2, c.folder, &html), EDITOR_ADDED);
        // The order of the two encodings matters: an apostrophe becomes &#39;, and
        // percent-encoding after that would turn its "#" into %23 and break the entity.
        EXPECT_EQ(html, "<img src='file://" + c.address + "/images/3.gif'>") << c.folder;
    }
}

// The page test shows this piece with its picture from the folder it names.
TEST_F(SpecialEditor, PictureLineForThePages) {
    const char* folder = std::getenv("BREVANT_PICTURE_FOLDER");
    // The fallback folder holds a blank, "#" and "%", so the encoding is exercised even when the
    // variable is not set.
    ASSERT_EQ(editor.AddPicture(0, folder ? folder : "/tmp/chat #1 100%", &html), EDITOR_ADDED);
    ExportChatHtml("editor", html);
}

TEST_F(SpecialEditor, UndoGoesBackTenStepsAtMost) {
    // The pieces are numbered so that the remaining code tells which steps were lost: 12 pieces
    // less 10 undos leave 1 and 2.
    for (int i = 1; i <= 12; ++i) ASSERT_EQ(editor.ApplyText(std::to_string(i).c_str(), kEditorNoEffect, &html), EDITOR_ADDED);
    int undone = 0;
    while (editor.CanUndo()) {
        ASSERT_TRUE(editor.Undo());
        ++undone;
    }
    EXPECT_EQ(undone, 10);
    EXPECT_STREQ(editor.Code(), "[color=#000000][size=9]1[/size][/color][color=#000000][size=9]2[/size][/color]");
    EXPECT_FALSE(editor.Undo());
    // Running out of undo steps does not mean an empty message; the two remaining pieces can still
    // be sent.
    EXPECT_TRUE(editor.CanSend());
}

TEST_F(SpecialEditor, UndoOfTheOnlyPieceEmptiesTheMessage) {
    ASSERT_EQ(editor.ApplyText("x", kEditorNoEffect, &html), EDITOR_ADDED);
    ASSERT_TRUE(editor.Undo());
    EXPECT_STREQ(editor.Code(), "");
    EXPECT_STREQ(editor.Html(), "");
    EXPECT_FALSE(editor.CanSend());
    EXPECT_FALSE(editor.CanUndo());
    char line[4000];
    // An empty message answers 0 although the buffer is large enough.
    EXPECT_EQ(editor.GetResult(line, sizeof line), 0);
}

TEST_F(SpecialEditor, ANewPieceAfterUndoContinuesFromTheRestoredStep) {
    editor.ApplyText("a", kEditorNoEffect, &html);
    editor.ApplyText("b", kEditorNoEffect, &html);
    editor.ApplyText("c", kEditorNoEffect, &html);
    editor.Undo();
    editor.ApplyText("d", kEditorNoEffect, &html);
    // Undo went from step 3 back to 2, and "d" takes step 3 in place of "c". The next undo must
    // therefore give "ab"; if "c" had been kept beneath "d", it would give "abc".
    EXPECT_EQ(editor.UndoStep(), 3);
    editor.Undo();
    EXPECT_STREQ(editor.Code(), "[color=#000000][size=9]a[/size][/color][color=#000000][size=9]b[/size][/color]");
}

TEST_F(SpecialEditor, ClearIsAStepOfItsOwn) {
    editor.ApplyText("a", kEditorNoEffect, &html);
    editor.Clear();
    EXPECT_STREQ(editor.Code(), "");
    EXPECT_FALSE(editor.CanSend());
    // CanSend follows the message and CanUndo follows the steps, so after a clear the first is
    // false and the second true.
    EXPECT_TRUE(editor.CanUndo());
    ASSERT_TRUE(editor.Undo());
    EXPECT_STREQ(editor.Code(), "[color=#000000][size=9]a[/size][/color]");
    EXPECT_TRUE(editor.CanSend());
}

TEST_F(SpecialEditor, APieceThatWouldNotFitTheSentLineIsNotAdded) {
    // The sent line is the code with each bracket as five bytes; the channel
    // takes 999 bytes of it.
    std::string text(900, 'x');
    // With the 70 bytes of colour and size codes this piece takes 970 of the 999 bytes.
    ASSERT_EQ(editor.ApplyText(text.c_str(), kEditorNoEffect, &html), EDITOR_ADDED);
    // Copied into a string, so that a change inside the editor's own text would show in the
    // comparison.
    const std::string before = editor.Code();
    // Another 60 + 70 bytes would make 1100. The refusal must leave both the code and the undo
    // step as they were.
    EXPECT_EQ(editor.ApplyText(std::string(60, 'y').c_str(), kEditorNoEffect, &html), EDITOR_TOO_LONG);
    EXPECT_EQ(editor.Code(), before);
    EXPECT_EQ(editor.UndoStep(), 1);
    char line[4000];
    ASSERT_EQ(editor.GetResult(line, sizeof line), 1);
    EXPECT_LE(std::strlen(line), 999u);
    // A break is sent as 12 + 13 = 25 bytes, which brings the line to 995. The refused piece must
    // not have been counted for this to fit.
    EXPECT_EQ(editor.NewLine(&html), EDITOR_ADDED);  // a short piece still fits
}

}  // namespace
