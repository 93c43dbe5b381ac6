// The platform library's emotion phrases (CGetEmotion) as the chat client
// uses them: one conversion of a chat text into the line to show.
#pragma once

const int kEmotionOutSize = 4096;

class IEmotionConverter {
public:
    // A converter made for this call: the local user's name, then the
    // conversion of the speaker's text into out (kEmotionOutSize bytes,
    // NUL-terminated); *isLocal says that the line is not to be shown.
    // Nonzero: show the line.
    virtual int Convert(const char* myName, const char* speaker, const char* text, char* out, int* isLocal) = 0;

protected:
    ~IEmotionConverter() {}
};
