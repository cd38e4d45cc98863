/*
 * Describes a library, or chosen parts of it, as labelled plain text on a stream. dump_library
 * prints the library's own figures and then lets dump_part write a section for each selected name,
 * polling the progress hook before each one so that the user can stop between parts. dump_part
 * looks the name up, prints its directory entry and then reads the data block for the size and
 * property text. The helpers in front build strings, and the text reaches the stream through put.
 * Lists that run over several lines are indented to the value column, which relies on the labels
 * sharing one width.
 */
#include "libman/libdump.h"

#include <cstdio>
#include <cstring>

#include "core/datetime.h"
#include "core/stream.h"
#include "core/systext.h"
#include "layout/library.h"
#include "libman/adiscript.h"
#include "libman/libmanhooks.h"

namespace {
// Must equal the length of the label strings passed to line(), since continuation lines are
// indented by this many blanks to sit under the values.
constexpr size_t LABEL_WIDTH = 20;
constexpr size_t LAST_COLUMN = 78; // prefixes are wrapped before passing it

void put(STREAM& s, const std::string& text) {
    s.write(text.data(), static_cast<int>(text.size()));
}

void line(STREAM& s, const char* label, const std::string& value) {
    put(s, std::string(label) + value + "\n");
}

std::string number(long long n) {
    return std::to_string(n);
}

std::string hex(unsigned value, int digits) {
    // digits is a minimum width filled with zeros: 0x1A2 with 8 digits gives "000001A2 (Hex).".
    char text[32];
    std::snprintf(text, sizeof text, "%0*X (Hex).", digits, value);
    return text;
}

// The entry's time stamp as the user's long date and time; a stamp of 0 was never set.
std::string stamp_text(int32_t stamp) {
    if (stamp == 0) return "Unknown";
    const std::string date = date_text(static_cast<time_t>(stamp), 2);
    return date + " " + time_text(static_cast<time_t>(stamp), 0);
}

// The prefixes joined by ", ", a line broken before a prefix that would pass the last column.
std::string prefix_lines(const LIBRARY& library) {
    const std::string indent(LABEL_WIDTH, ' ');
    std::string text;
    size_t column = LABEL_WIDTH;
    for (int32_t i = 0; i < library.prefixes().count(); ++i) {
        const std::string prefix = library.prefixes()[i];
        if (i > 0) {
            text += ',';
            ++column;
            // column counts what the line holds so far, comma included, and the 1 is the blank to
            // come. At column 70 a prefix of 7 characters still fits (70 + 1 + 7 = 78), while one
            // of 8 starts a new line. The first prefix is written without this test.
            if (column + 1 + prefix.size() > LAST_COLUMN) {
                text += "\n" + indent;
                column = LABEL_WIDTH;
            } else {
                text += ' ';
                ++column;
            }
        }
        text += prefix;
        column += prefix.size();
    }
    return text;
}

// The property text with every line after the first indented under the values.
std::string indented(const std::string& text) {
    std::string out;
    size_t start = 0;
    // A closing line end adds no empty line, because the loop ends once start reaches the size.
    // "A=1\r\nB=2\r\n" becomes "A=1", a line end, 20 blanks and "B=2".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string one = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!one.empty() && one.back() == '\r') one.pop_back();
        if (!out.empty()) out += "\n" + std::string(LABEL_WIDTH, ' ');
        out += one;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}
} // namespace

std::string version_text(int version) {
    char text[32];
    // The version is held as a hundredfold number, so 305 gives "3.05.".
    std::snprintf(text, sizeof text, "%d.%02d.", version / 100, version % 100);
    return text;
}

void dump_part(STREAM& stream, LIBRARY& library, const char* name, int with_properties) {
    const LIBENTRY* entry = library.find(name);
    if (!entry) return; // a name the library no longer has: no section
    line(stream, "Object name.......: ", entry->name);
    line(stream, "Last modified.....: ", stamp_text(entry->time_stamp));
    line(stream, "File offset (hex).: ", hex(static_cast<uint32_t>(entry->offset), 8));
    // Cutting to 16 bits keeps a value with its sign bit set at four digits instead of widening it
    // to FFFF and four more.
    line(stream, "Checksum (hex)....: ", hex(static_cast<uint16_t>(entry->checksum), 4));
    const LIBRARY::BLOCK block = library.read_entry(entry);
    if (!block.empty()) {
        char size[32];
        line(stream, "Size (bytes)......: ", format_thousands(static_cast<int32_t>(block.size()), size));
        if (with_properties && name[0] != '[' && library.length_field_size() == 4) {
            const std::string properties = block_properties(block);
            if (!properties.empty()) line(stream, "Properties........: ", indented(properties));
        }
    }
    put(stream, "\n");
}

int dump_library(STREAM& stream, LIBRARY& library, const std::vector<std::string>* names,
                 int with_properties) {
    const int held = library.hold_open(1);
    put(stream, "LIBRARY INFORMATION\n===================\n");
    line(stream, "Library file......: ", library.path());
    line(stream, "Library version...: ", version_text(library.version()));
    line(stream, "Number of objects.: ", number(library.directory().count()));
    line(stream, "Maximum objects...: ", number(library.max_entries()));
    line(stream, "Number of prefixes: ", number(library.prefixes().count()));
    line(stream, "Maximum prefixes..: ", number(library.max_prefixes()));
    if (library.prefixes().count() > 0) line(stream, "Prefixes..........: ", prefix_lines(library));
    int stopped = 0;
    // A null list and an empty one both end in the "no objects" line.
    if (names && !names->empty()) {
        const std::string heading = number(static_cast<long long>(names->size())) + " SELECTED OBJECTS";
        put(stream, "\n" + heading + "\n" + std::string(heading.size(), '=') + "\n");
        const int total = static_cast<int>(names->size());
        for (int i = 0; i < total; ++i) {
            // Polled before the part is written, so a stop at index 2 leaves the sections of parts
            // 0 and 1 complete, though the heading still counts the whole selection.
            if (libman_hooks()->progress("Dumping", i, total)) {
                stopped = 1;
                break;
            }
            dump_part(stream, library, (*names)[static_cast<size_t>(i)].c_str(), with_properties);
        }
        libman_hooks()->progress(nullptr, 0, 0);
    } else {
        put(stream, "\n[No objects selected for dump].\n");
    }
    // Released only when the hold was taken by this call, so that a hold of the caller is not
    // ended here.
    if (held) library.hold_open(0);
    return stopped;
}

void dump_names(STREAM& stream, const LIBRARY& library) {
    const LIBRARY::DIRECTORY& entries = library.directory();
    for (int32_t i = 0; i < entries.count(); ++i)
        if (entries[i]->name[0] != '[') put(stream, std::string(entries[i]->name) + "\n");
}
