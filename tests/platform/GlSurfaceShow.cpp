// An OpenGL view two levels inside a frame (frame > child > view, as the game
// view sits in the splitter) cleared to a known colour through CGlSurface.
// Prints the view's centre in screen coordinates, then keeps presenting until
// it is ended.
#include "GlSurface.h"

#include <GL/gl.h>

#include <cstdio>

namespace {

// Builds three nested windows of one class, attaches a CGlSurface to the innermost and gives it a
// pixel format and a GL context, in that order. After printing where to look, it clears and
// presents in a loop while handling window messages. It ends when the frame is destroyed or after
// a minute, and any failed setup step prints an error and returns 1.
LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The child windows use this procedure too, so only the window without a parent may end the
    // message loop.
    if (m == WM_DESTROY && !GetParent(w)) PostQuitMessage(0);
    return DefWindowProcA(w, m, wp, lp);
}

}  // namespace

int main() {
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "GlSurfaceShow";
    RegisterClassA(&wc);

    HWND frame = CreateWindowA("GlSurfaceShow", "GL surface", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               60, 40, 640, 480, nullptr, nullptr, inst, nullptr);
    HWND pane = CreateWindowA("GlSurfaceShow", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 500,
                              380, frame, nullptr, inst, nullptr);
    HWND view = CreateWindowA("GlSurfaceShow", "", WS_CHILD | WS_VISIBLE, 30, 30, 320, 240, pane, nullptr,
                              inst, nullptr);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);

    CGlSurface surface;
    if (!surface.Create(view)) {
        std::printf("error create\n");
        return 1;
    }
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 16;
    int format = ChoosePixelFormat(surface.DC(), &pfd);
    // wglCreateContext needs a device context whose pixel format is already set.
    if (!format || !SetPixelFormat(surface.DC(), format, &pfd)) {
        std::printf("error pixelformat\n");
        return 1;
    }
    HGLRC rc = wglCreateContext(surface.DC());
    if (!rc || !surface.MakeCurrent(rc)) {
        std::printf("error context\n");
        return 1;
    }
    surface.Resize(320, 240);
    glViewport(0, 0, 320, 240);

    POINT centre = {160, 120};
    ClientToScreen(view, &centre);
    std::printf("centre %ld %ld offscreen %d\n", centre.x, centre.y, surface.IsOffscreen() ? 1 : 0);
    // Output to a pipe is buffered, so without the flush a reader would not get the line while the
    // loop runs.
    std::fflush(stdout);

    // The unsigned difference stays right even when the tick counter wraps to zero.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return 0;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        glClearColor(0.2f, 0.8f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        surface.Present();
        Sleep(20);
    }
    // The context is released from the thread before it is deleted.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
    return 0;
}
