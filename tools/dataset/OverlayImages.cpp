// The overlay's images: ball icons, power bar, the three buttons in four
// looks each, the cue-tip control and its hit-point marker. The overlay draws
// them opaque, so every image fills its whole rectangle.
#include "BallArt.h"
#include "DatasetParts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const Colour kPanel = {16, 60, 40};  // dark felt behind round images

bool BallIcons(const std::string& folder, TextPainter& text) {
    for (int n = 0; n <= 15; ++n) {
        Canvas c(32, 32, kPanel);
        Colour colour = BallColour(n);
        c.Disc(16, 16, 14, IsStriped(n) ? kWhite : colour);
        if (IsStriped(n)) {
            // The stripe: the disc's middle band in the ball's colour.
            for (int y = 9; y < 23; ++y)
                for (int x = 0; x < 32; ++x)
                    c.Blend(x, y, colour, std::min(1.0f, std::max(0.0f, 14.5f - std::hypot(x + 0.5f - 16, y + 0.5f - 16))));
        }
        if (n != 0) {
            c.Disc(16, 16, 7, kWhite);
            text.DrawCentred(c, std::to_string(n), 16, 16, n >= 10 ? 8 : 10, kBlack);
        }
        c.Disc(11, 10, 2.5f, Mix(kWhite, colour, 0.3f));  // shine
        if (!Save(c, folder, "a" + std::to_string(n) + ".bmp")) return false;
    }
    return true;
}

// The overlay shows the image's top band (the top 12%), as much of it from
// the left as the power is; the band is drawn a little higher than that.
bool PowerBar(const std::string& folder) {
    const int w = 256, h = 64, band = 16;
    Canvas c(w, h, Colour{30, 30, 30});
    const Colour low = {40, 200, 40}, mid = {240, 220, 30}, high = {230, 30, 20};
    for (int x = 0; x < w; ++x) {
        float t = x / float(w - 1);
        Colour col = t < 0.5f ? Mix(low, mid, t * 2) : Mix(mid, high, t * 2 - 1);
        for (int y = 0; y < band; ++y) c.Blend(x, y, y == 0 || y == band - 1 ? Mix(col, kBlack, 0.3f) : col);
    }
    return Save(c, folder, "powerBar.bmp");
}

struct Look {
    const char* suffix;
    Colour face, edge, caption;
    int shift;  // caption pushed down (pressed)
};

bool Buttons(const std::string& folder, TextPainter& text) {
    const Look looks[4] = {
        {"u", {40, 110, 180}, {200, 220, 250}, {255, 255, 255}, 0},   // normal
        {"d", {20, 60, 110}, {10, 30, 60}, {230, 230, 230}, 2},       // pressed
        {"f", {80, 160, 230}, {255, 240, 150}, {255, 250, 200}, 0},   // hover
        {"g", {120, 120, 120}, {150, 150, 150}, {180, 180, 180}, 0},  // disabled
    };
    const struct {
        const char* name;
        const char* caption;
    } buttons[3] = {{"start", "开始"}, {"peace", "求和"}, {"giveup", "认输"}};
    for (const auto& b : buttons) {
        for (const Look& l : looks) {
            Canvas c(64, 32, l.edge);
            c.FillRect(2, 2, 62, 30, l.face);
            text.DrawCentred(c, b.caption, 32, 16 + l.shift, 18, l.caption);
            if (!Save(c, folder, std::string(b.name) + l.suffix + ".bmp")) return false;
        }
    }
    return true;
}

bool CueTip(const std::string& folder) {
    Canvas c(64, 64, kPanel);
    c.Disc(32, 32, 30, kWhite);
    c.Disc(32, 32, 30, Colour{90, 90, 90}, 28.5f);
    c.FillRect(31, 6, 33, 58, Colour{170, 170, 170});
    c.FillRect(6, 31, 58, 33, Colour{170, 170, 170});
    if (!Save(c, folder, "aimheart.bmp")) return false;
    Canvas m(16, 16, kWhite);
    m.Disc(8, 8, 7, Colour{220, 20, 20});
    m.Disc(8, 8, 2, kWhite);
    return Save(m, folder, "zhunxin.bmp");
}

}  // namespace

bool WriteOverlayImages(const std::string& folder, TextPainter& text) {
    return BallIcons(folder, text) && PowerBar(folder) && Buttons(folder, text) && CueTip(folder);
}
