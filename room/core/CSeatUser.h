// One seat user: a player on a seat or a looker-on, with its own collection
// of lookers-on. Empty (id kNoUser, state SeatEmpty) until SetUserRecord.
#pragma once

#include "ISeatUser.h"
#include "ISeatUserSink.h"

class CUserCollection;

class CSeatUser : public ISeatUser {
public:
    CSeatUser();
    ~CSeatUser() override;
    CSeatUser(const CSeatUser&) = delete;
    CSeatUser& operator=(const CSeatUser&) = delete;

    // A seat user with its lookers-on collection, or nullptr when memory runs out.
    static CSeatUser* Create();

    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;

    STDMETHOD(GetUserRecord)(UserSlot* out) override;
    STDMETHOD(SetUserData1)(int value) override;
    STDMETHOD_(int, GetUserData1)(int* out) override;
    STDMETHOD(SetUserData2)(int value) override;
    STDMETHOD_(int, GetUserData2)(int* out) override;
    STDMETHOD(SetUserData3)(int value) override;
    STDMETHOD(GetUserData3)(int* out) override;
    STDMETHOD(GetLookers)(IUserCollection** out) override;
    STDMETHOD_(BOOL, IsActive)() override;
    STDMETHOD_(BOOL, IsPlayer)() override;
    STDMETHOD(SetState)(DWORD state) override;
    STDMETHOD_(DWORD, GetState)(DWORD* out) override;
    STDMETHOD(SetLookOnAllowed)(int allowed) override;
    STDMETHOD_(int, GetLookOnAllowed)(int* out) override;
    STDMETHOD_(WORD, GetUserId)(WORD* out) override;
    STDMETHOD_(int, GetSeat)(signed char* out) override;
    STDMETHOD(GetName)(char* out) override;
    STDMETHOD_(WORD, GetUserAttr)(WORD* out) override;
    STDMETHOD_(DWORD, GetDetailValue)(DWORD* out) override;
    STDMETHOD(GetClubName)(char* out) override;
    STDMETHOD(GetStats)(UserStats* out) override;
    STDMETHOD_(BOOL, IsLeaving)() override;

    // Takes a slot: its status becomes the seat state; the looker-on flag,
    // the look-on permission and user data 1 start afresh.
    void SetUserRecord(const UserSlot& slot);
    // Back to empty.
    void Reset();
    void SetSink(ISeatUserSink* sink) { m_pSink = sink; }
    // The permission alone, without telling the sink.
    void StoreLookOnAllowed(int allowed) { m_lookOnAllowed = allowed; }

    CUserCollection* Lookers() const { return m_pLookers; }
    WORD Id() const { return m_slot.user.id; }
    const UserSlot& Slot() const { return m_slot; }
    UserSlot& Slot() { return m_slot; }

private:
    UserSlot m_slot;
    int m_nRef = 0;
    ISeatUserSink* m_pSink = nullptr;
    int m_lookOnAllowed = 0;
    int m_isLooker = 0;
    int m_userData1 = 0;
    int m_userData2 = 0;
    int m_userData3 = 0;
    CUserCollection* m_pLookers = nullptr;
};
