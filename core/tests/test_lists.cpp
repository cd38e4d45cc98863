/*
 * Checks the containers: singly and doubly linked lists, arrays that grow by a step, a table that
 * grows when an index is asked for, and a table of named styles. Much of it concerns ownership:
 * nodes on the stack are only linked and unlinked, while nodes made with new have to be deleted by
 * the test or handed to a container that clears itself. Return values are checked closely, since
 * the lists report a neighbouring node and the arrays an index. Each test builds its own
 * containers, so the tests do not depend on their order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/dlist.h"
#include "core/indextable.h"
#include "core/namedstyle.h"
#include "core/pointarray.h"
#include "core/shortarray.h"
#include "core/slist.h"

namespace {

// The link is a base class, so an item is its own node and linking it allocates nothing. Casting a
// link back to ITEM is valid only because these lists hold nothing else.
struct ITEM : DLISTLINK {
    explicit ITEM(int v) : value(v) {}
    int value;
};

std::vector<int> forward(const DLIST& list) {
    std::vector<int> out;
    for (auto* p = static_cast<ITEM*>(list.head()); p != nullptr; p = dlist_next(p))
        out.push_back(p->value);
    return out;
}

// Follows the prev pointers from the tail, so a link repaired in one direction only shows up as a
// difference from forward().
std::vector<int> backward(const DLIST& list) {
    std::vector<int> out;
    for (auto* p = static_cast<ITEM*>(list.tail()); p != nullptr; p = dlist_prev(p))
        out.push_back(p->value);
    return out;
}

} // namespace

TEST(SList, PushPopAndEmptyAfterTheLastPop) {
    SLIST list;
    SLISTNODE a, b, c;
    EXPECT_EQ(list.push_back(&a), nullptr);
    EXPECT_EQ(list.push_front(&b), &a);
    // push_back returns the former tail and push_front the former head. The list is b, a at this
    // point, so the answer is a, not the head b.
    EXPECT_EQ(list.push_back(&c), &a);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.pop_front(), &b);
    EXPECT_EQ(list.pop_front(), &a);
    EXPECT_EQ(list.pop_front(), &c);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.pop_front(), nullptr);
    // The last pop must clear the tail as well as the head; a stale tail would be returned here
    // instead of null, and a would be linked behind a popped node.
    EXPECT_EQ(list.push_back(&a), nullptr);
    EXPECT_EQ(list.head(), &a);
    EXPECT_EQ(list.tail(), &a);
}

TEST(SList, PointerAndPointNodes) {
    SLIST ptrs;
    int x = 1, y = 2;
    ptr_slist_push_back(ptrs, &x);
    ptr_slist_push_back(ptrs, &y);
    std::vector<void*> seen;
    SLISTNODE* cursor = ptrs.head();
    // The cursor is moved on by the call itself, and the result turns to 0 at the end, which stops
    // the loop.
    for (void* p; ptr_slist_next(&cursor, &p);)
        seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<void*>{&x, &y}));
    void* first = nullptr;
    EXPECT_EQ(ptr_slist_pop(ptrs, &first), 1);
    EXPECT_EQ(first, &x);
    // Clearing concerns the nodes only: y is still listed, and as a local variable it must not be
    // freed.
    ptr_slist_clear(ptrs);
    EXPECT_TRUE(ptrs.empty());
    EXPECT_EQ(ptr_slist_pop(ptrs, &first), 0);

    SLIST points;
    point_slist_push_back(points, {1, 2});
    point_slist_push_front(points, {0, 0});
    POINT p{};
    cursor = points.head();
    ASSERT_EQ(point_slist_next(&cursor, &p), 1);
    EXPECT_EQ(p, (POINT{0, 0}));
    point_slist_clear(points);
    EXPECT_EQ(points.count(), 0);
}

TEST(DList, LinkingKeepsBothDirections) {
    DLIST list;
    ITEM a(1), b(2), c(3), d(4), e(5);
    EXPECT_EQ(list.push_front(&b), nullptr);
    list.push_back(&d);
    // The return value is the neighbour on the far side of the new node: b before c here, then b
    // after a at the front, and d before e at the back.
    EXPECT_EQ(list.insert_before(&c, &d), &b);
    EXPECT_EQ(list.insert_after(&a, nullptr), &b);  // null: at the front
    EXPECT_EQ(list.insert_before(&e, nullptr), &d); // null: at the back
    EXPECT_EQ(forward(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(backward(list), (std::vector<int>{5, 4, 3, 2, 1}));
    // unlink returns the node that followed, or null for the tail, so a caller can go on from
    // there.
    EXPECT_EQ(list.unlink(&a), &b);
    EXPECT_EQ(list.unlink(&e), nullptr);
    EXPECT_EQ(list.unlink(&c), &d);
    EXPECT_EQ(forward(list), (std::vector<int>{2, 4}));
    EXPECT_EQ(backward(list), (std::vector<int>{4, 2}));
}

TEST(DList, WalksRemoveAsTheyGoWithoutDisturbingEachOther) {
    DLIST list;
    int values[6] = {0, 1, 2, 3, 4, 5};
    for (int& v : values) {
        // These nodes are separate heap objects that carry a pointer to the value, so deleting a
        // node leaves the value readable.
        auto* node = new DLISTNODE;
        node->payload = &v;
        list.push_back(node);
    }
    // The outer walk removes odd values; for each even one an inner walk removes nothing
    // but passes over the whole list, removing at the same time as the outer walk would.
    DLISTCURSOR outer;
    std::vector<int> visited;
    int inner_total = 0;
    for (void* p; list.walk(outer, &p);) {
        int v = *static_cast<int*>(p);
        visited.push_back(v);
        DLISTCURSOR inner;
        for (void* q; list.walk(inner, &q);) {
            // While the outer walk stands on 2, the inner one deletes the node of 5, which the
            // outer walk has yet to reach. That is why 5 is missing from the visited values.
            if (*static_cast<int*>(q) == 5 && v == 2)
                delete static_cast<DLISTNODE*>(list.remove_current(inner));
            ++inner_total;
        }
        // remove_current unlinks the node and hands it over for deletion; the cursor must still
        // find the next one, so 2 follows 1.
        if (v % 2 == 1) delete static_cast<DLISTNODE*>(list.remove_current(outer));
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4}));
    std::vector<int> left;
    DLISTCURSOR back;
    for (void* p; list.walk_back(back, &p);)
        left.push_back(*static_cast<int*>(p));
    EXPECT_EQ(left, (std::vector<int>{4, 2, 0}));
    EXPECT_GT(inner_total, 0);
    // The nodes of 0, 2 and 4 are still linked, and the test deletes none of them itself.
    list.free_all();
    EXPECT_TRUE(list.empty());
}

TEST(ValueArray, InsertRemoveAndCopy) {
    POINTARRAY a(2);
    EXPECT_EQ(a.insert({1, 1}, -1), 0);
    EXPECT_EQ(a.insert({3, 3}, -1), 1);
    EXPECT_EQ(a.insert({2, 2}, 1), 1);
    // The third point no longer fits the first step of 2, so the capacity goes up by another step.
    // Index -1 appends, others shift the tail up.
    EXPECT_EQ(a.capacity(), 4);
    EXPECT_EQ(a.insert({9, 9}, 5), 5); // beyond the count: nothing
    // A refused insert returns the index it was given, so the result alone does not show refusal;
    // the unchanged count does.
    EXPECT_EQ(a.insert({9, 9}, -2), -2);
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(a[1], (POINT{2, 2}));

    POINTARRAY copy(a);
    EXPECT_EQ(copy.capacity(), 3);
    // Copy construction trims the capacity to the 3 elements and sets the step to 1, whereas
    // assign() below takes over the source's step of 2.
    EXPECT_EQ(copy.grow_step(), 1);
    copy.remove_range(0, 1);
    EXPECT_EQ(copy.count(), 2);
    EXPECT_EQ(copy[0], (POINT{2, 2}));
    // The second argument is a number of elements and is cut to what is there: only one remains
    // from index 1.
    copy.remove_range(1, 10);
    EXPECT_EQ(copy.count(), 1);
    copy.remove_range(5, 1); // beyond the count: nothing, the count never rises
    copy.remove_range(-1, 1);
    EXPECT_EQ(copy.count(), 1);

    copy.assign(a);
    EXPECT_EQ(copy.count(), 3);
    EXPECT_EQ(copy.capacity(), 3);
    EXPECT_EQ(copy.grow_step(), 2);

    SHORTARRAY codes; // grow step 0 grows one element at a time
    for (int16_t i = 0; i < 3; ++i)
        codes.insert(i, -1);
    EXPECT_EQ(codes.capacity(), 3);
    EXPECT_EQ(codes[2], 2);
}

TEST(IndexTable, GrowsByHalfOrToIndexPlusTen) {
    struct REC {
        int32_t a, b;
    };
    INDEXTABLE<REC> t(29);
    EXPECT_EQ(t.highest(), 29);
    EXPECT_EQ(t.last(), -1);
    t.at(3)->a = 7;
    EXPECT_EQ(t.last(), 3);
    EXPECT_EQ(t.at(29), t.records() + 29);
    EXPECT_EQ(t.highest(), 29);
    t.at(30);
    EXPECT_EQ(t.highest(), 43); // 29 + 14
    t.at(100);
    EXPECT_EQ(t.highest(), 110); // 43 + 21 is not above 100
    EXPECT_EQ(t.at(3)->a, 7);
    EXPECT_EQ(t.at(-1), nullptr);
    // Index 101 lies within the storage, which reaches 110, but above the last index used, 100.
    // Unlike at(), get() does not extend the table.
    EXPECT_EQ(t.get(101), nullptr);
    EXPECT_EQ(t.at(90)->b, 0); // never-used storage reads as zero
    t.free();
    EXPECT_EQ(t.last(), -1);
    EXPECT_EQ(t.highest(), -1);
    t.at(0);
    // After free() growing by half cannot reach index 0, so the other rule applies: 0 + 10.
    EXPECT_EQ(t.highest(), 10);
}

TEST(NamedStyle, ClearingKeepsStaticEntries) {
    struct STYLE {
        int width;
    };
    // An entry with static storage must outlive the table and must not be deleted, which the flag
    // tells clear().
    static NAMEDSTYLE<STYLE> builtin({1}, "Builtin", NAMEDSTYLE_STATIC);
    NAMEDSTYLETABLE<STYLE> table;
    table.insert(&builtin, -1);
    table.insert(new NAMEDSTYLE<STYLE>({2}, "A name longer than twenty characters", 0), -1);
    EXPECT_STREQ(table[1]->name, "A name longer than t");
    EXPECT_EQ(table[1]->style.width, 2);
    table.clear(); // the heap entry is deleted (the sanitizer build checks), the static one is not
    EXPECT_EQ(table.count(), 0);
    EXPECT_STREQ(builtin.name, "Builtin");
}
