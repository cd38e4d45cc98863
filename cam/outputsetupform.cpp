// The output set-up forms and the print job's cancel box on the forms toolkit. The form's rules
// are OUTPUTSETUP's; here its controls are filled from it, and what the user does goes back to
// it. The controls are found by their ids (cam/outputsetup.h).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "cam/outputsetup.h"
#include "core/strtable.h"
#include "forms/alert.h"
#include "forms/dmcodes.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/pagepreview.h"
#include "forms/static.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "output/cformat.h"
#include "platform/winctl.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace {

// The form's context menu: being prepared (lParam the menu), and one of its items chosen
// (lParam the item's id).
constexpr UINT CONTEXT_MENU_PREPARE = 0x738, CONTEXT_MENU_COMMAND = 0x73A;
// Posted to itself by a form with a page preview: the information about the preview.
constexpr UINT SHOW_PREVIEW_INFO = WM_APP + 0x50D;

// The order is the contract: a name's position here is the scale_index kept in the settings, and
// "Fit to page" must stay last because load leaves it off by passing a count of 5 when there is no
// printer.
const char* const scale_names[] = {"1:2", "1:1", "3:2", "2:1", "4:1", "Fit to page"};
const char* const resolution_names[] = {"100 dpi", "200 dpi", "300 dpi", "400 dpi", "600 dpi"};
// Pairs the code the print job keeps in plot_dialect with the text shown for it. The combo box
// only knows positions, so load turns a code into a position and read_controls turns it back.
struct DIALECT {
    int16_t code;
    const char* name;
};
const DIALECT dialects[] = {{16, "HPGL"}, {17, "HPGL, centred"}, {18, "MA/DA/CA"}, {19, "AU/AD"}};

// The set-up each open form works on.
std::map<const FORM*, OUTPUTSETUP*>& setups() {
    // The map does not own the set-ups. An entry is made at DM_INITIALISE and erased at
    // DM_TERMINATE, and it points to an object that output_setup_run keeps on its stack while the
    // form is open.
    static std::map<const FORM*, OUTPUTSETUP*> map;
    return map;
}

// Null both for a form without a window and for a template that lacks the control. The helpers
// below accept that, which lets one procedure serve templates with different sets of controls.
HWND item(const FORM* form, int id) {
    return form->hwnd != nullptr ? GetDlgItem(form->hwnd, id) : nullptr;
}

void check(const FORM* form, int id, bool on) {
    if (HWND w = item(form, id)) SendMessage(w, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A missing control reads as unchecked, so a caller that must tell "off" from "not on this form"
// has to ask item() first, as read_controls does.
bool checked(const FORM* form, int id) {
    HWND w = item(form, id);
    return w != nullptr && SendMessage(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void enable(const FORM* form, int id, bool on) {
    if (HWND w = item(form, id)) EnableWindow(w, on ? TRUE : FALSE);
}

void set_text(const FORM* form, int id, const std::string& text) {
    if (HWND w = item(form, id)) SetWindowText(w, text.c_str());
}

std::string text_of(const FORM* form, int id) {
    char buffer[1024] = "";
    if (HWND w = item(form, id)) GetWindowText(w, buffer, sizeof buffer);
    return buffer;
}

// A number of an edit in the C locale; the default when it holds none.
double number_of(const FORM* form, int id, double default_value) {
    const std::string t = text_of(form, id);
    double v = 0;
    const char* first = t.c_str();
    // from_chars does not skip leading blanks itself. It stops at the first character that does
    // not fit, so " 1.5x" gives 1.5, while "abc" or an empty edit gives the default; "inf" parses
    // but is turned away by isfinite.
    while (*first == ' ')
        ++first;
    const auto r = std::from_chars(first, t.c_str() + t.size(), v);
    return r.ec == std::errc() && std::isfinite(v) ? v : default_value;
}

void fill_combo(const FORM* form, int id, const char* const* names, size_t n, int selected) {
    HWND w = item(form, id);
    if (w == nullptr) return;
    SendMessage(w, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < n; ++i)
        SendMessage(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
    SendMessage(w, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The default is returned both when the form has no such combo box and when nothing is selected in
// it.
int combo_choice(const FORM* form, int id, int default_value) {
    HWND w = item(form, id);
    const LRESULT r = w != nullptr ? SendMessage(w, CB_GETCURSEL, 0, 0) : CB_ERR;
    return r == CB_ERR ? default_value : static_cast<int>(r);
}

// Bits per pixel times planes, so a screen with 32 bits and 1 plane gives 32. If no screen context
// can be had, 24 is assumed.
int display_depth() {
    HDC screen = GetDC(nullptr);
    const int depth =
        screen != nullptr ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 24;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return depth;
}

// The controls as the rules make them.
void show_state(const FORM* form, const OUTPUTSETUP& setup) {
    const OUTPUTSETUP::STATE s = setup.state();
    const OUTPUTSETTINGS& settings = setup.settings();
    if (setup.has_printer()) {
        set_text(form, ID_PRINTERNAME, s.printer_name);
        set_text(form, ID_OUTPUTNAME, s.output_name);
        set_text(form, ID_PRINTERINFO, s.printer_info);
        enable(form, ID_COPIES, s.copies_enabled);
        enable(form, ID_ORIENTATION, s.orientation_enabled);
    }
    set_text(form, ID_FILENAME, settings.output_file);
    enable(form, ID_INVERTCBOX, s.invert_enabled);
    enable(form, ID_COLOURCBOX, s.colour_enabled);
    check(form, ID_COLOURCBOX, settings.colour != 0);
    enable(form, ID_COLOURGBOX, s.colour_group_enabled);
    // Bit i of colour_choices allows the i-th button, so a value of 5 (binary 0101) enables the
    // first and third. The four button ids must be consecutive, here and wherever ID_NUMCOLOURS +
    // i is used.
    for (int i = 0; i < 4; ++i)
        enable(form, ID_NUMCOLOURS + i, s.colour_group_enabled && (s.colour_choices & (1u << i)) != 0);
    enable(form, ID_XJPLOTTER, s.plotter_enabled);
    // The box is cleared as well as disabled, because read_controls reads disabled controls too
    // and would otherwise carry the old tick into the settings.
    if (!s.plotter_enabled) check(form, ID_XJPLOTTER, false);
    enable(form, ID_ONLYSHRINK, s.only_shrink_enabled);
    enable(form, ID_ERASEBKGND, s.erase_enabled);
}

// What the printer's record sets: copies, orientation, print to file.
void load_printer(const FORM* form, OUTPUTSETUP& setup) {
    if (!setup.has_printer()) return;
    check(form, ID_ORIENTATION, setup.printer().landscape != 0);
    set_text(form, ID_COPIES, std::to_string(setup.printer().copies));
    check(form, ID_TOFILECBOX, setup.settings().to_file != 0);
}

// The settings into the controls.
void load(const FORM* form, OUTPUTSETUP& setup) {
    OUTPUTSETTINGS& s = setup.settings();
    const OUTPUTJOB& job = setup.job();
    // Without a printer the list is one entry shorter, so an index of SCALE_FIT_PAGE is lowered to
    // the entry before it. Otherwise the selection would lie past the end of the list and the
    // combo box would show nothing.
    fill_combo(form, ID_SCALE, scale_names, setup.has_printer() ? 6 : 5,
               std::min(s.scale_index, setup.has_printer() ? SCALE_FIT_PAGE : SCALE_FIT_PAGE - 1));
    fill_combo(form, ID_RESOLUTION, resolution_names, 5, s.resolution_index);
    const char* dialect_names[4];
    // Position 0 stands when the job's code is not in the table, so an unknown code shows the
    // first name. With the combo box on the form, the next read_controls then writes that first
    // code into the job.
    int dialect = 0;
    for (int i = 0; i < 4; ++i) {
        dialect_names[i] = dialects[i].name;
        if (dialects[i].code == job.plot_dialect) dialect = i;
    }
    fill_combo(form, ID_DIALECT, dialect_names, 4, dialect);
    // The job keeps the pen width in units of 1/2540 of what the edit shows: 762 is shown as 0.3,
    // and read_controls turns 0.3 back into 762 with the same factor. Change both places together.
    set_text(form, ID_PEN, c_format("%.1f", job.plot_pen_width / 2540.0));
    set_text(form, ID_VELOCITY, std::to_string(job.plot_velocity));
    set_text(form, ID_SEGMENTATION, std::to_string(job.plot_segmentation));
    check(form, ID_INVERTCBOX, s.invert != 0);
    check(form, ID_ERASEBKGND, s.erase_background != 0);
    check(form, ID_ROTATION, s.rotate != 0);
    check(form, ID_REFLECTION, s.mirror != 0);
    check(form, ID_ONLYSHRINK, s.only_shrink != 0);
    check(form, ID_TOFILECBOX, s.to_file != 0);
    check(form, ID_XJPLOTTER, s.plotter != 0);
    for (int i = 0; i < 4; ++i)
        check(form, ID_NUMCOLOURS + i, s.colour_index == i);
    set_text(form, ID_XCF, c_format("%g", s.scale_factor_x));
    set_text(form, ID_YCF, c_format("%g", s.scale_factor_y));
    load_printer(form, setup);
}

// The controls into the settings the form works on.
void read_controls(const FORM* form, OUTPUTSETUP& setup) {
    OUTPUTSETTINGS& s = setup.settings();
    OUTPUTJOB& job = setup.job();
    // The field is left alone when the form has no such control, so a template without a box keeps
    // the value the settings came with instead of clearing it.
    const auto flag = [&](int id, int32_t& field) {
        if (item(form, id) != nullptr) field = checked(form, id) ? 1 : 0;
    };
    flag(ID_INVERTCBOX, s.invert);
    flag(ID_ERASEBKGND, s.erase_background);
    flag(ID_ROTATION, s.rotate);
    flag(ID_REFLECTION, s.mirror);
    flag(ID_ONLYSHRINK, s.only_shrink);
    flag(ID_TOFILECBOX, s.to_file);
    flag(ID_XJPLOTTER, s.plotter);
    if (item(form, ID_COLOURCBOX) != nullptr) setup.set_colour(checked(form, ID_COLOURCBOX));
    // If none of the buttons is checked, or the form has none, colour_index keeps its value.
    for (int i = 0; i < 4; ++i)
        if (checked(form, ID_NUMCOLOURS + i)) s.colour_index = i;
    // Passing the present index as the default means that a form without a scale list sets the
    // same scale again.
    setup.set_scale(combo_choice(form, ID_SCALE, s.scale_index));
    s.resolution_index = combo_choice(form, ID_RESOLUTION, s.resolution_index);
    // An edit that is missing or holds no number yields the present factor. A number outside the
    // open range 0 to 1000 is dropped by the tests below, so typing 0 or 1000 leaves the old
    // factor in force.
    const double fx = number_of(form, ID_XCF, s.scale_factor_x),
                 fy = number_of(form, ID_YCF, s.scale_factor_y);
    if (fx > 0 && fx < 1000) s.scale_factor_x = static_cast<float>(fx);
    if (fy > 0 && fy < 1000) s.scale_factor_y = static_cast<float>(fy);
    if (item(form, ID_COPIES) != nullptr)
        setup.set_copies(static_cast<int32_t>(number_of(form, ID_COPIES, setup.printer().copies)));
    // The dialect combo box stands for the whole plotter group: without it the pen, velocity and
    // segmentation edits are not read and the job keeps its values.
    if (item(form, ID_DIALECT) != nullptr) {
        // The clamp keeps the position inside the four-entry table whatever the combo box returns.
        job.plot_dialect = dialects[std::clamp(combo_choice(form, ID_DIALECT, 0), 0, 3)].code;
        const double pen = number_of(form, ID_PEN, job.plot_pen_width / 2540.0);
        // A pen width out of range is ignored and the old one kept, unlike velocity and
        // segmentation below, which are pulled to the nearest limit: a velocity of 2500 becomes
        // 1000. Rounding rather than truncating keeps a width such as 0.3 from losing a unit when
        // the product falls just under a whole number.
        if (pen > 0 && pen < 1000) job.plot_pen_width = static_cast<int32_t>(std::lround(pen * 2540));
        job.plot_velocity =
            static_cast<int32_t>(std::clamp(number_of(form, ID_VELOCITY, job.plot_velocity), -1.0, 1000.0));
        job.plot_segmentation = static_cast<int32_t>(
            std::clamp(number_of(form, ID_SEGMENTATION, job.plot_segmentation), 0.0, 1000.0));
    }
}

// Null when the form has no control named PREVIEW or when that control is of another class; the
// callers take this to mean a form without a preview.
PAGEPREVIEW* preview_of(const FORM* form) {
    return dynamic_cast<PAGEPREVIEW*>(form->control_by_name("PREVIEW"));
}

PREVIEWPLACE image_of(const PAGEPREVIEW& preview) {
    return PREVIEWPLACE{preview.image_x, preview.image_y, preview.image_width, preview.image_height};
}

// The printer's paper in PREVIEW and its orientation in PAGEICON; without a printer that tells its
// page the preview shows that none is available.
void show_page(const FORM* form, const OUTPUTSETUP& setup) {
    if (auto* icon = dynamic_cast<STATIC*>(form->control_by_id(ID_PAGEICON));
        icon != nullptr && setup.has_printer())
        icon->set_icon(LoadIcon(strtable_module(), setup.state().page_icon));
    PAGEPREVIEW* preview = preview_of(form);
    if (preview == nullptr) return;
    const PRINTERINFO& info = setup.printer();
    // Resolution and page size must all be positive before they reach the preview.
    const bool known = setup.has_printer() && info.ppi_x > 0 && info.ppi_y > 0 && info.page_width > 0 &&
                       info.page_height > 0;
    if (known) {
        preview->set_resolution(info.ppi_x, info.ppi_y);
        preview->set_page(info.page_width, info.page_height, info.offset_x, info.offset_y, info.margin_right,
                          info.margin_bottom);
    }
    // The window's enabled state doubles as the record of whether the page is known: draw_preview
    // and store test it and leave a disabled preview alone. So show_page has to run before
    // draw_preview whenever the printer changes.
    if (preview->hwnd != nullptr) EnableWindow(preview->hwnd, known ? TRUE : FALSE);
}

// The board as the controls now say, drawn by the render callback and laid on the paper where
// the print job will put it.
void draw_preview(const FORM* form, OUTPUTSETUP& setup) {
    PAGEPREVIEW* preview = preview_of(form);
    if (preview == nullptr || preview->hwnd == nullptr || !IsWindowEnabled(preview->hwnd)) return;
    // The settings must match the controls before the request is made, since the request and the
    // render callback work from the settings. This also means that a setting changed in code but
    // not shown in its control is overwritten here.
    read_controls(form, setup);
    OUTPUTPREVIEW request = setup.preview_request();
    const int answer = setup.args().render != nullptr
                           ? setup.args().render(const_cast<FORM*>(form), OUTPUT_PREVIEW_MESSAGE, 0,
                                                 reinterpret_cast<LPARAM>(&request))
                           : 0;
    // Only an answer of 1 counts as drawn. Any other leaves an empty place of width 0, which sends
    // the code to the branch that clears the preview.
    const PREVIEWPLACE place = answer == 1 ? setup.preview_place(request) : PREVIEWPLACE{};
    // A picture that can be placed is handed to the preview and not deleted here. One that came
    // back without a usable place goes to nobody, so the other branch deletes it before clearing
    // the image.
    if (request.picture != nullptr && place.width > 0) {
        preview->set_image(request.picture, request.picture_width, request.picture_height);
        preview->set_image_size(place.width, place.height, place.x, place.y);
    } else {
        if (request.picture != nullptr) DeleteObject(request.picture);
        preview->set_image(nullptr, 0, 0);
        preview->set_image_size(0, 0, -1, -1);
    }
    InvalidateRect(preview->hwnd, nullptr, TRUE);
}

// The controls into the settings, and the job given them (the form was accepted).
void store(const FORM* form, OUTPUTSETUP& setup) {
    // The controls are read first and the preview's position second, so that the position is
    // applied to the final scale and rotation; setup.store() must come last, as it passes the
    // result on.
    read_controls(form, setup);
    // What the preview shows is what prints: the board's centre where the image lies.
    if (PAGEPREVIEW* preview = preview_of(form))
        if (preview->hwnd != nullptr && IsWindowEnabled(preview->hwnd) && preview->image() != nullptr)
            setup.preview_moved(image_of(*preview));
    setup.store();
}

// A file button: the save selector titled with the form's title and " To".
void choose_file(const FORM* form, OUTPUTSETUP& setup) {
    char title[256] = "";
    if (form->hwnd != nullptr) GetWindowText(form->hwnd, title, sizeof title);
    char path[1024];
    // The buffer works both ways: it goes in holding the present file name, cut to 1023 characters
    // if longer, and comes back with the chosen one. If the selector returns false, the set-up is
    // not touched.
    std::snprintf(path, sizeof path, "%s", setup.settings().output_file.c_str());
    const std::string heading = std::string(title) + " To";
    if (layout_hooks()->choose_file(1, heading.c_str(), setup.args().filter, path,
                                    static_cast<int>(sizeof path), nullptr))
        setup.choose_output_file(path);
}

// DM_INITIALISE ties the form to its set-up; every other message looks that set-up up again,
// applies the change through OUTPUTSETUP and then refreshes the controls with show_state. The
// settings follow the controls as the user works, but the job is only given them at DM_UPDATEARGS.
int output_setup_form_proc(FORM* form, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == DM_INITIALISE) {
        // The title of a form whose caption takes it comes first.
        const FORMARGLIST rest = form->args.remaining();
        // A text counts as the title only if something follows it. With the arguments ("Print",
        // set-up) the title is taken and dropped here; with the set-up alone nothing is skipped.
        if (rest.count > 1 && rest.items[0].kind == FORMARGKIND::TEXT) {
            const char* title = nullptr;
            form->args.take_text(title, "the title");
        }
        FORMVARIABLE v;
        if (!form->args.take_variable(v, sizeof(OUTPUTSETUP), "the output set-up")) return 3;
        auto* setup = static_cast<OUTPUTSETUP*>(v.pointer);
        // Entered before the render callback is first called, so that the callback can already
        // find the set-up with output_setup_of.
        setups()[form] = setup;
        if (setup->args().render != nullptr) setup->args().render(form, DM_INITIALISE, 0, 0);
        setup->initialise(display_depth());
        setup->has_file_name_button = item(form, BUTTON_FILE_NAME) != nullptr;
        // The order of these four calls matters. draw_preview reads the controls back into the
        // settings, so load must have filled them, and it draws only in an enabled preview window,
        // which show_page decides.
        load(form, *setup);
        show_state(form, *setup);
        show_page(form, *setup);
        draw_preview(form, *setup);
        // Posted rather than called, so the message box appears from the message loop after
        // initialisation has returned and does not hold it up.
        if (preview_of(form) != nullptr && form->hwnd != nullptr)
            PostMessage(form->hwnd, SHOW_PREVIEW_INFO, 0, 0);
        return 0;
    }
    // Messages that arrive before DM_INITIALISE or after DM_TERMINATE have no set-up to work on
    // and are answered with 0.
    const auto found = setups().find(form);
    if (found == setups().end()) return 0;
    OUTPUTSETUP& setup = *found->second;
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wparam), code = HIWORD(wparam);
        if (id == BUTTON_FILE || id == BUTTON_FILE_NAME) {
            choose_file(form, setup);
            show_state(form, setup);
            return 1;
        }
        if (id == BUTTON_PRINTER_SETUP) {
            setup.printer_setup();
            // The printer's controls must be reloaded before draw_preview, whose read_controls
            // would otherwise write the old number of copies and the old print-to-file tick over
            // what the printer dialogue has just set.
            load_printer(form, setup);
            show_state(form, setup);
            show_page(form, setup);
            draw_preview(form, setup);
            return 1;
        }
        // OK and Cancel are left to the form itself; accepted settings are stored later, when
        // DM_UPDATEARGS arrives.
        if (id == IDOK || id == IDCANCEL) return 0;
        // The aspect factors are taken when the user leaves their edit.
        if ((id == ID_XCF || id == ID_YCF) && code == EN_KILLFOCUS) {
            draw_preview(form, setup);
            return 0;
        }
        // Only what the user does: texts set by the form itself report changes too.
        if (code != BN_CLICKED && code != CBN_SELCHANGE && code != LBN_SELCHANGE) return 0;
        int answer = 0;
        if (id == ID_ORIENTATION) {
            setup.set_orientation(checked(form, id));
            show_page(form, setup);
        } else if (id == ID_COLOURCBOX) {
            setup.set_colour(checked(form, id));
        } else if (id == ID_ERASEBKGND) {
            setup.set_erase(checked(form, id));
        } else if (id == ID_SCALE && code == CBN_SELCHANGE) {
            setup.set_scale(combo_choice(form, id, setup.settings().scale_index));
        } else {
            // The editor's own controls, and every other change, go to the render callback.
            answer = setup.args().render != nullptr
                         ? setup.args().render(form, DM_BUTTON, static_cast<WPARAM>(id), code)
                         : 0;
            // The callback may have changed scale_index, so the list is made to show it before
            // draw_preview reads the list back; without this the old choice would return.
            // CB_SETCURSEL sends no CBN_SELCHANGE, so this does not come round again. An answer of
            // 2 skips both this and the redraw.
            if (answer != 2 && item(form, ID_SCALE) != nullptr)
                SendMessage(item(form, ID_SCALE), CB_SETCURSEL,
                            static_cast<WPARAM>(setup.settings().scale_index), 0);
        }
        show_state(form, setup);
        if (answer != 2) draw_preview(form, setup);
        // A button of the editor's (its layer buttons) acts without closing the form.
        return answer == 1 && id >= 1 && id <= 255 ? 1 : 0;
    }
    case DM_PREVIEWMOVED:
        // The preview reports that its image was moved; the new place is taken from the control's
        // own fields, not from the message's parameters.
        if (PAGEPREVIEW* preview = preview_of(form)) setup.preview_moved(image_of(*preview));
        return 0;
    case SHOW_PREVIEW_INFO:
        alert_info_id(MSG_PREVIEW_INFO);
        return 1;
    case CONTEXT_MENU_PREPARE: {
        HMENU menu = reinterpret_cast<HMENU>(lparam);
        // Both items concern the printer, so a form without one adds nothing to the menu.
        if (menu == nullptr || !setup.has_printer()) return 0;
        AppendMenu(menu, MF_STRING | (setup.always(MENU_ALWAYS_COLOUR) ? MF_CHECKED : 0), MENU_ALWAYS_COLOUR,
                   "Always Enable Printer &Colour");
        AppendMenu(menu, MF_STRING | (setup.always(MENU_ALWAYS_PLOTTER) ? MF_CHECKED : 0),
                   MENU_ALWAYS_PLOTTER, "Always Enable &Plotter");
        return 1;
    }
    case CONTEXT_MENU_COMMAND:
        if (lparam == MENU_ALWAYS_COLOUR || lparam == MENU_ALWAYS_PLOTTER) {
            setup.toggle_always(static_cast<int>(lparam));
            // The two switches bear on which controls the rules enable, so the form is refreshed
            // at once.
            show_state(form, setup);
            return 1;
        }
        return 0;
    case DM_UPDATEARGS:
        // The editor stores its own controls into the settings first; the job takes them all.
        if (setup.args().render != nullptr) setup.args().render(form, DM_UPDATEARGS, 0, 0);
        store(form, setup);
        return 0;
    case DM_TERMINATE:
        // The entry must go before output_setup_run returns and its set-up with it; a stale one
        // would leave a dangling pointer that a later form at the same address could pick up.
        setups().erase(found);
        return 0;
    default:
        return 0;
    }
}

void register_callbacks() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* name : {"OP_PRINT", "OP_BITMAP", "OP_METAFILE", "OP_SPECIAL", "OP_VECTOR"})
        register_form_callback(name, output_setup_form_proc);
}

// ---- The cancel box ----

std::unique_ptr<FORM>& cancel_box() {
    // Owns the one cancel box of the program; null means that none is open.
    static std::unique_ptr<FORM> box;
    return box;
}

// Pressing Cancel only raises the print_cancelled flag. The box stays open until
// close_print_cancel_box is called.
int cancel_box_proc(FORM*, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) {
        print_cancelled = 1;
        return 1;
    }
    return 0;
}

} // namespace

// Gives null for a form that is not a set-up form, has not been initialised or has been
// terminated. The pointer is borrowed and is good only while the form is open.
OUTPUTSETUP* output_setup_of(const FORM* form) {
    const auto found = setups().find(form);
    return found != setups().end() ? found->second : nullptr;
}

// Returns 1 only when the form was closed with OK. Cancelling, a missing template and a form that
// gave no result all return 0.
int output_setup_run(const OUTPUTSETUPARGS& args) {
    if (args.template_name == nullptr || !form_template_exists(args.template_name)) return 0;
    register_callbacks();
    // Any template the command names is run as a set-up form.
    register_form_callback(args.template_name, output_setup_form_proc);
    // Lives on the stack for the whole of the form_open call below, which is given its address;
    // the form procedure works on this very object, not on a copy.
    OUTPUTSETUP setup(args);
    // The title goes in front of the set-up only when there is one, which is the order
    // DM_INITIALISE expects.
    const FORMOPENED opened = args.title != nullptr ? form_open(args.template_name, args.title, &setup)
                                                    : form_open(args.template_name, &setup);
    return opened.result != nullptr && opened.result->result == IDOK ? 1 : 0;
}

void open_print_cancel_box(const std::string& text) {
    // Closing any earlier box first keeps it to one at a time.
    close_print_cancel_box();
    if (!form_template_exists("PRINTMSG")) return;
    register_form_callback("PRINTMSG", cancel_box_proc);
    FORMOPENED opened = form_open("PRINTMSG");
    if (opened.form == nullptr) return;
    // Shown modeless, so that control returns here and the print job can go on while the box is
    // up. If showing fails, the form is released with the local result and no box is recorded.
    if (!opened.form->show(SHOW_MODELESS, FORMARGLIST{})) return;
    // Ownership must move to cancel_box() before the text is set, because set_print_cancel_text
    // writes to the box held there and does nothing if there is none.
    cancel_box() = std::move(opened.form);
    set_print_cancel_text(text);
}

void set_print_cancel_text(const std::string& text) {
    if (cancel_box() != nullptr) set_text(cancel_box().get(), ID_CANCEL_TEXT, text);
}

void close_print_cancel_box() {
    if (cancel_box() == nullptr) return;
    // The form is closed while the object still exists, and only then destroyed. Calling this with
    // no box open is harmless.
    cancel_box()->close();
    cancel_box().reset();
}
