#pragma once
// The layout file (".LYT"): the whole design on a byte stream. layout_write writes it and
// layout_read replaces the design with what a stream holds. The same sections serve the undo
// snapshots and the autosave image; the stream's option flags choose the form:
//   flag 1 (portable records): pad and track records field by field, as files hold them;
//          without it they are written in the memory form of snapshots (LAYOUTWRITER);
//   flag 2 (selection): every object record is followed by its tagged byte.
// File streams answer flag 1 only; snapshot streams flag 2 only.
//
// Records refer to each other by numbers that writer and reader compute the same way: an
// object by its position in the object section; a pin by its place among all pins (objects in
// order, pins in order); a free pad or via by its place in the copper section with bit 31 set;
// a track by its place over the 22 track lists.
#include <cstdint>

#include "core/layerset.h"

class DESIGNDOC;
class PTRARRAY;
class STREAM;
struct PADREC;
struct TRACK;

// "PCB LAYOUT FILE", 0x1A, 0x00.
constexpr int LAYOUT_HEADER_SIZE = 17;
extern const char layout_header[LAYOUT_HEADER_SIZE];
constexpr int16_t LAYOUT_VERSION = 606;
constexpr uint8_t LAYOUT_FILE_FLAGS = 0x20;
constexpr uint8_t LAYOUT_FORMAT_OFFSET = 60;
constexpr int32_t LAYOUT_FORMAT = 660;
// The settings section's fixed head ends at this offset of the file.
constexpr int32_t SETTINGS_HEAD_END = 128;
constexpr int32_t FILE_HEAD_SIZE = 21;
// Stream option flags.
constexpr uint32_t STREAM_PORTABLE = 1;
constexpr uint32_t STREAM_SELECTION = 2;
// Bit 31 marks a free pad's or via's reference.
constexpr uint32_t FREE_PAD_REFERENCE = 0x80000000u;

// The whole file: header, settings, objects, copper, strategies, connections. 1 when the
// stream took everything; 0 after an error message (nothing of the design changes).
int layout_write(DESIGNDOC& editor, STREAM& stream);
// Clears the design and reads a file into it. 1 when the design was read; 0 after a failure
// message (a wrong header 3603, a newer format 3604, or a damaged or truncated file 3606),
// the design then left cleared.
int layout_read(DESIGNDOC& editor, STREAM& stream);

// The format base of a version word: 300 below 402, 400 below 600, 600 from there on.
int32_t layout_format_base(int32_t version);

// Reference resolution for the objects' resolve_references: the pad lists are the pins and
// the free pads in file order, the tracks likewise. Null for a number that names nothing.
PADREC* pad_from_reference(const PTRARRAY* pad_lists, int32_t reference);
TRACK* track_from_reference(const PTRARRAY& tracks, int32_t reference);

// A layer byte and a layer set as the format being read stores them (old layer codes up to
// format 305); 0 when the stream ends first.
int read_file_layer(STREAM& stream, int32_t& out);
int read_file_layerset(STREAM& stream, LAYERSET& out);
