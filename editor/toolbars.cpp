/*
 * Builds the editor's tool bars, docks them in the frame and turns clicks and keys on them into
 * command codes. The plain bars come from a table; the mode and orientation bars add a state of
 * their own and override how a press is handled. A click reaches handle_message as WM_COMMAND and
 * goes on to pressed, which leaves a code in pending until a poll function takes it.
 * create_toolbars must run before dock_toolbars, and between creation and destruction the bars are
 * reached through the global pointers, which are null otherwise.
 */
#include "editor/toolbars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/strtable.h"
#include "core/usermsg.h"
#include "editor/framewindow.h"
#include "editor/keymap.h"
#include "editor/pcbeditor.h"
#include "editor/rebarhost.h"
#include "forms/numedit.h"
#include "forms/toolkit.h"
#include "platform/winctl.h"
#include "platform/winres.h"
#include "view/inputstep.h"

// Set by create_toolbars and cleared by destroy_toolbars. The functions at the end of the file
// test them for null, so the rest of the editor can call those with no bars present.
TOOLBAR* file_toolbar = nullptr;
TOOLBAR* view_toolbar = nullptr;
TOOLBAR* edit_toolbar = nullptr;
TOOLBAR* layout_toolbar = nullptr;
TOOLBAR* selector_toolbar = nullptr;
MODETOOLBAR* mode_toolbar = nullptr;
ORIENTATIONTOOLBAR* orientation_toolbar = nullptr;

namespace {

constexpr int IMAGE_WIDTH = 16, IMAGE_GROW = 40;
// Pixels of this light grey in a bitmap strip become transparent when the strip is loaded as an
// image list.
constexpr COLORREF IMAGE_MASK = 0xC0C0C0;
// The least width of the angle edit in pixels, used when the measured text comes out narrower.
constexpr int ANGLE_EDIT_WIDTH_MIN = 24;

// The Mode tool bar's value while there is no bar (before start-up and in tests without one).
int32_t mode_value = 0;

// Makes the record of an enabled button. The zeroed start leaves it without text or extra data.
TBBUTTON button(int image, int id, BYTE style = BTNS_BUTTON) {
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = id;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = style;
    return b;
}

// A separator may carry an id, which lets its place be found later with TB_COMMANDTOINDEX; the
// orientation bar uses this for its angle edit. has_button leaves separators out even when they
// have an id.
TBBUTTON separator(int id = 0) {
    TBBUTTON b{};
    b.idCommand = id;
    b.fsStyle = BTNS_SEP;
    return b;
}

// The plain bars: title, bitmap strip and buttons (image index, command; -1 a separator).
struct PLAINBAR {
    int id;
    const char* title;
    const char* bitmap;
    // Listed in the order shown. The first number picks the picture from the strip, the second is
    // the command code and also the button's id.
    std::vector<std::pair<int, int>> buttons;
};

// The order must match the array of pointers in create_toolbars, which pairs the two by index.
// Swapping two entries here would put one bar's buttons behind another bar's pointer.
const PLAINBAR plain_bars[] = {
    {FILE_TOOLBAR_ID,
     "File Toolbar",
     "ATB_FILE",
     {{0, 0x10}, {1, 0x11}, {2, 0x12}, {-1, 0}, {3, 0x20}, {4, 0x2e}, {-1, 0}, {5, 0x2b}, {6, 0x17}}},
    {VIEW_TOOLBAR_ID,
     "View Toolbar",
     "ATB_VIEW",
     {{0, 0x3d},
      {1, 0x3e},
      {2, 0x3f},
      {3, 0x3c},
      {4, 0xc0},
      {-1, 0},
      {5, 0x30},
      {6, 0x31},
      {7, 0x32},
      {-1, 0},
      {8, 0x34},
      {9, 0x35},
      {10, 0x37},
      {11, 0x33}}},
    {EDIT_TOOLBAR_ID,
     "Edit Toolbar",
     "ATB_EDIT",
     {{0, 0x41},
      {1, 0x52},
      {-1, 0},
      {2, 0x105},
      {3, 0x106},
      {4, 0x107},
      {5, 0x108},
      {-1, 0},
      {6, 0x53},
      {7, 0x51},
      {8, 0x38}}},
    {LAYOUT_TOOLBAR_ID,
     "Layout Toolbar",
     "ATB_LAYOUT",
     {{0, 0x60}, {1, 0x61}, {2, 0x62}, {3, 0x63}, {4, 0x64}, {-1, 0}, {5, 0x69}, {6, 0x65}, {7, 0x42}}},
    // Choosing objects: search and tag by name, again, by rules; which kinds tagging takes.
    {SELECTOR_TOOLBAR_ID,
     "Object Selector Toolbar",
     "ATB_OBJSEL",
     {{0, 0x70}, {1, 0x71}, {2, 0x72}, {-1, 0}, {3, 0x51}}},
};

// Turns a table entry into the records the control takes; an image number below 0 makes a
// separator and its command is ignored.
std::vector<TBBUTTON> records_of(const PLAINBAR& bar) {
    std::vector<TBBUTTON> out;
    for (const auto& [image, id] : bar.buttons)
        out.push_back(image < 0 ? separator() : button(image, id));
    return out;
}

// Switches of the Layout tool bar shown pressed while on (0x64: automatic naming).
constexpr int AUTOMATIC_NAMING_BUTTON = 0x64;

// The groups of the Mode tool bar: placement and routing, pads, graphics.
const std::vector<uint16_t> mode_masks = {0x00FF, 0x00FF, 0x01FF};

// The font of the angle edit, made at the first call and then shared. It is kept because a window
// given a font with WM_SETFONT goes on using the same handle.
HFONT angle_font() {
    static HFONT font = nullptr;
    if (font == nullptr) {
        LOGFONT lf{};
        HDC dc = GetDC(nullptr);
        // 8 points in pixels, rounded by adding half of 72: at 96 dots per inch (8 * 96 + 36) / 72
        // = 11. The minus sign asks for the height of the characters and not of the whole cell.
        lf.lfHeight = -(8 * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72;
        ReleaseDC(nullptr, dc);
        // The structure was zeroed, so copying at most one character less than the array holds
        // leaves a terminating zero.
        std::strncpy(lf.lfFaceName, "MS Sans Serif", sizeof lf.lfFaceName - 1);
        font = CreateFontIndirect(&lf);
    }
    return font;
}

} // namespace

// ---- TOOLBAR ----

TOOLBAR::TOOLBAR(HWND parent, int id, const char* bar_title, const char* bitmap)
    : CHILDWINDOW(parent, id, 24, 24, 1), title(bar_title != nullptr ? bar_title : "") {
    // Without a resource module or a strip name no image list is loaded, and the bar still gets
    // its control.
    HMODULE resources = strtable_module();
    if (resources != nullptr && bitmap != nullptr)
        images = ImageList_LoadImage(resources, bitmap, IMAGE_WIDTH, IMAGE_GROW, IMAGE_MASK, IMAGE_BITMAP,
                                     LR_CREATEDIBSECTION);
    SetWindowText(hwnd, title.c_str());
    // The bar starts as an empty row. Its buttons come with set_buttons, and dock builds the
    // control again in the direction of the host.
    build_control(false);
}

// The control goes before its image list, since it draws from the list while it exists and does
// not free it. IsWindow covers a control that has already gone with its parent.
TOOLBAR::~TOOLBAR() {
    if (control != nullptr && IsWindow(control)) DestroyWindow(control);
    control = nullptr;
    if (images != nullptr) ImageList_Destroy(images);
    images = nullptr;
}

// Makes the tool bar control afresh, as a row or a column. records_ is what carries the buttons
// across: the current states are read back into it, the old control is destroyed and the new one
// is filled from it. Any handle or rectangle taken from the old control is invalid afterwards.
void TOOLBAR::build_control(bool vertical) {
    // The buttons keep their states across the rebuild.
    for (TBBUTTON& b : records_)
        if (control != nullptr && !(b.fsStyle & BTNS_SEP))
            b.fsState = static_cast<BYTE>(SendMessage(control, TB_GETSTATE, b.idCommand, 0));
    if (control != nullptr) DestroyWindow(control);
    // The control must neither size nor place itself, because fit does both. CCS_VERT is also what
    // fit reads later to tell a column from a row.
    const DWORD style = WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN |
                        TBSTYLE_FLAT | (vertical ? CCS_VERT : 0);
    control =
        CreateWindowEx(0, TOOLBARCLASSNAME, "", style, 0, 0, 10, 10, hwnd,
                       reinterpret_cast<HMENU>(static_cast<intptr_t>(TOOLBAR_CONTROL_ID)), nullptr, nullptr);
    if (control == nullptr) return;
    // The control has to know the size of a button record before any button is added, and the
    // bitmap size has to be set before then too.
    SendMessage(control, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessage(control, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 15));
    SendMessage(control, TB_SETPADDING, 0, MAKELPARAM(5, 6));
    // No text rows, so the buttons show just their pictures.
    SendMessage(control, TB_SETMAXTEXTROWS, 0, 0);
    SendMessage(control, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    if (!records_.empty())
        SendMessage(control, TB_ADDBUTTONS, records_.size(), reinterpret_cast<LPARAM>(records_.data()));
    SendMessage(control, TB_AUTOSIZE, 0, 0);
}

// Replaces all buttons. The records are copied, so the caller's array may go afterwards, and a
// count of 0 or less empties the bar.
void TOOLBAR::set_buttons(const TBBUTTON* records, int count) {
    records_.assign(records, records + (count > 0 ? count : 0));
    if (control != nullptr) {
        // Deletes the first button until none is left, since the later ones move up each time.
        while (SendMessage(control, TB_BUTTONCOUNT, 0, 0) > 0)
            SendMessage(control, TB_DELETEBUTTON, 0, 0);
        if (!records_.empty())
            SendMessage(control, TB_ADDBUTTONS, records_.size(), reinterpret_cast<LPARAM>(records_.data()));
        SendMessage(control, TB_AUTOSIZE, 0, 0);
    }
    fit();
}

// With an id list, a button is enabled when its id is in the list and state is ignored. With a
// null list every button takes state. The change goes to the control; records_ picks it up at the
// next rebuild.
void TOOLBAR::enable_list(const uint32_t* ids, int count, int state) {
    for (const TBBUTTON& b : records_) {
        if (b.fsStyle & BTNS_SEP) continue;
        bool on = state != 0;
        if (ids != nullptr) {
            on = false;
            for (int i = 0; i < count; ++i)
                if (ids[i] == static_cast<uint32_t>(b.idCommand)) on = true;
        }
        SendMessage(control, TB_ENABLEBUTTON, b.idCommand, MAKELPARAM(on ? 1 : 0, 0));
    }
}

// Sizes the control and the bar's window around the buttons: lengths add up along the bar and the
// largest size counts across it. Three buttons of 23 by 22 in a row give a width of 69 + 2 = 71
// and a height of 22 + 1 = 23.
void TOOLBAR::fit() {
    if (control == nullptr) return;
    const bool vertical = (GetWindowLong(control, GWL_STYLE) & CCS_VERT) != 0;
    int32_t along = 0, across = 0;
    const int n = static_cast<int>(SendMessage(control, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        RECT r{0, 0, 0, 0};
        SendMessage(control, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        const int32_t w = r.right - r.left, h = r.bottom - r.top;
        if (vertical) {
            along += h;
            if (w > across) across = w;
        } else {
            along += w;
            if (h > across) across = h;
        }
    }
    if (vertical) {
        width = across + 2;
        height = along + 2;
    } else {
        width = along + 2;
        height = across + 1;
    }
    SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Comes last because the orientation bar places its edit by the button rectangles and by
    // width, which must be up to date.
    place_children();
}

// Does nothing for a bar that already has a host; to move one, its band must be removed and host
// cleared first. The control is rebuilt and fitted before the base class docks it, so the host is
// given the size for its own direction.
void TOOLBAR::dock(REBARHOST& target, int position) {
    if (host != nullptr) return;
    build_control(target.vertical());
    fit();
    CHILDWINDOW::dock(target, position);
}

bool TOOLBAR::has_button(int id) const {
    for (const TBBUTTON& b : records_)
        if (b.idCommand == id && !(b.fsStyle & BTNS_SEP)) return true;
    return false;
}

bool TOOLBAR::button_enabled(int id) const {
    return has_button(id) && SendMessage(control, TB_ISBUTTONENABLED, id, 0) != 0;
}

bool TOOLBAR::button_checked(int id) const {
    return has_button(id) && SendMessage(control, TB_ISBUTTONCHECKED, id, 0) != 0;
}

// An id without a button is ignored, so callers may pass a code that this bar does not show.
void TOOLBAR::check(int id, bool on) {
    if (has_button(id)) SendMessage(control, TB_CHECKBUTTON, id, MAKELPARAM(on ? 1 : 0, 0));
}

// Sends the message the control itself would send for a click, so tests and keys take the same
// path as the mouse. A disabled or unknown button gives nothing.
void TOOLBAR::click(int id) {
    if (button_enabled(id))
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(control));
}

// Hands over a command once. A waiting click comes first, and the key is then left for a later
// call. Otherwise a key bound to one of this bar's enabled buttons is carried out as a click.
uint32_t TOOLBAR::poll() {
    const uint32_t command = pending;
    pending = 0;
    if (command != 0) return command;
    if (input_state.key == 0) return 0;
    const KEYENTRY entry = key_map.command_for_key(KEY_CONTEXT_MAIN + context, input_state.key);
    // A key that means nothing to this bar stays in input_state, so the next bar polled can still
    // take it.
    if (entry.command == 0 || !has_button(entry.command)) return 0;
    if (!button_enabled(entry.command)) return 0; // a key of a disabled button does nothing
    // The key is used up before the click, so the same key press is not carried out again at the
    // next poll.
    input_state.key = 0;
    click(entry.command);
    // The click was sent and not posted, so pressed has already run and its code can be taken
    // here. It may be 0, as for the mode that is already current.
    const uint32_t now = pending;
    pending = 0;
    return now;
}

const CMDLOOKUP* TOOLBAR::command_info(int id) {
    return main_frame != nullptr ? main_frame->find_command_info(static_cast<int16_t>(id), 0) : nullptr;
}

// One code is kept, so a second press before the next poll replaces the first.
void TOOLBAR::pressed(int id) {
    pending = static_cast<uint32_t>(id);
}

LRESULT TOOLBAR::handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (window == hwnd) {
        switch (message) {
        case WM_COMMAND:
            // The control's handle in lparam tells its clicks from menu and key commands, which
            // carry 0 there.
            if (lparam != 0 && reinterpret_cast<HWND>(lparam) == control) {
                pressed(LOWORD(wparam));
                HWND frame = main_window();
                // Posted with 0 in place of the control's handle, so the frame receives it in the
                // form of a menu command, after this message has been dealt with.
                if (frame != nullptr && clicks_reach_frame()) PostMessage(frame, WM_COMMAND, wparam, 0);
                return 0;
            }
            break;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lparam);
            if (header != nullptr && header->code == NM_CUSTOMDRAW && header->hwndFrom == control)
                return custom_draw(*reinterpret_cast<NMTBCUSTOMDRAW*>(lparam));
            // The pointer has moved to another button. The frame is sent the command and parameter
            // that describe it; an idNew of 0 means that no button is hot, and nothing is sent.
            if (header != nullptr && header->code == TBN_HOTITEMCHANGE) {
                const NMTBHOTITEM* hot = reinterpret_cast<const NMTBHOTITEM*>(lparam);
                if (hot->idNew != 0 && main_frame != nullptr) {
                    const CMDLOOKUP* info = command_info(hot->idNew);
                    if (info != nullptr)
                        SendMessage(main_frame->hwnd, FRAME_COMMAND_INFO, reinterpret_cast<WPARAM>(control),
                                    MAKELPARAM(static_cast<uint16_t>(info->command),
                                               static_cast<uint16_t>(info->parameter)));
                }
                return 0;
            }
            break;
        }
        default:
            break;
        }
    }
    return CHILDWINDOW::handle_message(window, message, wparam, lparam);
}

// Asks for a further call after painting. The base class draws nothing of its own; the orientation
// bar overrides this.
LRESULT TOOLBAR::custom_draw(NMTBCUSTOMDRAW& draw) {
    return draw.nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
}

// ---- MODETOOLBAR ----

MODETOOLBAR::MODETOOLBAR(HWND parent, const std::vector<uint16_t>& masks)
    : TOOLBAR(parent, MODE_TOOLBAR_ID, "Mode Toolbar", "ATB_MODES") {
    // Each set bit of a mask makes one button, with a separator between groups. The id depends on
    // the bit and the image number on how many buttons came before: with a first mask of 0x00FF,
    // the second group starts at offset 16 but at image 8. The strip must therefore hold pictures
    // for the present buttons alone, in this order.
    std::vector<TBBUTTON> records;
    int image = 0;
    // No masks at all means three full groups; masks beyond the third are ignored.
    const size_t groups = masks.empty() ? 3 : std::min<size_t>(masks.size(), 3);
    for (size_t g = 0; g < groups; ++g) {
        if (g > 0) records.push_back(separator());
        const uint16_t mask = masks.empty() ? 0xFFFF : masks[g];
        for (int n = 0; n < 16; ++n) {
            if (mask & (1u << n))
                records.push_back(
                    button(image++, static_cast<int>(CMD_MODE_BUTTON + 16 * g + n), BTNS_BUTTON));
        }
    }
    set_buttons(records.data(), static_cast<int>(records.size()));
    // Must follow set_buttons, since check ignores a button that is not there yet.
    select(mode_value);
}

// All mode buttons share the command CMD_MODE, so the button's offset is passed as the parameter
// that tells them apart.
const CMDLOOKUP* MODETOOLBAR::command_info(int id) {
    return main_frame != nullptr ? main_frame->find_command_info(static_cast<int16_t>(CMD_MODE),
                                                                 static_cast<int16_t>(id - CMD_MODE_BUTTON))
                                 : nullptr;
}

// Moves the check from the old mode's button to the new one. It leaves pending alone, so a mode
// set by the program does not come back as a command. A value without a button is still stored,
// with nothing shown as checked.
void MODETOOLBAR::select(int32_t v) {
    if (v == value_) return;
    if (value_ >= 0) check(static_cast<int>(CMD_MODE_BUTTON + value_), false);
    value_ = v;
    check(static_cast<int>(CMD_MODE_BUTTON + v), true);
}

// The buttons are plain ones that do not toggle themselves, so the checks are made here. Ids
// outside the 48 of the three groups are ignored.
void MODETOOLBAR::pressed(int id) {
    const int32_t v = id - static_cast<int32_t>(CMD_MODE_BUTTON);
    if (v < 0 || v >= 48) return;
    if (v == value_) {
        check(id, true); // the current mode stays checked
        return;
    }
    select(v);
    // The copy is kept in step so that the value can still be asked for when the bar is gone.
    mode_value = v;
    pending = CMD_MODE;
}

// ---- ORIENTATIONTOOLBAR ----

bool orientation_command(int id, int32_t& angle, int32_t& mirror) {
    // Angles are in tenths of a degree. An id that is no orientation button returns false with
    // both values untouched, which pressed relies on to ignore it.
    switch (id) {
    case ORNT_ANGLE_0:
        angle = 0;
        break;
    case ORNT_ANGLE_90:
        angle = 900;
        break;
    case ORNT_ANGLE_180:
        angle = 1800;
        break;
    case ORNT_ANGLE_270:
        // Three quarters is stored as minus one quarter; orientation_quarter_button maps it back
        // to the 270 button.
        angle = -900;
        break;
    case ORNT_ROTATE_PLUS:
        // The remainder keeps the sign of the angle, so the result stays between -3599 and 3599:
        // 2700 + 900 gives 0, and in the other direction -2700 - 900 gives 0 as well.
        angle = (angle + 900) % 3600;
        break;
    case ORNT_ROTATE_MINUS:
        angle = (angle - 900) % 3600;
        break;
    case ORNT_MIRROR_X:
        // A mirror reverses the sense of rotation, so the angle changes sign along with the mirror
        // bit. Pressing the same button twice restores both.
        angle = -angle;
        mirror ^= 1;
        break;
    case ORNT_MIRROR_Y:
        angle = -angle;
        mirror ^= 2;
        break;
    default:
        return false;
    }
    return true;
}

// Returns 0 for an angle between quarters, which matches no button. The four quarter ids must be
// consecutive, since the result is counted from ORNT_ANGLE_0: -900 becomes 2700, three places on.
int orientation_quarter_button(int32_t angle) {
    if (angle % 900 != 0) return 0;
    int32_t a = angle < 0 ? angle + 3600 : angle;
    a %= 3600;
    return ORNT_ANGLE_0 + a / 900;
}

// Reads degrees and gives tenths, rounded: 12.34 becomes 123. The result is written only when the
// whole text is accepted, so the caller's value survives a bad one.
bool parse_angle_text(const char* text, int32_t& tenths) {
    if (text == nullptr) return false;
    char* end = nullptr;
    const double degrees = std::strtod(text, &end);
    if (end == text) return false;
    // Spaces, tabs and a degree sign may follow the number. The cast matters because a plain char
    // can be negative and would then not compare equal to 0xB0.
    while (*end == ' ' || *end == '\t' || static_cast<unsigned char>(*end) == 0xB0)
        ++end; // degree sign
    // strtod also accepts words such as nan and inf, which the finite test refuses, and anything
    // left over, as in 45x, refuses the text.
    if (*end != '\0' || !std::isfinite(degrees)) return false;
    const double t = std::round(degrees * 10.0);
    // The tenths must fit 16 bits with sign, so -3276.8 to 3276.7 degrees is the range taken.
    if (t < -32768.0 || t > 32767.0) return false;
    tenths = static_cast<int32_t>(t);
    return true;
}

ORIENTATIONTOOLBAR::ORIENTATIONTOOLBAR(HWND parent)
    : TOOLBAR(parent, ORIENTATION_TOOLBAR_ID, "Orientation", "TB_ORNTS") {
    // The angle edit's place: a separator as wide as the text "180" in the edit's font.
    HDC dc = GetDC(hwnd);
    // The text is measured with the font the edit will use; the old font goes back into the device
    // context before that is released.
    HGDIOBJ old = SelectObject(dc, angle_font());
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, "180", 3, &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    const int edit_width = std::max<int>(ANGLE_EDIT_WIDTH_MIN, size.cx + 8);
    TBBUTTON place = separator(ORNT_ANGLE_EDIT);
    // For a separator this field holds its width in pixels and not a picture, which is how the bar
    // keeps room for the edit.
    place.iBitmap = edit_width;
    const TBBUTTON records[] = {button(0, ORNT_ANGLE_0, BTNS_CHECK),
                                button(1, ORNT_ANGLE_90, BTNS_CHECK),
                                button(2, ORNT_ANGLE_180, BTNS_CHECK),
                                button(3, ORNT_ANGLE_270, BTNS_CHECK),
                                separator(),
                                button(4, ORNT_ROTATE_MINUS),
                                button(5, ORNT_ROTATE_PLUS),
                                separator(),
                                place,
                                separator(ORNT_EDIT_SEPARATOR),
                                button(ORNT_FIRST_MIRROR, ORNT_MIRROR_X, BTNS_CHECK),
                                button(ORNT_FIRST_MIRROR + 2, ORNT_MIRROR_Y, BTNS_CHECK)};
    // set_buttons ends in fit, which calls place_children, and that is where the angle edit is
    // first created.
    set_buttons(records, static_cast<int>(sizeof records / sizeof records[0]));
    set_orientation(0, 0);
}

ORIENTATIONTOOLBAR::~ORIENTATIONTOOLBAR() {
    // The bar owns the edit that place_children made.
    delete edit;
    edit = nullptr;
}

const CMDLOOKUP* ORIENTATIONTOOLBAR::command_info(int id) {
    if (main_frame == nullptr) return nullptr;
    // The quarter and rotate buttons share one description; the other ids are looked up by
    // themselves.
    if (id >= ORNT_ANGLE_0 && id <= ORNT_ROTATE_MINUS) return main_frame->find_command_info(258, 0);
    return main_frame->find_command_info(static_cast<int16_t>(id), 0);
}

// Stores the orientation and makes the buttons and the text agree with it. It sets no pending
// command, so the program can call it without causing one.
void ORIENTATIONTOOLBAR::set_orientation(int32_t a, int32_t m) {
    // With odd_angles off, an angle between quarters is dropped and the old one stays, though the
    // mirror is still taken. What follows uses the stored angle, so the display shows what is in
    // force.
    if (a % 900 == 0 || odd_angles) angle = a;
    mirror = m & 3;
    const int quarter = orientation_quarter_button(angle);
    for (int id = ORNT_ANGLE_0; id <= ORNT_ANGLE_270; ++id)
        check(id, id == quarter);
    check(ORNT_MIRROR_X, (mirror & 1) != 0);
    check(ORNT_MIRROR_Y, (mirror & 2) != 0);
    char text[32];
    // %g leaves out needless zeros: 450 shows as 45 and 123 as 12.3.
    std::snprintf(text, sizeof text, "%g", angle / 10.0);
    set_angle_text(text);
}

void reset_selector_rotation() {
    // The angle goes back to 0 and the mirror is kept.
    if (orientation_toolbar != nullptr) orientation_toolbar->set_orientation(0, orientation_toolbar->mirror);
}

void ORIENTATIONTOOLBAR::repaint(int32_t highlighted) {
    // Only the flag changes here. The pictures are chosen in custom_draw when the control is next
    // painted.
    highlight = highlighted;
    if (control != nullptr) InvalidateRect(control, nullptr, TRUE);
}

int ORIENTATIONTOOLBAR::image_of(int id) const {
    // The strip: the plain quarter and rotate pictures, the same highlighted, then each mirror
    // button released and pressed.
    static constexpr int order[] = {ORNT_ANGLE_0,   ORNT_ANGLE_90,     ORNT_ANGLE_180,
                                    ORNT_ANGLE_270, ORNT_ROTATE_MINUS, ORNT_ROTATE_PLUS};
    // The highlighted pictures follow the six plain ones in the same order. For ORNT_ROTATE_MINUS,
    // i is 4: highlighted it is ORNT_FIRST_HIGHLIGHTED + 4, plain it is six less.
    for (int i = 0; i < 6; ++i)
        if (order[i] == id) return ORNT_FIRST_HIGHLIGHTED + i - (highlight ? 0 : 6);
    if (id == ORNT_MIRROR_X) return ORNT_FIRST_MIRROR + ((mirror & 1) ? 1 : 0);
    if (id == ORNT_MIRROR_Y) return ORNT_FIRST_MIRROR + 2 + ((mirror & 2) ? 1 : 0);
    // No picture of its own; custom_draw then leaves the button's image alone.
    return -1;
}

LRESULT ORIENTATIONTOOLBAR::custom_draw(NMTBCUSTOMDRAW& draw) {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        // Each picture follows the flags as they are now, before the buttons are drawn.
        for (const TBBUTTON& b : records_) {
            if (b.fsStyle & BTNS_SEP) continue;
            const int image = image_of(b.idCommand);
            // The image is changed only where it differs, since changing it makes the control draw
            // the button again, and doing so at every paint would call for yet another paint.
            if (image >= 0 && SendMessage(control, TB_GETBITMAP, b.idCommand, 0) != image)
                SendMessage(control, TB_CHANGEBITMAP, b.idCommand, MAKELPARAM(image, 0));
        }
        // Without this answer the control would not call again after painting, and the edit's
        // black line would be missing.
        return CDRF_NOTIFYPOSTPAINT;
    }
    if (draw.nmcd.dwDrawStage == CDDS_POSTPAINT && edit != nullptr && edit->hwnd != nullptr) {
        // A black line along the top and left of the angle edit's frame.
        RECT r{0, 0, 0, 0};
        GetWindowRect(edit->hwnd, &r);
        // The device context belongs to the control, so the edit's screen rectangle is converted
        // to the control's coordinates.
        MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&r), 2);
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // FillRect leaves out the right and bottom edges, so this is one pixel high and lies just
        // above the edit; the next rectangle is one pixel wide, just to its left.
        const RECT top{r.left - 1, r.top - 1, r.right, r.top};
        const RECT left{r.left - 1, r.top - 1, r.left, r.bottom};
        FillRect(draw.nmcd.hdc, &top, black);
        FillRect(draw.nmcd.hdc, &left, black);
    }
    return CDRF_DODEFAULT;
}

void ORIENTATIONTOOLBAR::place_children() {
    if (control == nullptr) return;
    // The edit is made at the first call and then just moved. It is a child of the bar's window
    // and not of the control, so it survives when build_control destroys the control.
    if (edit == nullptr) {
        edit =
            create_real_edit(hwnd, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, ORNT_ANGLE_EDIT, 'D');
        if (edit != nullptr && edit->hwnd != nullptr)
            SendMessage(edit->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(angle_font()), 0);
    }
    if (edit == nullptr || edit->hwnd == nullptr) return;
    // Over the place the bar keeps for it, above the bar (which is rebuilt when it turns).
    RECT r{0, 0, 0, 0};
    const int index = static_cast<int>(SendMessage(control, TB_COMMANDTOINDEX, ORNT_ANGLE_EDIT, 0));
    SendMessage(control, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    const bool vertical = (GetWindowLong(control, GWL_STYLE) & CCS_VERT) != 0;
    // In a column the separator's rectangle is not used for the size: the edit gets the bar's
    // width and a place 20 pixels high, of which 16 remain after the margins below.
    if (vertical) r = RECT{0, r.top, width - 2, r.top + 20};
    SetWindowPos(edit->hwnd, HWND_TOP, r.left, r.top + 2, r.right - r.left, r.bottom - r.top - 4,
                 SWP_NOACTIVATE);
}

void ORIENTATIONTOOLBAR::set_angle_text(const char* text) {
    // The edit may not exist yet, so it is created on demand; if that fails the text is dropped.
    if (edit == nullptr) place_children();
    if (edit != nullptr && edit->hwnd != nullptr) SetWindowText(edit->hwnd, text);
}

std::string ORIENTATIONTOOLBAR::angle_text() const {
    if (edit == nullptr || edit->hwnd == nullptr) return "";
    char text[64] = "";
    GetWindowText(edit->hwnd, text, sizeof text);
    return text;
}

// Takes the typed text as the new angle and returns 1, or returns 0 with angle, text and focus as
// they were. On success the command is left pending and the focus goes to the frame, so that keys
// reach the editor again.
int ORIENTATIONTOOLBAR::enter_angle() {
    int32_t tenths = 0;
    if (!parse_angle_text(angle_text().c_str(), tenths)) {
        // An error message: a plain status message would go at the loop's next turn, unseen.
        error_message("%s", "Invalid Angle");
        return 0;
    }
    // set_orientation would drop an angle such as 45 while odd_angles is off, so the flag is
    // raised for this one call and then put back.
    const int32_t saved = odd_angles;
    odd_angles = 1; // a typed angle is taken as it is
    set_orientation(tenths, mirror);
    odd_angles = saved;
    pending = CMD_ORIENTATION;
    if (HWND frame = main_window()) SetFocus(frame);
    return 1;
}

void ORIENTATIONTOOLBAR::escape_angle() {
    // Setting the stored angle again rewrites the text and so discards what was typed. Nothing has
    // changed, so no command is left pending.
    set_orientation(angle, mirror);
    if (HWND frame = main_window()) SetFocus(frame);
}

// Return and Escape belong to the angle edit while it has the focus. The key is cleared afterwards
// so that the base poll does not look it up as a command; the base then hands over the command
// that enter_angle left.
uint32_t ORIENTATIONTOOLBAR::poll() {
    if (edit != nullptr && edit->hwnd != nullptr && GetFocus() == edit->hwnd &&
        (input_state.key == VK_RETURN || input_state.key == VK_ESCAPE)) {
        if (input_state.key == VK_RETURN)
            enter_angle();
        else
            escape_angle();
        input_state.key = 0;
    }
    return TOOLBAR::poll();
}

void ORIENTATIONTOOLBAR::pressed(int id) {
    // Works on copies, so that set_orientation decides what is stored; it may refuse the angle
    // while taking the mirror.
    int32_t a = angle, m = mirror;
    if (!orientation_command(id, a, m)) return;
    set_orientation(a, m);
    pending = CMD_ORIENTATION;
}

// ---- The bars of the frame ----

void create_toolbars(HWND frame) {
    // In the same order as plain_bars, since the loop uses one index for both.
    TOOLBAR** plain[] = {&file_toolbar, &view_toolbar, &edit_toolbar, &layout_toolbar, &selector_toolbar};
    for (size_t i = 0; i < std::size(plain); ++i) {
        const PLAINBAR& bar = plain_bars[i];
        *plain[i] = new TOOLBAR(frame, bar.id, bar.title, bar.bitmap);
        const std::vector<TBBUTTON> records = records_of(bar);
        (*plain[i])->set_buttons(records.data(), static_cast<int>(records.size()));
    }
    // A new set of bars starts in the first mode, whatever an earlier set was left in.
    mode_value = 0;
    // Must come after mode_value is reset, because the constructor selects that mode.
    mode_toolbar = new MODETOOLBAR(frame, mode_masks);
    orientation_toolbar = new ORIENTATIONTOOLBAR(frame);
}

void dock_toolbars() {
    // Bars that already have a host are passed over below, so a second call docks just those that
    // are still loose.
    if (main_frame == nullptr || main_frame->top == nullptr) return;
    for (TOOLBAR* bar : {file_toolbar, view_toolbar, edit_toolbar, layout_toolbar, selector_toolbar,
                         static_cast<TOOLBAR*>(orientation_toolbar)})
        if (bar != nullptr && bar->host == nullptr) bar->dock(*main_frame->top, -1);
    if (mode_toolbar != nullptr && mode_toolbar->host == nullptr) {
        // A screen up to 800 pixels wide gets the mode bar on the left, a wider one on the right.
        REBARHOST* side = GetSystemMetrics(SM_CXSCREEN) < 801 ? main_frame->left : main_frame->right;
        if (side != nullptr) mode_toolbar->dock(*side, -1);
    }
}

void destroy_toolbars() {
    // Each bar is forgotten before it goes: the frame's layout, run again as a bar leaves its
    // dock, must not reach a bar half destroyed.
    for (TOOLBAR** bar : {&file_toolbar, &view_toolbar, &edit_toolbar, &layout_toolbar, &selector_toolbar}) {
        TOOLBAR* gone = *bar;
        *bar = nullptr;
        delete gone;
    }
    // Read before the bar goes, so modes_toolbar_value still gives the last mode afterwards.
    if (mode_toolbar != nullptr) mode_value = mode_toolbar->value();
    MODETOOLBAR* modes = mode_toolbar;
    mode_toolbar = nullptr;
    delete modes;
    ORIENTATIONTOOLBAR* orientation = orientation_toolbar;
    orientation_toolbar = nullptr;
    delete orientation;
}

int32_t modes_toolbar_value() {
    return mode_toolbar != nullptr ? mode_toolbar->value() : mode_value;
}

void modes_toolbar_select(int32_t value) {
    // Kept even without a bar, so the value can be read back, until create_toolbars starts again
    // from 0.
    mode_value = value;
    if (mode_toolbar != nullptr) mode_toolbar->select(value);
}

// One command for each call, the mode bar first. When it gives one, the orientation bar is not
// asked and its own command waits for a later call.
uint32_t modes_toolbar_poll() {
    uint32_t code = mode_toolbar != nullptr ? mode_toolbar->poll() : 0;
    if (code == 0 && orientation_toolbar != nullptr) code = orientation_toolbar->poll();
    return code;
}

uint32_t selector_toolbar_poll() {
    return selector_toolbar != nullptr ? selector_toolbar->poll() : 0;
}

// Only the check mark follows the editor's flag here; whether the button is enabled is decided by
// toolbars_enable.
void toolbars_show_states(const PCBEDITOR& editor) {
    if (layout_toolbar != nullptr)
        layout_toolbar->check(AUTOMATIC_NAMING_BUTTON, editor.automatic_naming != 0);
}

// Applies the editor's list of allowed commands to the five plain bars. The mode and orientation
// bars are not touched and keep their buttons' states.
void toolbars_enable(const std::vector<uint32_t>& codes) {
    for (TOOLBAR* bar : {file_toolbar, view_toolbar, edit_toolbar, layout_toolbar, selector_toolbar})
        if (bar != nullptr) bar->enable_list(codes.data(), static_cast<int>(codes.size()));
}
