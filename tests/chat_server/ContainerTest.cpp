/*
 * Checks the hash traits, then the map and the list on their own, then the container, whose list
 * order and map lookups must stay in step. Container state is read back three ways: key order from
 * Order(), values from Lookup() and the lines recorded in env.log.traces. A CChatTestEnv is
 * created before each container because refused operations write to g_log, which the environment
 * points at its recorder. Expected orders are written head first.
 */
#include "CMyContainer.h"
#include "ChatFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lists the keys from head to tail. GetNext() returns the key at pos and advances pos, so the loop
// has no step of its own and ends when pos becomes null; an empty container gives an empty vector.
template <typename K, typename V>
std::vector<K> Order(const CMyContainer<K, V>& c) {
    std::vector<K> keys;
    for (MYPOSITION pos = c.GetHeadPosition(); pos;) keys.push_back(c.GetNext(pos));
    return keys;
}

// The reserved word is the first member of MachineID but the last parameter here, so tests can
// leave it out.
MachineID Machine(DWORD a, DWORD b, DWORD c, DWORD reserved = 0) { return MachineID{reserved, a, b, c}; }

// Every constructor adds one to live and the destructor takes one away, so live is the number of
// existing objects. Assignment creates no object and leaves the count alone.
struct Counted {
    static int live;
    int v = 0;
    Counted() { ++live; }
    Counted(const Counted& o) : v(o.v) { ++live; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --live; }
};
int Counted::live = 0;

}  // namespace

TEST(MyHash, KeyHashes) {
    // The low four bits are dropped: 0x1234 >> 4 is 0x123, so 16 neighbouring keys share a hash.
    EXPECT_EQ(CMyHashTraits<DWORD>::Hash(0x1234u), 0x123u);
    // The three compared words are added modulo 2^32: 0xFFFFFFFF + 2 is 1, and 1 + 3 is 4.
    EXPECT_EQ(CMyHashTraits<MachineID>::Hash(Machine(0xFFFFFFFFu, 2, 3)), 4u);  // wraps
    EXPECT_EQ(CMyHashTraits<std::string>::Hash(""), 0u);
    EXPECT_EQ(CMyHashTraits<std::string>::Hash("a"), 0x61000000u);
    // "abcd": a<<24 + b<<8 (i=1) + c (i=2) + d<<16 (i=3)
    EXPECT_EQ(CMyHashTraits<std::string>::Hash("abcd"), 0x61000000u + (0x62u << 8) + 0x63u + (0x64u << 16));
    // Bytes of 0x80 and above count as negative.
    UINT expect = (static_cast<UINT>(-0x50) << 24) + (static_cast<UINT>(-0x5F) << 8);
    // The sign shows in the second byte: -0x5F << 8 is 0xFFFFA100, and adding 0xB0000000 gives
    // 0xAFFFA100, where unsigned bytes would give 0xB000A100.
    EXPECT_EQ(CMyHashTraits<std::string>::Hash("\xB0\xA1"), expect);
}

TEST(MyHash, MachineEqualityIgnoresTheUnreadWord) {
    EXPECT_TRUE(CMyHashTraits<MachineID>::Equal(Machine(1, 2, 3, 7), Machine(1, 2, 3, 9)));
    // Both machines sum to 6 and so hash alike; only the word-by-word comparison keeps them apart.
    EXPECT_FALSE(CMyHashTraits<MachineID>::Equal(Machine(1, 2, 3), Machine(1, 3, 2)));
    CChatTestEnv env;
    CMyContainer<MachineID, int> c;
    EXPECT_TRUE(c.AddHead(Machine(1, 2, 3, 7), 5, 0));
    int v = 0;
    EXPECT_TRUE(c.Lookup(Machine(1, 2, 3, 99), v));
    EXPECT_EQ(v, 5);
    // The reserved word differs again, yet the key counts as present, and a last argument of 0
    // refuses to replace it.
    EXPECT_FALSE(c.AddHead(Machine(1, 2, 3, 1), 6, 0));
}

TEST(MyMap, LastRemovalFreesTableAndReinsertKeepsSize) {
    CMyMap<DWORD, int> m;
    // With 1 as the second argument the table exists at once, before any key is added.
    m.InitHashTable(223, 1);
    EXPECT_TRUE(m.HasTable());
    // Keys that share a bucket (hash is key >> 4) and more than one block.
    for (DWORD k = 0; k < 25; ++k) m[k * 223 * 16] = static_cast<int>(k);
    // Key k * 223 * 16 hashes to k * 223, a multiple of the table size, so all 25 entries chain in
    // bucket 0. For k = 1 the key is 3568 and the hash 223.
    EXPECT_EQ(m.GetCount(), 25);
    for (DWORD k = 0; k < 25; ++k) {
        int v = -1;
        ASSERT_TRUE(m.Lookup(k * 223 * 16, v));
        EXPECT_EQ(v, static_cast<int>(k));
    }
    // Removing in insertion order makes each step unlink from a chain that still holds the later
    // keys; a broken link would make a later RemoveKey() fail.
    for (DWORD k = 0; k < 25; ++k) EXPECT_TRUE(m.RemoveKey(k * 223 * 16));
    EXPECT_FALSE(m.RemoveKey(0));
    EXPECT_EQ(m.GetCount(), 0);
    EXPECT_FALSE(m.HasTable());
    // Inserting after the table was freed has to allocate it again, with the size given to
    // InitHashTable() and not a default.
    m[7] = 1;
    EXPECT_TRUE(m.HasTable());
    EXPECT_EQ(m.GetHashTableSize(), 223u);
    EXPECT_EQ(m.GetCount(), 1);
}

TEST(MyMap, ValuesAreConstructedAndDestroyed) {
    // live is static and outlasts a test run, so it is reset before counting.
    Counted::live = 0;
    {
        CMyMap<DWORD, Counted> m;
        for (DWORD k = 0; k < 15; ++k) m[k].v = 1;
        // Exactly 15 means that spare slots in a block hold no constructed value.
        EXPECT_EQ(Counted::live, 15);
        m.RemoveKey(3);
        EXPECT_EQ(Counted::live, 14);
        // Key 3 had v = 1 before its removal. Reading 0 shows that the old value does not survive
        // into the new entry.
        EXPECT_EQ(m[3].v, 0);  // a new entry's value is default-constructed
    }
    // Leaving the scope destroys the map with 15 entries still in it, so its destructor must
    // destroy their values too.
    EXPECT_EQ(Counted::live, 0);
}

TEST(MyList, OrderRemovalAndMoveToHead) {
    CMyList<DWORD> l;
    MYPOSITION p1 = l.AddHead(1);
    l.AddHead(2);
    MYPOSITION p3 = l.AddTail(3);
    std::vector<DWORD> keys;
    for (MYPOSITION p = l.GetHeadPosition(); p;) keys.push_back(l.GetNext(p));
    EXPECT_EQ(keys, (std::vector<DWORD>{2, 1, 3}));
    // Positions stay valid while other nodes are added or moved: p3 goes to the head, giving 3, 2,
    // 1, and p1 then still removes the 1.
    l.MoveToHead(p3);
    l.RemoveAt(p1);
    keys.clear();
    for (MYPOSITION p = l.GetHeadPosition(); p;) keys.push_back(l.GetNext(p));
    EXPECT_EQ(keys, (std::vector<DWORD>{3, 2}));
    EXPECT_EQ(l.RemoveTail(), 2u);
    EXPECT_EQ(l.RemoveTail(), 3u);
    EXPECT_EQ(l.GetCount(), 0);
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
    l.AddTail(9);  // blocks were freed; a new one is made
    EXPECT_EQ(l.GetCount(), 1);
}

TEST(MyContainer, ErrorsOfUseAreLoggedAndChangeNothing) {
    CChatTestEnv env;
    CMyContainer<DWORD, int> c;
    c.AddHead(1, 10, 0);
    c.AddHead(2, 20, 0);

    // The operations are lambdas without captures, so they convert to plain function pointers and
    // take the shared container as an argument.
    struct Case {
        const char* what;
        BOOL (*op)(CMyContainer<DWORD, int>&);
        const char* log;
    } cases[] = {
        {"AddHead present", [](CMyContainer<DWORD, int>& k) { return k.AddHead(1, 99, 0); },
         "CMyContainer::AddHead() 添加不成功,键值已存在"},
        {"AddTail present", [](CMyContainer<DWORD, int>& k) { return k.AddTail(2, 99); },
         "CMyContainer::AddTail() 添加不成功,键值已存在"},
        {"Modify absent", [](CMyContainer<DWORD, int>& k) { return k.Modify(5, 99); },
         "CMyContainer::Modify() Error,cannot fine the element"},
        {"RemoveKey absent", [](CMyContainer<DWORD, int>& k) { return k.RemoveKey(5); },
         "CMyContainer::RemoveKey() Error,key not found"},
    };
    // All cases run on the same container, so a change made by one would also upset the cases
    // after it. Clearing the traces first ties the single expected line to the current operation.
    for (const Case& t : cases) {
        env.log.traces.clear();
        EXPECT_EQ(t.op(c), 0) << t.what;
        ASSERT_EQ(env.log.traces.size(), 1u) << t.what;
        // The text is compared byte for byte, spelling included, so rewording a log message breaks
        // this test.
        EXPECT_EQ(env.log.traces[0].text, t.log) << t.what;
        EXPECT_EQ(Order(c), (std::vector<DWORD>{2, 1})) << t.what;
        int v = 0;
        c.Lookup(1, v);
        EXPECT_EQ(v, 10) << t.what;
    }

    CMyContainer<DWORD, int> empty;
    env.log.traces.clear();
    EXPECT_EQ(empty.RemoveTail(), 0);
    ASSERT_EQ(env.log.traces.size(), 1u);
    EXPECT_EQ(env.log.traces[0].text, "CMyContainer::RemoveTail() error,no element found!");
}

TEST(MyContainer, ReplaceMovesToHeadAndModifyKeepsPlace) {
    CChatTestEnv env;
    CMyContainer<DWORD, int> c;
    for (DWORD k = 1; k <= 4; ++k) c.AddHead(k, static_cast<int>(k), 0);
    EXPECT_EQ(Order(c), (std::vector<DWORD>{4, 3, 2, 1}));

    // A last argument of 1 allows replacing. The entry gets the new value and moves to the head,
    // turning 4, 3, 2, 1 into 2, 4, 3, 1, whereas Modify() below changes a value in place.
    EXPECT_TRUE(c.AddHead(2, 200, 1));
    EXPECT_EQ(Order(c), (std::vector<DWORD>{2, 4, 3, 1}));
    EXPECT_TRUE(c.Modify(1, 100));
    EXPECT_EQ(Order(c), (std::vector<DWORD>{2, 4, 3, 1}));
    int v = 0;
    EXPECT_TRUE(c.Lookup(2, v));
    EXPECT_EQ(v, 200);

    EXPECT_TRUE(c.RemoveTail());  // still the least recently added: 1
    EXPECT_FALSE(c.Lookup(1, v));
    EXPECT_EQ(Order(c), (std::vector<DWORD>{2, 4, 3}));

    c.AddTail(9, 9);
    EXPECT_EQ(Order(c), (std::vector<DWORD>{2, 4, 3, 9}));
    EXPECT_NE(c.MoveToHead(3), nullptr);
    EXPECT_EQ(Order(c), (std::vector<DWORD>{3, 2, 4, 9}));
    // An absent key gives null and no log line, unlike Modify() and RemoveKey(); the empty trace
    // list below confirms it.
    EXPECT_EQ(c.MoveToHead(77), nullptr);
    EXPECT_TRUE(env.log.traces.empty());
    // The list and the map each keep a count, and they must agree: four adds, one removal and one
    // more add leave 4.
    EXPECT_EQ(c.GetCount(), 4);
    EXPECT_EQ(c.GetMapCount(), 4);
}

TEST(MyContainer, StringKeys) {
    CChatTestEnv env;
    CMyContainer<std::string, int> c;
    c.InitHashTable(223, 1);
    EXPECT_TRUE(c.AddTail("wave", 1));
    EXPECT_TRUE(c.AddTail("Wave", 2));  // case counts
    EXPECT_FALSE(c.AddTail("wave", 3));
    int v = 0;
    EXPECT_TRUE(c.Lookup("wave", v));
    // The refused second "wave" must not have overwritten the value stored by the first.
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(c.RemoveKey("Wave"));
    EXPECT_EQ(c.GetCount(), 1);
}
