#include "forms/controlkinds.h"

#include "forms/activitybar.h"
#include "forms/button.h"
#include "forms/checkbtn.h"
#include "forms/colourctl.h"
#include "forms/combobox.h"
#include "forms/dlgcontrol.h"
#include "forms/fnameedit.h"
#include "forms/form.h"
#include "forms/formshooks.h"
#include "forms/groupbox.h"
#include "forms/keyedit.h"
#include "forms/listview.h"
#include "forms/menubtn.h"
#include "forms/numedit.h"
#include "forms/pagepreview.h"
#include "forms/pathedit.h"
#include "forms/proptable.h"
#include "forms/ptext.h"
#include "forms/scrollbar.h"
#include "forms/selector.h"
#include "forms/spinedit.h"
#include "forms/static.h"
#include "forms/tabcontrol.h"
#include "forms/textedit.h"

namespace {

struct KINDROW {
    uint8_t kind;
    const char* keyword;
    char value_type;
    CONTROLCONSTRUCTOR make;
};

// Rows in kind order. A control class puts its constructor in place of make_plain_control.
KINDROW kind_rows[] = {
    {0x80, "UNKNOWN", 0, make_plain_control},          // DLGCONTROL itself
    {0x81, "ACTIVITYBAR", 0, make_activity_bar},       // activity bar
    {0x82, "EDITCOLOUR", 0, make_edit_colour},         // colour edit
    {0x83, "EDITSHORT", 'S', make_int_edit},           // integer edit
    {0x84, "EDITLONG", 'L', make_int_edit},            // integer edit
    {0x85, "EDITFLOAT", 'F', make_real_edit},          // real edit
    {0x86, "EDITDOUBLE", 'D', make_real_edit},         // real edit
    {0x87, "EDITTEXT", 0, make_text_edit},             // text edit
    {0x88, "EDITNAME", 0, make_name_edit},             // text edit of the name character set
    {0x90, "EDITPROP", 0, make_property_edit},         // property text edit
    {0x91, "EDITANGLE", 'A', make_real_edit},          // real edit
    {0x92, "UNKNOWN", 0, make_key_edit},               // key edit
    {0x93, "GRAPHICBTN", 0, make_graphic_button},      // graphic button or a group of them
    {0x94, "OWNERDRAWBTN", 0, make_owner_draw_button}, // owner-drawn button
    {0x95, "CHECKBOX", 0, make_check_button},          // check button or a CHECKGROUP
    {0x96, "GROUPBOX", 0, make_group_box},             // GROUPBOX
    {0x97, "STATIC", 0, make_static},                  // static control
    {0x98, "SELECTOR", 0, make_selector},              // SELECTOR list
    {0x99, "CHECKSEL", 0, make_selector},              // CHECKSEL list
    {0x9A, "COMBOBOX", 0, make_combo_box},             // COMBOBOX
    {0x9B, "SCROLLBAR", 0, make_scroll_bar},           // scroll bar
    {0x9C, "BROWSER", 0, nullptr},                     // nothing is built
    {0x9D, "PTEXT", 0, make_ptext},                    // rich text
    {0x9E, "SSPINEDIT", 'S', make_int_spin},           // spin edit
    {0x9F, "LSPINEDIT", 'L', make_int_spin},           // spin edit
    {0xA0, "FSPINEDIT", 'F', make_real_spin},          // real spin edit
    {0xA1, "DSPINEDIT", 'D', make_real_spin},          // real spin edit
    {0xA2, "ASPINEDIT", 'A', make_real_spin},          // real spin edit
    {0xA3, "CHECKFLAG", 0, make_check_flag},           // check button bound to a flag bit
    {0xA4, "BRUSHCOMBO", 0, make_style_combo},         // BRUSHCOMBO
    {0xA5, "PENCOMBO", 0, make_style_combo},           // PENCOMBO
    {0xA6, "TABCONTROL", 0, make_tab_control},         // TABCONTROL
    {0xA7, "COLOURBTN", 0, make_colour_button},        // colour button
    {0xAA, "PALETTEBOX", 0, make_palette_box},         // palette box
    {0xAB, "EDITKEY", 0, nullptr},                     // nothing is built
    {0xAC, "PROPTBL", 0, make_property_table},         // property table
    {0xAD, "EDITFNAME", 0, make_file_name_edit},       // file-name edit
    {0xAF, "UNKNOWN", 0, make_path_edit},              // PATHEDIT path list
    {0xB0, "UNKNOWN", 0, make_list_view},              // LISTVIEW list view
    {0xB1, "UNKNOWN", 0, make_menu_button},            // MENUBTN menu button
    {0xB2, "UNKNOWN", 0, make_page_preview},           // PAGEPREVIEW page preview
};

KINDROW* row_of(uint8_t kind) {
    for (KINDROW& r : kind_rows)
        if (r.kind == kind) return &r;
    return nullptr;
}

} // namespace

DLGCONTROL* make_plain_control(const CONTROLSPEC& spec) {
    auto* control = new DLGCONTROL(spec.window, nullptr);
    control->parse_caption(spec.params, 1);
    if (spec.window != nullptr) control->subclass(spec.window);
    return control;
}

const char* control_kind_keyword(uint8_t kind) {
    static const char* const application[] = {"LAYERSEL", "STYLESEL", "NETSEL", "CHPSEL"};
    if (kind >= 1 && kind <= 4) return application[kind - 1];
    const KINDROW* r = row_of(kind);
    return r != nullptr ? r->keyword : "UNKNOWN";
}

char control_kind_value_type(uint8_t kind) {
    const KINDROW* r = row_of(kind);
    return r != nullptr ? r->value_type : 0;
}

DLGCONTROL* create_control(const CONTROLSPEC& spec) {
    const KINDROW* r = row_of(spec.kind);
    if (r == nullptr) {
        if (spec.form == nullptr) return nullptr;
        return forms_hooks()->create_app_control(*spec.form, spec.kind, spec.id, spec.params, spec.window);
    }
    if (r->make == nullptr) return nullptr;
    CONTROLSPEC s = spec;
    s.value_type = r->value_type;
    return r->make(s);
}

bool set_control_constructor(uint8_t kind, CONTROLCONSTRUCTOR constructor, CONTROLCONSTRUCTOR* replaced) {
    KINDROW* r = row_of(kind);
    if (r == nullptr) return false;
    if (replaced != nullptr) *replaced = r->make;
    r->make = constructor;
    return true;
}
