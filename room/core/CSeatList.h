// The table's seats: one seat user per seat; the lookers-on live in the
// lookers-on collection of the seat they watch.
#pragma once

#include "CUserCollection.h"
#include "UserRecords.h"

class CSeatList : public CUserCollection {
public:
    CSeatList() = default;
    ~CSeatList() override;

    HRESULT SetSeatCount(int n);
    int SeatCount() const { return m_seatCount; }
    // A player takes its seat's object; a looker-on becomes one more
    // looker-on of the seat it names and takes that seat's permission.
    // out (when not NULL) gets the seat user, borrowed.
    HRESULT AddUser(const UserRecord* record, ISeatUser** out);
    // A player keeps its object with state SeatEmpty; a looker-on is removed.
    HRESULT RemoveUser(WORD id);
    // Active players first, then the lookers-on of every seat in seat order.
    HRESULT FindUser(WORD id, ISeatUser** out);
    HRESULT FindPlayer(WORD id, ISeatUser** out);
    // Every pooled seat object is reset; the lookers-on stay.
    void ResetAll();
    void SetPlayersState(DWORD state);

private:
    int m_seatCount = 0;
};
