#pragma once
// The life of the design document: a new design, opening a file of any kind the program
// reads, saving with a backup of the previous file, the autosave image and the questions
// about unsaved changes. The document is the editor's DESIGNDOC; the design itself is the
// layout database's global collections.
//
// File names: extensions are compared without regard to case and the user's spelling is
// kept ("x.lyt" is saved as "x.lyt"); a name without an extension gets ".LYT".
#include <cstdint>

class DESIGNDOC;
class STREAM;

// A new, empty design named "UNTITLED.LYT" with the default styles. 0 when the user kept
// the changed design (cancelled).
int cmd_new_layout(DESIGNDOC& editor);
// Opens a file: a layout file, its netlist side file (".SDF": the layout, then the netlist
// imported from it), a region file (".RGN", ".REG", read whole as the design) or a
// file for a converter (older layouts, foreign ".PCB"/".SCH" boards, ".DXF"). A null name
// does nothing. A file that is refused leaves an empty design named "UNTITLED.LYT".
void layout_open_file(DESIGNDOC& editor, const char* name, int read_only_request);
// The converter check of opening for a file that is imported into the design: the path
// (DOC_PATH_SIZE bytes) may be replaced by the converter's product. 0 when the conversion
// was refused or failed.
int layout_convert_for_import(DESIGNDOC& editor, char* path);
// The load command: the recent-file entry (command 0x1D), the handed-over name (0x1E) or the
// open dialogue. 1 when a file was opened.
int cmd_load_layout(DESIGNDOC& editor);
// The save command: save-as, an untitled or read-only design ask for a name first. 1.
int cmd_save_layout(DESIGNDOC& editor);
// Writes the design to the name (extension ".LYT" unless it has that extension in any case).
// The previous file becomes the backup ("Last Loaded <name>.LBK" when it is the file the
// design was loaded from, else "Backup Of <name>.LBK") only once the new file is complete
// beside it, so a failed save never leaves the target missing or cut short.
void layout_save_file(DESIGNDOC& editor, const char* name);
// 1 when the caller may go on (nothing changed, saved, or the changes discarded).
int layout_query_save(DESIGNDOC& editor);
// Sets the editor's quit flag to what layout_query_save answers; that answer.
int request_quit(DESIGNDOC& editor);
// Sends the design file by mail: 0 when cancelled or when mail is not available.
int cmd_mail_design(DESIGNDOC& editor);
// The autosave image, only for a changed design: the layout file, then the design's name (an
// int16 length and the characters, up to the document's path size) and the int32 position at
// which the name starts.
void layout_autosave_write(DESIGNDOC& editor, STREAM& stream);
// Reads an autosave image (name: the autosave file's, for messages): the design, its name and
// side file; the design is marked changed. 1 when it was read.
int layout_autosave_read(DESIGNDOC& editor, const char* name, STREAM& stream);
// 1 when the design has nets of its own but its netlist side file cannot be opened.
int netlist_file_missing(DESIGNDOC& editor);
