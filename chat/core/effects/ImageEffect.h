// img: a numbered picture of the receiving client's data folder; the text is
// the picture's file name and is not shown.
#pragma once

#include "ChatEffect.h"

class CImageEffect : public CChatEffect {
public:
    CImageEffect(const char* name, int number) : CChatEffect(name, FALSE, number, FALSE) {}
    BOOL Render(char* out, const char* param, const char* text, int outSize) override;
};
