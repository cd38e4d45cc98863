/*
 * These tests fix the block format that RECORDBUF and STRINGOBJ share: a little-endian length
 * prefix, four or two bytes wide, that counts itself and all that follows. Data goes in through
 * append and pack, out to a MEMSTREAM with write, and back through read or from_packed, after
 * which take and unpack must follow the order of packing. Bad outer lengths are refused with a
 * return of 0, while bad lengths met inside an accepted block raise RECORDBUF::DAMAGED, which
 * trap_run hands back.
 */
#include "core/recordbuf.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/errortrap.h"
#include "core/memstream.h"
#include "core/stringobj.h"

namespace {

// The top byte is widened to unsigned before its shift, because a value of 0x80 or more shifted by
// 24 would not fit a signed int.
int32_t le32(const unsigned char* p) {
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

TEST(RecordBuf, WriteStoresTheTotalLengthInThePrefix) {
    RECORDBUF wide(4096, 1);
    // The caller reserves the prefix itself as the first append; write then fills it in, here with
    // 4 + 4 = 8.
    wide.append(4);
    std::memcpy(wide.append(4), "abcd", 4);
    MEMSTREAM out;
    ASSERT_EQ(wide.write(out), 1);
    ASSERT_EQ(out.size(), 8);
    EXPECT_EQ(le32(out.data()), 8);

    // A second argument of 0 selects the two-byte prefix, so the total is 2 + 4 = 6, low byte
    // first.
    RECORDBUF narrow(16, 0);
    narrow.append(2);
    narrow.append_int32(-2);
    MEMSTREAM out2;
    ASSERT_EQ(narrow.write(out2), 1);
    ASSERT_EQ(out2.size(), 6);
    EXPECT_EQ(out2.data()[0], 6);
    EXPECT_EQ(out2.data()[1], 0);
}

// Strings and fields packed, written, read back and taken again, in both prefix widths.
TEST(RecordBuf, PackedFieldsRoundTrip) {
    for (int wide : {1, 0}) {
        RECORDBUF buf(8, wide); // small, so packing has to grow it
        buf.append(buf.prefix_size());
        STRINGOBJ a("hello"), empty, longer(std::string(5000, 'x').c_str());
        a.pack(buf);
        buf.append_int32(123456789);
        empty.pack(buf);
        longer.pack(buf);
        buf.append_int16(-7);
        MEMSTREAM stream;
        ASSERT_EQ(buf.write(stream), 1);
        stream.seek(0, 0);

        RECORDBUF back(0, wide);
        ASSERT_EQ(back.read(stream), 1);
        EXPECT_EQ(back.length(), buf.length());
        // After read the position stands at the start of the block, so the prefix has to be taken
        // before the first field.
        back.take(back.prefix_size());
        // empty2 starts with text, so unpacking an empty string must clear the target and not just
        // leave it alone.
        STRINGOBJ a2, empty2("not empty"), longer2;
        a2.unpack(back);
        EXPECT_EQ(back.take_int32(), 123456789);
        empty2.unpack(back);
        longer2.unpack(back);
        EXPECT_EQ(back.take_int16(), -7);
        EXPECT_STREQ(a2.text(), "hello");
        EXPECT_TRUE(empty2.empty());
        EXPECT_EQ(longer2.length(), 5000u);
        EXPECT_EQ(back.remaining(), 0);
    }
}

TEST(RecordBuf, NestedBlocksAndInPlaceReading) {
    // The outer length 14 covers its own 4 bytes, a nested block of 6 (prefix plus "ab") and an
    // empty nested block of 4. The two 0xEE bytes lie outside it.
    unsigned char block[] = {14, 0, 0, 0, 6, 0, 0, 0, 'a', 'b', 4, 0, 0, 0, 0xEE, 0xEE};
    RECORDBUF buf;
    ASSERT_EQ(buf.from_packed(block, sizeof block, 1), 1);
    EXPECT_EQ(buf.length(), 14); // the prefix, not what happens to follow in memory
    buf.take(4);
    // take(-1) reads the nested length at the current position and takes that many bytes, prefix
    // included. The result points into the caller's array, so the array has to outlive the use of
    // the buffer.
    auto* inner = static_cast<const unsigned char*>(buf.take(-1));
    EXPECT_EQ(inner, block + 4);
    EXPECT_EQ(buf.position(), 10);
    buf.take(-1); // the empty nested block: only its prefix
    EXPECT_EQ(buf.remaining(), 0);
}

// Every length read from a block is checked against the block.
TEST(RecordBuf, DamagedLengthsRaiseInsteadOfReadingPastTheEnd) {
    unsigned char good[] = {8, 0, 0, 0, 1, 2, 3, 4};
    unsigned char nested_long[] = {12, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0};
    unsigned char nested_short[] = {8, 0, 0, 0, 2, 0, 0, 0};
    unsigned char text_long[] = {12, 0, 0, 0, 100, 0, 0, 0, 'a', 'b', 'c', 0};
    unsigned char text_negative[] = {8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const struct {
        const char* what;
        unsigned char* block;
        size_t size;
        void (*work)(RECORDBUF&);
    } cases[] = {
        {"take beyond the end", good, sizeof good, [](RECORDBUF& b) { b.take(4), b.take(5); }},
        {"negative take", good, sizeof good, [](RECORDBUF& b) { b.take(-2); }},
        {"nested block longer than the rest", nested_long, sizeof nested_long,
         [](RECORDBUF& b) { b.take(4), b.take(-1); }},
        {"nested prefix shorter than itself", nested_short, sizeof nested_short,
         [](RECORDBUF& b) { b.take(4), b.take(-1); }},
        {"text length beyond the block", text_long, sizeof text_long,
         [](RECORDBUF& b) {
             STRINGOBJ s;
             b.take(4), s.unpack(b);
         }},
        {"negative text length", text_negative, sizeof text_negative,
         [](RECORDBUF& b) {
             STRINGOBJ s;
             b.take(4), s.unpack(b);
         }},
    };
    for (const auto& c : cases) {
        RECORDBUF buf;
        // The outer prefix of each case agrees with its size, so loading succeeds and the damage
        // only shows once work takes from the block.
        ASSERT_EQ(buf.from_packed(c.block, c.size, 1), 1) << c.what;
        EXPECT_EQ(trap_run([&] { c.work(buf); }), RECORDBUF::DAMAGED) << c.what;
    }

    // Prefixes that cannot be: shorter than themselves, or longer than the data.
    unsigned char tiny[] = {2, 0, 0, 0};
    // The prefix claims 65535 bytes where 6 are given.
    unsigned char huge[] = {0xFF, 0xFF, 0, 0, 1, 2};
    RECORDBUF buf;
    EXPECT_EQ(buf.from_packed(tiny, sizeof tiny, 1), 0);
    EXPECT_EQ(buf.from_packed(huge, sizeof huge, 1), 0);
    EXPECT_EQ(buf.from_packed(good, 3, 1), 0);
    // A refused from_packed leaves nothing to take, so even one byte raises.
    EXPECT_EQ(trap_run([&] { buf.take(1); }), RECORDBUF::DAMAGED);
}

TEST(RecordBuf, ReadRefusesTruncatedAndImpossibleBlocks) {
    // Explicit lengths keep the NUL bytes. The literals are split after the prefix because a hex
    // escape swallows every hex digit that follows, and a, b and c are hex digits.
    const std::string cases[] = {
        std::string("\x10\x00\x00\x00"
                    "abc",
                    7),                     // ends before its length
        std::string("\x02\x00\x00\x00", 4), // shorter than its prefix
        std::string("\xFF\xFF\xFF\x7F"
                    "abc",
                    7),             // 2 GB promised, 3 bytes there
        std::string("\x08\x00", 2), // the prefix itself is cut
    };
    for (const std::string& bytes : cases) {
        MEMSTREAM stream;
        stream.write(bytes.data(), static_cast<int>(bytes.size()));
        stream.seek(0, 0);
        RECORDBUF buf;
        EXPECT_EQ(buf.read(stream), 0);
        EXPECT_EQ(buf.length(), 0);
    }
    // A 16-bit prefix cannot count 64 KB or more: refused, not wrapped.
    RECORDBUF narrow(0, 0);
    // The buffer itself may grow past the limit; only write objects. Wrapped to 16 bits, 70000
    // would have been stored as 4464.
    narrow.append(70000);
    MEMSTREAM out;
    EXPECT_EQ(narrow.write(out), 0);
    EXPECT_EQ(out.size(), 0);
}

TEST(StringObj, StreamFormAndReserve) {
    MEMSTREAM stream;
    STRINGOBJ abc("abc"), empty;
    ASSERT_EQ(abc.write(stream), 1);
    ASSERT_EQ(empty.write(stream), 1);
    // "abc" takes 4 + 3 + 1 bytes with its NUL, while an empty string is its prefix alone, without
    // a NUL: 8 + 4 = 12.
    ASSERT_EQ(stream.size(), 12);
    EXPECT_EQ(le32(stream.data()), 8);
    EXPECT_EQ(std::memcmp(stream.data() + 4, "abc", 4), 0);
    EXPECT_EQ(le32(stream.data() + 8), 4);
    stream.seek(0, 0);
    STRINGOBJ a, b("x");
    EXPECT_EQ(a.read(stream), 1);
    EXPECT_EQ(b.read(stream), 1);
    EXPECT_STREQ(a.text(), "abc");
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.read(stream), 0); // nothing left

    STRINGOBJ s("abcdef");
    ASSERT_NE(s.reserve(100), nullptr);
    EXPECT_STREQ(s.text(), "abcdef");
    // The allocation is one more than the reserved length, for the NUL.
    EXPECT_EQ(s.allocated(), 101u);
    // Reserving less than the current length cuts the text to fit.
    s.reserve(3);
    EXPECT_STREQ(s.text(), "abc");
    STRINGOBJ copy(s);
    EXPECT_STREQ(copy.text(), "abc");
}

} // namespace
