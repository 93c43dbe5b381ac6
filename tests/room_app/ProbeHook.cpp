// The side panel probe's hands inside a running Brevant.exe, for what works
// only in the window's own process here: WM_PRINT needs a device context of
// that process and GetScrollInfo reads only that process's windows. The probe
// hooks the program's UI thread with this library (WH_GETMESSAGE) and posts
// it the message "BrevantProbeHook"; taken from the queue, the hook answers
// the request in the shared block (ProbeHookBlock.h).
#include <windows.h>

#include <cstring>

#include "ProbeHookBlock.h"

namespace {

// The window's client area at the picture's origin, then each visible
// child over it at its place (WM_PRINT draws neither frames nor children
// here, so the client and the children are printed one by one).
void PrintClient(HWND w, HDC dc, POINT at) {
    POINT old;
    SetViewportOrgEx(dc, at.x, at.y, &old);
    SendMessageA(w, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
    for (HWND child = GetWindow(w, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        POINT corner = {0, 0};
        ClientToScreen(child, &corner);
        ScreenToClient(w, &corner);
        PrintClient(child, dc, POINT{at.x + corner.x, at.y + corner.y});
    }
}

void Print(HWND w, ProbeHookBlock* block) {
    RECT r;
    if (!GetClientRect(w, &r)) return;
    int width = r.right, height = r.bottom;
    if (width <= 0 || height <= 0 || static_cast<size_t>(width) * height > kProbeMaxPixels) return;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP picture = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (dc && picture && bits) {
        HGDIOBJ old = SelectObject(dc, picture);
        PrintClient(w, dc, POINT{0, 0});
        GdiFlush();
        std::memcpy(block->pixels, bits, static_cast<size_t>(width) * height * 4);
        SelectObject(dc, old);
        block->width = width;
        block->height = height;
    }
    if (picture) DeleteObject(picture);
    if (dc) DeleteDC(dc);
}

void Answer(ProbeHookBlock* block) {
    HWND w = reinterpret_cast<HWND>(static_cast<UINT_PTR>(block->window));
    if (!IsWindow(w)) return;
    if (block->request == kProbePrint) {
        Print(w, block);
    } else if (block->request == kProbeScrollInfo) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        block->ok = GetScrollInfo(w, SB_VERT, &info) ? 1 : 0;
        block->min = info.nMin;
        block->max = info.nMax;
        block->page = static_cast<int>(info.nPage);
        block->pos = info.nPos;
    }
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeHookProc(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT request = RegisterWindowMessageA(kProbeHookMessage);
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && msg->message == request) {
        msg->message = WM_NULL;  // meant for nobody else
        HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kProbeHookMapping);
        void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ProbeHookBlock)) : nullptr;
        if (view) {
            ProbeHookBlock* block = static_cast<ProbeHookBlock*>(view);
            Answer(block);
            block->done = 1;
            UnmapViewOfFile(view);
        }
        if (mapping) CloseHandle(mapping);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
