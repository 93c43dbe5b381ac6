// The chat's action commands behind the platform library's CGetEmotion: a
// table read from the phrase file "actions.txt" in the game's folder, and the
// conversion of a chat text into the line to show.
//
// The file is GBK text, one entry per line; empty lines and lines starting
// with '#' are skipped. An entry's fields are separated by tabs:
//   command  kind  alone  [at someone  [at oneself]]
// command: "/" and letters or digits (compared without case); kind: "action"
// (a line everyone sees) or "local" (a message for the one who typed it,
// never sent). In the texts %n stands for the speaker, %t for the target, %l
// for the list of known commands and %% for "%". A missing "at someone" text
// is the alone text, a missing "at oneself" text the "at someone" text.
// Malformed lines are skipped; at most kMaxEmotionEntries entries and lines
// of kMaxEmotionLineBytes are read, so a hostile file costs bounded time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

const char kEmotionFileName[] = "actions.txt";
const size_t kMaxEmotionEntries = 256;
const size_t kMaxEmotionLineBytes = 512;
const size_t kMaxEmotionCommandBytes = 16;  // "/" included
const size_t kEmotionNameBytes = 31;        // speaker and target names are cut to this
const size_t kEmotionOutSize = 4096;        // the caller's out buffer, NUL included

struct EmotionEntry {
    std::string command;  // lower case, "/" first
    bool local;
    std::string alone, atOther, atSelf;
};

class CEmotionTable {
public:
    // Replaces the table with the entries of the file's bytes.
    void Parse(const char* data, size_t size);
    // The entry of a command word ("/smile", any case), or null.
    const EmotionEntry* Find(const char* command, size_t length) const;
    size_t Count() const { return m_entries.size(); }
    // The known commands, in file order, separated by blanks.
    std::string CommandList() const;

private:
    std::vector<EmotionEntry> m_entries;
};

// Converts a chat text of `speaker` for the local user `myName` (who is
// "你" wherever a name is theirs) into out (outSize bytes, cut on a
// character boundary): a text that does not start with "/" followed by a
// command character is itself; "/command [target]" becomes the entry's line,
// the alone form without a target, the "at oneself" form when the target is
// the speaker; an unknown command becomes a local message. Sets *local when
// the line is a local message. Returns 1 with the line, 0 for a NULL text or
// out (out then empty when it can hold anything).
int ConvertEmotion(const CEmotionTable& table, const char* myName, const char* speaker, const char* text, char* out,
                   size_t outSize, int* local);
