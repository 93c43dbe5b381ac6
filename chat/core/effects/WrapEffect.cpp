/*
 * Places the text between the two stored markup strings; the parameter never reaches the output,
 * even for effects declared with one.
 */
#include "WrapEffect.h"

#include "BoundedText.h"

BOOL CWrapEffect::Render(char* out, const char* param, const char* text, int outSize) {
    if (!out || !text || outSize <= 0) return FALSE;
    CBoundedText html(out, static_cast<size_t>(outSize));
    html.Append(m_before);
    html.AppendText(text);
    html.Append(m_after);
    return html.Finish();
}
