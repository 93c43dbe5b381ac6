/*
 * Keeps players in pooled objects indexed by seat number, and lookers-on in the collection of the
 * seat they watch. SetSeatCount has to succeed before AddUser, because a seat count of 0 refuses
 * each record. Removal and lookup try the players first, then the lookers-on seat by seat.
 */
#include "CSeatList.h"

#include "CSeatUser.h"

CSeatList::~CSeatList() {
    ResetAll();
}

HRESULT CSeatList::SetSeatCount(int n) {
    if (n <= 0) return E_INVALIDARG;
    // The pool grows before the count changes, so a failed growth leaves the old seat count in
    // force.
    if (Capacity() < n) {
        HRESULT hr = EnsureCapacity(n);
        if (FAILED(hr)) return hr;
    }
    m_seatCount = n;
    SetUsed(n);
    return S_OK;
}

HRESULT CSeatList::AddUser(const UserRecord* record, ISeatUser** out) {
    if (!record) return E_INVALIDARG;
    WORD id = record->id;
    int seat = record->seat;
    // With 4 seats, 0 to 3 pass; -1 and 4 are refused before the pool is indexed.
    if (id == kNoUser || id >= kSeatUserIdLimit || seat < 0 || seat >= m_seatCount)
        return E_INVALIDARG;
    UserSlot slot = MakeUserSlot(*record);
    CSeatUser* player = Pooled(seat);
    CSeatUser* user = player;
    if (record->status == UserLookingOn) {
        HRESULT hr = player->Lookers()->AddItem(&user);
        if (FAILED(hr)) return hr;
        user->SetUserRecord(slot);
        // Must follow SetUserRecord, which sets the permission back to 0.
        user->StoreLookOnAllowed(player->GetLookOnAllowed(nullptr));
    } else {
        user->SetUserRecord(slot);
    }
    if (out) *out = user;
    return S_OK;
}

HRESULT CSeatList::RemoveUser(WORD id) {
    if (id == kNoUser || id >= kSeatUserIdLimit) return E_FAIL;
    // An emptied seat keeps its last player's id; that player may be back as a
    // looker-on, and only an occupied seat is theirs.
    for (int seat = 0; seat < m_seatCount; ++seat) {
        CSeatUser* player = Pooled(seat);
        if (player->Id() == id && player->GetState(nullptr) != SeatEmpty) {
            player->SetState(SeatEmpty);
            return S_OK;
        }
    }
    for (int i = 0; i < m_seatCount; ++i) {
        CUserCollection* lookers = Pooled(i)->Lookers();
        int index = lookers->IndexOfId(id);
        if (index >= 0) return lookers->RemoveAt(index);
    }
    return E_FAIL;
}

HRESULT CSeatList::FindUser(WORD id, ISeatUser** out) {
    HRESULT hr = FindById(id, out);
    if (SUCCEEDED(hr)) return hr;
    for (int i = 0; i < m_seatCount; ++i) {
        hr = Pooled(i)->Lookers()->FindById(id, out);
        if (SUCCEEDED(hr)) return hr;
    }
    return E_FAIL;
}

HRESULT CSeatList::FindPlayer(WORD id, ISeatUser** out) {
    return FindById(id, out);
}

void CSeatList::ResetAll() {
    // Runs to the capacity, not the seat count, so objects beyond a lowered count are cleared too.
    for (int i = 0; i < Capacity(); ++i) Pooled(i)->Reset();
    m_cursor = 0;
}

void CSeatList::SetPlayersState(DWORD state) {
    for (int i = 0; i < m_seatCount; ++i) {
        CSeatUser* player = Pooled(i);
        // Seats without a user, or whose state is not above SeatLeaving, keep their state.
        if (player->IsActive()) player->SetState(state);
    }
}
