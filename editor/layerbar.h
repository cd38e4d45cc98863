#pragma once
// The layer selector and the current-layer bar. A layer selector is a drop-down list of layers
// and layer sets for one of sixteen kinds (what a mode works on: component sides, pad layers,
// the copper in use for tracks, via spans, the graphic layers in use, ...); each entry holds a
// LAYERSET value. The layer bar is a pane of the frame holding one selector; it remembers a
// layer for each of the kinds 0-8 so that a mode finds its layer again when it comes back.
#include <cstdint>
#include <string>
#include <vector>

#include "core/layerset.h"
#include "editor/childwindow.h"
#include "editor/selectors.h"

struct LAYERENTRY {
    std::string name;
    uint32_t value;
    bool operator==(const LAYERENTRY&) const = default;
};

// Flags of a kind's list.
enum : int { LAYERSEL_NO_GREY = 0x1, LAYERSEL_VIA = 0x2 };
constexpr int LAYER_KINDS = 16;

// The entries of a kind from the copper and graphic layers in use (masks of bits 0-30); a kind
// outside 0-15 lists nothing. The layers of a mask are listed one by one without the ECO rip and
// drill layers, Occupancy standing where Board Edge would and Board Edge last.
std::vector<LAYERENTRY> layer_selector_entries(int kind, uint32_t copper_in_use, uint32_t graphic_in_use,
                                               int* flags = nullptr);

// The copper layer paired with a copper layer (the pair toggle and the via span), from the
// preferences' layer pair table; -1 for a layer outside 0-15 or a pair value outside 0-15.
int32_t layer_pair_of(int layer);

// A layer selector: the entries of one kind, bound (in forms) to a LAYERSET value, an index or
// the entry's name. Loading the empty set selects the first entry.
class LAYERSEL : public ENTRYCOMBO {
public:
    // Around a form's template item.
    explicit LAYERSEL(HWND window);
    // A list of its own (the layer bar's).
    LAYERSEL(HWND parent, int id, DWORD style);
    // Empties and refills the list for the kind (the layers in use of the design).
    void set_kind(int kind);
    // Selects the entry with the value; 0 when there is none.
    int select_value(uint32_t value);
    // The selected entry's value, LAYERSET_NONE when nothing is selected.
    uint32_t value();
    int kind() const { return kind_; }
    int list_flags() const { return flags_; }
    // Draws an owner-drawn entry; grey in the disabled text colour (unless the kind's list is
    // never drawn grey).
    void draw_entry(const DRAWITEMSTRUCT& item, bool grey);
    LRESULT on_draw(DRAWITEMSTRUCT* item) override;

protected:
    bool read_bound(uintptr_t& value) override;
    void write_bound(int index) override;
    void select_missing(uintptr_t value) override;

private:
    int kind_ = -1;
    int flags_ = 0;
};

enum : int { LAYER_BAR_ID = 0x203, LAYER_SELECTOR_ID = 517 };
constexpr uint32_t CMD_LAYER_CHANGED = 7;

class LAYERBAR : public CHILDWINDOW {
public:
    explicit LAYERBAR(HWND parent);
    ~LAYERBAR() override;

    // Keeps the current layer for the old kind, shows the kind (-1: the same again) and selects
    // its remembered layer.
    void set_kind(int kind);
    // Side sets swap; a copper layer goes to its pair. The current value.
    uint32_t toggle_pair();
    // The layer-changed command when a key moved the selection or the user chose another entry
    // since the last poll, else 0.
    uint32_t poll();
    // The layers a new via spans.
    uint32_t via_layers();
    void set_grey(int flag);
    void fit();

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    LAYERSEL* selector = nullptr;
    uint32_t remembered[9];
    int32_t grey = 0;
    int32_t changed = 0;
};

extern LAYERBAR* layer_bar;

// Makes the bar on the frame and docks it in the top host when the stored layout did not place
// it; destroys it at shut-down.
void create_layer_bar(HWND frame);
void dock_layer_bar();
void destroy_layer_bar();

// The command the layer bar has for the loop, 0 when none.
uint32_t layer_bar_poll();
// The layer the bar shows for the editing commands; every layer when there is no bar or nothing
// is selected.
LAYERSET layer_bar_layer();
// Closes the layer list's drop-down (CB_SHOWDROPDOWN 0).
void layer_bar_close_dropdown();
// The object selector's edit has the keyboard focus (its keys are its own).
bool layer_bar_edit_has_focus();
