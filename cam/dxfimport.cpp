/*
 * Takes a drawing from the file selector to graphics placed on the board. dxf_file_import keeps
 * one DXFIMPORT on its stack: open starts the converter and fills the choice from the stream that
 * getinfo wrote, the form edits that choice, and convert_and_place turns it into CONVERTARGS and
 * reads the region file the converter names. convert_and_place does nothing until a converter has
 * been started, so open comes first. The destructor ends the converter whichever way the command
 * returns.
 */
#include "cam/dxfimport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "cam/camhooks.h"
#include "cam/dxfconvert.h"
#include "core/layerset.h"
#include "core/natural_compare.h"
#include "core/recordfields.h"
#include "core/usermsg.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "layout/regionfile.h"
#include "platform/winbase.h"

namespace {

constexpr const char* CONVERTER = "vectorimp";
constexpr size_t MOST_LAYER_LINE = 1024;

void warn(const std::string& text) {
    cam_hooks()->warn(text);
}

} // namespace

bool DXFIMPORTCHOICE::accept_enabled() const {
    return std::any_of(chosen.begin(), chosen.end(), [](int32_t c) { return c != 0; });
}

void DXFIMPORTCHOICE::select_all(bool on) {
    std::fill(chosen.begin(), chosen.end(), on ? 1 : 0);
}

// names and chosen run in parallel by index: names A, B, C with flags 1, 0, 1 give "A,C".
std::string DXFIMPORTCHOICE::chosen_layers() const {
    std::string out;
    for (size_t i = 0; i < names.size() && i < chosen.size(); ++i) {
        if (!chosen[i]) continue;
        if (!out.empty()) out += ',';
        out += names[i];
    }
    return out;
}

std::string& dxf_import_log_path() {
    // Built at the first call and handed out by reference, so the form can replace it for later
    // imports. Without a temporary folder the bare file name is left, relative to the current
    // directory.
    static std::string path = [] {
        char folder[MAX_PATH];
        return std::string(GetTempPath(sizeof folder, folder) != 0 ? folder : "") + "VECTORIMP.LOG";
    }();
    return path;
}

double dxf_fit_scale(const BOX& extents, const BOX& board) {
    if (extents.is_empty()) return 0;
    const double w = static_cast<double>(extents.x2) - extents.x1,
                 h = static_cast<double>(extents.y2) - extents.y1;
    if (w <= 0 && h <= 0) return 0;
    // 2540 length units make one thou: a board 25400000 units wide is 10000 thou, which allows a
    // drawing 5000 wide a scale of 2.
    const double board_w = (static_cast<double>(board.x2) - board.x1) / 2540.0;
    const double board_h = (static_cast<double>(board.y2) - board.y1) / 2540.0;
    double fit = 0;
    // A horizontal or vertical line has one side of 0, which cannot be divided by, so the other
    // side decides alone.
    if (w > 0 && h > 0)
        fit = std::min(board_w / w, board_h / h);
    else
        fit = w > 0 ? board_w / w : board_h / h;
    // The fallback is 1 and not 0, because 0 tells the form that there are no extents and disables
    // the scale.
    return fit >= 0.001 && fit <= 1000 ? fit : 1.0;
}

DXFIMPORT::~DXFIMPORT() {
    if (started_) library_->terminate();
}

bool DXFIMPORT::open(DESIGNDOC& editor, const char* file) {
    choice = DXFIMPORTCHOICE{};
    choice.file = file != nullptr ? file : "";
    library_ = find_converter(CONVERTER);
    if (library_ == nullptr) {
        warn(message_text(MSG_DXF_NO_CONVERTER, "is", ENOENT, CONVERTER));
        return false;
    }
    // Checked before initialise, so an incomplete converter is turned down with nothing to
    // terminate.
    if (library_->initialise == nullptr || library_->getinfo == nullptr || library_->convert == nullptr ||
        library_->endmsg == nullptr || library_->terminate == nullptr) {
        warn(message_text(MSG_DXF_NO_FUNCTION, "s", CONVERTER));
        library_ = nullptr;
        return false;
    }
    library_->initialise(0, 0, &stream_, nullptr);
    // Set before getinfo, so that a drawing it cannot read still reaches terminate in the
    // destructor.
    started_ = true;
    status_by_id(MSG_DXF_READING);
    if (!library_->getinfo(choice.file.c_str(), &stream_)) {
        const char* report = library_->endmsg();
        warn(message_text(MSG_DXF_UNREAD, "ss", choice.file.c_str(), report != nullptr ? report : ""));
        return false;
    }
    // Extents, then one layer name a line.
    const auto* data = stream_.data();
    const size_t size = static_cast<size_t>(stream_.size());
    if (size < 16) {
        warn(message_text(MSG_DXF_UNREAD, "ss", choice.file.c_str(), "the converter gave no extents"));
        return false;
    }
    const int32_t x1 = get_le32(data), y1 = get_le32(data + 4), x2 = get_le32(data + 8),
                  y2 = get_le32(data + 12);
    // Reversed corners or a single point count as no extents, which makes the fit 0. A plain line
    // still passes, having one side with a length.
    choice.extents = x1 <= x2 && y1 <= y2 && (x1 != x2 || y1 != y2) ? BOX::raw(x1, y1, x2, y2) : BOX::empty();
    for (size_t at = 16; at < size;) {
        const auto* nl = static_cast<const uint8_t*>(std::memchr(data + at, '\n', size - at));
        const size_t end = nl != nullptr ? static_cast<size_t>(nl - data) : size;
        std::string name(reinterpret_cast<const char*>(data + at), std::min(end - at, MOST_LAYER_LINE));
        if (!name.empty() && name.back() == '\r') name.pop_back();
        if (!name.empty() && std::find(choice.names.begin(), choice.names.end(), name) == choice.names.end())
            choice.names.push_back(name);
        // Steps past the whole line even when its name was cut to MOST_LAYER_LINE. The last name
        // needs no newline: it runs to the end of the data.
        at = end + 1;
    }
    // Sorted before chosen is sized, as the flags belong to the names by index.
    std::sort(choice.names.begin(), choice.names.end(), [](const std::string& a, const std::string& b) {
        return natural_compare(a.c_str(), b.c_str()) < 0;
    });
    choice.chosen.assign(choice.names.size(), 1);
    choice.fit = dxf_fit_scale(choice.extents, editor.work_area);
    choice.scale = 1.0;
    return true;
}

int DXFIMPORT::convert_and_place(DESIGNDOC& editor) {
    if (!started_) return 0;
    const std::string layers = choice.chosen_layers();
    const char* code = layer_code(choice.layer_index);
    CONVERTARGS args;
    args.log_path = dxf_import_log_path().c_str();
    args.layer_code = code;
    args.layers = layers.c_str();
    for (int i = 0; i < 5; ++i)
        args.options[i] = choice.options[i];
    // Replaces what the loop copied into this place: the default of 2540 units, one thou, is
    // passed as 254.
    args.options[DXF_OPTION_TOLERANCE] = choice.tolerance / 10;
    args.scale = choice.scale;
    args.more_options[0] = choice.options[5];
    args.more_options[1] = choice.options[6];
    // Serves both ways: the drawing's path goes in, and the converter leaves the region file's
    // path in it.
    char name[DOC_PATH_SIZE];
    std::snprintf(name, sizeof name, "%s", choice.file.c_str());
    if (!library_->convert(name, static_cast<int>(sizeof name), &args)) {
        const char* report = library_->endmsg();
        warn(message_text(MSG_DXF_FAILED, "ss", choice.file.c_str(), report != nullptr ? report : ""));
        return 0;
    }
    name[sizeof name - 1] = '\0';
    // The region file is temporary and is removed whether or not its graphics were placed.
    const int placed = read_region_file(editor, name, 0);
    ::unlink(name);
    if (placed) layout_hooks()->redraw_all();
    return placed;
}

int dxf_file_import(DESIGNDOC& editor) {
    char path[DOC_PATH_SIZE] = "";
    if (!layout_hooks()->choose_file(0, "Import DXF File", "DXF Files/*.DXF/All Files/*.*", path,
                                     static_cast<int>(sizeof path), nullptr))
        return 0;
    DXFIMPORT import;
    if (!import.open(editor, path)) return 0;
    status_by_id(MSG_DXF_LAYERS);
    if (!run_dxf_import_form(import.choice)) return 0;
    return import.convert_and_place(editor);
}
