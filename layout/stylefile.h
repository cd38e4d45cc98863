#pragma once
// The style file: by default "DEFAULT.STY", found whatever its case in the current folder or a
// folder of the library path, holding the sections "PAD STYLES" and "TRACE STYLES". It is read
// into the design's tables whenever a design is cleared; an edited style can be merged into it
// (STYLE::edit_and_save). The file is always rewritten whole: a new file beside it, replacing
// the old one only once it is complete.

// The folders searched after the current one: the given ";"-separated list, or the
// "Library Path" setting (the program's folder followed by "Library" when unset).
void style_search_path(char* out, int size);
// The path of the style file of that name, found as given or in a folder of the search path;
// empty when there is none.
bool find_style_file(const char* name, char* path, int size);
// Reads the default style file into the two tables; without one, the pad style "DEFAULT" (a
// round pad of 60 th with a 20 th hole) and warning 3602. Also adds the strategy "SIGNAL",
// resets the layer names and takes the track and graphic layers from the settings.
void load_default_styles();
