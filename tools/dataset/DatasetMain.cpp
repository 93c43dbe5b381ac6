// Writes the game's data files into the lobby's shared folder:
//   brevant-dataset SHARED-FOLDER [FONT]
// The ball textures and the overlay images in "Quenmar16", the sounds and
// the table and cue models with their textures in "Quenmar", the chat's
// action commands and phrases in the game's own folder, and the chat
// library's data folder "chat".
#include "ChatData.h"
#include "ChatPhrases.h"
#include "DatasetParts.h"
#include "PoolKind.h"
#include "SceneModels.h"
#include "SoundSet.h"

#include <cstdio>
#include <string>

namespace {

const char kDefaultFont[] = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: brevant-dataset SHARED-FOLDER [FONT]\n");
        return 2;
    }
    std::string share = argv[1];
    TextPainter text;
    if (!text.Open(argc > 2 ? argv[2] : kDefaultFont)) {
        std::fprintf(stderr, "brevant-dataset: %s\n", text.Error().c_str());
        return 1;
    }
    std::string textures = share + "/Quenmar16";
    if (!MakeFolder(share) || !MakeFolder(textures)) return 1;
    if (!WriteBallTextures(textures, text) || !WriteOverlayImages(textures, text)) return 1;
    std::string models = share + "/Quenmar";
    std::string error;
    if (!MakeFolder(models)) return 1;
    if (!models3ds::WriteSceneModels(models + "/", &error)) {
        std::fprintf(stderr, "brevant-dataset: %s\n", error.c_str());
        return 1;
    }
    if (!WriteSoundFiles(models)) {
        std::fprintf(stderr, "brevant-dataset: cannot write the sounds in %s\n", models.c_str());
        return 1;
    }
    std::string game = share + "/" + kPoolKindFolder;
    if (!MakeFolder(game) || !WriteChatPhrases(game)) return 1;
    if (!WriteChatData(share + "/chat")) return 1;
    return 0;
}
