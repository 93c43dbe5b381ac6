// The game view as the side panel reaches it: the forwarders that hand the
// table's server events, unchanged, to the table site the view embeds (each
// reports success, 1, whatever the site answers, except where noted), and
// the steps of the side panel's start-up that concern the view.
#pragma once

#include "UserRecords.h"
#include "WinTypes.h"

#include <memory>

class CChatClientCore;
class CSafeLink;

class IGameViewForwarders {
public:
    // The site's answer.
    virtual int OnUserDetail(const char* data, int length) = 0;
    virtual int SetTableOption(const char* data, int length) = 0;
    // The site's answer: 1 lets the main window close.
    virtual int CanLeave() = 0;
    // The site's answer.
    virtual int OnEnterComplete() = 0;
    virtual int OnUserEnter(const UserRecord& record) = 0;
    // The site's answer.
    virtual int AllowLookOn(WORD id, int allow) = 0;
    // data: sender seat, type, payload.
    virtual int OnGameData(const char* data, int length) = 0;
    virtual int OnUserReady(WORD id) = 0;
    virtual int OnUserBack(WORD id) = 0;
    virtual int OnUserOffline(WORD id) = 0;
    virtual int OnUserEndPlay(WORD id) = 0;
    virtual int OnUserNotice(WORD id) = 0;
    virtual int OnUserStartPlay(WORD id) = 0;
    virtual int OnUserLeave(WORD id) = 0;
    virtual int SetMyUserId(const char* data, int length) = 0;
    virtual int OnUserStats(const char* data, int length) = 0;
    virtual int OnUserData(const char* data, int length) = 0;
    virtual int OnTableData(const char* data, int length) = 0;

    // The side panel's link and chat output (m_pLink, m_pChat); linkOwner
    // lives as long as the link does.
    virtual void SetRoomLinks(CSafeLink* link, CChatClientCore* chat, std::weak_ptr<void> linkOwner) = 0;
    // The view joins its table site (after SetRoomLinks).
    virtual void AttachToSite() = 0;
    // No server link: the view plays at this computer from now on.
    virtual void EnterHotSeatMode() = 0;

protected:
    ~IGameViewForwarders() {}
};
