// What the phrase dialogs check and show: a phrase as typed into the edit
// dialog, its validation, and the three list rows of each phrase.
#pragma once

#include "PhraseStore.h"

#include <string>
#include <vector>

enum PhraseCheck {
    PHRASE_OK,
    PHRASE_COMMAND_BLANK,     // "命令不能包含空格!"
    PHRASE_COMMAND_CHARS,     // a new command of other than printable ASCII
    PHRASE_INCOMPLETE,        // "信息不完整!"
    PHRASE_PERCENT2_MISPLACED,  // "%2只能出现在对别人说中!"
};

// The message box text of a failed check (GBK in the library).
const char* PhraseCheckMessage(PhraseCheck check);

// What the four edits hold, as read from the dialog.
struct PhraseInput {
    std::string command, toOthers, selfTalk, toSelf;
};

// Cuts to at most max bytes on a character boundary.
std::string CutField(const std::string& text, size_t max);
// Removes leading and trailing single-byte white space; double-byte
// characters are stepped over whole.
std::string TrimPhraseText(const std::string& text);

// Validates the input and, when it passes, fills out. A new phrase's command
// is lower-cased; an edited phrase keeps `existing`'s command whatever the
// input says (its command cannot be changed). Line breaks in the sentences
// become blanks.
PhraseCheck ValidatePhrase(const PhraseInput& input, const PhraseRecord* existing, PhraseRecord* out);

struct PhraseListRow {
    std::string command, content;
};
// Three rows per phrase in the store's order: the command with what is said
// to others, then self-talk, then what is said to oneself.
std::vector<PhraseListRow> PhraseListRows(const PhraseStore& store);
std::vector<PhraseListRow> PhraseRows(const PhraseRecord& record);
// The first row of the phrase that list row `selected` belongs to (-1, no
// selection, gives the first phrase's).
int PhraseFirstRow(int selected);
