#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/chunkpool.h"
#include "core/poolcursor.h"

namespace {

// Records of the test pool: {int32 size, int32 deleted, int32 value, payload...}.
struct REC {
    int32_t size;
    int32_t deleted;
    int32_t value;
};

struct TESTPOOL : CHUNKPOOL {
    int32_t record_size(const void* r) const override { return static_cast<const REC*>(r)->size; }
    int is_deleted(const void* r) const override { return static_cast<const REC*>(r)->deleted; }

    // One chunk holding records of the given sizes; values count up from `first`.
    std::vector<REC*> add_chunk(std::vector<int32_t> sizes, int32_t first) {
        int32_t total = 0;
        for (int32_t s : sizes)
            total += s > 0 ? s : static_cast<int32_t>(sizeof(REC));
        auto* space = static_cast<unsigned char*>(alloc(total));
        std::vector<REC*> recs;
        for (int32_t s : sizes) {
            auto* r = reinterpret_cast<REC*>(space);
            r->size = s;
            r->value = first++;
            recs.push_back(r);
            space += s > 0 ? s : static_cast<int32_t>(sizeof(REC));
        }
        return recs;
    }
};

std::vector<int32_t> walk(const CHUNKPOOL& pool, int skip_deleted = 1) {
    std::vector<int32_t> seen;
    POOLCURSOR c(skip_deleted);
    for (c.begin(pool); c.current() != nullptr; c.next())
        seen.push_back(static_cast<REC*>(c.current())->value);
    EXPECT_EQ(c.next(), nullptr); // after the end nothing happens
    return seen;
}

} // namespace

TEST(ChunkPool, WalksInStorageOrderSkippingDeleted) {
    TESTPOOL pool;
    EXPECT_TRUE(walk(pool).empty());
    auto a = pool.add_chunk({16, 24, 12}, 1);
    auto b = pool.add_chunk({40}, 4);
    EXPECT_EQ(walk(pool), (std::vector<int32_t>{1, 2, 3, 4}));
    a[0]->deleted = 1;
    a[2]->deleted = 1;
    EXPECT_EQ(walk(pool), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(walk(pool, 0), (std::vector<int32_t>{1, 2, 3, 4}));

    // Marking a record deleted while a walk runs: the walk skips it from then on.
    POOLCURSOR c(1);
    c.begin(pool);
    b[0]->deleted = 1;
    std::vector<int32_t> rest;
    for (; c.current() != nullptr; c.next())
        rest.push_back(static_cast<REC*>(c.current())->value);
    EXPECT_EQ(rest, (std::vector<int32_t>{2}));
}

TEST(ChunkPool, OnlyDeletedRecordsEndTheWalkAtOnce) {
    TESTPOOL pool;
    for (REC* r : pool.add_chunk({12, 12}, 1))
        r->deleted = 1;
    POOLCURSOR c(1);
    EXPECT_EQ(c.begin(pool), nullptr);
}

TEST(ChunkPool, CompactFreesWholeDeletedChunksOnly) {
    TESTPOOL pool;
    auto a = pool.add_chunk({12, 12, 12}, 1);
    auto b = pool.add_chunk({12}, 4);
    auto c = pool.add_chunk({12, 12}, 5);
    a[0]->deleted = a[2]->deleted = 1; // one live record keeps its chunk
    b[0]->deleted = 1;
    c[0]->deleted = c[1]->deleted = 1; // the last chunk goes
    REC* live = a[1];
    std::vector<int32_t> freed; // every record of the chunks that go, shown before they go
    pool.compact([&](void* r) { freed.push_back(static_cast<REC*>(r)->value); });
    EXPECT_EQ(freed, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(pool.first(), pool.last());
    EXPECT_EQ(walk(pool), (std::vector<int32_t>{2}));
    EXPECT_EQ(walk(pool, 0), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(live->value, 2); // records never move
    pool.add_chunk({12}, 9);   // appended behind the new last chunk
    EXPECT_EQ(walk(pool), (std::vector<int32_t>{2, 9}));
    pool.free_all();
    EXPECT_EQ(pool.first(), nullptr);
    EXPECT_EQ(pool.alloc(0), nullptr);
}

// A record whose size is 0 (never written) or runs past its chunk (a damaged count) must not
// hang the walk or read past the chunk: the rest of that chunk is left out.
TEST(ChunkPool, DamagedSizesEndTheirChunk) {
    TESTPOOL pool;
    auto a = pool.add_chunk({12, 12, 12}, 1);
    a[1]->size = 0;
    auto b = pool.add_chunk({12, 12}, 4);
    b[0]->size = 1000;
    pool.add_chunk({12}, 6);
    EXPECT_EQ(walk(pool), (std::vector<int32_t>{1, 6}));
    a[0]->deleted = 1;
    pool.compact(); // damaged chunks cannot be judged and are kept
    EXPECT_EQ(walk(pool, 0), (std::vector<int32_t>{1, 6}));
    EXPECT_NE(pool.first(), pool.last());
}
