#include "layout/drilltool.h"

#include "core/strfuncs.h"

DRILLTOOL* DRILLTOOLLIST::find_or_add(const char* key, int32_t size) {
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

int draw_drill_symbol(const DRILLTOOL& tool, POINT, DVC&, int32_t) {
    // Drawing a symbol is the symbol graphics' own operation (SYMBOL::draw); until it exists
    // no tool's symbol is drawn and the drill plot shows the tool's circle.
    (void)tool;
    return 0;
}
