/*
 * Construction installs the fakes; destruction restores the saved g_log and passes null for the
 * others.
 */
#include "ChatFakes.h"

#include "ChatGlobals.h"

CChatTestEnv::CChatTestEnv() : m_savedLog(g_log) {
    SetChatClock(&clock);
    SetChatDebugOutput(&debug);
    g_log = &log;
}

CChatTestEnv::~CChatTestEnv() {
    g_log = m_savedLog;
    SetChatClock(nullptr);
    SetChatDebugOutput(nullptr);
}
