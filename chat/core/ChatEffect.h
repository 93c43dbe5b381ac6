// One markup effect: a tag name and how its pair becomes HTML.
#pragma once

#include "WinTypes.h"

enum { CHAT_EFFECT_NAME_SIZE = 32 };

class CChatEffect {
public:
    CChatEffect(const char* name, BOOL decoration, int number, BOOL hasParam);

    // Writes the HTML of a pair with this parameter around text into out
    // (outSize counts the terminator).  HTML is never cut: when it does not
    // fit, out is left empty and the result is 0, so the code stays as text.
    virtual BOOL Render(char* out, const char* param, const char* text, int outSize) = 0;
    // The code form of text for the special editor: a decoration's pair, or
    // the text unchanged.
    virtual void ToCode(char* out, const char* param, const char* text, int outSize);
    virtual BOOL IsDecoration() { return m_decoration; }
    virtual BOOL HasParam() { return m_hasParam; }
    virtual char* GetName(char* out, int max);
    virtual int GetNumber() { return m_number; }
    virtual void Release() { delete this; }

protected:
    virtual ~CChatEffect() = default;

    char m_name[CHAT_EFFECT_NAME_SIZE];
    BOOL m_decoration;
    int m_number;
    BOOL m_hasParam;
};
