#pragma once
// Shared by the dialogue and control tests: templates compiled by the resource compiler into a
// library of their own, a dialogue procedure that records what it hears, and the queue driven
// through the dialogue manager.
#include <functional>
#include <string>
#include <vector>

#include "platform/ctlimpl.h"
#include "platform/tests/rescompile.h"
#include "platform/tests/scratch.h"
#include "platform/tests/winfixture.h"
#include "platform/windlg.h"
#include "platform/winres.h"

// Compiles resource source text into a library and loads it; null (errors in msg) on failure.
inline HMODULE compile_library(const std::string& source, std::string* msg = nullptr) {
    static int n = 0;
    std::string path = scratch_dir() + "/dialogs" + std::to_string(++n) + ".DLL";
    if (!compile_resources(source, path, msg)) return nullptr;
    return LoadLibrary(path.c_str());
}

inline std::string resource_of(HMODULE m, RESNAME name, RESNAME type) {
    HRSRC r = FindResource(m, name, type);
    if (!r) return {};
    return std::string(static_cast<const char*>(LockResource(LoadResource(m, r))), SizeofResource(m, r));
}

struct DLGRECORD {
    HWND dlg;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

struct DLGRECORDER {
    static std::vector<DLGRECORD>& log() {
        static std::vector<DLGRECORD> v;
        return v;
    }
    // Answers a message (true: handled, with the answer in r); nothing set: not handled.
    static std::function<bool(HWND, UINT, WPARAM, LPARAM, INT_PTR&)>& hook() {
        static std::function<bool(HWND, UINT, WPARAM, LPARAM, INT_PTR&)> h;
        return h;
    }
    static INT_PTR proc(HWND d, UINT m, WPARAM w, LPARAM l) {
        log().push_back(DLGRECORD{d, m, w, l});
        INT_PTR r = 0;
        if (hook() && hook()(d, m, w, l, r)) return r;
        return FALSE;
    }
    // The WM_COMMAND words the dialogue heard, in order.
    static std::vector<WPARAM> commands() {
        std::vector<WPARAM> v;
        for (const DLGRECORD& r : log())
            if (r.msg == WM_COMMAND) v.push_back(r.wp);
        return v;
    }
    static int count(UINT msg) {
        int n = 0;
        for (const DLGRECORD& r : log())
            n += r.msg == msg;
        return n;
    }
};

// Every message queued now goes through the dialogue manager of dlg, as a modal loop would take it.
inline void drive(HWND dlg) {
    MSG m;
    for (int i = 0; i < 10000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));
            break;
        }
        if (!IsWindow(dlg) || !IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

inline POINT centre_of(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class DlgTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        DLGRECORDER::log().clear();
        DLGRECORDER::hook() = nullptr;
    }
    void TearDown() override {
        DLGRECORDER::hook() = nullptr;
        for (HWND h : dialogs_)
            if (IsWindow(h)) DestroyWindow(h);
        for (HMODULE m : libraries_)
            FreeLibrary(m);
        WinTest::TearDown();
        DLGRECORDER::log().clear();
    }
    HMODULE library(const std::string& source) {
        std::string msg;
        HMODULE m = compile_library(source, &msg);
        EXPECT_NE(m, nullptr) << msg;
        if (m) libraries_.push_back(m);
        return m;
    }
    HWND dialog(HMODULE m, const char* name, HWND owner = nullptr, LPARAM init = 0) {
        HWND d = CreateDialogParam(m, name, owner, DLGRECORDER::proc, init);
        if (d) dialogs_.push_back(d);
        return d;
    }
    std::vector<HWND> dialogs_;
    std::vector<HMODULE> libraries_;
};
