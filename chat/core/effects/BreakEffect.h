// br: a line break; whatever stands between its codes is dropped.
#pragma once

#include "ChatEffect.h"

class CBreakEffect : public CChatEffect {
public:
    CBreakEffect(const char* name, int number) : CChatEffect(name, FALSE, number, FALSE) {}
    BOOL Render(char* out, const char* param, const char* text, int outSize) override;
};
