/*
 * Checks the byte streams over files, heap memory and virtual memory through the interface they
 * share. Most tests write, rewind and read back, while others watch size and capacity to pin down
 * when a buffer may grow. Ownership is the other thread: a buffer can be lent, detached or
 * attached, and the tests free exactly those blocks that were handed out. The helpers for strings
 * and integers are checked on memory streams, where the stored bytes can be counted or compared
 * directly.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/filestream.h"
#include "core/memstream.h"
#include "core/vmemstream.h"

namespace {

// The temporary file is removed when it is closed. Tests declare this object before the FILESTREAM
// that uses it, so the stream is destroyed first and the file closed after it.
struct TMPFILE {
    FILE* file = std::tmpfile();
    ~TMPFILE() {
        if (file != nullptr) std::fclose(file);
    }
};

std::string read_all(STREAM& s) {
    std::string out;
    // The character stays an int until it is tested, so that the byte 0xFF is not mistaken for the
    // end, which is -1.
    for (int c; (c = s.getc()) >= 0;)
        out.push_back(static_cast<char>(c));
    return out;
}

} // namespace

TEST(MemStream, GrowsByTheDocumentedSteps) {
    MEMSTREAM s;
    EXPECT_EQ(s.capacity(), 0);
    ASSERT_EQ(s.putc(0), 0);
    EXPECT_EQ(s.capacity(), 4096);
    for (int i = 1; i < 4096; ++i)
        ASSERT_EQ(s.putc(i & 0xFF), 0);
    EXPECT_EQ(s.capacity(), 4096);
    ASSERT_EQ(s.putc(0), 0); // byte 4097
    // The second step is larger than the first: 4096 + 8192 = 12288.
    EXPECT_EQ(s.capacity(), 12288);
    for (int i = 4097; i < 5000; ++i)
        ASSERT_EQ(s.putc(i & 0xFF), 0);
    EXPECT_EQ(s.size(), 5000);
    s.rewind();
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(s.getc(), i == 4096 ? 0 : (i & 0xFF)) << i;
    EXPECT_EQ(s.getc(), -1);
}

TEST(MemStream, LargeWriteGrowsAtLeastByTheShortfall) {
    MEMSTREAM s;
    std::vector<char> block(20000, 'x');
    EXPECT_EQ(s.write(block.data(), 20000), 20000);
    // The first step of 4096 bytes would not hold this block, so a single write must be able to
    // grow by more.
    EXPECT_GE(s.capacity(), 20000);
    EXPECT_EQ(s.size(), 20000);
}

TEST(MemStream, SeekBeyondTheEndZeroFills) {
    MEMSTREAM s;
    s.write("abc", 3);
    EXPECT_EQ(s.seek(100, 1), 1);
    // Whence 1 counts from the current position: 3 + 100 = 103. The size follows at once, without
    // a write.
    EXPECT_EQ(s.tell(), 103);
    EXPECT_EQ(s.size(), 103);
    s.seek(3, 0);
    // The buffer starts out full of 'x', so the zeros counted below can only come from the stream.
    std::vector<char> gap(100, 'x');
    EXPECT_EQ(s.read(gap.data(), 100), 100);
    EXPECT_EQ(std::count(gap.begin(), gap.end(), '\0'), 100);
}

TEST(MemStream, SeekOnAFreshStreamWithinTheDataSucceeds) {
    MEMSTREAM s;
    EXPECT_EQ(s.seek(0, 0), 1);
    EXPECT_EQ(s.rewind(), 1);
    EXPECT_EQ(s.tell(), 0);
}

// Both stream kinds agree on every seek, including whence 2 with an offset.
TEST(Streams, FileAndMemorySeekAlike) {
    struct CASE {
        long offset;
        int whence;
        long position;
        int ok;
    };
    // The cases run in order on the same streams: {2, 1} reaches 5 only because the case before it
    // left the position at 3. From the end of ten bytes, -4 gives 6, while -20 would give -10 and
    // fails, which puts the memory stream at 0.
    const CASE cases[] = {
        {0, 2, 10, 1}, {-4, 2, 6, 1}, {3, 0, 3, 1}, {2, 1, 5, 1}, {-20, 2, 0, 0}, {-1, 0, 0, 0},
    };
    TMPFILE f;
    ASSERT_NE(f.file, nullptr);
    FILESTREAM fs(f.file);
    MEMSTREAM ms;
    ASSERT_EQ(fs.write("0123456789", 10), 10);
    ASSERT_EQ(ms.write("0123456789", 10), 10);
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "seek " << c.offset << ", " << c.whence);
        EXPECT_EQ(ms.seek(c.offset, c.whence), c.ok);
        if (c.ok) {
            EXPECT_EQ(fs.seek(c.offset, c.whence), 1);
            EXPECT_EQ(fs.tell(), c.position);
        } else {
            EXPECT_EQ(fs.seek(c.offset, c.whence), 0);
        }
        EXPECT_EQ(ms.tell(), c.position);
        // A failed seek may leave the two streams at different positions, so the file stream is
        // set to the memory stream's before the next case.
        fs.seek(ms.tell(), 0);
    }
}

TEST(MemStream, CallerBufferNeverGrows) {
    char buffer[10] = {};
    MEMSTREAM s;
    s.from_buffer(buffer, 10);
    EXPECT_EQ(s.write("0123456789", 10), 10);
    EXPECT_EQ(s.putc('x'), -1);
    EXPECT_EQ(s.capacity(), 10);
    s.seek(5, 0);
    // Six bytes from position 5 need 11, and the buffer has 10. The write is refused whole; the
    // five bytes that would fit are not written either.
    EXPECT_EQ(s.write("abcdef", 6), 0);
    EXPECT_EQ(s.seek(20, 0), 0);
    // A refused seek past the end stops at the end of the buffer, not at the old position 5.
    EXPECT_EQ(s.tell(), 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
}

TEST(MemStream, DetachAndAttachHandBuffersOn) {
    MEMSTREAM s;
    s.write("hello", 5);
    EXPECT_GT(s.capacity(), 5);
    // With 0 the stream keeps reading the block but no longer owns it, and the spare capacity is
    // trimmed away.
    void* kept = s.detach(0);
    EXPECT_EQ(s.capacity(), 5);
    EXPECT_FALSE(s.owned());
    s.rewind();
    EXPECT_EQ(read_all(s), "hello"); // still readable, no longer growable
    EXPECT_EQ(s.putc('!'), -1);

    MEMSTREAM t;
    // The last argument hands ownership to t, which may therefore enlarge the block. The kept
    // pointer must not be freed here any more.
    t.attach(kept, 5, 1);
    t.seek(0, 2);
    EXPECT_EQ(t.write(" world", 6), 6);
    // With 1 the stream lets go of the block entirely, and the caller has to free it.
    void* out = t.detach(1);
    EXPECT_EQ(t.size(), 0);
    EXPECT_EQ(t.capacity(), 0);
    EXPECT_EQ(std::memcmp(out, "hello world", 11), 0);
    std::free(out);
    EXPECT_EQ(t.write("again", 5), 5); // an emptied stream grows again
}

TEST(Streams, GetsSplitsLines) {
    const char text[] = "first\r\nsecond line is long\nlast";
    MEMSTREAM ms;
    ms.write(text, sizeof text - 1);
    ms.rewind();
    TMPFILE f;
    FILESTREAM fs(f.file);
    fs.write(text, sizeof text - 1);
    fs.rewind();
    for (STREAM* s : {static_cast<STREAM*>(&ms), static_cast<STREAM*>(&fs)}) {
        std::vector<std::string> lines;
        // Twelve bytes hold 11 characters and the NUL. "second line" is exactly 11 long, so its
        // rest comes out as a line of its own.
        char buffer[12];
        while (s->gets(buffer, sizeof buffer))
            lines.emplace_back(buffer);
        // The CR is kept, a long line continues in the next call, the last line is not lost.
        EXPECT_EQ(lines, (std::vector<std::string>{"first\r", "second line", " is long", "last"}));
        EXPECT_EQ(s->gets(buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, "");
    }
}

TEST(Streams, LengthByteStrings) {
    MEMSTREAM s;
    // The first byte is the length. The 9 behind the text is not part of it, so reading stops at
    // position 4.
    const unsigned char abc[] = {3, 'a', 'b', 'c', 9};
    s.write(abc, sizeof abc);
    s.rewind();
    char buffer[256];
    EXPECT_STREQ(stream_read_string(buffer, s), "abc");
    EXPECT_EQ(s.tell(), 4);

    // A stream that ends inside the string gives the characters that were there.
    MEMSTREAM cut;
    const unsigned char truncated[] = {5, 'a', 'b'};
    cut.write(truncated, sizeof truncated);
    cut.rewind();
    // Given no buffer, the function allocates one with new[], and the caller must release it.
    std::unique_ptr<char[]> got(stream_read_string(nullptr, cut));
    EXPECT_STREQ(got.get(), "ab");
    EXPECT_STREQ(stream_read_string(buffer, cut), ""); // at the end
}

TEST(Streams, LongStringsAreCutTo255AndTheStreamStaysInStep) {
    MEMSTREAM s;
    std::string long_text(300, 'q');
    EXPECT_EQ(stream_write_string(long_text.c_str(), s), 1);
    stream_write_string("next", s);
    // The length is a single byte, so 255 is the most it can say. The text is cut to match it, and
    // the next string is found where the reader expects it: 1 + 255 + 1 + 4 = 261 bytes.
    EXPECT_EQ(s.size(), 1 + 255 + 1 + 4);
    s.rewind();
    char buffer[256];
    EXPECT_EQ(std::string(stream_read_string(buffer, s)), std::string(255, 'q'));
    EXPECT_STREQ(stream_read_string(buffer, s), "next");
}

TEST(Streams, PrintfIsCutAt4095InMemory) {
    MEMSTREAM s;
    std::string big(5000, 'z');
    EXPECT_EQ(s.printf("%s", big.c_str()), 4095);
    EXPECT_EQ(s.size(), 4095);
    MEMSTREAM t;
    t.printf("%d %.2f %s", 42, 2.5, "x");
    t.rewind();
    EXPECT_EQ(read_all(t), "42 2.50 x");
}

TEST(Streams, OptionFlags) {
    TMPFILE f;
    FILESTREAM fs(f.file);
    MEMSTREAM ms;
    EXPECT_EQ(fs.has_flags(1), 1);
    EXPECT_EQ(fs.has_flags(2), 0);
    EXPECT_EQ(ms.has_flags(1), 0);
    ms.set_flags(6);
    // The result is the set of common bits, not just 1: 6 & 3 = 2.
    EXPECT_EQ(ms.has_flags(3), 2);
}

TEST(Streams, LittleEndianFields) {
    MEMSTREAM s;
    stream_write_int32(s, 0x12345678);
    stream_write_int16(s, -2);
    ASSERT_EQ(s.size(), 6);
    const unsigned char expected[] = {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF};
    EXPECT_EQ(std::memcmp(s.data(), expected, 6), 0);
    s.rewind();
    int32_t v = 0;
    int16_t w = 0;
    EXPECT_EQ(stream_read_int32(s, &v), 1);
    EXPECT_EQ(stream_read_int16(s, &w), 1);
    EXPECT_EQ(v, 0x12345678);
    EXPECT_EQ(w, -2);
    EXPECT_EQ(stream_read_int32(s, &v), 0);
    // A read that fails for lack of bytes leaves the variable as it was.
    EXPECT_EQ(v, 0x12345678);
}

TEST(VMemStream, GrowsDetachesAndFrees) {
    VMEMSTREAM s;
    ASSERT_EQ(s.putc('v'), 0);
    EXPECT_EQ(s.capacity(), 4096); // the same growth rule as heap streams
    // Going back makes the first chunk overwrite the single byte, so the size below is 30000 and
    // not 30001.
    s.rewind();
    std::string chunk(3000, 'v');
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(s.write(chunk.data(), 3000), 3000);
    EXPECT_EQ(s.size(), 30000);
    s.seek(29999, 0);
    EXPECT_EQ(s.getc(), 'v');
    void* buffer = s.detach(1);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(static_cast<char*>(buffer)[12345], 'v');
    std::free(buffer); // an ordinary heap block, like every detached buffer
    EXPECT_EQ(s.write("ok", 2), 2);
}
