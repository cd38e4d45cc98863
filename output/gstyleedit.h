#pragma once
// What the graphic style forms edit: a working copy of a style, its parent chosen from the
// named table, the inherit bits, and which controls are enabled. The forms bind their
// controls to this; the area form edits pen and brush, the line form the pen only.
#include <cstdint>

#include "output/gstyle.h"
#include "output/namedgstyle.h"

class DVC;

class GSTYLEEDIT {
public:
    // The controls whose enabling follows the style (FP_ boxes are the inherit bits).
    enum CONTROL {
        PSTYLE,
        PWIDTH,
        PCOLOUR,
        FP_PSTYLE,
        FP_PWIDTH,
        FP_PCOLOUR,
        BSTYLE,
        BFGCOLOUR,
        OPAQUE,
        BBKCOLOUR,
        FP_BSTYLE,
        FP_BFGCOLOUR,
        FP_OPAQUE,
        FP_BBKCOLOUR,
    };
    // Shown when the lock is cleared.
    static constexpr int MSG_UNLOCKED = 0xE304;

    // The lock of the forms, kept for the program's run: while set, a control is enabled only
    // where its value can matter.
    static int lock;

    GSTYLEEDIT(const GSTYLE& style, GSTYLETABLE* table, int area);

    GSTYLETABLE* table() const { return table_; }
    int area() const { return area_; }
    void set_area(int area) { area_ = area ? 1 : 0; }

    const GSTYLE& working() const { return working_; }
    GSTYLE& working() { return working_; }
    // The table entry the style list selects: the parent, or the entry with the empty name.
    NAMEDGSTYLE* selected_entry() const;
    // Another entry chosen in the style list becomes the parent; the inherited fields follow.
    void choose_parent(NAMEDGSTYLE* entry);
    // New inherit bits: the fields switched on take the parent's values.
    void set_inherit(uint16_t inherit_bits);
    void set_line_pattern(uint8_t pattern);
    void set_lock(int on);
    int enabled(CONTROL control) const;
    // The sample: the working style on a box (area form) or a diagonal (line form).
    void draw_sample(DVC& dvc) const;
    // Copies the working style back.
    void store(GSTYLE& out) const { out = working_; }

private:
    bool inherits(uint16_t bit) const { return (working_.flags & bit) != 0; }

    GSTYLE working_;
    GSTYLETABLE* table_;
    int area_;
    uint16_t remembered_flags_;
};

// Runs the graphic-style form on the style: "sm_edit_gsa" for areas (pen and brush) or
// "sm_edit_gsp" for lines (pen only), titled with the title, offering the named table's entries
// as the parent; where the resources lack that form, the short form "gstyle_edit". full 0 gives
// the compact layout (one closing button, no apply-to-selection button). Ending with the
// apply-to-selection button also sends window message 1331 with the style's address to the main
// window, which applies the style to the selection. 1 when
// the form was confirmed (the style then holds the edited values); no form at all gives error
// 0xE300 and 0.
int edit_graphic_style(GSTYLE& style, const char* title, GSTYLETABLE* table, int area, int full);

// The short form "gstyle_edit" alone: the width and its inherit bit, and for area styles the
// fill pattern (solid or none) and its inherit bit. Answers as edit_graphic_style.
int edit_graphic_style_short(GSTYLE& style, GSTYLETABLE* table, int area, int full);
