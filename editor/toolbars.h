#pragma once
// The editor's dockable tool bars: File, View, Edit, Layout and the object selector (plain
// command buttons), the Mode tool bar whose buttons choose the editing mode and the Orientation
// tool bar holding the rotation and mirroring given to new objects. Each is a pane of the frame
// (editor/childwindow.h) around one common-controls tool bar; a click is kept as the bar's
// pending command and also sent on to the main window, and the editing loop polls the bars for
// it.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/childwindow.h"
#include "platform/commctrl.h"

class PCBEDITOR;
class FPTEDIT;
struct CMDLOOKUP;

// Window identifiers of the bars.
enum : int {
    MODE_TOOLBAR_ID = 518,
    SELECTOR_TOOLBAR_ID = 519,
    FILE_TOOLBAR_ID = 520,
    VIEW_TOOLBAR_ID = 521,
    EDIT_TOOLBAR_ID = 522,
    LAYOUT_TOOLBAR_ID = 523,
    ORIENTATION_TOOLBAR_ID = 524,
    TOOLBAR_CONTROL_ID = 1,
};

// The mode command a Mode tool bar click gives, the command that takes the new orientation.
constexpr uint32_t CMD_MODE = 0x100, CMD_MODE_BUTTON = 0x1000, CMD_ORIENTATION = 0x104;
// Orientation buttons: the four quarters, rotate by a quarter, the angle edit's place, mirror.
enum : int {
    ORNT_ANGLE_0 = 272,
    ORNT_ANGLE_90 = 273,
    ORNT_ANGLE_180 = 274,
    ORNT_ANGLE_270 = 275,
    ORNT_ROTATE_PLUS = 276,  // angle + 90 degrees
    ORNT_ROTATE_MINUS = 277, // angle - 90 degrees
    ORNT_MIRROR_X = 278,
    ORNT_MIRROR_Y = 279,
    ORNT_ANGLE_EDIT = 288,
    ORNT_EDIT_SEPARATOR = 289,
};
// The Orientation strip: highlighted quarter and rotate pictures from 6, mirror pictures from 12.
constexpr int ORNT_FIRST_HIGHLIGHTED = 6, ORNT_FIRST_MIRROR = 12;

class TOOLBAR : public CHILDWINDOW {
public:
    // A bar with the title (its name in menus) and the image strip of the resources library.
    TOOLBAR(HWND parent, int id, const char* title, const char* bitmap);
    ~TOOLBAR() override;

    void set_buttons(const TBBUTTON* records, int count);
    // Enabled: exactly the buttons whose ids are listed; without a list every button takes the
    // state.
    void enable_list(const uint32_t* ids, int count, int state = 1);
    // Sizes the pane to its buttons (a row, or a column on a vertical host).
    void fit();
    // The pending command, cleared; else the command of the last key when it is one of the bar's
    // enabled buttons (carried out as a click).
    virtual uint32_t poll();
    // The command information of a button.
    virtual const CMDLOOKUP* command_info(int button);
    // Rebuilds the control across or along its host.
    void dock(REBARHOST& host, int position) override;

    bool has_button(int id) const;
    bool button_enabled(int id) const;
    bool button_checked(int id) const;
    void check(int id, bool on);
    // Presses the button as the user would (for the loop's key and the tests).
    void click(int id);

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    std::string title;
    HWND control = nullptr;
    HIMAGELIST images = nullptr;
    uint32_t pending = 0;
    int32_t context = 0;

protected:
    // Makes the control with the current records (vertical: along a left or right host).
    void build_control(bool vertical);
    // A button pressed (WM_COMMAND from the control).
    virtual void pressed(int id);
    // Whether a click goes on to the main window as well (as its command).
    virtual bool clicks_reach_frame() const { return true; }
    // Places windows the bar holds besides its buttons (after each fit).
    virtual void place_children() {}
    // A stage of the control's painting (NM_CUSTOMDRAW); the bars ask to hear of the end of it.
    virtual LRESULT custom_draw(NMTBCUSTOMDRAW& draw);

    std::vector<TBBUTTON> records_;
};

class MODETOOLBAR : public TOOLBAR {
public:
    // Up to three groups of 16 buttons; bit n of a group's mask makes button n (all when no masks).
    MODETOOLBAR(HWND parent, const std::vector<uint16_t>& masks);
    const CMDLOOKUP* command_info(int button) override;
    // The checked button's value: group in bits 4 and up, button in bits 0-3; -1 when none.
    int32_t value() const { return value_; }
    void select(int32_t value);

protected:
    void pressed(int id) override;
    // The buttons' ids would read as other commands there (0x1010 as New); the bar's own
    // pending command carries the mode.
    bool clicks_reach_frame() const override { return false; }

private:
    int32_t value_ = -1;
};

class ORIENTATIONTOOLBAR : public TOOLBAR {
public:
    explicit ORIENTATIONTOOLBAR(HWND parent);
    ~ORIENTATIONTOOLBAR() override;
    const CMDLOOKUP* command_info(int button) override;
    uint32_t poll() override;
    // Shows the angle (tenths of a degree) and the mirror flags (bit 0 x, bit 1 y); an angle that
    // is not a quarter is kept only while odd angles are allowed.
    void set_orientation(int32_t angle, int32_t mirror);
    // Enter in the angle edit: its number becomes the angle; 0 with "Invalid Angle" when it does
    // not read or lies outside what a placement holds.
    int enter_angle();
    // Escape in the angle edit: the shown values come back.
    void escape_angle();
    void set_angle_text(const char* text);
    std::string angle_text() const;

    int32_t angle = 0;
    int32_t mirror = 0;
    int32_t odd_angles = 1;
    // Off: the quarter and rotate buttons show their plain pictures, on: the highlighted ones.
    int32_t highlight = 0;
    FPTEDIT* edit = nullptr;

    // Repaints the bar with the highlight flag given.
    void repaint(int32_t highlighted);
    // The picture a button shows now (the strip's index), -1 for no button of the bar.
    int image_of(int id) const;

protected:
    void pressed(int id) override;
    void place_children() override;
    LRESULT custom_draw(NMTBCUSTOMDRAW& draw) override;
};

// The orientation after a button: the new angle and mirror flags; false for no orientation
// button.
bool orientation_command(int id, int32_t& angle, int32_t& mirror);
// The quarter button shown for an angle, 0 when it is not a multiple of 90 degrees.
int orientation_quarter_button(int32_t angle);
// An angle typed in degrees read as tenths; false when it does not read or does not fit the
// 16-bit tenths of a placement.
bool parse_angle_text(const char* text, int32_t& tenths);

// Tagging by box starts new objects unturned: the rotation goes back to 0, the mirror flags stay.
void reset_selector_rotation();

extern TOOLBAR* file_toolbar;
extern TOOLBAR* view_toolbar;
extern TOOLBAR* edit_toolbar;
extern TOOLBAR* layout_toolbar;
// The object selector: searching and tagging objects, and the kinds tagging takes.
extern TOOLBAR* selector_toolbar;
extern MODETOOLBAR* mode_toolbar;
extern ORIENTATIONTOOLBAR* orientation_toolbar;

// Makes the bars on the frame (not docked yet) and docks those the stored band layout did not
// place; destroys them at shut-down.
void create_toolbars(HWND frame);
void dock_toolbars();
void destroy_toolbars();

// The Mode tool bar's value t: group t >> 4 (0, 1, 2), button t & 15.
int32_t modes_toolbar_value();
void modes_toolbar_select(int32_t value);
// The command of the Mode tool bar (and the Orientation tool bar) and of the object selector for
// the loop, 0 when none.
uint32_t modes_toolbar_poll();
uint32_t selector_toolbar_poll();
// The option switches shown pressed or released (TB_CHECKBUTTON) every turn.
void toolbars_show_states(const PCBEDITOR& editor);
// The File, View, Edit, Layout and object-selector tool bars enable exactly the buttons of the
// listed codes.
void toolbars_enable(const std::vector<uint32_t>& codes);
