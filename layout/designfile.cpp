#include "layout/designfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/filestream.h"
#include "core/memstream.h"
#include "core/pathutil.h"
#include "core/registry.h"
#include "core/shellutil.h"
#include "core/stream.h"
#include "core/strfuncs.h"
#include "core/usermsg.h"
#include "layout/designdoc.h"
#include "layout/layoutfile.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/netlistimport.h"
#include "layout/nettable.h"
#include "layout/regionfile.h"
#include "layout/stylefile.h"
#include "platform/filebeside.h"
#include "platform/winbase.h"

namespace {
bool ext_is(const char* path, const char* ext) {
    return strcasecmp(path_ext(path), ext) == 0;
}

// The path with its extension replaced, in the case of the extension it had ("a.sdf" gives
// "a.lyt", "A.SDF" "A.LYT").
std::string with_ext_like(const char* path, const char* ext) {
    const char* old = path_ext(path);
    const bool lower = old[0] == '.' && old[1] >= 'a' && old[1] <= 'z';
    std::string e = ext;
    if (lower)
        for (char& c : e)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    char out[DOC_PATH_SIZE];
    path_set_ext(out, sizeof out, path, e.c_str());
    return out;
}

bool exists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// Everything the file still holds, appended to the stream (what a failing read leaves out, the
// reader finds missing).
void read_whole(std::FILE* f, MEMSTREAM& out) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        out.write(buffer, static_cast<int>(n));
    out.rewind();
}

bool is_untitled(const char* name) {
    return strcasecmp(name, UNTITLED_NAME) == 0;
}

// An empty design with the default styles, named as a new one: what a refused open leaves,
// so that a later save cannot put an empty design in the place of the refused file.
void reset_to_untitled(DESIGNDOC& editor) {
    layout_clear(editor);
    load_default_styles();
    editor.set_name(UNTITLED_NAME);
}

// Runs a converter over the path (which it may replace by the file it made). 1 on success. A
// drawing opened as a design is converted whole: every layer onto Mechanical 1 at scale 1.
int run_converter(DESIGNDOC&, const char* library_name, char* path) {
    const CONVERTERLIB* lib = find_converter(library_name);
    if (lib == nullptr) {
        warning_by_id(3609, "si", library_name, ENOENT);
        return 0;
    }
    if (lib->initialise == nullptr || lib->convert == nullptr || lib->endmsg == nullptr ||
        lib->terminate == nullptr) {
        warning_by_id(3610, "s", library_name);
        return 0;
    }
    MEMSTREAM info;
    lib->initialise(0, 0, &info, nullptr);
    char original[DOC_PATH_SIZE];
    str_copy_limited(original, path, sizeof original - 1);
    const CONVERTARGS whole_drawing;
    const int ok = lib->convert(path, DOC_PATH_SIZE,
                                std::strcmp(library_name, "vectorimp") == 0 ? &whole_drawing : nullptr);
    path[DOC_PATH_SIZE - 1] = '\0';
    const char* report = lib->endmsg();
    if (ok)
        layout_hooks()->show_info(report != nullptr ? report : "");
    else
        warning_by_id(3611, "ss", original, report != nullptr ? report : "");
    lib->terminate();
    return ok;
}

// The converter a file needs, asked where the user must agree; null for none. refused is set
// when the user declined a conversion that the file needs.
const char* converter_for(DESIGNDOC&, const char* path, bool& refused) {
    refused = false;
    if (ext_is(path, ".DXF")) return "vectorimp";
    const bool layout = ext_is(path, ".LYT");
    if (!layout && !ext_is(path, ".PCB") && !ext_is(path, ".SCH")) return nullptr;
    unsigned char head[LAYOUT_HEADER_SIZE + 2] = {};
    std::FILE* f = open_regular_file(path, "rb");
    const size_t got = f != nullptr ? std::fread(head, 1, sizeof head, f) : 0;
    if (f != nullptr) std::fclose(f);
    if (layout) {
        if (got < sizeof head || std::memcmp(head, layout_header, 16) != 0) return nullptr;
        const int version =
            static_cast<int16_t>(head[LAYOUT_HEADER_SIZE] | head[LAYOUT_HEADER_SIZE + 1] << 8);
        if (version / 100 >= 3) return nullptr;
        if (layout_hooks()->ask_question(3607,
                                         message_text(3607, "iiii", version / 100, version % 100, 6, 6)))
            return "retrofold";
        refused = true;
        return nullptr;
    }
    if (got >= 4 && std::memcmp(head, "No.", 3) == 0 && head[3] >= '0' && head[3] <= '3' &&
        layout_hooks()->ask_question(3608, message_text(3608, "")))
        return "alienbrd";
    return nullptr;
}
} // namespace

int layout_convert_for_import(DESIGNDOC& editor, char* path) {
    bool refused = false;
    const char* converter = converter_for(editor, path, refused);
    if (refused) return 0;
    return converter == nullptr || run_converter(editor, converter, path);
}

int cmd_new_layout(DESIGNDOC& editor) {
    if (!layout_query_save(editor)) return 0;
    editor.set_name(UNTITLED_NAME);
    layout_clear(editor);
    load_default_styles();
    layout_hooks()->autosave_reset();
    layout_hooks()->design_replaced();
    editor.free_undo_lists();
    layout_hooks()->restart_mode();
    layout_hooks()->set_zoom(0, 0, 200);
    layout_hooks()->redraw_all();
    return 1;
}

void layout_open_file(DESIGNDOC& editor, const char* name, int read_only_request) {
    if (name == nullptr || name[0] == '\0') return;
    char named[DOC_PATH_SIZE], path[DOC_PATH_SIZE];
    path_default_ext(named, sizeof named, name, "LYT");
    if (parse_file_path(path, sizeof path, named) == nullptr || std::strlen(path) >= DOC_PATH_SIZE - 1) {
        error_text_by_id(3592, "s", name);
        return;
    }
    char folder[DOC_PATH_SIZE];
    if (path_dir(folder, path) != nullptr && folder[0] != '\0' && exists(path)) (void)!chdir(folder);
    editor.free_undo_lists();

    std::string netlist;
    if (ext_is(path, ".SDF")) {
        netlist = path;
        str_copy_limited(path, with_ext_like(path, "LYT").c_str(), sizeof path - 1);
    }

    bool opened = true;
    bool refused = false;
    const char* converter = converter_for(editor, path, refused);
    // A drawing converted into a design is named after the drawing: the converter's product is
    // a scratch file in the temporary folder, where a save would not last. When a layout of that
    // name is there already the design stays untitled, so that a save asks for a name.
    std::string named_after;
    if (converter != nullptr && std::strcmp(converter, "vectorimp") == 0) {
        named_after = with_ext_like(path, "LYT");
        if (exists(named_after.c_str())) named_after = UNTITLED_NAME;
    }
    if (refused) {
        reset_to_untitled(editor);
        opened = false;
    } else if (converter != nullptr && !run_converter(editor, converter, path)) {
        reset_to_untitled(editor);
        opened = false;
    }
    if (opened && (ext_is(path, ".RGN") || ext_is(path, ".REG"))) {
        layout_clear(editor);
        load_default_styles();
        if (read_region_file(editor, path, 1)) {
            editor.set_name(named_after.empty() ? path : named_after.c_str());
        } else {
            reset_to_untitled(editor);
        }
    } else if (opened) {
        editor.set_name(named_after.empty() ? path : named_after.c_str());
        // Only a regular file: a pipe or a device would never give a whole design.
        std::FILE* f = open_regular_file(path, "rb");
        settings_set_string(nullptr, "LastFileUsed", path);
        if (f == nullptr) {
            reset_to_untitled(editor);
            error_text_by_id(3592, "s", path);
        } else {
            status_by_id(3593, path);
            // Read whole, then parsed from memory: the parse takes a few bytes at a time.
            MEMSTREAM stream;
            read_whole(f, stream);
            std::fclose(f);
            stream.set_flags(STREAM_PORTABLE);
            if (!layout_read(editor, stream)) reset_to_untitled(editor);
        }
    }

    // The converter's product is a scratch file of the temporary folder: it goes once read.
    if (!named_after.empty()) {
        char temp[DOC_PATH_SIZE];
        const DWORD n = GetTempPath(sizeof temp, temp);
        if (n > 0 && std::strncmp(path, temp, n) == 0) std::remove(path);
    }

    editor.read_only = read_only_request || (!is_untitled(editor.file_name) && exists(editor.file_name) &&
                                             access(editor.file_name, W_OK) != 0);
    layout_hooks()->autosave_reset();
    layout_hooks()->design_replaced();
    layout_hooks()->restart_mode();
    layout_hooks()->zoom_to_box(BOX());
    if (!netlist.empty() && !is_untitled(editor.file_name)) {
        read_netlist_file(netlist.c_str());
        layout_hooks()->redraw_all();
    } else {
        layout_hooks()->redraw_all();
    }
}

int cmd_load_layout(DESIGNDOC& editor) {
    if (!layout_query_save(editor)) return 0;
    char name[DOC_PATH_SIZE] = "";
    int read_only = 0;
    if ((editor.command & 0xFF) == CMD_LOAD_RECENT) {
        const char* recent = layout_hooks()->recent_file((editor.command >> 12) & 0xF);
        if (recent == nullptr) return 0;
        str_copy_limited(name, recent, sizeof name - 1);
    } else if (editor.command == CMD_LOAD_HANDED_OVER) {
        if (editor.handed_over_name[0] == '\0') return 0;
        str_copy_limited(name, editor.handed_over_name, sizeof name - 1);
    } else if (!layout_hooks()->choose_file(
                   0, "Load Layout",
                   "Layout Files/*.LYT/Backup Layout Files/*.LBK/Region Files/*.RGN/All Files/*.*", name,
                   sizeof name, &read_only)) {
        return 0;
    }
    layout_open_file(editor, name, read_only);
    return 1;
}

int cmd_save_layout(DESIGNDOC& editor) {
    char name[DOC_PATH_SIZE];
    str_copy_limited(name, editor.file_name, sizeof name - 1);
    if (editor.command == CMD_SAVE_LAYOUT_AS || is_untitled(name) || editor.read_only) {
        if (!layout_hooks()->choose_file(1, "Save Layout As", "Layout Files/*.LYT/All Files/*.*", name,
                                         sizeof name, nullptr))
            return 1;
    }
    info_by_id(3586, name);
    layout_save_file(editor, name);
    return 1;
}

void layout_save_file(DESIGNDOC& editor, const char* name) {
    if (name == nullptr || name[0] == '\0') return;
    char path[DOC_PATH_SIZE], backup[DOC_PATH_SIZE];
    if (ext_is(name, ".LYT"))
        str_copy_limited(path, name, sizeof path - 1);
    else
        path_set_ext(path, sizeof path, name, "LYT");
    const bool last_loaded = std::strcmp(path, editor.file_name) == 0 && editor.loaded_from_file;
    companion_path(backup, sizeof backup, path, last_loaded ? "Last Loaded " : "Backup Of ", "LBK");
    const bool had_file = exists(path);
    if (had_file && access(path, W_OK) != 0) {
        warning_by_id(3594, "s", path);
        return;
    }
    // The new file is written whole beside the old one before anything is moved; the old one
    // gets its backup name as a second name (a link, or a copy), and the new one then takes its
    // place in one rename: at every moment the design's name names a whole file.
    std::string temporary;
    std::FILE* f = open_beside(path, temporary);
    if (f == nullptr) {
        error_text_by_id(3598, "s", path);
        return;
    }
    process_by_id(3599, path);
    // Written into memory, then to the file at once: the writer gives a few bytes at a time.
    bool written;
    {
        MEMSTREAM stream;
        stream.set_flags(STREAM_PORTABLE);
        written = layout_write(editor, stream) != 0;
        const auto n = static_cast<size_t>(stream.size());
        written = written && (n == 0 || std::fwrite(stream.data(), 1, n, f) == n);
    }
    written = finish_beside(f) && written;
    auto drop_temporary = [&] { unlink(temporary.c_str()); };
    if (!written) {
        drop_temporary();
        error_text_by_id(3600, "s", path);
        return;
    }
    struct stat old_backup;
    if (lstat(backup, &old_backup) == 0 && unlink(backup) != 0) {
        drop_temporary();
        warning_by_id(3595, "s", backup);
        return;
    }
    if (had_file && !link_or_copy(path, backup)) {
        drop_temporary();
        warning_by_id(3597, "ss", path, backup);
        return;
    }
    if (!put_in_place(temporary, path)) {
        // The old file never left its name; its new second name goes again.
        if (had_file) unlink(backup);
        error_text_by_id(3598, "s", path);
        return;
    }
    editor.loaded_from_file = 0;
    editor.set_name(path);
    editor.file_flags = FILE_FLAG_CURRENT;
    editor.modified = 0;
    editor.read_only = 0;
}

int layout_query_save(DESIGNDOC& editor) {
    if (!editor.modified) return 1;
    switch (layout_hooks()->ask_save_changes()) {
    case ANSWER_SAVE:
        cmd_save_layout(editor);
        break;
    case ANSWER_DISCARD:
        editor.modified = 0;
        break;
    default:
        return 0;
    }
    return editor.modified == 0;
}

int request_quit(DESIGNDOC& editor) {
    editor.quit = layout_query_save(editor);
    return editor.quit;
}

int cmd_mail_design(DESIGNDOC& editor) {
    if (!mail_available()) {
        // Shows that mail is not available here.
        mail_send_documents(editor.file_name, path_file_name(editor.file_name));
        return 0;
    }
    if (editor.modified) {
        if (!layout_hooks()->ask_question(3617, message_text(3617, ""))) return 0;
        cmd_save_layout(editor);
    }
    return mail_send_documents(editor.file_name, path_file_name(editor.file_name));
}

void layout_autosave_write(DESIGNDOC& editor, STREAM& stream) {
    if (!editor.modified) return;
    status_by_id(3601, editor.file_name);
    if (!layout_write(editor, stream)) return;
    const long at = stream.tell();
    const size_t n = strnlen(editor.file_name, DOC_PATH_SIZE - 1);
    stream_write_int16(stream, static_cast<int16_t>(n));
    stream.write(editor.file_name, static_cast<int>(n));
    stream_write_int32(stream, static_cast<int32_t>(at));
}

int layout_autosave_read(DESIGNDOC& editor, const char* name, STREAM& stream) {
    str_copy_limited(editor.file_name, name != nullptr ? name : UNTITLED_NAME, sizeof editor.file_name - 1);
    if (!layout_read(editor, stream)) {
        reset_to_untitled(editor);
        return 0;
    }
    // The name at the end of the image; one that does not fit what the image holds leaves the
    // design untitled.
    char restored[DOC_PATH_SIZE] = "";
    const long end = stream.seek(0, 2) ? stream.tell() : -1;
    int32_t at = -1;
    int16_t n = -1;
    if (end >= 6 && stream.seek(end - 4, 0) && stream_read_int32(stream, &at) && at >= 0 && at <= end - 6 &&
        stream.seek(at, 0) && stream_read_int16(stream, &n) && n > 0 && n < DOC_PATH_SIZE &&
        at + 2 + n == end - 4 && stream.read(restored, n) == n)
        restored[n] = '\0';
    else
        restored[0] = '\0';
    editor.set_name(restored[0] != '\0' ? restored : UNTITLED_NAME);
    editor.modified = 1;
    layout_hooks()->zoom_to_box(BOX());
    layout_hooks()->redraw_all();
    return 1;
}

int netlist_file_missing(DESIGNDOC& editor) {
    return net_table.count() > 2 && !editor.netlist_file.open(0);
}
