/*
 * Keeps the rules behind an output set-up form: edits go to a working copy of the job, and store()
 * copies it back once the form is accepted. The printer record is read from the mode block by
 * refresh_printer, and copies and orientation return to the block through write_mode_options, so a
 * write has to come before a refresh that should keep them. state() derives what the controls show
 * from the record and the settings without changing either. For the page preview, preview_request
 * gives the size to draw at, preview_place lays the answer on the paper, and preview_moved turns a
 * dragged image back into a centre.
 */
#include "cam/outputsetup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cam/camhooks.h"
#include "core/registry.h"
#include "forms/commdlghook.h"
#include "layout/layouthooks.h"
#include "layout/msgtext.h"
#include "platform/commdlg.h"
#include "platform/winbase.h"
#include "platform/winuser.h"

namespace {

// Bits of the colour-count choices: 1 bit and the display's depth always, 4 bits above 7 bits,
// 8 bits above 15.
constexpr uint32_t CHOICES_ALWAYS = 0x9, CHOICES_ABOVE_7 = 0xB, CHOICE_8_BITS = 0x4;

// Null for a missing block or one smaller than DEVMODE. A non-null answer holds a lock that the
// caller must release with GlobalUnlock.
DEVMODE* lock_mode(HGLOBAL block) {
    return block != nullptr && GlobalSize(block) >= sizeof(DEVMODE) ? static_cast<DEVMODE*>(GlobalLock(block))
                                                                    : nullptr;
}

} // namespace

uint32_t editor_option_flags = 0;

int run_print_setup_dialog(HGLOBAL* names, HGLOBAL* mode) {
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = GetActiveWindow();
    pd.hDevNames = *names;
    pd.hDevMode = *mode;
    pd.Flags = PD_PRINTSETUP;
    if (!(editor_option_flags & OPTION_PLAIN_DIALOGUES)) {
        pd.Flags |= PD_ENABLESETUPHOOK;
        pd.lpfnSetupHook = commdlghookfn;
    }
    const BOOL chosen = PrintDlg(&pd);
    // The dialogue replaces the blocks it was given when accepted.
    *names = pd.hDevNames;
    *mode = pd.hDevMode;
    return chosen ? 1 : 0;
}

// The job is copied, but the printer's blocks are reached through the caller's own holders, so
// changes to them take effect at once and don't wait for store(). Without a job the form edits
// default settings.
OUTPUTSETUP::OUTPUTSETUP(const OUTPUTSETUPARGS& args)
    : args_(args), job_(args.job), working_(args.job != nullptr ? *args.job : OUTPUTJOB{}),
      names_(args.names), mode_(args.mode) {}

void OUTPUTSETUP::initialise(int display_depth) {
    display_depth_ = display_depth;
    info_ = PRINTERINFO{};
    have_info_ = false;
    // Both flags have to be read before refresh_printer below, which uses always_colour_ to decide
    // whether the colour setting survives.
    always_colour_ = settings_get_bool(nullptr, ALWAYS_COLOUR_SETTING, 0) != 0;
    always_plotter_ = settings_get_bool(nullptr, ALWAYS_PLOTTER_SETTING, 0) != 0;
    if (has_printer() && (*names_ == nullptr || *mode_ == nullptr)) printer_setup_default(names_, mode_);
    refresh_printer();
}

void OUTPUTSETUP::refresh_printer() {
    if (!has_printer()) return;
    // Cleared first so that nothing of the previous printer remains if the read fails.
    info_ = PRINTERINFO{};
    have_info_ = printer_info_read(*names_, *mode_, info_) != 0;
    // A printer on a file port prints to the output file.
    working_.settings.to_file = info_.to_file;
    // A printer of one colour takes no colour output unless that is always offered.
    if (info_.colour_bits == 1 && !always_colour_) working_.settings.colour = 0;
}

int32_t OUTPUTSETUP::depth() const {
    return has_printer() ? info_.colour_bits : display_depth_;
}

OUTPUTSETUP::STATE OUTPUTSETUP::state() const {
    STATE s;
    const OUTPUTSETTINGS& settings = working_.settings;
    if (has_printer()) {
        s.copies_max = std::max(1, info_.max_copies);
        s.copies_enabled = s.copies_max >= 2;
        s.orientation_enabled = info_.can_turn != 0;
        s.page_icon = info_.landscape ? "LANDSCAPE" : "PORTRAIT";
        s.printer_name = info_.device;
        s.to_file_port = info_.to_file != 0;
        if (s.to_file_port && has_file_name_button)
            s.output_name = "(FILE) (" + settings.output_file + ")";
        else
            s.output_name = std::string("(") + info_.port + ")";
        s.printer_info = std::string("(") + (info_.colour_bits == 1 ? "Mono." : "Colour") + " " +
                         (info_.plotter ? "vector" : "bitmap") + " device).";
        // Without a printer the default stays, so inverting is offered.
        s.invert_enabled = !info_.plotter;
    }
    const int32_t d = depth();
    s.colour_enabled = !(has_printer() && info_.colour_bits == 1 && !always_colour_);
    if (d == 0) {
        s.colour_choices = 0;
        s.colour_group_enabled = false;
    } else {
        // Bit n enables choice n: a depth of 4 gives 0x9 (choices 0 and 3), 8 gives 0xB (0, 1 and
        // 3), and 24 gives 0xF, all four. Depth 0 means unknown here and disables the whole group.
        s.colour_choices = d > 7 ? CHOICES_ABOVE_7 : CHOICES_ALWAYS;
        if (d > 15) s.colour_choices |= CHOICE_8_BITS;
    }
    s.plotter_enabled = (has_printer() && info_.plotter) || always_plotter_;
    s.only_shrink_enabled = settings.scale_index == SCALE_FIT_PAGE;
    s.erase_enabled = settings.colour != 0;
    return s;
}

void OUTPUTSETUP::choose_output_file(const std::string& name) {
    if (name.empty()) return;
    working_.settings.output_file = name;
}

void OUTPUTSETUP::write_mode_options() {
    if (!has_printer()) return;
    if (DEVMODE* m = lock_mode(*mode_)) {
        printer_mode_set_options(m, info_);
        GlobalUnlock(*mode_);
    }
}

int OUTPUTSETUP::printer_setup() {
    if (!has_printer()) return 0;
    write_mode_options();
    const int chosen = run_print_setup_dialog(names_, mode_);
    // Read again even after a cancelled dialogue; the copies and orientation written above are in
    // the block by then, so they survive.
    refresh_printer();
    return chosen;
}

void OUTPUTSETUP::set_copies(int32_t copies) {
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs low <= high: with
    // max_copies 0 a request for 5 gives 1. Only the record changes here; the block follows at the
    // next write_mode_options.
    info_.copies = std::clamp(copies, 1, std::max(1, info_.max_copies));
}

void OUTPUTSETUP::set_orientation(int landscape) {
    info_.landscape = landscape != 0;
    // Written before the refresh, which rebuilds the record from the block and would otherwise
    // undo the turn. The refresh then brings the page size and offsets for the new orientation.
    write_mode_options();
    refresh_printer();
}

void OUTPUTSETUP::set_colour(int on) {
    working_.settings.colour = on != 0;
}

void OUTPUTSETUP::set_erase(int on) {
    const bool was = working_.settings.erase_background != 0;
    working_.settings.erase_background = on != 0;
    // Warns only on the change from on to off, not when it was off already.
    if (was && !on) cam_hooks()->warn(message_text(MSG_NO_ERASE_WARNING, ""));
}

void OUTPUTSETUP::set_scale(int32_t index) {
    working_.settings.scale_index = std::clamp(index, 0, SCALE_FIT_PAGE);
}

bool OUTPUTSETUP::toggle_always(int item) {
    // Any item other than MENU_ALWAYS_COLOUR is taken as the plotter one.
    bool& flag = item == MENU_ALWAYS_COLOUR ? always_colour_ : always_plotter_;
    if (!flag) {
        const int question = item == MENU_ALWAYS_COLOUR ? MSG_ASK_ALWAYS_COLOUR : MSG_ASK_ALWAYS_PLOTTER;
        if (!layout_hooks()->ask_question(question, message_text(question, ""))) return false;
    }
    flag = !flag;
    // Switching the colour flag off must also drop colour output on a printer of one colour, which
    // the refresh does.
    refresh_printer();
    return true;
}

void OUTPUTSETUP::set_preview_point(POINT p) {
    preview_point_ = p;
    has_preview_point_ = true;
}

void OUTPUTSETUP::store() {
    write_mode_options();
    settings_set_bool(nullptr, ALWAYS_COLOUR_SETTING, always_colour_);
    settings_set_bool(nullptr, ALWAYS_PLOTTER_SETTING, always_plotter_);
    if (has_printer() && have_info_) {
        OUTPUTSETTINGS& s = working_.settings;
        // The centre is counted from the printable area, not the paper's edge: a page 4960 dots
        // wide with an offset of 100 gives 2480 - 100 = 2380.
        s.has_preview_centre = 1;
        s.preview_centre = has_preview_point_ ? preview_point_
                                              : POINT{info_.page_width / 2 - info_.offset_x,
                                                      info_.page_height / 2 - info_.offset_y};
    }
    // Last, so that the job also receives the centre set above.
    if (job_ != nullptr) *job_ = working_;
}

OUTPUTPREVIEW OUTPUTSETUP::preview_request() const {
    OUTPUTPREVIEW p;
    p.editor = args_.editor;
    // The callback draws from the settings the form is editing.
    p.settings = const_cast<OUTPUTSETTINGS*>(&working_.settings);
    p.scale = 50;
    if (info_.ppi_x > 0 && info_.ppi_y > 0) {
        // 64 bits keep the multiplication by 50 from overflowing. With 4760 printable dots at 600
        // per inch the width is 4760 * 50 / 600 = 396 pixels. Without a resolution the size stays
        // 0.
        const int64_t w = static_cast<int64_t>(info_.page_width) - info_.offset_x - info_.margin_right;
        const int64_t h = static_cast<int64_t>(info_.page_height) - info_.offset_y - info_.margin_bottom;
        p.width = static_cast<int32_t>(w * 50 / info_.ppi_x);
        p.height = static_cast<int32_t>(h * 50 / info_.ppi_y);
    }
    return p;
}

PREVIEWPLACE OUTPUTSETUP::preview_place(const OUTPUTPREVIEW& answer) const {
    PREVIEWPLACE place;
    const OUTPUTSETTINGS& s = working_.settings;
    if (!have_info_ || info_.ppi_x <= 0 || info_.ppi_y <= 0 || answer.scale <= 0 || answer.drawn_width <= 0 ||
        answer.drawn_height <= 0)
        return place;
    // The printable area, as the print job's page.
    const int32_t width = info_.page_width - info_.offset_x - info_.margin_right;
    const int32_t height = info_.page_height - info_.offset_y - info_.margin_bottom;
    // At fit-to-page the callback draws at 1:1, so the factor is applied here; for other scales
    // the drawn size already includes the scale.
    const double fit =
        s.scale_index == SCALE_FIT_PAGE ? output_fit_factor(s, width, height, info_.ppi_x, info_.ppi_y) : 1.0;
    // From preview pixels to printer dots: 100 pixels at scale 50 on a 600 dpi printer give 100 *
    // 600 / 50 = 1200 dots, before the aspect and fit factors.
    const double w =
        static_cast<double>(answer.drawn_width) * info_.ppi_x / answer.scale * s.scale_factor_x * fit;
    const double h =
        static_cast<double>(answer.drawn_height) * info_.ppi_y / answer.scale * s.scale_factor_y * fit;
    // A picture larger than any paper is not placed.
    if (!(w >= 1 && h >= 1 && w < 1e9 && h < 1e9)) return place;
    place.width = static_cast<int32_t>(std::lround(w));
    place.height = static_cast<int32_t>(std::lround(h));
    const POINT centre = has_preview_point_     ? preview_point_
                         : s.has_preview_centre ? s.preview_centre
                                                : POINT{info_.page_width / 2 - info_.offset_x,
                                                        info_.page_height / 2 - info_.offset_y};
    // Adding the offset moves the centre from printable-area to paper coordinates: 2380 + 100 -
    // 1200 / 2 = 1880.
    place.x = static_cast<int32_t>(static_cast<int64_t>(centre.x) + info_.offset_x - place.width / 2);
    place.y = static_cast<int32_t>(static_cast<int64_t>(centre.y) + info_.offset_y - place.height / 2);
    return place;
}

void OUTPUTSETUP::preview_moved(const PREVIEWPLACE& image) {
    if (image.width <= 0 || image.height <= 0) return;
    // The inverse of preview_place, with the same integer halving so that an unmoved image gives
    // back its centre: 1880 + 600 - 100 = 2380.
    set_preview_point(
        POINT{image.x + image.width / 2 - info_.offset_x, image.y + image.height / 2 - info_.offset_y});
}
