// Writes Chat.dll's bitmaps and icon into a folder (res/chat/art):
//   brevant-chat-art FOLDER
#include "ChatArt.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// The exit status is 2 for a wrong argument count and 1 at the first file that cannot be written,
// with the earlier files left in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brevant-chat-art FOLDER\n");
        return 2;
    }
    for (const ChatArtFile& f : DrawChatArt()) {
        std::string path = std::string(argv[1]) + "/" + f.name;
        FILE* out = std::fopen(path.c_str(), "wb");
        // A failed open skips the write, so the branch below can meet a null out.
        if (!out || std::fwrite(f.bytes.data(), 1, f.bytes.size(), out) != f.bytes.size()) {
            std::fprintf(stderr, "brevant-chat-art: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            if (out) std::fclose(out);
            return 1;
        }
        std::fclose(out);
    }
    return 0;
}
