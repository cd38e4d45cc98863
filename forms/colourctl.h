#pragma once
// Colour controls of forms:
//   EDITCOLOUR  (kind 0x82) a colour swatch
//   COLOURBTN   (kind 0xA7) a drop-down button showing the colour, with an arrow
//   PALETTEBOX  (kind 0xAA) a grid of colour cells
// A click (or the space bar) on the swatch or the button opens the popup form "PALETTEPOPUP" under
// it: a palette box "PALETTE" (result 172 when a cell is picked), "OTHER" (173: the system colour
// dialogue) and "CANCEL". A click outside the popup closes it. The custom colours of the colour
// dialogue are shared by the whole program and kept in the settings section "Custom Colours".
//
// Colours are 0x00BBGGRR. A colour field of the parameter text is "*" (an integer argument),
// "0x" and hexadecimal digits, or a decimal number; a bound control (D or U) takes its 32-bit
// variable instead. A field that does not read as a colour keeps the default and is reported.
//
// EDITCOLOUR parameters (after NAME,FLAGS): COLOUR,PALETTEFLAGS (letters L and C).
// COLOURBTN parameters: COLOUR,PAPER,CLOSEST
//   PAPER    "-" none, "*" an argument, A the application's paper colour, or a colour; a colour
//            of -2 shows the paper colour with the word "(paper)"
//   CLOSEST  chosen colours are mapped to the closest display colour: "*" an argument, A yes,
//            N no, 2 (the default) when the display has 8 bits per pixel or fewer
// PALETTEBOX parameters: COLUMNS,STANDARD,CUSTOM,PAPER with a bound 32-bit result (D or U)
//   COLUMNS  cells per row, a number or "*"
//   each set "*" (a pointer to 32-bit colours and their count from the arguments) or a count
//            followed, when above 0, by a pointer from the arguments; the paper set holds at
//            most one colour, drawn as the "(Paper)" cell, whose value is PALETTE_PAPER
// The flag L sends DM_COLOURCHANGED after the user changed the colour; a palette box with E ends
// its form with its id when a cell is picked.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/button.h"
#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"
#include "platform/wingdi.h"

// To the form: id, the new colour (flag L).
constexpr UINT DM_COLOURCHANGED = 0x660;

// The colour value meaning "the paper colour".
constexpr int32_t PALETTE_PAPER = -2;
// The results of "PALETTEPOPUP": a cell picked, "OTHER".
constexpr int PALETTE_PICKED = 172;
constexpr int PALETTE_OTHER = 173;

// The program's custom colours (16), loaded from "Custom Colours" at the first use.
COLORREF* custom_colours();
// Reads "Custom Colours" ("0" to "15", each "(0x%02X,0x%02X,0x%02X)" of red, green and blue);
// a value that does not read as a colour keeps its colour and is reported.
void custom_colours_load();
void custom_colours_save();
// The colours the palette offers besides the custom ones.
const std::vector<COLORREF>& standard_colours();

// The application's paper colour (the edit view's background), shown for the paper colour A.
COLORREF application_paper_colour();
void set_application_paper_colour(COLORREF colour);

// The closest colour the display shows.
COLORREF closest_display_colour(COLORREF colour);

// What the user chose for a control: the palette popup under the control's window and, through
// "OTHER", the colour dialogue. current and paper (-1: none) as the control shows them. True with
// the chosen colour (PALETTE_PAPER for the paper cell) when the user picked one.
bool choose_colour(HWND control, int64_t current, int64_t paper, bool closest, int64_t& chosen);

class EDITCOLOUR : public DLGCONTROL {
public:
    explicit EDITCOLOUR(const CONTROLSPEC& spec);
    ~EDITCOLOUR() override;
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void transfer(int direction) override;

    // Shows the colour; with D stores it.
    void set_colour(COLORREF colour);
    // The popup and, after a change, the store, DM_COLOURCHANGED and the focus.
    void choose();

    HPALETTE palette = nullptr;
    uint32_t* variable = nullptr;
    uint16_t palette_flags = 0;
    COLORREF colour = 0;

private:
    void paint(HDC device);
};

class COLOURBTN : public BUTTON {
public:
    explicit COLOURBTN(const CONTROLSPEC& spec);
    ~COLOURBTN() override;
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void transfer(int direction) override;
    void click(HWND window, int code) override;
    void paint(HWND window, HDC device) override;
    // The form's command clicks the button but never ends the form.
    int on_command(WPARAM wparam, LPARAM lparam) override;

    // Binds the variable with flag D and loads it.
    void bind_colour(uint32_t* bound);
    // Shows the colour (PALETTE_PAPER: the paper colour); with D stores it; repaints.
    void set_colour(int64_t value);

    uint32_t* variable = nullptr;
    int64_t colour = 0;
    int64_t paper = -1;
    int closest = 0;
    // The word the last paint wrote on the paper colour ("(paper)" or "P"), else empty.
    std::string shown_text;
};

class PALETTEBOX : public DLGCONTROL {
public:
    explicit PALETTEBOX(const CONTROLSPEC& spec);
    ~PALETTEBOX() override;
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void transfer(int direction) override;

    // The cell at a client point, or -1: standard cells first, then the custom ones, then the
    // paper cell.
    int cell_at(int x, int y) const;
    RECT cell_rect(int cell) const;
    // The colour value of a cell (PALETTE_PAPER for the paper cell).
    int64_t cell_value(int cell) const;
    int cell_count() const;
    // The size the grid needs.
    SIZE grid_size() const;
    // Selects a cell as a click does: stores and, with E, ends the form.
    void pick(int cell);

    int32_t* variable = nullptr;
    int columns = 8;
    std::vector<COLORREF> standard, custom;
    COLORREF paper = 0;
    bool has_paper = false;
    int selected = -1;
    int hovered = -1;
    int standard_top = 3, custom_top = 3;
    int total_height = 0;

private:
    void layout();
    void paint(HDC device);
    // A colour set from the arguments (pointer and count) or a count and a pointer.
    void read_set(const CONTROLSPEC& spec, const std::string& field, std::vector<COLORREF>& out,
                  const char* what);
};

// The callback of "PALETTEPOPUP" (registered at the first choice).
int palette_popup_callback(FORM* form, UINT message, WPARAM wparam, LPARAM lparam);

DLGCONTROL* make_edit_colour(const CONTROLSPEC& spec);
DLGCONTROL* make_colour_button(const CONTROLSPEC& spec);
DLGCONTROL* make_palette_box(const CONTROLSPEC& spec);
