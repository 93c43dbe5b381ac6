/*
 * Keeps one shared factory pointer, which the setter replaces without freeing the old one.
 */
#include "ChatWindows.h"

namespace {
IChatWindowFactory* s_factory = nullptr;
}

IChatWindowFactory* ChatWindowFactory() { return s_factory; }
void SetChatWindowFactory(IChatWindowFactory* factory) { s_factory = factory; }
