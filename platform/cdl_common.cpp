// What the common dialogues share: templates built in memory, the dialogue procedure that calls
// the caller's hook, the extended error and the test driver.
#include <cstring>
#include <functional>

#include "platform/cdlgimpl.h"
#include "platform/platform_test.h"

namespace {

// Builds dialogue templates as a growing run of 16-bit words and runs them modally with an object
// behind each window. A derived dialogue fills a TEMPLATE and calls run, which passes the object
// through the creation parameter. proc then stores that pointer in the window and calls init,
// after which messages go to the hook first and to handle second. OK and Cancel are settled by
// end_on, and answered_ok turns the modal result into success or failure. The error code is kept
// per thread, while the driver is shared by the whole process.
thread_local DWORD last_error = 0;

// The function-local static is built on first use, so a driver can be installed even while other
// globals are still being initialised.
std::function<void(HWND, const char*)>& driver() {
    static std::function<void(HWND, const char*)> d;
    return d;
}

} // namespace

DWORD CommDlgExtendedError() {
    return last_error;
}

namespace platform_test {
void set_common_dialog_driver(std::function<void(HWND dlg, const char* kind)> drive) {
    driver() = std::move(drive);
}
} // namespace platform_test

namespace cdlgimpl {

void set_error(DWORD code) {
    last_error = code;
}

void dialog_opened(HWND dlg, const char* kind) {
    if (driver()) driver()(dlg, kind);
}

// -1 is the modal call's own failure and is the one answer that records an error. Cancel returns
// false and leaves the stored code alone.
bool answered_ok(INT_PTR answer) {
    if (answer == -1) set_error(CDERR_DIALOGFAILURE);
    return answer == IDOK;
}

// True means the command was handled, not that the dialogue closed: when accept refuses, OK is
// still consumed and the window stays open.
bool CDLG::end_on(int id) {
    if (id == IDOK) {
        if (accept()) EndDialog(dlg, IDOK);
        return true;
    }
    if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return true;
    }
    return false;
}

TEMPLATE::TEMPLATE(const char* caption, int cx, int cy) {
    DLGTEMPLATE h{};
    h.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    h.cx = SHORT(cx);
    h.cy = SHORT(cy);
    w_.resize(sizeof h / 2);
    std::memcpy(w_.data(), &h, sizeof h);
    w_.push_back(0); // no menu
    w_.push_back(0); // the dialogue class
    text(caption);
    w_.push_back(8);
    text("MS Sans Serif");
}

// A null pointer writes just the terminator, the same as an empty string. The cast through
// unsigned char keeps byte 0xE9 as 0x00E9 instead of sign-extending it to 0xFFE9.
void TEMPLATE::text(const char* s) {
    for (; s && *s; ++s)
        w_.push_back(WORD(static_cast<unsigned char>(*s)));
    w_.push_back(0);
}

void TEMPLATE::item(WORD cls, int id, const char* title, DWORD style, int x, int y, int cx, int cy) {
    // The vector counts words, so an odd size is off the boundary: 27 words get one zero and the
    // item starts at word 28, byte 112.
    if (w_.size() % 2) w_.push_back(0); // items start on 4-byte boundaries
    DLGITEMTEMPLATE it{};
    it.style = WS_CHILD | WS_VISIBLE | style;
    it.x = SHORT(x);
    it.y = SHORT(y);
    it.cx = SHORT(cx);
    it.cy = SHORT(cy);
    it.id = WORD(id);
    size_t at = w_.size();
    w_.resize(at + sizeof it / 2);
    std::memcpy(w_.data() + at, &it, sizeof it);
    // 0xFFFF announces that the next word is a predefined class code and not the start of a class
    // name.
    w_.push_back(0xFFFF);
    w_.push_back(cls);
    text(title);
    w_.push_back(0); // no creation data
    ++count_;
}

void TEMPLATE::button(int id, const char* title, int x, int y, int cx, int cy, DWORD style) {
    // The button kind sits in the low four bits of the style. A group box is a frame, so the Tab
    // key must not stop on it.
    bool group = (style & 0xF) == BS_GROUPBOX;
    item(BUTTON, id, title, style | (group ? 0 : WS_TABSTOP), x, y, cx, cy);
}
void TEMPLATE::label(int id, const char* title, int x, int y, int cx, int cy) {
    item(STATIC, id, title, SS_LEFT, x, y, cx, cy);
}
void TEMPLATE::edit(int id, int x, int y, int cx, int cy, DWORD style) {
    item(EDIT, id, "", WS_BORDER | WS_TABSTOP | style, x, y, cx, cy);
}
void TEMPLATE::list(int id, int x, int y, int cx, int cy, DWORD style) {
    item(LISTBOX, id, "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | style, x,
         y, cx, cy);
}
void TEMPLATE::combo(int id, int x, int y, int cx, int cy, DWORD style) {
    item(COMBOBOX, id, "", WS_VSCROLL | WS_TABSTOP | style, x, y, cx, cy);
}

void TEMPLATE::add_style(DWORD style) {
    reinterpret_cast<DLGTEMPLATE*>(w_.data())->style |= style;
}

// The item count is written here because it is known after the last item. The pointer refers to
// the vector's storage, so adding an item afterwards can leave it dangling.
const DLGTEMPLATE* TEMPLATE::bytes() {
    reinterpret_cast<DLGTEMPLATE*>(w_.data())->cdit = WORD(count_);
    return reinterpret_cast<const DLGTEMPLATE*>(w_.data());
}

// The window keeps a raw pointer to this object; that works because the call returns after the
// dialogue has ended.
INT_PTR CDLG::run(const char* kind, HWND owner, TEMPLATE& t, LPOFNHOOKPROC hook, LPARAM record) {
    kind_ = kind;
    hook_ = hook;
    record_ = record;
    return DialogBoxIndirectParam(nullptr, t.bytes(), owner, proc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CDLG::proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    CDLG* self;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<CDLG*>(lp);
        // Stored before init, since filling controls there can already send messages that come
        // back through proc.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        self->dlg = dlg;
        self->init();
        INT_PTR answer = TRUE;
        // Set after init, so the hook sees WM_INITDIALOG before the messages that init itself
        // caused.
        self->started_ = true;
        if (self->hook_) answer = INT_PTR(self->hook_(dlg, msg, wp, self->record_));
        dialog_opened(dlg, self->kind_);
        // TRUE lets the system place the focus. A hook's answer decides this when there is one;
        // otherwise FALSE keeps the focus that init chose.
        return self->hook_ ? answer : self->sets_focus() ? FALSE : TRUE;
    }
    self = reinterpret_cast<CDLG*>(GetWindowLongPtr(dlg, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG or after WM_DESTROY find no object.
    if (!self) return FALSE;
    if (self->hook_ && self->started_ && self->hook_(dlg, msg, wp, lp)) return TRUE;
    if (msg == WM_DESTROY) {
        SetWindowLongPtr(dlg, DWLP_USER, 0);
        return FALSE;
    }
    return self->handle(msg, wp, lp);
}

std::string CDLG::text_of(int id) const {
    HWND c = GetDlgItem(dlg, id);
    int n = c ? GetWindowTextLength(c) : 0;
    std::string s(size_t(n) + 1, '\0');
    if (c) GetWindowText(c, s.data(), n + 1);
    // The reported length can exceed what was copied, so the string is cut at the first zero. A
    // missing control gives an empty string.
    s.resize(std::strlen(s.c_str()));
    return s;
}

void CDLG::set_text(int id, const std::string& s) {
    SetDlgItemText(dlg, id, s.c_str());
}

LRESULT CDLG::send(int id, UINT msg, WPARAM wp, LPARAM lp) const {
    return SendDlgItemMessage(dlg, id, msg, wp, lp);
}

int CDLG::ask(const std::string& text, UINT type) const {
    char caption[256] = {};
    GetWindowText(dlg, caption, sizeof caption);
    return MessageBox(dlg, text.c_str(), caption, type);
}

} // namespace cdlgimpl
