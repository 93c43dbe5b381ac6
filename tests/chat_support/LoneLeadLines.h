// Hostile chat lines in which a lead byte of a double-byte character stands
// where it could pair with a byte of a template: at the end of each effect's
// text and attribute value, before a code's brackets and equals sign, and at
// the end of the line.
#pragma once

#include "GbkText.h"

#include <string>
#include <vector>

inline std::vector<std::string> LoneLeadLines() {
    const std::string link = Gbk("超链接");
    // Opening and closing codes of every effect that writes a text or an
    // attribute value.
    std::vector<std::pair<std::string, std::string>> codes = {
        {"[i]", "[/i]"}, {"[u]", "[/u]"}, {"[b]", "[/b]"}, {"[size=9]", "[/size]"}, {"[color=red]", "[/color]"},
        {"[img]", "[/img]"}, {"[emotion=/x]", "[/emotion]"}, {"[" + link + "=a]", "[/" + link + "]"},
        {"[FLASH]", "[/FLASH]"},
    };
    for (const char* name : {"滚动", "飞舞", "上下", "倒影", "火焰", "风化", "雕刻", "反转", "倒转", "曲线"})
        codes.push_back({"[" + Gbk(name) + "]", "[/" + Gbk(name) + "]"});
    // What stands between the codes, and what follows the closing one.
    static const char* const kInner[][2] = {
        {"x\xB0", " onclick=alert(1) x"},
        {"\xB0", "' onmouseover='alert(1)"},
        {"\xB0\xB0\xB0", "\" onload=\"alert(1)"},
        {"x\xB0&sfst;", "[b]y[/b]"},
        {"a.gif\xB0", "[i]x[/i]"},
    };
    std::vector<std::string> lines;
    for (const auto& code : codes) {
        for (const auto& inner : kInner) lines.push_back(code.first + inner[0] + code.second + inner[1]);
        // Nested in a pair whose closing tag follows at once.
        lines.push_back("[b]" + code.first + "x\xB0" + code.second + "[/b]");
    }
    const std::string close = "[/" + link + "]";
    const std::string attributes[] = {
        "[" + link + "=a\xB0]go" + close + " onclick=x",
        "[" + link + "=a\xB0 ]go" + close + "' onclick='x",
        "[" + link + "=\xB0 \xB0 ]go" + close + "' onclick='x",
        "[" + link + "=http://a\xB0\t]go" + close,
        "[" + link + "\xB0=a]go" + close,
        "[" + link + "=a]go\xB0" + close + "' onclick='x",
        "[color=red\xB0]x[/color]",
        "[color=\xB0 red]x[/color]",
        "[color=#ff0000\xB0]x\xB0[/color]",
        "[img]\xB0'.gif[/img]' onerror='x",
        "[img]a\xB0/b\xB0.gif[/img]",
        "[b\xB0]x[/b\xB0]",
        "[b]x[/b]\xB0",
        "\xB0[b]x[/b]",
        "[b]x[/b\xB0]' y",
        "[\xB0=\xB0]x[/\xB0]",
        "[emotion=\xB0]x\xB0[/emotion]<b>",
    };
    lines.insert(lines.end(), std::begin(attributes), std::end(attributes));
    return lines;
}
