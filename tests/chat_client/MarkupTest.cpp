/*
 * Checks chat markup in both directions: typed text encoded into bracket codes, and bracket codes
 * turned into HTML or stripped according to the sender's rights. The helpers Encoded, Decoded and
 * Stripped each run one step on a sized buffer and return the result as a string, so many tests
 * are tables of input and wanted output. Decoding, stripping and lookups go through the shared
 * g_effectRegistry. JudgeChatHtml gives a separate verdict on generated HTML. The last test chains
 * the steps in order: encode, escape angle brackets, decode, judge.
 */
#include "ChatEffect.h"
#include "ChatEncoding.h"
#include "ChatString.h"
#include "ChatFakes.h"
#include "EffectRegistry.h"
#include "GbkText.h"
#include "HtmlExport.h"
#include "HtmlOracle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills the first of four words, which holds effects 1 to 32; effects from 33 on stay refused.
ChatRights Rights(DWORD w0) { return ChatRights{{w0, 0, 0, 0}}; }
const ChatRights kAll = Rights(0xFFFFF);

// Effect bits by number.
DWORD Bit(int number) { return DWORD(1) << (number - 1); }

// Decode rewrites its buffer in place, so the input is copied into one with a spare zero byte
// beyond the capacity. The input must not be longer than the capacity, as std::copy does not
// check.
std::string Decoded(const std::string& in, const ChatRights& rights = kAll, int capacity = 1064) {
    std::vector<char> buf(static_cast<size_t>(capacity) + 1, '\0');
    std::copy(in.begin(), in.end(), buf.begin());
    g_effectRegistry.Decode(buf.data(), &rights, capacity);
    return buf.data();
}

std::string Stripped(const std::string& in, const ChatRights& rights, int capacity = 4090) {
    std::vector<char> buf(static_cast<size_t>(capacity) + 1, '\0');
    std::copy(in.begin(), in.end(), buf.begin());
    g_effectRegistry.StripDisallowedTags(buf.data(), &rights, capacity);
    return buf.data();
}

// The fixed 9 is the point size that appears as [size=9]. A COLORREF keeps red in its low byte, so
// the default 0x0000FF comes out as #ff0000.
std::string Encoded(const std::string& text, COLORREF colour = 0x0000FF, const ChatRights& rights = kAll,
                    size_t capacity = CHAT_LINE_SIZE) {
    std::vector<char> out(capacity);
    EncodeChatLine(text.c_str(), 9, colour, &rights, out.data(), capacity);
    return out.data();
}

// A pair that is refused or incomplete stays as written, so those cases expect their own input
// back. Rights(0x3F) covers effects 1 to 6, among them size (5) and color (6). Rights(Bit(2))
// allows i alone and shows that a refused outer pair does not keep an allowed inner one from
// converting.
TEST(Markup, DecodeTable) {
    struct Case {
        const char* name;
        std::string in;
        ChatRights rights;
        std::string want;
    } cases[] = {
        {"size and colour", "[size=9][color=#ff0000]hi[/color][/size]", Rights(0x3F),
         "<font style='font-size:9pt'><font color=#ff0000>hi</font></font>"},
        {"unclosed", "[b]x", kAll, "[b]x"},
        {"closing alone", "x[/b]", kAll, "x[/b]"},
        {"mismatched", "[b]x[/i]", kAll, "[b]x[/i]"},
        {"inner unclosed stays as text", "[b][i]x[/b]", kAll, "<b>[i]x</b>"},
        {"two equal pairs", "[b]x[/b] and [b]x[/b]", kAll, "<b>x</b> and <b>x</b>"},
        {"outer not allowed", "[b][i]x[/i][/b]", Rights(Bit(2)), "[b]<i>x</i>[/b]"},
        {"typed brackets are no code", "&sfst;b&sfed;x&sfst;/b&sfed;", kAll, "[b]x[/b]"},
        {"line break drops its text", "[br]anything[/br]", kAll, "<br>"},
        {"picture", "[img]3.gif[/img]", kAll, "<img src='file://%local_directory%/images/3.gif'>"},
        {"upper-case name is no code", "[B]x[/B]", kAll, "[B]x[/B]"},
        {"blank before the bracket", "[b ]x[/b ]", kAll, "<b>x</b>"},
        {"link without scheme", Gbk("[超链接=a b c]go[/超链接]"), kAll, "<a href='http://abc' target=_blank>go</a>"},
        {"link with scheme", Gbk("[超链接=http://x.cn]go[/超链接]"), kAll,
         "<a href='http://x.cn' target=_blank>go</a>"},
        {"flash is not rendered", "[FLASH]m.swf[/FLASH]", kAll, "[FLASH]m.swf[/FLASH]"},
        {"marquee", Gbk("[滚动]t[/滚动]"), kAll, "<marquee height = 20>t</marquee>"},
        {"action line colours", "[color = '#ffff00']me[/color]", kAll, "<font color=#ffff00>me</font>"},
        {"colour name", "[color=red]x[/color]", kAll, "<font color=red>x</font>"},
        {"emotion", "[emotion=/hug tom][size=2]s[/size][/emotion]", kAll,
         "<img src = 'file://%local_directory%/images/emotion.gif'><font style='font-size:9pt'>s</font>"},
        {"opening code's bracket is the closing one's", "[color=x[/color]", kAll, "[color=x[/color]"},
        {"nothing to do", "plain text", kAll, "plain text"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decoded(c.in, c.rights), c.want) << c.name;
}

// A byte pair is one character: only brackets and equals signs that stand as
// characters of their own are markup.
TEST(Markup, DecodeStepsOverDoubleByteCharacters) {
    // This effect's name is itself made of double-byte characters. When \xB0 follows it, that byte
    // takes the equals sign as its trail byte, so the name does not end there and the pair stays
    // as text.
    const std::string link = Gbk("超链接");
    struct Case {
        const char* name;
        std::string in;
        std::string want;
    } cases[] = {
        {"whole character inside a pair", "[b]\xB0\xA1[/b]", "<b>\xB0\xA1</b>"},
        {"closing bracket is a trail byte", "[b]x\xB0[/b]", "[b]x\xB0[/b]"},
        {"opening bracket is a trail byte", "\xB0[b]x[/b]", "\xB0[b]x[/b]"},
        {"two lead bytes pair up before the code", "\xB0\xB0[b]x[/b]", "\xB0\xB0<b>x</b>"},
        {"trail bracket inside a name", "[b\xB0]x[/b\xB0]", "[b\xB0]x[/b\xB0]"},
        {"equals sign is a trail byte", "[" + link + "\xB0=a]go[/" + link + "]", "[" + link + "\xB0=a]go[/" + link + "]"},
        {"parameter's bracket is a trail byte", "[color=red\xB0]x[/color]", "[color=red\xB0]x[/color]"},
        {"blank that is a trail byte stays in the address", "[" + link + "=a\xB0 b]go[/" + link + "]",
         "<a href='http://a\xB0 b' target=_blank>go</a>"},
        {"typed bracket after a lead byte", "x\xB0&sfst;", "x\xB0["},
    };
    for (const Case& c : cases) EXPECT_EQ(Decoded(c.in), c.want) << c.name;
}

TEST(Markup, DecodeReplacesOnlyTheMatchedPair) {
    // The scan ends at a pair too long to convert; an identical pair behind
    // it was never read and must stay as written.
    std::string longPair = "[i]" + std::string(4000, 'x') + "[/i]";
    // The input is 8 + 4007 + 8 = 4023 bytes, so a capacity of 8000 leaves room and the length of
    // the [i] pair is what stops the scan. Replacing by a search for equal text would convert the
    // last pair too.
    EXPECT_EQ(Decoded("[b]x[/b]" + longPair + "[b]x[/b]", kAll, 8000), "<b>x</b>" + longPair + "[b]x[/b]");
}

TEST(Markup, DecodeDoesNotReadConvertedTextAgain) {
    // The emotion's HTML ends with its text; the [b] in it was dropped when
    // the emotion closed and must not pair with a later [/b].
    EXPECT_EQ(Decoded("[emotion=x]a[b][/emotion]y[/b]"),
              "<img src = 'file://%local_directory%/images/emotion.gif'>a[b]y[/b]");
}

TEST(Markup, DecodeColourRefusesWhatCouldLeaveTheAttribute) {
    const char* const bad[] = {
        "[color=red onmouseover=alert(1)]x[/color]",
        "[color=#ff0000 style=x]x[/color]",
        "[color='red]x[/color]",
        "[color=#ff00zz]x[/color]",
        "[color=#ff00000]x[/color]",
        "[color=]x[/color]",
        "[color=expression(alert(1))]x[/color]",
    };
    for (const char* in : bad) EXPECT_EQ(Decoded(in), in);
}

TEST(Markup, DecodePictureNameKeepsOnlyPlainBytesAfterItsLastSlash) {
    EXPECT_EQ(Decoded("[img]../x/1.gif[/img]"), "<img src='file://%local_directory%/images/1.gif'>");
    // A backslash counts as a slash too. What remains is b'onerror='alert(1).gif, and dropping its
    // quotes, equals sign and parentheses gives bonerroralert1.gif.
    EXPECT_EQ(Decoded("[img]a\\b'onerror='alert(1).gif[/img]"),
              "<img src='file://%local_directory%/images/bonerroralert1.gif'>");
}

TEST(Markup, DecodeLinkAddressStaysInsideItsAttribute) {
    std::string html = Decoded(Gbk("[超链接=x' onclick='alert(1)]go[/超链接]"));
    EXPECT_EQ(html, "<a href='http://x&#39;onclick=&#39;alert(1)' target=_blank>go</a>");
    EXPECT_TRUE(JudgeChatHtml(html));
}

// The text is cut right after the bracket of the 51st code, which leaves 50 * 3 + 1 = 151 bytes.
TEST(Markup, DecodeCutsBehindTheFiftyFirstOpening) {
    std::string in;
    for (int i = 0; i < 51; ++i) in += "[b]";
    in += "tail";
    std::string want;
    for (int i = 0; i < 50; ++i) want += "[b]";
    want += "[";
    EXPECT_EQ(Decoded(in), want);
}

TEST(Markup, DecodeLeavesPairsWhoseHtmlDoesNotFit) {
    // Rendered HTML is never cut: a pair whose HTML exceeds the effect's
    // buffer, or a result beyond the caller's capacity, stays as written.
    std::string big(1000, 'x');
    std::string in = "[color=#ff0000]" + big + "[/color]";
    EXPECT_EQ(Decoded(in, kAll, 4000), in);
    std::string small = "[color=#ff0000]" + std::string(10, 'x') + "[/color]";
    // The codes take 15 + 8 = 23 bytes and the font element 20 + 7 = 27, so converting turns 33
    // bytes into 37. A capacity of 37 has no room for the terminating zero and the pair stays; 38
    // is the smallest that converts it.
    EXPECT_EQ(Decoded(small, kAll, static_cast<int>(small.size()) + 4), small);
    EXPECT_EQ(Decoded(small, kAll, static_cast<int>(small.size()) + 5),
              "<font color=#ff0000>xxxxxxxxxx</font>");
}

TEST(Markup, DecodeRestoresTypedBracketsOnlyAfterConverting) {
    EXPECT_EQ(Decoded("[b]&sfst;i&sfed;x&sfst;/i&sfed;[/b]"), "<b>[i]x[/i]</b>");
}

// Stripping keeps the text between codes, needs no pairs, and removes unknown names such as [foo]
// even under kAll. In \xB0[[i]i]x the inner [i] goes, but the bracket now in front of i] belongs
// to \xB0, so no new code forms.
TEST(Markup, StripTable) {
    struct Case {
        std::string in;
        ChatRights rights;
        std::string want;
    } cases[] = {
        {"[i]x[/i] [b]y[/b]", Rights(Bit(3)), "x [b]y[/b]"},
        {"[foo]a[foo]b", kAll, "ab"},
        {"[size=9][color=#ff0000]a[/color][/size]", Rights(Bit(5)), "[size=9]a[/size]"},
        {"[[i]b]x", Rights(0), "x"},  // removing [i] joins "[b]", which is read again
        // A bracket that is a trail byte opens no code, and a removal stops
        // only at a character's start.
        {"\xB0[i]x[i]", Rights(0), "\xB0[i]x"},
        {"\xB0[[i]i]x", Rights(0), "\xB0[i]x"},
        {"no codes", Rights(0), "no codes"},
    };
    for (const Case& c : cases) EXPECT_EQ(Stripped(c.in, c.rights), c.want) << c.in;
}

TEST(Markup, RightsAndLookup) {
    ChatRights b = Rights(0x4), i = Rights(0x2);
    EXPECT_NE(g_effectRegistry.IsEffectAllowed("b", &b), 0u);
    EXPECT_EQ(g_effectRegistry.IsEffectAllowed("b", &i), 0u);
    EXPECT_EQ(g_effectRegistry.IsEffectAllowed("B", &kAll), 0u);
    EXPECT_EQ(g_effectRegistry.IsEffectAllowed("nosuch", &kAll), 0u);
    CChatEffect* e = nullptr;
    EXPECT_FALSE(g_effectRegistry.FindEffect("", &e));
    EXPECT_FALSE(g_effectRegistry.FindEffect(nullptr, &e));
    ASSERT_TRUE(g_effectRegistry.FindEffect("emotion", &e));
    // Numbers do not follow registration order: emotion is number 1 but is registered twelfth.
    EXPECT_EQ(e->GetNumber(), 1);
    // Sixteen raw bytes are read as four little-endian words. The 01 at offset 4 is the lowest bit
    // of the second word, effect 32 + 1 = 33; the 80 at offset 15 is the highest bit of the
    // fourth, effect 96 + 32 = 128.
    ChatRights fromInfo = ChatRights::FromInfo(reinterpret_cast<const BYTE*>("\x00\x00\x00\x00\x01\x00\x00\x00"
                                                                               "\x00\x00\x00\x00\x00\x00\x00\x80"));
    EXPECT_NE(fromInfo.Allows(33), 0u);
    EXPECT_NE(fromInfo.Allows(128), 0u);
    EXPECT_EQ(fromInfo.Allows(1), 0u);
}

TEST(Markup, RegistrationOrderAndDecorations) {
    std::vector<std::string> names, decorations;
    MYPOSITION pos = g_effectRegistry.GetFirstPosition();
    CChatEffect* e = nullptr;
    while (pos && g_effectRegistry.GetNextEffect(pos, &e)) {
        char name[32];
        // GetName also fills name, which the next line reads, so this call has to come first.
        names.push_back(e->GetName(name, sizeof name));
        if (e->IsDecoration()) decorations.push_back(name);
    }
    std::vector<std::string> wantNames, wantDecorations;
    for (const char* n : {"i", "u", "b", "color", "size", "img", "滚动", "飞舞", "上下", "br", "超链接", "emotion",
                          "倒影", "火焰", "风化", "雕刻", "反转", "倒转", "曲线", "FLASH"})
        wantNames.push_back(Gbk(n));
    for (const char* n : {"滚动", "飞舞", "上下", "超链接", "倒影", "火焰", "风化", "雕刻", "反转", "倒转", "曲线", "FLASH"})
        wantDecorations.push_back(Gbk(n));
    EXPECT_EQ(names, wantNames);
    EXPECT_EQ(decorations, wantDecorations);
}

TEST(Markup, ToCode) {
    CChatEffect *scroll = nullptr, *bold = nullptr, *link = nullptr;
    ASSERT_TRUE(g_effectRegistry.FindEffect(Gbk("滚动").c_str(), &scroll));
    ASSERT_TRUE(g_effectRegistry.FindEffect("b", &bold));
    ASSERT_TRUE(g_effectRegistry.FindEffect(Gbk("超链接").c_str(), &link));
    char out[64];
    scroll->ToCode(out, nullptr, "text", sizeof out);
    EXPECT_EQ(out, Gbk("[滚动]text[/滚动]"));
    bold->ToCode(out, "x", "text", sizeof out);
    EXPECT_STREQ(out, "text");
    // The code is written with a blank before the equals sign. Decoding accepts that, as [color =
    // '#ffff00'] in DecodeTable shows.
    link->ToCode(out, "abc", "go", sizeof out);
    EXPECT_EQ(out, Gbk("[超链接 =abc]go[/超链接]"));
}

TEST(Markup, RenderNeverCutsHtml) {
    CChatEffect* colour = nullptr;
    ASSERT_TRUE(g_effectRegistry.FindEffect("color", &colour));
    std::string text(2000, 'x');
    // Starting with junk shows that a refused Render empties the buffer instead of leaving old
    // content in it.
    char out[1024] = "junk";
    EXPECT_FALSE(colour->Render(out, "#ff0000", text.c_str(), sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(colour->Render(out, "#ff0000", "y", sizeof out));
    EXPECT_STREQ(out, "<font color=#ff0000>y</font>");
    EXPECT_FALSE(colour->Render(nullptr, "#ff0000", "y", sizeof out));
}

// Every effect writes its text and attribute values as whole characters: a
// lead byte at their end would pair with the template's next byte.
TEST(Markup, RenderWritesWholeCharacters) {
    MYPOSITION pos = g_effectRegistry.GetFirstPosition();
    CChatEffect* e = nullptr;
    int rendered = 0;
    while (pos && g_effectRegistry.GetNextEffect(pos, &e)) {
        char name[32];
        e->GetName(name, sizeof name);
        for (const char* param : {"red\xB0", "a \xB0", "#ff0000"}) {
            for (const char* text : {"x\xB0", "\xB0", "\xB0\xA1\xB0"}) {
                char out[1024];
                if (!e->Render(out, param, text, sizeof out)) continue;
                ++rendered;
                std::string why;
                EXPECT_TRUE(JudgeChatHtml(out, &why)) << name << " " << param << ": " << out << " " << why;
            }
        }
    }
    // FLASH does not render, which leaves 19 effects; with three texts and at least one accepted
    // parameter for each, that makes 57. Without this bound the test would pass even if Render
    // refused everything, because refusals are skipped above.
    EXPECT_GE(rendered, 19 * 3);
    CChatEffect* bold = nullptr;
    ASSERT_TRUE(g_effectRegistry.FindEffect("b", &bold));
    char out[64];
    ASSERT_TRUE(bold->Render(out, "", "\xB0\xA1\xB0", sizeof out));
    EXPECT_STREQ(out, "<b>\xB0\xA1</b>");
}

// Encoding wraps the text in size and colour codes. Brackets that a user types become &sfst; and
// &sfed;, while the markers &ctst and &cted become real brackets, which is how chosen effects get
// through.
TEST(Markup, ClientEncodingTable) {
    struct Case {
        std::string in;
        std::string want;
    } cases[] = {
        {"a[b]", "[size=9][color=#ff0000]a&sfst;b&sfed;[/color][/size]"},
        {"<b>", "[size=9][color=#ff0000]&lt;b&gt;[/color][/size]"},
        {"&ctstb&ctedx&ctst/b&cted", "[size=9][color=#ff0000][b]x[/b][/color][/size]"},
        // A stray lead byte must not shield the byte after it.
        {"\x81<script>", "[size=9][color=#ff0000]\x81&lt;script&gt;[/color][/size]"},
        // A GBK trail byte that is a bracket is escaped like any bracket.
        {"\x81[b]", "[size=9][color=#ff0000]\x81&sfst;b&sfed;[/color][/size]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Encoded(c.in), c.want) << c.in;
    // Bit(6) allows the colour but not the size, so the size code is left out at both ends.
    EXPECT_EQ(Encoded("x", 0x00FF00, Rights(Bit(6))), "[color=#00ff00]x[/color]");
}

TEST(Markup, ClientEncodingCutsTheTextSoThatEverythingStaysEscaped) {
    // 999 typed brackets would grow six-fold; the text is cut, never left raw.
    std::string line = Encoded(std::string(999, '['));
    EXPECT_LT(line.size(), static_cast<size_t>(CHAT_LINE_SIZE));
    // The opening codes take 8 + 15 = 23 bytes and the closing ones 8 + 7 = 15. A search from 23
    // on first meets a bracket at the closing codes, unless a typed one was left unescaped.
    EXPECT_EQ(line.find('[', 23), line.size() - 15);  // only the closing codes
    EXPECT_EQ(line.compare(line.size() - 15, 15, "[/color][/size]"), 0);
    // Angle brackets are escaped within the 1000-byte copy, cut before a
    // character whose escape would not fit.
    std::string angles = Encoded(std::string(300, '<'));
    // At 4 bytes per escape, 250 would fill all 1000 bytes and leave no room for the terminating
    // zero, so 249 are kept.
    EXPECT_EQ(angles, "[size=9][color=#ff0000]" + [] {
        std::string s;
        for (int i = 0; i < 249; ++i) s += "&lt;";
        return s;
    }() + "[/color][/size]");
    // A double-byte character is never split by the cut.
    std::string gbk;
    for (int i = 0; i < 500; ++i) gbk += "\xD6\xD0";
    // Of 63 usable bytes, the codes and the escaped bracket take 23 + 15 + 6 = 44. That leaves 19,
    // an odd number, so a cut by bytes alone would split a character.
    std::string small = Encoded("[" + gbk, 0x0000FF, kAll, 64);
    EXPECT_EQ((small.size() - 23 - 15 - 6) % 2, 0u) << small;
}

TEST(Markup, EncodedLinesDecodeToSafeHtml) {
    // Three of these lines use the &ctst and &cted markers, so their codes reach the decoder as
    // real brackets and the effects must deal with the values. The others rely on the escaping of
    // typed characters, the last one behind a stray lead byte.
    const std::string typed[] = {
        "<script>alert(1)</script>",
        "[color=red onmouseover=alert(1)]x[/color]",
        "&ctstcolor=red onmouseover=x&ctedy&ctst/color&cted",
        Gbk("&ctst超链接=javascript:alert(1)&ctedgo&ctst/超链接&cted"),
        "&ctstimg&cted\"><script>&ctst/img&cted",
        "\x81<img src=x onerror=alert(1)>",
    };
    for (const std::string& t : typed) {
        std::string line = Encoded(t);
        // The server escapes angle brackets of what arrives, then decodes.
        char escaped[1064];
        // Escaping after decoding would also escape the angle brackets of the HTML that Decode
        // writes.
        EscapeAngles(line.c_str(), escaped, sizeof escaped);
        std::string html = Decoded(escaped);
        // The export comes before the verdict, so a line that fails is exported too.
        ExportChatHtml("markup", html);
        std::string why;
        EXPECT_TRUE(JudgeChatHtml(html, &why)) << t << " -> " << html << ": " << why;
    }
}

}  // namespace
