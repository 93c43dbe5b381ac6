// The drawing half of a ball object: its display lists per mesh level, the
// cached lists that hold its current placement, its texture and its shadow
// lists. The position, rotation and shadow offsets are the CBall's.
#pragma once

#include <cstdint>
#include <vector>

#include "Ball.h"
#include "SphereMesh.h"

class IGl;

// Loads ball `number`'s image ("%i.bmp" of the 16-bit texture folder) into
// the bound texture and tells its size (0 x 0 when there was none).
class IBallImages {
public:
    virtual void LoadBallImage(int number, int* width, int* height) = 0;

protected:
    ~IBallImages() = default;
};

class CBallDrawing {
public:
    // Builds the lists of the odd levels 3 .. maxLevel not built yet and the
    // shadow lists; the sphere meshes of those levels must exist.
    void Init(IGl& gl, IBallImages& images, int number, int maxLevel);
    // Draws the ball at `level` (the nearest level built when that one was
    // not); clears the ball's moved flag.
    void Draw(IGl& gl, CBall& ball, int level);
    void DrawShadow(IGl& gl, const CBall& ball);

    uint32_t m_lists[kSphereLevels] = {};
    uint32_t m_cacheLists[kSphereLevels] = {};
    uint32_t m_shadowList = 0;
    uint32_t m_shadowCacheList = 0;
    uint32_t m_contactShadowList = 0;
    int m_cacheValid[kSphereLevels] = {};
    int m_shadowCacheValid = 0;
    uint32_t m_texture = 0;

private:
    int BuiltLevel(int level) const;
    void DrawPlaced(IGl& gl, const CBall& ball, int level) const;
    void DrawShadows(IGl& gl, const CBall& ball) const;
};

extern CBallDrawing g_ballDrawings[16];

// A flat soft disc in the z = 0 plane: innerAlpha out to innerRadius, fading
// to outerAlpha at outerRadius; it darkens what lies under it.
void DrawShadowDisc(IGl& gl, int segments, float innerRadius, float outerRadius, float innerAlpha, float outerAlpha);

// The disc's quads as vertex indices (2k: outer point k, 2k + 1: inner point k).
std::vector<uint32_t> ShadowDiscQuads(int segments);
