/*
 * Writes the design's global tables and stores as the byte sections of a layout file or a
 * snapshot. The constructor numbers everything first, and the section methods then put those
 * numbers wherever one record refers to another: tracks name their owner by object number,
 * connections name pads by pin or free pad number, and tracks name a trace style by its place in
 * the trace section. The design must therefore stay unchanged between making the writer and
 * writing the last section. Success travels as an int that is and-ed along, and the stream's
 * portable flag chooses between the file form and the snapshot form of pads and tracks.
 */
#include "layout/layoutwriter.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "core/layerset.h"
#include "core/stream.h"
#include "layout/connectionlist.h"
#include "layout/coordio.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/designsettings.h"
#include "layout/designstyles.h"
#include "layout/layoutfile.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/strategy.h"
#include "layout/style.h"
#include "layout/styletable.h"
#include "layout/symbol.h"

// The record form of pads and tracks in snapshots: what undo must give back beyond the file's
// fields. Redraw and tracer bits are left out: a restored record is drawn afresh anyway.
constexpr uint32_t PAD_IMAGE_FLAGS =
    PAD_OWNED | PAD_MARKED | PAD_TAGGED | PAD_FANOUT | PAD_COPPER | PAD_ZONE_CODE | PAD_HIGHLIGHT;
constexpr uint32_t TRACK_IMAGE_FLAGS = TRACK_SQUARE | TRACK_START_BOUND | TRACK_END_BOUND | TRACK_REMERGE |
                                       TRACK_TAGGED | TRACK_AUTOROUTED | TRACK_HIGHLIGHT | TRACK_WORK_BITS;

namespace {
// Turns putc's 0 for success into the 1 that the callers and together. Only the low eight bits go
// out, so -1 is stored as 255.
int write_byte(STREAM& stream, int value) {
    return stream.putc(value & 0xFF) == 0;
}

// A word says whether a name follows, so a null net costs four bytes and stays distinct from a net
// whose name is empty.
void put_net(STREAMFIELDS& out, NET net) {
    out.int32(net != nullptr ? 1 : 0);
    if (net != nullptr) out.string(net);
}
} // namespace

LAYOUTWRITER::LAYOUTWRITER(DESIGNDOC& editor) : editor_(editor) {
    number();
}

void LAYOUTWRITER::number() {
    // A track may still point at an owner that has been deleted; with -1 here it is written just
    // like a track without an owner.
    for (LAYOUTOBJECT* o = object_list.deleted_head(); o != nullptr; o = OBJECTLIST::next(o))
        o->file_number = -1;
    // Pads that get no number below keep -1, and write_connections leaves out the connections that
    // end on them.
    copper_store.for_each_pad([](PADREC* p) { p->number = -1; }, 1);
    int32_t object_number = 0, pin_number = 0;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        // The number is the object's position in the list, which write_objects walks in the same
        // order, so it is also the position of its record in the object section.
        o->file_number = object_number++;
        PADREC* pins = nullptr;
        int32_t n = 0;
        if (!o->get_pins(pins, n)) continue;
        // Pin numbers run on from one object to the next, and deleted pins take none. An object
        // with three pins, the middle one deleted, uses 0 and 1, and the next object's first pin
        // gets 2.
        for (int32_t i = 0; pins != nullptr && i < n; ++i)
            if (!pins[i].is_deleted()) pins[i].number = pin_number++;
    }
    int32_t free_number = 0;
    // Free pads have a count of their own, and the added bit keeps their numbers apart from pin
    // numbers: the third one gets FREE_PAD_REFERENCE | 2. write_copper must visit them in this
    // same order.
    copper_store.for_each_pad([&](PADREC* p) {
        if (!p->is_owned())
            p->number = static_cast<int32_t>(FREE_PAD_REFERENCE | static_cast<uint32_t>(free_number++));
    });
    int32_t track_number = 0;
    std::vector<char> used(static_cast<size_t>(trace_styles.count()), 0);
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        copper_store.for_each_track(layer, [&](TRACK* t) {
            t->number = track_number++;
            // A style index outside the table marks nothing; write_track gives such a track place
            // 0.
            if (t->style < used.size()) used[t->style] = 1;
        });

    // Files name a track's trace style in one byte. When a style beyond the first 256 is in
    // use, the styles that tracks use go first, so that every track keeps its style.
    const int32_t n = trace_styles.count();
    trace_file_index_.assign(static_cast<size_t>(n), 0);
    trace_file_order_.clear();
    bool beyond = false;
    for (int32_t i = 256; i < n; ++i)
        if (used[static_cast<size_t>(i)]) beyond = true;
    // Fills both directions at once: the place of a style in the file, and the style at that
    // place. Each style has to be taken exactly once.
    auto take = [&](int32_t i) {
        trace_file_index_[static_cast<size_t>(i)] = static_cast<int32_t>(trace_file_order_.size());
        trace_file_order_.push_back(i);
    };
    // With no style past 255 in use, the file order is simply the table order. Otherwise the
    // styles in use come first: with 300 styles of which 0, 5 and 280 are used, those get places
    // 0, 1 and 2, and the unused style 1 follows at place 3.
    for (int32_t i = 0; i < n; ++i)
        if (!beyond || used[static_cast<size_t>(i)]) take(i);
    for (int32_t i = 0; beyond && i < n; ++i)
        if (!used[static_cast<size_t>(i)]) take(i);
    int32_t in_use = 0;
    for (char u : used)
        in_use += u;
    // Only the styles in use count here. Unused ones may lie at place 256 or later, since no track
    // has to name them; exactly 256 in use still fit places 0 to 255.
    trace_overflow_ = in_use > 256;
}

int LAYOUTWRITER::write_header(STREAM& stream) {
    int ok = stream.write(layout_header, LAYOUT_HEADER_SIZE) == LAYOUT_HEADER_SIZE;
    // The & does not short-circuit, so the remaining fields are still written after a failure and
    // only the result tells of it.
    ok &= stream_write_int16(stream, LAYOUT_VERSION);
    ok &= write_byte(stream, LAYOUT_FILE_FLAGS);
    ok &= write_byte(stream, LAYOUT_FORMAT_OFFSET);
    return ok;
}

int LAYOUTWRITER::write_settings(STREAM& stream) {
    // SETTINGS_HEAD_END counts from the start of a file, file head included. Taking the file head
    // off and adding the current position gives the same layout in a snapshot, where the section
    // may start at 0. The position must be read before the first field is written.
    const long head_end = stream.tell() + (SETTINGS_HEAD_END - FILE_HEAD_SIZE);
    int ok = stream_write_int32(stream, 1);
    ok &= write_point(stream, POINT{editor_.work_area.x1, editor_.work_area.y1});
    ok &= write_point(stream, POINT{editor_.work_area.x2, editor_.work_area.y2});
    ok &= write_point(stream, editor_.grid_origin);
    ok &= stream_write_int32(stream, routing_grid_pitch);
    ok &= stream_write_string(rule_trace_style, stream);
    ok &= stream_write_string(relief_trace_style, stream);
    ok &= stream_write_int16(stream, 1);
    // The two style names above vary in length, so the head is closed by moving to its fixed end;
    // the tables then start at the same place whatever the names are.
    ok &= stream.seek(head_end, 0) != 0;

    ok &= NAMEDGSTYLE::write_table(graphic_styles, stream);
    ok &= NAMEDTEXTSTYLE::write_table(text_styles, stream);
    ok &= stream.write(layer_names_block(), 32 * 25) == 32 * 25;
    ok &= stream_write_int32(stream, static_cast<int32_t>(track_layers.value));
    ok &= stream_write_int32(stream, static_cast<int32_t>(graphic_layers.value));
    ok &= design_notes.write(stream);
    ok &= pad_styles.write_section(stream, "PS");
    ok &= write_trace_section(stream);
    ok &= package_cache.write(stream);
    ok &= symbol_cache.write(stream);
    ok &= write_gates_and_parts(stream);
    return ok;
}

// The lines go out in file order, not table order, because a track names its style by the position
// of the line. No count is written: the line with the star ends the list. puts answers the number
// of characters, hence the comparisons with 4 and 2.
int LAYOUTWRITER::write_trace_section(STREAM& stream) {
    int ok = stream.puts(";TS\n") == 4;
    char buffer[STYLE_LINE_SIZE];
    for (int32_t index : trace_file_order_)
        trace_styles.style(index)->write_fields(buffer, sizeof buffer, stream);
    ok &= stream.puts("*\n") == 2;
    return ok;
}

int LAYOUTWRITER::write_gates_and_parts(STREAM& stream) {
    // Pin rows hold pointers to gates, which mean nothing in a file. The map turns them into
    // positions in the gate table, and it is filled while the gates are written, so the gates have
    // to come before the parts.
    std::unordered_map<const GATE*, int32_t> gate_number;
    int ok = stream_write_int32(stream, gate_records.count());
    for (int32_t i = 0; i < gate_records.count(); ++i) {
        const GATE* g = gate_records[i];
        gate_number[g] = i;
        ok &= stream_write_string(g->name, stream);
        ok &= stream_write_int32(stream, g->element_id);
        ok &= write_byte(stream, g->type);
        ok &= write_byte(stream, g->letter);
    }
    ok &= stream_write_int32(stream, netlist_parts.count());
    for (int32_t i = 0; i < netlist_parts.count(); ++i) {
        const NETLISTPART* part = netlist_parts.part(i);
        const char* package_name = part->package != nullptr ? part->package->name() : "";
        ok &= stream_write_string(part->reference, stream);
        ok &= stream_write_string(part->value, stream);
        ok &= stream_write_string(part->device, stream);
        ok &= stream_write_string(package_name, stream);
        // A part without a package name or pin map writes 0 rows, whatever its pin_count says. The
        // count itself is always there, so the properties that follow stay in step.
        const int32_t rows = package_name[0] != '\0' && part->pin_map != nullptr ? part->pin_count : 0;
        ok &= stream_write_int32(stream, rows);
        for (int32_t r = 0; r < rows; ++r) {
            const PINMAPROW& row = part->pin_map[r];
            auto found = row.gate != nullptr ? gate_number.find(row.gate) : gate_number.end();
            ok &= stream_write_string(row.net != nullptr ? row.net : "", stream);
            // -1 stands for a pin without a gate, and also for one whose gate is not in
            // gate_records.
            ok &= stream_write_int32(stream, found != gate_number.end() ? found->second : -1);
            ok &= write_byte(stream, row.position);
            ok &= write_byte(stream, row.swap_group);
            ok &= stream_write_int16(stream, static_cast<int16_t>(row.index));
        }
        ok &= part->properties.write(stream);
    }
    return ok;
}

// The section has no count: a byte of 255 ends it, a value outside the type bytes that
// create_layout_object knows. Each object's own record is followed by its locked byte and, on
// selection streams only, by a tagged byte, so a reader has to know which kind of stream it has.
int LAYOUTWRITER::write_objects(STREAM& stream) {
    const bool selection = stream.has_flags(STREAM_SELECTION) != 0;
    int ok = 1;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        o->write_binary(stream);
        ok &= write_byte(stream, o->locked != 0);
        if (selection) ok &= write_byte(stream, o->tagged != 0);
    }
    ok &= write_byte(stream, 255);
    return ok;
}

int LAYOUTWRITER::write_pad(STREAM& stream, const PADREC& pad) {
    if (stream.has_flags(STREAM_PORTABLE)) {
        // Files take style indexes up to 32767. A larger one is refused with a message before
        // anything of the pad is written.
        if (pad.style > 0x7FFF) {
            std::snprintf(problem_, sizeof problem_, "A pad's style index %u is beyond what a file can hold.",
                          pad.style);
            return 0;
        }
        return pad.write_record(stream);
    }
    STREAMFIELDS out(stream);
    out.int32(static_cast<int32_t>(pad.layers.value));
    // The snapshot keeps the same 16 bits without the file's limit: an index of 40000 goes out as
    // -25536 and has to be read back as unsigned.
    out.int16(static_cast<int16_t>(pad.style));
    out.int32(pad.x);
    out.int32(pad.y);
    out.int16(static_cast<int16_t>(pad.rotation));
    out.int16(static_cast<int16_t>(pad.mirror));
    out.int32(static_cast<int32_t>(pad.flags & PAD_IMAGE_FLAGS));
    put_net(out, pad.net);
    return out.flush();
}

int LAYOUTWRITER::write_track(STREAM& stream, const TRACK& t) {
    const int32_t owner = t.owner != nullptr ? t.owner->file_number : -1;
    const POINT* v = t.vertices();
    STREAMFIELDS out(stream);
    if (stream.has_flags(STREAM_PORTABLE)) {
        const int32_t style = t.style < trace_file_index_.size() ? trace_file_index_[t.style] : 0;
        // write_copper refuses the whole section when too many styles are in use, so this guards
        // the single track. It comes before the first field, because a place above 255 would lose
        // its high bits in the byte and name another style.
        if (style > 255) {
            std::snprintf(problem_, sizeof problem_,
                          "More trace styles are in use than a layout file can name (256).");
            return 0;
        }
        // Coordinates in length units, as write_coord writes them.
        out.byte(t.layer);
        out.byte(style);
        out.int32(t.start_radius);
        out.int32(t.end_radius);
        out.byte((t.flags & TRACK_SQUARE) != 0);
        out.byte((t.flags & TRACK_START_BOUND) != 0);
        out.byte((t.flags & TRACK_END_BOUND) != 0);
        out.byte(t.start_link);
        out.byte(t.end_link);
        // Only the presence word stands here; the name itself comes last, after the points and the
        // owner. The snapshot form keeps the two together through put_net.
        out.int32(t.net != nullptr ? 1 : 0);
        out.byte((t.flags & TRACK_AUTOROUTED) != 0);
        out.byte((t.flags & TRACK_HIGHLIGHT) != 0);
        // A track of n segments has n + 1 vertices, hence the <=. Three segments give four points,
        // 32 bytes; the segment count was already written by write_copper.
        for (int32_t i = 0; i <= t.segments; ++i) {
            out.int32(v[i].x);
            out.int32(v[i].y);
        }
        out.int32(owner);
        if (t.net != nullptr) out.string(t.net);
        return out.flush();
    }
    // Snapshots name the style as files do (its place in the trace section written with
    // them), in 16 bits so that no style is ever out of reach.
    const int32_t style = t.style < trace_file_index_.size() ? trace_file_index_[t.style] : 0;
    out.int16(static_cast<int16_t>(t.layer));
    out.int16(static_cast<int16_t>(style));
    out.int32(t.start_radius);
    out.int32(t.end_radius);
    // The bits that the file form spreads over single bytes travel here as one masked word, along
    // with the work bits that files do not hold.
    out.int32(static_cast<int32_t>(t.flags & TRACK_IMAGE_FLAGS));
    out.byte(t.start_link);
    out.byte(t.end_link);
    out.int32(owner);
    put_net(out, t.net);
    for (int32_t i = 0; i <= t.segments; ++i) {
        out.int32(v[i].x);
        out.int32(v[i].y);
    }
    return out.flush();
}

int LAYOUTWRITER::write_copper(STREAM& stream) {
    // Refused up front so that nothing of the section reaches the stream. Snapshots pass, since
    // they name styles in 16 bits.
    if (trace_overflow_ && stream.has_flags(STREAM_PORTABLE)) {
        std::snprintf(problem_, sizeof problem_,
                      "More trace styles are in use than a layout file can name (256).");
        return 0;
    }
    int ok = 1;
    copper_store.for_each_pad([&](PADREC* p) {
        // Pads owned by an object are skipped; the free ones come in the order number() counted
        // them. After a failure the walk goes on but writes nothing more.
        if (p->is_owned() || !ok) return;
        // The nonzero word ahead of each pad tells a record from the 0 that ends the list.
        ok &= stream_write_int32(stream, 44);
        ok &= write_pad(stream, *p);
    });
    ok &= stream_write_int32(stream, 0);
    for (int layer = 0; layer < TRACK_STORES; ++layer) {
        copper_store.for_each_track(layer, [&](TRACK* t) {
            if (!ok) return;
            // The segment count opens each track and a 0 closes the store, so a track must have at
            // least one segment or it would read as the end. Stores without tracks still write
            // their 0, which keeps the layers in step.
            ok &= stream_write_int32(stream, t->segments);
            ok &= write_track(stream, *t);
        });
        ok &= stream_write_int32(stream, 0);
    }
    return ok;
}

int LAYOUTWRITER::write_strategies(STREAM& stream) {
    int ok = stream_write_int32(stream, strategy_table.count());
    for (int32_t i = 0; i < strategy_table.count(); ++i) {
        const STRATEGY* s = strategy_table.strategy_at(i);
        ok &= stream_write_string(s->name, stream);
        ok &= stream_write_string(s->trace_style, stream);
        ok &= stream_write_string(s->via_style, stream);
        ok &= stream_write_int16(stream, s->layer_mode);
        ok &= stream_write_int16(stream, s->option1);
        ok &= stream_write_int16(stream, s->kind);
        ok &= stream_write_int16(stream, s->option2);
        ok &= stream_write_int16(stream, s->option3);
        // Neither the layer pairs nor the clearances below carry a count, so the reader has to
        // expect the same number of each. Every pair opens with a zero byte and a zero word that
        // take nothing from the strategy.
        for (const LAYERPAIR& pair : s->layer_pairs) {
            ok &= write_byte(stream, 0);
            ok &= stream_write_int32(stream, 0);
            ok &= stream_write_int32(stream, static_cast<int32_t>(pair.a.value));
            ok &= stream_write_int32(stream, static_cast<int32_t>(pair.b.value));
        }
        ok &= stream_write_string(s->neck_style, stream);
        ok &= write_byte(stream, s->hide_ratsnest != 0);
        for (int32_t c : s->clearance)
            ok &= stream_write_int32(stream, c);
    }
    return ok;
}

int LAYOUTWRITER::write_connections(STREAM& stream) {
    // The count goes ahead of the records, so the connections are filtered first: of ten with
    // three left out, the section must say 7. Left out are those that lack an end, are gone or
    // done, or end on a pad that number() left at -1.
    std::vector<const CONNECTION*> kept;
    for (int32_t i = 0; i < connection_list.count(); ++i) {
        const CONNECTION* c = connection_list.at(i);
        if (c->end_a == nullptr || c->end_b == nullptr || c->is_gone() || c->kind() == CONNECTION_DONE ||
            c->end_a->number == -1 || c->end_b->number == -1)
            continue;
        kept.push_back(c);
    }
    int ok = stream_write_int32(stream, static_cast<int32_t>(kept.size()));
    for (const CONNECTION* c : kept) {
        ok &= stream_write_int32(stream, c->end_a->number);
        ok &= stream_write_int32(stream, c->end_b->number);
        ok &= write_byte(stream, static_cast<int>(c->kind()));
    }
    return ok;
}
