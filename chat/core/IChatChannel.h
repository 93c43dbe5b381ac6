// Chat channels, their manager, and the host's sink of both.
#pragma once

#include "ChatTypes.h"

// Sets the boundary between a host and the chat channels: the host opens public and private
// channels through a manager, hands received packets to that manager and sends text through a
// channel. Calls in the other direction, to transmit a packet or ask about a user, go through a
// sink the host implements. Channels and the manager have no virtual destructor, so they are given
// up with Release rather than delete.
class IChatView;
struct ChatPacket;

// Results of IChatChannel::SendChat.
enum {
    SEND_OK = 0,
    SEND_UNKNOWN_CMD = 1,
    SEND_FLOOD = 2,
    SEND_REPEAT = 3,
    SEND_EMPTY = 4,
};

class IChatChannel {
public:
    virtual int SendChat(int toId, const char* text, int size, COLORREF colour) = 0;
    virtual void SetLocalUser(int myId, const char* myName, const BYTE* info, int historyNo) = 0;
    virtual void ShowMessage(const char* html, int len) = 0;
    virtual void SetLocalUserInfo(const BYTE* info) = 0;
    virtual int AddMember(int id) = 0;
    virtual void RemoveMember(int id) = 0;
    virtual int PickEmotion(char* out, int maxLen) = 0;
    virtual void OpenSpecialEditor(int toId) = 0;
    virtual void ShowPrivateWindow(BOOL show) = 0;
    virtual void Release() = 0;
    virtual int SendFormatted(int toId, const char* text, const ChatTextFormat* format) = 0;
    virtual int CreatePicturePicker(HWND parent, HWND* picker, HWND targetEdit) = 0;
};

// Callers built separately reach these methods by virtual table slot, so inserting one in the
// middle shifts every method after it.
class IChatChannelManager {
public:
    virtual IChatChannel* CreatePublicChannel(IChatView* view) = 0;
    virtual void SetLocalUser(int myId, const char* myName, const BYTE* info, int historyNo) = 0;
    virtual void OnReceive(const ChatPacket* packet, int len) = 0;
    virtual IChatChannel* OpenPrivateChannel(int peerId) = 0;
    virtual void SetLocalUserInfo(const BYTE* info) = 0;
    virtual void RemoveMember(int id) = 0;
    virtual void SetReserved(int value) = 0;
    virtual void Release() = 0;
    virtual void SetColors(COLORREF nameColour, COLORREF textColour, COLORREF highlightColour) = 0;
};

// Implemented by the host; used by the manager and by every channel.
class IChannelSink {
public:
    virtual int Send(const ChatPacket* packet, int len) = 0;
    virtual int ShouldShow(int fromId, int reserved) = 0;
    virtual int GetUserName(int id, int nameSize, char* name, int* userNo) = 0;
    virtual int IsHighlighted(int id) = 0;
};
