#pragma once
// An entry of the design's text-style table, and the table's operations.
#include <cstdint>

#include "core/namedstyle.h"
#include "output/namedentrytable.h"
#include "output/textstyle.h"

class STREAM;

struct NAMEDTEXTSTYLE : NAMEDSTYLE<TEXTSTYLE> {
    static constexpr uint8_t PLACEHOLDER = 0x08;

    using NAMEDSTYLE<TEXTSTYLE>::NAMEDSTYLE;

    // As for the graphic-style table.
    static int fill_table(TEXTSTYLETABLE& table, NAMEDTEXTSTYLE* entries, int count);
    static int read_table(TEXTSTYLETABLE& table, STREAM& stream);
    static int write_table(const TEXTSTYLETABLE& table, STREAM& stream);
};
