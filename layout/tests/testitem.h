#pragma once
// A library item for the tests: a block of its length, a property-text offset (0) and a body
// text with its own length.
#include <string>

#include "core/memstream.h"
#include "core/recordbuf.h"
#include "core/stream.h"
#include "layout/libitem.h"
#include "layout/library.h"

class TESTITEM : public LIBITEM {
public:
    explicit TESTITEM(const char* name, std::string body_text = "")
        : LIBITEM(name), body(std::move(body_text)) {}

    int write(STREAM& stream) override {
        RECORDBUF block(64, !stream.has_flags(NARROW_BLOCKS));
        block.append(block.prefix_size());
        if (block.wide()) block.append_int32(0);
        block.append_int32(static_cast<int32_t>(body.size()));
        block.append_bytes(body.data(), static_cast<int32_t>(body.size()));
        return block.write(stream);
    }
    int read(STREAM& stream) override {
        RECORDBUF block(64, !stream.has_flags(NARROW_BLOCKS));
        if (!block.read(stream)) return 0;
        block.take(block.prefix_size());
        if (block.wide()) block.take_int32();
        const int32_t n = block.take_int32();
        body.assign(static_cast<const char*>(block.take(n)), static_cast<size_t>(n)); // raises when damaged
        return 1;
    }
    void draw(const TRANSFORM&, DVC*) override { ++draws; }

    static LIBITEM* create(const char* name) { return new TESTITEM(name); }
    // The block a library holds for a body.
    static LIBRARY::BLOCK block_of(const std::string& body_text) {
        TESTITEM item("", body_text);
        MEMSTREAM stream;
        item.write(stream);
        return LIBRARY::BLOCK(stream.data(), stream.data() + stream.size());
    }

    std::string body;
    static inline int draws = 0;
};
