#pragma once
// PTEXT (template kind 0x9D): formatted, scrollable text in forms (information panels, alerts),
// written in the mark-up of ptextmarkup.h. It lays the lines out, paints them with their fonts
// and colours, flashes runs that have a flash colour (timer 0, every 500 ms), opens links when
// clicked (only what open_link makes an address or help topic of), shows the hand cursor over
// links, scrolls by lines and pages, and copies its text as plain text from its context menu
// "PTEXT_POPUPMENU" (every command of the menu copies).
//
// Parameters (after NAME,FLAGS): the text; exactly "*" takes it from the arguments. The plain
// form shows its title. Setting the window text (WM_SETTEXT) parses the new text.
//
// The template item is a window of the toolkit's class "PTEXT" (the object is in its first
// window long) or of the system's static class (subclassed).
#include <string>

#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"
#include "forms/ptextmarkup.h"

class PTEXT : public DLGCONTROL, public PTEXTMARKUP {
public:
    explicit PTEXT(const CONTROLSPEC& spec);
    ~PTEXT() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    // Also stops the flash timer.
    void clear() override;

    // Clears, parses the mark-up, lays it out and repaints.
    void set_markup(const char* text);
    // Measures every run and line, updates the scroll ranges and starts the flash timer when a
    // run flashes.
    void layout();
    // The lines as plain text (CR LF between lines), tab stops, indents, centred and right
    // lines padded with blanks.
    std::string plain_text();
    // The font runs are measured in (the toolkit's text font, else the window's).
    HFONT base_font();

    // Layout results.
    bool static_window = false;
    int char_width = 1, font_height = 1;
    int text_width = 0, text_height = 0;
    int tallest = 1;
    bool flashing = false;
    bool flash_phase = false;
    int scroll_x = 0, scroll_y = 0;
    RECT view{0, 0, 0, 0};

    static constexpr UINT_PTR FLASH_TIMER = 0;
    static constexpr UINT FLASH_MS = 500;

private:
    // The line and run under a client point (-1 when none).
    bool run_at(POINT pt, int& line, int& run);
    // A run's rectangle in client coordinates.
    RECT run_rect(const PTEXTLINE& line, const PTEXTRUN& run) const;
    HFONT run_font(const PTEXTRUN& run);
    int line_offset(const PTEXTLINE& line) const;
    void paint(HDC device);
    void paint_frame();
    void update_scroll();
    void scroll_to(int x, int y);
    void scroll_by(UINT bar, int code);
    void copy_to_clipboard();
    void stop_timer();

    HFONT font_ = nullptr;
    int hover_line_ = -1, hover_run_ = -1;
    bool timer_ = false;
};

DLGCONTROL* make_ptext(const CONTROLSPEC& spec);
