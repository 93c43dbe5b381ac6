// The look of the sixteen balls, shared by their textures and their icons.
#pragma once

#include "Canvas.h"

const Colour kWhite = {250, 250, 245};
const Colour kBlack = {18, 18, 18};

// Ball 0 white, 1-7 solid, 8 black, 9-15 striped in the colours of 1-7.
Colour BallColour(int number);
inline bool IsStriped(int number) { return number >= 9 && number <= 15; }
