#pragma once
// Package blocks in the older forms a library may still hold, made field by field.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/layerset.h"
#include "core/recordbuf.h"
#include "core/segment.h"
#include "layout/gline.h"
#include "layout/symbol.h"
#include "platform/lefield.h"

// A block in one of the older forms: the head of the given format (0: the older head with the
// version in its second word), the lists (the first a symbol with one line), one pin, and for
// formats from 600 an empty style part.
inline std::vector<uint8_t> older_block(int16_t format, int16_t version, int lists) {
    RECORDBUF b(4096, 1);
    b.append_int32(0);
    if (format == 0) {
        b.append_int16(1); // pin count (older head)
        b.append_int16(version);
    } else {
        b.append_int32(0); // no properties
    }
    b.append_int16(1);
    b.append_int16(format);
    b.append_int32(format == 0 ? 0 : 1);
    b.append_int32(0);
    b.append(8);
    if (format == 0 && version <= 300) b.append(80);
    SYMBOL first("TSLK");
    first.append(new GLINE(SEGMENT{{0, 0}, {254000, 0}}, nullptr));
    first.write(b);
    for (int i = 1; i < lists; ++i)
        b.append_int32(4);
    b.append_int32(static_cast<int32_t>(LAYERSET_ALL_COPPER));
    b.append_int32(1000);
    b.append_int32(2000);
    b.append_int16(900);
    b.append_int16(0);
    std::memcpy(b.append(12), "C60", 3);
    std::memcpy(b.append(8), "A1", 2);
    const int16_t effective = format == 0 ? version : format;
    if (effective >= 600) b.append_int32(4);
    put_le32(b.data(), b.length());
    return std::vector<uint8_t>(b.data(), b.data() + b.length());
}
