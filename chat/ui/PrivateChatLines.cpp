/*
 * Builds the private chat window's strings and style indexes from plain values, in free functions
 * that share no state and can be called in any order.
 */
#include "PrivateChatLines.h"

#include "ChatString.h"
#include "Gbk.h"
#include "PicturePickerGrid.h"

#include <cstdio>
#include <cstring>

std::string PrivateSendLine(const std::string& typed, BOOL bold, BOOL underline, BOOL italic) {
    char text[PRIVATE_TEXT_SIZE];
    gbk::CopyBounded(text, sizeof text, typed.c_str());
    ReplaceAll(text, "\r\n", "&ctstbr&cted&ctst/br&cted", sizeof text);
    const std::string styled = std::string(bold ? "&ctstb&cted" : "") + (underline ? "&ctstu&cted" : "") +
                               (italic ? "&ctsti&cted" : "") + text + (italic ? "&ctst/i&cted" : "") +
                               (underline ? "&ctst/u&cted" : "") + (bold ? "&ctst/b&cted" : "");
    char line[PRIVATE_TEXT_SIZE];
    gbk::CopyBounded(line, sizeof line, styled.c_str());
    // Typed brackets are converted last, over the whole styled line: the style tags above are
    // already in the sent form and hold no brackets, so nothing is converted twice. A typed "[b]"
    // becomes "&ctstb&cted".
    ReplaceAllWhole(line, "[", "&ctst", sizeof line);
    ReplaceAllWhole(line, "]", "&cted", sizeof line);
    return line;
}

std::string ParticipantsLine(const std::vector<std::string>& names) {
    std::string line = "参与者:";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) line += ", ";
        line += names[i];
    }
    return line.substr(0, gbk::CutLength(line.data(), line.size(), PRIVATE_PARTICIPANTS_MAX));
}

std::string HistoryPath(const char* dataDir, int historyNo) {
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s\\%s\\%d.htm", dataDir ? dataDir : "", "chathistory", historyNo);
    return path;
}

std::string AppendPictureCodeWhole(const std::string& text, int index) {
    std::string code = PictureCode(index);
    // With a 16-byte code such as "[img]5.gif[/img]", 3980 bytes of text still take it (3996 in
    // all) and 3981 do not.
    if (text.size() + code.size() > PRIVATE_PICTURE_TEXT_MAX) return text;
    return text + code;
}

int FontStyleIndex(BOOL bold, BOOL italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }

// An index outside 0 to 3, such as -1, clears both styles.
void FontStyleFromIndex(int index, BOOL* bold, BOOL* italic) {
    *bold = (index == 2 || index == 3) ? TRUE : FALSE;
    *italic = (index == 1 || index == 3) ? TRUE : FALSE;
}
