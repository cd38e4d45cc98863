#pragma once
// Reads the sections of a layout file, an undo snapshot or an autosave image into the design,
// which the caller has cleared. The sections come one by one (files hold them in one stream,
// snapshots in four); finish then resolves the numbers records use for each other.
//
// Every count, index and size is checked against what the stream and the design hold: a
// section that is damaged or ends early raises RECORDBUF::DAMAGED through the error trap, and
// no allocation is made for more than the stream can still hold.
#include <cstdint>
#include <vector>

#include "core/point.h"
#include "core/ptrarray.h"
#include "core/stream.h"

class DESIGNDOC;
class LAYOUTOBJECT;
class STREAM;
struct PADREC;
struct TRACK;

class LAYOUTREADER {
public:
    // Reads records of the format (660 for snapshots). The reader keeps the unit factor (from
    // the settings section) and the format, and lends them to each stream it reads while it
    // reads it, for the records' own readers (record_form).
    LAYOUTREADER(DESIGNDOC& editor, int32_t format);
    ~LAYOUTREADER();
    LAYOUTREADER(const LAYOUTREADER&) = delete;
    LAYOUTREADER& operator=(const LAYOUTREADER&) = delete;

    void read_settings(STREAM& stream);
    void read_objects(STREAM& stream);
    // Also turns the pads' and tracks' style indexes into those of the design's tables.
    void read_copper(STREAM& stream);
    void read_strategies(STREAM& stream);
    void read_connections(STREAM& stream);
    // Numbers and resolves references: zones find their pads and tracks, tracks their
    // owners, connections their ends (older formats rebuild the ratsnest from the nets);
    // then extents, redraw bookkeeping and the ratsnest of nets left dirty are brought up to
    // date.
    void finish();

    // Whether the file held text styles (formats from 367 on).
    bool has_text_styles() const { return text_styles_read_; }
    int32_t format() const { return format_; }

    // The bytes left between the stream's position and its end. The end is found once for
    // each stream the reader is given (the streams do not grow while they are read).
    int64_t remaining(STREAM& stream);

private:
    struct CONNECTIONREF {
        int32_t a, b;
        uint8_t kind;
        POINT point_a, point_b;
        bool by_points;
    };

    // A count that the rest of the stream must be able to hold at the given bytes per item.
    int32_t read_count(STREAM& stream, int32_t least_item_bytes, const char* what);
    void read_gates(STREAM& stream);
    void read_parts(STREAM& stream);
    PADREC* read_free_pad(STREAM& stream);
    TRACK* read_track(STREAM& stream, int store, int32_t segments);
    void remap_styles();
    void apply_old_pad_flags();

    DESIGNDOC& editor_;
    int32_t format_;
    RECORDFORM form_;
    int32_t layer_count_flag_ = 0;
    bool text_styles_read_ = false;
    bool copper_read_ = false;
    std::vector<int32_t> pad_map_;
    std::vector<int32_t> trace_map_;
    // Objects by their position in the object section (null for records that make none).
    std::vector<LAYOUTOBJECT*> objects_;
    PTRARRAY free_pads_;
    PTRARRAY tracks_;
    std::vector<int32_t> track_owners_;
    std::vector<CONNECTIONREF> connections_;
    STREAM* measured_ = nullptr;
    long measured_end_ = 0;
};

// An empty object of a layout file's type byte (0-3, 5-7), or null for a type that makes none.
LAYOUTOBJECT* create_layout_object(int type);
