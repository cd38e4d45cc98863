#pragma once
// Buttons drawn by the toolkit. BUTTON turns mouse and keyboard input into clicks, with a
// pressed look, auto-repeat and hot tracking; the classes below it decide what a click does and
// how the button looks:
//   GRAPHICBTN     (kind 0x93) a text or bitmap that may cycle through several states
//   RADIOBMPGROUP  (kind 0x93 over a run of items) graphic buttons that act as radio buttons
//   OWNERDRAWBTN   (kind 0x94) painted by the form (DM_ODERASE, DM_ODPAINT, DM_ODPAINTPRESSED)
// Check boxes, radio buttons and their groups are in checkbtn.h, the menu button in menubtn.h.
//
// Click codes: the mouse button's bits (1 left, 2 right, 0x10 middle), 4 the space bar, 8 the
// form's command (a WM_COMMAND that did not come from the click itself), -1 BM_CLICK.
//
// A button works over the system "button" window of a template item (subclassed: the platform
// keeps its style, text and font, the toolkit handles the input and paints it) or over a
// window of its own (create_graphic_button).
//
// GRAPHICBTN parameters (after NAME,FLAGS):
//   INDEX,STYLE,CONTENT,COUNT
//   INDEX    the state index: a bound control takes an 8-bit variable, "*" an integer
//            argument, else a number (default 0)
//   STYLE    letters: 0 clears the style, B named bitmaps, F frame always, I numbered bitmaps,
//            L (0x1000), N no focus rectangle, P nothing, T text, U store on every click,
//            X (0x8000); the default style is text with frame and check-box look
//   CONTENT  parts separated by "|", one per state (the text, also the window text, or the
//            bitmap names); for numbered bitmaps the first resource number
//   COUNT    the number of states, a number or "*" (default 1)
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/controlkinds.h"
#include "forms/dlgcontrol.h"
#include "forms/formargs.h"
#include "platform/wingdi.h"

// Control flags of buttons beside the letters (dlgcontrol.h).
enum : uint32_t {
    CTL_SENDS_COMMAND = 0x20,  // a click sends WM_COMMAND (id, window) to the parent
    CTL_AUTO_REPEAT = 0x40000, // a held button repeats DM_BUTTONCLICK (lParam 0x200000)
};

// Button style bits.
enum : uint32_t {
    BTN_STILL = 0x3, // the content does not move while pressed
    BTN_TEXT = 0x10,
    BTN_HANDLES = 0x20,    // bitmap handles given by the caller
    BTN_NUMBERED = 0x40,   // bitmaps by resource number
    BTN_NAMED = 0x80,      // bitmaps by resource name
    BTN_L = 0x1000,        // two states (create_graphic_button)
    BTN_NO_FOCUS = 0x4000, // no focus rectangle
    BTN_X = 0x8000,
    BTN_FRAME = 0x10000,      // a one-pixel frame always
    BTN_CHECK_LOOK = 0x20000, // disabled text embossed as check boxes draw it
    BTN_NO_MARK_DISABLED = 0x100000,
    BTN_TWO_COLOURS = 0x10000000,   // a colour for normal and one for pressed
    BTN_STATE_COLOURS = 0x20000000, // colours per state index
    BTN_TWO_IMAGES = 0x40000000,    // numbered bitmaps: two per state, the second pressed
};

// State bits of a button.
enum : uint8_t {
    BTNSTATE_DISABLED = 0x1,
    BTNSTATE_CLICKING = 0x2,
    BTNSTATE_PRESSED = 0x4,
    BTNSTATE_INSIDE = 0x8,
    BTNSTATE_FIRST_DELAY = 0x10,
};

// The timer of auto-repeat.
constexpr UINT_PTR BUTTON_REPEAT_TIMER = 0x4254;
// The period of auto-repeat after the first tick (the first waits the double-click time).
constexpr UINT BUTTON_REPEAT_MS = 60;
// DM_BUTTONCLICK's lParam for a tick of auto-repeat.
constexpr LPARAM BUTTON_REPEAT_CLICK = 0x200000;

class BUTTON : public DLGCONTROL {
public:
    explicit BUTTON(HWND window);
    ~BUTTON() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    // The form's WM_COMMAND for this button: clicks with code 8 unless the command came from a
    // click; answers 1 for a push button (id 1-255), so that the form may end.
    int on_command(WPARAM wparam, LPARAM lparam) override;

    // A click of the window (one of the button's windows) with the code above.
    virtual void click(HWND window, int code) = 0;
    // Paints the window into the device context.
    virtual void paint(HWND window, HDC device) = 0;

    // Adds flag bits (CTL_BOUND for example), binds the variable with the class's datum (the
    // width letter of a check button, the content of a graphic button) and loads it.
    void bind_flags(uint32_t add_flags, FORMVARIABLE variable, intptr_t data);

    uint32_t style = 0;
    uint8_t state = 0;
    uint8_t pressing = 0; // mouse-button bits, or 4 for the space bar
    uint8_t click_mask = 31;
    uint8_t notify_mask = 31;

protected:
    // The class's part of bind_flags.
    virtual void bind_variable(FORMVARIABLE variable, intptr_t data);
    // Attaches a further window to this object (the buttons of a run); false when refused.
    bool attach_member(HWND window);
    bool is_member(HWND window) const;
    // The window's own procedure (or DefWindowProc for the toolkit's windows).
    LRESULT pass(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // Sends the button's notifications to the window's parent.
    LRESULT notify(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // Runs click with the click-in-progress bit set.
    void do_click(HWND window, int code);
    // The window drawn pressed now (pressed and inside).
    bool drawn_pressed(HWND window) const;
    void repaint(HWND window);
    // The window the state bits describe.
    HWND state_window = nullptr;
    // Suppresses the WM_COMMAND of a click the form's command started.
    bool from_command_ = false;

private:
    void press(HWND window, uint8_t bits);
    void release(HWND window, uint8_t bits, UINT up_message, LPARAM lparam);
    void end_press(HWND window);
    void hot_track(HWND window, LPARAM lparam);

    std::vector<std::unique_ptr<WINDOW>> members_;
    bool hot_ = false;
};

class GRAPHICBTN : public BUTTON {
public:
    // From a template item (kind 0x93 without followers).
    explicit GRAPHICBTN(const CONTROLSPEC& spec);
    // A wrapper around a common dialogue's push button: its text is the content.
    explicit GRAPHICBTN(HWND window);
    // A button of its own 25 x 25 child window (create_graphic_button).
    GRAPHICBTN(HWND parent, int id, const char* content, uint32_t button_style, int state_count);
    ~GRAPHICBTN() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void transfer(int direction) override;
    void click(HWND window, int code) override;
    void paint(HWND window, HDC device) override;
    // The content: "|"-separated parts for text and named bitmaps, a number for numbered
    // bitmaps. Repaints when asked.
    virtual void set_content(const char* content, int redraw);
    // Bitmap handles, one per state (the caller keeps them).
    void set_bitmaps(const std::vector<HBITMAP>& bitmaps, int redraw);
    // The colour table: per state with BTN_STATE_COLOURS, a normal and a pressed one each with
    // BTN_TWO_COLOURS.
    virtual void set_colours(const std::vector<COLORREF>& colours);

    uint8_t index = 0;
    uint8_t count = 1;
    HFONT button_font = nullptr;

protected:
    // For the group below: reads INDEX,STYLE,CONTENT (COUNT when asked).
    GRAPHICBTN(const CONTROLSPEC& spec, bool read_count);
    void bind_variable(FORMVARIABLE variable, intptr_t data) override;
    // The whole button: face, frames, bevel, the content of state `part`, the focus mark.
    void paint_button(HWND window, HDC device, int part, bool pressed);
    // Draws the content of state `part` onto the device.
    void paint_face(HWND window, HDC device, int part, bool pressed);
    // The colour of a state's text or single-colour bitmap, or -1.
    int64_t colour_of(int part, bool pressed) const;
    // The index-th "|" part of the content (the window text when there is none).
    std::string part_text(HWND window, int part) const;
    void store();

    std::string content_;
    int first_number_ = 0;
    std::vector<HBITMAP> bitmaps_;
    std::vector<COLORREF> colours_;
    uint8_t* variable_ = nullptr;

private:
    void read_parameters(const CONTROLSPEC& spec, bool read_count);
};

// A run of graphic buttons that act as radio buttons (kind 0x93 with followers): button i
// shows part i of the content, the selected one drawn pressed. Each button's id becomes the
// group id (the first id with its low byte cleared) | i. Parameters: INDEX,STYLE,CONTENT.
class RADIOBMPGROUP : public GRAPHICBTN {
public:
    explicit RADIOBMPGROUP(const CONTROLSPEC& spec);
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    int id() override { return group_id; }
    int group_index() override;
    void click(HWND window, int code) override;
    void paint(HWND window, HDC device) override;
    void set_colours(const std::vector<COLORREF>& colours) override;
    void transfer(int direction) override;

    int group_id = 0;
    std::vector<HWND> buttons;
};

// Painted by the form: WM_ERASEBKGND sends DM_ODERASE, a paint sends DM_ODPAINT (or
// DM_ODPAINTPRESSED while pressed inside), each with the device context and the window.
class OWNERDRAWBTN : public GRAPHICBTN {
public:
    explicit OWNERDRAWBTN(const CONTROLSPEC& spec);
    // A wrapper around a common dialogue's owner-drawn button.
    explicit OWNERDRAWBTN(HWND window);
    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    void paint(HWND window, HDC device) override;
};

// A GRAPHICBTN with a window of the toolkit's own class, 25 x 25, owned by the object: the
// style BTN_L gives it two states; the colour table takes one or two entries per state as the
// style asks.
GRAPHICBTN* create_graphic_button(HWND parent, int id, const char* content, uint32_t button_style,
                                  int state_count);

// Copies a rectangle of the source onto the destination leaving out the pixels of the
// transparent colour.
void draw_transparent(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                      int source_y, COLORREF transparent);

// The constructors of the kind table.
DLGCONTROL* make_graphic_button(const CONTROLSPEC& spec);
DLGCONTROL* make_owner_draw_button(const CONTROLSPEC& spec);
DLGCONTROL* wrap_push_button(HWND window);
DLGCONTROL* wrap_owner_draw_button(HWND window);
