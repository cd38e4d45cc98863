/*
 * These tests cover the containers built on pointer arrays, from plain PTRARRAY through
 * SORTEDARRAY to the owning STRINGLIST and NAMEVALUELIST, together with the natural ordering they
 * sort by. Plain and sorted arrays store the pointers they are given, so the tests compare
 * addresses to see which item was kept and must keep the strings alive as long as the array uses
 * them. The lists work on text instead, and NAMEVALUELIST is also written to a stream and read
 * back, from damaged data too.
 */
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/namevaluelist.h"
#include "core/natural_compare.h"
#include "core/ptrarray.h"
#include "core/sortedarray.h"
#include "core/stringlist.h"

namespace {

// Comparison functions are only held to the sign of their result, so it is reduced to -1, 0 or 1
// before comparing.
int sign(int v) {
    return (v > 0) - (v < 0);
}

// Copies the items as text; each stored pointer must be a NUL-terminated string.
std::vector<std::string> texts(const PTRARRAY& a) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < a.count(); ++i)
        out.emplace_back(static_cast<const char*>(a.at(i)));
    return out;
}

// A sorted array over caller-owned strings, which counts deletions.
struct COUNTED : SORTEDARRAY {
    using SORTEDARRAY::SORTEDARRAY;
    // Only records the text and frees nothing, since the items are local arrays of the test.
    void delete_item(void* item) override { deleted.push_back(static_cast<const char*>(item)); }
    std::vector<std::string> deleted;
};

} // namespace

TEST(PtrArray, InsertRefusesBadIndexesAndGrowsByTheStep) {
    // Capacity grows by three at a time: the fourth item takes it from 3 to 6.
    PTRARRAY a(3);
    int x[5];
    // An index of -1 appends. Any other index must lie between 0 and the count, and a successful
    // insert returns the place used.
    EXPECT_EQ(a.insert(&x[0], -1), 0);
    EXPECT_EQ(a.insert(&x[1], 2), 2); // count + 1: refused, returned as given
    EXPECT_EQ(a.insert(&x[1], -5), -5);
    EXPECT_EQ(a.count(), 1);
    // Inserting at 0 and then at 1 moves x[0] up to index 2.
    EXPECT_EQ(a.insert(&x[1], 0), 0);
    EXPECT_EQ(a.insert(&x[2], 1), 1);
    EXPECT_EQ(a.capacity(), 3);
    EXPECT_EQ(a.insert(&x[3], -1), 3);
    EXPECT_EQ(a.capacity(), 6);
    EXPECT_EQ(a.at(0), &x[1]);
    EXPECT_EQ(a.at(1), &x[2]);
    EXPECT_EQ(a.at(2), &x[0]);
    EXPECT_EQ(a.at(3), &x[3]);
    // An index past the end yields null for both at and remove_at, without changing the array.
    EXPECT_EQ(a.at(4), nullptr);
    EXPECT_EQ(a.remove_at(4), nullptr);
    EXPECT_EQ(a.remove_at(1), &x[2]);
    EXPECT_EQ(a.at(1), &x[0]);
}

TEST(PtrArray, GrowStepZeroMeansHundred) {
    EXPECT_EQ(PTRARRAY(0).grow_step(), 100);
    EXPECT_EQ(PTRARRAY::with_grow_step(0).grow_step(), 100);
    EXPECT_EQ(SORTEDARRAY(0, 3, nullptr).grow_step(), 100);
    EXPECT_EQ(STRINGLIST(0).grow_step(), 100);
    PTRARRAY a(0);
    int x;
    for (int i = 0; i < 150; ++i)
        a.insert(&x, -1);
    EXPECT_EQ(a.count(), 150);
    // 150 items need two steps of 100.
    EXPECT_EQ(a.capacity(), 200);
}

TEST(PtrArray, RemoveAssignShrinkAndDeleteAll) {
    PTRARRAYOF<std::string> a(2);
    auto* s1 = new std::string("one");
    auto* s2 = new std::string("two");
    a.insert(s1, -1);
    a.insert(s2, -1);
    a.insert(s1, -1);
    // s1 was stored twice and both entries go, leaving only s2. The string itself is not deleted,
    // so it can be inserted again below, this time once; delete_all must not meet the same pointer
    // twice.
    EXPECT_EQ(a.remove(s1), s1);
    EXPECT_EQ(a.count(), 1);
    a.insert(s1, -1);

    PTRARRAY copy(50);
    // Only pointers are copied, so both arrays refer to the same strings, and copy must not be
    // used to reach them after delete_all below.
    copy.assign(a);
    EXPECT_EQ(copy.count(), 2);
    EXPECT_EQ(copy.at(1), s1);
    EXPECT_EQ(copy.grow_step(), 2); // taken with the other's storage

    // The third insert had raised the capacity to 4; shrinking brings it down to the count.
    a.shrink();
    EXPECT_EQ(a.capacity(), 2);
    a.delete_all(); // runs the strings' destructors (the sanitizer build checks for leaks)
    EXPECT_EQ(a.count(), 0);
    // Deleting the items keeps the storage for reuse.
    EXPECT_EQ(a.capacity(), 2);
}

// Runs of digits compare by number, so "a2" comes before "a10". When the numbers are equal, the
// one with more leading zeros comes first: "x010" before "x10". The last two cases exceed 64 bits,
// where a conversion that clamps at the maximum would call the numbers equal. Ignoring case can
// turn an order round: 'r' sorts after 'R', but without case 2 comes before 10.
TEST(NaturalCompare, Order) {
    struct CASE {
        const char *a, *b;
        int expected, expected_nocase;
    };
    const CASE cases[] = {
        {"a2", "a10", -1, -1},
        {"abc", "abc", 0, 0},
        {"a1b", "a1c", -1, -1},
        {"R2", "R10", -1, -1},
        {"ab1", "ab12", -1, -1},
        {"x10", "x010", 1, 1},
        {"abc", "ABC", 1, 0},
        {"r2", "R10", 1, -1},
        {"C9", "C09", 1, 1},
        {"", "a", -1, -1},
        {"a", "", 1, 1},
        {"12", "9", 1, 1},
        {"a99999999999999999999", "a100000000000000000000", -1, -1},
        {"U18446744073709551617", "U18446744073709551616", 1, 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(natural_compare(c.a, c.b)), c.expected);
        // Swapping the arguments must flip the sign, which sorting relies on.
        EXPECT_EQ(sign(natural_compare(c.b, c.a)), -c.expected);
        EXPECT_EQ(sign(natural_compare_nocase(c.a, c.b)), c.expected_nocase);
    }
}

TEST(SortedArray, RandomInsertsStaySorted) {
    std::mt19937 rng(7);
    std::vector<std::string> pool;
    for (int i = 0; i < 300; ++i) {
        std::string name = "N";
        name += std::to_string(rng() % 1000);
        name += rng() % 2 ? "a" : "b";
        pool.push_back(name);
    }
    for (int16_t policy : {SORTEDARRAY::INSERT_AFTER, SORTEDARRAY::KEEP}) {
        // With a null third argument the items are ordered as natural_compare orders them.
        SORTEDARRAY a(10, policy, nullptr);
        // The loop must use references: the array keeps pointers into the strings of pool, and
        // copies would be gone after each pass.
        for (std::string& s : pool)
            a.insert(s.c_str(), s.data());
        for (int32_t i = 1; i < a.count(); ++i)
            ASSERT_LE(natural_compare(static_cast<char*>(a.at(i - 1)), static_cast<char*>(a.at(i))), 0);
        // KEEP stores one item for each distinct name. The generated numbers have no leading
        // zeros, so names of equal order are also equal text and can be counted with std::unique.
        std::vector<std::string> unique(pool);
        std::sort(unique.begin(), unique.end());
        unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
        EXPECT_EQ(a.count(), policy == SORTEDARRAY::KEEP ? static_cast<int32_t>(unique.size()) : 300);
    }
}

TEST(SortedArray, DuplicatePolicies) {
    // Separate arrays give equal texts different addresses, so the pointer stored shows which of
    // them won.
    char a1[] = "A", b1[] = "B", b2[] = "B", b3[] = "B", b4[] = "B", c1[] = "C";
    {
        COUNTED keep(10, SORTEDARRAY::KEEP, nullptr);
        keep.insert(a1, a1);
        keep.insert(b1, b1);
        EXPECT_EQ(keep.insert(b2, b2), 1); // the existing index; nothing stored
        EXPECT_EQ(keep.count(), 2);
        EXPECT_EQ(keep.at(1), b1);
    }
    {
        // The array holds A, B, B, B, C, so a further B belongs at index 4 and C moves to 5.
        COUNTED after(10, SORTEDARRAY::INSERT_AFTER, nullptr);
        for (char* s : {a1, b1, b2, b3, c1})
            after.insert(s, s);
        EXPECT_EQ(after.insert(b4, b4), 4); // after all three equals, whichever was hit
        EXPECT_EQ(after.at(4), b4);
        EXPECT_EQ(after.at(5), c1);
    }
    {
        COUNTED replace(10, SORTEDARRAY::REPLACE, nullptr);
        replace.insert(b1, b1);
        EXPECT_EQ(replace.insert(b2, b2), 0);
        EXPECT_EQ(replace.at(0), b2);
        // REPLACE drops the old pointer without calling delete_item, so its owner still has to
        // free it.
        EXPECT_TRUE(replace.deleted.empty());
    }
    {
        COUNTED free_replace(10, SORTEDARRAY::FREE_AND_REPLACE, nullptr);
        free_replace.insert(b1, b1);
        EXPECT_EQ(free_replace.insert(b2, b2), 0);
        EXPECT_EQ(free_replace.at(0), b2);
        EXPECT_EQ(free_replace.deleted.size(), 1u);
        // Without this exception the item would be freed and then stored again.
        free_replace.insert(b2, b2); // the same pointer again is not freed
        EXPECT_EQ(free_replace.deleted.size(), 1u);
    }
}

TEST(SortedArray, PinnedHead) {
    SORTEDARRAY a(10, SORTEDARRAY::KEEP, nullptr);
    char ref[] = "REF", value[] = "VALUE", alpha[] = "ALPHA", zed[] = "ZED", value2[] = "VALUE";
    a.insert(ref, ref);
    // Pins the items present so far at the head: they keep their places whatever their order, and
    // later items are sorted only among those behind them.
    a.set_pinned(a.count());
    a.insert(value, value);
    a.set_pinned(a.count());
    EXPECT_EQ(a.insert(value2, value2), 1); // found by the scan of the pinned items
    EXPECT_EQ(a.insert(zed, zed), 2);
    EXPECT_EQ(a.insert(alpha, alpha), 2); // sorts before the pinned items, placed behind them
    EXPECT_EQ(texts(a), (std::vector<std::string>{"REF", "VALUE", "ALPHA", "ZED"}));
    EXPECT_EQ(a.index_of("ZED"), 3);
    EXPECT_EQ(a.index_of(nullptr), -1);
    EXPECT_EQ(a.remove_at(0), ref);
    // Removing a pinned item lowers the pinned count, or ALPHA would have become pinned in its
    // place.
    EXPECT_EQ(a.pinned(), 1);
    EXPECT_EQ(a.remove("ALPHA"), alpha);
    EXPECT_EQ(a.remove("nothing"), nullptr);
    EXPECT_EQ(a.find("VALUE"), value);
}

// The binary search finds what the linear scan finds, for every key, in arrays with runs of
// equal items (the first of the run), a pinned head holding names that also sort into the run,
// and none at all.
TEST(SortedArray, SearchAgreesWithTheScan) {
    std::mt19937 rng(11);
    std::vector<std::string> pool, keys;
    for (int i = 0; i < 400; ++i)
        pool.push_back("U" + std::to_string(rng() % 150));
    // The pool only reaches U149, so the keys from U150 to U169 must be missed by both searches.
    // The extra keys fall before, between and after the items.
    for (int i = 0; i < 170; ++i)
        keys.push_back("U" + std::to_string(i));
    keys.insert(keys.end(), {"", "A", "U", "U01", "Z"});
    for (int16_t policy : {SORTEDARRAY::INSERT_AFTER, SORTEDARRAY::KEEP})
        for (int32_t pinned : {0, 1, 5}) {
            SORTEDARRAY a(10, policy, nullptr);
            for (int32_t i = 0; i < pinned; ++i) {
                a.insert(pool[static_cast<size_t>(i)].c_str(), pool[static_cast<size_t>(i)].data());
                // The count is used, not i + 1, because KEEP stores nothing when one of the first
                // names is a repeat.
                a.set_pinned(a.count());
            }
            for (size_t i = static_cast<size_t>(pinned); i < pool.size(); ++i)
                a.insert(pool[i].c_str(), pool[i].data());
            for (const std::string& k : keys)
                EXPECT_EQ(a.search(k.c_str()), a.index_of(k.c_str()))
                    << k << " policy " << policy << " pinned " << pinned;
            EXPECT_EQ(a.search(nullptr), -1);
        }
    SORTEDARRAY empty(10, SORTEDARRAY::KEEP, nullptr);
    EXPECT_EQ(empty.search("U1"), -1);
}

TEST(StringList, OwnsItsStrings) {
    STRINGLIST list(0);
    for (const char* s : {"R10", "R2", "C1", "R2"})
        list.add(s); // an equal string replaces the earlier copy, which is freed
    // add_unique returns the index of the existing string, or the place where it stored a new one:
    // U1 sorts last, at 3.
    EXPECT_EQ(list.add_unique("C1"), 0);
    EXPECT_EQ(list.add_unique("U1"), 3);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"C1", "R2", "R10", "U1"}));
    EXPECT_STREQ(list[2], "R10");
}

TEST(NameValueList, SetHonoursTheOverwriteFlag) {
    // The second argument decides what happens to a name already present: 0 refuses with -1, 1
    // overwrites. Names are compared without regard to case.
    NAMEVALUELIST keep(10, 0);
    EXPECT_EQ(keep.set("Width", "10"), 0);
    EXPECT_EQ(keep.set("WIDTH", "20"), -1);
    EXPECT_STREQ(keep.value("width"), "10");

    NAMEVALUELIST over(10, 1);
    over.set("Width", "10");
    EXPECT_EQ(over.set("WIDTH", "20"), 0);
    EXPECT_EQ(over.count(), 1);
    EXPECT_STREQ(over.value("Width"), "20");
    // Overwriting replaces the spelling of the name as well as its value.
    EXPECT_STREQ(over.name_at(0), "WIDTH");
    EXPECT_EQ(over.value("missing"), nullptr);
    // An index equal to the count is out of range and removes nothing.
    EXPECT_EQ(over.remove_at(1), 0);
    EXPECT_EQ(over.remove_at(0), 1);
    EXPECT_EQ(over.count(), 0);
}

TEST(NameValueList, StreamRoundTrip) {
    NAMEVALUELIST list;
    list.set("pin10", "x");
    list.set("Pin2", "");
    list.set("alpha", "a=b c");
    MEMSTREAM s;
    ASSERT_EQ(list.write(s), 1);
    // int32 count, then per pair int32 length and name NUL value NUL.
    ASSERT_GE(s.size(), 4 + 4 + 8);
    // alpha sorts first, so its pair leads the stream. Its length is 5 + 1 + 5 + 1 = 12, which
    // with the count and the length field makes the 20 bytes compared.
    EXPECT_EQ(std::memcmp(s.data(), "\x03\0\0\0\x0c\0\0\0alpha\0a=b c\0", 20), 0);
    s.rewind();
    NAMEVALUELIST back;
    // Reading must replace the earlier contents, not add to them.
    back.set("old", "gone");
    ASSERT_EQ(back.read(s), 1);
    ASSERT_EQ(back.count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(back.name_at(i), list.name_at(i));
        EXPECT_STREQ(back.value_at(i), list.value_at(i));
    }
    EXPECT_EQ(back.value("old"), nullptr);
}

TEST(NameValueList, DamagedDataIsRefused) {
    struct CASE {
        const char* what;
        std::string bytes;
    };
    // The smallest possible pair is two NULs, so a length below 2 is refused. A pair must hold
    // exactly two NULs, the second as its last byte: "a\0b\0" fills 4 bytes, and a length of 5
    // leaves one over. Explicit sizes keep the embedded NULs in the strings.
    const CASE cases[] = {
        {"no count", std::string("\x01\0", 2)},
        {"negative count", std::string("\xff\xff\xff\xff", 4)},
        {"huge count, no data", std::string("\xff\xff\xff\x7f", 4)},
        {"length below 2", std::string("\x01\0\0\0\x01\0\0\0a", 9)},
        {"huge length, short data", std::string("\x01\0\0\0\xff\xff\xff\x7f"
                                                "a\0b\0",
                                                12)},
        {"no value NUL", std::string("\x01\0\0\0\x03\0\0\0"
                                     "ab\0",
                                     11)},
        {"extra NUL", std::string("\x01\0\0\0\x05\0\0\0"
                                  "a\0b\0\0",
                                  13)},
        {"truncated", std::string("\x01\0\0\0\x06\0\0\0"
                                  "a\0b",
                                  11)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        MEMSTREAM s;
        s.write(c.bytes.data(), static_cast<int>(c.bytes.size()));
        s.rewind();
        NAMEVALUELIST list;
        EXPECT_EQ(list.read(s), 0);
        // A failed read must leave the list empty.
        EXPECT_EQ(list.count(), 0);
    }
}
