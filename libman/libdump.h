#pragma once
// The library dump: a plain-text description of a library and of chosen parts (their entries,
// sizes and, where asked, property texts), or just the names of its parts. Every label is 20
// characters wide and followed directly by its value.
#include <string>
#include <vector>

class LIBRARY;
class STREAM;

// The library section, then a section per part named (in that order; none: "[No objects
// selected for dump]."). The library is held open meanwhile and the progress line shows
// "Dumping" per part: 1 when the user stopped it with Esc, else 0. (A stream that collects
// its text, such as a STRINGSTREAM, is flushed by its owner.)
int dump_library(STREAM& stream, LIBRARY& library, const std::vector<std::string>* names,
                 int with_properties);
// One part's section: its entry, its size and, with properties, its property text (size and
// text left out when its data cannot be read); nothing for a name the library does not have.
void dump_part(STREAM& stream, LIBRARY& library, const char* name, int with_properties);
// Every entry name not beginning '[', one a line, in directory order.
void dump_names(STREAM& stream, const LIBRARY& library);
// The library's version as the dump and the information show it: "3.00.".
std::string version_text(int version);
