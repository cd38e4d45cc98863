/*
 * Rebuilds a board from a stream, section by section, into the design's shared tables, object list
 * and copper store. read_settings has to come before read_copper, because it fills the unit
 * factor, the layer count flag and the two style maps that the copper records depend on.
 * References between records cannot be followed while reading, so objects, tracks, track owners
 * and connection ends are kept in lists by their place in the stream. finish runs last and turns
 * those places into pointers, then brings the ratsnest up to date. Branches on format_ decide
 * which fields a stream of that age holds, and one field too many or too few shifts whatever
 * follows it. Input that ends early or breaks a limit goes to damaged, which does not return.
 */
#include "layout/layoutreader.h"

#include <cstring>
#include <memory>

#include "core/errortrap.h"
#include "core/layerset.h"
#include "core/recordbuf.h"
#include "core/stream.h"
#include "core/strfuncs.h"
#include "core/usermsg.h"
#include "layout/bitmapobject.h"
#include "layout/component.h"
#include "layout/connectionlist.h"
#include "layout/coordio.h"
#include "layout/copperstore.h"
#include "layout/designdoc.h"
#include "layout/designsettings.h"
#include "layout/designstyles.h"
#include "layout/dimension.h"
#include "layout/graphicobject.h"
#include "layout/layoutfile.h"
#include "layout/libcache.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padobject.h"
#include "layout/registry.h"
#include "layout/scriptblock.h"
#include "layout/strategy.h"
#include "layout/styletable.h"
#include "layout/symbol.h"

namespace {
// Never returns, so the readers below carry on after a failed check without a further test. The
// text names the section and completes the sentence "The ... ended early or is damaged."
[[noreturn]] void damaged(const char* what) {
    ERRORTRAP::raise(RECORDBUF::DAMAGED, "The %s ended early or is damaged.", what);
}

int32_t read_int32(STREAM& stream, const char* what) {
    int32_t v = 0;
    if (!stream_read_int32(stream, &v)) damaged(what);
    return v;
}

int16_t read_int16(STREAM& stream, const char* what) {
    int16_t v = 0;
    if (!stream_read_int16(stream, &v)) damaged(what);
    return v;
}

// A negative getc means the end of the stream. It is tested while the value is still an int, so
// the byte 255, which ends the object section, stays distinct from it.
int read_byte(STREAM& stream, const char* what) {
    const int c = stream.getc();
    if (c < 0) damaged(what);
    return c;
}

// A length-byte string; the stream must hold it whole.
void read_text(STREAM& stream, char (&buffer)[256], const char* what) {
    // The length is a single byte, so n is at most 255 and the terminator lands at index 255 at
    // the latest, inside the 256-byte buffer. A length of 0 gives an empty string without touching
    // the stream again.
    const int n = read_byte(stream, what);
    if (n > 0 && stream.read(buffer, n) != n) damaged(what);
    buffer[n] = '\0';
}

constexpr int32_t SNAPSHOT_FORMAT = LAYOUT_FORMAT;

// Appends to a list of the whole board, growing it by half at a time: its own fixed step would
// copy it once per hundred records.
void append(PTRARRAY& list, void* item) {
    // The added 100 gives an empty list its start: capacity 0 asks for 100 more places, capacity
    // 1000 for 600.
    if (list.count() >= list.capacity()) list.grow(list.capacity() / 2 + 100);
    list.insert(item, -1);
}
} // namespace

// The caller owns the new object. The result can be null for a type that has no registration, and
// read_objects checks for that; it also handles the codes 4, 254 and 255 itself and never passes
// them here.
LAYOUTOBJECT* create_layout_object(int type) {
    switch (type) {
    case 0:
        return new COMPONENT();
    case 2:
        return new PADOBJECT();
    case 3:
        return new GRAPHICOBJECT();
    case 5:
        return new BITMAPOBJECT();
    case 6:
        return new DIMENSION();
    case 7:
        return new SCRIPTBLOCK();
    default:
        // Kinds that floors above own (type 1, the zone) come from their registration.
        return make_registered_object(type);
    }
}

// The unit factor is 1 until read_settings replaces it with the stream's own.
LAYOUTREADER::LAYOUTREADER(DESIGNDOC& editor, int32_t format)
    : editor_(editor), format_(format), form_{1, format} {}

LAYOUTREADER::~LAYOUTREADER() = default;

// Bytes between the current position and the end of the stream. A failed tell or seek gives 0,
// which makes read_count refuse any count above zero. The end is measured once and kept for that
// stream, while the position is asked for at each call.
int64_t LAYOUTREADER::remaining(STREAM& stream) {
    const long here = stream.tell();
    if (here < 0) return 0;
    if (&stream != measured_) {
        // Once per stream: a seek to the end costs a file stream its buffer.
        if (!stream.seek(0, 2)) return 0;
        // With the end at 5000 and the position at 4200 the answer is 800. The seek back matters:
        // without it the next read would start at the end.
        measured_end_ = stream.tell();
        stream.seek(here, 0);
        measured_ = &stream;
    }
    return measured_end_ > here ? measured_end_ - here : 0;
}

// Reads a count and checks it against what the stream can still hold, before a caller loops or
// reserves memory by it. 1000 items of at least 3 bytes need 3000 bytes left. The product is taken
// in 64 bits, so a huge count cannot wrap round to a small one.
int32_t LAYOUTREADER::read_count(STREAM& stream, int32_t least_item_bytes, const char* what) {
    const int32_t n = read_int32(stream, what);
    if (n < 0 || static_cast<int64_t>(n) * least_item_bytes > remaining(stream)) damaged(what);
    return n;
}

// Reads a head of fixed length, then the tables, each present from a certain format on. The order
// is that of the stream and also serves the lookups: packages and gates are loaded before the
// parts that refer to them.
void LAYOUTREADER::read_settings(STREAM& stream) {
    const LENTFORM lent(stream, form_);
    status_by_id(3605);
    const long head_start = stream.tell();
    const int32_t factor = read_int32(stream, "settings section");
    // Stored before the first coordinate is read. read_free_pad later hands the same factor to the
    // portable pad records.
    if (factor < 1) damaged("settings section");
    form_.unit_factor = factor;
    BOX area;
    POINT origin{0, 0};
    if (!read_box(stream, area) || !read_point(stream, origin)) damaged("settings section");
    if (format_ < 601)
        for (int i = 0; i < 3; ++i)
            if (!read_coord(stream, design_rule_defaults[i])) damaged("settings section");
    // The word is present in each format and has to be consumed, but its value counts only above
    // format 367 and when positive; otherwise the default grid is taken.
    const int32_t pitch = read_int32(stream, "settings section");
    routing_grid_pitch = format_ <= 367 || pitch <= 0 ? DEFAULT_ROUTING_GRID : scale_coord(stream, pitch);
    char text[256];
    read_text(stream, text, "settings section");
    set_rule_style_name(rule_trace_style, text);
    read_text(stream, text, "settings section");
    set_rule_style_name(relief_trace_style, text);
    // Needed again in read_copper, where it decides between 10 and 12 track lists for formats up
    // to 304.
    layer_count_flag_ = read_int16(stream, "settings section");
    // The fixed head is padded to its end; one that runs beyond it is damaged.
    const long head_end = head_start + (SETTINGS_HEAD_END - FILE_HEAD_SIZE);
    // Fails when the fields already ran past the end of the head, when the seek is refused, and
    // when the seek stops short of the position asked for.
    if (stream.tell() > head_end || !stream.seek(head_end, 0) || stream.tell() != head_end)
        damaged("settings section");
    // The editor's area and origins are written only after the whole head has been accepted. The
    // stream has one origin, which serves both grid and snap.
    editor_.work_area = area;
    editor_.grid_origin = origin;
    editor_.snap_origin = origin;

    if (format_ >= 367) {
        if (!NAMEDGSTYLE::read_table(graphic_styles, stream) ||
            !NAMEDTEXTSTYLE::read_table(text_styles, stream))
            damaged("style tables");
        text_styles_read_ = true;
    }
    if (format_ > 400) {
        // 32 names in slots of 25 bytes, 800 bytes in one read. The last byte of each slot is
        // forced to zero below, so a name that fills its slot still ends inside it.
        char names[32 * 25];
        if (stream.read(names, sizeof names) != static_cast<int>(sizeof names)) damaged("layer names");
        for (int i = 0; i < 32; ++i)
            names[i * 25 + 24] = '\0';
        std::memcpy(layer_names_block(), names, sizeof names);
        track_layers = LAYERSET(static_cast<uint32_t>(read_int32(stream, "layer settings")));
        graphic_layers = LAYERSET(static_cast<uint32_t>(read_int32(stream, "layer settings")));
    }
    if (format_ > 619 && !design_notes.read(stream)) damaged("design notes");
    // The maps lead from a style's place in the file's table to its place in the design's table.
    // They are emptied first so that places from an earlier read cannot remain, and remap_styles
    // uses them once the copper is in.
    pad_map_.clear();
    trace_map_.clear();
    pad_styles.read_section(stream, &pad_map_);
    trace_styles.read_section(stream, &trace_map_);
    if (!package_cache.read(stream)) damaged("package cache");
    if (!symbol_cache.read(stream)) damaged("symbol cache");
    // Gates come before parts because a part's rows name their gate by its index in gate_records.
    if (format_ >= 355) {
        status_by_id(3612);
        read_gates(stream);
    }
    status_by_id(3613);
    read_parts(stream);
}

void LAYOUTREADER::read_gates(STREAM& stream) {
    // The smallest record is 3 bytes: the length byte of an empty name, the type and the letter.
    const int32_t n = read_count(stream, 3, "gate records");
    for (int32_t i = 0; i < n; ++i) {
        auto gate = std::make_unique<GATE>();
        char name[256];
        read_text(stream, name, "gate records");
        str_copy_limited(gate->name, name, sizeof gate->name - 1);
        // Formats up to 357 have no element id in the record, and the short-circuit keeps the four
        // bytes from being read there.
        gate->element_id = format_ > 357 ? read_int32(stream, "gate records") : 0;
        gate->type = static_cast<uint8_t>(read_byte(stream, "gate records"));
        gate->letter = static_cast<uint8_t>(read_byte(stream, "gate records"));
        // Formats up to 358 have one more byte after the letter; it is read and dropped to stay in
        // step with the next record.
        if (format_ <= 358) read_byte(stream, "gate records");
        // Stays null until read_parts finds a pin row that names this gate.
        gate->part = nullptr;
        gate_records.insert(gate.release(), -1);
    }
}

// Each part is a few texts followed by its pin rows. The rows are gathered in a local list first,
// because the pin map they go into exists only after the part has its package, and the properties
// stand between the two in the stream.
void LAYOUTREADER::read_parts(STREAM& stream) {
    struct ROW {
        NET net;
        int32_t gate;
        uint8_t position, swap_group;
        uint16_t index;
    };
    // A loose lower bound: the three length bytes and the row count already take 7 bytes. It only
    // has to stop counts the stream cannot hold.
    const int32_t n = read_count(stream, 4, "netlist parts");
    for (int32_t i = 0; i < n; ++i) {
        char reference[256], value[256], device[256] = "", package_name[256];
        read_text(stream, reference, "netlist parts");
        read_text(stream, value, "netlist parts");
        if (format_ >= 355) read_text(stream, device, "netlist parts");
        read_text(stream, package_name, "netlist parts");
        const int32_t rows = read_count(stream, 1, "netlist parts");
        std::vector<ROW> row_list;
        for (int32_t r = 0; r < rows; ++r) {
            char net_name[256];
            read_text(stream, net_name, "netlist parts");
            // These are the values a row keeps in formats below 355, which store the net name
            // alone: no gate (-1), position and swap group 0, and the row's own number as index.
            // An empty name means the pin has no net.
            ROW row{net_name[0] != '\0' ? net_table.intern(net_name) : nullptr, -1, 0, 0,
                    static_cast<uint16_t>(r)};
            if (format_ >= 355) {
                row.gate = read_int32(stream, "netlist parts");
                row.position = static_cast<uint8_t>(read_byte(stream, "netlist parts"));
                row.swap_group = static_cast<uint8_t>(read_byte(stream, "netlist parts"));
                row.index = static_cast<uint16_t>(read_int16(stream, "netlist parts"));
            }
            row_list.push_back(row);
        }
        // The part stays in the unique_ptr until the table takes it, so one that turns out to be a
        // duplicate is deleted by the continue below.
        auto part = std::make_unique<NETLISTPART>(reference);
        part->set_value(value);
        part->set_device(device);
        if (format_ > 356 && !part->properties.read(stream)) damaged("netlist parts");
        if (package_name[0] != '\0') {
            // Looked up by name in the cache read_settings has just filled; a name that is not
            // there passes null to set_package.
            const int32_t cached = package_cache.index_of(package_name);
            part->set_package(cached >= 0 ? static_cast<PACKAGE*>(package_cache.at(cached)) : nullptr);
        }
        // The rows fill the pin map the package gives; extra rows name pins it does not have.
        for (int32_t r = 0; r < part->pin_count && r < static_cast<int32_t>(row_list.size()); ++r) {
            const ROW& row = row_list[static_cast<size_t>(r)];
            PINMAPROW& pin = part->pin_map[r];
            pin.net = row.net;
            // With 5 gates read, index 4 is the last one accepted. The -1 of older formats and any
            // index outside the table leave the pin without a gate.
            pin.gate = row.gate >= 0 && row.gate < gate_records.count() ? gate_records[row.gate] : nullptr;
            if (pin.gate != nullptr) pin.gate->part = part.get();
            pin.position = row.position;
            pin.swap_group = row.swap_group;
            pin.index = row.index;
        }
        NETLISTPART* kept = part.get();
        // Two parts of one reference: the first is kept.
        if (netlist_parts.find_part(kept->reference) != nullptr) {
            // The loop above has just pointed gates at the part that is about to be deleted, so
            // those links are cleared first; otherwise they would point to freed memory.
            for (int32_t g = 0; g < gate_records.count(); ++g)
                if (gate_records[g]->part == kept) gate_records[g]->part = nullptr;
            continue;
        }
        // The table owns the part from here on, and kept remains as a plain pointer to it.
        netlist_parts.insert(kept->reference, part.release());
        // Tests the name and not the cached package, so a part whose package was missing from the
        // cache is listed as well.
        if (package_name[0] != '\0') unplaced_parts.insert(kept->reference, kept);
    }
}

// Reads records until the type byte 255. objects_ notes them by place, because tracks name their
// owner by that number: types 0, 254, 3, 255 leave a component, a null and a graphic, and owner 2
// is the graphic.
void LAYOUTREADER::read_objects(STREAM& stream) {
    const LENTFORM lent(stream, form_);
    status_message("Reading objects");
    const bool selection = stream.has_flags(STREAM_SELECTION) != 0;
    struct TRAILER {
        int locked = 0, tagged = 0;
    };
    // The bytes after a record: the lock from format 640 on, the tag only in a selection stream.
    // Both conditions have to match the stream, or the next type byte is read from the wrong
    // place.
    auto read_trailer = [&]() {
        TRAILER t;
        if (format_ >= 640) t.locked = read_byte(stream, "object section");
        if (selection) t.tagged = read_byte(stream, "object section");
        return t;
    };
    for (;;) {
        const int type = read_byte(stream, "object section");
        if (type == 255) break;
        if (type == 4) {
            // Obsolete records: 24 bytes and no trailer.
            char skipped[24];
            if (stream.read(skipped, 24) != 24) damaged("object section");
            // The null keeps the place of a record that gives no object, so the numbers of later
            // objects still fit.
            objects_.push_back(nullptr);
            continue;
        }
        if (type == 254) {
            // A record of type 254 has no body but does have the trailer, which is read only to
            // get past it.
            read_trailer();
            objects_.push_back(nullptr);
            continue;
        }
        std::unique_ptr<LAYOUTOBJECT> object(create_layout_object(type));
        // A type this program does not know is passed over: the next byte starts a record.
        if (!object) continue;
        object->read_binary(stream);
        const TRAILER trailer = read_trailer();
        LAYOUTOBJECT* o = object.release();
        object_list.add(o);
        objects_.push_back(o);
        o->locked = trailer.locked != 0;
        if (trailer.tagged) o->tag();
    }
}

// Joins what the sections left as numbers: first a list of pins, then the objects' own references,
// the track owners, and last the connections. It needs the objects, the copper and the connections
// to have been read.
void LAYOUTREADER::finish() {
    // Pin numbers count the pins of the objects in order.
    PTRARRAY pins(1000);
    // Deleted pins get no number. With 14 live pins in the first object, the first live pin of the
    // second one sits at index 14. Objects without pins answer 0 and are passed over.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o)) {
        PADREC* run = nullptr;
        int32_t n = 0;
        if (!o->get_pins(run, n)) continue;
        for (int32_t i = 0; run != nullptr && i < n; ++i)
            if (!run[i].is_deleted()) append(pins, &run[i]);
    }
    // List 0 holds the pins and list 1 the free pads, the order resolve_references and
    // pad_from_reference are given.
    PTRARRAY lists[2];
    lists[0].assign(pins);
    lists[1].assign(free_pads_);
    // A separate pass, because an object may refer to a pin of one that comes later in the list;
    // the pin list has to be complete first.
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        o->resolve_references(lists, tracks_);
    for (int32_t i = 0; i < tracks_.count(); ++i) {
        // track_owners_ runs parallel to tracks_. An owner of -1, a number beyond the records
        // read, or the place of a null record leaves the track without an owner.
        const int32_t owner = track_owners_[static_cast<size_t>(i)];
        auto* t = static_cast<TRACK*>(tracks_.at(i));
        t->owner = owner >= 0 && owner < static_cast<int32_t>(objects_.size())
                       ? objects_[static_cast<size_t>(owner)]
                       : nullptr;
    }

    // The nets whose ratsnest the stream does not give whole.
    std::vector<NET> rebuild;
    const bool from_stream = format_ >= 360;
    if (from_stream) {
        for (const CONNECTIONREF& ref : connections_) {
            PADREC* a = nullptr;
            PADREC* b = nullptr;
            if (ref.by_points) {
                a = copper_store.pad_at_point(LAYERSET(LAYERSET_ALL_COPPER), ref.point_a);
                b = copper_store.pad_at_point(LAYERSET(LAYERSET_ALL_COPPER), ref.point_b);
            } else {
                a = pad_from_reference(lists, ref.a);
                b = pad_from_reference(lists, ref.b);
            }
            // A line needs two different pads; one with a missing end or both ends on the same pad
            // is dropped.
            if (a == nullptr || b == nullptr || a == b) continue;
            const uint32_t kind = ref.kind & CONNECTION_KIND_MASK;
            // Failed and finished lines are not kept: the nets get their ratsnest afresh.
            if (kind == CONNECTION_FAILED || kind == CONNECTION_DONE) {
                // Both nets are queued, and the same net may come up several times; marking it
                // again further down does no more than the first time.
                rebuild.push_back(a->net);
                rebuild.push_back(b->net);
                continue;
            }
            // Made without ends and filled in directly. The end points come from the pads' present
            // centres, not from the stream.
            auto* c = new CONNECTION(nullptr, nullptr);
            c->end_a = a;
            c->end_b = b;
            c->point_a = a->centre();
            c->point_b = b->centre();
            // Of the kinds only the tagged one is carried over; any other becomes 0. The remaining
            // state bits stay as the constructor set them.
            c->state =
                (c->state & ~CONNECTION_KIND_MASK) | (kind == CONNECTION_TAGGED ? CONNECTION_TAGGED : 0u);
            connection_list.add(c);
        }
    }

    // Both updates have to come before clear_dirty, so that the nets they mark are cleared with
    // the rest. The areas they collect are local and are not used after this method.
    BOX erase, draw;
    object_list.update_all(erase, draw);
    copper_store.refresh(erase, draw);
    // The records were read marked changed, which asks for their nets' ratsnest again; the
    // stream's connections are that ratsnest, so only the nets that lost lines are rebuilt.
    // Older files keep no usable lines: their ratsnest is built from the nets.
    connection_list.clear_dirty();
    // Formats from 360 on rebuild just the nets queued above; below that the whole ratsnest is
    // built. The update at the end then works through what was marked.
    if (from_stream)
        for (NET net : rebuild)
            connection_list.mark_net_dirty(net);
    else
        connection_list.rebuild_all();
    int redraw = 0;
    connection_list.update(erase, draw, redraw, nullptr, 1, 0);
}

namespace {
// The fields of the memory form that the portable form lacks are what undo restores.
constexpr uint32_t PAD_IMAGE_FLAGS =
    PAD_OWNED | PAD_MARKED | PAD_TAGGED | PAD_FANOUT | PAD_COPPER | PAD_ZONE_CODE | PAD_HIGHLIGHT;
// read_track uses this mask twice: to drop other bits of the stored word, and to replace just
// these bits in the new track.
constexpr uint32_t TRACK_IMAGE_FLAGS = TRACK_SQUARE | TRACK_START_BOUND | TRACK_END_BOUND | TRACK_REMERGE |
                                       TRACK_TAGGED | TRACK_AUTOROUTED | TRACK_HIGHLIGHT | TRACK_WORK_BITS;

// An int32 "net follows" word and the name. A name the net table lacks becomes a new net for
// pads (create) and no net for tracks.
NET read_net(STREAM& stream, bool create, const char* what) {
    // A zero word means no net, and then no name follows, so nothing more may be read.
    if (read_int32(stream, what) == 0) return nullptr;
    char name[256];
    read_text(stream, name, what);
    if (create) return net_table.intern(name);
    return net_table.find_net(name);
}
} // namespace

// Reads one pad in the portable or the memory form into a local record, and takes a pad from the
// store only when the record is complete. A stream that breaks off halfway therefore leaves no
// half-filled pad behind.
PADREC* LAYOUTREADER::read_free_pad(STREAM& stream) {
    PADREC pad{};
    if (stream.has_flags(STREAM_PORTABLE)) {
        if (!pad.read_record(stream, form_.unit_factor)) damaged("copper section");
        pad.flags &= ~PAD_OWNED;
    } else {
        // The memory form holds coordinates as plain int32 words without scaling. The order of
        // these reads is the layout of the record.
        const int32_t layer_value = read_int32(stream, "copper section");
        pad.style = static_cast<uint16_t>(read_int16(stream, "copper section"));
        pad.x = read_int32(stream, "copper section");
        pad.y = read_int32(stream, "copper section");
        pad.rotation = static_cast<uint16_t>(read_int16(stream, "copper section"));
        pad.mirror = static_cast<uint16_t>(read_int16(stream, "copper section"));
        pad.flags =
            static_cast<uint32_t>(read_int32(stream, "copper section")) & PAD_IMAGE_FLAGS & ~PAD_OWNED;
        pad.layers = LAYERSET(static_cast<uint32_t>(layer_value));
        pad.net = read_net(stream, true, "copper section");
    }
    PADREC* p = copper_store.alloc_pad();
    p->copy(pad);
    // Links have no meaning for a pad fresh from a stream, so they are reset after the copy.
    p->attachments = nullptr;
    p->owner = nullptr;
    p->group = -1;
    p->flags |= PAD_MARK_REDRAW;
    // The flag and the list go together: a highlighted pad is also entered in flagged_pads, as
    // read_track does for tracks.
    if (p->flags & PAD_HIGHLIGHT) copper_store.flagged_pads.insert(p, -1);
    return p;
}

// Reads one track in either form. The caller has already read the segment count, and the store
// number comes from the list the track stands in, not from the record.
TRACK* LAYOUTREADER::read_track(STREAM& stream, int store, int32_t segments) {
    // Each vertex takes 8 bytes of the stream: a count beyond what is left is damage.
    if (segments < 1 || (static_cast<int64_t>(segments) + 1) * 8 > remaining(stream))
        damaged("copper section");
    // Collects the fields of both forms, so that the track is built by one piece of code below.
    // The initial values stand for fields a format lacks: owner -1 means none.
    struct HEAD {
        int32_t style = 0, start_radius = 0, end_radius = 0, owner = -1;
        uint32_t flags = 0;
        int start_link = 0, end_link = 0;
        NET net = nullptr;
    } h;
    // A track of n segments has n + 1 vertices, so 3 segments take 4 points, or 32 bytes.
    std::vector<POINT> points(static_cast<size_t>(segments) + 1);
    if (stream.has_flags(STREAM_PORTABLE)) {
        int32_t file_layer = 0;
        if (!read_file_layer(stream, file_layer)) damaged("copper section");
        h.style = read_byte(stream, "copper section");
        if (!read_coord(stream, h.start_radius) || !read_coord(stream, h.end_radius))
            damaged("copper section");
        if (read_byte(stream, "copper section")) h.flags |= TRACK_SQUARE;
        if (read_byte(stream, "copper section")) h.flags |= TRACK_START_BOUND;
        if (read_byte(stream, "copper section")) h.flags |= TRACK_END_BOUND;
        h.start_link = read_byte(stream, "copper section");
        h.end_link = read_byte(stream, "copper section");
        // Only tells whether a name exists. The name itself comes last in the record, after the
        // vertices and the owner, so the answer is kept until then.
        const int32_t has_net = read_int32(stream, "copper section");
        // The format test stands first so that older streams do not lose a byte here; the next
        // line works the same way.
        if (format_ >= 356 && read_byte(stream, "copper section")) h.flags |= TRACK_AUTOROUTED;
        if (format_ >= 603 && read_byte(stream, "copper section")) h.flags |= TRACK_HIGHLIGHT;
        for (POINT& v : points)
            if (!read_point(stream, v)) damaged("copper section");
        if (format_ >= 651) h.owner = read_int32(stream, "copper section");
        if (has_net != 0) {
            char name[256];
            read_text(stream, name, "copper section");
            h.net = net_table.find_net(name);
        }
    } else {
        read_int16(stream, "copper section"); // the layer is the store's
        h.style = static_cast<uint16_t>(read_int16(stream, "copper section"));
        h.start_radius = read_int32(stream, "copper section");
        h.end_radius = read_int32(stream, "copper section");
        h.flags = static_cast<uint32_t>(read_int32(stream, "copper section")) & TRACK_IMAGE_FLAGS;
        h.start_link = read_byte(stream, "copper section");
        h.end_link = read_byte(stream, "copper section");
        // In this form the owner and the net stand before the vertices, unlike in the portable
        // one.
        h.owner = read_int32(stream, "copper section");
        h.net = read_net(stream, false, "copper section");
        for (POINT& v : points)
            if (!read_point(stream, v)) damaged("copper section");
    }
    // The square flag is passed on allocation, along with the points, so it has to be known by
    // now.
    TRACK* t = copper_store.alloc_track(store, (h.flags & TRACK_SQUARE) != 0, segments, points.data());
    if (t == nullptr) damaged("copper section");
    t->style = static_cast<uint16_t>(h.style);
    t->start_radius = h.start_radius;
    t->end_radius = h.end_radius;
    // Bits outside the mask keep what alloc_track gave them; those inside come from the stream,
    // and the redraw mark is added.
    t->flags = (t->flags & ~TRACK_IMAGE_FLAGS) | h.flags | TRACK_MARK_REDRAW;
    t->start_link = static_cast<uint8_t>(h.start_link);
    t->end_link = static_cast<uint8_t>(h.end_link);
    t->net = h.net;
    t->owner = nullptr;
    if (t->flags & TRACK_HIGHLIGHT) copper_store.flagged_tracks.insert(t, -1);
    // The two lists must grow together, since finish pairs a track with its owner by index.
    append(tracks_, t);
    track_owners_.push_back(h.owner);
    return t;
}

// Free pads come first, each announced by a nonzero word, then the track lists one after another.
// Styles are still the file's numbers until remap_styles runs at the end.
void LAYOUTREADER::read_copper(STREAM& stream) {
    const LENTFORM lent(stream, form_);
    status_by_id(3614);
    for (;;) {
        // Any word but 0 announces a pad record.
        if (read_int32(stream, "copper section") == 0) break;
        append(free_pads_, read_free_pad(stream));
    }
    status_by_id(3615);
    // The track lists: one per store, fewer in older files, whose list i holds the layer of
    // old layer code i.
    int lists = TRACK_STORES;
    // Formats up to 304 have 10 or 12 lists, those from 305 to 603 have 20, later ones one for
    // each store.
    if (format_ <= 304)
        lists = layer_count_flag_ != 0 ? 12 : 10;
    else if (format_ <= 603)
        lists = 20;
    // In the oldest formats list 9 goes to store 15 and lists 10 and 11 to stores 16 and 17; lists
    // 0 to 8 keep their number.
    static constexpr int OLD_STORE[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17};
    for (int list = 0; list < lists; ++list) {
        const int store = format_ <= 304 ? OLD_STORE[list] : list;
        for (;;) {
            // The word is the segment count of the next track, and 0 ends the list. A negative
            // count goes on to read_track, which refuses it.
            const int32_t n = read_int32(stream, "copper section");
            if (n == 0) break;
            read_track(stream, store, n);
        }
    }
    copper_read_ = true;
    // Must run once, after the last record: a second pass would take numbers already translated
    // for places in the file's table.
    remap_styles();
    if (format_ <= 360) apply_old_pad_flags();
}

void LAYOUTREADER::remap_styles() {
    // Records name styles by their place in the file's tables; a place the file's table does
    // not have (or a line the design refused) falls back to the first style.
    auto map = [](const std::vector<int32_t>& m, uint32_t index) -> uint16_t {
        // With the map {2, -1, 0}, place 0 becomes style 2, place 1 was refused and becomes 0, and
        // place 5 does not exist and becomes 0 too.
        return index < m.size() && m[index] >= 0 ? static_cast<uint16_t>(m[index]) : 0;
    };
    copper_store.for_each_pad([&](PADREC* p) { p->style = map(pad_map_, p->style); });
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        copper_store.for_each_track(layer, [&](TRACK* t) { t->style = map(trace_map_, t->style); });
}

// For formats up to 360 the copper flag is derived, not read: one track in any of the stores 0 to
// 14 sets it on the pads of the whole store, and without such a track the flags stay as they are.
void LAYOUTREADER::apply_old_pad_flags() {
    bool copper = false;
    for (int layer = 0; layer < 15 && !copper; ++layer)
        copper_store.for_each_track(layer, [&](TRACK*) { copper = true; });
    if (copper) copper_store.for_each_pad([](PADREC* p) { p->flags |= PAD_COPPER; });
}

void LAYOUTREADER::read_strategies(STREAM& stream) {
    const LENTFORM lent(stream, form_);
    const int32_t n = read_count(stream, 12, "net strategies");
    for (int32_t i = 0; i < n; ++i) {
        char name[256], text[256];
        if (format_ <= 306) {
            char block[256];
            if (stream.read(block, 256) != 256) damaged("net strategies");
            // The old fixed block may be full to its last byte, so a terminator is forced before
            // it is used as a name.
            block[255] = '\0';
            std::memcpy(name, block, sizeof name);
        } else {
            read_text(stream, name, "net strategies");
        }
        auto s = std::make_unique<STRATEGY>(name);
        read_text(stream, text, "net strategies");
        // The style names are cut to the size of their field, whereas the stream allows up to 255
        // characters.
        str_copy_limited(s->trace_style, text, sizeof s->trace_style - 1);
        read_text(stream, text, "net strategies");
        str_copy_limited(s->via_style, text, sizeof s->via_style - 1);
        s->layer_mode = read_int16(stream, "net strategies");
        s->option1 = read_int16(stream, "net strategies");
        s->kind = read_int16(stream, "net strategies");
        s->option2 = read_int16(stream, "net strategies");
        s->option3 = read_int16(stream, "net strategies");
        for (LAYERPAIR& pair : s->layer_pairs) {
            read_text(stream, text, "net strategies");
            // The text before this word and the word itself are read only to reach the two layer
            // sets of the pair.
            read_int32(stream, "net strategies");
            if (!read_file_layerset(stream, pair.a) || !read_file_layerset(stream, pair.b))
                damaged("net strategies");
        }
        read_text(stream, text, "net strategies");
        str_copy_limited(s->neck_style, text, sizeof s->neck_style - 1);
        if (format_ >= 360) s->hide_ratsnest = read_byte(stream, "net strategies") != 0;
        if (format_ >= 601)
            for (int32_t& c : s->clearance)
                if (!read_coord(stream, c)) damaged("net strategies");
        // The table takes over the strategy, after its last field has been read.
        strategy_table.add(s.release());
    }
    strategy_table.make("SIGNAL");
}

// Only notes the ends by number. They become pads in finish, when the pin and free pad lists are
// complete.
void LAYOUTREADER::read_connections(STREAM& stream) {
    const LENTFORM lent(stream, form_);
    // Two int32 ends and the kind byte make 9 bytes. The check also keeps a damaged count from
    // driving the reserve below.
    const int32_t n = read_count(stream, 9, "connection section");
    connections_.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        CONNECTIONREF ref{-1, -1, 0, {0, 0}, {0, 0}, false};
        // Formats below 305 begin each record with four more bytes, which are passed over.
        if (format_ < 305)
            for (int k = 0; k < 4; ++k)
                read_byte(stream, "connection section");
        if (format_ < 303) {
            if (!read_point(stream, ref.point_a) || !read_point(stream, ref.point_b))
                damaged("connection section");
            ref.by_points = true;
        } else {
            ref.a = read_int32(stream, "connection section");
            ref.b = read_int32(stream, "connection section");
        }
        ref.kind = static_cast<uint8_t>(read_byte(stream, "connection section") & CONNECTION_KIND_MASK);
        connections_.push_back(ref);
    }
}
