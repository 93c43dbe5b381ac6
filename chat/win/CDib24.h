// A 24-bit picture in memory (CDib24Buffer) filled from a bitmap.
#pragma once

#include "Dib24Buffer.h"

#include <windows.h>

class CDib24 : public CDib24Buffer {
public:
    // Bitmap resource id of the library's module; FALSE when it cannot be loaded.
    BOOL LoadResource(UINT id);
    // All rows of the bitmap; FALSE when memory is short or fewer rows came.
    BOOL FromBitmap(HBITMAP bitmap);
};
