/*
 * Implements the host side that a chat channel calls: the sink records packets and answers from
 * lists the test fills, and the factory hands out fake windows and scripted dialog answers.
 * Windows and picker report their destruction through pointers into the factory, so it must
 * outlive their use.
 */
#include "ChannelFakes.h"

#include <algorithm>
#include <cstring>

// Copies the bytes, so a recorded packet outlives the caller's buffer.
int CFakeChannelSink::Send(const ChatPacket* packet, int len) {
    const BYTE* b = reinterpret_cast<const BYTE*>(packet);
    sent.emplace_back(b, b + len);
    return 1;
}

int CFakeChannelSink::ShouldShow(int fromId, int) {
    return std::find(hidden.begin(), hidden.end(), fromId) == hidden.end() ? 1 : 0;
}

int CFakeChannelSink::GetUserName(int id, int nameSize, char* name, int* userNo) {
    // Counted before the lookup, so failed calls are included. An unknown id leaves the caller's
    // outputs untouched.
    ++nameCalls;
    auto it = users.find(id);
    if (it == users.end()) return 0;
    // Like a careless host: copies the whole name, terminated only if it fits.
    size_t n = std::min(it->second.name.size(), static_cast<size_t>(nameSize));
    // With nameSize 3, "abc" fills the buffer and gets no terminator; with 4 it gets one.
    std::memcpy(name, it->second.name.data(), n);
    if (n < static_cast<size_t>(nameSize)) name[n] = '\0';
    *userNo = it->second.number;
    return 1;
}

int CFakeChannelSink::IsHighlighted(int id) {
    return std::find(highlighted.begin(), highlighted.end(), id) != highlighted.end() ? 1 : 0;
}

// Only marks the window; the factory's destructor deletes it.
void CFakePrivateWindow::Destroy() {
    if (destroyCount) ++*destroyCount;
    destroyed = true;
}

// Unlike a window, the picker deletes itself. The factory's picker pointer is not cleared, so look
// at pickerDestroyed before using it.
void CFakePicturePicker::Destroy() {
    if (destroyed) *destroyed = true;
    delete this;
}

CFakeWindowFactory::~CFakeWindowFactory() {
    SetChatWindowFactory(nullptr);
    for (CFakePrivateWindow* w : windows) delete w;
}

IPrivateChatWindow* CFakeWindowFactory::CreatePrivateWindow(CChatChannel* channel) {
    if (refuseWindows) return nullptr;
    CFakePrivateWindow* w = new CFakePrivateWindow;
    w->channel = channel;
    w->destroyCount = &windowsDestroyed;
    windows.push_back(w);
    return w;
}

IPicturePicker* CFakeWindowFactory::CreatePicturePicker(HWND) {
    if (refuseWindows) return nullptr;
    picker = new CFakePicturePicker;
    picker->destroyed = &pickerDestroyed;
    return picker;
}

int CFakeWindowFactory::RunEmotionDialog(PhraseStore*, char* command, int size) {
    // The hook runs before the answer is read, so it may still change the answer or the command.
    if (whileModal) whileModal();
    if (emotionAnswer == 1) {
        // Copies at most size - 1 bytes and then terminates: with size 4, "hello" becomes "hel".
        // Any answer but 1 leaves the buffer alone.
        std::strncpy(command, emotionCommand.c_str(), static_cast<size_t>(size) - 1);
        command[size - 1] = '\0';
    }
    return emotionAnswer;
}

int CFakeWindowFactory::RunSpecialEditor(CEffectRegistry*, const ChatRights*, char* line, int size) {
    if (whileModal) whileModal();
    if (editorAnswer == 1) {
        std::strncpy(line, editorLine.c_str(), static_cast<size_t>(size) - 1);
        line[size - 1] = '\0';
    }
    return editorAnswer;
}

// Skipping destroyed windows lets a test find the replacement when a channel has opened a second
// one.
CFakePrivateWindow* CFakeWindowFactory::WindowOf(const void* channel) const {
    for (CFakePrivateWindow* w : windows)
        if (w->channel == channel && !w->destroyed) return w;
    return nullptr;
}
