// The output commands: prints, plots and exports through the board output jobs with the
// editor's callback for their set-up forms, the printer set-up and its information, the DXF and
// bitmap imports, and the board outputs: the CADCAM set, the Gerber view, the pick-and-place and
// testpoint files, the output area and origin.
#include "editor/outputcmds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cam/bmpimport.h"
#include "cam/cadcam.h"
#include "cam/dxfimport.h"
#include "cam/gerberview.h"
#include "cam/outputjobs.h"
#include "cam/outputsetup.h"
#include "core/layerset.h"
#include "core/memstream.h"
#include "core/pathutil.h"
#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/editorforms.h"
#include "editor/pcbeditor.h"
#include "editor/views.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/textviewer.h"
#include "layout/stylefile.h"
#include "output/bmpdvc.h"
#include "output/printsetup.h"
#include "platform/winbase.h"
#include "platform/winctl.h"
#include "view/crosshair.h"
#include "view/mousetrack.h"
#include "view/rubberband.h"

namespace {

constexpr int HINT_OUTPUT_AREA = 5380, HINT_OUTPUT_ORIGIN = 5382;
constexpr int BUTTON_ALL_LAYERS = 162, BUTTON_NO_LAYERS = 163;
// The longest side of a preview's picture in pixels: a larger board is drawn at a lower
// resolution (the preview stretches it onto the page).
constexpr int64_t PREVIEW_MAX_SIDE = 2000;
constexpr COLORREF PAPER_WHITE = 0xFFFFFF;

// The modes of the MODE list, from the first code on.
const char* const MODE_NAMES[] = {"Artwork",    "Solder Resist", "SMT Paste Mask",
                                  "Drill Plot", "Drill Data",    "Mechanical with Copper"};
constexpr int MODE_COUNT = static_cast<int>(std::size(MODE_NAMES));

int mode_index(int32_t mode) {
    if (mode == OUTPUT_RESIST_NO_GROWTH) mode = OUTPUT_RESIST;
    const int index = mode - OUTPUT_ARTWORK;
    return index >= 0 && index < MODE_COUNT ? index : 0;
}

HWND control(FORM* form, int id) {
    return form != nullptr && form->hwnd != nullptr ? GetDlgItem(form->hwnd, id) : nullptr;
}

// The layers of the mode chosen, each selected by its settings flag.
void fill_layers(FORM* form, const OUTPUTSETTINGS& settings, int32_t mode) {
    HWND list = control(form, ID_LAYERS);
    if (list == nullptr) return;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    int layers[32];
    const int n = output_mode_layers(mode, layers);
    for (int i = 0; i < n; ++i) {
        const LRESULT at =
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(layer_name(layers[i])));
        if (at < 0) continue;
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), layers[i]);
        SendMessage(list, LB_SETSEL, settings.layers[layers[i]] ? TRUE : FALSE, at);
    }
}

int32_t chosen_mode(FORM* form, int32_t otherwise) {
    HWND mode = control(form, ID_MODE);
    if (mode == nullptr) return otherwise;
    const LRESULT at = SendMessage(mode, CB_GETCURSEL, 0, 0);
    if (at < 0 || at >= MODE_COUNT) return otherwise;
    // The resist without growth stays itself while the resist is chosen.
    if (at == mode_index(otherwise)) return otherwise;
    return OUTPUT_ARTWORK + static_cast<int32_t>(at);
}

// The list's selection into the settings: every layer of the list on or off as selected.
void store_layers(FORM* form, OUTPUTSETTINGS& settings) {
    HWND list = control(form, ID_LAYERS);
    if (list == nullptr) return;
    const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        const LRESULT layer = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        if (layer < 0 || layer >= OUTPUT_LAYER_FLAGS) continue;
        settings.layers[layer] = SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 ? 1 : 0;
    }
}

void select_all(FORM* form, bool on) {
    HWND list = control(form, ID_LAYERS);
    if (list == nullptr) return;
    SendMessage(list, LB_SETSEL, on ? TRUE : FALSE, static_cast<LPARAM>(-1));
}

// A form without the LAYERS list may hold a run of check boxes instead, one per layer by the
// low byte of its id.
bool run_layer(int id, int& layer) {
    layer = id & 0xFF;
    return layer < OUTPUT_LAYER_FLAGS;
}

void show_run(FORM* form, const OUTPUTSETTINGS& settings) {
    for (int id : layer_box_run(form)) {
        int layer = 0;
        if (!run_layer(id, layer)) continue;
        HWND box = GetDlgItem(form->hwnd, id);
        SetWindowText(box, layer_name(layer));
        SendMessage(box, BM_SETCHECK, settings.layers[layer] ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void store_run(FORM* form, OUTPUTSETTINGS& settings) {
    for (int id : layer_box_run(form)) {
        int layer = 0;
        if (run_layer(id, layer))
            settings.layers[layer] =
                SendMessage(GetDlgItem(form->hwnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
}

// The form's own layer controls into the settings.
void store_choice(FORM* form, OUTPUTSETTINGS& settings) {
    if (control(form, ID_LAYERS) != nullptr)
        store_layers(form, settings);
    else
        store_run(form, settings);
    settings.mode = chosen_mode(form, settings.mode);
}

// The page preview: the board as the form now stands, drawn at the request's scale (pixels per
// inch at 1:1) on white paper (black when inverted) into a bitmap the size of the board. A fit to
// the page is drawn at 1:1 and the aspect factors are left out: the form lays the picture on the
// page with them.
int draw_preview(FORM* form, OUTPUTPREVIEW& request) {
    if (request.editor == nullptr || request.settings == nullptr || request.scale <= 0) return 0;
    OUTPUTSETTINGS s = *request.settings;
    store_choice(form, s);
    if (s.scale_index == SCALE_FIT_PAGE) s.scale_index = 1;
    if (s.area.is_empty()) return 0;
    const double scale = output_scale(s.scale_index) * request.scale / OUTPUT_DIVISOR;
    const double longest =
        std::max(static_cast<double>(s.area.x2) - s.area.x1, static_cast<double>(s.area.y2) - s.area.y1) *
        scale;
    int32_t resolution = request.scale;
    if (longest > PREVIEW_MAX_SIDE)
        resolution = std::max<int32_t>(1, static_cast<int32_t>(request.scale * PREVIEW_MAX_SIDE / longest));
    BMPDVC device(nullptr, 0, 24, static_cast<int32_t>(s.invert ? 0 : PAPER_WHITE), OUTPUT_DIVISOR,
                  resolution);
    output_render_board(*request.editor, s, device, nullptr);
    const int32_t width = device.page_box.x2 - device.page_box.x1;
    const int32_t height = device.page_box.y2 - device.page_box.y1;
    HBITMAP picture = device.take_bitmap();
    if (picture == nullptr) return 0;
    request.picture = picture;
    request.picture_width = width;
    request.picture_height = height;
    request.drawn_width =
        static_cast<int32_t>(std::lround(static_cast<double>(width) * request.scale / resolution));
    request.drawn_height =
        static_cast<int32_t>(std::lround(static_cast<double>(height) * request.scale / resolution));
    return 1;
}

// The folders the PostScript and DXF devices look for their prologue files in: the program's
// own, then the library path.
std::string prologue_search_path() {
    char program[MAX_PATH] = "", folder[MAX_PATH] = "", library[MAX_PATH] = "";
    GetModuleFileName(nullptr, program, sizeof program);
    if (path_dir(folder, program) == nullptr) folder[0] = '\0';
    style_search_path(library, sizeof library);
    std::string path = folder;
    if (library[0] != '\0') path += std::string(path.empty() ? "" : ";") + library;
    return path;
}

} // namespace

int output_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    OUTPUTSETUP* setup = output_setup_of(form);
    if (setup == nullptr) return 0;
    OUTPUTSETTINGS& settings = setup->settings();
    switch (message) {
    case DM_INITIALISE:
        if (HWND mode = control(form, ID_MODE)) {
            SendMessage(mode, CB_RESETCONTENT, 0, 0);
            for (const char* name : MODE_NAMES)
                SendMessage(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            SendMessage(mode, CB_SETCURSEL, static_cast<WPARAM>(mode_index(settings.mode)), 0);
        }
        if (control(form, ID_LAYERS) != nullptr)
            fill_layers(form, settings, settings.mode);
        else
            show_run(form, settings);
        return 0;
    case DM_BUTTON: {
        const int id = static_cast<int>(wparam);
        if (id == ID_MODE) {
            // The layers chosen so far are kept before the list shows the new mode's.
            store_layers(form, settings);
            fill_layers(form, settings, chosen_mode(form, settings.mode));
        } else if (id == BUTTON_ALL_LAYERS || id == BUTTON_NO_LAYERS) {
            if (control(form, ID_LAYERS) != nullptr)
                select_all(form, id == BUTTON_ALL_LAYERS);
            else
                act_on_run(form, id, false);
            return 1; // the form stays open
        }
        return 0;
    }
    case DM_UPDATEARGS:
        store_choice(form, settings);
        return 0;
    case OUTPUT_PREVIEW_MESSAGE:
        return lparam != 0 ? draw_preview(form, *reinterpret_cast<OUTPUTPREVIEW*>(lparam)) : 0;
    default:
        return 0;
    }
}

int cmd_print(PCBEDITOR& editor) {
    output_print(editor, editor.file_name, output_form_callback);
    return 0; // the design is unchanged
}

int cmd_printer_setup(PCBEDITOR&) {
    printer_setup_command();
    return 0;
}

int cmd_printer_capabilities(PCBEDITOR& editor) {
    MEMSTREAM report;
    std::string printer;
    if (!log_printer_info(report, printer)) {
        internal_error("%s", "Oopps!");
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(report.data()), static_cast<size_t>(report.size()));
    // A viewer of its own, kept open beside the design as long as the user wants; Save As offers
    // the design's name with the extension TXT.
    auto* viewer = new TEXTVIEWER(nullptr, text.c_str(), nullptr,
                                  TEXTVIEWER::CAN_CLOSE | TEXTVIEWER::CAN_SAVE | TEXTVIEWER::CAN_COPY |
                                      TEXTVIEWER::SELF_DELETE);
    viewer->set_title("Printer Capabilities (%s)", printer.c_str());
    char save_name[MAX_PATH] = "";
    if (path_set_ext(save_name, editor.file_name, "TXT") != nullptr)
        viewer->set_save_name(nullptr, save_name);
    viewer->show();
    return 0;
}

int cmd_export_bitmap(PCBEDITOR& editor) {
    output_bitmap(editor, editor.file_name, output_form_callback);
    return 0;
}

int cmd_export_metafile(PCBEDITOR& editor) {
    output_metafile(editor, editor.file_name, output_form_callback);
    return 0;
}

int cmd_export_dxf(PCBEDITOR& editor) {
    output_dxf(editor, editor.file_name, prologue_search_path().c_str(), output_form_callback);
    return 0;
}

int cmd_export_postscript(PCBEDITOR& editor) {
    output_eps(editor, editor.file_name, prologue_search_path().c_str(), output_form_callback);
    return 0;
}

int cmd_plot(PCBEDITOR& editor) {
    output_vector(editor, editor.file_name, prologue_search_path().c_str(), output_form_callback);
    return 0;
}

int cmd_import_bitmap(PCBEDITOR& editor) {
    return bmp_file_import(editor);
}

int cmd_import_dxf(PCBEDITOR& editor) {
    return dxf_file_import(editor);
}

int cmd_design_notes(PCBEDITOR& editor) {
    return edit_design_notes(editor);
}

int cmd_cadcam_output(PCBEDITOR& editor) {
    cadcam_output(editor);
    return 0; // the design is unchanged
}

int cmd_gerber_view(PCBEDITOR& editor) {
    gerber_view(editor, nullptr);
    return 0; // the viewer redraws the design it made itself
}

int cmd_pick_and_place(PCBEDITOR& editor) {
    pick_and_place_file(editor);
    return 0;
}

int cmd_testpoint_file(PCBEDITOR& editor) {
    testpoint_file(editor);
    return 0;
}

int cmd_output_area(PCBEDITOR& editor) {
    if (edit_view == nullptr || edit_track == nullptr) return 0;
    hint_by_id(HINT_OUTPUT_AREA);
    edit_track->set_cursor("BOXENTER", 0);
    edit_track->wait_press();
    BOX box = BOX::empty();
    const int dragged = edit_track->left ? drag_box(box, *edit_view, *edit_track, 0) : 0;
    edit_track->set_cursor(nullptr, 0);
    output_area_set(editor, dragged ? box : BOX::empty());
    status_message("%s", "");
    return 0;
}

int cmd_output_origin(PCBEDITOR& editor) {
    POINT at;
    if (!pick_point(HINT_OUTPUT_ORIGIN, "TARGET", nullptr, at)) return 0;
    return output_origin_set(editor, at);
}
