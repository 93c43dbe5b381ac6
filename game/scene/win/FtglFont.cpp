/*
 * Opens the game's bitmap font and adapts FTGL to the IFont interface. The caller of OpenGameFont
 * owns the returned font and must keep it alive while a CFtglFont is attached to it.
 */
#include "FtglFont.h"

#include <windows.h>

#include <GL/gl.h>

#include <FTGL/ftgl.h>

#include <cstdio>

FTFont* OpenGameFont() {
    char windows[MAX_PATH] = {};
    UINT n = GetWindowsDirectoryA(windows, sizeof windows);
    // A result as large as the buffer means that the path did not fit.
    if (n == 0 || n >= sizeof windows) return nullptr;
    char path[MAX_PATH + 32];
    std::snprintf(path, sizeof path, "%s\\FONTS\\simsun.ttc", windows);
    FTFont* font = new FTGLBitmapFont(path);
    if (font->Error()) {
        delete font;
        return nullptr;
    }
    font->FaceSize(10, 72);
    return font;
}

void CFtglFont::Attach(FTFont* font) {
    m_font = font;
    // Zero sizes match no accepted request, so the first FaceSize after attaching always reaches
    // the new font.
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
