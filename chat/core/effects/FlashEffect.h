// FLASH: a Flash movie whose address is the text.
#pragma once

#include "ChatEffect.h"

class CFlashEffect : public CChatEffect {
public:
    CFlashEffect(const char* name, int number) : CChatEffect(name, TRUE, number, FALSE) {}
    BOOL Render(char* out, const char* param, const char* text, int outSize) override;
};
