/*
 * Holds the chat's action commands, ready-made phrases and help page as UTF-8 and writes them as
 * GBK files. ActionTableText turns kActions into tab-separated lines, and WriteChatPhrases passes
 * that text, the phrases and the page to WriteGbkFile one after another. A failure stops the
 * sequence, so later files are then not written.
 */
#include "ChatPhrases.h"

#include "ChatData.h"
#include "EmotionTable.h"
#include "PoolKind.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// command, kind, alone, at someone, at oneself (see EmotionTable.h and the README).
const char* const kActions[][5] = {
    {"/smile", "action", "%n微笑着。", "%n对%t微笑。", "%n对着镜子微笑。"},
    {"/laugh", "action", "%n哈哈大笑。", "%n冲着%t哈哈大笑。", "%n笑得前仰后合。"},
    {"/wave", "action", "%n向大家挥手。", "%n向%t挥手。", ""},
    {"/bow", "action", "%n向大家鞠了一躬。", "%n向%t鞠了一躬。", ""},
    {"/clap", "action", "%n鼓掌叫好。", "%n为%t鼓掌叫好。", "%n为自己鼓掌。"},
    {"/cheer", "action", "%n为大家加油！", "%n为%t加油！", "%n给自己打气。"},
    {"/thanks", "action", "%n向大家道谢。", "%n对%t说：谢谢！", ""},
    {"/sorry", "action", "%n向大家道歉。", "%n对%t说：对不起！", ""},
    {"/hug", "action", "%n张开双臂，想拥抱每一个人。", "%n紧紧地拥抱了%t。", ""},
    {"/cry", "action", "%n伤心地哭了。", "%n对着%t哇哇大哭。", ""},
    {"/bye", "action", "%n向大家道别。", "%n向%t道别：再见！", ""},
    {"/help", "local", "可用的动作：%l。在动作后面加上名字，就是对那个人做。", "", ""},
};

// The side panel's ready-made chat phrases, after its built-in ones.
const char* const kPhrases[] = {
    "好球！", "这一杆真漂亮！", "该你了，请出杆。", "再来一局吧？", "承让承让。",
};

bool WriteGbkFile(const std::string& path, const std::string& utf8) {
    std::string gbk = ToGbk(utf8);
    // ToGbk answers a failed conversion with an empty string, so an empty result counts as an
    // error only when there was text to convert. The check comes before fopen, which would
    // otherwise empty an existing file.
    if (gbk.empty() && !utf8.empty()) {
        std::fprintf(stderr, "brevant-dataset: cannot convert the text of %s to GBK\n", path.c_str());
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    // The tests run from left to right, so nothing is written without an open file. fclose is
    // tested as well because a full disk may show up only when the buffer is flushed.
    if (!f || std::fwrite(gbk.data(), 1, gbk.size(), f) != gbk.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "brevant-dataset: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// The game kind's help document, which the side panel's help button opens.
const char kHelpPage[] =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
    "<title>三维台球 帮助</title></head><body>\r\n"
    "<h1>三维台球</h1>\r\n"
    "<p>两人对战的八球台球。按“开始”加入，两位玩家都按下后开局。</p>\r\n"
    "<h2>击球</h2><ul>\r\n"
    "<li>移动鼠标瞄准，按住左键蓄力，松开即击球。</li>\r\n"
    "<li>点击右下角的球杆点可加旋转。</li>\r\n"
    "<li>自由球时拖动白球到合法的位置。</li></ul>\r\n"
    "<h2>视角</h2><ul>\r\n"
    "<li>按住右键移动鼠标旋转球桌，也可按 A、D 键。</li>\r\n"
    "<li>方向键、翻页键移动视角；F2 顶视图，F3 回到原来的视图。</li></ul>\r\n"
    "<h2>聊天</h2><ul>\r\n"
    "<li>在右下角输入后按回车发送；上下键找回发过的话。</li>\r\n"
    "<li>以“/”开头的是动作，例如 /smile、/wave 名字；/help 列出全部动作。</li></ul>\r\n"
    "</body></html>\r\n";

}  // namespace

// Starts with two "#" lines that explain the columns, then adds one line per action, ended by CR
// LF.
std::string ActionTableText() {
    std::string text = "# The chat's action commands: command, kind (action or local), alone,\r\n"
                       "# at someone, at oneself; %n the speaker, %t the target, %l the commands.\r\n";
    for (const auto& a : kActions) {
        text += a[0];
        // The line ends at the first empty column: "/wave" gets four fields and "/help" three. An
        // empty column must therefore not stand before a filled one, which would be dropped with
        // it.
        for (int i = 1; i < 5 && *a[i]; ++i) text += std::string("\t") + a[i];
        text += "\r\n";
    }
    return text;
}

bool WriteChatPhrases(const std::string& gameFolder) {
    std::string phrases;
    for (const char* p : kPhrases) phrases += std::string(p) + "\r\n";
    // The help page declares gb2312 in its header, and GBK extends that set, so the same
    // conversion serves all three files.
    return WriteGbkFile(gameFolder + "/" + kEmotionFileName, ActionTableText()) &&
           WriteGbkFile(gameFolder + "/phrase.txt", phrases) && WriteGbkFile(gameFolder + "/" + kPoolKindHelpDocument, kHelpPage);
}
