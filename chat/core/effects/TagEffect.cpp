/*
 * Encloses the text in an opening and a closing tag made from m_name, which enters the markup as
 * it stands; the parameter is ignored.
 */
#include "TagEffect.h"

#include "BoundedText.h"

BOOL CTagEffect::Render(char* out, const char* param, const char* text, int outSize) {
    if (!out || !text || outSize <= 0) return FALSE;
    CBoundedText html(out, static_cast<size_t>(outSize));
    html.AppendChar('<');
    html.Append(m_name);
    html.AppendChar('>');
    html.AppendText(text);
    html.Append("</");
    html.Append(m_name);
    html.AppendChar('>');
    return html.Finish();
}
