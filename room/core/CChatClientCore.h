// The side panel's chat output: chat lines, notices and the game's lines,
// written through IChatOutput; emotion commands ("/" and more) through
// IEmotionConverter. The window class CChatClient derives from it and gives
// it the rich edit control's output.
#pragma once

#include "IChatOutput.h"
#include "IEmotionConverter.h"
#include "UserRecords.h"
#include "WinTypes.h"

#include <string>

const COLORREF kChatNoticeColour = 0x404080;
const COLORREF kChatActionColour = 0xFF0000;
const COLORREF kChatBackground = 0xE6AF96;
const int kChatTextSize = 9;           // points
const int kShowTextLimit = 1024;       // ShowText refuses texts this long or longer

// The text without the blanks (space, tab, CR, LF) at either end.
std::string TrimmedChatText(const char* text);

class CChatClientCore {
public:
    CChatClientCore() = default;
    virtual ~CChatClientCore() = default;
    CChatClientCore(const CChatClientCore&) = delete;
    CChatClientCore& operator=(const CChatClientCore&) = delete;

    // False for NULL or when an output is already attached.
    bool AttachOutput(IChatOutput* output);
    bool HasOutput() const { return m_pOutput != nullptr; }
    void SetEmotionConverter(IEmotionConverter* converter) { m_pEmotion = converter; }

    // At most 31 bytes, cut on a character boundary.
    void SetMyName(const char* name);
    const char* MyName() const { return m_myName; }

    // One conversion; 0 without a text, an out buffer or a converter.
    int GetEmotion(const char* speaker, const char* text, char* out);
    // The last conversion's line is not to be shown.
    int IsLocalMessage() const { return m_localMessage; }

    // A chat line; target NULL for none ("" counts as given). 1 shown.
    int ShowChat(const char* speaker, const char* target, COLORREF colour, const char* text, int size, DWORD effects);
    // A notice line (in kChatNoticeColour, with a line break). 1 shown.
    int ShowText(const char* text, int size, DWORD effects);
    // No line break added. 1 appended.
    int AppendText(const char* text, COLORREF colour, int size, DWORD effects);
    int AppendSystemText(const char* text, int size, DWORD effects);
    void SetBackgroundColour(COLORREF colour);
    // Lines shown between these are painted together at the outermost
    // EndBatch (IChatOutput::HoldPainting); the pairs nest.
    void BeginBatch();
    void EndBatch();

private:
    bool OutputReady();

    IChatOutput* m_pOutput = nullptr;
    IEmotionConverter* m_pEmotion = nullptr;
    char m_myName[kUserNameSize] = {};
    int m_localMessage = 0;
    int m_batchDepth = 0;
};
