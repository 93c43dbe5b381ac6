/*
 * Treats a fixed array and a count as an unordered set of ids, so that a group of members can
 * serve as a map key. Adding and removing keep the used ids packed at the front.
 */
#include "MemberSets.h"

void MemberSetAdd(MemberSet& set, int id) {
    if (set.count < 0) set.count = 0;
    if (set.count >= MEMBER_SET_MAX || MemberSetHas(set, id)) return;
    set.ids[set.count++] = id;
}

void MemberSetRemove(MemberSet& set, int id) {
    for (int i = 0; i < set.count && i < MEMBER_SET_MAX; ++i) {
        if (set.ids[i] != id) continue;
        set.ids[i] = set.ids[set.count - 1];
        set.ids[--set.count] = 0;
        return;
    }
}

bool MemberSetHas(const MemberSet& set, int id) {
    for (int i = 0; i < set.count && i < MEMBER_SET_MAX; ++i)
        if (set.ids[i] == id) return true;
    return false;
}

bool MemberSetEqual(const MemberSet& a, const MemberSet& b) {
    if (a.count != b.count) return false;
    // One direction is enough only while ids are unique: with a {1, 1} and b {1, 2} this loop
    // finds no mismatch.
    for (int i = 0; i < a.count && i < MEMBER_SET_MAX; ++i)
        if (!MemberSetHas(b, a.ids[i])) return false;
    return true;
}

// The sum ignores order, as equal sets must hash alike: {3, 7} and {7, 3} both give 2 + 10 = 12.
UINT MemberSetHash(const MemberSet& set) {
    UINT h = static_cast<UINT>(set.count);
    for (int i = 0; i < set.count && i < MEMBER_SET_MAX; ++i) h += static_cast<UINT>(set.ids[i]);
    return h;
}

bool MemberSetIsValid(const MemberSet& set) {
    if (set.count < 0 || set.count > MEMBER_SET_MAX) return false;
    for (int i = 0; i < set.count; ++i)
        for (int j = i + 1; j < set.count; ++j)
            if (set.ids[i] == set.ids[j]) return false;
    return true;
}

MemberSet MakeMemberSet(std::initializer_list<int> ids) {
    MemberSet set{};
    for (int id : ids)
        if (set.count < MEMBER_SET_MAX) set.ids[set.count++] = id;
    return set;
}
