#pragma once
// Inside the common dialogues: templates built in memory, and the dialogue procedure they share,
// which calls the caller's hook. Included only by platform/ sources.
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/winctl.h"

namespace cdlgimpl {

// A classic dialogue template, item by item, in dialogue units.
class TEMPLATE {
public:
    TEMPLATE(const char* caption, int cx, int cy);
    void item(WORD cls, int id, const char* text, DWORD style, int x, int y, int cx, int cy);
    void button(int id, const char* text, int x, int y, int cx, int cy, DWORD style = BS_PUSHBUTTON);
    void label(int id, const char* text, int x, int y, int cx, int cy = 8);
    void edit(int id, int x, int y, int cx, int cy = 12, DWORD style = ES_AUTOHSCROLL);
    void list(int id, int x, int y, int cx, int cy, DWORD style = 0);
    void combo(int id, int x, int y, int cx, int cy, DWORD style = CBS_DROPDOWNLIST);
    void add_style(DWORD style);
    const DLGTEMPLATE* bytes();

private:
    std::vector<WORD> w_;
    int count_ = 0;
    void text(const char* s);
};
constexpr WORD BUTTON = 0x80, EDIT = 0x81, STATIC = 0x82, LISTBOX = 0x83, COMBOBOX = 0x85;

// One running common dialogue. The layer's own handling is handle(); the hook is called around it.
class CDLG {
public:
    virtual ~CDLG() = default;
    // Runs the dialogue modally; the answer EndDialog gave, -1 when it could not be made.
    INT_PTR run(const char* kind, HWND owner, TEMPLATE& t, LPOFNHOOKPROC hook, LPARAM record);
    HWND dlg = nullptr;

protected:
    virtual void init() = 0;
    // True when init() put the focus where it belongs (else the first tab stop takes it).
    virtual bool sets_focus() const { return false; }
    // Commands and the other messages; TRUE when handled.
    virtual INT_PTR handle(UINT msg, WPARAM wp, LPARAM lp) = 0;
    // What OK takes from the controls; false keeps the dialogue up.
    virtual bool accept() { return true; }
    // OK (when accept() agrees) and Cancel end the dialogue; true when id is one of them.
    bool end_on(int id);

    std::string text_of(int id) const;
    void set_text(int id, const std::string& s);
    LRESULT send(int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
    // A message box over the dialogue.
    int ask(const std::string& text, UINT type) const;

private:
    const char* kind_ = "";
    bool started_ = false; // the hook hears nothing before its WM_INITDIALOG
    LPOFNHOOKPROC hook_ = nullptr;
    LPARAM record_ = 0;
    static INT_PTR proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
};

void set_error(DWORD code);
// The start of a call: the extended error cleared, then CDERR_STRUCTSIZE for a missing record or one
// smaller than least; true when the record may be read.
template <class T> bool check_record(const T* record, DWORD least = 1) {
    set_error(0);
    if (record && record->lStructSize >= least) return true;
    set_error(CDERR_STRUCTSIZE);
    return false;
}
// The answer of CDLG::run: true for OK; a dialogue that could not be made sets CDERR_DIALOGFAILURE.
bool answered_ok(INT_PTR answer);
// Tells the test driver (platform_test::set_common_dialog_driver) a dialogue is up.
void dialog_opened(HWND dlg, const char* kind);

} // namespace cdlgimpl
