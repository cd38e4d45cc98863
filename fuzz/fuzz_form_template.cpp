// Dialogue templates as the forms toolkit reads them: the bytes are one template, walked field
// by field (caption mark-up, items, each control's parameter text) and then loaded as a form
// from a resources library that holds it, with a few arguments for its bound controls.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/strtable.h"
#include "core/uihooks.h"
#include "forms/dlgcontrol.h"
#include "forms/dlgtemplate.h"
#include "forms/form.h"
#include "fuzz/memfile.h"
#include "platform/msgbox.h"
#include "platform/winres.h"

namespace {

class QUIETHOOKS : public UIHOOKS {
public:
    int internal_error(const char*) override { return 1; }
    void alert_warning(const char*) override {}
};

} // namespace

// The font libraries keep caches for the life of the process (as tools/lsan.supp says for the
// test suite); the leak checker is told so here, since fuzz runs read no suppression file.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libfreetype.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_form_template";
    static char* argv[] = {name, nullptr};
    // Dialogues measure their fonts: an application on the offscreen display.
    static QApplication* app = (setenv("QT_QPA_PLATFORM", "offscreen", 0), new QApplication(argc, argv));
    static QUIETHOOKS hooks;
    static bool ready = [] {
        set_ui_hooks(&hooks);
        set_message_box_hook([](HWND, const char*, const char*, UINT) { return IDOK; });
        return true;
    }();
    (void)app;
    (void)ready;

    DLGTEMPLATECURSOR cursor{data, size, 0, false};
    DLGHEADER header;
    if (dlgtemplate_read_header(cursor, header)) {
        FORMCAPTION caption;
        parse_form_caption(header.caption, caption);
        for (uint32_t i = 0; i < header.count; ++i) {
            DLGITEM item;
            if (!dlgtemplate_read_item(cursor, item)) break;
            DLGCONTROL control(nullptr, nullptr);
            control.parse_caption(item.title.empty() ? "" : item.title.c_str() + 1, 1);
        }
    }

    std::string bytes =
        resfile_with_one(RT_DIALOG, "F", std::string(reinterpret_cast<const char*>(data), size));
    MEMFILE file(bytes.data(), bytes.size());
    HMODULE m = LoadLibrary(file.path().c_str());
    if (m == nullptr) return 0;
    strtable_set_module(m);
    int32_t a = 0, b = 0;
    char text[16] = {};
    FORMARG args[] = {"Title", &a, text, 3, &b};
    {
        FORM form(nullptr, "F", 0, nullptr, FORMARGLIST{args, 5});
        if (form.hwnd != nullptr) {
            form.transfer_all(0);
            form.validate(0, 0);
        }
    }
    strtable_set_module(nullptr);
    FreeLibrary(m);
    return 0;
}
