/*
 * Draws UTF-8 text into a Canvas with FreeType glyphs. Open loads the font and has to succeed
 * before DrawCentred has any effect. DrawCentred decodes the text, measures the ink in one pass
 * and blends the glyphs in a second, and both passes must move the pen alike.
 */
#include "TextPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

// Keeps the FreeType types out of the header.
struct TextPainter::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace {

// Expects well-formed UTF-8 and takes the length from the first byte: E5 BC 80 has two more bytes
// and gives 5F00. The bound on k stops a cut-off last character from reading past the end.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

TextPainter::TextPainter() : m_impl(new Impl) {}

TextPainter::~TextPainter() {
    // The face belongs to the library, so it goes first. Either may be null when Open failed or
    // was not called.
    if (m_impl->face) FT_Done_Face(m_impl->face);
    if (m_impl->library) FT_Done_FreeType(m_impl->library);
    delete m_impl;
}

// To be called once per painter, since it overwrites both handles. Index 0 picks the first face of
// a font collection.
bool TextPainter::Open(const std::string& fontPath) {
    if (FT_Init_FreeType(&m_impl->library)) {
        m_error = "FreeType cannot start";
        return false;
    }
    if (FT_New_Face(m_impl->library, fontPath.c_str(), 0, &m_impl->face)) {
        m_error = "cannot open the font " + fontPath;
        return false;
    }
    return true;
}

void TextPainter::DrawCentred(Canvas& canvas, const std::string& utf8, float cx, float cy, int pixels,
                              Colour colour) {
    FT_Face face = m_impl->face;
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels))) return;
    std::vector<char32_t> text = DecodeUtf8(utf8);
    // First pass: the ink's extent, so the text is centred on what is drawn.
    int penX = 0, left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
    for (char32_t cp : text) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = face->glyph;
        // A space has no bitmap and must not widen the extent, but it still moves the pen.
        if (g->bitmap.width > 0) {
            left = std::min(left, penX + g->bitmap_left);
            right = std::max(right, penX + g->bitmap_left + static_cast<int>(g->bitmap.width));
            // bitmap_top counts upwards from the baseline while canvas rows grow downwards, hence
            // the minus sign.
            top = std::min(top, -g->bitmap_top);
            bottom = std::max(bottom, -g->bitmap_top + static_cast<int>(g->bitmap.rows));
        }
        // Advances come in 1/64 pixel, so the shift gives whole pixels.
        penX += static_cast<int>(g->advance.x >> 6);
    }
    // Without any ink the starting values are still crossed over, and there is nothing to centre.
    if (left > right) return;
    // Ink from 1 to 15 around cx 32 gives 32 - 8 + 0.5, cut to 24, so it lands on 25 to 39.
    int originX = static_cast<int>(cx - (left + right) / 2.0f + 0.5f);
    int originY = static_cast<int>(cy - (top + bottom) / 2.0f + 0.5f);
    penX = 0;
    for (char32_t cp : text) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned row = 0; row < bm.rows; ++row) {
            for (unsigned col = 0; col < bm.width; ++col) {
                // pitch is the distance between rows in bytes and may exceed the width.
                unsigned char a = bm.buffer[static_cast<int>(row) * bm.pitch + static_cast<int>(col)];
                canvas.Blend(originX + penX + g->bitmap_left + static_cast<int>(col),
                             originY - g->bitmap_top + static_cast<int>(row), colour, a / 255.0f);
            }
        }
        penX += static_cast<int>(g->advance.x >> 6);
    }
}
