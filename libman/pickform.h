#pragma once
// What the pick forms of the picker panes share: their controls by name, their arguments and
// their least size.
#include <string>

#include "platform/winbase.h"

class FORM;
class LIBCACHE;
class LIBPICKTARGET;

// The window and the id of a control by name (null / -1 when the template lacks it).
HWND pick_control(FORM* form, const char* name);
int pick_control_id(FORM* form, const char* name);

// The arguments a picker pane gives its pick form: the pane, the part cache, the name prefix
// (the search form does not use it), the settings key path and the initial keywords.
struct PICKARGUMENTS {
    LIBPICKTARGET* pane = nullptr;
    LIBCACHE* cache = nullptr;
    std::string prefix;
    std::string key;
    std::string keywords;
};
PICKARGUMENTS take_pick_arguments(FORM* form);

// Asked of the windows from the form's parent up through their owners: a window whose rectangle
// a pick form is to take (0: ask the next).
constexpr UINT PICK_FORM_PLACE = 0x52D;
// The pick form over the rectangle the first window that answers PICK_FORM_PLACE names, else
// over its parent's rectangle moved 20 pixels right and down.
void place_pick_form(FORM* form);

// The answer to WM_GETMINMAXINFO with the least tracking size.
int answer_min_track_size(LPARAM lparam, int width, int height);
