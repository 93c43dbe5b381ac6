#include "EffectRegistry.h"

#include "BoundedText.h"
#include "ChatEffect.h"
#include "ChatString.h"
#include "Gbk.h"
#include "effects/BreakEffect.h"
#include "effects/ColorEffect.h"
#include "effects/EmotionEffect.h"
#include "effects/FlashEffect.h"
#include "effects/ImageEffect.h"
#include "effects/LinkEffect.h"
#include "effects/TagEffect.h"
#include "effects/WrapEffect.h"

#include <cstring>
#include <memory>
#include <new>

CEffectRegistry g_effectRegistry;

namespace {

// The decorations' tag names as GBK bytes, so that every build reads the
// same names from a line as the Windows build does.
const char kTagLink[] = "\xB3\xAC\xC1\xB4\xBD\xD3";  // 超链接
const char kTagScroll[] = "\xB9\xF6\xB6\xAF";  // 滚动
const char kTagFly[] = "\xB7\xC9\xCE\xE8";  // 飞舞
const char kTagUpDown[] = "\xC9\xCF\xCF\xC2";  // 上下
const char kTagReflection[] = "\xB5\xB9\xD3\xB0";  // 倒影
const char kTagFlame[] = "\xBB\xF0\xD1\xE6";  // 火焰
const char kTagWeathered[] = "\xB7\xE7\xBB\xAF";  // 风化
const char kTagCarved[] = "\xB5\xF1\xBF\xCC";  // 雕刻
const char kTagMirrored[] = "\xB7\xB4\xD7\xAA";  // 反转
const char kTagUpsideDown[] = "\xB5\xB9\xD7\xAA";  // 倒转
const char kTagWave[] = "\xC7\xFA\xCF\xDF";  // 曲线

const size_t npos = static_cast<size_t>(-1);

// Markup bytes count only where they stand as characters of their own: a
// bracket or an equals sign that is the trail byte of a double-byte
// character is text.
size_t FindByte(const char* text, size_t len, size_t from, char c) { return FindSingleByte(text, len, from, c); }

// The next occurrence of one byte at or after a position that only grows:
// the text behind it does not change, so the answer is kept until passed.
class CByteCursor {
public:
    CByteCursor(const char* text, size_t len, char c) : m_text(text), m_len(len), m_c(c) {}
    size_t From(size_t pos) {
        if (!m_valid || (m_at != npos && m_at < pos)) {
            m_at = FindByte(m_text, m_len, pos, m_c);
            m_valid = true;
        }
        return m_at;
    }

private:
    const char* m_text;
    size_t m_len;
    char m_c;
    size_t m_at = npos;
    bool m_valid = false;
};

// One code as read from the "[" at open: the brackets' places, whether it has
// a parameter, and its name with trailing white space removed.
struct MarkupCode {
    size_t open;
    size_t close;
    size_t rawLen;
    bool hasParam;
    bool closing;
    char name[MARKUP_NAME_MAX + 2];
    const char* EffectName() const { return closing ? name + 1 : name; }
};

// The name part of a code read from open+1: the raw name ends at the "=" when
// there is one at or before the "]".  False when the raw name is too long.
bool ReadName(const char* text, size_t open, size_t rb, size_t eq, MarkupCode* code) {
    code->open = open;
    code->close = rb;
    code->hasParam = eq != npos && eq < rb;
    size_t rawEnd = code->hasParam ? eq : rb;
    code->rawLen = rawEnd - (open + 1);
    if (code->rawLen > MARKUP_NAME_MAX) return false;
    std::memcpy(code->name, text + open + 1, code->rawLen);
    code->name[code->rawLen] = '\0';
    TrimRight(code->name);
    code->closing = code->name[0] == '/';
    return true;
}

}  // namespace

CEffectRegistry::CEffectRegistry() {
    m_effects.InitHashTable(31, FALSE);
    RegisterEffects();
}

CEffectRegistry::~CEffectRegistry() { DeleteAll(); }

void CEffectRegistry::RegisterEffects() {
    static const char* const kMarqueeFly =
        "<marquee height=50 behavior=alternate loop=200 direction=up><marquee behav>";
    CChatEffect* const effects[] = {
        new CTagEffect("i", 2),
        new CTagEffect("u", 4),
        new CTagEffect("b", 3),
        new CColorEffect("color", 6),
        new CWrapEffect("size", FALSE, 5, TRUE, "<font style='font-size:9pt'>", "</font>"),
        new CImageEffect("img", 7),
        new CWrapEffect(kTagScroll, TRUE, 10, FALSE, "<marquee height = 20>", "</marquee>"),
        new CWrapEffect(kTagFly, TRUE, 11, FALSE, kMarqueeFly, "</marquee></marquee>"),
        new CWrapEffect(kTagUpDown, TRUE, 12, FALSE, "<marquee direction=up behavior=alternate height=50>",
                        "</marquee>"),
        new CBreakEffect("br", 9),
        new CLinkEffect(kTagLink, 8),
        new CEmotionEffect("emotion", 1),
        new CWrapEffect(kTagReflection, TRUE, 13, FALSE,
                        "<font style='FILTER: dropshadow(Color=#aaaa00,offx=4,offy=4); HEIGHT: 0px;'>", "</font>"),
        new CWrapEffect(kTagFlame, TRUE, 14, FALSE,
                        "<font style='FILTER: glow(Color=#ffaaaa,Strength=3); HEIGHT: 0px;'>", "</font>"),
        new CWrapEffect(kTagWeathered, TRUE, 15, FALSE,
                        "<font style='FILTER: shadow(Color=#aaaaff,direction=120); HEIGHT: 0px;'>", "</font>"),
        new CWrapEffect(kTagCarved, TRUE, 16, FALSE,
                        "<span style='background:#cccccc'><font style='FILTER: "
                        "dropshadow(Color=#ffffff,offx=1,offy=1); HEIGHT: 0px;'>",
                        "</font></span>"),
        new CWrapEffect(kTagMirrored, TRUE, 17, FALSE, "<font style='FILTER: fliph; HEIGHT: 0px;'>", "</font>"),
        new CWrapEffect(kTagUpsideDown, TRUE, 18, FALSE, "<font style='FILTER: flipv; HEIGHT: 0px;'>", "</font>"),
        new CWrapEffect(kTagWave, TRUE, 19, FALSE, "<font style='FILTER: wave(strength=3); HEIGHT: 0px;'>",
                        "</font>"),
        new CFlashEffect("FLASH", 20),
    };
    for (CChatEffect* effect : effects) {
        char name[CHAT_EFFECT_NAME_SIZE];
        effect->GetName(name, sizeof name);
        CChatEffect** slot = m_effects.Insert(name);
        if (!slot || !m_names.AddTail(name)) {
            if (slot) m_effects.RemoveKey(name);
            effect->Release();
            continue;
        }
        *slot = effect;
    }
}

DWORD CEffectRegistry::IsEffectAllowed(const char* name, const ChatRights* rights) const {
    if (!name || !rights) return 0;
    CChatEffect* const* effect = m_effects.Find(name);
    if (!effect || !*effect) return 0;
    return rights->Allows((*effect)->GetNumber());
}

BOOL CEffectRegistry::FindEffect(const char* name, CChatEffect** out) const {
    if (!name || !*name) return FALSE;
    CChatEffect* const* effect = m_effects.Find(name);
    if (!effect || !*effect) return FALSE;
    if (out) *out = *effect;
    return TRUE;
}

MYPOSITION CEffectRegistry::GetFirstPosition() const { return m_names.GetHeadPosition(); }

BOOL CEffectRegistry::GetNextEffect(MYPOSITION& pos, CChatEffect** out) const {
    if (!pos) return FALSE;
    const std::string& name = m_names.GetNext(pos);
    return FindEffect(name.c_str(), out);
}

void CEffectRegistry::DeleteAll() {
    for (MYPOSITION pos = m_names.GetHeadPosition(); pos;) {
        const std::string& name = m_names.GetNext(pos);
        if (CChatEffect** effect = m_effects.Find(name)) {
            if (*effect) (*effect)->Release();
            *effect = nullptr;
        }
    }
    m_effects.RemoveAll();
    m_names.RemoveAll();
}

void CEffectRegistry::StripDisallowedTags(char* text, const ChatRights* rights, int capacity) const {
    if (!text || capacity <= 0) return;
    size_t pos = 0;
    for (;;) {
        size_t len = strnlen(text, static_cast<size_t>(capacity));
        if (len >= static_cast<size_t>(capacity)) return;
        size_t open = FindByte(text, len, pos, '[');
        if (open == npos) return;
        pos = open + 1;
        size_t rb = FindByte(text, len, pos, ']');
        size_t eq = FindByte(text, len, pos, '=');
        size_t nb = FindByte(text, len, pos, '[');
        if (nb != npos && (nb < rb || (eq != npos && nb < eq))) continue;
        if (rb == npos) return;
        MarkupCode code;
        if (!ReadName(text, open, rb, eq, &code)) return;
        size_t codeLen = rb - open + 1;
        if (codeLen > MARKUP_CODE_MAX) return;
        if (IsEffectAllowed(code.EffectName(), rights)) continue;
        std::string codeText(text + open, codeLen);
        if (ReplaceAllWhole(text, codeText.c_str(), "", capacity) == 0) continue;
        // The removal may have joined text into a new code: read again from
        // a code's length before, at the start of a character.
        pos = CharStartAtOrBefore(text, pos > codeLen ? pos - codeLen : 0);
    }
}

namespace {

// Turns "&sfst;" into "[" and "&sfed;" into "]" while copying src[0, n) to
// dst (which may be src: the text only shrinks), terminated.
void RestoreTypedBrackets(const char* src, size_t n, char* dst) {
    size_t w = 0;
    for (size_t r = 0; r < n;) {
        const void* amp = std::memchr(src + r, '&', n - r);
        size_t plain = amp ? static_cast<size_t>(static_cast<const char*>(amp) - src) - r : n - r;
        if (plain) {
            if (dst + w != src + r) std::memmove(dst + w, src + r, plain);
            w += plain;
            r += plain;
            if (r == n) break;
        }
        if (n - r >= 6 && std::memcmp(src + r, "&sfst;", 6) == 0) {
            dst[w++] = '[';
            r += 6;
        } else if (n - r >= 6 && std::memcmp(src + r, "&sfed;", 6) == 0) {
            dst[w++] = ']';
            r += 6;
        } else {
            dst[w++] = src[r++];
        }
    }
    dst[w] = '\0';
}

}  // namespace

void CEffectRegistry::Decode(char* text, const ChatRights* rights, int capacity) const {
    if (!text || capacity <= 0) return;
    Decode(text, strnlen(text, static_cast<size_t>(capacity)), rights, capacity);
}

void CEffectRegistry::Decode(char* text, size_t len, const ChatRights* rights, int capacity) const {
    if (!text || capacity <= 0) return;
    const size_t cap = static_cast<size_t>(capacity);
    if (len >= cap) return;
    // Most lines hold no code at all.
    if (!std::memchr(text, '[', len)) {
        if (std::memchr(text, '&', len)) RestoreTypedBrackets(text, len, text);
        return;
    }

    // The converted text is built in out while the input is read once; the
    // codes still open point into out.  Every conversion is kept only when
    // out and the unread input fit the caller's capacity, so out never holds
    // more than capacity bytes.
    char inlineOut[2048];
    std::unique_ptr<char[]> heapOut;
    char* out = inlineOut;
    if (cap > sizeof inlineOut) {
        heapOut.reset(new (std::nothrow) char[cap]);
        if (!heapOut) return;  // memory short: the text stays as it was
        out = heapOut.get();
    }
    size_t outLen = 0;

    struct OpenCode {
        size_t start;
        size_t rawLen;
        bool hasParam;
        char name[MARKUP_NAME_MAX + 2];
    };
    OpenCode stack[MARKUP_OPEN_MAX];
    int depth = 0;
    char html[MARKUP_HTML_SIZE];
    char param[MARKUP_PARAM_MAX + 1];

    CByteCursor nextOpen(text, len, '['), nextClose(text, len, ']'), nextEq(text, len, '=');
    size_t in = 0;  // input read up to here; everything before is in out
    bool cut = false;
    for (;;) {
        size_t open = nextOpen.From(in);
        if (open == npos) break;
        std::memcpy(out + outLen, text + in, open + 1 - in);
        outLen += open + 1 - in;
        in = open + 1;
        size_t rb = nextClose.From(in);
        size_t eq = nextEq.From(in);
        size_t nb = nextOpen.From(in);
        if (eq != npos && nb != npos && nb < eq && nb < rb) continue;
        if (rb == npos) break;
        MarkupCode code;
        if (!ReadName(text, open, rb, eq, &code)) break;
        if (!IsEffectAllowed(code.EffectName(), rights)) continue;

        if (!code.closing) {
            if (depth == MARKUP_OPEN_MAX) {
                cut = true;
                break;
            }
            OpenCode& o = stack[depth++];
            o.start = outLen - 1;
            o.rawLen = code.rawLen;
            o.hasParam = code.hasParam;
            std::memcpy(o.name, code.name, sizeof o.name);
            continue;
        }

        int k = depth - 1;
        while (k >= 0 && std::strcmp(stack[k].name, code.name + 1) != 0) --k;
        if (k < 0) continue;
        depth = k + 1;  // codes opened inside the pair stay as text
        const OpenCode& o = stack[k];

        // The segment runs from the opening "[" (out[o.start]) through the
        // closing code, whose "[" ends out and whose name and "]" are still
        // in the input.
        const size_t segLen = outLen - o.start + (rb - open);
        if (segLen > MARKUP_SEGMENT_MAX) break;
        const size_t closeAt = outLen - 1;  // the closing "["
        size_t innerAt = o.start + 1 + o.rawLen + 1;
        param[0] = '\0';
        if (o.hasParam) {
            // The parameter ends at the first "]" behind the "="; when that is
            // the closing code's own, there is no inner text.
            const size_t eqAt = o.start + 1 + o.rawLen;
            size_t pe = FindByte(out, outLen, eqAt + 1, ']');
            if (pe == npos) pe = closeAt + (rb - open);  // the closing code's "]"
            if (pe - (eqAt + 1) > MARKUP_PARAM_MAX) break;
            if (pe < outLen) {
                std::memcpy(param, out + eqAt + 1, pe - (eqAt + 1));
                param[pe - (eqAt + 1)] = '\0';
            }
            innerAt = pe + 1;
        }
        if (innerAt > closeAt) continue;  // the opening code's "]" is the closing code's

        char lowered[MARKUP_NAME_MAX + 2];
        std::memcpy(lowered, code.name + 1, sizeof lowered - 1);
        lowered[sizeof lowered - 1] = '\0';
        gbk::LowerAscii(lowered, std::strlen(lowered));
        CChatEffect* effect = nullptr;
        if (!FindEffect(lowered, &effect)) continue;  // FLASH is never rendered here

        depth = k;
        out[closeAt] = '\0';  // ends the inner text for the effect
        const BOOL rendered = effect->Render(html, param, out + innerAt, sizeof html);
        out[closeAt] = '[';
        if (!rendered) continue;
        size_t htmlLen = std::strlen(html);
        if (o.start + htmlLen + (len - (rb + 1)) >= cap) continue;
        std::memcpy(out + o.start, html, htmlLen);
        outLen = o.start + htmlLen;
        in = rb + 1;
    }
    if (!cut) {
        std::memcpy(out + outLen, text + in, len - in);
        outLen += len - in;
    }

    // Typed brackets come back only now, so they never act as codes.
    RestoreTypedBrackets(out, outLen, text);
}
