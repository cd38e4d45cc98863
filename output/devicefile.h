#pragma once
// What the DXF and PostScript devices share in writing their files through the output text
// file: the prologue copied from a data file, and texts made safe for the file's syntax.
#include <string>
#include <vector>

// Copies the prologue file, found as given or in a folder of the ';'-separated search path
// (whatever its case), line by line with its line ends written as the output file writes them.
// Without it, the error callback gets "Prologue file %s not found!"; answers false.
bool copy_prologue(const char* search_path, const char* name);

// The text without control characters (below 32, and 127), which would end a DXF value or a
// comment line of PostScript.
std::string printable_text(const char* text);
// The text's lines (split at LF, a CR before it dropped), each made printable.
std::vector<std::string> printable_lines(const char* text);
