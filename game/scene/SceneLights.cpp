/*
 * Records the table's lamps as fixed-function GL state in a display list. BuildLightList must run
 * first, with a GL context current; Call then replays the list, and does nothing while m_list is
 * 0. Light positions go through the modelview matrix in force at each replay, so the view
 * transform has to be loaded before Call.
 */
#include "SceneLights.h"

#include "IGl.h"

CSceneLights g_sceneLights;

namespace {

const float kAmbient[4] = {0.15f, 0.15f, 0.15f, 1.0f};
const float kLightHeight = 150.0f;
const float kSideLightX = 63.5f;
const float kFillPosition[4] = {0, 0, -1, 0};   // directional, from below
const float kFillDiffuse[4] = {0.05f, 0.225f, 0.1f, 1.0f};
const float kNoSpecular[4] = {0, 0, 0, 1};

void PointLight(IGl& gl, int index, float x, float intensity) {
    const uint32_t light = kGlLight0 + static_cast<uint32_t>(index);
    const float position[4] = {x, 0, kLightHeight, 1};
    const float colour[4] = {intensity, intensity, intensity, 1};
    gl.Lightfv(light, kGlPosition, position);
    gl.Lightfv(light, kGlDiffuse, colour);
    gl.Lightfv(light, kGlSpecular, colour);
    gl.Enable(light);
}

}  // namespace

void CSceneLights::BuildLightList(IGl& gl, int ambientOn, int lightCount, int fillOn, int separateSpecular) {
    if (!m_list)
        m_list = gl.GenLists(2);
    gl.NewList(m_list, kGlCompileAndExecute);
    gl.Enable(kGlLighting);
    if (ambientOn)
        gl.LightModelfv(kGlLightModelAmbient, kAmbient);
    // The lights share one unit of brightness: two get 0.5 each, three get 1/3 each, and zero
    // skips the division.
    const float intensity = lightCount > 0 ? 1.0f / static_cast<float>(lightCount) : 0.0f;
    // A replay meets whatever lights were on before, so all four go off before the wanted ones
    // come on.
    for (uint32_t i = 0; i < 4; ++i)
        gl.Disable(kGlLight0 + i);
    if (lightCount > 1)
        PointLight(gl, 1, kSideLightX, intensity);
    if (lightCount == 1 || lightCount == 3)
        PointLight(gl, 0, 0.0f, intensity);
    if (lightCount > 1)
        PointLight(gl, 2, -kSideLightX, intensity);
    if (fillOn) {
        const uint32_t fill = kGlLight0 + 3;
        gl.Lightfv(fill, kGlPosition, kFillPosition);
        gl.Lightfv(fill, kGlDiffuse, kFillDiffuse);
        gl.Lightfv(fill, kGlSpecular, kNoSpecular);
        gl.Enable(fill);
    }
    gl.EndList();
    // Issued after EndList, so it takes effect here and is not part of what Call replays.
    if (separateSpecular)
        gl.LightModeli(kGlLightModelColorControl, kGlSeparateSpecularColor);
}

void CSceneLights::Call(IGl& gl) const {
    if (m_list)
        gl.CallList(m_list);
}
