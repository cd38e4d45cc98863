#pragma once
// A library part replaced in the whole design: the design's copy of a package or a symbol gives
// way to the copy that a library holds now. Every netlist part and every object that uses the old
// copy takes the new one, the change is one step of the undo history, the views are repainted,
// and the old copy stays in the cache's keeping until the cache itself goes, since parts nested
// in other parts may still point at it.
class DESIGNDOC;
class LIBRARY;

// Reads the part of that name again (from the library, or the newest over the library set when
// library is null) into the design's cache in place of the cached copy. Unless quiet, question
// 1545 (packages) or 1547 (symbols) is asked first; 1546 or 1548 reports the work. Nothing
// changes when the name is not cached, when the question is answered No, or when the library
// has no readable part of that name (said in a warning). Whether the design changed.
int update_package_in_design(DESIGNDOC& editor, const char* name, LIBRARY* library, int quiet);
int update_symbol_in_design(DESIGNDOC& editor, const char* name, LIBRARY* library, int quiet);
