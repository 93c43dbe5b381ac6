#include "FtglFont.h"

#include <windows.h>

#include <GL/gl.h>

#include <FTGL/ftgl.h>

void CFtglFont::Attach(FTFont* font) {
    m_font = font;
    m_size = m_resolution = 0;
}

void CFtglFont::FaceSize(int size, int resolution) {
    if (!m_font || size <= 0 || (size == m_size && resolution == m_resolution))
        return;
    m_font->FaceSize(static_cast<unsigned>(size), static_cast<unsigned>(resolution));
    m_size = size;
    m_resolution = resolution;
}

void CFtglFont::Render(const wchar_t* text) {
    if (m_font && text)
        m_font->Render(text);
}

void CFtglFont::Render(const char* text) {
    if (m_font && text)
        m_font->Render(text);
}
