#pragma once
// The property forms objects open when they are edited in the editor: a component's body
// (cpt_edit) and its reference and value labels (label_edit), script blocks (block_edit), and
// free pads, which take the automatic name while automatic naming is on.
#include <cstdint>
#include <string>

#include "core/layerset.h"

class LABEL;
class LAYOUTOBJECT;
class TEXTBLOCK;

// The object's property form at the point: 1 when the object changed.
int edit_object_properties(LAYOUTOBJECT& object, LAYERSET layer, int32_t x, int32_t y);
// The label form under the title: text, visibility (left alone with flag 4), angle, text height
// and width; 1 when accepted.
int label_edit_form(LABEL& label, const char* title, int flags);
// The script block form under the title: the text (a file's text may be imported), a quarter
// turn or none, the justification across and down; 1 when accepted.
int edit_script_block(TEXTBLOCK& block, const char* title);
// The automatic name: the prefix and the counter, which advances (pickermodes.cpp).
std::string next_automatic_name();
