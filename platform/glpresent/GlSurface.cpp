/*
 * Gives an OpenGL view a DC to draw on and brings finished frames to the screen. Create picks one
 * of two paths: the view's own DC, where Present merely swaps, or under Wine a hidden window,
 * whose back buffer Present copies to the view. Whether m_hidden is set decides the path in the
 * other methods. Create must succeed before MakeCurrent or Present has any effect.
 */
#include "GlSurface.h"

#include <GL/gl.h>

#include <cstdlib>

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace {

const char kHiddenClass[] = "BrevantGlSurface";

ATOM RegisterHiddenClass(HINSTANCE instance) {
    static ATOM atom = 0;
    if (atom) return atom;
    WNDCLASSA wc = {};
    // A private DC keeps its pixel format for the window's lifetime.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = kHiddenClass;
    // A failed registration leaves atom 0, so the next call tries again.
    atom = RegisterClassA(&wc);
    return atom;
}

}  // namespace

CGlSurface::CGlSurface()
    : m_view(nullptr), m_viewDC(nullptr), m_hidden(nullptr), m_drawDC(nullptr), m_width(0),
      m_height(0), m_pixels(nullptr), m_pixelBytes(0) {}

CGlSurface::~CGlSurface() { Destroy(); }

bool CGlSurface::RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool CGlSurface::Create(HWND view) {
    // Lets the object be reused for another view. When a later step fails, what was already
    // acquired stays in the members until Destroy releases it.
    Destroy();
    if (!view) return false;
    m_view = view;
    m_viewDC = GetDC(view);
    if (!m_viewDC) return false;
    RECT rc;
    GetClientRect(view, &rc);
    m_width = rc.right - rc.left;
    m_height = rc.bottom - rc.top;
    if (!RunningUnderWine()) {
        m_drawDC = m_viewDC;
        return true;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterHiddenClass(instance)) return false;
    m_hidden = CreateWindowExA(WS_EX_TOOLWINDOW, kHiddenClass, "", WS_POPUP, 0, 0,
                               m_width > 0 ? m_width : 1, m_height > 0 ? m_height : 1, nullptr,
                               nullptr, instance, nullptr);
    if (!m_hidden) return false;
    m_drawDC = GetDC(m_hidden);
    return m_drawDC != nullptr;
}

void CGlSurface::Destroy() {
    // Without a hidden window m_drawDC is the same handle as m_viewDC, so it is released just
    // once, through the view.
    if (m_hidden) {
        if (m_drawDC) ReleaseDC(m_hidden, m_drawDC);
        DestroyWindow(m_hidden);
        m_hidden = nullptr;
    }
    if (m_viewDC && m_view) ReleaseDC(m_view, m_viewDC);
    m_viewDC = nullptr;
    m_drawDC = nullptr;
    m_view = nullptr;
    std::free(m_pixels);
    m_pixels = nullptr;
    m_pixelBytes = 0;
}

void CGlSurface::Resize(int width, int height) {
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    if (m_hidden)
        SetWindowPos(m_hidden, nullptr, 0, 0, m_width > 0 ? m_width : 1, m_height > 0 ? m_height : 1,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CGlSurface::MakeCurrent(HGLRC context) { return m_drawDC && wglMakeCurrent(m_drawDC, context); }

void CGlSurface::Present() {
    if (!m_drawDC) return;
    if (!m_hidden) {
        SwapBuffers(m_drawDC);
        return;
    }
    if (m_width > 0 && m_height > 0) {
        size_t bytes = static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4;
        // The buffer only grows. If realloc fails, the old block remains valid and owned, and this
        // frame is dropped without a swap.
        if (bytes > m_pixelBytes) {
            void* grown = std::realloc(m_pixels, bytes);
            if (!grown) return;
            m_pixels = grown;
            m_pixelBytes = bytes;
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadBuffer(GL_BACK);
        // Needs the caller's context to be current. BGRA is the byte order of a 32-bit BI_RGB
        // bitmap, and 4-byte pixels leave no row padding on either side.
        glReadPixels(0, 0, m_width, m_height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, m_pixels);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = m_width;
        bi.bmiHeader.biHeight = m_height;  // bottom-up, as OpenGL reads
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(m_viewDC, 0, 0, m_width, m_height, 0, 0, 0, m_height, m_pixels, &bi,
                          DIB_RGB_COLORS);
    }
    // Comes after the read-back, because a swap leaves the back buffer's contents undefined.
    SwapBuffers(m_drawDC);
}
