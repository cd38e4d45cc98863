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
// with OK needs the drill mark and the hole smaller than the pad.
void register_style_form_callbacks();
