// The Win32 names that portable code uses.  On Windows they come from the
// real headers; natively they map to fixed-width types of the same size
// (DWORD and COLORREF are 32 bits, never `unsigned long`).
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <unknwn.h>
#else
#include <cstddef>
#include <cstdint>
#include <cstring>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
// Stays 32 bits even where the native long has 64, as on most 64-bit Unix systems.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t BOOL;
typedef int32_t HRESULT;
typedef uint32_t COLORREF;
// The message parameters are as wide as a pointer, so a pointer cast to one and back survives.
typedef intptr_t LPARAM;
typedef uintptr_t WPARAM;
typedef intptr_t LRESULT;
typedef char CHAR;
typedef wchar_t WCHAR;

// Handles are opaque in portable code.
typedef struct HWND__* HWND;
// Each struct tag is a type of its own, so passing an HDC where an HINSTANCE is wanted does not
// compile.
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HDC__* HDC;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define MAX_PATH 260

#define S_OK ((HRESULT)0)
// A success code that is not zero: SUCCEEDED accepts it, and only a comparison with S_OK tells the
// two apart.
#define S_FALSE ((HRESULT)1)
// The cast to a signed 32-bit type turns the set top bit into a negative number, which is what
// FAILED tests.
#define E_NOTIMPL ((HRESULT)0x80004001u)
#define E_NOINTERFACE ((HRESULT)0x80004002u)
#define E_POINTER ((HRESULT)0x80004003u)
#define E_FAIL ((HRESULT)0x80004005u)
#define E_OUTOFMEMORY ((HRESULT)0x8007000Eu)
#define E_INVALIDARG ((HRESULT)0x80070057u)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

// Red is the lowest byte: RGB(1, 2, 3) is 0x00030201. Each part is cut to a byte, so 256 becomes
// 0.
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
#define LOBYTE(w) ((BYTE)((w) & 0xff))
#define HIBYTE(w) ((BYTE)(((w) >> 8) & 0xff))
#define LOWORD(l) ((WORD)((l) & 0xffff))
#define HIWORD(l) ((WORD)(((l) >> 16) & 0xffff))

#define STDMETHODCALLTYPE
#define STDMETHOD(name) virtual HRESULT STDMETHODCALLTYPE name
#define STDMETHOD_(type, name) virtual type STDMETHODCALLTYPE name

// The fields add up to 4 + 2 + 2 + 8 = 16 bytes without padding, which lets operator== compare
// whole structs with memcmp.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef const IID& REFIID;
typedef const GUID& REFGUID;
inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline BOOL IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)

// COM fixes the order of these three methods in the vtable, so they must not be rearranged.
struct IUnknown {
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) = 0;
    STDMETHOD_(ULONG, AddRef)() = 0;
    STDMETHOD_(ULONG, Release)() = 0;
};
extern const IID IID_IUnknown;
#endif

// Stands outside the #ifdef, so the Windows headers and the native typedefs are both checked.
static_assert(sizeof(DWORD) == 4 && sizeof(COLORREF) == 4 && sizeof(WORD) == 2, "Win32 sizes");
static_assert(sizeof(GUID) == 16, "GUID is 16 bytes");
