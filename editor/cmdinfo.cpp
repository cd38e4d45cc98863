/*
 * Turns the packed command records of the resources library into a table of CMDINFO entries.
 * cmdinfo_load finds the raw resource and the alternative bitmap names and hands both to
 * cmdinfo_parse, which walks the bytes through a READER and appends an entry for each whole
 * record. An alias record copies an entry that is already in the table, so the order of the
 * records in the resource matters.
 */
#include "editor/cmdinfo.h"

#include <cstring>

#include "core/namevaluelist.h"
#include "core/strtable.h"
#include "core/usermsg.h"
#include "forms/toolkit.h"
#include "platform/lefield.h"
#include "platform/winres.h"

CMDINFOTABLE command_info;

namespace {

// A cursor over the resource's bytes that never reads past them.
struct READER {
    const uint8_t* p;
    const uint8_t* end;
    // Goes false at the first read that does not fit and is not set back, so a caller can read
    // several fields in a row and test once at the end.
    bool ok = true;

    bool has(size_t n) const { return static_cast<size_t>(end - p) >= n; }
    uint16_t word() {
        if (!has(2)) {
            ok = false;
            return 0;
        }
        const uint16_t v = get_le16(p);
        p += 2;
        return v;
    }
    std::string text() {
        // The search is bounded by end: a text without its NUL fails and moves the cursor to the
        // end instead of running on.
        const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p));
        if (nul == nullptr) {
            ok = false;
            p = end;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(nul) - p);
        p = static_cast<const uint8_t*>(nul) + 1;
        return s;
    }
    // A text field: a word below 0x20 is a code.
    CMDTEXT field() {
        CMDTEXT f;
        if (!has(1)) {
            ok = false;
            return f;
        }
        // An empty text therefore has no form of its own in such a field: a first byte of 0 starts
        // a code word, and two bytes are consumed, not one.
        if (*p < 0x20) {
            f.code = word();
        } else {
            f.text = text();
        }
        return f;
    }
};

} // namespace

int cmdinfo_parse(const char* resource_name, const uint8_t* data, uint32_t size, CMDINFOTABLE& table,
                  const NAMEVALUELIST* alt_names) {
    STRTABLE contexts("CMDCONTEXTNAMES", 0);
    if (strtable_module() != nullptr) contexts.load("CMDCONTEXTNAMES");
    READER r{data, data + size};
    std::string last_name;
    bool ended = false;
    while (r.ok && r.has(2)) {
        const uint16_t context = get_le16(r.p);
        if (context == CMDINFO_END) {
            ended = true;
            break;
        }
        const uint8_t* record_start = r.p;
        CMDINFO e;
        e.context = r.word();
        e.command = r.word();
        e.parameter = r.word();
        e.flags = r.word();
        if (!r.ok) break;
        if (e.flags & CMDINFO_ALIAS) {
            bool found = false;
            // Covers the whole table, entries from before this call included, and passes over
            // aliases already resolved, so alias_of is an index into the table as the caller sees
            // it.
            for (size_t i = 0; i < table.size(); ++i) {
                const CMDINFO& t = table[i];
                if (t.context >= 0x100 && t.context <= 0x10F && t.command == e.command &&
                    t.parameter == e.parameter && t.alias_of < 0) {
                    const uint16_t c = e.context, f = e.flags;
                    e = t;
                    e.context = c;
                    e.flags = f;
                    e.alias_of = static_cast<int32_t>(i);
                    found = true;
                    break;
                }
            }
            if (!found)
                internal_error("Alias %04X:%04X (%s:%04X) not found (last command processed was '%s').",
                               e.context, e.command, contexts.text(e.context), e.command, last_name.c_str());
            table.push_back(e);
            continue;
        }
        e.name = r.text();
        e.code = r.word();
        // Parameter 2 with command 0x3C gives 0x203C, the layout of a command word.
        if (e.code == 0xFFFF) e.code = static_cast<uint16_t>(e.parameter << 12 | e.command);
        e.kind = r.word();
        const std::string bitmap = r.text();
        e.status = r.field();
        e.tooltip = r.field();
        if (!r.ok) {
            r.p = record_start; // a record cut short is not kept
            break;
        }
        if (!bitmap.empty()) {
            // "tools:5" gives the name tools and cell 5; "tools" alone gives cell 0. An empty text
            // never gets here and keeps the cell at -1.
            const size_t colon = bitmap.find(':');
            std::string name = bitmap.substr(0, colon);
            if (alt_names != nullptr)
                if (const char* alias = alt_names->value(name.c_str())) name = alias;
            e.bitmap_name = name;
            e.bitmap_index = colon == std::string::npos ? 0 : std::atoi(bitmap.c_str() + colon + 1);
        }
        last_name = e.name;
        table.push_back(e);
    }
    if (!ended)
        internal_error("Error loading command table '%s'.\nExpected 0xABCD as last command.", resource_name);
    return 1;
}

int cmdinfo_load(const char* resource_name, CMDINFOTABLE& table) {
    HMODULE module = strtable_module();
    // A missing library or resource returns 0 before the table is touched.
    if (module == nullptr) return 0;
    HRSRC found = FindResource(module, resource_name, RT_RCDATA);
    if (found == nullptr) return 0;
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    if (data == nullptr) return 0;
    NAMEVALUELIST alt_names(0, 1);
    read_alt_resource_names(alt_names);
    return cmdinfo_parse(resource_name, data, size, table, &alt_names);
}

void cmdinfo_table_free(CMDINFOTABLE& table) {
    table.clear();
}
