#pragma once
// The picker panes beside the edit view. A SELECTORPANE shows a caption with up to three small
// buttons and a list of names from a sorted list owned elsewhere (netlist parts, styles, library
// parts); the editing mode takes from it what it works with, and the editing loop polls it for
// button presses and clicks. A LIBPICKER is a pane over the parts of a library set, with a button
// P that opens the library pick form and a button L that opens the library manager.
//
// Button string: one letter per button, at most three, shown upper-cased; "!" before a letter
// makes that button the default button, pressed by a double click in the list.
#include <cstdint>
#include <string>
#include <vector>

#include "core/natural_compare.h"
#include "core/sortedarray.h"
#include "forms/window.h"
#include "libman/libpicktarget.h"

class FORM;
class GRAPHICBTN;
class LIBCACHE;
class LIBRARY;
class SELECTOR;

// A child's label request, passed on to the pane's parent with the pane's id in the high word.
constexpr UINT PANE_STATUS_TEXT = 1283;
// The repaint request of a pane's caption.
constexpr UINT PANE_REPAINT = 1282;
// The pick-done message of a library picker.
constexpr UINT PANE_PICK_DONE = 1326;
// The list's id inside a pane.
constexpr int PANE_LIST_ID = 100;

// Window ids of the placement panes: the eight pad panes follow PACKAGES in pad kind order.
enum : int {
    PANE_COMPONENTS_ID = 0x210,
    PANE_PACKAGES_ID = 0x211,
    PANE_FIRST_PAD_ID = 0x212,
    PANE_LAST_PAD_ID = 0x219,
    PANE_SYMBOLS_ID = 538,
    PANE_MARKERS_ID = 539,
};

class SELECTORPANE : public WINDOW {
public:
    // The pane window (child, clipped children, border) with its list and buttons, hidden until
    // the editor places it. The name list is the caller's; it is what the pane lists.
    SELECTORPANE(HWND parent, const char* buttons, int id, const char* caption, const char* prefix,
                 SORTEDARRAY* names);
    ~SELECTORPANE() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // ---- Operations after those of WINDOW ----
    using WINDOW::update;
    // Whether the pane shows that list (null: any): 1 when it does.
    virtual int update(const SORTEDARRAY* changed);
    // The presses since the last poll: bit i for button i (as far as button() lets them through),
    // -1 when the list was clicked instead; the counters are cleared.
    virtual int poll(HWND main_window);
    // A press of button i offered to the pane: 1 to report it to the poll's caller.
    virtual int button(int index);

    // Inserts the item into the name list and, when new, into the list at its sorted place
    // (shown without the prefix), selected. 1 when the item was new.
    virtual int add_item(void* item, int show);
    // Selects the name, refilling the list from the name list first when it is not there or when
    // asked; its index in the list, or -1.
    int select(const char* name, int refill);
    // The selected item, or null.
    void* current();
    // The name of the selected item, or null.
    const char* current_name();
    // Refills the list keeping the selection when the pane shows that list.
    void refresh(const SORTEDARRAY* changed);
    // Refills the list from the name list (the selection kept by name, else none).
    void fill_list();
    // Button i enabled by bit i.
    void enable_buttons(uint32_t mask);
    void set_active(int flag);
    // Places the pane in its parent's client coordinates.
    void place(int x, int y, int width, int height);
    void show(int on);
    bool shown() const;

    // The name under which an item is listed (the list's key), and the text shown for it.
    const char* name_of(const void* item) const;
    std::string shown_text(const char* name) const;

    SORTEDARRAY* names = nullptr;
    std::string caption;
    std::string prefix;
    SELECTOR* list = nullptr;
    std::vector<GRAPHICBTN*> buttons;
    int default_button = -1;
    int presses[3] = {0, 0, 0};
    int list_clicked = 0;
    int active = 0;

protected:
    // Lays out the caption row, the buttons and the list.
    void layout();
    void paint_caption(HDC device);
    int caption_height = 0;
    RECT caption_area{0, 0, 0, 0};

private:
    void set_extent();
    // Whether the name may be listed: with a prefix, names that begin with it; without one,
    // every name.
    virtual bool listable(const char* name) const;
};

// A pane over the parts of one library kind: its names are the cache's parts (with a prefix,
// those that begin with it; without one, those that do not begin with "$"), after the fixed
// names, in digit-aware order.
class LIBPICKER : public SELECTORPANE, public LIBPICKTARGET {
public:
    LIBPICKER(HWND parent, const char* buttons, int id, const char* caption, const char* prefix,
              const std::vector<std::string>& fixed, LIBCACHE* cache, int kind,
              COMPAREFN compare = natural_compare);
    ~LIBPICKER() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    int update(const SORTEDARRAY* changed) override;
    // P opens the pick form (modal), L the library manager; other buttons are reported.
    int button(int index) override;
    // Adding a part to the pane adds it to the cache as well.
    int add_item(void* item, int show) override;

    // Refills the names from the cache, when the changed list is the cache (or none).
    int fill(const SORTEDARRAY* changed);
    // The pick form of the kind over the pane's cache: "No Libraries Found!" without a library.
    // Modal: run and closed at once; else shown and kept until it closes. 1 when it opened.
    int open_pick_form(HWND parent, const char* value, int modal);
    void close_pick_form();
    // The pick form's template for a kind (0-4), or null.
    static const char* pick_form_name(int kind);
    // "Pick Packages" for "PACKAGES"; the library manager's "Package Libraries Manager".
    static std::string pick_title(const char* caption);

    // LIBPICKTARGET: a pick is stored and the pick-done message sent (from the main window) or
    // posted to the pane; the end of picking posts it unless the form keeps itself open.
    void set_pick(const char* name, int32_t alternative, LIBRARY* library, HWND window) override;
    void notify_pick() override;

    LIBCACHE* cache = nullptr;
    std::vector<std::string> fixed;
    int kind = 0;
    FORM* pick_form = nullptr;
    // The last pick: the name, the alternative package and the library it came from.
    std::string pick_name;
    int32_t pick_alternative = -1;
    LIBRARY* pick_library = nullptr;
    int pick_pending = 0;

private:
    bool listable(const char* name) const override;
    // Takes a stored pick into the cache and the list, selected.
    void take_pick();
};

// Takes every name out of a pane's list; the items stay with the list that owns them.
void empty_list(SORTEDARRAY& list);
