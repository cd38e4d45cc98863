#pragma once
// What the layout database asks of the editor's forms: the block editor of script blocks and
// the property forms of layout objects. The editor installs its own LAYOUTHOOKS once its forms
// exist; until then (and in batch runs and tests) no form is shown and every form counts as
// cancelled, so the database never waits on a window it cannot have.
#include <cstdint>

#include "core/layerset.h"

class LAYOUTOBJECT;
class TEXTBLOCK;

class LAYOUTHOOKS {
public:
    virtual ~LAYOUTHOOKS();

    // Runs the block editor on the text block under the title: 1 when the user accepted it
    // (the block then holds the edited text), 0 when cancelled (the block is left as it was).
    virtual int edit_script_block(TEXTBLOCK& block, const char* title);
    // Runs the object's property form for the point (layer, x, y): 1 when the object changed.
    virtual int edit_object_properties(LAYOUTOBJECT& object, LAYERSET layer, int32_t x, int32_t y);
};

// The hooks in use (never null). set_layout_hooks(null) returns to the default; the caller
// keeps ownership of what it installs. Returns the hooks replaced.
LAYOUTHOOKS* layout_hooks();
LAYOUTHOOKS* set_layout_hooks(LAYOUTHOOKS* hooks);
