// Operations on member sets, and their hash and equality as map keys: the
// channel manager keys its private channels by their members.
#pragma once

#include "ChatTypes.h"
#include "MyHash.h"

#include <initializer_list>

enum { MEMBER_SET_MAX = 10 };

// Adds id unless the set is full or holds it already.
void MemberSetAdd(MemberSet& set, int id);
// Removes id: the last id takes its place (order is not kept).
void MemberSetRemove(MemberSet& set, int id);
bool MemberSetHas(const MemberSet& set, int id);
// Equal counts, and every id of a among the ids of b.
bool MemberSetEqual(const MemberSet& a, const MemberSet& b);
// count plus the sum of the first count ids, wrapping; the count alone when
// it is 0 or less.
UINT MemberSetHash(const MemberSet& set);
// A count of 0 to 10 and no id twice.
bool MemberSetIsValid(const MemberSet& set);
// A set holding only the given ids (the rest zero).
MemberSet MakeMemberSet(std::initializer_list<int> ids);

template <>
struct CMyHashTraits<MemberSet> {
    static UINT Hash(const MemberSet& s) { return MemberSetHash(s); }
    static bool Equal(const MemberSet& a, const MemberSet& b) { return MemberSetEqual(a, b); }
};
