#pragma once
// Coordinates on byte streams and on region-file lines, and the unit factor applied to them
// as they are read. The unit factor is process-wide: the layout file's settings, a region
// file's "UNITS" line and a symbol body each set the factor of the coordinates that follow.
// Writers always write length units.
//
// Stream readers answer 1 when the whole item was read and 0 when the stream ended first
// (the output is then left as it was).
#include <cstdint>

#include "core/box.h"
#include "core/point.h"
#include "core/segment.h"
#include "core/transform.h"

class PATH;
class POLYGON;
class REGIONREADER;
class REGIONWRITER;
class STREAM;

extern int32_t unit_factor;
// The format number of the layout file or snapshot being read (660 in this program's files):
// the object records of older formats differ, and their readers test it. The layout reader
// sets it with the unit factor.
extern int32_t layout_read_format;

// v times the unit factor, kept within 32 bits.
int32_t scale_coord(int32_t v);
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
// scaled by (unit factor, 1). 1 when all four numbers were there.
int read_placement_text(REGIONREADER& reader, TRANSFORM& out);
// "%d %d %d %d".
void write_placement_text(REGIONWRITER& writer, const TRANSFORM& t);
