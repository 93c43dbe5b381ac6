// The special chat editor's message without its window: the markup-code
// form that is sent and the HTML form that the preview shows, built piece by
// piece (text in a colour, size and styles, optionally in one decoration,
// line breaks, pictures), with an undo ring of 11 states.
#pragma once

#include "ChatRights.h"
#include "WinTypes.h"

#include <string>
#include <vector>

class CEffectRegistry;

enum {
    EDITOR_TEXT_SIZE = 4000,   // each form holds at most 3999 bytes
    EDITOR_PIECE_TEXT = 1999,  // a typed piece is taken up to this many bytes
    EDITOR_UNDO_ENTRIES = 11,
    // The sent line is the code form with its brackets written "&ctst" and
    // "&cted"; the channel takes a typed line of at most 999 bytes.
    EDITOR_LINE_MAX = 999,
};

// "无" first, then the decorations rights allow, in the registry's order.
std::vector<std::string> EditorEffectNames(const CEffectRegistry* registry, const ChatRights* rights);
extern const char kEditorNoEffect[];  // "无"

struct UndoEntry {
    char code[EDITOR_TEXT_SIZE];
    char html[EDITOR_TEXT_SIZE];
};

enum EditorAdd {
    EDITOR_ADDED,
    EDITOR_EMPTY,     // nothing typed
    EDITOR_TOO_LONG,  // the piece would not fit the line: nothing added
};

class CSpecialEditorCore {
public:
    CSpecialEditorCore(CEffectRegistry* registry, const ChatRights* rights);

    // A typed piece in the current style, wrapped in the named effect unless
    // it is "无" or unknown. On EDITOR_ADDED, *html is what the preview shows.
    EditorAdd ApplyText(const char* typed, const char* effect, std::string* html);
    EditorAdd NewLine(std::string* html);
    EditorAdd AddPicture(int index, const std::string& dataDir, std::string* html);
    void Clear();
    // Back one step; false when no older state is held.
    bool Undo();

    // The line to send, codes written "&ctst"/"&cted", within capacity
    // (terminator included); 0 when the message is empty or does not fit.
    int GetResult(char* out, int capacity) const;

    // "无" and the decorations the user's rights allow.
    std::vector<std::string> EffectNames() const { return EditorEffectNames(m_pRegistry, &m_rights); }

    const char* Code() const { return m_szCode; }
    const char* Html() const { return m_szHtml; }
    bool CanUndo() const { return m_bCanUndo; }
    bool CanSend() const { return m_bCanSend; }
    int UndoStep() const { return m_undoStep; }

    int m_fontSize = 9;
    COLORREF m_colour = 0;
    BOOL m_bBold = FALSE, m_bItalic = FALSE, m_bUnderline = FALSE;

private:
    EditorAdd Append(const std::string& code, const std::string& html);
    void Push();

    CEffectRegistry* m_pRegistry;
    ChatRights m_rights;
    char m_szCode[EDITOR_TEXT_SIZE] = "";
    char m_szHtml[EDITOR_TEXT_SIZE] = "";
    std::vector<UndoEntry> m_undo;
    int m_undoStep = 0;
    int m_undoTop = 0;
    bool m_bCanUndo = false;
    bool m_bCanSend = false;
};
