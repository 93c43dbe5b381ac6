// emotion: the action picture before an emotion-language sentence.
#pragma once

#include "ChatEffect.h"

class CEmotionEffect : public CChatEffect {
public:
    CEmotionEffect(const char* name, int number) : CChatEffect(name, FALSE, number, TRUE) {}
    BOOL Render(char* out, const char* param, const char* text, int outSize) override;
};
