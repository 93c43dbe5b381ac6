/*
 * Keeps two send settings in an INI file: values go through the installed profile, while the file
 * itself is probed and created through ChatFiles. The stored enterToSend is the inverse of
 * ctrlEnterSends, so reading and writing both flip it.
 */
#include "ChatIniSettings.h"

#include "ChatGlobals.h"
#include "ChatPlatform.h"
#include "ChatProfile.h"

#include <cstring>

namespace {

const char kSection[] = "common";
const char kEnterToSend[] = "enterToSend";
const char kCloseAfterSent[] = "closeAfterSent";
const char kDefaultText[] = "[common]\ncloseAfterSent = 0\nenterToSend = 0\n";
const int kValueChars = 64;

// Probes by opening for reading, so a file that cannot be opened counts as missing.
bool FileExists(const std::string& path) {
    IChatFile* f = ChatFiles()->Open(path.c_str(), "r");
    if (!f) return false;
    f->Close();
    return true;
}

int ReadInt(const std::string& path, const char* key) {
    IChatProfile* profile = ChatProfile();
    return profile ? ProfileInt(profile->GetString(path.c_str(), kSection, key, "0", kValueChars)) : 0;
}

}  // namespace

std::string ChatIniPath() { return std::string(g_dataDir) + "\\chat.ini"; }

ChatSendSettings ReadChatIni() {
    ChatSendSettings s = {FALSE, FALSE};
    std::string path = ChatIniPath();
    // Without this return a missing file would read enterToSend as "0" and switch Ctrl+Enter on.
    if (!FileExists(path)) return s;
    s.ctrlEnterSends = ReadInt(path, kEnterToSend) == 0 ? TRUE : FALSE;
    s.closeAfterSend = ReadInt(path, kCloseAfterSent) != 0 ? TRUE : FALSE;
    return s;
}

bool WriteChatIni(const ChatSendSettings& settings) {
    std::string path = ChatIniPath();
    if (!FileExists(path)) {
        IChatFile* f = ChatFiles()->Open(path.c_str(), "a");  // text: line feeds become CR LF
        if (!f) return false;
        f->Write(kDefaultText, static_cast<int>(std::strlen(kDefaultText)));
        f->Close();
    }
    IChatProfile* profile = ChatProfile();
    // The default file may have been made by now, so false does not mean that the disk is
    // unchanged.
    if (!profile) return false;
    bool ok = profile->WriteString(path.c_str(), kSection, kEnterToSend, settings.ctrlEnterSends ? "0" : "1");
    // The call stands left of && so that the second key is written even when the first write
    // failed.
    ok = profile->WriteString(path.c_str(), kSection, kCloseAfterSent, settings.closeAfterSend ? "1" : "0") && ok;
    return ok;
}
