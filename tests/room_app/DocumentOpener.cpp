// OpenHtmlDocument from a program, and the program the test registers as the
// command for ".htm" documents:
//   document_opener open FILE         calls OpenHtmlDocument(FILE, SW_SHOW); prints "result <n>"
//   document_opener record ARG...     appends "args <n>" and one "arg <text>" line per argument
//                                     to the file BREVANT_RECORD names
#include "RoomUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "open") == 0) {
        std::printf("result %d\n", OpenHtmlDocument(argv[2], SW_SHOW));
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "record") == 0) {
        const char* path = std::getenv("BREVANT_RECORD");
        FILE* f = path ? std::fopen(path, "a") : nullptr;
        if (!f) return 1;
        std::fprintf(f, "args %d\n", argc - 2);
        for (int i = 2; i < argc; ++i) std::fprintf(f, "arg %s\n", argv[i]);
        std::fclose(f);
        return 0;
    }
    std::fprintf(stderr, "usage: document_opener open FILE | record ARG...\n");
    return 2;
}
