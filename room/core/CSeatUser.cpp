/*
 * Holds one user's slot together with the look-on permission, the looker flag, three
 * caller-defined numbers and the collection of those watching. SetUserRecord loads a user and
 * Reset blanks the object, both without telling the sink; SetState and SetLookOnAllowed do report
 * to it. The reference count does not control lifetime, so whoever created the object has to
 * delete it.
 */
#include "CSeatUser.h"

#include "CUserCollection.h"

#include <new>

const IID IID_ISeatUser = {0x5E89EB58, 0xD008, 0x4C8C, {0xAB, 0x61, 0x3E, 0x22, 0x83, 0xD9, 0xBB, 0xCB}};

CSeatUser::CSeatUser() : m_pLookers(new (std::nothrow) CUserCollection) {
    Reset();
}

CSeatUser::~CSeatUser() {
    delete m_pLookers;
}

// The constructor cannot report a failed allocation of the collection, so it is checked here: the
// caller gets either a complete object or NULL.
CSeatUser* CSeatUser::Create() {
    CSeatUser* user = new (std::nothrow) CSeatUser;
    if (user && !user->m_pLookers) {
        delete user;
        user = nullptr;
    }
    return user;
}

HRESULT CSeatUser::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_INVALIDARG;
    if (IsEqualIID(riid, IID_ISeatUser) || IsEqualIID(riid, IID_IUnknown)) {
        *ppv = static_cast<ISeatUser*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CSeatUser::AddRef() { return static_cast<ULONG>(++m_nRef); }
// Reaching zero deletes nothing; a pointer held past the owner's delete dangles whatever its
// count.
ULONG CSeatUser::Release() { return static_cast<ULONG>(--m_nRef); }

HRESULT CSeatUser::GetUserRecord(UserSlot* out) {
    if (!out) return E_INVALIDARG;
    std::memcpy(out, &m_slot, sizeof m_slot);
    return S_OK;
}

HRESULT CSeatUser::SetUserData1(int value) { m_userData1 = value; return S_OK; }
HRESULT CSeatUser::SetUserData2(int value) { m_userData2 = value; return S_OK; }
HRESULT CSeatUser::SetUserData3(int value) { m_userData3 = value; return S_OK; }

int CSeatUser::GetUserData1(int* out) {
    if (out) *out = m_userData1;
    return m_userData1;
}

int CSeatUser::GetUserData2(int* out) {
    if (out) *out = m_userData2;
    return m_userData2;
}

HRESULT CSeatUser::GetUserData3(int* out) {
    // Unlike the other two getters, the return value carries no number, so a NULL out is refused.
    if (!out) return E_INVALIDARG;
    *out = m_userData3;
    return S_OK;
}

HRESULT CSeatUser::GetLookers(IUserCollection** out) {
    if (!out) return E_INVALIDARG;
    if (!m_pLookers) return E_FAIL;
    return m_pLookers->QueryInterface(IID_IUserCollection, reinterpret_cast<void**>(out));
}

// Depends on the numeric order of the seat states: only those above SeatLeaving count as active.
BOOL CSeatUser::IsActive() { return m_slot.user.id != kNoUser && m_slot.user.status > SeatLeaving; }

BOOL CSeatUser::IsPlayer() { return m_isLooker == 0; }

HRESULT CSeatUser::SetState(DWORD state) {
    m_slot.user.status = state;
    // The flag is only raised here; a later state leaves it set until SetUserRecord or Reset
    // clears it.
    if (state == SeatLookingOn) m_isLooker = 1;
    // Called after the store, so a sink that reads the state back gets the new one.
    if (m_pSink) m_pSink->OnStateChanged(this, state);
    return S_OK;
}

DWORD CSeatUser::GetState(DWORD* out) {
    DWORD state = m_slot.user.status;
    if (out) *out = state;
    return state;
}

HRESULT CSeatUser::SetLookOnAllowed(int allowed) {
    // Compared before the store overwrites it. Setting 1 over 1 still rewrites the permission of
    // each looker-on but does not call the sink; 0 to 1 does both.
    bool changed = m_lookOnAllowed != allowed;
    m_lookOnAllowed = allowed;
    if (m_pLookers) {
        for (int i = 0; i < m_pLookers->Count(); ++i) m_pLookers->At(i)->StoreLookOnAllowed(allowed);
    }
    if (changed && m_pSink) m_pSink->OnLookOnChanged(this, allowed);
    return S_OK;
}

int CSeatUser::GetLookOnAllowed(int* out) {
    if (out) *out = m_lookOnAllowed;
    return m_lookOnAllowed;
}

WORD CSeatUser::GetUserId(WORD* out) {
    WORD id = m_slot.user.id;
    if (out) *out = id;
    return id;
}

int CSeatUser::GetSeat(signed char* out) {
    signed char seat = m_slot.user.seat;
    if (out) *out = seat;
    return seat;
}

HRESULT CSeatUser::GetName(char* out) {
    if (!out) return E_INVALIDARG;
    // out must have room for kUserNameSize bytes, since that is the limit passed to the copy.
    CopyField(out, kUserNameSize, m_slot.user.name, sizeof m_slot.user.name);
    return S_OK;
}

WORD CSeatUser::GetUserAttr(WORD* out) {
    WORD attr = m_slot.user.attr;
    if (out) *out = attr;
    return attr;
}

DWORD CSeatUser::GetDetailValue(DWORD* out) {
    DWORD value = m_slot.detail2;
    if (out) *out = value;
    return value;
}

HRESULT CSeatUser::GetClubName(char* out) {
    if (!out) return E_INVALIDARG;
    CopyField(out, kUserNameSize, m_slot.clubName, sizeof m_slot.clubName);
    return S_OK;
}

HRESULT CSeatUser::GetStats(UserStats* out) {
    if (!out) return E_INVALIDARG;
    std::memcpy(out, &m_slot.user.stats, sizeof *out);
    return S_OK;
}

BOOL CSeatUser::IsLeaving() { return m_slot.user.status == SeatLeaving; }

void CSeatUser::SetUserRecord(const UserSlot& slot) {
    std::memcpy(&m_slot, &slot, sizeof m_slot);
    // The received status is kept aside because the slot then holds the translated seat state,
    // which is also what GetUserRecord hands out. The looker flag is decided from the received
    // value.
    DWORD status = m_slot.user.status;
    m_slot.user.status = SeatStateFromStatus(status);
    m_isLooker = status == UserLookingOn ? 1 : 0;
    m_lookOnAllowed = 0;
    // Only the first number belongs to the loaded record; the second and third survive a new user
    // and are cleared by Reset.
    m_userData1 = 0;
}

void CSeatUser::Reset() {
    std::memset(&m_slot, 0, sizeof m_slot);
    // Set after the zero fill, so IsActive is false for a blank object. The sink and the
    // lookers-on collection are left as they are.
    m_slot.user.id = kNoUser;
    m_lookOnAllowed = 0;
    m_isLooker = 0;
    m_userData1 = 0;
    m_userData2 = 0;
    m_userData3 = 0;
}
