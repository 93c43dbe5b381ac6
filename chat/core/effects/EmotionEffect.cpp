/*
 * Puts a fixed picture in front of the text; the parameter is ignored, and %local_directory% is
 * written out literally.
 */
#include "EmotionEffect.h"

#include "BoundedText.h"

BOOL CEmotionEffect::Render(char* out, const char* param, const char* text, int outSize) {
    if (!out || !text || outSize <= 0) return FALSE;
    CBoundedText html(out, static_cast<size_t>(outSize));
    html.Append("<img src = 'file://%local_directory%/images/emotion.gif'>");
    html.AppendText(text);
    return html.Finish();
}
