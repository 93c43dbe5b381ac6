// The four factories of Chat.dll: undecorated cdecl names at ordinals 1-4.
#pragma once

#include "IChatChannel.h"
#include "IChatServer.h"
#include "IChatView.h"
#include "IMsgFilter.h"

// The highest version a factory accepts; any higher value, or one with the
// upper 16 bits set, is refused without writing anything.
constexpr DWORD kChatMaxVersion = 2;

extern "C" {
int __cdecl CreateChatChannelManager(DWORD version, IChatChannelManager** out, IChannelSink* sink,
                                     const char* dataDir);
int __cdecl CreateChatServer(DWORD version, IChatServer** out, IChatServerSink* sink, IMsgFilter* wordFilter,
                             ITextSink* log);
int __cdecl CreateChatView(DWORD version, IChatView** out, IChatViewSink* sink, HWND host, int reserved);
int __cdecl CreateMsgFilter(DWORD version, IMsgFilter** out);
}
