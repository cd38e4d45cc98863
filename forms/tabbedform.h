#pragma once
// A tabbed form: a form whose template (named "tabbed_...") holds a tab control with id 0x0100
// naming the pages, each a child form of its own template sharing the tabbed form's arguments.
// So far the form part alone: the template is loaded as a plain form; the pages, the tab strip
// and their protocol come with the tab control.
#include "forms/form.h"

class TABBEDFORM : public FORM {
public:
    TABBEDFORM(HWND owner, const char* name, int child, FORMARGLIST arguments);
};
