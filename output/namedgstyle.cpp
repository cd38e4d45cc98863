/*
 * Passes the graphic-style table's fill, read and write on to the shared templates, adding only
 * the initial flags that a read gives each new entry.
 */
#include "output/namedgstyle.h"

#include "output/namedtableio.h"

int NAMEDGSTYLE::fill_table(GSTYLETABLE& table, NAMEDGSTYLE* entries, int count) {
    return named_fill_table(table, entries, count);
}

int NAMEDGSTYLE::read_table(GSTYLETABLE& table, STREAM& stream) {
    return named_read_table(table, stream, static_cast<uint16_t>(GSTYLE::ATTACH | GSTYLE::INHERIT_ALL));
}

int NAMEDGSTYLE::write_table(const GSTYLETABLE& table, STREAM& stream) {
    return named_write_table(table, stream);
}
