// Hands the HTML lines that a test delivered to the page tests, which show
// them in a browser: when BREVANT_CHAT_HTML_EXPORT names a file, each line is
// written there as "table<TAB>hex bytes"; otherwise nothing happens.
#pragma once

#include <string>

void ExportChatHtml(const char* table, const std::string& html);
