#pragma once
// Spin edits: a numeric edit with two small arrow buttons that step its value (kinds 0x9E
// SSPINEDIT, 0x9F LSPINEDIT for integers; 0xA0 FSPINEDIT, 0xA1 DSPINEDIT, 0xA2 ASPINEDIT for
// reals and angles). The template item becomes the frame; its inner edit (id the spin's, name
// "EDIT") takes the parameters of its numeric edit (numedit.h), then two more fields:
//   STEP  "*" (an argument of the edit's type), "%N" (N percent of the value shown when it
//         steps), a number read in the edit's unit, or a real (default 1)
//   MODE  M wrap, L clamp (default wrap for angles, clamp otherwise)
// The arrows and the Up and Down keys step the value; a change sends DM_SPINCHANGED, no change
// beeps. Held arrows repeat.
#include <cstdint>

#include "forms/button.h"
#include "forms/numedit.h"

// The ids of the arrow buttons in the spin's window.
constexpr int SPIN_UP_ID = 0x1000, SPIN_DOWN_ID = 0x2000;

class SPINEDIT : public DLGCONTROL {
public:
    ~SPINEDIT() override;

    LRESULT handle_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    int validate(int quiet) override { return edit != nullptr ? edit->validate(quiet) : 1; }
    void transfer(int direction) override {
        if (edit != nullptr) edit->transfer(direction);
    }
    // One step up or down; 1 when the value changed.
    virtual int step(int up) = 0;

    NUMEDIT* edit = nullptr;
    GRAPHICBTN* up = nullptr;
    GRAPHICBTN* down = nullptr;
    int mode = 2;    // 1 wrap, 2 clamp
    int percent = 0; // a step of a percentage of the value, when not 0

protected:
    // The template item as the frame: its text cleared, no border of its own.
    explicit SPINEDIT(const CONTROLSPEC& spec);
    // With the inner edit made by the derived class: the arrows, the edit's parameters and
    // names; answers the cursor at the step field (null without class parameters).
    const char* build(const CONTROLSPEC& spec, NUMEDIT* inner);
    // Reads the mode field.
    void read_mode(const char*& cursor, const CONTROLSPEC& spec);
    void layout();
    // A step asked by an arrow or a key: the edit focused, the change reported or beeped.
    void step_and_report(int up);
    bool stepping_ = false; // the edit's own change reports are the step's
};

class ISPINEDIT : public SPINEDIT {
public:
    ISPINEDIT(const CONTROLSPEC& spec, char type);
    int get_int(int32_t& out, const char* unit) override { return edit->get_int(out, unit); }
    void set_int(int32_t value, const char* unit) override { edit->set_int(value, unit); }
    int step(int up) override;

    int32_t step_size = 1;

private:
    INTEDIT* int_edit() const { return static_cast<INTEDIT*>(edit); }
};

class FSPINEDIT : public SPINEDIT {
public:
    FSPINEDIT(const CONTROLSPEC& spec, char type);
    int get_real(double& out, const char* unit) override { return edit->get_real(out, unit); }
    void set_real(double value, const char* unit) override { edit->set_real(value, unit); }
    int step(int up) override;

    double step_size = 1;

private:
    FPTEDIT* real_edit() const { return static_cast<FPTEDIT*>(edit); }
};

DLGCONTROL* make_int_spin(const CONTROLSPEC& spec);
DLGCONTROL* make_real_spin(const CONTROLSPEC& spec);
