// The picture picker's grid without its window: ten 32-pixel cells to a row,
// at most 70 pictures (the 326 x 230 cached grid), hits, the fitted size,
// where it opens beside a picture button, and the codes it puts into an edit.
#pragma once

#include "WinTypes.h"

#include <string>

enum {
    PICTURE_CELL = 32,
    PICTURE_COLUMNS = 10,
    PICTURE_MAX = 70,
    PICTURE_CACHE_WIDTH = 326,
    PICTURE_CACHE_HEIGHT = 230,
    PICTURE_TEXT_MAX = 3999,  // the target edit's text
    PICTURE_TIP_SIZE = 32,
};

struct PictureCell {
    int x, y;            // the cell's top-left
    int pictureX, pictureY;
    int frameX, frameY;  // the hover frame's top-left
};
// Cell of picture index i (0-based).
PictureCell PictureCellAt(int index);

// Picture index under a client point, or -1: outside the ten columns, above
// or left of the grid, or past the pictures there are.
int PictureHit(int x, int y, int count);

// The picker sized to its pictures once: 320 wide, a row of 32 per ten.
void PictureFittedSize(int count, int* width, int* height);

// Drawn size of a picture from its size in HIMETRIC units: 20 when above
// 503, else 19.
int PictureDrawnSize(long himetric);

struct PickerBox {
    int left, top, right, bottom;
};
// Where a picker opens by its picture button (screen rectangle): below and
// to the right, or above and to the left where it would pass a maximised
// window's size.
PickerBox PicturePickerPlace(const PickerBox& button, int count, int maxWidth, int maxHeight);

// "[img]N.gif[/img]" for picture index i.
std::string PictureCode(int index);
// The edit's text with the code of picture i appended as far as the whole
// stays within PICTURE_TEXT_MAX bytes.
std::string AppendPictureCodeCut(const std::string& text, int index);

// A tooltip from emotions.ini: at most 31 bytes, with one blank appended
// when there is room.
std::string PictureTip(const std::string& tip);

// What "images\emotions.ini" says of one picture.
struct PictureRecord {
    char tip[PICTURE_TIP_SIZE];
    char command[PICTURE_TIP_SIZE];  // the record's key
    char file[PICTURE_TIP_SIZE];
};

std::string PictureFilePath(int index);  // "<data>\images\<i + 1>.gif"
std::string FrameFilePath();              // "<data>\images\frame.bmp"
std::string EmotionsIniPath();
// The section of picture index i (0-based); false when i is negative or the
// file cannot be opened. Missing keys read as empty.
bool ReadPictureRecord(int index, PictureRecord* out);
