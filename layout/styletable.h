#pragma once
// A table of styles, owning them. The design has two, kept apart by kind: the pad style table
// (pad and via styles, type codes 0-9) and the trace style table (type code 10). A table takes
// only styles of its own kind, so a pad's index always lands on a pad style and a track's on a
// trace style. Records store indexes, which stay valid for the life of the entry: replacing a
// style keeps its index.
#include <cstdint>
#include <vector>

#include "core/ptrarray.h"
#include "core/sortedarray.h"
#include "layout/style.h"

class PADSTYLE;
class STREAM;
class TRACESTYLE;

// A sorted list of styles by name for pickers and selectors (refers to the styles only).
class STYLELIST : public SORTEDARRAY {
public:
    STYLELIST() : SORTEDARRAY(100, INSERT_AFTER, nullptr) {}
    const void* key_of(const void* item) const override;
    void delete_item(void*) override {}
    STYLE* style_at(int32_t index) const { return static_cast<STYLE*>(at(index)); }
};

class STYLETABLE : public PTRARRAY {
public:
    enum KIND : int { PAD_STYLES = 0, TRACE_STYLES = 1 };

    explicit STYLETABLE(KIND kind);
    ~STYLETABLE() override;
    void delete_item(void* item) override;

    KIND kind() const { return kind_; }
    // Whether the style is of the table's kind.
    int accepts(const STYLE* style) const;

    // A style of another name is appended; the same object answers its index; another object
    // of that name replaces the old one (destroyed) at the same index, pad stacks of the table
    // being pointed at the new one first. The table then owns the style. -1 for a style the
    // table does not take (the caller keeps it).
    int32_t add_or_replace(STYLE* style);
    // The index of the first style of that name (byte for byte), else the default.
    int32_t find(const char* name, int32_t default_index) const;
    int32_t index_of(const STYLE* style, int32_t default_index) const;
    // Inserts every style of the type code into the list; the index of the last insertion, 0
    // when the table is empty.
    int32_t collect_type(int32_t type_code, STYLELIST& list) const;

    // Reads one style section (up to a line beginning with "*" or the end of the stream). With
    // a map, the table index of the n-th style line is stored in its n-th element; a line the
    // table refuses keeps its place in the map with index 0. The number of styles taken.
    int32_t read_section(STREAM& stream, std::vector<int32_t>* index_map);
    // ";" and the name, every style in table order, "*". 1 when the stream took everything.
    int write_section(STREAM& stream, const char* section_name) const;

    // Styles from another table of the same kind (a package's): a style whose name this table
    // lacks moves here and is resolved against it; one whose name it has is destroyed. The
    // other table is left empty.
    void merge_from(STYLETABLE& other);
    // Removes the style at the index without destroying it (the caller takes it).
    STYLE* detach(int32_t index);
    // Destroys every style.
    void clear() { delete_all(); }

    STYLE* style(int32_t index) const { return static_cast<STYLE*>(at(index)); }
    // The pad style at the index of a pad table, else null.
    PADSTYLE* pad(int32_t index) const;
    TRACESTYLE* trace(int32_t index) const;

private:
    KIND kind_;
};

// The design's two tables.
extern STYLETABLE pad_styles;
extern STYLETABLE trace_styles;

// Reads one text line of a style section: at most size - 1 bytes are kept (the rest of a
// longer line is passed over), the line end (LF or CR LF) is dropped. 0 at the end of the
// stream.
int read_style_line(STREAM& stream, char* buffer, int size);
