#pragma once
// The order-names form "df_ordernames": the user reorders a list of names (a library set's
// search order) with buttons that move the selected names. It works on the caller's array of
// name pointers in place, as each button is pressed: nothing is copied back at the end, so a
// form closed with Cancel keeps the order reached.
//
// The moves take the selected rows in ascending order and leave the moved names selected:
//   TOP, BOTTOM   to the top or the end, keeping their order among themselves
//   UP            from the first selected on, each up one place unless it is at the top or the
//                 place above holds a selected name that stayed or moved there already
//   DOWN          from the last selected back, each down one place unless it is at the end or
//                 the place below holds a selected name
//   SORT, REVERSE sorted by name (ignoring case) or reversed, within the places they occupy
#include <vector>

#include "forms/form.h"

enum class ORDERMOVE { TOP, UP, DOWN, BOTTOM, SORT, REVERSE };

// Applies the move to the names; selected holds the selected rows (ascending) and receives
// their rows afterwards (ascending). Rows outside the array are ignored.
void order_names_move(const char** names, int count, std::vector<int>& selected, ORDERMOVE move);

// Which buttons are enabled for a list of count rows with selected of them selected.
struct ORDERENABLING {
    bool moves = false; // TOP, UP, DOWN, BOTTOM, SORT and REVERSE
    bool all = false;
    bool none = false;
};
ORDERENABLING order_names_enabling(int count, int selected);

// Runs the form over the names (parent: the active form, else the active window): 1 when it
// closed with OK.
int order_names(const char* title, const char** names, int count);
// The form's callback.
int order_names_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);
