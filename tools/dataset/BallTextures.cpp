// Ball textures: 128 x 64, wrapped once around the ball (u across, the poles
// at the top and bottom rows); the number sits on a white disc on the
// equator, front and back.
#include "BallArt.h"
#include "DatasetParts.h"

#include <string>

namespace {

const int kWidth = 128, kHeight = 64;

}  // namespace

bool WriteBallTextures(const std::string& folder, TextPainter& text) {
    for (int n = 0; n <= 15; ++n) {
        Colour colour = BallColour(n);
        Canvas c(kWidth, kHeight, IsStriped(n) ? kWhite : colour);
        if (IsStriped(n)) c.FillRect(0, kHeight / 4, kWidth, kHeight * 3 / 4, colour);
        if (n != 0) {
            for (float cx : {kWidth * 0.25f, kWidth * 0.75f}) {
                c.Disc(cx, kHeight / 2.0f, 11.0f, kWhite);
                text.DrawCentred(c, std::to_string(n), cx, kHeight / 2.0f, n >= 10 ? 12 : 15, kBlack);
                // 6 and 9 are underlined, as on real balls.
                if (n == 6 || n == 9) c.FillRect(int(cx) - 4, kHeight / 2 + 8, int(cx) + 4, kHeight / 2 + 9, kBlack);
            }
        }
        // Seen from outside the ball the texture runs right to left and bottom
        // to top: turned, the numbers read upright.
        c.Rotate180();
        if (!Save(c, folder, std::to_string(n) + ".bmp")) return false;
    }
    return true;
}
