#include "editor/selectors.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/layerset.h"
#include "editor/layerbar.h"
#include "forms/controlkinds.h"
#include "forms/ctlparams.h"
#include "forms/form.h"
#include "layout/net.h"
#include "layout/netlistpart.h"
#include "layout/nettable.h"
#include "layout/package.h"
#include "layout/style.h"
#include "layout/styletable.h"
#include "platform/winctl.h"
#include "platform/wingdi.h"

namespace {

// The name of the first entry of a list that has one standing for no style or no net.
constexpr const char* DEFAULT_ENTRY = "<NONE>";
// Entries shown by a form's dropped list.
constexpr int FORM_ROWS = 20;
// Where a part's package name begins in its row of the check list.
constexpr int PACKAGE_COLUMN = 100;

// The text in a bound buffer, never reading past its size.
std::string bound_text(const FORMVARIABLE& v) {
    const char* p = static_cast<const char*>(v.pointer);
    size_t n = 0;
    while (n < v.size && p[n] != '\0')
        ++n;
    return std::string(p, n);
}

void store_text(const FORMVARIABLE& v, const char* text) {
    // With a size of 0, size - 1 below would wrap to a huge length. A buffer of 8 bytes takes at
    // most 7 characters and the terminator; longer text is cut.
    if (v.size == 0) return;
    const size_t n = std::min(std::strlen(text), v.size - 1);
    std::memcpy(v.pointer, text, n);
    static_cast<char*>(v.pointer)[n] = '\0';
}

template <class T> bool read_pointer(const FORMVARIABLE& v, uintptr_t& out) {
    // A variable too small for a pointer reports failure. The bytes are copied with memcpy because
    // the variable need not be aligned as a pointer.
    if (v.size < sizeof(T*)) return false;
    T* p = nullptr;
    std::memcpy(&p, v.pointer, sizeof p);
    out = reinterpret_cast<uintptr_t>(p);
    return true;
}

template <class T> void write_pointer(const FORMVARIABLE& v, T* p) {
    if (v.size >= sizeof p) std::memcpy(v.pointer, &p, sizeof p);
}

// The style types a style selector kind lists, in the order of the tables.
bool style_kind_takes(int kind, int32_t type) {
    // The 0x80 bit only asks for the "<NONE>" entry, so 0x87 takes the same styles as 7.
    switch (kind & 0x7F) {
    case 7:
        // The ranges here rely on the numeric order of the style constants; a constant inserted
        // between the two ends joins the kind.
        return type >= STYLE_CPAD && type <= STYLE_DPAD;
    case 8:
        return type >= STYLE_CSMPAD && type <= STYLE_PSMPAD;
    case 9:
        return type >= STYLE_CPAD && type <= STYLE_STACK;
    case 10:
        return type == STYLE_TRACE;
    case 11:
        return type == STYLE_CVIA || type == STYLE_SVIA;
    default:
        // Kinds 0 to 6 each stand for the single style type with that number, so 0x83 takes type
        // 3. Kinds above 11 take nothing.
        return (kind & 0x7F) <= 6 && type == (kind & 0x7F);
    }
}

} // namespace

// ---- ENTRYCOMBO ----

ENTRYCOMBO::ENTRYCOMBO(HWND window) : COMBOBOX(window) {}

ENTRYCOMBO::ENTRYCOMBO(HWND parent, int id, DWORD style)
    : COMBOBOX(parent, id, 0, style | CBS_DROPDOWNLIST | WS_VSCROLL) {
    no_frame = true;
}

void ENTRYCOMBO::bind(FORMVARIABLE variable, char letter) {
    // Only the description of the variable is copied. transfer() reads and writes through its
    // pointer, so the buffer must outlive the control's use of it.
    bound_ = variable;
    binding_ = letter;
}

int ENTRYCOMBO::find_value(uintptr_t value) {
    const int n = count();
    // The "<NONE>" entry carries 0, so a null pointer finds that row when it is present; otherwise
    // the first row with the value is returned.
    for (int i = 0; i < n; ++i)
        if (static_cast<uintptr_t>(item_data(i)) == value) return i;
    return -1;
}

void ENTRYCOMBO::transfer(int direction) {
    if (bound_.pointer == nullptr || hwnd == nullptr) return;
    if (direction == 1) {
        if (binding_ == 'T') {
            const std::string text = bound_text(bound_);
            int found = -1;
            // An empty name stands for the "<NONE>" entry. The search below starts after that
            // entry, so a variable holding the text "<NONE>" does not match it by accident.
            if (default_entry_ && text.empty()) found = 0;
            for (int i = default_entry_ ? 1 : 0; found < 0 && i < count(); ++i)
                if (text == item_text(i)) found = i;
            if (found >= 0)
                select(found);
            else
                SendMessage(hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        } else if (binding_ == 'I') {
            if (bound_.size < sizeof(int32_t)) return;
            int32_t index = -1;
            std::memcpy(&index, bound_.pointer, sizeof index);
            // A negative index, or one that select() refuses with 0, clears the selection; -1 is
            // how CB_SETCURSEL is told to do that.
            if (index < 0 || select(index) == 0) SendMessage(hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        } else {
            uintptr_t value = 0;
            if (!read_bound(value)) return;
            const int i = find_value(value);
            if (i >= 0)
                select(i);
            else
                select_missing(value);
        }
        return;
    }
    const int index = current();
    if (binding_ == 'T') {
        // With nothing selected (a bound name that no entry has) the name stays as it was.
        if (index >= 0) store_text(bound_, default_entry_ && index == 0 ? "" : item_text(index));
    } else if (binding_ == 'I') {
        if (bound_.size < sizeof(int32_t)) return;
        // Unlike the name, the index is stored even with nothing selected, as -1, which the
        // loading branch reads back as no selection.
        const int32_t i = index;
        std::memcpy(bound_.pointer, &i, sizeof i);
    } else {
        write_bound(index);
    }
}

int ENTRYCOMBO::on_command(WPARAM wparam, LPARAM lparam) {
    // A list bound with D stores at once, before its form hears of the change.
    if (HIWORD(wparam) == CBN_SELCHANGE && (flags & CTL_BOUND)) transfer(0);
    return COMBOBOX::on_command(wparam, lparam);
}

void ENTRYCOMBO::size_items(int rows) {
    if (hwnd == nullptr) return;
    const int item = sample_text_height() + 2;
    const int field = edit_field_height();
    // Index 0 sets the height of the rows in the dropped list, and -1 that of the closed field.
    SendMessage(hwnd, CB_SETITEMHEIGHT, 0, item);
    SendMessage(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    // The window's height is the field's and the dropped list's.
    RECT r{};
    GetWindowRect(hwnd, &r);
    // With a field of 22, rows of 18 and a limit of 20, 5 entries give 22 + 90 + 2 = 114 pixels
    // and 30 entries give 22 + 360 + 2 = 384. An empty list still gets one row. The count is read
    // now, so call this after filling.
    const int shown = std::clamp(count(), 1, rows);
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, field + shown * item + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- STYLESEL ----

void STYLESEL::fill(int kind) {
    if (hwnd == nullptr) return;
    SendMessage(hwnd, CB_RESETCONTENT, 0, 0);
    // Has to agree with what row 0 really is, since transfer() treats that row as the empty name
    // whenever this is set.
    default_entry_ = (kind & 0x80) != 0;
    if (default_entry_) add_with_data(DEFAULT_ENTRY, 0);
    // Tested after the default entry was added: kind -1 has the 0x80 bit set, so it lists "<NONE>"
    // and nothing else.
    if (kind < 0 || (kind & 0x7F) > 11) return;
    const STYLETABLE& table = (kind & 0x7F) == 10 ? trace_styles : pad_styles;
    // The styles are gathered under their names first, so the rows follow the order of this list
    // and not that of the table.
    STYLELIST sorted;
    for (int32_t i = 0; i < table.count(); ++i) {
        STYLE* s = table.style(i);
        if (s != nullptr && style_kind_takes(kind, s->type_code())) sorted.insert(s->name(), s);
    }
    for (int32_t i = 0; i < sorted.count(); ++i)
        add_with_data(sorted.style_at(i)->name(), reinterpret_cast<LPARAM>(sorted.style_at(i)));
}

int STYLESEL::select_style(const STYLE* s) {
    // Null means the "<NONE>" entry. When there is none, or when the style is not listed, 0 is
    // returned and the selection stays as it was.
    if (s == nullptr) return default_entry_ && count() > 0 ? select(0) : 0;
    const int i = find_value(reinterpret_cast<uintptr_t>(s));
    return i >= 0 ? select(i) : 0;
}

STYLE* STYLESEL::style() {
    const int i = current();
    // Null comes back both for the "<NONE>" entry, whose data is 0, and for no selection;
    // current() tells the two apart.
    return i >= 0 ? reinterpret_cast<STYLE*>(item_data(i)) : nullptr;
}

bool STYLESEL::read_bound(uintptr_t& value) {
    return read_pointer<STYLE>(bound_, value);
}

void STYLESEL::write_bound(int index) {
    // With no row selected the variable keeps its value, while "<NONE>" stores a null pointer.
    if (index >= 0) write_pointer(bound_, style());
}

// ---- NETSEL ----

void NETSEL::fill(int kind) {
    if (hwnd == nullptr) return;
    // The bound net stays listed even when it is a generated one.
    std::string own;
    NET own_net = nullptr;
    if (bound_.pointer != nullptr) {
        if (binding_ == 'T') {
            own = bound_text(bound_);
        } else if (binding_ != 'I') {
            uintptr_t v = 0;
            if (read_bound(v)) own_net = reinterpret_cast<NET>(v);
        }
    }
    SendMessage(hwnd, CB_RESETCONTENT, 0, 0);
    default_entry_ = (kind & 0x80) != 0;
    if (default_entry_) add_with_data(DEFAULT_ENTRY, 0);
    // True only for kinds 0 and 0x80. With kind 1 or 0x81, for example, the names that begin with
    // "#" or "%" are listed.
    const bool hide_generated = kind >= 0 && kind <= 255 && (kind & 0x7F) == 0;
    for (int32_t i = 0; i < net_table.count(); ++i) {
        NET n = net_table.net_at(i);
        // Names that begin with "{" are left out for every kind, even when the bound net is one.
        if (n == nullptr || n[0] == '{') continue;
        // The bound net is recognised by address when a pointer is bound and by text when a name
        // is bound.
        if (hide_generated && (n[0] == '#' || n[0] == '%') && n != own_net && own != n) continue;
        add_with_data(n, reinterpret_cast<LPARAM>(n));
    }
}

int NETSEL::select_net(const char* n) {
    if (n == nullptr) return default_entry_ && count() > 0 ? select(0) : 0;
    // Compares addresses, not text: n must be the pointer held by the net table, as an equal
    // string stored elsewhere is not found.
    const int i = find_value(reinterpret_cast<uintptr_t>(n));
    return i >= 0 ? select(i) : 0;
}

const char* NETSEL::net() {
    const int i = current();
    return i >= 0 ? reinterpret_cast<const char*>(item_data(i)) : nullptr;
}

bool NETSEL::read_bound(uintptr_t& value) {
    return read_pointer<const char>(bound_, value);
}

void NETSEL::write_bound(int index) {
    if (index >= 0) write_pointer(bound_, net());
}

// ---- CHPSEL ----

void CHPSEL::fill() {
    if (hwnd == nullptr) return;
    SendMessage(hwnd, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < netlist_parts.count(); ++i) {
        NETLISTPART* p = netlist_parts.part(i);
        // A null part gets no row, so row numbers can differ from part numbers; part() therefore
        // goes by the pointer stored with the row.
        if (p != nullptr) add(p->reference, reinterpret_cast<LPARAM>(p), 0);
    }
}

NETLISTPART* CHPSEL::part(int index) {
    if (hwnd == nullptr || index < 0 || index >= count()) return nullptr;
    return reinterpret_cast<NETLISTPART*>(SendMessage(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

LRESULT CHPSEL::on_draw(DRAWITEMSTRUCT* item) {
    const LRESULT r = CHECKSEL::on_draw(item);
    // An empty list box can ask for drawing with an item number of -1, for which there is no part.
    if (item == nullptr || static_cast<int>(item->itemID) < 0) return r;
    const NETLISTPART* p = part(static_cast<int>(item->itemID));
    if (p == nullptr || p->package == nullptr) return r;
    RECT column = item->rcItem;
    column.left += PACKAGE_COLUMN;
    if (column.left >= column.right) return r;
    // The base has drawn the whole row by now. Filling from pixel 100 onwards covers any reference
    // text that ran into the package column.
    FillRect(item->hDC, &column, row_brush());
    HGDIOBJ old = SelectObject(item->hDC, font());
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(COLOR_WINDOWTEXT));
    // DT_NOPREFIX draws an "&" in a package name as it is, instead of underlining the next letter.
    DrawText(item->hDC, p->package->name(), -1, &column, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(item->hDC, old);
    return r;
}

// ---- The factory ----

namespace {

// Takes the variable of a bound control: the size its letter needs.
bool take_bound(FORM& form, DLGCONTROL& control, char letter, size_t value_size, FORMVARIABLE& out) {
    // A control without either flag takes no variable, which leaves the form's arguments untouched
    // for the controls after it.
    if (!(control.flags & (CTL_BOUND | CTL_BOUND_ON_STORE))) return false;
    // Text needs just one byte, since store_text() cuts to the size there is; an index needs 4
    // bytes, and other letters need the size of the selector's own value.
    const size_t need = letter == 'T' ? 1 : letter == 'I' ? sizeof(int32_t) : value_size;
    return form.args.take_variable(out, need, control.name());
}

// The binding letter and the kind of the parameter text (after the common head).
void read_selector_params(FORM& form, DLGCONTROL& control, const char* params, char& letter, int64_t& kind,
                          FORMVARIABLE& variable, bool& bound, size_t value_size) {
    const char* p = params != nullptr ? params : "";
    const std::string first = param_field_trimmed(p);
    // A missing letter becomes 0, which transfer() handles as a bound value.
    letter = first.empty() ? 0 : first[0];
    bound = take_bound(form, control, letter, value_size, variable);
    const std::string kind_field = param_field_trimmed(p);
    kind = 0;
    // A kind that can't be read counts as 0.
    if (!param_int(kind_field, &form, control.name(), kind)) kind = 0;
}

template <class COMBO>
COMBO* make_entry_combo(FORM& form, HWND window, const char* caption, size_t value_size) {
    auto* c = new COMBO(window);
    const char* p = c->parse_caption(caption != nullptr ? caption : "", 1);
    c->set_up((c->flags & CTL_3D) || (form.flags & FORM_3D));
    char letter = 0;
    int64_t kind = 0;
    FORMVARIABLE variable;
    bool bound = false;
    read_selector_params(form, *c, p, letter, kind, variable, bound, value_size);
    // The bound value is known before the list is filled (the net selector keeps the bound net).
    if (bound) c->bind(variable, letter);
    // Clamped before narrowing to int: 0x100000007 would otherwise turn into 7, and it becomes
    // 0x7FFFFFFF instead. Negative kinds become -1.
    const int k = static_cast<int>(std::clamp<int64_t>(kind, -1, 0x7FFFFFFF));
    if constexpr (std::is_same_v<COMBO, LAYERSEL>)
        c->set_kind(k);
    else
        c->fill(k);
    // Sizing counts the rows and transfer(1) searches them, so both have to follow the fill.
    c->size_items(FORM_ROWS);
    c->transfer(1);
    return c;
}

} // namespace

DLGCONTROL* create_selector_control(FORM& form, uint8_t kind, int, const char* caption, HWND window) {
    switch (kind) {
    case KIND_LAYERSEL:
        // The size given is that of the value bound by letters other than T and I: 32 bits for
        // layers, a pointer for styles and nets.
        return make_entry_combo<LAYERSEL>(form, window, caption, sizeof(uint32_t));
    case KIND_STYLESEL:
        return make_entry_combo<STYLESEL>(form, window, caption, sizeof(STYLE*));
    case KIND_NETSEL:
        return make_entry_combo<NETSEL>(form, window, caption, sizeof(NET));
    case KIND_CHPSEL: {
        auto* s = new CHPSEL(window);
        const char* p = s->parse_caption(caption != nullptr ? caption : "", 1);
        s->set_up();
        s->set_up_checks();
        char letter = 0;
        int64_t list_kind = 0;
        FORMVARIABLE variable;
        bool bound = false;
        read_selector_params(form, *s, p, letter, list_kind, variable, bound, sizeof(uint32_t));
        s->fill();
        // The check list knows no text binding, so T, a missing letter and other unknown ones are
        // all treated as D.
        if (bound) s->set_variable(variable, letter == 'I' || letter == 'B' ? letter : 'D');
        return s;
    }
    default:
        return nullptr;
    }
}

const char* selector_control_type_name(int kind) {
    // Relies on the selector kinds having consecutive numbers. The range is tested on the int,
    // before the cast to 8 bits could turn a larger number into a valid kind.
    return kind >= KIND_LAYERSEL && kind <= KIND_CHPSEL ? control_kind_keyword(static_cast<uint8_t>(kind))
                                                        : "UNKNOWN";
}
