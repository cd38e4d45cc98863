/*
 * Hands the text-style table's operations to the shared templates; the one thing settled here is
 * which TEXTSTYLE bits an entry being read starts with.
 */
#include "output/namedtextstyle.h"

#include "output/namedtableio.h"

int NAMEDTEXTSTYLE::fill_table(TEXTSTYLETABLE& table, NAMEDTEXTSTYLE* entries, int count) {
    return named_fill_table(table, entries, count);
}

int NAMEDTEXTSTYLE::read_table(TEXTSTYLETABLE& table, STREAM& stream) {
    return named_read_table(table, stream, TEXTSTYLE::ATTACH | TEXTSTYLE::INHERIT_ALL);
}

int NAMEDTEXTSTYLE::write_table(const TEXTSTYLETABLE& table, STREAM& stream) {
    return named_write_table(table, stream);
}
