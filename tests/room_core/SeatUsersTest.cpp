/*
 * Tests the objects that hold the users of a game table: a single seat user, a growing collection
 * of them, and the seat list, which has one player for each seat and under it a collection of
 * lookers-on. Records made by MakeRecord go in through SetUserRecord or AddUser and are read back
 * through the ISeatUser getters, while RecordingSink notes what is announced. Objects are pooled:
 * removing or resetting a user empties the object and does not delete it, so the tests go on using
 * pointers they got earlier.
 */
#include "CSeatList.h"
#include "CSeatUser.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a record without checking it, so tests can also pass ids and seats that AddUser has to
// refuse. The seat must fit a signed char, -128 to 127.
UserRecord MakeRecord(WORD id, const char* name, int seat, DWORD status) {
    UserRecord r;
    // Clears the whole record, padding included, because a later test compares records byte by
    // byte. It also supplies the NUL behind a name that strncpy cuts at 31 characters.
    std::memset(&r, 0, sizeof r);
    r.id = id;
    std::strncpy(r.name, name, sizeof r.name - 1);
    r.seat = static_cast<signed char>(seat);
    r.status = status;
    return r;
}

// Notes each announcement with its user and value. It lives on the stack of a test, so its
// reference counts are constants and releasing it deletes nothing.
struct RecordingSink : ISeatUserSink {
    std::vector<std::pair<ISeatUser*, int>> lookOn;
    std::vector<std::pair<ISeatUser*, DWORD>> states;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnLookOnChanged(ISeatUser* user, int allowed) override {
        lookOn.emplace_back(user, allowed);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnStateChanged(ISeatUser* user, DWORD state) override {
        states.emplace_back(user, state);
        // An error is returned on purpose of contrast with the other handler; a seat user's new
        // state must hold whatever its sink answers.
        return E_NOTIMPL;
    }
};

std::vector<WORD> Ids(IUserCollection* c) {
    std::vector<WORD> ids;
    for (int i = 0; i < c->Count(); ++i) {
        ISeatUser* u = nullptr;
        EXPECT_EQ(S_OK, c->Item(i, &u));
        ids.push_back(u->GetUserId(nullptr));
    }
    return ids;
}

// Returns the concrete collection of a seat's lookers-on, which the tests need for calls such as
// Capacity, AddItem and RemoveAt. The cast holds because a seat list is made of CSeatUser objects.
CUserCollection* LookersOf(CSeatList& list, int seat) {
    ISeatUser* u = nullptr;
    EXPECT_EQ(S_OK, list.Item(seat, &u));
    return static_cast<CSeatUser*>(u)->Lookers();
}

}  // namespace

// A record's status is translated when it is stored. Values without a seat state of their own,
// such as 5, pass through unchanged, and only UserLookingOn makes the user something other than a
// player.
TEST(SeatUser, RecordStatusBecomesSeatState) {
    struct Case {
        DWORD status;
        DWORD state;
        BOOL player;
    } cases[] = {
        {UserSeated, SeatSeated, TRUE},     {UserReady, SeatReady, TRUE},
        {UserPlaying, SeatPlaying, TRUE},   {UserOffline, SeatOffline, TRUE},
        {UserLookingOn, SeatLookingOn, FALSE}, {5, 5, TRUE}, {0x12345678, 0x12345678, TRUE},
    };
    for (const Case& c : cases) {
        CSeatUser user;
        // Filled before the record is stored, to show what a new record clears: the first user
        // value and the look-on permission go back to 0, the second and third stay.
        user.SetUserData1(11);
        user.SetUserData2(22);
        user.SetUserData3(33);
        user.StoreLookOnAllowed(1);
        user.SetUserRecord(MakeUserSlot(MakeRecord(7, "amy", 1, c.status)));
        DWORD out = 0;
        EXPECT_EQ(c.state, user.GetState(&out)) << c.status;
        // The state is both returned and written through the pointer; the two must agree.
        EXPECT_EQ(c.state, out);
        EXPECT_EQ(c.player, user.IsPlayer()) << c.status;
        EXPECT_EQ(0, user.GetLookOnAllowed(nullptr));
        EXPECT_EQ(0, user.GetUserData1(nullptr));
        EXPECT_EQ(22, user.GetUserData2(nullptr));
        int d3 = 0;
        EXPECT_EQ(S_OK, user.GetUserData3(&d3));
        EXPECT_EQ(33, d3);
    }
}

// The looker-on flag has to be set anew from each record. If it were only ever switched on, a
// person who stops watching and sits down would go on counting as a looker-on.
TEST(SeatUser, PlayerRecordAfterLookerClearsLookerFlag) {
    CSeatUser user;
    user.SetUserRecord(MakeUserSlot(MakeRecord(7, "amy", 1, UserLookingOn)));
    ASSERT_FALSE(user.IsPlayer());
    user.SetUserRecord(MakeUserSlot(MakeRecord(7, "amy", 1, UserReady)));
    EXPECT_TRUE(user.IsPlayer());
}

// A seat user that was looking on and is reset (a looker-on taken out of its
// seat's collection, a seat emptied by ResetAll after its player went to
// looking on) holds nothing of that user: no id, no state, no name, no
// statistics, no permission, no user data, and no looker-on flag.
TEST(SeatUser, AResetLookerOnIsEmpty) {
    auto expectEmpty = [](ISeatUser* u, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(kNoUser, u->GetUserId(nullptr));
        EXPECT_EQ(DWORD(SeatEmpty), u->GetState(nullptr));
        EXPECT_FALSE(u->IsActive());
        // An empty seat user counts as a player, the same as a new one; the looker-on flag must
        // not outlive the user it described.
        EXPECT_TRUE(u->IsPlayer());
        EXPECT_EQ(0, u->GetLookOnAllowed(nullptr));
        EXPECT_EQ(0, u->GetSeat(nullptr));
        EXPECT_EQ(0, u->GetUserData1(nullptr));
        EXPECT_EQ(0, u->GetUserData2(nullptr));
        // Starts at -1, as the name starts at "?" and the statistics at 0xAB bytes, so a getter
        // that returned S_OK without writing would be noticed.
        int d3 = -1;
        EXPECT_EQ(S_OK, u->GetUserData3(&d3));
        EXPECT_EQ(0, d3);
        char name[32] = "?";
        EXPECT_EQ(S_OK, u->GetName(name));
        EXPECT_STREQ("", name);
        UserStats stats;
        std::memset(&stats, 0xAB, sizeof stats);
        EXPECT_EQ(S_OK, u->GetStats(&stats));
        UserStats zero;
        std::memset(&zero, 0, sizeof zero);
        EXPECT_EQ(0, std::memcmp(&stats, &zero, sizeof stats));
    };
    // Gives all three user values something to lose, so the zeros found after a reset mean that
    // they were cleared.
    auto fill = [](ISeatUser* u) {
        u->SetUserData1(11);
        u->SetUserData2(22);
        u->SetUserData3(33);
    };

    CSeatList list;
    ASSERT_EQ(S_OK, list.SetSeatCount(2));
    UserRecord player = MakeRecord(1, "amy", 0, UserReady);
    UserRecord looker = MakeRecord(9, "lee", 0, UserLookingOn);
    player.stats.score = 1200;
    looker.stats.score = 700;
    ISeatUser* seat = nullptr;
    ISeatUser* watcher = nullptr;
    ASSERT_EQ(S_OK, list.AddUser(&player, &seat));
    // Set before the looker-on is added, because a looker-on takes over the permission of the
    // seat's player on joining.
    seat->SetLookOnAllowed(1);
    ASSERT_EQ(S_OK, list.AddUser(&looker, &watcher));
    ASSERT_FALSE(watcher->IsPlayer());
    ASSERT_EQ(1, watcher->GetLookOnAllowed(nullptr));
    fill(watcher);
    ASSERT_EQ(S_OK, list.RemoveUser(9));
    // The pointer is still good after the removal: the object went back to the collection's pool,
    // emptied.
    expectEmpty(watcher, "looker-on removed from its seat");

    // Changing the state makes the seat's own user a looker-on while it stays in the seat's place.
    // ResetAll then has to clear that flag along with the rest.
    seat->SetState(SeatLookingOn);
    ASSERT_FALSE(seat->IsPlayer());
    fill(seat);
    list.ResetAll();
    expectEmpty(seat, "seat reset after its player went to looking on");
}

// A seat user is active when it has an id and its state is neither empty nor leaving; a state
// without a name, such as 2, counts as active. With kNoUser it is not active in any of the states
// tried.
TEST(SeatUser, ActiveAndLeaving) {
    CSeatUser user;
    EXPECT_FALSE(user.IsActive());  // empty after construction
    EXPECT_EQ(kNoUser, user.GetUserId(nullptr));
    struct Case {
        WORD id;
        DWORD state;
        BOOL active, leaving;
    } cases[] = {
        {7, SeatEmpty, FALSE, FALSE}, {7, SeatLeaving, FALSE, TRUE}, {7, 2, TRUE, FALSE},
        {7, SeatSeated, TRUE, FALSE}, {7, SeatLookingOn, TRUE, FALSE},
        {kNoUser, SeatPlaying, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        user.SetUserRecord(MakeUserSlot(MakeRecord(c.id, "amy", 0, 0)));
        // Replaces the state the record brought, so the status of 0 passed above has no influence
        // on the result.
        user.SetState(c.state);
        EXPECT_EQ(c.active, user.IsActive()) << c.id << " " << c.state;
        EXPECT_EQ(c.leaving, user.IsLeaving()) << c.id << " " << c.state;
    }
}

// The sink is set before the record, yet only two announcements arrive: storing a record is
// silent, and SetState is what tells the sink.
TEST(SeatUser, SetStateTellsSinkAndLookingOnMarksLooker) {
    RecordingSink sink;
    CSeatUser user;
    user.SetSink(&sink);
    user.SetUserRecord(MakeUserSlot(MakeRecord(7, "amy", 0, UserSeated)));
    user.SetState(SeatPlaying);
    EXPECT_TRUE(user.IsPlayer());
    user.SetState(SeatLookingOn);
    EXPECT_FALSE(user.IsPlayer());
    ASSERT_EQ(2u, sink.states.size());
    EXPECT_EQ(static_cast<ISeatUser*>(&user), sink.states[1].first);
    EXPECT_EQ(DWORD(SeatLookingOn), sink.states[1].second);
}

// A player's look-on permission is handed down to the lookers-on at the seat. They take the new
// value, but only the player's sink hears of it.
TEST(SeatUser, LookOnPermissionReachesLookersWithoutTheirSinks) {
    CSeatList list;
    ASSERT_EQ(S_OK, list.SetSeatCount(2));
    RecordingSink playerSink, lookerSink;
    ISeatUser* player = nullptr;
    ISeatUser* looker = nullptr;
    UserRecord p = MakeRecord(5, "p", 1, UserSeated);
    UserRecord l = MakeRecord(6, "l", 1, UserLookingOn);
    ASSERT_EQ(S_OK, list.AddUser(&p, &player));
    ASSERT_EQ(S_OK, list.AddUser(&l, &looker));
    static_cast<CSeatUser*>(player)->SetSink(&playerSink);
    static_cast<CSeatUser*>(looker)->SetSink(&lookerSink);

    player->SetLookOnAllowed(1);
    player->SetLookOnAllowed(1);  // unchanged: no second notice
    player->SetLookOnAllowed(0);
    EXPECT_EQ(0, looker->GetLookOnAllowed(nullptr));
    player->SetLookOnAllowed(1);
    EXPECT_EQ(1, looker->GetLookOnAllowed(nullptr));
    // Four calls but three changes, 1, 0 and 1, since repeating the same value is not announced.
    ASSERT_EQ(3u, playerSink.lookOn.size());
    EXPECT_EQ(1, playerSink.lookOn[0].second);
    EXPECT_EQ(0, playerSink.lookOn[1].second);
    EXPECT_TRUE(lookerSink.lookOn.empty());
}

// The count starts at 0. Two successful queries raise it to 2 and the failed ones leave it, so
// AddRef returns 3, and three releases bring it back to 0.
TEST(SeatUser, QueryInterfaceAndCounts) {
    CSeatUser user;
    void* p = nullptr;
    EXPECT_EQ(S_OK, user.QueryInterface(IID_ISeatUser, &p));
    EXPECT_EQ(static_cast<ISeatUser*>(&user), p);
    EXPECT_EQ(S_OK, user.QueryInterface(IID_IUnknown, &p));
    EXPECT_EQ(E_NOINTERFACE, user.QueryInterface(IID_IUserCollection, &p));
    // A failed query clears the caller's pointer, which still held the result of the query before.
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(E_INVALIDARG, user.QueryInterface(IID_ISeatUser, nullptr));
    EXPECT_EQ(3u, user.AddRef());
    EXPECT_EQ(2u, user.Release());
    user.Release();
    EXPECT_EQ(0u, user.Release());  // counted, never deleted: the object stays usable
    EXPECT_EQ(kNoUser, user.GetUserId(nullptr));

    IUserCollection* lookers = nullptr;
    ASSERT_EQ(S_OK, user.GetLookers(&lookers));
    EXPECT_EQ(static_cast<IUserCollection*>(user.Lookers()), lookers);
}

// These getters have no other way to give their result, so null is an error. Getters that also
// return the value, such as GetUserId, accept null.
TEST(SeatUser, NullOutArgumentsAreRefused) {
    CSeatUser user;
    EXPECT_EQ(E_INVALIDARG, user.GetUserRecord(nullptr));
    EXPECT_EQ(E_INVALIDARG, user.GetUserData3(nullptr));
    EXPECT_EQ(E_INVALIDARG, user.GetLookers(nullptr));
    EXPECT_EQ(E_INVALIDARG, user.GetName(nullptr));
    EXPECT_EQ(E_INVALIDARG, user.GetClubName(nullptr));
    EXPECT_EQ(E_INVALIDARG, user.GetStats(nullptr));
}

TEST(SeatUser, TextFieldsAreCopiedWithinTheirBounds) {
    UserSlot slot = MakeUserSlot(MakeRecord(7, "", 0, 0));
    std::memset(slot.user.name, 'n', sizeof slot.user.name);  // 32 bytes, no NUL
    std::memset(slot.clubName, 'c', sizeof slot.clubName);
    slot.detail3 = 0x01020304;  // the byte after the club name must not leak in
    CSeatUser user;
    user.SetUserRecord(slot);

    // Larger than the field and filled with 'x', so a write beyond the 32 bytes a caller has to
    // provide would show at out[32].
    char out[kUserNameSize + 8];
    std::memset(out, 'x', sizeof out);
    ASSERT_EQ(S_OK, user.GetName(out));
    // 31 characters and a NUL: the last byte of an unterminated name gives way to the terminator.
    EXPECT_EQ(std::string(31, 'n'), out);
    EXPECT_EQ('x', out[32]);
    std::memset(out, 'x', sizeof out);
    ASSERT_EQ(S_OK, user.GetClubName(out));
    EXPECT_EQ(std::string(31, 'c'), out);
    EXPECT_EQ('x', out[32]);

    // A double-byte character across the 31-byte bound is left out whole.
    std::memset(slot.user.name, 'a', 30);
    // The two bytes of one character lie at 30 and 31. Keeping 31 bytes would leave half a
    // character at the end, so the text stops after 30.
    slot.user.name[30] = '\xB0';
    slot.user.name[31] = '\xA1';
    user.SetUserRecord(slot);
    ASSERT_EQ(S_OK, user.GetName(out));
    EXPECT_EQ(std::string(30, 'a'), out);
}

// What goes in with a slot comes out of the getters unchanged, apart from the status, which is
// stored as a seat state.
TEST(SeatUser, RecordAndDetailsAreHandedOut) {
    UserRecord r = MakeRecord(300, "bob", 2, UserReady);
    r.attr = 0xBEEF;
    r.stats = {100, 5, 4, 3, 2};
    UserSlot slot = MakeUserSlot(r);
    slot.detail2 = 77;
    std::strcpy(slot.clubName, "club");
    CSeatUser user;
    user.SetUserRecord(slot);

    signed char seat = 0;
    EXPECT_EQ(2, user.GetSeat(&seat));
    EXPECT_EQ(2, seat);
    EXPECT_EQ(0xBEEF, user.GetUserAttr(nullptr));
    EXPECT_EQ(77u, user.GetDetailValue(nullptr));
    UserStats stats;
    ASSERT_EQ(S_OK, user.GetStats(&stats));
    EXPECT_EQ(0, std::memcmp(&stats, &r.stats, sizeof stats));
    UserSlot copy;
    ASSERT_EQ(S_OK, user.GetUserRecord(&copy));
    EXPECT_EQ(DWORD(SeatReady), DWORD(copy.user.status));
    // Puts the untranslated status back, so that the comparison of the whole slot covers the other
    // fields.
    copy.user.status = UserReady;
    EXPECT_EQ(0, std::memcmp(&copy, &slot, sizeof slot));
}

// Next and Skip share one position. Both return S_FALSE when they cannot go the full distance, and
// Next still delivers what is left.
TEST(UserCollection, EnumerationPastTheEnd) {
    CUserCollection c;
    ISeatUser* items[8] = {};
    int fetched = -1;

    // Empty: Skip leaves the position at 0, Next fetches nothing.
    EXPECT_EQ(S_FALSE, c.Skip(3));
    EXPECT_EQ(S_FALSE, c.Next(1, items, &fetched));
    EXPECT_EQ(0, fetched);

    for (WORD id = 10; id < 13; ++id) {
        CSeatUser* u = nullptr;
        ASSERT_EQ(S_OK, c.AddItem(&u));
        u->SetUserRecord(MakeUserSlot(MakeRecord(id, "u", 0, UserSeated)));
    }
    EXPECT_EQ(S_OK, c.Next(2, items, &fetched));
    EXPECT_EQ(2, fetched);
    EXPECT_EQ(10, items[0]->GetUserId(nullptr));
    EXPECT_EQ(11, items[1]->GetUserId(nullptr));
    // Five are asked for and one is left: it is delivered, and the count says how many entries of
    // the array are valid.
    EXPECT_EQ(S_FALSE, c.Next(5, items, &fetched));
    EXPECT_EQ(1, fetched);
    EXPECT_EQ(12, items[0]->GetUserId(nullptr));
    EXPECT_EQ(S_FALSE, c.Next(1, items, nullptr));

    c.Reset();
    // Going too far stops on the last item and not behind it, so from 0 a skip of 100 lands on
    // index 2 and the next call still returns user 12.
    EXPECT_EQ(S_FALSE, c.Skip(100));  // lands on the last used item
    EXPECT_EQ(S_FALSE, c.Next(2, items, &fetched));
    ASSERT_EQ(1, fetched);
    EXPECT_EQ(12, items[0]->GetUserId(nullptr));
    // The position is 3 here, so adding INT_MAX would overflow an int; the result must still be
    // the last item. From index 2, -5 then gives 0, and skipping 1 leads to user 11.
    EXPECT_EQ(S_FALSE, c.Skip(INT_MAX));
    EXPECT_EQ(S_FALSE, c.Skip(-5));   // below 0 becomes 0
    EXPECT_EQ(S_OK, c.Skip(1));
    EXPECT_EQ(S_OK, c.Next(1, items, &fetched));
    EXPECT_EQ(11, items[0]->GetUserId(nullptr));
    EXPECT_EQ(E_INVALIDARG, c.Next(1, nullptr, &fetched));
    EXPECT_EQ(E_NOTIMPL, c.Clone(nullptr));
}

// Item takes an index and refuses those outside 0 to 2, the extremes of int included. GetNext
// walks with a position of its own.
TEST(UserCollection, ItemsAndIterator) {
    CUserCollection c;
    for (WORD id = 1; id <= 3; ++id) {
        CSeatUser* u = nullptr;
        ASSERT_EQ(S_OK, c.AddItem(&u));
        u->SetUserRecord(MakeUserSlot(MakeRecord(id, "u", 0, UserSeated)));
    }
    ISeatUser* u = nullptr;
    for (int index : {-1, 3, INT_MIN, INT_MAX}) EXPECT_EQ(E_FAIL, c.Item(index, &u)) << index;
    EXPECT_EQ(E_INVALIDARG, c.Item(0, nullptr));
    ASSERT_EQ(S_OK, c.Item(2, &u));
    EXPECT_EQ(3, u->GetUserId(nullptr));

    std::vector<WORD> seen;
    while (c.GetNext(&u) == S_OK) seen.push_back(u->GetUserId(nullptr));
    EXPECT_EQ((std::vector<WORD>{1, 2, 3}), seen);
    // At the end the walk stays there and keeps failing until ResetIterator; it does not start
    // again by itself.
    EXPECT_EQ(E_FAIL, c.GetNext(&u));
    c.ResetIterator();
    ASSERT_EQ(S_OK, c.GetNext(&u));
    EXPECT_EQ(1, u->GetUserId(nullptr));
}

// Returns the index of the first active member with the id. Ids from 512 up are refused here, a
// lower limit than the 2000 of the side panel's store.
TEST(UserCollection, FindByIdTakesValidIdsOfActiveItems) {
    CUserCollection c;
    struct Member {
        WORD id;
        DWORD state;
    } members[] = {{511, SeatLeaving}, {511, SeatReady}, {3, SeatSeated}, {kNoUser, SeatSeated}};
    for (const Member& m : members) {
        CSeatUser* u = nullptr;
        ASSERT_EQ(S_OK, c.AddItem(&u));
        u->SetUserRecord(MakeUserSlot(MakeRecord(m.id, "u", 0, UserSeated)));
        // The state is set after the record, because storing a record would overwrite it with the
        // one translated from its status.
        u->SetState(m.state);
    }
    ISeatUser* u = nullptr;
    EXPECT_EQ(1, c.FindById(511, &u));  // the leaving one is skipped
    EXPECT_EQ(SeatReady, u->GetState(nullptr));
    EXPECT_EQ(2, c.FindById(3, nullptr));
    EXPECT_EQ(E_FAIL, c.FindById(512, &u));
    EXPECT_EQ(E_FAIL, c.FindById(kNoUser, &u));
    EXPECT_EQ(E_FAIL, c.FindById(4, &u));
    // Only index 1, the ready 511, and index 2, user 3, count: the others are leaving or have no
    // id.
    EXPECT_EQ(2, c.CountActive());
}

// Growing must be all or nothing. A request that cannot be met leaves capacity and objects as they
// were, so pointers handed out before stay good.
TEST(UserCollection, FailedGrowthKeepsThePool) {
    CUserCollection c;
    CSeatUser* first = nullptr;
    ASSERT_EQ(S_OK, c.AddItem(&first));
    ASSERT_EQ(CUserCollection::kGrowStep, c.Capacity());
    EXPECT_EQ(E_OUTOFMEMORY, c.GrowPool(INT_MAX));
    EXPECT_EQ(CUserCollection::kGrowStep, c.Capacity());
    EXPECT_EQ(first, c.At(0));
    EXPECT_EQ(E_INVALIDARG, c.GrowPool(0));
    // The pool already has this size, so nothing grows and the call answers E_FAIL. A caller must
    // not take that for a lack of memory, which is E_OUTOFMEMORY.
    EXPECT_EQ(E_FAIL, c.EnsureCapacity(CUserCollection::kGrowStep));
    EXPECT_EQ(S_OK, c.EnsureCapacity(25));
    EXPECT_EQ(25, c.Capacity());
    // The object is still at the same address after real growth, so growing does not move existing
    // users.
    EXPECT_EQ(first, c.At(0));
}

// A user is accepted with an id from 0 to 511 and a seat the list really has. Before SetSeatCount
// there are no seats, so even seat 0 is refused.
TEST(SeatList, AddUserBounds) {
    CSeatList list;
    UserRecord early = MakeRecord(1, "a", 0, UserSeated);
    EXPECT_EQ(E_INVALIDARG, list.AddUser(&early, nullptr));  // no seats yet
    EXPECT_EQ(E_INVALIDARG, list.SetSeatCount(0));
    EXPECT_EQ(E_INVALIDARG, list.SetSeatCount(-1));
    ASSERT_EQ(S_OK, list.SetSeatCount(4));
    // Count gives the number of seats, taken or not; CountActive gives the seats with a user.
    EXPECT_EQ(4, list.Count());
    EXPECT_EQ(0, list.CountActive());

    struct Case {
        WORD id;
        int seat;
        HRESULT hr;
    } cases[] = {
        {511, 0, S_OK},          {512, 0, E_INVALIDARG}, {600, 1, E_INVALIDARG},
        {kNoUser, 1, E_INVALIDARG}, {0, 3, S_OK},        {20, -1, E_INVALIDARG},
        {21, 4, E_INVALIDARG},   {22, 127, E_INVALIDARG}, {23, -128, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        UserRecord r = MakeRecord(c.id, "u", c.seat, UserReady);
        ISeatUser* out = nullptr;
        EXPECT_EQ(c.hr, list.AddUser(&r, &out)) << c.id << " seat " << c.seat;
        if (c.hr == S_OK) {
            ASSERT_NE(nullptr, out);
            EXPECT_EQ(c.id, out->GetUserId(nullptr));
            EXPECT_EQ(c.seat, out->GetSeat(nullptr));
        }
    }
    // The two accepted ones, 511 on seat 0 and 0 on seat 3. The refused records took no seat.
    EXPECT_EQ(2, list.CountActive());
    EXPECT_EQ(E_INVALIDARG, list.AddUser(nullptr, nullptr));

    CSeatList two;
    ASSERT_EQ(S_OK, two.SetSeatCount(2));
    UserRecord r = MakeRecord(5, "u", 2, UserReady);  // a valid record seat, but no such seat here
    EXPECT_EQ(E_INVALIDARG, two.AddUser(&r, nullptr));
}

// A record that is looking on does not replace the player of its seat but joins the collection
// below it. 21 of them need more than one growth step, so the pool has to grow while in use.
TEST(SeatList, LookersOnJoinTheirSeatAndGrowThePool) {
    CSeatList list;
    ASSERT_EQ(S_OK, list.SetSeatCount(2));
    UserRecord p = MakeRecord(1, "p", 1, UserSeated);
    ISeatUser* player = nullptr;
    ASSERT_EQ(S_OK, list.AddUser(&p, &player));
    player->SetLookOnAllowed(1);

    std::vector<WORD> expected;
    for (WORD id = 100; id < 121; ++id) {
        UserRecord l = MakeRecord(id, "l", 1, UserLookingOn);
        ISeatUser* looker = nullptr;
        ASSERT_EQ(S_OK, list.AddUser(&l, &looker)) << id;
        EXPECT_FALSE(looker->IsPlayer());
        // Taken over from the player, whose permission was set before any looker-on came.
        EXPECT_EQ(1, looker->GetLookOnAllowed(nullptr));
        EXPECT_EQ(SeatLookingOn, looker->GetState(nullptr));
        expected.push_back(id);
    }
    CUserCollection* lookers = LookersOf(list, 1);
    EXPECT_EQ(2 * CUserCollection::kGrowStep, lookers->Capacity());
    EXPECT_EQ(expected, Ids(lookers));
    EXPECT_EQ(0, LookersOf(list, 0)->Count());
    EXPECT_EQ(1, player->GetUserId(nullptr));  // the seat's player is untouched
    EXPECT_TRUE(player->IsPlayer());
}

// Lookers-on are taken out of their collection, while a player's object belongs to the seat and
// stays in its place.
TEST(SeatList, RemovingUsers) {
    CSeatList list;
    ASSERT_EQ(S_OK, list.SetSeatCount(2));
    UserRecord p0 = MakeRecord(1, "p0", 0, UserPlaying);
    UserRecord p1 = MakeRecord(2, "p1", 1, UserPlaying);
    ISeatUser* player0 = nullptr;
    ASSERT_EQ(S_OK, list.AddUser(&p0, &player0));
    ASSERT_EQ(S_OK, list.AddUser(&p1, nullptr));
    for (WORD id : {10, 11, 12, 13}) {
        UserRecord l = MakeRecord(id, "l", 0, UserLookingOn);
        ASSERT_EQ(S_OK, list.AddUser(&l, nullptr));
    }
    UserRecord other = MakeRecord(20, "l", 1, UserLookingOn);
    ASSERT_EQ(S_OK, list.AddUser(&other, nullptr));

    ISeatUser* found = nullptr;
    // FindUser also searches the lookers-on and returns the position in their collection: 11
    // stands behind 10, so 1. FindPlayer looks at the seats alone.
    EXPECT_EQ(1, list.FindUser(11, &found));  // index within its lookers-on
    EXPECT_EQ(11, found->GetUserId(nullptr));
    EXPECT_EQ(E_FAIL, list.FindPlayer(11, &found));

    // From the middle: the others keep their order; the removed object waits,
    // reset, right after the used part.
    ASSERT_EQ(S_OK, list.RemoveUser(11));
    CUserCollection* lookers = LookersOf(list, 0);
    EXPECT_EQ((std::vector<WORD>{10, 12, 13}), Ids(lookers));
    CSeatUser* spare = nullptr;
    // The next item handed out is the spare at index 3, right behind 10, 12 and 13. It must carry
    // nothing of user 11.
    ASSERT_EQ(S_OK, lookers->AddItem(&spare));
    EXPECT_EQ(kNoUser, spare->GetUserId(nullptr));
    EXPECT_FALSE(spare->IsActive());
    // Gives the spare back, so the checks below see three lookers-on again.
    ASSERT_EQ(S_OK, lookers->RemoveAt(3));
    EXPECT_EQ(E_FAIL, list.FindUser(11, &found));
    EXPECT_EQ(E_FAIL, list.RemoveUser(11));

    ASSERT_EQ(S_OK, list.RemoveUser(20));
    EXPECT_EQ(0, LookersOf(list, 1)->Count());

    // A player keeps its object, emptied of state.
    ASSERT_EQ(S_OK, list.RemoveUser(1));
    ISeatUser* seat0 = nullptr;
    ASSERT_EQ(S_OK, list.Item(0, &seat0));
    EXPECT_EQ(player0, seat0);
    // The id stays behind when a player is removed. It is the empty state that makes the seat
    // inactive, which is why FindPlayer no longer finds user 1.
    EXPECT_EQ(1, seat0->GetUserId(nullptr));
    EXPECT_EQ(SeatEmpty, seat0->GetState(nullptr));
    EXPECT_EQ(E_FAIL, list.FindPlayer(1, &found));
    EXPECT_EQ(2, list.Count());

    EXPECT_EQ(E_FAIL, list.RemoveUser(512));
    EXPECT_EQ(E_FAIL, list.RemoveUser(kNoUser));
    EXPECT_EQ(E_FAIL, list.RemoveUser(99));
}

// FindById passes over members that are leaving, so removal has to find them in another way;
// otherwise a user marked this way could never be taken out.
TEST(SeatList, LeavingPlayerIsFoundForRemoval) {
    // The table site marks a leaving user Leaving before removing it.
    CSeatList list;
    ASSERT_EQ(S_OK, list.SetSeatCount(2));
    UserRecord p = MakeRecord(1, "p", 0, UserPlaying);
    UserRecord l = MakeRecord(9, "l", 0, UserLookingOn);
    ISeatUser* player = nullptr;
    ISeatUser* looker = nullptr;
    ASSERT_EQ(S_OK, list.AddUser(&p, &player));
    ASSERT_EQ(S_OK, list.AddUser(&l, &looker));
    player->SetState(SeatLeaving);
    looker->SetState(SeatLeaving);
    EXPECT_EQ(S_OK, list.RemoveUser(1));
    EXPECT_EQ(SeatEmpty, player->GetState(nullptr));
    EXPECT_EQ(S_OK, list.RemoveUser(9));
    EXPECT_EQ(0, LookersOf(list, 0)->Count());
}

// SetPlayersState changes seats that have a player. The empty seat 1 stays empty, and a looker-on
// keeps its own state.
TEST(SeatList, ResetAllAndPlayersState) {
    CSeatList list;
    ASSERT_EQ(S_OK, list.SetSeatCount(3));
    UserRecord a = MakeRecord(1, "a", 0, UserReady);
    UserRecord b = MakeRecord(2, "b", 2, UserSeated);
    UserRecord l = MakeRecord(9, "l", 0, UserLookingOn);
    ASSERT_EQ(S_OK, list.AddUser(&a, nullptr));
    ASSERT_EQ(S_OK, list.AddUser(&b, nullptr));
    ASSERT_EQ(S_OK, list.AddUser(&l, nullptr));

    list.SetPlayersState(SeatPlaying);
    ISeatUser* u = nullptr;
    std::vector<DWORD> states;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(S_OK, list.Item(i, &u));
        states.push_back(u->GetState(nullptr));
    }
    EXPECT_EQ((std::vector<DWORD>{SeatPlaying, SeatEmpty, SeatPlaying}), states);
    EXPECT_EQ(DWORD(SeatLookingOn), LookersOf(list, 0)->At(0)->GetState(nullptr));

    // Moves the position on to seat 1, so that starting at the first seat again after ResetAll is
    // a visible effect.
    list.GetNext(&u);
    list.ResetAll();
    EXPECT_EQ(0, list.CountActive());
    ASSERT_EQ(S_OK, list.GetNext(&u));  // cursor back at the first seat
    EXPECT_EQ(kNoUser, u->GetUserId(nullptr));
    // ResetAll empties the seats, ids included, but leaves the lookers-on in their collections.
    EXPECT_EQ(1, LookersOf(list, 0)->Count());
}
