#pragma once
// Helpers for the graphics tests: records in and out of buffers, region text in and out of
// strings, and a design whose symbol cache, graphic styles and unit factor start afresh.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memstream.h"
#include "core/recordbuf.h"
#include "layout/coordio.h"
#include "layout/designstyles.h"
#include "layout/gobject.h"
#include "layout/libcache.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "layout/symbol.h"

using BYTES = std::vector<uint8_t>;

inline BYTES record_of(const GOBJECT& g) {
    RECORDBUF buffer(4096, 1);
    g.write_binary(buffer);
    return BYTES(buffer.data(), buffer.data() + buffer.length());
}

// The graphic read back from one record inside a block, as the readers meet them.
inline std::unique_ptr<GOBJECT> from_record(const BYTES& bytes) {
    RECORDBUF block(4096, 1);
    block.append_int32(static_cast<int32_t>(bytes.size()) + 4);
    block.append_bytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    block.rewind();
    block.take(4);
    return std::unique_ptr<GOBJECT>(read_gobject_record(block));
}

// The code a piece of work raised through the error trap, 0 when none.
template <class WORK> int raised_by(WORK&& work) {
    return trap_run(std::forward<WORK>(work));
}

inline std::string text_of(const GOBJECT& g) {
    MEMSTREAM stream;
    REGIONWRITER writer(stream);
    g.write_text(writer);
    return std::string(reinterpret_cast<const char*>(stream.data()), static_cast<size_t>(stream.size()));
}

// Reads region text: the stream owns a copy of the text for as long as the reader lives.
struct TEXTSOURCE {
    explicit TEXTSOURCE(const std::string& text, int32_t version = REGIONREADER::CURRENT_VERSION)
        : bytes(text), reader(stream) {
        stream.from_buffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        reader.versions[1] = version;
    }
    std::unique_ptr<GOBJECT> next() { return std::unique_ptr<GOBJECT>(read_gobject_text(reader)); }
    std::string rest() {
        std::string out;
        for (int c = reader.get(); c >= 0; c = reader.get())
            out += static_cast<char>(c);
        return out;
    }
    std::string bytes;
    MEMSTREAM stream;
    REGIONREADER reader;
};

// A design with no symbols and no named graphic styles.
class GFXTEST : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        symbol_cache.clear();
        graphic_styles.clear();
    }
};
