/*
 * Links the styles of design objects to named table entries: callers look an entry up, then pass
 * it on as parent, null included.
 */
#include "layout/designstyles.h"

NAMEDTEXTSTYLE* design_text_style(DESIGNTEXTSTYLE which) {
    static const char* const names[] = {"PART REFERENCE", "PART VALUE", "DIMENSION", "SCRIPT"};
    // Guards the array index; names must stay in the enumeration's order.
    if (which < REFERENCE_TEXT_STYLE || which > SCRIPT_TEXT_STYLE) return nullptr;
    return text_styles.find_name(names[which]);
}

NAMEDGSTYLE* first_graphic_style() {
    return graphic_styles[0];
}

void take_text_parent(TEXTSTYLE& style, NAMEDTEXTSTYLE* entry) {
    if (entry == nullptr) return;
    style.flags |= TEXTSTYLE::ATTACH;
    style.resolve(entry);
}

void take_graphic_parent(GSTYLE& style, NAMEDGSTYLE* entry) {
    if (entry == nullptr) return;
    style.flags |= GSTYLE::ATTACH;
    style.resolve(entry);
}
