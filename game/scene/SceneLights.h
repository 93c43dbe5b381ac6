// The scene's lighting, compiled once into a display list: global ambient
// light and up to three point lights above the table plus a fill from below.
#pragma once

#include <cstdint>

class IGl;

class CSceneLights {
public:
    void BuildLightList(IGl& gl, int ambientOn, int lightCount, int fillOn, int separateSpecular);
    void Call(IGl& gl) const;

    uint32_t m_list = 0;
};

extern CSceneLights g_sceneLights;
