// Emotion-language phrases: "/love tom" sends a ready-made action sentence.
// The store mirrors the file "emotions.dat" of the data folder.
#pragma once

#include "CMyContainer.h"
#include "WinTypes.h"

#include <string>

enum { PHRASE_COMMAND_SIZE = 32, PHRASE_SENTENCE_SIZE = 256 };

struct PhraseRecord {
    char command[PHRASE_COMMAND_SIZE];        // typed after "/"; no blanks
    char selfTalk[PHRASE_SENTENCE_SIZE];      // nobody named
    char toSelf[PHRASE_SENTENCE_SIZE];        // the user names himself
    char toOthers[PHRASE_SENTENCE_SIZE];      // someone else, "%2"
    int reserved;                             // not stored in the file
};

// Results of TranslateEmotion.
enum {
    EMOTION_ACTION = 0,      // text now holds the action line
    EMOTION_NOT_COMMAND = 1,
    EMOTION_NO_TEXT = 2,
    EMOTION_UNKNOWN = 3,
    EMOTION_PAGE_1 = 4,      // up to EMOTION_PAGE_1 + 4: a command page
};

class PhraseStore {
public:
    PhraseStore();

    // Reads the file, adding its phrases behind those already held; 0 when
    // the file cannot be opened.
    int LoadPhrases();
    // Rewrites the whole file from the store; 0 when it cannot be created.
    int SavePhrases();
    BOOL AddPhrase(const PhraseRecord* record);
    BOOL ModifyPhrase(const PhraseRecord* record);
    BOOL RemovePhrase(const char* command);
    BOOL LookupPhrase(const char* command, PhraseRecord* out) const;
    int GetCount() const { return m_phrases.GetCount(); }
    // Walk from the newest phrase added (file order for loaded ones).
    MYPOSITION GetHeadPosition() const { return m_phrases.GetHeadPosition(); }
    BOOL GetNext(MYPOSITION& pos, PhraseRecord* out) const;

    // Translates a typed "/" line in place into an action line in markup
    // (codes written "&ctst"/"&cted"); see the result codes above.
    int TranslateEmotion(const char* myName, const char* targetName, char* text, int capacity) const;

    void RemoveAll() { m_phrases.RemoveAll(); }

private:
    CMyContainer<std::string, PhraseRecord> m_phrases;
};

// The client's one phrase store.
extern PhraseStore g_phraseStore;
