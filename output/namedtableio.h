#pragma once
// The operations shared by the graphic-style and text-style tables (one template for both
// entry types; each style type brings its own read and write).
#include <cstdint>
#include <memory>

#include "core/namedstyle.h"
#include "core/stream.h"
#include "output/namedentrytable.h"

template <class ENTRY> int named_fill_table(NAMEDENTRYTABLE<ENTRY>& table, ENTRY* entries, int count) {
    table.clear();
    for (int i = 0; count < 0 ? entries[i].name[0] != '\0' : i < count; ++i)
        table.add((entries[i].flags & NAMEDSTYLE_STATIC) ? &entries[i] : new ENTRY(entries[i]));
    return table.count();
}

// New entries start from an all-zero style with the given flags (attach and every inherit
// bit), so that whatever the record does not set follows the parent.
template <class ENTRY, class FLAGS>
int named_read_table(NAMEDENTRYTABLE<ENTRY>& table, STREAM& stream, FLAGS initial_flags) {
    int lo = stream.getc(), hi = stream.getc();
    if (lo < 0 || hi < 0) return 0;
    int count = lo | hi << 8;
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<ENTRY>();
        entry->style.flags = initial_flags;
        char name[256];
        stream_read_string(name, stream);
        entry->set_name(name);
        int flag_byte = stream.getc();
        if (flag_byte < 0) return 0;
        entry->flags = static_cast<uint8_t>(flag_byte & ~NAMEDSTYLE_STATIC);
        if (!entry->style.read(stream, &table)) return 0;
        if (ENTRY* existing = table.find_name(entry->name))
            existing->style = entry->style;
        else
            table.add(entry.release());
    }
    return 1;
}

template <class ENTRY> int named_write_table(const NAMEDENTRYTABLE<ENTRY>& table, STREAM& stream) {
    int32_t count = table.count() > 0xFFFF ? 0xFFFF : table.count();
    if (stream.putc(count & 0xFF) != 0 || stream.putc(count >> 8) != 0) return 0;
    for (int32_t i = 0; i < count; ++i) {
        const ENTRY* entry = table[i];
        if (!stream_write_string(entry->name, stream)) return 0;
        if (stream.putc(entry->flags & ~NAMEDSTYLE_STATIC) != 0) return 0;
        if (!entry->style.write(stream)) return 0;
    }
    return 1;
}
