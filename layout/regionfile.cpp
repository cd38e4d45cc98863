/*
 * Writes a board region as sectioned text and reads it back into the layout's shared stores: the
 * object list, the copper store and the two style tables. Writing runs from the header through
 * objects and vias to one section per layer, and an export builds it all in memory before the file
 * is saved. Reading checks the first line, takes version, units and area from the header, settles
 * an offset, then reads the sections. The section search only runs forward, so sections must be
 * read in the order they stand in the file. Readers count damaged lines in one global, reported
 * once at the end.
 */
#include "layout/regionfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/filestream.h"
#include "core/memstream.h"
#include "core/numformat.h"
#include "core/pathutil.h"
#include "core/scanner.h"
#include "core/textchar.h"
#include "core/units.h"
#include "core/usermsg.h"
#include "layout/component.h"
#include "layout/coordio.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/designfile.h"
#include "layout/graphicobject.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/netlistimport.h"
#include "layout/objectlist.h"
#include "layout/padobject.h"
#include "layout/padrec.h"
#include "layout/regionreader.h"
#include "layout/regionwriter.h"
#include "layout/registry.h"
#include "layout/route.h"
#include "layout/style.h"
#include "layout/styletable.h"
#include "layout/track.h"
#include "platform/winbase.h"

// Set back to 0 by read_region_stream once the first line has matched. The section readers only
// add to it, so a caller using them alone continues from the count left before.
int32_t region_damaged_lines = 0;

namespace {

constexpr int MSG_PAD_STYLES = 6401;
constexpr int MSG_TRACE_STYLES = 6402;
constexpr int MSG_CANNOT_CREATE = 6403;
constexpr int MSG_WRITING = 6404;
constexpr int MSG_WRITE_FAILED = 6405;
constexpr int MSG_OBJECTS = 6406;
constexpr int MSG_VIAS = 6407;
constexpr int MSG_LAYER = 6408;
constexpr int MSG_CANNOT_OPEN = 6410;
constexpr int MSG_NOT_REGION = 6411;
constexpr int MSG_READING = 6412;
constexpr int MSG_DAMAGED = 6413;

// A work area grows by this much around a region opened as a design.
constexpr int32_t AREA_MARGIN = 1270000;
// The most segments of one track line (a longer line is damaged).
constexpr int32_t MAX_TRACK_SEGMENTS = 1 << 20;

// The lengths are compared first, so a prefix is no match: "ALL" equals "all" but not "ALLX".
bool equal_nocase(const char* a, const char* b) {
    const size_t n = std::strlen(a);
    return n == std::strlen(b) && equal_nocase_n(a, b, n);
}

// The layer of a code, or -1.
int layer_of_code(const char* code) {
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (equal_nocase(code, layer_code(i))) return i;
    return -1;
}

// Blanks and tabs on the current line; the next character.
int skip_blanks(REGIONREADER& reader) {
    while (reader.peek() == ' ' || reader.peek() == '\t')
        reader.get();
    return reader.peek();
}

// Looks forward from the current place for a line "*" + the keyword (ignoring case); the
// reader stands after that line. Without one it returns to where it was and answers 0.
int find_section(REGIONREADER& reader, const char* keyword) {
    // Remembered so that a failed search costs nothing: a missing optional section leaves the
    // reader where the next search must begin.
    const long start = reader.tell();
    const size_t n = std::strlen(keyword);
    for (;;) {
        const int c = reader.skip_white();
        if (c < 0) break;
        if (c != '*') {
            reader.skip_line();
            continue;
        }
        // The word after the star is consumed to its end even when it is longer than the buffer.
        // Only 63 characters are kept, which is enough to tell it from the short keywords searched
        // for here.
        reader.get();
        char word[64];
        size_t k = 0;
        while (reader.peek() >= 0 && !is_white(static_cast<char>(reader.peek()))) {
            const int ch = reader.get();
            if (k + 1 < sizeof word) word[k++] = static_cast<char>(ch);
        }
        word[k] = '\0';
        // The whole word must match, so "*END_LAYER" is not taken for "LAYER". On a match the rest
        // of the line is still unread: read_region_copper takes the layer code from there, and
        // read_region_header skips it itself.
        if (k == n && equal_nocase_n(word, keyword, n)) return 1;
        reader.skip_line();
    }
    reader.seek(start);
    return 0;
}

// Reads one text line (the line end dropped); 0 at the end.
int read_text_line(REGIONREADER& reader, std::string& out) {
    out.clear();
    if (reader.peek() < 0) return 0;
    // Characters past 1024 are dropped but still consumed, so the next call starts on a new line
    // and not in the middle of this one.
    for (int c = reader.get(); c >= 0 && c != '\n'; c = reader.get())
        if (out.size() < 1024) out += static_cast<char>(c);
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return 1;
}

// The word starting a line of a section: 0 when the section ends (a word beginning with "*",
// whose line is passed over, or the end of the file).
int section_goes_on(REGIONREADER& reader) {
    const int c = reader.skip_white();
    if (c < 0) return 0;
    if (c == '*') {
        // The line that ends a section is used up, whatever its word is. Each section therefore
        // needs its own "*END_" line; without one the heading of the next section would be
        // consumed here and find_section would not see it.
        reader.skip_line();
        return 0;
    }
    return 1;
}

bool centre_in(const BOX* filter, POINT p) {
    return filter == nullptr || filter->contains(p);
}

// A layer set as a plain mask of layers 0-30.
void write_mask(REGIONWRITER& writer, uint32_t mask) {
    writer.printf("[");
    bool first = true;
    // A mask without layers gives "[]", which read_layerset_text accepts as an empty mask.
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
        if (mask & (1u << layer)) {
            writer.printf(first ? "%s" : ",%s", layer_code(layer));
            first = false;
        }
    writer.printf("]");
}

// Reads one track: style name, a letter, the segment count n, then n + 1 points. For n = 2 that is
// three points, or six numbers. The letter is read only to get past it; it does not affect the
// track that is built.
void read_track_line(REGIONREADER& reader, int layer, POINT offset) {
    char style_name[STYLE_NAME_MAX + 1];
    char letter[4];
    int32_t n = 0;
    // The count is checked before any point is read, so a wild number can neither drive the loop
    // nor overflow the n + 1 below.
    if (!reader.read_quoted(style_name, STYLE_NAME_MAX) || !reader.read_word(letter, sizeof letter) ||
        !reader.read_int(n) || n < 1 || n > MAX_TRACK_SEGMENTS) {
        region_note_damage();
        region_skip_to_line_end(reader);
        return;
    }
    std::vector<POINT> points;
    for (int32_t i = 0; i <= n; ++i) {
        int32_t x = 0, y = 0;
        // The points are scaled to internal units first and shifted afterwards, because the offset
        // is already in internal units.
        if (!reader.read_int(x) || !reader.read_int(y)) break;
        points.push_back({reader.scale(x) + offset.x, reader.scale(y) + offset.y});
    }
    // A line that breaks off early counts as damaged, yet the points read so far are kept. With n
    // = 4 and only three good points, a track of two segments is still made; fewer than two points
    // make nothing.
    if (static_cast<int32_t>(points.size()) != n + 1) region_note_damage();
    region_skip_to_line_end(reader);
    if (points.size() < 2) return;
    const int32_t style = trace_styles.find(style_name, 0);
    // Copper layers go through ROUTE, which takes the vertices one by one and commits them as a
    // whole, instead of a track being allocated directly.
    if (layer < COPPER_STORES) {
        ROUTE route(0, 0);
        for (const POINT& p : points)
            route.append_vertex(p.x, p.y, layer, style, nullptr);
        route.commit(0, 0);
        return;
    }
    // Other layers take the track as it stands.
    TRACK* t = copper_store.alloc_track(layer, 0, static_cast<int32_t>(points.size()) - 1, points.data());
    if (t == nullptr) return;
    t->style = static_cast<uint16_t>(style);
    t->start_link = t->end_link = 0;
    // The tag is cleared so that the new track does not join a selection, and the redraw mark is
    // set along with it.
    t->flags = (t->flags & ~TRACK_TAGGED) | TRACK_MARK_REDRAW;
}

} // namespace

void region_note_damage() {
    // The count stops at the largest int32_t instead of overflowing on a file with endless damage.
    if (region_damaged_lines < 0x7FFFFFFF) ++region_damaged_lines;
}

void region_skip_to_line_end(REGIONREADER& reader) {
    // The line end itself is left for the step below, so exactly one line is finished. When the
    // reader already stands on a line end, only that character is taken.
    for (int c = reader.peek(); c >= 0 && c != '\n'; c = reader.peek())
        reader.get();
    if (reader.peek() == '\n') reader.get();
}

// ---- Layer sets and pad lines ----

void write_layerset_text(REGIONWRITER& writer, LAYERSET layers) {
    // A value that is not a mask is a single layer number. A number outside the layer table has no
    // code and is written as the empty set "[]", so the line keeps its number of fields.
    if (!layers.is_mask()) {
        const char* code = layers.value < static_cast<uint32_t>(LAYER_COUNT)
                               ? layer_code(static_cast<int>(layers.value))
                               : nullptr;
        if (code != nullptr) {
            writer.printf("%s", code);
            return;
        }
        write_mask(writer, 0);
        return;
    }
    // Tested before the general mask so that the full copper set is written in its short form,
    // which read_layerset_text turns back into the same value.
    if (layers.value == LAYERSET_ALL_COPPER) {
        writer.printf("ALL");
        return;
    }
    write_mask(writer, layers.mask());
}

// Reads numbers from files before version 300 and codes from later ones. The result is assigned
// only just before success, so on 0 the caller's set is unchanged.
int read_layerset_text(REGIONREADER& reader, LAYERSET& out, int pad_range) {
    if (reader.version() < 300) {
        int32_t a = 0, b = 0;
        if (!reader.read_int(a)) return 0;
        if (pad_range && !reader.read_int(b)) return 0;
        // A single number is treated as a range of one layer, so both forms share the limit check
        // and set_range.
        if (!pad_range) b = a;
        if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return 0;
        out.set_range(a, b);
        return 1;
    }
    char word[256];
    if (!reader.read_word(word, sizeof word)) return 0;
    if (equal_nocase(word, "ALL")) {
        out = LAYERSET(LAYERSET_ALL_COPPER);
        return 1;
    }
    // Without a bracket the word must be exactly one layer code; an unknown code fails the whole
    // set.
    if (word[0] != '[') {
        const int layer = layer_of_code(word);
        if (layer < 0) return 0;
        out = LAYERSET(static_cast<uint32_t>(layer));
        return 1;
    }
    uint32_t mask = 0;
    const char* p = word + 1;
    bool closed = false;
    while (*p != '\0') {
        char code[8];
        size_t k = 0;
        while (*p != '\0' && *p != ',' && *p != ']') {
            // A code longer than seven characters is cut but consumed up to its separator, so
            // scanning continues at the right place.
            if (k + 1 < sizeof code) code[k++] = *p;
            ++p;
        }
        code[k] = '\0';
        // Empty entries are passed over, which makes "[]" valid and ignores a doubled or trailing
        // comma. An unknown code makes the whole set fail instead of dropping one layer.
        if (k > 0) {
            const int layer = layer_of_code(code);
            if (layer < 0) return 0;
            mask |= 1u << layer;
        }
        if (*p == ']') {
            closed = true;
            break;
        }
        if (*p == ',') ++p;
    }
    // A missing bracket means the list was cut off, perhaps by the size of the word buffer, so a
    // partial set is not accepted.
    if (!closed) return 0;
    // The top bit marks the value as a mask and not a layer number: layers 0 and 2 give mask 5,
    // stored as 0x80000005.
    out = LAYERSET(0x80000000u | mask);
    return 1;
}

// The fields follow the order read_pad_line expects for current files: style, layer set,
// placement, optional pin name. A change to one method needs the same change to the other.
void write_pad_line(REGIONWRITER& writer, const PADREC& pad, const char* pin_name) {
    const STYLE* style = pad_styles.style(pad.style);
    writer.write_quoted(style != nullptr ? style->name() : "");
    writer.printf(" ");
    write_layerset_text(writer, pad.layers);
    writer.printf(" ");
    write_placement_text(writer, pad.placement());
    if (pin_name != nullptr) {
        writer.printf(" ");
        writer.write_quoted(pin_name);
    }
    writer.printf("\n");
}

int read_pad_line(REGIONREADER& reader, PADREC& out, char* pin_name, int size) {
    // The record gets usable defaults before anything is read, because read_region_copper may
    // still make a via from a line that fails halfway. Fields are then stored as they are read, so
    // a failure keeps the ones before it.
    std::memset(static_cast<void*>(&out), 0, sizeof out);
    out.group = -1;
    out.layers = LAYERSET(static_cast<uint32_t>(LAYER_TOP_COPPER));
    if (pin_name != nullptr && size > 0) pin_name[0] = '\0';
    char style_name[STYLE_NAME_MAX + 1];
    // Files before version 200 have the style as a bare word and the placement as x, y and
    // rotation; there is no pin name in them.
    if (reader.version() < 200) {
        if (!reader.read_word(style_name, sizeof style_name)) return 0;
    } else if (!reader.read_quoted(style_name, STYLE_NAME_MAX)) {
        return 0;
    }
    out.style = static_cast<uint16_t>(pad_styles.find(style_name, 0));
    LAYERSET layers;
    if (!read_layerset_text(reader, layers, 1)) return 0;
    out.layers = layers;
    TRANSFORM at{0, 0, 0, 0};
    if (reader.version() < 200) {
        int32_t x = 0, y = 0;
        int16_t rotation = 0;
        if (!reader.read_int(x) || !reader.read_int(y) || !reader.read_short(rotation)) return 0;
        at = TRANSFORM{reader.scale(x), reader.scale(y), rotation, 0};
    } else if (!read_placement_text(reader, at)) {
        // The placement is stored even on failure, so whatever part of it was read is not lost to
        // the caller.
        out.set_placement(at);
        return 0;
    }
    out.set_placement(at);
    // The name is optional: without a quote next on this line the pad is still whole and the name
    // stays empty. skip_blanks stops at the line end, so a quoted style name on the next line
    // cannot be mistaken for a pin name.
    if (pin_name != nullptr && reader.version() >= 200 && skip_blanks(reader) == '"')
        return reader.read_quoted(pin_name, static_cast<size_t>(size - 1));
    return 1;
}

// ---- Writing ----

int write_region_objects(REGIONWRITER& writer, const BOX* filter) {
    if (object_list.is_empty()) return !writer.failed();
    writer.printf("\n*OBJECTS\n");
    // The filter box is not compared here; a filter that is present only switches the choice to
    // the tagged flag, which must be set beforehand.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        if (filter == nullptr || o->tagged) o->write_region(writer);
    writer.printf("*END_OBJECTS\n");
    return !writer.failed();
}

int write_region_copper(REGIONWRITER& writer, const BOX* filter) {
    bool any_pad = false;
    // Counts owned pads too, so the section can appear with no lines in it; the reader accepts
    // that.
    copper_store.for_each_pad([&](PADREC*) { any_pad = true; });
    if (any_pad) {
        writer.printf("\n*VIAS\n");
        copper_store.for_each_pad([&](PADREC* p) {
            if (p->is_owned() || !centre_in(filter, p->centre())) return;
            write_pad_line(writer, *p, nullptr);
        });
        writer.printf("*END_VIAS\n");
    }
    for (int layer = 0; layer < TRACK_STORES; ++layer) {
        bool any = false;
        // A first pass looks for a track that will be written, so that layers without one get no
        // section. Its test must stay the same as the one in the writing pass below.
        copper_store.for_each_track(layer, [&](TRACK* t) {
            if (centre_in(filter, t->first()) && centre_in(filter, t->last())) any = true;
        });
        if (!any) continue;
        writer.printf("\n*LAYER %s\n", layer_code(layer));
        copper_store.for_each_track(layer, [&](TRACK* t) {
            // Only the two ends are tested: a track that bends outside the box between them is
            // written in full, without clipping.
            if (!centre_in(filter, t->first()) || !centre_in(filter, t->last())) return;
            const STYLE* style = trace_styles.style(t->style);
            writer.write_quoted(style != nullptr ? style->name() : "");
            writer.printf(" %c %d", (t->start_link != 0 || t->end_link != 0) ? 'P' : 'S', t->segments);
            const POINT* v = t->vertices();
            // A track of n segments has n + 1 vertices, hence the inclusive bound. The reader
            // relies on the same relation.
            for (int32_t i = 0; i <= t->segments; ++i)
                writer.printf(" %d %d", v[i].x, v[i].y);
            writer.printf("\n");
        });
        writer.printf("*END_LAYER\n");
    }
    return !writer.failed();
}

void write_region_header(REGIONWRITER& writer, const BOX& area) {
    writer.printf("%s\n", REGION_FILE_HEADER);
    char unit[NUMBER_TEXT_SIZE];
    // Coordinates are written in internal units without scaling, so the UNITS line gives the
    // length of one such unit. The blank line that begins each following section also ends the
    // header for read_region_header.
    format_coord(1, nullptr, 1, unit, sizeof unit);
    writer.printf("\n*HEADER\nVERSION %d %d\nUNITS %s\nAREA %d %d %d %d\n", 606,
                  REGIONREADER::CURRENT_VERSION, unit, area.x1, area.y1, area.x2, area.y2);
}

int write_region_stream(STREAM& stream, const BOX& area, const BOX* filter) {
    REGIONWRITER writer(stream);
    write_region_header(writer, area);
    write_region_objects(writer, filter);
    write_region_copper(writer, filter);
    // The results of the parts are not looked at; the writer is asked once, after everything has
    // been written.
    return !writer.failed();
}

int export_region_file(DESIGNDOC& editor, const char* name) {
    const BOX& work_area = editor.work_area;
    if (name == nullptr || name[0] == '\0') return 0;
    process_by_id(MSG_WRITING);
    BOX block;
    BOX area;
    // An empty block counts as no block, so the export then takes everything instead of nothing.
    const bool filtered = layout_hooks()->block_box(block) != 0 && !block.is_empty();
    if (filtered) {
        area = block;
    } else if (object_list.bounds(0, area) && !area.is_empty()) {
        layout_hooks()->snap_box_to_grid(area);
    } else {
        area = work_area;
    }
    // The text is completed in memory first, so a failure while it is being built leaves an
    // existing file of that name untouched.
    MEMSTREAM out;
    const int written = write_region_stream(out, area, filtered ? &block : nullptr);
    if (!written) {
        error_text_by_id(MSG_WRITE_FAILED, "s", name);
        return 0;
    }
    if (!save_file_atomic(name, out.data(), static_cast<size_t>(out.size()))) {
        error_text_by_id(MSG_CANNOT_CREATE, "s", name);
        return 0;
    }
    return 1;
}

int cmd_export_region(DESIGNDOC& editor) {
    char path[DOC_PATH_SIZE];
    // The selector is offered the design's name with the region extension, or an empty name when
    // that path cannot be formed.
    if (path_set_ext(path, editor.file_name, "RGN") == nullptr) path[0] = '\0';
    if (!layout_hooks()->choose_file(1, "Export Region File", "Region Files/*.RGN/All Files/*.*", path,
                                     static_cast<int>(sizeof path), nullptr))
        return 0;
    char named[DOC_PATH_SIZE];
    if (path_set_ext(named, path, "RGN") == nullptr) return 0;
    return export_region_file(editor, named);
}

// ---- Reading ----

void read_region_objects(REGIONREADER& reader, POINT offset) {
    if (!find_section(reader, "OBJECTS")) return;
    status_by_id(MSG_OBJECTS);
    int32_t count = 0;
    while (section_goes_on(reader)) {
        char word[64];
        if (!reader.read_word(word, sizeof word)) break;
        std::unique_ptr<LAYOUTOBJECT> object;
        // Only the first letter, in either case, chooses the class; the rest of the word has no
        // effect on the built-in kinds.
        switch (fold_upper(word[0])) {
        case 'C':
            object = std::make_unique<COMPONENT>();
            break;
        case 'P':
            object = std::make_unique<PADOBJECT>();
            break;
        case 'G':
            object = std::make_unique<GRAPHICOBJECT>();
            break;
        default:
            // Kinds that floors above own ("Z", the zone) come from their registration; words
            // this reader does not know are passed over with their line.
            object.reset(make_registered_region_object(word[0]));
            if (!object) {
                region_skip_to_line_end(reader);
                continue;
            }
        }
        // A damaged object is still moved and attached with what it managed to read. Only the rest
        // of its line is skipped, and the loop goes on with the next one.
        if (!object->read_region(reader)) {
            region_note_damage();
            region_skip_to_line_end(reader);
        }
        if (offset.x != 0 || offset.y != 0) object->move_by(TRANSFORM{offset.x, offset.y, 0, 0});
        // Ownership is given up here, so the object must be complete and in its final place before
        // this call. An early exit above this point still frees it.
        object.release()->attach();
        if (++count % 100 == 0) status_activity_tick(0);
    }
}

void read_region_copper(REGIONREADER& reader, POINT offset) {
    if (find_section(reader, "VIAS")) {
        status_by_id(MSG_VIAS);
        while (section_goes_on(reader)) {
            PADREC image{};
            // Tells a line that gave nothing from one that broke off partway. If the reader has
            // not moved, the line is skipped and makes no via; otherwise a via is made from the
            // fields read and the defaults of read_pad_line.
            const long before = reader.tell();
            const int whole = read_pad_line(reader, image, nullptr, 0);
            if (!whole) {
                region_note_damage();
                if (reader.tell() == before) {
                    region_skip_to_line_end(reader);
                    continue;
                }
            }
            region_skip_to_line_end(reader);
            PADREC* via = copper_store.alloc_pad();
            // The image is copied at its place in the file and then shifted, so pad_moved has to
            // follow the change of x and y. Owner, net, group and flags are set afresh for a free
            // via, and the extent is worked out last, from the finished record.
            via->copy(image);
            via->attachments = nullptr;
            via->x += offset.x;
            via->y += offset.y;
            copper_store.pad_moved(via);
            via->owner = nullptr;
            via->net = nullptr;
            via->group = -1;
            via->flags = PAD_MARK_REDRAW;
            via->extent = via->extent_of(0);
        }
    }
    // There may be any number of layer sections, and each search starts where the last section
    // ended.
    while (find_section(reader, "LAYER")) {
        char code[16];
        if (!reader.read_word(code, sizeof code)) break;
        region_skip_to_line_end(reader);
        const int layer = layer_of_code(code);
        // An unknown layer counts as one damaged line however many tracks it holds. The next
        // find_section passes over those tracks, since their lines do not begin with a star.
        if (layer < 0 || layer >= TRACK_STORES) {
            region_note_damage();
            continue;
        }
        status_message("%s", message_text(MSG_LAYER, "s", code).c_str());
        while (section_goes_on(reader))
            read_track_line(reader, layer, offset);
    }
    BOX erase, draw;
    // Refreshed once after all vias and tracks are in, not once per item.
    copper_store.refresh(erase, draw);
}

int32_t read_region_header(REGIONREADER& reader, BOX& area) {
    area = BOX();
    if (find_section(reader, "HEADER")) {
        region_skip_to_line_end(reader);
        std::string line;
        while (read_text_line(reader, line)) {
            const char* p = line.c_str();
            while (*p == ' ' || *p == '\t')
                ++p;
            // A blank line ends the header. Without it the loop would go on and swallow the lines
            // of the following sections.
            if (*p == '\0') break;
            char word[16];
            size_t k = 0;
            while (*p != '\0' && !is_white(*p)) {
                if (k + 1 < sizeof word) word[k++] = *p;
                ++p;
            }
            word[k] = '\0';
            if (equal_nocase(word, "VERSION")) {
                int32_t a = 0, b = 0;
                if (scan_int(p, a) && scan_int(p, b)) {
                    reader.versions[0] = a;
                    reader.versions[1] = b;
                } else {
                    region_note_damage();
                }
            } else if (equal_nocase(word, "UNITS")) {
                while (*p == ' ' || *p == '\t')
                    ++p;
                int32_t factor = 0;
                // A factor of zero or less is refused and the previous one stays in force, since
                // it multiplies the coordinates that follow.
                if (scan_coord(p, factor, LENGTH_MIL, 1) && factor > 0)
                    reader.set_unit_factor(factor);
                else
                    region_note_damage();
            } else if (equal_nocase(word, "AREA")) {
                int32_t v[4] = {};
                // Scaled with the factor known at this moment, so UNITS has to stand before AREA,
                // as write_region_header puts it.
                if (scan_int(p, v[0]) && scan_int(p, v[1]) && scan_int(p, v[2]) && scan_int(p, v[3]))
                    area =
                        BOX(reader.scale(v[0]), reader.scale(v[1]), reader.scale(v[2]), reader.scale(v[3]));
                else
                    region_note_damage();
            }
        }
        return reader.version();
    }
    if (find_section(reader, "AREA")) {
        reader.versions[0] = reader.versions[1] = 0;
        int32_t v[4] = {};
        if (reader.read_int(v[0]) && reader.read_int(v[1]) && reader.read_int(v[2]) && reader.read_int(v[3]))
            area = BOX(v[0], v[1], v[2], v[3]);
        else
            region_note_damage();
        return 0;
    }
    // Neither form of header was found; the negative version makes read_region_stream leave all
    // sections alone.
    reader.versions[0] = reader.versions[1] = -1;
    return -1;
}

int read_region_file(DESIGNDOC& editor, const char* name, int whole, BOX* area_out) {
    if (name == nullptr) return 0;
    char path[520];
    if (path_default_ext(path, name, "RGN") == nullptr) {
        error_text_by_id(MSG_CANNOT_OPEN, "s", name);
        return 0;
    }
    // Only a regular file: a pipe or a device would block the read or never end it.
    std::FILE* f = open_regular_file(path, "rb");
    // When the exact name does not open, the file is looked for again ignoring letter case, which
    // helps where file names are case sensitive. After EINVAL this second search is not made.
    if (f == nullptr && errno != EINVAL) {
        std::string found;
        if (find_file_nocase(path, found)) f = open_regular_file(found.c_str(), "rb");
    }
    if (f == nullptr) {
        error_text_by_id(MSG_CANNOT_OPEN, "s", path);
        return 0;
    }
    FILESTREAM stream(f);
    BOX area;
    const int read = read_region_stream(stream, path, whole, editor.work_area, &area);
    std::fclose(f);
    if (read && whole) layout_hooks()->zoom_to_box(area);
    if (read) layout_hooks()->apply_text_styles();
    if (area_out != nullptr) *area_out = area;
    return read;
}

int read_region_stream(STREAM& stream, const char* path, int whole, BOX& work_area, BOX* area_out) {
    // The first line: its first 17 characters count, the rest of it is passed over.
    std::string first;
    // The heading has 16 characters, so 17 leave room for one more that decides: "QUOR REGION FILE
    // 2" is cut to the heading and a blank, which is trimmed, and passes, while "QUOR REGION
    // FILES" is refused.
    for (int c = stream.getc(); c >= 0 && c != '\n'; c = stream.getc())
        if (first.size() < 17) first += static_cast<char>(c);
    while (!first.empty() && (first.back() == '\r' || first.back() == ' '))
        first.pop_back();
    if (!equal_nocase(first.c_str(), REGION_FILE_HEADER)) {
        error_text_by_id(MSG_NOT_REGION, "s", path);
        return 0;
    }
    process_by_id(MSG_READING);
    region_damaged_lines = 0;
    // Region files count in thou unless a "UNITS" line says otherwise.
    REGIONREADER reader(stream);
    reader.set_unit_factor(LENGTH_MIL);
    // The first line was taken from the stream directly, so the reader is set to the place where
    // the stream now stands.
    reader.seek(stream.tell());
    BOX area;
    const int32_t version = read_region_header(reader, area);
    int read = 1;
    if (version >= 0) {
        POINT offset{0, 0};
        if (whole) {
            BOX grown = area;
            if (!grown.is_empty()) {
                grown.inflate(AREA_MARGIN);
                // A work area that already holds the region with its margin stays as it is;
                // otherwise it becomes the grown box.
                if (!work_area.contains_box(grown)) work_area = grown;
            }
            if (find_section(reader, "PADSTYLES")) {
                status_by_id(MSG_PAD_STYLES);
                // The style table reads from the stream itself, not through the reader. This seek
                // puts the stream at the reader's place, and the one after read_section brings the
                // reader to where the table stopped; without the pair the two would disagree about
                // the position.
                reader.seek(reader.tell());
                pad_styles.read_section(stream, nullptr);
                reader.seek(stream.tell());
            }
            if (find_section(reader, "TRACESTYLES")) {
                status_by_id(MSG_TRACE_STYLES);
                reader.seek(reader.tell());
                trace_styles.read_section(stream, nullptr);
                reader.seek(stream.tell());
            }
        } else {
            BOX outline = area.is_empty() ? BOX(0, 0, 0, 0) : area;
            const POINT centre = layout_hooks()->view_centre();
            // Sizes are taken in 64 bits because the difference of two int32_t coordinates may not
            // fit in 32.
            const int64_t w = static_cast<int64_t>(outline.x2) - outline.x1;
            const int64_t h = static_cast<int64_t>(outline.y2) - outline.y1;
            // Adding w after subtracting w / 2 keeps odd sizes whole: w = 5 around 100 runs from
            // 98 to 103.
            outline =
                BOX(static_cast<int32_t>(centre.x - w / 2), static_cast<int32_t>(centre.y - h / 2),
                    static_cast<int32_t>(centre.x - w / 2 + w), static_cast<int32_t>(centre.y - h / 2 + h));
            layout_hooks()->snap_box_to_grid(outline);
            POINT moved{0, 0};
            if (!layout_hooks()->block_drag(outline, moved)) {
                read = 0;
            } else {
                const BOX from = area.is_empty() ? BOX(0, 0, 0, 0) : area;
                // The offset leads from the stored corner to the dropped one and includes any
                // shift from the grid snap. With a stored x1 of 100, an outline at 850 and a drag
                // of 50 it is 800, so the corner lands at 900.
                offset = POINT{static_cast<int32_t>(static_cast<int64_t>(outline.x1) + moved.x - from.x1),
                               static_cast<int32_t>(static_cast<int64_t>(outline.y1) + moved.y - from.y1)};
            }
        }
        if (read) {
            read_region_objects(reader, offset);
            read_region_copper(reader, offset);
            // An empty area is not shifted, so the caller can still recognise it as empty.
            if (!area.is_empty())
                area = BOX(area.x1 + offset.x, area.y1 + offset.y, area.x2 + offset.x, area.y2 + offset.y);
        }
    }
    if (area_out != nullptr) *area_out = area;
    // Reported even when the user cancelled the drag, since the header may already have counted
    // damage.
    if (region_damaged_lines > 0)
        error_message("%s",
                      message_text(MSG_DAMAGED, "is", static_cast<int>(region_damaged_lines), path).c_str());
    return read;
}

int cmd_import_region(DESIGNDOC& editor) {
    char path[DOC_PATH_SIZE] = "";
    if (!layout_hooks()->choose_file(0, "Import File", "Region Files/*.RGN/All Files/*.*", path,
                                     static_cast<int>(sizeof path), nullptr))
        return 0;
    // A drawing for a converter (DXF) is converted first and its product read.
    if (!layout_convert_for_import(editor, path)) return 0;
    BOX area;
    const int read = read_region_file(editor, path, 0, &area);
    if (read) layout_hooks()->repaint_area(area);
    return read;
}
