#include "output/gstyleedit.h"

#include "core/units.h"
#include "core/usermsg.h"
#include "output/dvc.h"

int GSTYLEEDIT::lock = 1;

GSTYLEEDIT::GSTYLEEDIT(const GSTYLE& style, GSTYLETABLE* table, int area)
    : working_(style), table_(table), area_(area), remembered_flags_(style.flags) {}

NAMEDGSTYLE* GSTYLEEDIT::selected_entry() const {
    if (working_.parent != nullptr) return working_.parent;
    return table_ != nullptr ? table_->find_name("") : nullptr;
}

void GSTYLEEDIT::choose_parent(NAMEDGSTYLE* entry) {
    working_.parent = entry;
    if (entry != nullptr) working_.copy_inherited(entry->style, working_.flags);
}

void GSTYLEEDIT::set_inherit(uint16_t inherit_bits) {
    inherit_bits &= GSTYLE::INHERIT_ALL;
    const auto switched_on = static_cast<uint16_t>(inherit_bits & ~remembered_flags_ & GSTYLE::INHERIT_ALL);
    working_.flags = static_cast<uint16_t>((working_.flags & ~GSTYLE::INHERIT_ALL) | inherit_bits);
    if (working_.parent != nullptr) working_.copy_inherited(working_.parent->style, switched_on);
    remembered_flags_ = working_.flags;
}

void GSTYLEEDIT::set_line_pattern(uint8_t pattern) {
    working_.line_pattern = pattern;
    // A patterned pen is always the thinnest.
    if (lock && pattern != GSTYLE::LINE_SOLID && pattern != GSTYLE::LINE_NONE) working_.width = 0;
}

void GSTYLEEDIT::set_lock(int on) {
    if (lock && !on) info_by_id(MSG_UNLOCKED);
    lock = on ? 1 : 0;
}

int GSTYLEEDIT::enabled(CONTROL control) const {
    const uint8_t line = working_.line_pattern;
    const int fill = working_.fill_pattern & 0x0F;
    const bool hatched = fill == GSTYLE::FILL_HATCHED;
    const bool opaque = (working_.flags & GSTYLE::OPAQUE_HATCH) != 0;
    auto own = [&](uint16_t bit) { return !inherits(bit); };
    if (!lock) {
        switch (control) {
        case PSTYLE:
            return own(GSTYLE::INHERIT_LINE_PATTERN);
        case PWIDTH:
            return own(GSTYLE::INHERIT_WIDTH);
        case PCOLOUR:
            return own(GSTYLE::INHERIT_PEN_COLOUR);
        case BSTYLE:
            return area_ && own(GSTYLE::INHERIT_FILL_PATTERN);
        case BFGCOLOUR:
            return area_ && own(GSTYLE::INHERIT_FILL_COLOUR);
        case OPAQUE:
            return area_ && own(GSTYLE::INHERIT_OPAQUE);
        case BBKCOLOUR:
            return area_ && own(GSTYLE::INHERIT_HATCH_COLOUR);
        case FP_BSTYLE:
        case FP_BFGCOLOUR:
        case FP_OPAQUE:
        case FP_BBKCOLOUR:
            return area_;
        default:
            return 1;
        }
    }
    switch (control) {
    case PSTYLE:
        return own(GSTYLE::INHERIT_LINE_PATTERN);
    case PWIDTH:
        return line == GSTYLE::LINE_SOLID && own(GSTYLE::INHERIT_WIDTH);
    case FP_PWIDTH:
        return line == GSTYLE::LINE_SOLID;
    case PCOLOUR:
        return line != GSTYLE::LINE_NONE && own(GSTYLE::INHERIT_PEN_COLOUR);
    case FP_PCOLOUR:
        return line != GSTYLE::LINE_NONE;
    case FP_PSTYLE:
        return 1;
    case BSTYLE:
        return area_ && own(GSTYLE::INHERIT_FILL_PATTERN);
    case BFGCOLOUR:
        return area_ && fill != GSTYLE::FILL_NONE && own(GSTYLE::INHERIT_FILL_COLOUR);
    case OPAQUE:
        return area_ && hatched && own(GSTYLE::INHERIT_OPAQUE);
    case BBKCOLOUR:
        return area_ && hatched && opaque && own(GSTYLE::INHERIT_HATCH_COLOUR);
    case FP_BSTYLE:
        return area_;
    case FP_BFGCOLOUR:
        return area_ && fill != GSTYLE::FILL_NONE;
    case FP_OPAQUE:
        return area_ && hatched;
    case FP_BBKCOLOUR:
        return area_ && hatched && opaque;
    }
    return 0;
}

void GSTYLEEDIT::draw_sample(DVC& dvc) const {
    const int32_t h = area_ ? 4 * LENGTH_INCH : LENGTH_INCH;
    BOX view(-LENGTH_INCH, -h, LENGTH_INCH, h);
    view.inflate(LENGTH_INCH);
    dvc.begin_page(view, 0, 0);
    if (area_)
        dvc.draw_box(BOX(-LENGTH_INCH, -h, LENGTH_INCH, h), working_, 0);
    else
        dvc.draw_line(-LENGTH_INCH, -h, LENGTH_INCH, h, working_, 0);
}

int edit_graphic_style(GSTYLE&, const char*, GSTYLETABLE*, int, int) {
    return 0;
}
