/*
 * Keeps a markup effect's tag name, cut to fit its fixed array, and writes a text back as
 * bracketed code from it; Render is left to subclasses.
 */
#include "ChatEffect.h"

#include "Gbk.h"

#include <cstdio>

CChatEffect::CChatEffect(const char* name, BOOL decoration, int number, BOOL hasParam)
    : m_decoration(decoration), m_number(number), m_hasParam(hasParam) {
    gbk::CopyBounded(m_name, sizeof m_name, name);
}

void CChatEffect::ToCode(char* out, const char* param, const char* text, int outSize) {
    if (!out || outSize <= 0) return;
    if (!text) text = "";
    // With name b and text hi, a decoration gives [b]hi[/b], or [b =x]hi[/b] when the parameter is
    // x.
    if (!m_decoration)
        gbk::CopyBounded(out, static_cast<size_t>(outSize), text);
    else if (param && *param)
        std::snprintf(out, static_cast<size_t>(outSize), "[%s =%s]%s[/%s]", m_name, param, text, m_name);
    else
        std::snprintf(out, static_cast<size_t>(outSize), "[%s]%s[/%s]", m_name, text, m_name);
}

char* CChatEffect::GetName(char* out, int max) {
    if (out && max > 0) gbk::CopyBounded(out, static_cast<size_t>(max), m_name);
    return out;
}
