#pragma once
// TEXTVIEWER: a small window showing a read-only text in a scrolling pane (TEXTPANE), with the
// buttons "&Save As", "&Clipboard" and "C&lose". The program's reports and logs use it: the
// "Internal Errors" window, the data-import error reports, library dumps, the printer
// capabilities list.
//
//   auto* v = new TEXTVIEWER("Library Dump", text.c_str(), nullptr,
//                            TEXTVIEWER::CAN_CLOSE | TEXTVIEWER::CAN_SAVE | TEXTVIEWER::CAN_COPY |
//                                TEXTVIEWER::SELF_DELETE);
//   v->show();
//
// The text is split into lines at CR LF, LF or CR; a last line without an end is kept. Save As
// writes every line followed by CR LF; Clipboard copies the same text. The font, the text and
// background colours ("TextViewerFont", "TextViewerFgColour", "TextViewerBkColour") and, when
// the user asks from the system menu, the position ("TextViewerPosition") are kept in the
// settings. Keys: the pane's scroll keys, Escape closes, Alt with A (always on top), C (copy),
// F (font), K (background), L (close), S (save) and V (the clipboard's text becomes the
// content, after asking when the viewer holds a text already).
#include <cstdint>
#include <string>
#include <vector>

#include "forms/dlgcontrol.h"
#include "forms/window.h"
#include "platform/wingdi.h"

class FILESLCT;
class GRAPHICBTN;
class TEXTVIEWER;

// Between the pane and its viewer: the viewer sets its text colour, background colour and
// transparent mode on the pane's device context (wParam) and answers the background colour;
// the pane tells the viewer how many lines it holds (wParam).
constexpr UINT TEXTPANE_COLOURS = 0x670;
constexpr UINT TEXTPANE_LINE_COUNT = 0x671;

// The notches of a wheel message (its wParam) as scroll requests posted to the window: with
// Ctrl a page up or down (Ctrl+Alt: top or bottom), without keys the scroll box moved by one
// line per notch; nothing with other keys held or no whole notch.
void mouse_wheel_scroll(HWND window, WPARAM wparam);

class TEXTPANE : public DLGCONTROL {
public:
    struct LINE {
        size_t offset; // of its first character in the text
        int length;
    };
    static constexpr int LEFT_INDENT = 5;

    // A child window of the parent with both scroll bars, 384 x 480, owned by the pane.
    TEXTPANE(HWND parent, int id);
    ~TEXTPANE() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // Empties the pane.
    void clear();
    // The text replaces the content (no text: empty), the view at its end.
    void set_text(const char* text) override;
    // Appends the first line of the text (ended by CR, CR LF or LF, else the end), shown at once
    // when drawing: the rest after its line end, or null when it was the last line.
    const char* append_line(const char* text, bool draw);
    // The first column and line shown, each limited to its maximum (-1 keeps the current one);
    // the scroll ranges recomputed.
    void set_scroll(int column, int line);
    // set_scroll and repaint.
    void refresh(int column, int line);
    // Page Up, Page Down, Home, End and the arrows scroll; false for other keys.
    bool scroll_key(int virtual_key);
    // The pane takes the font (not owned) and measures it; repaints when asked.
    void set_font(HFONT font, bool redraw);

    int line_count() const { return static_cast<int>(lines_.size()); }
    std::string line(int n) const;
    // Every line followed by CR LF.
    std::string text_crlf() const;

    int first_line = 0;
    int first_column = 0;
    int vertical_max = 0;
    int horizontal_max = 0;
    int line_height = 1;
    int char_width = 1;
    int longest = 0;

private:
    // A scroll request (SB_LINEUP ... SB_BOTTOM) of the vertical or horizontal bar.
    void scroll(int bar, int code, int position);
    void page_size(int& lines, int& columns);
    void paint_lines(HDC device, int from, int to);
    void draw_line(HDC device, int n);
    COLORREF colours(HDC device);
    HWND viewer_window() const;

    std::string text_;
    std::vector<LINE> lines_;
    HFONT font_ = nullptr;
    bool drawing_ = true;
};

class TEXTVIEWER : public WINDOW {
public:
    enum : uint16_t {
        CAN_CLOSE = 0x02,   // the system menu's Close and the Close button are enabled
        CAN_SAVE = 0x04,    // Save As is enabled while the pane holds a line
        CAN_COPY = 0x08,    // Clipboard is enabled while the pane holds a line
        SELF_DELETE = 0x10, // the viewer deletes itself when it is closed
        ON_TOP = 0x20,      // always on top
        STAND_ALONE = 0x40, // a top-level window without owner, else owned by the active form
                            // or the main window
        MODAL = 0x80,       // show disables the owner and returns when the viewer is hidden
    };
    enum : int { COPY_ID = 0x8F, SAVE_ID = 0x90, CLOSE_ID = 0x91 };
    enum : UINT {
        CMD_FONT = 0xF800,
        CMD_BACKGROUND = 0xF801,
        CMD_ON_TOP = 0xF802,
        CMD_SAVE_POSITION = 0xF803,
    };

    // Creates the window (hidden until show), its buttons and pane, with the kept font, colours
    // and position, and joins text_viewers.
    TEXTVIEWER(const char* title, const char* text, FILESLCT* selector, uint16_t flags);
    // Leaves text_viewers and destroys the window.
    ~TEXTVIEWER() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // A title (when not null), the text and the selector Save As uses (null: its own).
    void set_content(const char* title, const char* text, FILESLCT* selector);
    // The window title: the formatted text, " - " and the program's title.
    void set_title(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The folder (else the path's folder) and file name Save As offers.
    void set_save_name(const char* folder, const char* path);
    // Appends the text line by line, then the view goes to the end.
    void append_text(const char* text, bool draw);
    // Modeless: restored or shown, brought to the front. Modal: the owner disabled until the
    // viewer is hidden. A modal viewer that deletes itself is gone when this returns.
    void show();
    // Hidden (a modal one gives its owner back); with SELF_DELETE the viewer is deleted.
    void close();

    // The commands of the buttons, keys and system menu.
    // Asks for a file and writes the lines to it; true when written.
    bool save_as();
    // The lines to the clipboard; true when placed.
    bool copy_to_clipboard();
    // The clipboard's text becomes the content; true when it did.
    bool paste();
    bool choose_font();
    bool choose_background();
    void set_on_top(bool on);

    TEXTPANE* pane = nullptr;
    GRAPHICBTN* buttons[3] = {nullptr, nullptr, nullptr}; // Clipboard, Save As, Close
    FILESLCT* selector = nullptr;
    std::string default_folder;
    std::string default_name;
    uint16_t flags = 0;
    COLORREF text_colour = 0;
    COLORREF background = 0;
    HWND owner = nullptr;

private:
    void place();
    void layout(int width, int height);
    void update_buttons(int lines);
    bool handle_alt_key(int key);
    void add_system_menu();

    HFONT font_ = nullptr; // owned
    bool in_modal_ = false;
};

// The viewers open now, in the order they were made.
extern std::vector<TEXTVIEWER*> text_viewers;
// True while the viewer exists.
bool text_viewer_exists(const TEXTVIEWER* viewer);
