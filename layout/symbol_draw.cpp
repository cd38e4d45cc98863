/*
 * Draws a definition's members one after another under a single placement; a drill tool's symbol
 * goes the same way, unrotated, and 0 reports a tool without one.
 */
#include "layout/drilltool.h"
#include "layout/symbol.h"

void SYMBOL::draw(const TRANSFORM& t, DVC& device, int32_t colour) const {
    for (int32_t i = 0; i < members.count(); ++i) {
        const GOBJECT* g = members[i];
        if (g != nullptr && !g->is_symbol(nullptr, nullptr, nullptr)) g->draw(t, device, colour);
    }
}

int draw_drill_symbol(const DRILLTOOL& tool, POINT at, DVC& device, int32_t colour) {
    if (tool.symbol == nullptr) return 0;
    tool.symbol->draw(TRANSFORM{at.x, at.y, 0, 0}, device, colour);
    return 1;
}
