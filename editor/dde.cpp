/*
 * Lets other programs drive the editor over DDE. dde_start registers the service; from then on
 * dde_callback receives the transactions and passes their text to dde_execute, dde_poke or
 * dde_request. dde_execute finds the command's row, has an ARGPARSER turn the text into typed
 * slots as the row's format says, and calls the handler. Handlers return nothing: they report
 * failure through fail, whose text stays in last_error, decides the answer and can be requested by
 * the client. The engine object holds the editor, the DDE handles and the flag that keeps a second
 * command out while one runs.
 */
#include "editor/dde.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "core/arcdesc.h"
#include "core/pathutil.h"
#include "core/scanner.h"
#include "core/strfuncs.h"
#include "core/uihooks.h"
#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/packageview.h"
#include "editor/pcbeditor.h"
#include "editor/placemodes.h"
#include "editor/selectorpane.h"
#include "editor/toolbars.h"
#include "layout/component.h"
#include "layout/copperstore.h"
#include "layout/designfile.h"
#include "layout/designstyles.h"
#include "layout/garc.h"
#include "layout/gbezier.h"
#include "layout/gbox.h"
#include "layout/gcircle.h"
#include "layout/gline.h"
#include "layout/graphicobject.h"
#include "layout/gsymbol.h"
#include "layout/libcache.h"
#include "layout/libset.h"
#include "layout/msgtext.h"
#include "layout/objectlist.h"
#include "layout/package.h"
#include "layout/padobject.h"
#include "layout/styletable.h"
#include "layout/symbol.h"
#include "layout/undosnapshot.h"
#include "libman/makepart.h"
#include "output/namedgstyle.h"
#include "platform/ddeml.h"

namespace {

// The parser's messages: the frame ("argument %d: %s") and what each letter expected.
constexpr int MSG_ARGUMENT = 58752;
constexpr int MSG_TEXT_EXPECTED = 58753;
constexpr int MSG_INTEGER_EXPECTED = 58754;
constexpr int MSG_FLAG_EXPECTED = 58755;
constexpr int MSG_COORD_EXPECTED = 58756;
constexpr int MSG_HEX_EXPECTED = 58757;

// A thou is 25.4 micrometres, so one board unit is 10 nanometres. Coordinate arguments are scanned
// with this scale.
constexpr int32_t THOU = 2540; // board units per thou
constexpr int RELEASE_MAJOR = 6, RELEASE_MINOR = 6;

struct ENGINE {
    DWORD instance = 0;
    HSZ service = nullptr;
    HSZ system = nullptr;
    std::string service_name;
    PCBEDITOR* editor = nullptr;
    // The callback changes this before it runs CONNECT or DISCONNECT, so a handler sees the new
    // count.
    int connections = 0;
    bool frame_shown = false;
    bool running_command = false; // a handler of ours runs (it may wait in a nested loop)
};
ENGINE engine;
std::string last_error;

__attribute__((format(printf, 1, 2))) void fail(const char* format, ...) {
    char text[1200];
    va_list args;
    va_start(args, format);
    // Formatting is bounded by the buffer: a longer message is cut to 1199 characters and its NUL.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    last_error = text;
}

void skip_blanks(const char*& p) {
    while (*p == ' ' || *p == '\t')
        ++p;
}

// Behind a value only blanks may come before the comma or the end.
bool at_separator(const char*& p) {
    skip_blanks(p);
    return *p == '\0' || *p == ',';
}

bool read_flag(const char*& p, int32_t& out) {
    const char* start = p;
    while (*p != '\0' && *p != ',' && *p != ' ' && *p != '\t')
        ++p;
    // The whole word up to a blank or comma is compared, in any case: "True" gives 1, while "tr"
    // and "yes" match nothing and fail.
    const std::string word(start, p);
    for (const char* t : {"TRUE", "T", "ON", "1"})
        if (strcasecmp(word.c_str(), t) == 0) return out = 1, at_separator(p);
    for (const char* f : {"FALSE", "F", "OFF", "0"})
        if (strcasecmp(word.c_str(), f) == 0) return out = 0, at_separator(p);
    return false;
}

bool read_integer(const char*& p, int32_t& out) {
    // A dollar sign marks hexadecimal: "$1F" gives 31. Other text is left to scan_int. In both
    // forms anything but blanks before the next comma makes the argument fail.
    if (*p == '$') {
        ++p;
        if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
        uint32_t v = 0;
        if (!scan_hex(p, v)) return false;
        out = static_cast<int32_t>(v);
        return at_separator(p);
    }
    return scan_int(p, out) && at_separator(p);
}

bool read_hex(const char*& p, int32_t& out) {
    // Tested before scan_hex so that an empty argument, a sign or a dollar sign fails here.
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
    uint32_t v = 0;
    if (!scan_hex(p, v)) return false;
    out = static_cast<int32_t>(v);
    return at_separator(p);
}

bool read_text(const char*& p, std::string& out) {
    out.clear();
    if (*p == '"') {
        // Quotes let a text hold commas and keep its outer blanks. There is no escape: the next
        // quote ends the text, so a text cannot contain one.
        const char* end = std::strchr(p + 1, '"');
        if (end == nullptr) return false;
        out.assign(p + 1, end);
        p = end + 1;
        if (!at_separator(p)) return false;
    } else {
        const char* start = p;
        while (*p != '\0' && *p != ',')
            ++p;
        const char* end = p;
        // Only trailing blanks go; inner ones stay, so my board , 5 gives "my board". Nothing left
        // counts as a missing argument, whereas a pair of quotes with nothing between them is
        // accepted as an empty text.
        while (end > start && (end[-1] == ' ' || end[-1] == '\t'))
            --end;
        out.assign(start, end);
        if (out.empty()) return false;
    }
    return out.size() <= ARGPARSER::TEXT_MAX;
}

int expected_message(char letter) {
    switch (letter) {
    case 'S':
        return MSG_TEXT_EXPECTED;
    case 'I':
        return MSG_INTEGER_EXPECTED;
    case 'B':
        return MSG_FLAG_EXPECTED;
    case 'C':
        return MSG_COORD_EXPECTED;
    default:
        return MSG_HEX_EXPECTED;
    }
}

} // namespace

// ---- The argument parser ----

int ARGPARSER::parse(const char* format, const char*& cursor) {
    // Walks the format and the argument text in step, one letter and one comma-separated argument
    // at a time. Earlier results are cleared first, so a slot filled by a previous parse cannot be
    // mistaken for a new one.
    error_.clear();
    for (auto& s : slots_)
        s = std::monostate{};
    for (index_ = 0; format[index_] != '\0' && index_ < SLOTS; ++index_) {
        const char letter = format[index_];
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        // An upper-case letter makes the argument required, a lower-case one optional.
        const bool required = letter == kind;
        skip_blanks(cursor);
        const char* start = cursor;
        bool ok = false;
        int32_t number = 0;
        std::string text;
        switch (kind) {
        case 'B':
            ok = read_flag(cursor, number);
            break;
        case 'C':
            ok = scan_coord(cursor, number, THOU, 1) && at_separator(cursor);
            break;
        case 'H':
            ok = read_hex(cursor, number);
            break;
        case 'I':
            ok = read_integer(cursor, number);
            break;
        case 'S':
            ok = read_text(cursor, text);
            break;
        default:
            ok = true;
            break; // reads nothing
        }
        if (ok && kind == 'S')
            slots_[index_] = std::move(text);
        else if (ok && (kind == 'B' || kind == 'C' || kind == 'H' || kind == 'I'))
            slots_[index_] = number;
        if (!ok) {
            if (required) {
                // The message counts arguments from 1. A required argument that fails ends the
                // parse at once, with the slots before it still filled.
                error_ = message_text(MSG_ARGUMENT, "is", index_ + 1,
                                      message_text(expected_message(kind), "").c_str());
                return 0;
            }
            // An optional argument that does not fit is treated as not given: its slot stays
            // empty, and going back to its start lets the loop below pass over it whole, quotes
            // included.
            cursor = start;
        }
        // On to the next argument.
        while (*cursor != '\0' && *cursor != ',') {
            // A comma between quotes does not separate arguments, so the cursor jumps to the
            // closing quote. Without one it goes to the last character, and the increment below
            // then lands on the NUL and not beyond it.
            if (*cursor == '"') {
                const char* end = std::strchr(cursor + 1, '"');
                cursor = end != nullptr ? end : cursor + std::strlen(cursor) - 1;
            }
            ++cursor;
        }
        if (*cursor == ',') ++cursor;
    }
    // Arguments beyond the last format letter are not looked at and cause no error.
    return 1;
}

int32_t ARGPARSER::number(int slot) const {
    // An empty slot, a text slot and a slot out of range all read as 0, so a handler that has to
    // tell 0 from a missing number must ask given.
    if (slot < 0 || slot >= SLOTS) return 0;
    const int32_t* n = std::get_if<int32_t>(&slots_[slot]);
    return n != nullptr ? *n : 0;
}

const char* ARGPARSER::text(int slot) const {
    if (slot < 0 || slot >= SLOTS) return nullptr;
    // The pointer is into the slot and lasts until the next parse. After a successful parse it is
    // not null for a required S, which is why handlers use such texts untested; an optional one
    // must be checked.
    const std::string* s = std::get_if<std::string>(&slots_[slot]);
    return s != nullptr ? s->c_str() : nullptr;
}

bool ARGPARSER::given(int slot) const {
    return slot >= 0 && slot < SLOTS && !std::holds_alternative<std::monostate>(slots_[slot]);
}

// ---- The commands ----
namespace {

using DDEHANDLER = void (*)(PCBEDITOR& editor, const ARGPARSER& args);

// One row of the command table: the exact name, the ARGPARSER format, the editor command code, the
// handler and the line for HELP. With a null handler the code is left in the editor's command word
// for the editing loop to run.
struct DDECOMMAND {
    const char* name;
    const char* format;
    uint32_t code;
    DDEHANDLER handler;
    const char* help;
};

void on_disconnect(PCBEDITOR& editor, const ARGPARSER&) {
    // A session nobody has seen ends with its last client; a frame the user has seen (even one
    // hidden in the notification area now) stays open.
    if (engine.connections == 0 && !engine.frame_shown) editor.quit = 1;
}

void on_activate(PCBEDITOR&, const ARGPARSER&) {
    HWND frame = main_window();
    if (frame == nullptr) return;
    engine.frame_shown = true;
    // A window of the program's own that keeps the frame disabled (a modeless form) is the one
    // the user works in: the frame comes up behind it.
    HWND popup = IsWindowEnabled(frame) ? nullptr : GetLastActivePopup(frame);
    if (popup != nullptr && popup != frame) {
        // A hidden or minimised frame is made visible without becoming active, since the
        // activation belongs to the popup that keeps it disabled.
        if (!IsWindowVisible(frame) || IsIconic(frame)) ShowWindow(frame, SW_SHOWNOACTIVATE);
        SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetForegroundWindow(popup);
        SetActiveWindow(popup);
        return;
    }
    ShowWindow(frame, SW_SHOWNORMAL);
    SetForegroundWindow(frame);
}

void on_new(PCBEDITOR& editor, const ARGPARSER& args) {
    // Without the flag (or FALSE) the client has chosen to drop the changes; TRUE asks first.
    if (args.number(0) == 0) editor.modified = 0;
    cmd_new_layout(editor);
}

void on_load(PCBEDITOR& editor, const ARGPARSER& args) {
    const char* name = args.text(0);
    // The name is a required argument and so not null. An unreadable file is reported before
    // layout_open_file is called, leaving the present design as it is.
    if (access(name, R_OK) != 0) {
        fail("File not found!");
        return;
    }
    layout_open_file(editor, name, 0);
}

// Whether a save to the name can be written, found without touching the file: the design is
// written beside it first, so the folder must take a new file, and an existing file must be
// writable (it becomes the backup).
bool can_write(const char* name) {
    char path[DOC_PATH_SIZE];
    const char* dot = std::strrchr(name, '.');
    const char* slash = std::strrchr(name, '/');
    // The dot counts as the start of an extension only behind the last slash: in /a.b/board it
    // belongs to the folder. A name already ending in .lyt, in any case, is tested as given;
    // others are tested with the LYT extension.
    if (dot != nullptr && (slash == nullptr || dot > slash) && strcasecmp(dot, ".LYT") == 0)
        str_copy_limited(path, name, sizeof path - 1);
    else
        path_set_ext(path, sizeof path, name, "LYT");
    // A file that does not exist yet passes; only an existing one has to be writable.
    if (access(path, F_OK) == 0 && access(path, W_OK) != 0) return false;
    std::string folder(path);
    // The folder of board.LYT is ".", of /board.LYT it is "/", and of /work/board.LYT it is /work.
    const size_t cut = folder.rfind('/');
    folder = cut == std::string::npos ? std::string(".")
             : cut == 0               ? std::string("/")
                                      : folder.substr(0, cut);
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

void on_save(PCBEDITOR& editor, const ARGPARSER& args) {
    // Without an argument the design is saved under its present name. An empty name, whichever way
    // it came, is refused below.
    std::string name = args.text(0) != nullptr ? args.text(0) : editor.file_name;
    if (name.empty() || !can_write(name.c_str())) {
        fail("Cannot write file '%s'!", name.c_str());
        return;
    }
    layout_save_file(editor, name.c_str());
}

void on_quit(PCBEDITOR& editor, const ARGPARSER& args) {
    // TRUE goes through request_quit; FALSE or no argument sets the quit flag directly and
    // bypasses it.
    if (args.number(0) != 0)
        request_quit(editor);
    else
        editor.quit = 1;
}

void on_setarea(PCBEDITOR& editor, const ARGPARSER& args) {
    // From 1000 thou to 10 metres in board units.
    constexpr int32_t low = 2540000, high = 1000000000;
    BOX& area = editor.work_area;
    const POINT c = area.centre();
    int32_t w = area.x2 - area.x1, h = area.y2 - area.y1;
    // Each dimension is judged alone: one out of range keeps its old value while the other may
    // still change.
    if (args.number(0) >= low && args.number(0) <= high) w = args.number(0);
    if (args.number(1) >= low && args.number(1) <= high) h = args.number(1);
    // The centre stays where it was. The far edge is computed from the near one plus the full
    // size, so an odd size loses nothing to the halving: a width of 7 around 10 runs from 7 to 14.
    area = BOX(c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h);
    editor.set_zoom(0, 0, editor.zoom, 1);
}

// The layer of a graphic placement word (exact case): "TOP" top silk, "BOT" bottom silk; any other
// word is the empty set.
LAYERSET silk_layer(const char* word) {
    if (std::strcmp(word, "TOP") == 0) return LAYERSET(LAYER_TOP_SILK);
    if (std::strcmp(word, "BOT") == 0) return LAYERSET(LAYER_BOTTOM_SILK);
    return LAYERSET(LAYERSET_NONE);
}

// A new object attached to the design as one undo step and painted.
void place_object(PCBEDITOR& editor, LAYOUTOBJECT* object) {
    // Same order as in command_run: the snapshot is begun before the design changes and committed
    // only after the repaint. DDE handlers are not run through command_run, so the steps are
    // needed here.
    layout_undo_checkpoint(editor, UNDO_BEGIN);
    object->attach();
    editor.modified = 1;
    editor.redraw_changes();
    layout_undo_checkpoint(editor, UNDO_COMMIT);
}

// A graphic on the layer the first argument names, in the design's first graphic style.
void place_graphic(PCBEDITOR& editor, const ARGPARSER& args,
                   GOBJECT* (*make)(const ARGPARSER&, const char*)) {
    // The layer is checked before make is called, so a bad word creates no object and opens no
    // undo step.
    const LAYERSET layer = silk_layer(args.text(0));
    if (layer == LAYERSET(LAYERSET_NONE)) {
        fail("Bad layer name: '%s'", args.text(0));
        return;
    }
    // A design without graphic styles gives the object an empty style name.
    NAMEDGSTYLE* style = first_graphic_style();
    place_object(editor, new GRAPHICOBJECT(layer, make(args, style != nullptr ? style->name : "")));
}

// The placement of the arguments from the slot on: x, y, rotation (tenths of a degree), mirror.
TRANSFORM placement_at(const ARGPARSER& args, int slot) {
    // A quarter turn is 900. Rotation and mirror are narrowed to 16 bits, so larger numbers do not
    // survive.
    return TRANSFORM{args.number(slot), args.number(slot + 1), static_cast<int16_t>(args.number(slot + 2)),
                     static_cast<int16_t>(args.number(slot + 3))};
}

// PACKAGE reference, value, package, layer, x, y, rotation, mirror.
void on_package(PCBEDITOR& editor, const ARGPARSER& args) {
    // Package and layer are both settled before the component is created; a failure of either
    // places nothing.
    auto* package = static_cast<PACKAGE*>(package_cache.get(args.text(2), nullptr, 0));
    if (package == nullptr) {
        fail("Package '%s' not found", args.text(2));
        return;
    }
    const LAYERSET layer = silk_layer(args.text(3));
    if (layer == LAYERSET(LAYERSET_NONE)) {
        fail("Bad layer name: '%s'", args.text(3));
        return;
    }
    place_object(editor, new COMPONENT(args.text(0), args.text(1), package, layer, placement_at(args, 4)));
}

// The copper side of a pad's layer word (exact case): "TOP", "BOT", or "ALL" (every copper
// layer, the pad's own layers then coming from its style); any other word is the empty set.
LAYERSET pad_layer(const char* word) {
    if (std::strcmp(word, "TOP") == 0) return LAYERSET(LAYER_TOP_COPPER);
    if (std::strcmp(word, "BOT") == 0) return LAYERSET(LAYER_BOTTOM_COPPER);
    if (std::strcmp(word, "ALL") == 0) return LAYERSET(LAYERSET_ALL_COPPER);
    return LAYERSET(LAYERSET_NONE);
}

// A name of five characters is accepted, one of six refused.
constexpr size_t DDE_PIN_NAME_MAX = 5;

// PAD style, pin name, layer, x, y, rotation, mirror: a free pad with the pin name.
void on_pad(PCBEDITOR& editor, const ARGPARSER& args) {
    const int32_t style = pad_styles.find(args.text(0), -1);
    // The upper limit matters because the style number is handed to the pad as 16 bits.
    if (style < 0 || style > 0xFFFF || pad_styles.pad(style) == nullptr) {
        fail("Pad style not found: '%s'", args.text(0));
        return;
    }
    const LAYERSET layer = pad_layer(args.text(2));
    if (layer == LAYERSET(LAYERSET_NONE)) {
        fail("Bad layer name: '%s'", args.text(2));
        return;
    }
    if (std::strlen(args.text(1)) > DDE_PIN_NAME_MAX) {
        fail("Pin name too long: '%s'", args.text(1));
        return;
    }
    const TRANSFORM at = placement_at(args, 3);
    // Rotation goes in the low half, mirror in the high half: 900 and 1 give 0x00010384. The step
    // through uint16_t keeps a negative rotation out of the mirror half: -900 becomes 0xFC7C and
    // not 0xFFFFFC7C.
    const uint32_t orientation = static_cast<uint16_t>(at.rotation) |
                                 (static_cast<uint32_t>(static_cast<uint16_t>(at.mirror_flags)) << 16);
    auto* pad = new PADOBJECT(layer, at.x, at.y, orientation, static_cast<uint16_t>(style));
    pad->set_name(args.text(1));
    place_object(editor, pad);
}

// SYMBOL name, layer, x, y, rotation, mirror: an instance of a symbol or a marker.
void on_symbol(PCBEDITOR& editor, const ARGPARSER& args) {
    SYMBOL* symbol = find_symbol(args.text(0));
    if (symbol == nullptr) {
        fail("Symbol '%s' not found", args.text(0));
        return;
    }
    const LAYERSET layer = silk_layer(args.text(1));
    if (layer == LAYERSET(LAYERSET_NONE)) {
        fail("Bad layer name: '%s'", args.text(1));
        return;
    }
    place_object(editor, new GRAPHICOBJECT(layer, new GSYMBOL(placement_at(args, 2), symbol)));
}

// Reads x from the slot and y from the one after it, so successive points start two slots apart.
POINT point_at(const ARGPARSER& args, int slot) {
    return POINT{args.number(slot), args.number(slot + 1)};
}

void on_line(PCBEDITOR& editor, const ARGPARSER& args) {
    // Slot 0 is the layer word, hence points from slot 1 on. The make argument is a plain function
    // pointer, so this lambda and its fellows below must capture nothing and get the arguments
    // passed in.
    place_graphic(editor, args, [](const ARGPARSER& a, const char* style) -> GOBJECT* {
        return new GLINE(SEGMENT{point_at(a, 1), point_at(a, 3)}, style);
    });
}

void on_box(PCBEDITOR& editor, const ARGPARSER& args) {
    place_graphic(editor, args, [](const ARGPARSER& a, const char* style) -> GOBJECT* {
        return new GBOX(BOX::from_corners(point_at(a, 1), point_at(a, 3)), style);
    });
}

void on_circle(PCBEDITOR& editor, const ARGPARSER& args) {
    place_graphic(editor, args, [](const ARGPARSER& a, const char* style) -> GOBJECT* {
        return new GCIRCLE(a.number(1), a.number(2), a.number(3), style);
    });
}

void on_arc(PCBEDITOR& editor, const ARGPARSER& args) {
    place_graphic(editor, args, [](const ARGPARSER& a, const char* style) -> GOBJECT* {
        // The eight coordinates fill ARCDESC in the order of its members; changing that order
        // would change the meaning of the command's arguments.
        const ARCDESC arc{a.number(1), a.number(2), a.number(3), a.number(4),
                          a.number(5), a.number(6), a.number(7), a.number(8)};
        return new GARC(arc, style);
    });
}

void on_bezier(PCBEDITOR& editor, const ARGPARSER& args) {
    place_graphic(editor, args, [](const ARGPARSER& a, const char* style) -> GOBJECT* {
        const POINT points[4] = {point_at(a, 1), point_at(a, 3), point_at(a, 5), point_at(a, 7)};
        return new GBEZIER(points, style);
    });
}

void on_tagbox(PCBEDITOR& editor, const ARGPARSER& args) {
    constexpr LAYERSET every_layer{0xFFFFFFFFu};
    const BOX box = BOX::from_corners(point_at(args, 0), point_at(args, 2));
    reset_selector_rotation();
    // The old tags go first, so the result is just what lies in the new box. The old box must be
    // noted for erasing before tag_box is overwritten below. Tagging takes no undo snapshot.
    editor.untag_all();
    editor.change_erase = editor.tag_box;
    object_list.tag_in_box(box, 0xFFFFFFFF, every_layer);
    copper_store.tag_in_area(box, TAG_AREA_TRACKS | TAG_AREA_FREE_PADS, every_layer);
    editor.tag_box = box;
    editor.change_draw = box;
    editor.redraw_changes();
}

// MAKEPKG name, library: a package of the tagged objects stored in the writable package library
// of that name (exact case; "USERPKG" when none is given), without asking for name or library.
void on_makepkg(PCBEDITOR& editor, const ARGPARSER& args) {
    const char* wanted = args.text(1) != nullptr ? args.text(1) : "USERPKG";
    LIBRARY* library = nullptr;
    // Ends at the first library of that name. Only writable libraries are searched, so a read-only
    // one is reported just like a missing one.
    for (int32_t i = 0; i < package_libraries.writable_count() && library == nullptr; ++i)
        if (std::strcmp(package_libraries.writable(i)->name, wanted) == 0)
            library = &package_libraries.writable(i)->library;
    if (library == nullptr) {
        fail("Library '%s' not found or read only", wanted);
        return;
    }
    if (make_package(editor, args.text(0), library) == 0) {
        // Why not (no pins, more than one text) is the error the status bar shows.
        UIHOOKS* ui = ui_hooks();
        const char* why = ui->status_kind() == 'E' ? ui->status_text() : nullptr;
        fail("%s", why != nullptr && why[0] != '\0' ? why : "No package was made from the tagged objects");
    }
}

// ---- The package view of the clients ----

// The window an H argument names: one of this program's windows, else null (a last error says
// so). Windows of other programs are not drawn into.
HWND client_window(const ARGPARSER& args) {
    // Made unsigned before it is widened: a handle of 80000000 would otherwise be sign-extended to
    // a different 64-bit value.
    const auto value = static_cast<uint32_t>(args.number(0));
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
    if (value == 0 || !IsWindow(window)) {
        fail("Window %X is not a window of QUOR", value);
        return nullptr;
    }
    return window;
}

void on_loadpkg(PCBEDITOR&, const ARGPARSER& args) {
    // The package stays in the view that dde_package_view returns; TAGPIN, TAGALLPINS, VIEWPKG and
    // the VIEWPKG requests all work on that view, so a client loads first and then tags or asks.
    if (!dde_package_view().load(args.text(0))) fail("Package '%s' not found.", args.text(0));
}

void on_viewpkg(PCBEDITOR&, const ARGPARSER& args) {
    HWND window = client_window(args);
    if (window == nullptr) return;
    const char* name = args.text(1);
    // "[NONE]" names no package: the view is emptied and nothing is drawn.
    if (name != nullptr && !dde_package_view().load(name) && std::strcmp(name, "[NONE]") != 0)
        fail("Package '%s' not found.", name);
    // Drawn even when the load above failed; the failure still reaches the client through
    // last_error. Without a name the load is skipped.
    dde_package_view().draw(window, name);
}

void on_tagpin(PCBEDITOR&, const ARGPARSER& args) {
    if (!dde_package_view().tag_pin(args.text(0), args.number(1) != 0))
        fail("Pin '%s' not found", args.text(0));
}

void on_tagallpins(PCBEDITOR&, const ARGPARSER& args) {
    dde_package_view().tag_all(args.number(0) != 0);
}

// ---- The package picker ----

// PICKPKG window, name: with a name that package becomes the packages pane's choice (taken into
// the design's cache from the libraries when needed); without one the library browser runs once
// no mouse button is held any more. Its choice is the REQUEST item PICKPKGNAME.
void on_pickpkg(PCBEDITOR& editor, const ARGPARSER& args) {
    LIBPICKER* pane = placement_panes.packages;
    const char* name = args.text(1);
    if (name != nullptr) {
        // A package not in the design yet comes from the libraries into its cache first.
        auto choose = [&] {
            pane->fill(nullptr);
            return pane->select(name, 1) >= 0;
        };
        if (pane == nullptr) {
            fail("Package '%s' not found", name);
            return;
        }
        // Kept as a copy, because choose refills the pane before the old name is needed again.
        const std::string before = pane->current_name() != nullptr ? pane->current_name() : "";
        // Tries the pane as it is first; only on a miss is the package fetched into the cache and
        // the choice tried once more.
        if (!choose() && (package_cache.get(name, nullptr, 0) == nullptr || !choose())) {
            fail("Package '%s' not found", name);
            if (!before.empty()) pane->select(before.c_str(), 0); // the choice stays as it was
        }
        return;
    }
    // The high bit of each state means that the button is down now; the loop ends when all three
    // are up.
    while ((GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON) | GetAsyncKeyState(VK_MBUTTON)) &
           0x8000) {
        MSG m;
        // Messages are still handled during the wait, so another DDE transaction can arrive here;
        // running_command makes dde_execute refuse it. With no message waiting, the loop sleeps 10
        // milliseconds to spare the processor.
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        } else {
            usleep(10000);
        }
    }
    cmd_library_browser(editor);
}

const DDECOMMAND commands[] = {
    {"CONNECT", "I", 0, nullptr, "Client connect notification"},
    {"DISCONNECT", "I", 0, on_disconnect, "Client disconnect notifcation"},
    {"ACTIVATE", "", 0, on_activate, "Set QUOR to foreground."},
    {"NEW", "b", 0x10, on_new, "Reset for new layout."},
    {"LOAD", "S", 0x11, on_load, "Loads a new file."},
    {"SAVE", "s", 0x12, on_save, "Save file to disk."},
    {"QUIT", "b", 0, on_quit, "Quit QUOR session."},
    {"SETAREA", "CC", 0, on_setarea, "Set new board area"},
    {"PACKAGE", "SSSSCCII", 0, on_package, "Places a package on the board"},
    {"PAD", "SSSCCII", 0, on_pad, "Places a pad on the board."},
    {"LINE", "SCCCC", 0, on_line, "Places a line on the board."},
    {"BOX", "SCCCC", 0, on_box, "Places a box on the board."},
    {"CIRCLE", "SCCC", 0, on_circle, "Places a circle on the board."},
    {"ARC", "SCCCCCCCC", 0, on_arc, "Places an elliptic arc on the board."},
    {"BEZIER", "SCCCCCCCC", 0, on_bezier, "Places a bezier arc on the board."},
    {"SYMBOL", "SSCCII", 0, on_symbol, "Places a symbol or marker on the board."},
    {"TAGBOX", "CCCC", 0, on_tagbox, "Tags objects in the specified area."},
    {"DELETE", "", 0x107, nullptr, "Deletes tagged objects."},
    {"MAKEPKG", "Ss", 0, on_makepkg, "Make Package from tagged objects."},
    {"PICKPKG", "Hs", 0, on_pickpkg, "Display Package Library Browser."},
    {"LOADPKG", "S", 0, on_loadpkg, "Load a package for subsequent viewing."},
    {"VIEWPKG", "Hs", 0, on_viewpkg, "Display package in browser window."},
    {"TAGPIN", "SB", 0, on_tagpin, "Set pin tag for package view."},
    {"TAGALLPINS", "B", 0, on_tagallpins, "Set/clear all pin tags for package view."},
};

bool busy(const PCBEDITOR& editor) {
    // True while the editor runs a command of its own or a DDE handler is active, for instance one
    // waiting for the mouse buttons.
    return editor.command_in_progress != 0 || engine.running_command;
}

// The item's first word matches the name (any case); rest is what follows it.
bool item_is(const char* item, const char* name, const char*& rest) {
    const size_t n = std::strlen(name);
    if (strncasecmp(item, name, n) != 0) return false;
    // The name must end at a blank or at the end of the item, so HELPME is not HELP. This also
    // makes the order of the tests in dde_request unimportant.
    if (item[n] != '\0' && item[n] != ' ' && item[n] != '\t') return false;
    rest = item + n;
    return true;
}

std::string text_of(HSZ hsz) {
    char buffer[1100] = "";
    // The buffer starts out empty and bounds the query; a longer string is cut to fit.
    DdeQueryString(engine.instance, hsz, buffer, sizeof buffer, CP_WINANSI);
    return buffer;
}

HDDEDATA dde_callback(UINT type, UINT, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
    if (engine.editor == nullptr) return nullptr;
    PCBEDITOR& editor = *engine.editor;
    char line[32];
    switch (type) {
    case XTYP_CONNECT:
        // For a connect, the first string is the topic. Only "System" is accepted; returning null
        // turns the conversation down.
        if (DdeCmpStringHandles(hsz1, engine.system) != 0) return nullptr;
        ++engine.connections;
        std::snprintf(line, sizeof line, "CONNECT %d", engine.connections);
        // The answer is not used: the conversation is accepted even if the command is refused as
        // busy.
        dde_execute(editor, line);
        return reinterpret_cast<HDDEDATA>(uintptr_t(1));
    case XTYP_DISCONNECT:
        if (engine.connections > 0) --engine.connections;
        std::snprintf(line, sizeof line, "DISCONNECT %d", engine.connections);
        dde_execute(editor, line);
        return nullptr;
    case XTYP_EXECUTE: {
        DWORD size = 0;
        const BYTE* bytes = DdeAccessData(data, &size);
        std::string text(reinterpret_cast<const char*>(bytes), bytes != nullptr ? size : 0);
        DdeUnaccessData(data);
        // The client's data may carry its NUL and bytes behind it; the text is cut at the first
        // NUL. The data was copied into the string before access to it was given up.
        text.resize(std::strlen(text.c_str()));
        return dde_execute(editor, text.c_str()) ? DDE_FACK : nullptr;
    }
    case XTYP_POKE: {
        std::string item = text_of(hsz2);
        // Pokes are all refused, and the item only serves the error message, which this keeps
        // short.
        if (item.size() > 100) item.resize(100);
        return dde_poke(editor, item.c_str()) ? DDE_FACK : nullptr;
    }
    case XTYP_REQUEST: {
        std::string reply;
        if (!dde_request(editor, text_of(hsz2).c_str(), reply)) return nullptr;
        // The size includes the closing NUL that CF_TEXT calls for. The handle is returned to the
        // DDE library and not freed here.
        return DdeCreateDataHandle(engine.instance, reinterpret_cast<const BYTE*>(reply.c_str()),
                                   DWORD(reply.size() + 1), 0, hsz2, CF_TEXT, 0);
    }
    default:
        return nullptr;
    }
}

} // namespace

int dde_execute(PCBEDITOR& editor, const char* text) {
    // Cleared at the start because an empty last_error at the end is what counts as success.
    last_error.clear();
    const char* p = text;
    skip_blanks(p);
    char name[50];
    size_t n = 0;
    // At most 49 characters are taken, leaving room for the NUL. Command names are compared in
    // exact case, unlike the item names of requests.
    while (*p != '\0' && *p != ' ' && *p != '\t' && n < sizeof name - 1)
        name[n++] = *p++;
    name[n] = '\0';
    const DDECOMMAND* row = nullptr;
    for (const DDECOMMAND& c : commands)
        if (std::strcmp(c.name, name) == 0) row = &c;
    if (row == nullptr) {
        fail("Unknown command: '%s'", name);
        return 0;
    }
    // An unknown name is reported even while busy, but arguments are not parsed until the editor
    // is free.
    if (busy(editor)) {
        fail("QUOR is busy!");
        return 0;
    }
    ARGPARSER args;
    if (!args.parse(row->format, p)) {
        fail("Syntax error: %s", args.error().c_str());
        return 0;
    }
    // Set only after all checks, so a refused command leaves the editor's command word alone. With
    // a handler it holds the code during the call: NEW runs with 0x10, LOAD with 0x11.
    editor.command = static_cast<int32_t>(row->code);
    if (row->handler != nullptr) {
        // Guards against reentry while the handler waits in a message loop.
        engine.running_command = true;
        row->handler(editor, args);
        engine.running_command = false;
        // The handler did the command's work: the editing loop must not run it again.
        editor.command = 0;
    }
    return last_error.empty() ? 1 : 0;
}

int dde_poke(PCBEDITOR& editor, const char* item) {
    last_error.clear();
    // The value poked is not read; the client gets a refusal in either case, with the reason in
    // last_error.
    if (busy(editor))
        fail("QUOR is busy!");
    else
        fail("Unknown POKE item: '%s'", item);
    return 0;
}

int dde_request(PCBEDITOR& editor, const char* item, std::string& reply) {
    const char* rest = nullptr;
    // The reply is cleared but last_error is not, since LASTERROR has to return what an earlier
    // command left. Requests are answered while the editor is busy too.
    reply.clear();
    if (item_is(item, "HELP", rest)) {
        reply = "EXECUTE COMMANDS\n----------------\n";
        char line[200];
        for (const DDECOMMAND& c : commands) {
            std::snprintf(line, sizeof line, "%-20s%s\n", c.name, c.help);
            reply += line;
        }
        reply += "\nREQUEST COMMANDS\n----------------\n";
        for (const char* r : {"HELP", "LASTERROR", "FILENAME", "RELEASE", "PKGEXISTS", "VIEWPKGHITTEST",
                              "VIEWPKGPINEXISTS", "PICKPKGNAME"}) {
            reply += r;
            reply += '\n';
        }
        return 1;
    }
    if (item_is(item, "LASTERROR", rest)) {
        reply = last_error;
        return 1;
    }
    if (item_is(item, "FILENAME", rest)) {
        reply = editor.file_name;
        return 1;
    }
    if (item_is(item, "RELEASE", rest)) {
        char line[40];
        // The minor number is padded to two digits, so 6 and 6 read 6.06.
        std::snprintf(line, sizeof line, "QUOR Version %d.%02d", RELEASE_MAJOR, RELEASE_MINOR);
        reply = line;
        return 1;
    }
    if (item_is(item, "VIEWPKGHITTEST", rest)) {
        ARGPARSER args;
        // The rest still starts with the blank behind the name, which the parser skips:
        // VIEWPKGHITTEST 10,20 fills slot 0 with 10 and slot 1 with 20.
        if (!args.parse("II", rest)) {
            fail("Syntax error: %s", args.error().c_str());
            return 0;
        }
        reply = dde_package_view().pin_at(POINT{args.number(0), args.number(1)});
        return 1;
    }
    if (item_is(item, "VIEWPKGPINEXISTS", rest)) {
        ARGPARSER args;
        if (!args.parse("S", rest)) {
            fail("Syntax error: %s", args.error().c_str());
            return 0;
        }
        reply = dde_package_view().has_pin(args.text(0)) ? "TRUE" : "FALSE";
        return 1;
    }
    if (item_is(item, "PICKPKGNAME", rest)) {
        const char* name =
            placement_panes.packages != nullptr ? placement_panes.packages->current_name() : nullptr;
        // No pane and no choice both give an empty reply, and the request still succeeds.
        reply = name != nullptr ? name : "";
        return 1;
    }
    if (item_is(item, "PKGEXISTS", rest)) {
        ARGPARSER args;
        if (!args.parse("S", rest)) {
            fail("Syntax error: %s", args.error().c_str());
            return 0;
        }
        LIBENTRY* entry = nullptr;
        LIBRARY* library = nullptr;
        // Asks the package libraries and not the design's package cache. The entry and library
        // found are needed only as outputs of the call.
        reply = package_libraries.find_entry(args.text(0), &entry, &library) ? "TRUE" : "FALSE";
        return 1;
    }
    // An unknown item is refused without an entry in last_error.
    return 0;
}

const char* dde_last_error() {
    // Points into last_error, so a caller that keeps the text must copy it before the next command
    // or poke.
    return last_error.c_str();
}

// ---- The engine ----

int dde_start(PCBEDITOR& editor) {
    // A second start counts as success and changes nothing: the first editor and service name stay
    // in force.
    if (engine.instance != 0) return 1;
    DWORD instance = 0;
    if (DdeInitialize(&instance, dde_callback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR) return 0;
    engine.instance = instance;
    // Set before the service is registered, because clients can connect from then on and
    // dde_callback turns everything down while the editor is null.
    engine.editor = &editor;
    engine.connections = 0;
    engine.service_name = editor.dde_service;
    engine.service = DdeCreateStringHandle(instance, editor.dde_service, CP_WINANSI);
    engine.system = DdeCreateStringHandle(instance, "System", CP_WINANSI);
    DdeNameService(instance, engine.service, nullptr, DNS_REGISTER);
    return 1;
}

void dde_stop() {
    // Makes a stop without a start, or a second stop, harmless.
    if (engine.instance == 0) return;
    engine.editor = nullptr; // clients still connected are let go without running commands
    DdeNameService(engine.instance, engine.service, nullptr, DNS_UNREGISTER);
    // The string handles belong to the instance, so they are freed before it is uninitialised.
    DdeFreeStringHandle(engine.instance, engine.service);
    DdeFreeStringHandle(engine.instance, engine.system);
    DdeUninitialize(engine.instance);
    // Back to the initial state, with instance 0, so that dde_start can run again. The connection
    // count, the service name and the mark that the frame was shown are lost with it.
    engine = ENGINE{};
}

const char* dde_service_name() {
    return engine.service_name.c_str();
}

void dde_frame_shown() {
    // From here on the last client's disconnect no longer ends the session; the mark is not taken
    // back when the frame is hidden.
    engine.frame_shown = true;
}

int dde_connection_count() {
    return engine.connections;
}
