// The hyperlink effect: the parameter is the address, always an http one.
#pragma once

#include "ChatEffect.h"

class CLinkEffect : public CChatEffect {
public:
    CLinkEffect(const char* name, int number) : CChatEffect(name, TRUE, number, TRUE) {}
    BOOL Render(char* out, const char* param, const char* text, int outSize) override;
};
