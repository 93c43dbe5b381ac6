/*
 * Writes lines to a file opened once per process; hex keeps their bytes clear of the tab and
 * newline that frame a record.
 */
#include "HtmlExport.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Opened (and emptied) by the first line of the process.
std::FILE* ExportFile() {
    // A failed open is remembered as null too.
    static std::FILE* file = [] {
        const char* path = std::getenv("BREVANT_CHAT_HTML_EXPORT");
        return path && *path ? std::fopen(path, "wb") : nullptr;
    }();
    return file;
}

}  // namespace

void ExportChatHtml(const char* table, const std::string& html) {
    std::FILE* f = ExportFile();
    if (!f) return;
    std::fputs(table, f);
    std::fputc('\t', f);
    for (unsigned char c : html) std::fprintf(f, "%02x", c);
    std::fputc('\n', f);
    std::fflush(f);
}
