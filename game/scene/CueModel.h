// The cue stick: "cue.3DS" textured with "cue.bmp"; its tip at the origin,
// its butt along +y.
#pragma once

#include "C3dsModel.h"

class CCueModel : public C3dsModel {
public:
    CCueModel() : C3dsModel("cue.3DS", "cue.bmp") {}
};

extern CCueModel g_cueModel;
