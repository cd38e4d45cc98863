/*
 * Finds or makes the record of a hole size by its text key, and draws the symbol a record carries.
 */
#include "layout/drilltool.h"

#include "core/strfuncs.h"
#include "layout/symbol.h"

DRILLTOOL* DRILLTOOLLIST::find_or_add(const char* key, int32_t size) {
    // Cut before the search, so keys alike in their first 11 characters share one record, which
    // keeps its first size.
    char text[12];
    str_copy_limited(text, key, sizeof text - 1);
    if (auto* found = static_cast<DRILLTOOL*>(find(text))) return found;
    auto* tool = new DRILLTOOL{};
    str_copy_limited(tool->text, text, sizeof tool->text - 1);
    tool->size = size;
    tool->symbol = nullptr;
    insert(tool->text, tool);
    return tool;
}

int draw_drill_symbol(const DRILLTOOL& tool, POINT at, DVC& device, int32_t colour) {
    if (tool.symbol == nullptr) return 0;
    tool.symbol->draw(TRANSFORM{at.x, at.y, 0, 0}, device, colour);
    return 1;
}
