// An effect whose HTML is fixed markup before and after the text: size, the
// marquees and the filters.
#pragma once

#include "ChatEffect.h"

class CWrapEffect : public CChatEffect {
public:
    // before and after are literals that live as long as the program.
    CWrapEffect(const char* name, BOOL decoration, int number, BOOL hasParam, const char* before,
                const char* after)
        : CChatEffect(name, decoration, number, hasParam), m_before(before), m_after(after) {}
    BOOL Render(char* out, const char* param, const char* text, int outSize) override;

private:
    const char* m_before;
    const char* m_after;
};
