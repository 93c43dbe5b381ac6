// An IFont over one of the game view's FTGL bitmap fonts.
#pragma once

#include "IFont.h"

class FTFont;

// A bitmap font on the Windows folder's FONTS\simsun.ttc, face size 10 at
// 72 dpi; null when the file cannot be opened (FTGL would fault on the first
// size change of a font without a face).
FTFont* OpenGameFont();

class CFtglFont : public IFont {
public:
    // `font` stays its owner's; null draws nothing.
    void Attach(FTFont* font);

    // FTGL drops its glyph cache on every size change, so the size is only
    // passed on when it differs.
    void FaceSize(int size, int resolution) override;
    void Render(const wchar_t* text) override;
    void Render(const char* text) override;

private:
    FTFont* m_font = nullptr;
    int m_size = 0, m_resolution = 0;
};
