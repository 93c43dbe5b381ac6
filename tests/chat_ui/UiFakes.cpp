/*
 * Keeps no parsed state: each read and each write splits the file's current text into lines, so a
 * read sees whatever was last written. Section and key names are trimmed and lower-cased on both
 * sides before they are compared. A write puts the changed lines back as the whole text, one line
 * feed after each.
 */
#include "UiFakes.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
    // tolower takes only unsigned char values and EOF, so a byte such as 0xD6 must not arrive as a
    // negative int.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string CIniProfile::GetString(const char* path, const char* section, const char* key, const char* def,
                                   int maxChars) {
    auto f = m_files.files.find(path);
    if (f == m_files.files.end()) return def;
    bool inSection = false;
    for (const std::string& raw : Lines(f->second)) {
        std::string line = Trim(raw);
        if (!line.empty() && line[0] == '[') {
            inSection = Lower(Trim(line.substr(1, line.find(']') - 1))) == Lower(section);
            continue;
        }
        size_t eq = line.find('=');
        if (inSection && eq != std::string::npos && Lower(Trim(line.substr(0, eq))) == Lower(key))
            return Trim(line.substr(eq + 1)).substr(0, static_cast<size_t>(maxChars));
    }
    // A missing section or key ends here; def comes back whole, as maxChars cuts only a found
    // value.
    return def;
}

bool CIniProfile::WriteString(const char* path, const char* section, const char* key, const char* value) {
    std::string& text = m_files.files[path];
    std::vector<std::string> lines = Lines(text);
    int sectionAt = -1, keyAt = -1, end = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        std::string line = Trim(lines[static_cast<size_t>(i)]);
        if (!line.empty() && line[0] == '[') {
            // The next header ends the section: with lines [a], x=1, [b], a new key for a gets end
            // 2 and is inserted just before [b], not at the file's end.
            if (sectionAt >= 0 && end < 0) end = i;
            if (Lower(Trim(line.substr(1, line.find(']') - 1))) == Lower(section)) sectionAt = i;
            continue;
        }
        size_t eq = line.find('=');
        if (sectionAt >= 0 && end < 0 && eq != std::string::npos && Lower(Trim(line.substr(0, eq))) == Lower(key))
            keyAt = i;
    }
    std::string entry = std::string(key) + "=" + value;
    if (keyAt >= 0)
        lines[static_cast<size_t>(keyAt)] = entry;
    else if (sectionAt >= 0)
        lines.insert(lines.begin() + (end >= 0 ? end : static_cast<int>(lines.size())), entry);
    else {
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(entry);
    }
    text.clear();
    for (const std::string& l : lines) text += l + "\n";
    return true;
}
