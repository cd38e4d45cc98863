/*
 * Locates the style file, loads it into the design's two tables and merges a single edited style
 * back into it. Both the loader and edit_and_save open the path that find_style_file returns, and
 * it asks style_search_path for folders only when the name as given is not found. The pad section
 * is read and written before the trace section, since each read_section call carries on in the
 * stream where the last one stopped.
 */
#include "layout/stylefile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/filestream.h"
#include "core/memstream.h"
#include "core/pathutil.h"
#include "core/registry.h"
#include "core/strfuncs.h"
#include "layout/cpadstyle.h"
#include "layout/designsettings.h"
#include "layout/msgtext.h"
#include "layout/strategy.h"
#include "layout/style.h"
#include "layout/styletable.h"
#include "platform/winbase.h"

void style_search_path(char* out, int size) {
    if (out == nullptr || size <= 0) return;
    out[0] = '\0';
    // A setting counts only when the result is above 1 and the buffer holds text; otherwise the
    // program's folder is used.
    if (settings_get_string(nullptr, "Library Path", out, size) > 1 && out[0] != '\0') return;
    char program[MAX_PATH], folder[MAX_PATH];
    GetModuleFileName(nullptr, program, sizeof program);
    if (path_dir(folder, program) == nullptr ||
        path_join(out, static_cast<size_t>(size), folder, "Library") == nullptr)
        out[0] = '\0';
}

bool find_style_file(const char* name, char* path, int size) {
    if (path == nullptr || size <= 0) return false;
    path[0] = '\0';
    if (name == nullptr || name[0] == '\0') return false;
    std::string found;
    if (find_file_nocase(name, found)) {
        str_copy_limited(path, found.c_str(), static_cast<size_t>(size - 1));
        // The path must fit with its terminator: with a size of 260, a path of 259 characters is
        // accepted and one of 260 is not.
        return found.size() < static_cast<size_t>(size);
    }
    char list[1024];
    style_search_path(list, sizeof list);
    for (const char* folder = list; *folder != '\0';) {
        const char* end = std::strchr(folder, ';');
        std::string one =
            end != nullptr ? std::string(folder, static_cast<size_t>(end - folder)) : std::string(folder);
        // Moves on before the skips below, which would otherwise meet the same folder forever.
        // "A;;B" yields "A", an empty entry that is passed over, then "B".
        folder = end != nullptr ? end + 1 : folder + one.size();
        if (one.empty()) continue;
        char candidate[MAX_PATH];
        if (path_join(candidate, one.c_str(), name) == nullptr) continue;
        if (find_file_nocase(candidate, found) && found.size() < static_cast<size_t>(size)) {
            str_copy_limited(path, found.c_str(), static_cast<size_t>(size - 1));
            return true;
        }
    }
    return false;
}

void load_default_styles() {
    // A new or refused design starts with the fallback strategy and the built-in layer
    // names, and offers the layers the settings choose.
    strategy_table.make("SIGNAL");
    layer_names_reset();
    load_layer_settings();
    char path[MAX_PATH];
    std::FILE* f = find_style_file("DEFAULT.STY", path, sizeof path) ? std::fopen(path, "rb") : nullptr;
    if (f != nullptr) {
        FILESTREAM stream(f);
        pad_styles.read_section(stream, nullptr);
        trace_styles.read_section(stream, nullptr);
        std::fclose(f);
        return;
    }
    // The table owns the new style from here on.
    pad_styles.add_or_replace(new CPADSTYLE("DEFAULT", 0, -1));
    warning_by_id(3602, "");
}

int STYLE::edit_and_save(STYLEEDITCONTEXT& context) {
    int accepted = edit(context);
    if (!accepted || name_[0] == '\0' || !context.save_to_file) return accepted;
    char path[MAX_PATH];
    // Opening for update tells a file that cannot be replaced from one that is missing.
    std::FILE* f = find_style_file(context.file_name, path, sizeof path) ? std::fopen(path, "r+b") : nullptr;
    if (f == nullptr) {
        error_text_by_id(7169, "s", context.file_name);
        return accepted;
    }
    // Scratch tables: the file is read afresh, so the design's other styles do not get into it.
    // They destroy what they hold on return.
    STYLETABLE pads_read(STYLETABLE::PAD_STYLES), traces_read(STYLETABLE::TRACE_STYLES);
    {
        FILESTREAM in(f);
        pads_read.read_section(in, nullptr);
        traces_read.read_section(in, nullptr);
    }
    // Closed before the save below, because Windows can refuse to replace a file that is still
    // open.
    std::fclose(f);
    STYLETABLE& into = is_trace_style() ? traces_read : pads_read;
    // A style of the same name in the file is replaced in its place; a new name goes to the end.
    int32_t index = into.add_or_replace(this);
    MEMSTREAM out;
    pads_read.write_section(out, "PAD STYLES");
    traces_read.write_section(out, "TRACE STYLES");
    if (!save_file_atomic(path, out.data(), static_cast<size_t>(out.size())))
        error_text_by_id(7170, "s", context.file_name);
    // The edited style belongs to the design: it leaves the temporary table before that table
    // destroys what it holds.
    if (index >= 0 && into.style(index) == this) into.detach(index);
    // Tells whether the edit was accepted; a failed save is reported above but does not change the
    // result.
    return accepted;
}
