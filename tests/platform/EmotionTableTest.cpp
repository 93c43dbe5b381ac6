// The action-command table behind CGetEmotion: reading the phrase file and
// turning chat texts into the lines to show (texts as the phrase file's
// format describes them in the header and the README).
#include "EmotionTable.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>

namespace {

// The program's texts are GBK: the UTF-8 literals here are converted.
std::string G(const char* utf8) {
    // Lets the table's null speaker pass through; constructing a std::string from null is
    // undefined.
    if (!utf8) return std::string();
    iconv_t cd = iconv_open("GBK", "UTF-8");
    std::string in(utf8), out(in.size() * 2 + 4, '\0');
    char* src = &in[0];
    char* dst = &out[0];
    size_t left = in.size(), room = out.size();
    size_t rc = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    EXPECT_NE(rc, static_cast<size_t>(-1)) << utf8;
    // iconv lowers room by each byte it writes, so the difference is the converted length.
    out.resize(out.size() - room);
    return out;
}

// Only /smile, /wave, /help and /pct survive. The other lines each break one rule: a command
// repeated in other case, no tabs, a bad command word, an unknown kind, an empty text, and four
// texts where three is the limit. The last line has no line end and must still be read.
const char kFixture[] =
    "# action commands\n"
    "/smile\taction\t%n微笑着。\t%n对%t微笑。\t%n对着镜子微笑。\r\n"
    "/wave\taction\t%n挥手。\n"
    "/help\tlocal\t可用的动作：%l\n"
    "\n"
    "/SMILE\taction\tthe first entry of a command holds\n"
    "no tabs at all\n"
    "/x!\taction\tnot a command word\n"
    "/odd\tshout\tno such kind\n"
    "/empty\taction\t\n"
    "/toomany\taction\ta\tb\tc\td\n"
    "/pct\taction\t%n说%%%x";

std::string Convert(const CEmotionTable& t, const char* me, const char* speaker, const char* text, int* local,
                    size_t size = kEmotionOutSize) {
    // The non-zero filler keeps a missing terminator from going unnoticed, as leftover 0x7f bytes
    // would then show up in the result.
    std::string out(size, '\x7f');
    int shown = ConvertEmotion(t, me, speaker, text, &out[0], size, local);
    EXPECT_EQ(shown, 1) << text;
    return out.c_str();
}

CEmotionTable Fixture() {
    std::string file = G(kFixture);
    CEmotionTable t;
    // The table outlives file, so Parse has to copy what it keeps.
    t.Parse(file.data(), file.size());
    return t;
}

TEST(EmotionTable, ReadsTheWellFormedEntriesOnly) {
    CEmotionTable t = Fixture();
    EXPECT_EQ(t.CommandList(), "/smile /wave /help /pct");
    const EmotionEntry* smile = t.Find("/SmIlE", 6);
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(smile->atSelf, G("%n对着镜子微笑。"));  // its line end is not part of the text
    const EmotionEntry* wave = t.Find("/wave", 5);
    ASSERT_NE(wave, nullptr);
    // An entry with a single text uses it for all three situations.
    EXPECT_EQ(wave->atOther, wave->alone);
    EXPECT_EQ(wave->atSelf, wave->alone);
    EXPECT_TRUE(t.Find("/help", 5)->local);
    EXPECT_EQ(t.Find("/smil", 5), nullptr);
    // A null file counts as empty whatever its length, and parsing replaces the earlier entries.
    // Pointers from Find are not used past this point.
    t.Parse(nullptr, 10);
    EXPECT_EQ(t.Count(), 0u);
}

TEST(EmotionTable, TurnsTextsIntoTheLinesToShow) {
    CEmotionTable t = Fixture();
    // Without a name the alone text is used, with another's name atOther, and with the speaker's
    // own name atSelf. Whichever name equals the local user's is then shown as 你. A slash alone,
    // before a space or before a Chinese character leaves the text plain. In /pct three percent
    // signs come out as two: the pair gives one, and the unknown %x keeps its own.
    struct Case {
        const char* speaker;
        const char* text;
        const char* line;
        int local;
    } cases[] = {
        {"张三", "/smile", "张三微笑着。", 0},
        {"张三", "/SMILE 王五", "张三对王五微笑。", 0},
        {"张三", "/smile\t 王五  and more words", "张三对王五微笑。", 0},
        {"张三", "/smile 张三", "张三对着镜子微笑。", 0},
        {"张三", "/smile 李四", "张三对你微笑。", 0},       // the local user is 李四
        {"李四", "/smile 王五", "你对王五微笑。", 0},
        {"李四", "/smile 李四", "你对着镜子微笑。", 0},
        {"张三", "/wave 王五", "张三挥手。", 0},
        {"张三", "/pct", "张三说%%x", 0},
        {"李四", "/help", "可用的动作：/smile /wave /help /pct", 1},
        {"李四", "/help 王五", "可用的动作：/smile /wave /help /pct", 1},
        {"李四", "/nosuch", "没有“/nosuch”这个动作，输入 /help 查看可用的动作。", 1},
        {"李四", "/x!", "没有“/x!”这个动作，输入 /help 查看可用的动作。", 1},
        {"张三", "hello /smile", "hello /smile", 0},
        {"张三", "/", "/", 0},
        {"张三", "/ smile", "/ smile", 0},
        {"张三", "/你好", "/你好", 0},
        {"张三", "", "", 0},
        {nullptr, "/smile", "微笑着。", 0},
    };
    std::string me = G("李四");
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that fails to set the flag is caught.
        int local = -1;
        std::string speaker = G(c.speaker), text = G(c.text);
        // A null speaker is passed on as null, since G would have turned it into an empty string.
        EXPECT_EQ(Convert(t, me.c_str(), c.speaker ? speaker.c_str() : nullptr, text.c_str(), &local), G(c.line))
            << c.text;
        EXPECT_EQ(local, c.local) << c.text;
    }
    // Without a table every command is unknown; plain text is still itself.
    CEmotionTable none;
    int local = 0;
    EXPECT_EQ(Convert(none, "", "a", "/smile", &local), G("没有“/smile”这个动作，输入 /help 查看可用的动作。"));
    EXPECT_EQ(local, 1);
    EXPECT_EQ(Convert(none, "", "a", "text", &local), "text");
    EXPECT_EQ(local, 0);
}

TEST(EmotionTable, NullsShowNothing) {
    CEmotionTable t;
    // The "x" and the 5 are there to be overwritten: a null text must still empty the buffer and
    // clear the flag.
    char out[8] = "x";
    int local = 5;
    EXPECT_EQ(ConvertEmotion(t, "", "a", nullptr, out, sizeof out, &local), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(local, 0);
    EXPECT_EQ(ConvertEmotion(t, "", "a", "text", nullptr, 8, &local), 0);
    EXPECT_EQ(ConvertEmotion(t, "", "a", "text", out, 0, nullptr), 0);
}

TEST(EmotionTable, LinesAndNamesAreCutOnCharacterBoundaries) {
    // GBK bytes: \xC4\xE3 and \xBA\xC3 are two characters.
    const char table[] = "/hi\taction\t\xC4\xE3\xBA\xC3%n\t%n>%t";
    CEmotionTable t;
    t.Parse(table, sizeof table - 1);
    int local = 0;
    // Four bytes leave room for three and the terminator. The third byte would be half of the
    // second character, so only the first stays; with five bytes both fit, but the name does not.
    EXPECT_EQ(Convert(t, "", "a", "/hi", &local, 4), "\xC4\xE3");
    EXPECT_EQ(Convert(t, "", "a", "/hi", &local, 5), "\xC4\xE3\xBA\xC3");
    // Names longer than 31 bytes keep 30 bytes (15 double-byte characters).
    std::string longName;
    for (int i = 0; i < 20; ++i) longName += "\xC4\xE3";
    std::string line = Convert(t, "", longName.c_str(), ("/hi " + longName).c_str(), &local);
    EXPECT_EQ(line, longName.substr(0, 30) + ">" + longName.substr(0, 30));
    // Plain text is cut the same way.
    EXPECT_EQ(Convert(t, "", "a", "ab\xC4\xE3", &local, 4), "ab");
}

TEST(EmotionTable, HostileFilesCostBoundedWork) {
    std::string file;
    for (int i = 0; i < 1000; ++i) file += "/c" + std::to_string(i) + "\taction\t%l%l%l%l%l%l%l%l\n";
    std::string longLine = "/long\taction\t" + std::string(kMaxEmotionLineBytes, 'x') + "\n";
    // The explicit length of 16 keeps the bytes after the embedded NUL, where the constructor
    // would otherwise stop.
    std::string withNul = std::string("/nul\taction\ta\0b\n", 16);
    CEmotionTable t;
    // The rejected lines come first and the count still reaches the limit, so they take up no
    // entries. The joined temporary lives until the end of this statement, long enough for Parse
    // to read it.
    t.Parse((longLine + withNul + file).data(), longLine.size() + withNul.size() + file.size());
    EXPECT_EQ(t.Count(), kMaxEmotionEntries);
    EXPECT_EQ(t.Find("/long", 5), nullptr);
    EXPECT_EQ(t.Find("/nul", 4), nullptr);
    // Each of the eight lists is over 1000 bytes: the line stops at the buffer.
    int local = 0;
    std::string line = Convert(t, "", "a", "/c0", &local);
    EXPECT_EQ(line.size(), kEmotionOutSize - 1);
}

}  // namespace
