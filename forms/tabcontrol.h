#pragma once
// TABCONTROL: the toolkit's own tab strip (window class "TABCTRL", registered at start-up),
// drawn by the program. Its title names the pages of a tabbed form (tabbedform.h):
//   FLAGS,LABEL=PAGE,LABEL=PAGE,...
//     FLAGS  C (accepted, changes nothing); W wizard style: the strip shows the current page's
//            wizard text as a heading instead of tabs and cannot be clicked
//     PAGE   the template of the page; the list ends at the end or at an entry without "="
// A change of tab (a click on another tab, Left and Right, step) asks the form first with
// DM_TABCHANGING; only a nonzero answer changes the tab.
#include <string>
#include <vector>

#include "forms/dlgcontrol.h"
#include "platform/wingdi.h"

class FORM;
struct CONTROLSPEC;

// To the tab control's form: wParam the control id, lParam new index << 16 | old index.
// Nonzero accepts the change.
constexpr UINT DM_TABCHANGING = 0x690;

// One entry of the page list: the tab's label and the page's template.
struct TABPAGE {
    std::string label;
    std::string page;
};

class TABCONTROL : public DLGCONTROL {
public:
    // The tab strip over its window (attached for a "TABCTRL" window, else subclassed); reads
    // the flags of the title (unknown letters are reported for the form) and keeps its page
    // list.
    TABCONTROL(FORM* form, HWND window, const char* params);

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // Inserts a tab (position -1: at the end) with its label and wizard text (null for none).
    void add_tab(const char* label, const char* wizard_text, int position, int redraw);
    // Asks the form for the tab delta places on (round the end), and makes it current when
    // accepted; whether it changed.
    bool step(int delta);
    // The control's rectangle that holds a page of that rectangle (the tab height measured).
    RECT frame_rect(RECT page);
    // The page area in the parent's client coordinates.
    RECT page_rect();
    // Wizard style: the heading font (Arial, 12/10 of the first control font, bold), the window
    // disabled.
    void set_wizard();
    // Makes a tab current without asking (the tabbed form showing a page).
    void set_current(int index);

    bool wizard() const { return wizard_; }
    int count() const { return static_cast<int>(tabs_.size()); }
    int current() const { return current_; }
    int tab_height() const { return tab_height_; }
    const std::vector<TABPAGE>& pages() const { return pages_; }
    // The tab at a point of the control (client coordinates) within the strip, or -1.
    int tab_at(POINT p) const;

    ~TABCONTROL() override;

private:
    struct TAB {
        std::string label;
        std::string wizard_text;
        bool has_wizard_text = false;
    };
    void measure();
    void paint(HDC dc);
    const std::string& heading(int index) const;
    bool ask(int index);

    bool wizard_ = false;
    HFONT wizard_font_ = nullptr;
    std::vector<int> edges_; // x of each tab's left edge, and the last one's right edge
    std::vector<TAB> tabs_;
    int current_ = 0;
    int tab_height_ = 20;
    std::vector<TABPAGE> pages_;
};

// The constructor of kind 0xA6.
DLGCONTROL* make_tab_control(const CONTROLSPEC& spec);
