/*
 * Writes the effect's own name as a lone opening tag; text and parameter are ignored, though a
 * null text is refused.
 */
#include "BreakEffect.h"

#include "BoundedText.h"

BOOL CBreakEffect::Render(char* out, const char* param, const char* text, int outSize) {
    if (!out || !text || outSize <= 0) return FALSE;
    CBoundedText html(out, static_cast<size_t>(outSize));
    html.AppendChar('<');
    html.Append(m_name);
    html.AppendChar('>');
    return html.Finish();
}
