/*
 * Builds a Flash movie element of fixed size with the text as the movie's address; the parameter
 * is unused.
 */
#include "FlashEffect.h"

#include "BoundedText.h"

#include <cstring>

BOOL CFlashEffect::Render(char* out, const char* param, const char* text, int outSize) {
    if (!out || !text || outSize <= 0) return FALSE;
    size_t len = std::strlen(text);
    CBoundedText html(out, static_cast<size_t>(outSize));
    html.Append(
        "<object classid='clsid:D27CDB6E-AE6D-11cf-96B8-444553540000' "
        "codebase='http://plugins.flash.invalid/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0' "
        "width='170' height='160'><param name=movie value='");
    // The address goes in twice, here for the object and below for the nested embed, so both must
    // change together. Each stands in single quotes, hence the attribute form of append.
    html.AppendAttrValue(text, len);
    html.Append("'>\t\t\t\t<param name=quality value=high><embed src='");
    html.AppendAttrValue(text, len);
    html.Append(
        "' quality=high pluginspage='http://plugins.flash.invalid/shockwave/download/"
        "index.cgi?P1_Prod_Version=ShockwaveFlash' type='application/x-shockwave-flash' "
        "width='170' height='160'>\t\t\t\t</embed> </object>");
    return html.Finish();
}
