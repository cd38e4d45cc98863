#pragma once
// An entry of the design's graphic-style table, and the table's operations.
#include <cstdint>

#include "core/namedstyle.h"
#include "output/gstyle.h"
#include "output/namedentrytable.h"

class STREAM;

struct NAMEDGSTYLE : NAMEDSTYLE<GSTYLE> {
    // A parent with this flag stands in for one not known yet: resolving replaces it.
    static constexpr uint8_t PLACEHOLDER = 0x08;

    using NAMEDSTYLE<GSTYLE>::NAMEDSTYLE;

    // Clears the table and fills it from count entries (-1: up to the first with an empty
    // name): static entries go in as they are, the others as copies. Answers the table's count.
    static int fill_table(GSTYLETABLE& table, NAMEDGSTYLE* entries, int count);
    // Reads a table: a 16-bit count, then per entry its name, flags and style. An entry whose
    // name is in the table already overwrites that entry's style and keeps its place. 1 when
    // the whole table was read.
    static int read_table(GSTYLETABLE& table, STREAM& stream);
    static int write_table(const GSTYLETABLE& table, STREAM& stream);
};
