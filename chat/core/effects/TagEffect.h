// i, u and b: the tag name itself is the HTML element.
#pragma once

#include "ChatEffect.h"

class CTagEffect : public CChatEffect {
public:
    CTagEffect(const char* name, int number) : CChatEffect(name, FALSE, number, FALSE) {}
    BOOL Render(char* out, const char* param, const char* text, int outSize) override;
};
