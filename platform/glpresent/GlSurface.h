// Where an OpenGL view draws and how its frames reach the screen.
//
// On Windows the view's own DC carries the pixel format and SwapBuffers
// presents. Wine does not show OpenGL drawn into a child window, so there the
// context lives on a hidden top-level window of the view's size and every
// finished frame is read back and put on the view with SetDIBitsToDevice.
#pragma once

#include <windows.h>

class CGlSurface {
public:
    CGlSurface();
    ~CGlSurface();

    // Prepares drawing for `view`. DC() is then the DC on which the caller sets
    // its pixel format and creates its context.
    bool Create(HWND view);
    void Destroy();

    HDC DC() const { return m_drawDC; }
    HWND View() const { return m_view; }
    bool IsOffscreen() const { return m_hidden != nullptr; }

    // Keeps the hidden window the size of the view (call on WM_SIZE).
    void Resize(int width, int height);
    bool MakeCurrent(HGLRC context);
    // Puts the finished frame (the back buffer) on the view.
    void Present();

    // True when running under Wine (ntdll exports wine_get_version).
    static bool RunningUnderWine();

private:
    CGlSurface(const CGlSurface&);
    CGlSurface& operator=(const CGlSurface&);

    HWND m_view;
    HDC m_viewDC;    // the view's DC, released on Destroy
    HWND m_hidden;   // Wine only: the top-level window the context draws on
    HDC m_drawDC;    // DC with the pixel format
    int m_width, m_height;
    void* m_pixels;  // Wine only: read-back buffer
    size_t m_pixelBytes;
};
