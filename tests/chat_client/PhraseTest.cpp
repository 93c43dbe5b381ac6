/*
 * Tests how typed lines such as /hug tom become action lines, and how phrases move between memory
 * and emotions.dat. The fixture sets the data directory to D and works on in-memory files, so a
 * test can write the file through File() and read it back. A phrase takes four lines there: the
 * command, then the sentences for no target, for oneself and for someone else. Adding, modifying
 * and removing a phrase rewrite the file, while loading appends to what the store already holds.
 */
#include "ChatFakes.h"
#include "ClientTestSupport.h"
#include "ChatGlobals.h"
#include "MemoryFiles.h"
#include "PhraseStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class PhraseTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetChatDataDir("D");
        // Empties the list in memory and leaves the file alone, which lets a test load again what
        // it saved.
        store.RemoveAll();
    }
    void TearDown() override { SetChatDataDir(""); }

    // Indexing creates the entry if there is none, so a test of a missing file must not call this
    // first.
    std::string& File() { return files.fs.files["D\\emotions.dat"]; }
    std::vector<std::string> Commands() {
        std::vector<std::string> out;
        PhraseRecord r;
        for (MYPOSITION pos = store.GetHeadPosition(); pos && store.GetNext(pos, &r);) out.push_back(r.command);
        return out;
    }
    // Translates typed with the local user "me".
    std::pair<int, std::string> Translate(const std::string& typed, const char* target = nullptr,
                                          const char* me = "me") {
        // The translation is done in place, so typed and its terminating zero must fit in these
        // 1000 bytes.
        char text[1000];
        std::strcpy(text, typed.c_str());
        int r = store.TranslateEmotion(me, target, text, sizeof text);
        return {r, text};
    }

    // Members are destroyed in reverse order, so the store goes first, while the log and the files
    // still exist.
    CChatTestEnv env;
    CMemoryFilesScope files;
    PhraseStore store;
};

// The &ctst and &cted markers stand for brackets until EncodeChatLine turns them into real ones,
// so an action line can go through the encoder like typed text.
const char kYellowMe[] = "&ctstcolor = '#ffff00'&ctedme&ctst/color&cted";

std::string Action(const std::string& head, const std::string& sentence) {
    return "&ctstemotion = /" + head + "&cted&ctstsize=2&cted" + sentence + "&ctst/size&cted&ctst/emotion&cted";
}
std::string Blue(const std::string& name) { return "&ctstcolor = '#0000ff'&cted" + name + "&ctst/color&cted"; }

// The target picks the sentence: none gives the first, the local user's own name the second,
// another name the third. A name typed after the command is the target; without one, the target
// argument is used.
TEST_F(PhraseTest, TranslateTable) {
    PhraseRecord hug = MakePhrase("hug", "%1 hugs the air", "%1 hugs self", "%1 hugs %2");
    ASSERT_TRUE(store.AddPhrase(&hug));
    // The typed line is lower-cased but the local name is not: Me typed by user me means oneself,
    // while typed by user Me it means someone else called me. A lone digit asks for a page, so /2
    // gives EMOTION_PAGE_1 + 1, but /6 and /25 are unknown.
    struct Case {
        std::string typed;
        const char* target;
        const char* me;
        int result;
        std::string line;
    } cases[] = {
        {"/hug tom", nullptr, "me", EMOTION_ACTION,
         Action("hug tom", std::string(kYellowMe) + " hugs " + Blue("tom"))},
        {"/hug", nullptr, "me", EMOTION_ACTION, Action("hug ", std::string(kYellowMe) + " hugs the air")},
        {"/hug", "ann", "me", EMOTION_ACTION, Action("hug ann", std::string(kYellowMe) + " hugs " + Blue("ann"))},
        {"/hug me", nullptr, "me", EMOTION_ACTION, Action("hug me", std::string(kYellowMe) + " hugs self")},
        {"/hug Me", nullptr, "me", EMOTION_ACTION, Action("hug me", std::string(kYellowMe) + " hugs self")},
        {"/hug Me", nullptr, "Me", EMOTION_ACTION,
         Action("hug me", "&ctstcolor = '#ffff00'&ctedMe&ctst/color&cted hugs " + Blue("me"))},
        {"/HUG tom", nullptr, "me", EMOTION_ACTION,
         Action("hug tom", std::string(kYellowMe) + " hugs " + Blue("tom"))},
        {"/2", nullptr, "me", EMOTION_PAGE_1 + 1, "/2"},
        {"/2 x", nullptr, "me", EMOTION_PAGE_1 + 1, "/2 x"},
        {"/5", nullptr, "me", EMOTION_PAGE_1 + 4, "/5"},
        {"/25", nullptr, "me", EMOTION_UNKNOWN, "/25"},
        {"/6", nullptr, "me", EMOTION_UNKNOWN, "/6"},
        {"hello", nullptr, "me", EMOTION_NOT_COMMAND, "hello"},
        {"/nosuch", nullptr, "me", EMOTION_UNKNOWN, "/nosuch"},
        {"/NoSuch", nullptr, "me", EMOTION_UNKNOWN, "/nosuch"},
    };
    for (const Case& c : cases) {
        auto got = Translate(c.typed, c.target, c.me);
        EXPECT_EQ(got.first, c.result) << c.typed;
        EXPECT_EQ(got.second, c.line) << c.typed;
    }
    EXPECT_EQ(store.TranslateEmotion("me", nullptr, nullptr, 10), EMOTION_NO_TEXT);
}

// Lower-casing byte by byte would turn 0x41 into 0x61 and 0x5A into 0x7A. The typed name would
// then differ from the local one, and the sentence for others would be chosen.
TEST_F(PhraseTest, LowerCasingLeavesTrailBytesAlone) {
    // Trail bytes 0x41-0x5A look like capitals but belong to their character.
    const std::string gbkName = "\x81\x41\x81\x5A";
    PhraseRecord wave = MakePhrase("wave\x81\x42", "s", "%1 waves at self", "%1 waves at %2");
    ASSERT_TRUE(store.AddPhrase(&wave));
    auto got = Translate("/WAVE\x81\x42 " + gbkName, nullptr, gbkName.c_str());
    EXPECT_EQ(got.first, EMOTION_ACTION);
    EXPECT_EQ(got.second, Action("wave\x81\x42 " + gbkName, "&ctstcolor = '#ffff00'&cted" + gbkName +
                                                                 "&ctst/color&cted waves at self"));
}

TEST_F(PhraseTest, TranslateCutsToCapacity) {
    // Each %2 becomes a coloured name of 27 + 6 + 16 = 49 bytes, so the sentence needs 120 + 490 =
    // 610 bytes against a buffer of 200.
    PhraseRecord many = MakePhrase("many", "", "", std::string(120, 'x').append("%2%2%2%2%2%2%2%2%2%2").c_str());
    ASSERT_TRUE(store.AddPhrase(&many));
    char text[200] = "/many \xD6\xD0\xD6\xD0\xD6\xD0";
    EXPECT_EQ(store.TranslateEmotion("me", nullptr, text, sizeof text), EMOTION_ACTION);
    EXPECT_LE(std::strlen(text), sizeof text - 1);
    EXPECT_EQ(std::string(text).rfind("&ctstemotion = /many ", 0), 0u);
}

TEST_F(PhraseTest, AddedWithBlanksSavedLoadedAndUsed) {
    PhraseRecord wave = MakePhrase(" wave ", "%1 waves", "%1 waves at self", "%1 waves at %2");
    EXPECT_TRUE(store.AddPhrase(&wave));
    EXPECT_EQ(File(), "wave\n%1 waves\n%1 waves at self\n%1 waves at %2\n");
    store.RemoveAll();
    EXPECT_TRUE(store.LoadPhrases());
    EXPECT_EQ(Commands(), std::vector<std::string>{"wave"});
    EXPECT_EQ(Translate("/wave").first, EMOTION_ACTION);
}

TEST_F(PhraseTest, FileReading) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> commands;
        std::string lastToOthers;
    } cases[] = {
        {"nine lines give two phrases", "a\n1\n2\n3\nb\n1\n2\n3\nc\n", {"a", "b"}, "3"},
        {"a last line without a line feed is read", "a\n1\n2\nlast", {"a"}, "last"},
        {"empty file", "", {}, ""},
        {"an over-long line keeps its start and drops its rest",
         "a\n" + std::string(300, 's') + "\n2\n3\n", {"a"}, "3"},
        {"a long command keeps 31 bytes", std::string(40, 'c') + "\n1\n2\n3\n", {std::string(31, 'c')}, "3"},
    };
    for (const Case& c : cases) {
        // Loading adds to the store, so without this the phrases of the previous case would mix
        // in.
        store.RemoveAll();
        File() = c.file;
        EXPECT_TRUE(store.LoadPhrases()) << c.name;
        EXPECT_EQ(Commands(), c.commands) << c.name;
        if (c.commands.empty()) continue;
        PhraseRecord r;
        ASSERT_TRUE(store.LookupPhrase(c.commands.back().c_str(), &r)) << c.name;
        EXPECT_EQ(std::string(r.toOthers), c.lastToOthers) << c.name;
    }
    store.RemoveAll();
    File() = "a\n" + std::string(300, 's') + "\n2\n3\n";
    ASSERT_TRUE(store.LoadPhrases());
    PhraseRecord r;
    ASSERT_TRUE(store.LookupPhrase("a", &r));
    // If the 45 characters beyond the limit were read as the next line, toSelf would hold them
    // instead of 2 and the later parts would shift.
    EXPECT_EQ(std::string(r.selfTalk), std::string(255, 's'));
    EXPECT_EQ(std::string(r.toSelf), "2");
}

TEST_F(PhraseTest, MissingFileAndSecondLoad) {
    EXPECT_EQ(store.LoadPhrases(), 0);
    File() = "a\n1\n2\n3\n";
    EXPECT_TRUE(store.LoadPhrases());
    EXPECT_TRUE(store.LoadPhrases());
    EXPECT_EQ(store.GetCount(), 1);
    EXPECT_TRUE(env.log.Logged("CMyContainer::AddTail() 添加不成功,键值已存在"));
}

TEST_F(PhraseTest, ChangesRewriteTheFileInStoreOrder) {
    PhraseRecord a = MakePhrase("a", "1", "2", "3"), b = MakePhrase("b", "4", "5", "6");
    EXPECT_TRUE(store.AddPhrase(&a));
    EXPECT_TRUE(store.AddPhrase(&b));
    // AddPhrase inserts at the head, so b, added last, is written first. Loading appends at the
    // tail and so keeps the order of the file.
    EXPECT_EQ(File(), "b\n4\n5\n6\na\n1\n2\n3\n");

    // A typed command ends at its first blank, so one with a blank inside could not be called and
    // is refused.
    PhraseRecord hand = MakePhrase("wave hand", "", "", "");
    EXPECT_FALSE(store.AddPhrase(&hand));
    EXPECT_FALSE(store.AddPhrase(nullptr));

    File() = "stale";
    EXPECT_FALSE(store.AddPhrase(&a));  // already there: logged, file rewritten all the same
    EXPECT_TRUE(env.log.Logged("CMyContainer::AddHead() 添加不成功,键值已存在"));
    EXPECT_EQ(File(), "b\n4\n5\n6\na\n1\n2\n3\n");

    PhraseRecord a2 = MakePhrase(" a", "x", "y", "z");
    EXPECT_TRUE(store.ModifyPhrase(&a2));
    EXPECT_EQ(File(), "b\n4\n5\n6\na\nx\ny\nz\n");
    PhraseRecord none = MakePhrase("none", "", "", "");
    EXPECT_FALSE(store.ModifyPhrase(&none));
    EXPECT_TRUE(env.log.Logged("CMyContainer::Modify() Error,cannot fine the element"));

    // The key is used as given, unlike in AddPhrase and ModifyPhrase, which trim it, so the
    // trailing blank makes this a miss.
    EXPECT_FALSE(store.RemovePhrase("b "));
    EXPECT_TRUE(env.log.Logged("CMyContainer::RemoveKey() Error,key not found"));
    EXPECT_TRUE(store.RemovePhrase("b"));
    EXPECT_EQ(File(), "a\nx\ny\nz\n");
}

TEST_F(PhraseTest, AFileThatCannotBeWrittenLeavesTheStoreChanged) {
    files.fs.refuseWrites = true;
    PhraseRecord a = MakePhrase("a", "1", "2", "3");
    // The result reports the change in memory; a refused write neither undoes it nor makes
    // AddPhrase fail.
    EXPECT_TRUE(store.AddPhrase(&a));
    EXPECT_EQ(store.GetCount(), 1);
    // Asking for the count does not create the entry, as File() would.
    EXPECT_EQ(files.fs.files.count("D\\emotions.dat"), 0u);
}

}  // namespace
