// The markup effects by tag name, and the conversions built on them: removing
// the codes a sender may not use, and turning codes into HTML.
#pragma once

#include "CMyList.h"
#include "CMyMap.h"
#include "ChatRights.h"

#include <string>

class CChatEffect;

// Limits of the markup: a name, a whole code, a parameter, a converted pair.
enum {
    MARKUP_NAME_MAX = 30,
    MARKUP_CODE_MAX = 1022,
    MARKUP_PARAM_MAX = 1022,
    MARKUP_SEGMENT_MAX = 3998,
    MARKUP_OPEN_MAX = 50,
    MARKUP_HTML_SIZE = 1024,
};

class CEffectRegistry {
public:
    CEffectRegistry();
    virtual ~CEffectRegistry();
    CEffectRegistry(const CEffectRegistry&) = delete;
    CEffectRegistry& operator=(const CEffectRegistry&) = delete;

    void RegisterEffects();
    // Nonzero (the effect's bit) when the named effect exists and rights allow it.
    DWORD IsEffectAllowed(const char* name, const ChatRights* rights) const;
    BOOL FindEffect(const char* name, CChatEffect** out) const;
    // The effects in registration order.
    MYPOSITION GetFirstPosition() const;
    BOOL GetNextEffect(MYPOSITION& pos, CChatEffect** out) const;
    void DeleteAll();

    // Removes in place every code whose effect rights do not allow (client side).
    void StripDisallowedTags(char* text, const ChatRights* rights, int capacity) const;
    // Turns the allowed pairs into HTML in place and restores typed brackets
    // (server side).  The text must be terminated within capacity.
    void Decode(char* text, const ChatRights* rights, int capacity) const;
    // The same for a text known to be len bytes long (len below capacity).
    void Decode(char* text, size_t len, const ChatRights* rights, int capacity) const;

private:
    CMyMap<std::string, CChatEffect*> m_effects;
    CMyList<std::string> m_names;
};

// The client's registry (the channels and the special editor use it).
extern CEffectRegistry g_effectRegistry;
