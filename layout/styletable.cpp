/*
 * Keeps an owning table of styles of one kind and converts it from and to the text sections of a
 * style file. read_section makes an object from a line's keyword, puts it in the table by name and
 * lets it read its own fields; references between styles are resolved only after the last line.
 * Names identify styles, so adding a name again replaces the object but keeps its index. Before a
 * replaced or dropped style is destroyed, the styles that may point at it are redirected.
 */
#include "layout/styletable.h"

#include <cstring>
#include <new>

#include "core/scanner.h"
#include "core/stream.h"
#include "core/textlookup.h"
#include "layout/cpadstyle.h"
#include "layout/csmpadstyle.h"
#include "layout/dpadstyle.h"
#include "layout/ecpadstyle.h"
#include "layout/padstack.h"
#include "layout/psmpadstyle.h"
#include "layout/rsmpadstyle.h"
#include "layout/spadstyle.h"
#include "layout/tracestyle.h"

const void* STYLELIST::key_of(const void* item) const {
    return static_cast<const STYLE*>(item)->name();
}

STYLETABLE::STYLETABLE(KIND kind) : PTRARRAY(100), kind_(kind) {}

// The items are destroyed here and not left to the base destructor, where delete_item would no
// longer reach this class's override.
STYLETABLE::~STYLETABLE() {
    delete_all();
}

void STYLETABLE::delete_item(void* item) {
    delete static_cast<STYLE*>(item);
}

int STYLETABLE::accepts(const STYLE* style) const {
    if (style == nullptr) return 0;
    return kind_ == PAD_STYLES ? style->is_pad_style() : style->is_trace_style();
}

int32_t STYLETABLE::add_or_replace(STYLE* style) {
    if (!accepts(style)) return -1;
    int32_t index = index_of(style, -1);
    if (index < 0) return insert(style, -1);
    STYLE* old = this->style(index);
    // Adding a style already in the table must stop here, or the code below would delete the very
    // object it keeps.
    if (old == style) return index;
    for (int32_t i = 0; i < count(); ++i)
        this->style(i)->replace_reference(old, style);
    // The new style may itself have pointed at the one it replaces.
    style->replace_reference(old, style);
    // The references were moved first, so nothing in the table points at the old style when it is
    // deleted.
    set_at(index, style);
    delete old;
    return index;
}

int32_t STYLETABLE::find(const char* name, int32_t default_index) const {
    if (name == nullptr) return default_index;
    for (int32_t i = 0; i < count(); ++i)
        if (std::strcmp(style(i)->name(), name) == 0) return i;
    return default_index;
}

int32_t STYLETABLE::index_of(const STYLE* style, int32_t default_index) const {
    return style != nullptr ? find(style->name(), default_index) : default_index;
}

// The result is also 0 when no style has the type code, so it does not tell an empty result from a
// first insertion.
int32_t STYLETABLE::collect_type(int32_t type_code, STYLELIST& list) const {
    int32_t last = 0;
    for (int32_t i = 0; i < count(); ++i)
        if (style(i)->type_code() == type_code) last = list.insert(style(i)->name(), style(i));
    return last;
}

PADSTYLE* STYLETABLE::pad(int32_t index) const {
    // The kind check justifies the cast: add_or_replace and merge_from let in only styles that
    // accepts() approves.
    return kind_ == PAD_STYLES ? static_cast<PADSTYLE*>(style(index)) : nullptr;
}

TRACESTYLE* STYLETABLE::trace(int32_t index) const {
    return kind_ == TRACE_STYLES ? static_cast<TRACESTYLE*>(style(index)) : nullptr;
}

STYLE* STYLETABLE::detach(int32_t index) {
    return static_cast<STYLE*>(remove_at(index));
}

namespace {
// The style a line's keyword makes (any other keyword, or none, makes a trace style).
STYLE* make_style(int32_t code, const char* name) {
    switch (code) {
    case STYLE_CPAD:
        return new (std::nothrow) CPADSTYLE(name, 0, -1);
    case STYLE_SPAD:
        return new (std::nothrow) SPADSTYLE(name, 0, -1);
    case STYLE_DPAD:
        return new (std::nothrow) DPADSTYLE(name, 0, 0, -1);
    case STYLE_ECPAD:
        return new (std::nothrow) ECPADSTYLE(name, 0, 0);
    case STYLE_CSMPAD:
        return new (std::nothrow) CSMPADSTYLE(name, 0);
    case STYLE_RSMPAD:
        return new (std::nothrow) RSMPADSTYLE(name, 0, 0);
    case STYLE_PSMPAD:
        return new (std::nothrow) PSMPADSTYLE(name);
    case STYLE_STACK:
        return new (std::nothrow) PADSTACK(name, nullptr);
    // Vias share the classes of round and square pads and are told apart by the type code alone.
    case STYLE_CVIA: {
        auto* via = new (std::nothrow) CPADSTYLE(name, 0, -1);
        if (via != nullptr) via->set_type_code(STYLE_CVIA);
        return via;
    }
    case STYLE_SVIA: {
        auto* via = new (std::nothrow) SPADSTYLE(name, 0, -1);
        if (via != nullptr) via->set_type_code(STYLE_SVIA);
        return via;
    }
    default:
        return new (std::nothrow) TRACESTYLE(name, 0);
    }
}
} // namespace

int32_t STYLETABLE::read_section(STREAM& stream, std::vector<int32_t>* index_map) {
    char line[STYLE_LINE_SIZE];
    int32_t taken = 0;
    while (read_style_line(stream, line, sizeof line) && line[0] != '*') {
        // Blank and ";" lines take no place in the map. The heading that write_section puts out
        // begins with ";" and is passed over here.
        if (line[0] == '\0' || line[0] == ';') continue;
        char name[STYLE_NAME_MAX + 1] = "";
        const char* cursor = line;
        scan_token(cursor, name, ",", STYLE_NAME_MAX);
        // The first field is split off only to reach the keyword; the name has been read above.
        char first[2], keyword[21];
        split_csv(line, first, keyword);
        STYLE* style = make_style(style_keyword_code(keyword), name);
        if (style == nullptr) {
            // No memory: the line is skipped, but it keeps its place in the map.
            if (index_map != nullptr) index_map->push_back(0);
            continue;
        }
        if (!accepts(style)) {
            // A style of the other kind: its continuation lines are read and dropped with it,
            // and it keeps its place in the map.
            style->read_fields(line, stream);
            delete style;
            if (index_map != nullptr) index_map->push_back(0);
            continue;
        }
        // Added before its fields are read, as the name is enough to find its place. In an empty
        // table, lines named A, B, A give the map 0, 1, 0 and a result of 3, with two styles in
        // the table.
        int32_t index = add_or_replace(style);
        if (index_map != nullptr) index_map->push_back(index);
        style->read_fields(line, stream);
        ++taken;
    }
    // Done after the whole section, so a style may refer to one that stands further down.
    for (int32_t i = 0; i < count(); ++i)
        style(i)->resolve_references(*this);
    return taken;
}

int STYLETABLE::write_section(STREAM& stream, const char* section_name) const {
    int ok = stream.puts(";") == 1;
    ok &= stream.puts(section_name) == static_cast<int>(std::strlen(section_name));
    ok &= stream.puts("\n") == 1;
    char buffer[STYLE_LINE_SIZE];
    for (int32_t i = 0; i < count(); ++i)
        style(i)->write_fields(buffer, sizeof buffer, stream);
    // The line at which read_section stops; the next section can follow directly.
    ok &= stream.puts("*\n") == 2;
    return ok;
}

void STYLETABLE::merge_from(STYLETABLE& other) {
    std::vector<STYLE*> moved, dropped;
    while (other.count() > 0) {
        STYLE* style = other.detach(0);
        // Names are checked against the growing table, so of two styles with one name in the other
        // table the first moves and the second is dropped.
        if (accepts(style) && find(style->name(), -1) < 0 && insert(style, -1) >= 0)
            moved.push_back(style);
        else
            dropped.push_back(style);
    }
    // The moved styles may still point at dropped ones: resolve them here first.
    for (STYLE* style : moved)
        style->resolve_references(*this);
    // Deleted only now, because the resolving above may still look at them.
    for (STYLE* style : dropped)
        delete style;
}

int read_style_line(STREAM& stream, char* buffer, int size) {
    int n = 0, c = stream.getc();
    // Only a stream with nothing left answers 0; a last line without a line end is still returned
    // with 1.
    if (c < 0) {
        if (size > 0) buffer[0] = '\0';
        return 0;
    }
    // Reads to the line end even when the buffer is full, so the next call starts on a new line.
    // With a size of 5, "ABCDEFG" is kept as "ABCD".
    for (; c >= 0 && c != '\n'; c = stream.getc())
        if (n < size - 1) buffer[n++] = static_cast<char>(c);
    while (n > 0 && buffer[n - 1] == '\r')
        --n;
    if (size > 0) buffer[n] = '\0';
    return 1;
}
