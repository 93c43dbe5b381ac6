/*
 * Maps picture indexes to grid cells and back, places the picker, and builds the codes, tips and
 * file paths of its pictures. Indexes are 0-based throughout, while codes, file names and ini
 * sections use index + 1. ReadPictureRecord joins the parts, reading one section and passing its
 * tip through PictureTip.
 */
#include "PicturePickerGrid.h"

#include "ChatGlobals.h"
#include "ChatPlatform.h"
#include "ChatProfile.h"
#include "Gbk.h"

#include <cstdio>

PictureCell PictureCellAt(int index) {
    // Index 23 is column 3 of row 2, so its cell starts at 96, 64 and its picture at 102, 70.
    const int x = (index % PICTURE_COLUMNS) * PICTURE_CELL, y = (index / PICTURE_COLUMNS) * PICTURE_CELL;
    return {x, y, x + 6, y + 6, x + 3, y + 3};
}

int PictureHit(int x, int y, int count) {
    // Negative points must go first: -5 / 32 is 0 and would hit the first column or row.
    if (x < 0 || y < 0 || x >= PICTURE_COLUMNS * PICTURE_CELL) return -1;
    const int index = x / PICTURE_CELL + (y / PICTURE_CELL) * PICTURE_COLUMNS;
    return index < count && index < PICTURE_MAX ? index : -1;
}

// The height is whole rows: 10 pictures give 32 and 11 give 64.
void PictureFittedSize(int count, int* width, int* height) {
    *width = PICTURE_COLUMNS * PICTURE_CELL;
    *height = count > 0 ? ((count - 1) / PICTURE_COLUMNS) * PICTURE_CELL + PICTURE_CELL : 0;
}

int PictureDrawnSize(long himetric) { return himetric > 503 ? 20 : 19; }

PickerBox PicturePickerPlace(const PickerBox& button, int count, int maxWidth, int maxHeight) {
    const int width = PICTURE_CACHE_WIDTH;
    // 70 pictures give 6 * 32 + 38 = 230, the cached grid's height.
    const int height = (count - 1) / PICTURE_COLUMNS * PICTURE_CELL + 38;  // C division: no pictures gives 38
    const int left = button.left + width > maxWidth ? button.left - width : button.left;
    const int top = button.bottom + height > maxHeight ? button.top - height : button.bottom;
    return {left, top, left + width, top + height};
}

std::string PictureCode(int index) {
    char code[48];
    std::snprintf(code, sizeof code, "[img]%d%s[/img]", index + 1, ".gif");
    return code;
}

std::string AppendPictureCodeCut(const std::string& text, int index) {
    std::string result = text.substr(0, gbk::CutLength(text.data(), text.size(), PICTURE_TEXT_MAX));
    std::string code = PictureCode(index);
    size_t room = PICTURE_TEXT_MAX - result.size();
    // The code is cut by bytes, so it can end up incomplete: after 3990 bytes of text, picture 0
    // adds only "[img]1.gi".
    result += code.substr(0, room);
    return result;
}

std::string PictureTip(const std::string& tip) {
    std::string t = tip.substr(0, gbk::CutLength(tip.data(), tip.size(), PICTURE_TIP_SIZE - 1));
    // An empty tip therefore becomes a single blank, and one of 31 bytes stays as it is.
    if (t.size() < PICTURE_TIP_SIZE - 1) t += ' ';
    return t;
}

std::string PictureFilePath(int index) {
    return std::string(g_dataDir) + "\\images\\" + std::to_string(index + 1) + ".gif";
}

std::string FrameFilePath() { return std::string(g_dataDir) + "\\images\\frame.bmp"; }

std::string EmotionsIniPath() { return std::string(g_dataDir) + "\\images\\emotions.ini"; }

bool ReadPictureRecord(int index, PictureRecord* out) {
    if (index < 0 || !out) return false;
    const std::string path = EmotionsIniPath();
    // Opened only to learn whether the file is there, since the reads below give empty text for a
    // missing key and could not tell. On failure out is left untouched.
    IChatFile* f = ChatFiles()->Open(path.c_str(), "r");
    if (!f) return false;
    f->Close();
    const std::string section = std::to_string(index + 1);
    IChatProfile* profile = ChatProfile();
    auto read = [&](const char* key) {
        std::string v = profile ? profile->GetString(path.c_str(), section.c_str(), key, "", PICTURE_TIP_SIZE - 1) : "";
        // Cuts on a character boundary so that a long value does not end in half a double-byte
        // character.
        return v.substr(0, gbk::CutLength(v.data(), v.size(), PICTURE_TIP_SIZE - 1));
    };
    *out = PictureRecord{};
    gbk::CopyBounded(out->command, sizeof out->command, read("Command").c_str());
    gbk::CopyBounded(out->file, sizeof out->file, read("file").c_str());
    gbk::CopyBounded(out->tip, sizeof out->tip, PictureTip(read("Tip")).c_str());
    return true;
}
