#pragma once
// Writes the design's sections onto a stream, for files (layout_write), undo snapshots and the
// autosave image. Making a writer numbers every object, pin, free pad and track as the
// references of the layout file count them; the sections may then be written one by one.
//
// The memory form (streams without the portable flag) stores free pads, vias and tracks with
// the full state that undo must restore (tags, work flags, 16-bit style indexes) and never a
// pointer: nets travel as names, owners as object numbers.
#include <cstdint>
#include <vector>

class DESIGNDOC;
class LAYOUTOBJECT;
class STREAM;
struct PADREC;
struct TRACK;

class LAYOUTWRITER {
public:
    explicit LAYOUTWRITER(DESIGNDOC& editor);
    LAYOUTWRITER(const LAYOUTWRITER&) = delete;
    LAYOUTWRITER& operator=(const LAYOUTWRITER&) = delete;

    // Each answers 1 when the stream took everything; 0 also when the design cannot be
    // written in that form (more trace styles in use than a file can name).
    int write_header(STREAM& stream);
    int write_settings(STREAM& stream);
    int write_objects(STREAM& stream);
    int write_copper(STREAM& stream);
    int write_strategies(STREAM& stream);
    int write_connections(STREAM& stream);

    // The message of the last refusal (empty when none).
    const char* problem() const { return problem_; }

private:
    // Numbers objects, pins, free pads and tracks; orders the trace styles for the file.
    void number();
    int write_trace_section(STREAM& stream);
    int write_gates_and_parts(STREAM& stream);
    int write_pad(STREAM& stream, const PADREC& pad);
    int write_track(STREAM& stream, const TRACK& track);

    DESIGNDOC& editor_;
    // The file index of each trace style (files name a track's style in one byte), and the
    // styles in file order.
    std::vector<int32_t> trace_file_index_;
    std::vector<int32_t> trace_file_order_;
    bool trace_overflow_ = false;
    char problem_[160] = "";
};
