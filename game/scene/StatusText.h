// The rising status line: a short notice that stands near the middle of the
// view for a few timer ticks, then climbs one unit per frame and vanishes.
#pragma once

#include <string>

class IFont;
class IGl;

class CStatusText {
public:
    // (x, y) in a 100 x 80 frame with the origin at the bottom left.
    void Set(float x, float y, const char* text, int size, int delay);
    void Advance();
    void Draw(IGl& gl, IFont& font) const;
    void SetSize(int size) { m_size = size; }

    std::wstring m_text;
    int m_visible = 0;
    float m_x = 0, m_y = 0;
    int m_delay = 0;   // timer ticks before it rises
    int m_size = 0;    // face size
};

extern CStatusText g_statusText;
extern int g_statusTicks;   // timer messages since the last Set

// The game's way to show a short notice: centred by its length in bytes.
void ShowStatusMessage(const char* text);
