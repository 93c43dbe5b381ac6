/*
 * Draws the chat library's pictures pixel by pixel and writes them, with their index and texts,
 * into one folder. WriteChatData drives the work: picture i comes from Face(i) and is described by
 * kPictures[i], so number, file name and entry stay in step. Texts with Chinese characters are
 * held as UTF-8 and pass through ToGbk as they join the output. The first file that cannot be
 * written ends the run, and files written before it stay on disk.
 */
#include "ChatData.h"

#include "Canvas.h"
#include "DatasetParts.h"
#include "GifWriter.h"

#include <cmath>
#include <cstdio>
#include <iconv.h>

namespace {

bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result counts too, because buffered bytes may reach the disk only here.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "brevant-dataset: cannot write %s\n", path.c_str());
    return ok;
}

// One picture of the picker: a 20 x 20 face in its own colour with one of
// four mouths, on white.
Canvas Face(int n) {
    // Six colours times four mouths give 24 different faces for n from 0 to 23. For n = 13 the
    // colour is 13 % 6 = 1 and the mouth is 13 / 6 = 2, the straight one.
    static const Colour kColours[] = {{250, 200, 40}, {240, 120, 120}, {120, 190, 250}, {130, 210, 120},
                                      {220, 150, 240}, {250, 160, 60}};
    Canvas c(20, 20, {255, 255, 255});
    const Colour face = kColours[n % 6], ink = {60, 40, 20};
    // Hard edges keep the picture within a few colours.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (std::hypot(x + 0.5 - 10, y + 0.5 - 10) <= 9.0) c.FillRect(x, y, x + 1, y + 1, face);
    c.FillRect(6, 6, 8, 9, ink);
    c.FillRect(12, 6, 14, 9, ink);
    switch ((n / 6) % 4) {
        case 0:  // smile
            // FillRect leaves out its right and bottom edge, so this is row 12 from x 6 to 13. The
            // two corner pixels sit one row higher and turn the line into a smile; the frown puts
            // them one row lower.
            c.FillRect(6, 12, 14, 13, ink);
            c.FillRect(5, 11, 6, 12, ink);
            c.FillRect(14, 11, 15, 12, ink);
            break;
        case 1:  // open mouth
            c.FillRect(8, 11, 12, 15, ink);
            break;
        case 2:  // straight
            c.FillRect(6, 13, 14, 14, ink);
            break;
        default:  // frown
            c.FillRect(6, 13, 14, 14, ink);
            c.FillRect(5, 14, 6, 15, ink);
            c.FillRect(14, 14, 15, 15, ink);
            break;
    }
    return c;
}

// The hover frame: a 26 x 26 orange square outline on white.
Canvas HoverFrame() {
    Canvas c(26, 26, {255, 255, 255});
    const Colour edge = {235, 140, 20};
    c.FillRect(0, 0, 26, 2, edge);
    c.FillRect(0, 24, 26, 26, edge);
    c.FillRect(0, 0, 2, 26, edge);
    c.FillRect(24, 0, 26, 26, edge);
    return c;
}

// The emotion effect's picture: a small red heart.
Canvas Heart() {
    Canvas c(16, 16, {255, 255, 255});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pixel centres are scaled so that 6.5 pixels make one unit around the middle. The row
            // is subtracted because rows grow downwards while the curve has y growing upwards.
            double px = (x + 0.5 - 8) / 6.5, py = (7.5 - y) / 6.5;
            // The heart is where (x² + y² - 1)³ - x²y³ is not above zero. Near the middle the cube
            // is about -1, so the pixel is red; at the corner (0, 0) the value is about 2.5, so it
            // stays white.
            double v = std::pow(px * px + py * py - 1, 3) - px * px * py * py * py;
            if (v <= 0) c.FillRect(x, y, x + 1, y + 1, {220, 30, 50});
        }
    return c;
}

struct Picture {
    const char* command;
    const char* tip;
};
// The order follows Face: entries 0 to 5 get the smile, 6 to 11 the open mouth, 12 to 17 the
// straight one and 18 to 23 the frown. A missing entry would leave null pointers for WriteChatData
// to append.
const Picture kPictures[CHAT_DATA_PICTURES] = {
    {"smile", "微笑"},   {"laugh", "大笑"},   {"blush", "害羞"},   {"wink", "眨眼"},    {"cool", "酷"},
    {"happy", "开心"},   {"wow", "惊讶"},     {"oh", "哦"},        {"yawn", "打哈欠"},  {"shout", "大喊"},
    {"sing", "唱歌"},    {"eat", "吃饭"},     {"calm", "平静"},    {"think", "思考"},   {"bored", "无聊"},
    {"sleepy", "困了"},  {"quiet", "安静"},   {"hmm", "嗯"},       {"sad", "难过"},     {"angry", "生气"},
    {"cry", "哭"},       {"sorry", "抱歉"},   {"tired", "累了"},   {"bye", "再见"},
};

// The texts carry %1 where the speaker's name belongs; %2, the other person's name, occurs only in
// toOthers.
struct Phrase {
    const char *command, *selfTalk, *toSelf, *toOthers;
};
const Phrase kPhrases[] = {
    {"hi", "%1向大家打招呼。", "%1向自己打了个招呼。", "%1向%2打招呼：你好！"},
    {"bye", "%1挥手告别。", "%1对着镜子说再见。", "%1向%2挥手告别。"},
    {"smile", "%1微微一笑。", "%1对自己笑了笑。", "%1对%2微笑。"},
    {"thanks", "%1说：谢谢大家！", "%1谢了谢自己。", "%1对%2说：谢谢！"},
    {"clap", "%1热烈鼓掌。", "%1为自己鼓掌。", "%1为%2鼓掌。"},
};

}  // namespace

std::string ToGbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
    // GBK needs at most two bytes for a character and UTF-8 at least one, so this room cannot run
    // out.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size(), outLeft = out.size();
    char* o = &out[0];
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return std::string();
    // iconv lowers outLeft by what it wrote. For "微笑" the buffer has 16 bytes, 4 are used and 12
    // are left, so the result is cut to 4.
    out.resize(out.size() - outLeft);
    return out;
}

bool WriteChatData(const std::string& folder) {
    const std::string images = folder + "/images";
    // The outer folder has to come first, since MakeFolder creates a single level.
    if (!MakeFolder(folder) || !MakeFolder(images)) return false;
    std::string ini;
    for (int i = 0; i < CHAT_DATA_PICTURES; ++i) {
        // File names and ini sections count from 1 while the tables count from 0, so Face(0)
        // becomes "1.gif" under [1].
        const std::string name = std::to_string(i + 1) + ".gif";
        if (!SaveGif(Face(i), images + "/" + name)) {
            std::fprintf(stderr, "brevant-dataset: cannot write %s/%s\n", images.c_str(), name.c_str());
            return false;
        }
        ini += "[" + std::to_string(i + 1) + "]\r\nCommand=" + kPictures[i].command + "\r\nfile=" + name +
               "\r\nTip=" + ToGbk(kPictures[i].tip) + "\r\n";
    }
    if (!WriteText(images + "/emotions.ini", ini)) return false;
    if (!Save(HoverFrame(), images, "frame.bmp")) return false;
    // SaveGif reports nothing itself, unlike Save and WriteText, so the message is printed here.
    if (!SaveGif(Heart(), images + "/emotion.gif")) {
        std::fprintf(stderr, "brevant-dataset: cannot write %s/emotion.gif\n", images.c_str());
        return false;
    }
    // Four lines per phrase: command, self-talk, said to oneself, said to others.
    std::string phrases;
    for (const Phrase& p : kPhrases)
        phrases += std::string(p.command) + "\r\n" + ToGbk(p.selfTalk) + "\r\n" + ToGbk(p.toSelf) + "\r\n" +
                   ToGbk(p.toOthers) + "\r\n";
    return WriteText(folder + "/emotions.dat", phrases);
}
