/*
 * Scans a line of HTML twice. The first pass pairs double-byte characters and rejects a lead byte
 * that would swallow markup; the second walks the tags byte by byte and checks each against tables
 * of allowed elements, attributes and styles. Values then go through checks that depend on the
 * attribute's name, with addresses first reduced to what a browser would read. The first failure
 * ends the judgement, and its reason and byte offset travel back through Fail.
 */
#include "HtmlOracle.h"

#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace {

// An element that may appear and the attributes it may carry. The list begins and ends with a
// blank, so a search for " name " matches whole names only; a lone " " allows no attribute.
struct TagRule {
    const char* name;
    const char* attrs;  // blank-separated
};

// The elements and attributes of the effects, the channel and the manager.
const TagRule kTags[] = {
    {"font", " color style "},
    {"b", " "},
    {"i", " "},
    {"u", " "},
    {"br", " "},
    {"span", " style "},
    {"img", " src "},
    {"a", " style href target "},
    {"marquee", " height behavior loop direction behav "},
    {"object", " classid codebase width height "},
    {"param", " name value "},
    {"embed", " src quality pluginspage type width height "},
};

// Every style a template writes.
const char* const kStyles[] = {
    "font-size:9pt",
    "text-decoration:none",
    "background:#cccccc",
    "FILTER: dropshadow(Color=#aaaa00,offx=4,offy=4); HEIGHT: 0px;",
    "FILTER: glow(Color=#ffaaaa,Strength=3); HEIGHT: 0px;",
    "FILTER: shadow(Color=#aaaaff,direction=120); HEIGHT: 0px;",
    "FILTER: dropshadow(Color=#ffffff,offx=1,offy=1); HEIGHT: 0px;",
    "FILTER: fliph; HEIGHT: 0px;",
    "FILTER: flipv; HEIGHT: 0px;",
    "FILTER: wave(strength=3); HEIGHT: 0px;",
};

// The cast matters: tolower is undefined for negative values, which bytes above 0x7F are where
// char is signed.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An address as a browser reads it: character references decoded, leading
// blanks and control characters dropped, tabs and line ends inside ignored.
std::string AddressAsRead(const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(v[i]);
        // Decodes numeric references, decimal or hex: "&#106;" and "&#x6A;" both give "j". Without
        // digits the "&" stays as it is.
        if (c == '&' && i + 1 < v.size() && v[i + 1] == '#') {
            size_t j = i + 2;
            bool hex = j < v.size() && (v[j] == 'x' || v[j] == 'X');
            if (hex) ++j;
            unsigned long code = 0;
            size_t digits = 0;
            while (j < v.size() && (hex ? std::isxdigit(static_cast<unsigned char>(v[j]))
                                        : std::isdigit(static_cast<unsigned char>(v[j])))) {
                code = code * (hex ? 16 : 10) + static_cast<unsigned long>(std::isdigit(static_cast<unsigned char>(v[j]))
                                                                                ? v[j] - '0'
                                                                                : std::tolower(v[j]) - 'a' + 10);
                // Capping at each digit keeps a long run of digits from overflowing code and
                // wrapping round to a harmless-looking character.
                if (code > 0x10FFFF) code = 0x10FFFF;
                ++j, ++digits;
            }
            if (digits) {
                if (j < v.size() && v[j] == ';') ++j;
                // Schemes are plain ASCII, so a larger code only has to become something that
                // matches none of them.
                c = code < 128 ? static_cast<unsigned char>(code) : '?';
                // Leaves i on the reference's last byte, because the loop's own ++i moves on.
                i = j - 1;
            }
        }
        // Tested after decoding, so a blank written as a reference goes too: "java&#9;script:"
        // reads as "javascript:".
        if (c == '\t' || c == '\n' || c == '\r') continue;
        if (out.empty() && c <= ' ') continue;
        out += static_cast<char>(c);
    }
    return Lower(out);
}

// Accepts "#" with exactly six hex digits, or a word of letters such as "red"; an empty value
// fails.
bool IsColourValue(const std::string& v) {
    if (v.empty()) return false;
    if (v[0] == '#') {
        if (v.size() != 7) return false;
        for (size_t i = 1; i < 7; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
        return true;
    }
    for (char c : v)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

// Returns false in every case, so a check can report and reject in one return statement. A null
// why drops the message.
bool Fail(std::string* why, const std::string& what, size_t at) {
    if (why) *why = what + " at byte " + std::to_string(at);
    return false;
}

// Script addresses are refused in whatever attribute they stand, before the rules for single
// names. Addresses are compared as read, but style, color and target as written, so a style that
// differs from its template by one blank or capital fails.
bool JudgeAttribute(const std::string& tag, const std::string& name, const std::string& value, size_t at,
                    std::string* why) {
    if (name.size() >= 2 && Lower(name.substr(0, 2)) == "on") return Fail(why, "event handler " + name, at);
    std::string read = AddressAsRead(value);
    if (read.compare(0, 11, "javascript:") == 0 || read.compare(0, 9, "vbscript:") == 0)
        return Fail(why, "script address in " + name, at);
    if (name == "style") {
        for (const char* s : kStyles)
            if (value == s) return true;
        return Fail(why, "style not of a template: " + value, at);
    }
    if (name == "color" && !IsColourValue(value)) return Fail(why, "colour not of a template: " + value, at);
    if (name == "href" && read.compare(0, 7, "http://") != 0 && read.compare(0, 11, "chatsink://") != 0)
        return Fail(why, "link address not of a template: " + value, at);
    if (tag == "img" && name == "src" && read.compare(0, 7, "file://") != 0)
        return Fail(why, "picture address not of a template: " + value, at);
    if (name == "target" && value != "_blank") return Fail(why, "link target not of a template", at);
    return true;
}

// A browser showing a double-byte page pairs a lead byte with whatever
// follows it.  A lead byte before an angle bracket swallows it, one before a
// quote inside a tag swallows the quote that ends or begins a value, and one
// at the end pairs with the next line's first byte.  (In text a quote means
// nothing.)
bool WholeCharacters(const std::string& html, std::string* why) {
    const size_t n = html.size();
    bool inTag = false;
    char quote = 0;  // the quote of the value being read in a tag
    for (size_t i = 0; i < n; ++i) {
        char c = html[i];
        unsigned char u = static_cast<unsigned char>(c);
        // The lead bytes of GBK.
        if (u >= 0x81 && u <= 0xFE) {
            if (i + 1 == n) return Fail(why, "line ends with a lone lead byte", i);
            char next = html[i + 1];
            if (next == '<' || next == '>' || (inTag && (next == '\'' || next == '"')))
                return Fail(why, std::string("lead byte swallows ") + next, i);
            // The trail byte is skipped so that it is not taken for a lead byte itself. Thus B0 B0
            // "<" passes as one character and a tag, while B0 B0 B0 "<" fails: the third B0 would
            // swallow the bracket.
            ++i;
            continue;
        }
        // Inside a quoted value only the same quote counts, so a ">" there does not end the tag.
        if (quote) {
            if (c == quote) quote = 0;
        } else if (inTag) {
            if (c == '\'' || c == '"') quote = c;
            if (c == '>') inTag = false;
        } else if (c == '<') {
            inTag = true;
        }
    }
    return true;
}

}  // namespace

// WholeCharacters has to pass first: the scan below looks at single bytes, which is what a browser
// sees only when no lead byte takes a quote or bracket with it.
bool JudgeChatHtml(const std::string& html, std::string* why) {
    if (!WholeCharacters(html, why)) return false;
    const size_t n = html.size();
    for (size_t i = 0; i < n; ++i) {
        if (html[i] != '<') continue;
        // Keeps the position of "<" for messages while i moves past it.
        size_t at = i++;
        bool closing = i < n && html[i] == '/';
        if (closing) ++i;
        size_t nameStart = i;
        while (i < n && std::isalpha(static_cast<unsigned char>(html[i]))) ++i;
        // Only letters make up the name, so "<!--" or "< b" yields an empty one, which no rule
        // matches.
        std::string tag = Lower(html.substr(nameStart, i - nameStart));
        const TagRule* rule = nullptr;
        for (const TagRule& r : kTags)
            if (tag == r.name) rule = &r;
        if (!rule) return Fail(why, "element not of a template: <" + html.substr(nameStart, 12), at);
        std::set<std::string> seen;
        for (;;) {
            while (i < n && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
            if (i >= n) return Fail(why, "unterminated tag <" + tag, at);
            // i stays on ">", and the outer loop steps over it.
            if (html[i] == '>') break;
            if (closing) return Fail(why, "attribute on a closing tag </" + tag, at);
            size_t an = i;
            while (i < n && (std::isalpha(static_cast<unsigned char>(html[i])) || html[i] == '-')) ++i;
            // Also refuses "/", so a self-closed "<br/>" does not pass.
            if (i == an) return Fail(why, std::string("stray byte in tag: ") + html[i], i);
            std::string attr = Lower(html.substr(an, i - an));
            if (attr.compare(0, 2, "on") == 0) return Fail(why, "event handler " + attr, an);
            if (std::strstr(rule->attrs, (" " + attr + " ").c_str()) == nullptr)
                return Fail(why, "attribute not of a template: " + tag + " " + attr, an);
            // Browsers keep the first of two equal attributes, so a repeat means that text has
            // added to a template's tag.
            if (!seen.insert(attr).second) return Fail(why, "repeated attribute " + attr, an);
            while (i < n && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
            // Stays empty for an attribute without "=", which is still judged: a bare loop passes,
            // a bare href does not.
            std::string value;
            if (i < n && html[i] == '=') {
                ++i;
                while (i < n && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
                if (i >= n) return Fail(why, "unterminated tag <" + tag, at);
                char q = html[i];
                if (q == '\'' || q == '"') {
                    // The value runs to the next quote of the same kind and may contain angle
                    // brackets.
                    size_t close = html.find(q, i + 1);
                    if (close == std::string::npos) return Fail(why, "unbalanced quote in " + attr, i);
                    value = html.substr(i + 1, close - i - 1);
                    i = close + 1;
                    if (i < n && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>')
                        return Fail(why, "text glued to a quoted value of " + attr, i);
                } else {
                    size_t vs = i;
                    while (i < n && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>') {
                        char c = html[i];
                        // These bytes in an unquoted value suggest that a quote or tag went
                        // astray.
                        if (c == '\'' || c == '"' || c == '`' || c == '<' || c == '=')
                            return Fail(why, "quote or markup in an unquoted value of " + attr, i);
                        ++i;
                    }
                    value = html.substr(vs, i - vs);
                }
            }
            if (!JudgeAttribute(tag, attr, value, an, why)) return false;
        }
    }
    return true;
}
