#pragma once
// The edit forms of the pad, via and trace styles: each style opens its template with its
// fields as the bound variables (the name through a working buffer, the save-to-file switch of
// the context last), then applies the edited name by the naming rule of its table.
#include <cstring>
#include <utility>

#include "forms/formopen.h"
#include "layout/style.h"

class STYLETABLE;

// The style's form: its name through a working buffer, then the fields, then the context's
// save-to-file switch; the edited name taken by the table's naming rule. Whether the form was
// accepted.
template <class... FIELDS>
int edit_style_with_form(STYLE& style, const char* form, const STYLETABLE& table, STYLEEDITCONTEXT& context,
                         FIELDS&&... fields) {
    char edited[STYLE_NAME_MAX + 1];
    std::memcpy(edited, style.name(), sizeof edited);
    const int accepted =
        form_accepted(form, edited, std::forward<FIELDS>(fields)..., &context.save_to_file) ? 1 : 0;
    style.take_edited_name(edited, table);
    return accepted;
}

// Registers the callbacks of the round and square pad forms (pads_cpef, pads_spef): closing
// with OK needs the drill mark and the hole smaller than the pad; and that of the pad stack
// form (pads_stef).
void register_style_form_callbacks();

// The layers of the pad stack form's style selectors, in the order they are bound: top copper,
// resist and paste, bottom copper, resist and paste, then the inner layers 1-14. Each selector
// is named by its layer's code.
extern const int stack_form_layers[20];

// The pad stack form: the hole kind (TYPE) enables the hole or slot sizes and, for surface
// mount stacks, leaves only the top side; the top and bottom copper and resist lists offer the
// pad styles of that kind; choosing a top or bottom copper style takes its resist and paste
// with it, and a surface mount stack's bottom side follows its top.
int padstack_form_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
