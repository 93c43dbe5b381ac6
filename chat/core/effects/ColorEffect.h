// color: the text in the colour of the parameter.
#pragma once

#include "ChatEffect.h"

#include <cstddef>

class CColorEffect : public CChatEffect {
public:
    CColorEffect(const char* name, int number) : CChatEffect(name, FALSE, number, TRUE) {}
    BOOL Render(char* out, const char* param, const char* text, int outSize) override;

    // The colour a parameter names, as it may stand unquoted in an attribute:
    // "#" and six hex digits, or a name of letters, optionally between blanks
    // and single quotes (the form action lines use).  Sets *start and *len.
    static bool ParseColour(const char* param, size_t* start, size_t* len);
};
