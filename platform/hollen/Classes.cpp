// Exported classes of the platform library. Their bodies report failure
// until the emotion phrases and the bitmaps are built; the server link is
// in GameLink.cpp.
#define HOLLEN_BUILD
#include "Hollen.h"

#include <cstring>

CGetEmotion::CGetEmotion() : m_local(0) { m_myName[0] = '\0'; }
CGetEmotion::~CGetEmotion() {}
void CGetEmotion::SetMyName(const char* name) {
    m_myName[0] = '\0';
    if (name) {
        std::strncpy(m_myName, name, sizeof m_myName - 1);
        m_myName[sizeof m_myName - 1] = '\0';
    }
}
int CGetEmotion::GetEmotion(const char*, const char*, char* out) {
    if (out) out[0] = '\0';
    m_local = 0;
    return 0;
}
int CGetEmotion::IsLocalMessage() { return m_local; }

CImage::CImage() : m_bitmap(nullptr) {}
CImage::~CImage() {
    if (m_bitmap) DeleteObject(m_bitmap);
}
int CImage::LoadBitmapA(unsigned, HINSTANCE) { return 0; }
void CImage::TransDraw(CDC*, COLORREF, int, int, int, int, int, int) {}
void CImage::TitleDrawImage(CDC*, int, int, int, int) {}
