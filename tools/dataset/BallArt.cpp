/*
 * Maps a ball number to its colour, with white for numbers outside 0 to 15.
 */
#include "BallArt.h"

Colour BallColour(int number) {
    static const Colour kColours[8] = {
        kWhite,
        {240, 200, 20},   // 1 yellow
        {20, 60, 180},    // 2 blue
        {210, 30, 30},    // 3 red
        {100, 40, 150},   // 4 purple
        {240, 120, 20},   // 5 orange
        {20, 130, 60},    // 6 green
        {120, 30, 30},    // 7 maroon
    };
    if (number == 8) return kBlack;
    // Stripes reuse the solids: 9 reads entry 1 and 15 reads entry 7.
    if (number >= 9 && number <= 15) return kColours[number - 8];
    if (number >= 0 && number <= 7) return kColours[number];
    return kWhite;
}
