#pragma once
// Coordinates on byte streams and on region-file lines, and the unit factor applied to them
// as they are read. The factor, with the format number of the records, belongs to the reader
// of the file: the layout reader takes it from the file's settings, the region reader from a
// "UNITS" line (a symbol body carries its own). Each lends its RECORDFORM to the stream it
// reads, where the records' readers find it (record_form); a stream lent none holds this
// program's own records: factor 1, the newest format. Writers always write length units.
//
// Stream readers answer 1 when the whole item was read and 0 when the stream ended first
// (the output is then left as it was).
#include <cstdint>

#include "core/box.h"
#include "core/point.h"
#include "core/segment.h"
#include "core/stream.h"
#include "core/transform.h"

class PATH;
class POLYGON;
class REGIONREADER;
class REGIONWRITER;

// The form lent to the stream by its reader, or this program's own. The format number is the
// layout file's (660 in this program's files): the object records of older formats differ,
// and their readers test it.
const RECORDFORM& record_form(const STREAM& stream);

// While it lives, the stream is lent the form (the form lent before comes back after).
class LENTFORM {
public:
    LENTFORM(STREAM& stream, const RECORDFORM& form);
    ~LENTFORM();
    LENTFORM(const LENTFORM&) = delete;
    LENTFORM& operator=(const LENTFORM&) = delete;

private:
    STREAM& stream_;
    const RECORDFORM* before_;
};

// v times the stream's unit factor, kept within 32 bits.
int32_t scale_coord(const STREAM& stream, int32_t v);
// v times the factor, in 64 bits and kept within 32 bits.
int32_t scaled_by(int32_t v, int32_t factor);

int read_coord(STREAM& stream, int32_t& out);
int write_coord(STREAM& stream, int32_t v);
int read_point(STREAM& stream, POINT& out);
int write_point(STREAM& stream, POINT p);
int read_segment(STREAM& stream, SEGMENT& out);
int write_segment(STREAM& stream, const SEGMENT& s);
// Two points, normalised.
int read_box(STREAM& stream, BOX& out);
// An int32 count, then the points. The polygon is emptied first; 0 for a negative count or
// a list that ends early.
int read_point_list(STREAM& stream, POLYGON& out);
int write_point_list(STREAM& stream, const POINT* points, int32_t count);
// int32 x, int32 y, int16 rotation, int16 mirror flags, then scaled by (unit factor, 1).
int read_transform(STREAM& stream, TRANSFORM& out);
int write_transform(STREAM& stream, const TRANSFORM& t);
// A block of an int32 length counting itself and the path record. 0 when the stream ends
// within the block; a block that does not hold a path raises RECORDBUF::DAMAGED.
int read_path(STREAM& stream, PATH& out);
int write_path(STREAM& stream, const PATH& path);

// The placement on a region-file line: x, y, rotation and mirror, read in file units and
// scaled by (the reader's unit factor, 1). 1 when all four numbers were there.
int read_placement_text(REGIONREADER& reader, TRANSFORM& out);
// "%d %d %d %d".
void write_placement_text(REGIONWRITER& writer, const TRANSFORM& t);
