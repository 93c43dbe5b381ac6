// Device-context wrappers: a plain handle, and the paint and client DCs that
// release themselves.
#pragma once

#include <windows.h>

class CWnd;

// The base never releases m_hDC: an attached handle stays the caller's to free, and only the
// derived classes give back their own.
class CDC {
public:
    HDC m_hDC = nullptr;

    CDC() {}
    virtual ~CDC() {}
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    void Attach(HDC dc) { m_hDC = dc; }
    HDC Detach() {
        HDC dc = m_hDC;
        m_hDC = nullptr;
        return dc;
    }
    void FillSolidRect(const RECT& r, COLORREF colour);
    BOOL DrawEdge(RECT& r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, &r, edge, flags); }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }

private:
    // Private because a copied paint or client DC would release the same handle twice.
    CDC(const CDC&);
    CDC& operator=(const CDC&);
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // Filled by BeginPaint and needed again by EndPaint; rcPaint bounds the area to redraw.
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};
