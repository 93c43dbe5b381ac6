// emotions.dat as it may be found on disk: any bytes load without harm, the
// file the store then writes reads back to the same phrases, and typed lines
// translate within their buffer.
#include "ChatFakes.h"
#include "ChatGlobals.h"
#include "MemoryFiles.h"
#include "PhraseStore.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Dump(const PhraseStore& store) {
    std::vector<std::string> out;
    PhraseRecord r;
    for (MYPOSITION pos = store.GetHeadPosition(); pos && store.GetNext(pos, &r);)
        out.push_back(std::string(r.command) + '\n' + r.selfTalk + '\n' + r.toSelf + '\n' + r.toOthers);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CChatTestEnv env;
    CMemoryFilesScope files;
    SetChatDataDir("D");
    std::string& file = files.fs.files["D\\emotions.dat"];
    file.assign(reinterpret_cast<const char*>(data), size);

    PhraseStore store;
    store.LoadPhrases();
    std::vector<std::string> loaded = Dump(store);
    store.SavePhrases();
    PhraseStore again;
    again.LoadPhrases();
    if (Dump(again) != loaded) std::abort();

    // Every stored command, typed with a name, at a few capacities.
    PhraseRecord r;
    for (MYPOSITION pos = store.GetHeadPosition(); pos && store.GetNext(pos, &r);) {
        for (int capacity : {1, 40, 1000}) {
            std::vector<char> text(1000, '\0');
            std::string typed = std::string("/") + r.command + " " + r.selfTalk;
            std::strncpy(text.data(), typed.c_str(), text.size() - 1);
            text[static_cast<size_t>(capacity) - 1] = '\0';
            store.TranslateEmotion(r.toSelf, r.toOthers, text.data(), capacity);
            if (strnlen(text.data(), static_cast<size_t>(capacity)) >= static_cast<size_t>(capacity)) std::abort();
        }
    }
    SetChatDataDir("");
    return 0;
}
