// Text drawn into a canvas with FreeType (the CJK font draws the captions).
#pragma once

#include "Canvas.h"

#include <string>

class TextPainter {
public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False with a message in Error() when the font cannot be opened.
    bool Open(const std::string& fontPath);
    const std::string& Error() const { return m_error; }

    // UTF-8 text centred on (cx, cy), `pixels` high.
    void DrawCentred(Canvas& canvas, const std::string& utf8, float cx, float cy, int pixels, Colour colour);

private:
    struct Impl;
    Impl* m_impl;
    std::string m_error;
};
