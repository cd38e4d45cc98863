#include "editor/helpcmds.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

#include "core/pathutil.h"
#include "core/strfuncs.h"
#include "core/sysinfo.h"
#include "core/usermsg.h"
#include "editor/commands.h"
#include "editor/framewindow.h"
#include "editor/pcbeditor.h"
#include "forms/form.h"
#include "forms/formcallbacks.h"
#include "forms/formopen.h"
#include "forms/static.h"
#include "forms/toolkit.h"
#include "layout/connection.h"
#include "layout/connectionlist.h"
#include "layout/copperstore.h"
#include "layout/nettable.h"
#include "layout/objectlist.h"
#include "layout/padrec.h"
#include "layout/padstyle.h"
#include "layout/track.h"
#include "platform/winbase.h"
#include "platform/windlg.h"
#include "platform/winshell.h"
#include "platform/winuser.h"

namespace {

constexpr const char* RELEASE = "Release 6.6, Service Pack 1";
constexpr const char* WEB_ADDRESS = "https://quor.example.org/";
constexpr COLORREF ABOUT_FIGURE_COLOUR = 0xC00000;
constexpr const char* const ABOUT_FIGURES[] = {"OBJECTS", "PINS",     "VIAS",   "TRACES", "NETS",
                                               "HOLES",   "MISSINGS", "LENGTH", "MEMORY"};
constexpr double UNITS_PER_INCH = 2540000.0;

std::string inches(double length) {
    if (length <= 0) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%gin", length / UNITS_PER_INCH);
    return text;
}

std::string version(uint32_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", static_cast<int>(v >> 16), static_cast<int>(v & 0xFFFF));
    return text;
}

} // namespace

int about_form_callback(FORM* form, UINT message, WPARAM, LPARAM) {
    if (message != DM_INITIALISE) return 0;
    // The design's figures stand out from their labels.
    for (const char* name : ABOUT_FIGURES)
        if (auto* figure = dynamic_cast<STATIC*>(form->control_by_name(name))) {
            figure->text_colour = ABOUT_FIGURE_COLOUR;
            if (figure->hwnd != nullptr) InvalidateRect(figure->hwnd, nullptr, TRUE);
        }
    return 0;
}

DESIGNSUMMARY design_summary() {
    DESIGNSUMMARY s;
    for (LAYOUTOBJECT* o = object_list.head(); o != nullptr; o = OBJECTLIST::next(o))
        ++s.objects;
    copper_store.for_each_pad([&](PADREC* pad) {
        if (pad->is_owned())
            ++s.pins;
        else
            ++s.free_pads;
        const PADSTYLE* style = pad->style_object();
        if (style != nullptr && style->has_hole()) ++s.drilled;
    });
    double length = 0;
    for (int layer = 0; layer < TRACK_STORES; ++layer)
        copper_store.for_each_track(layer, [&](TRACK* track) {
            ++s.tracks;
            length += track->length();
        });
    s.track_length = inches(length);
    s.nets = net_table.count();
    double unrouted = 0;
    for (int32_t i = 0; i < connection_list.count(); ++i) {
        const CONNECTION* c = connection_list.at(i);
        if (c == nullptr || c->is_gone()) continue;
        ++s.unrouted;
        unrouted += c->length();
    }
    s.unrouted_length = inches(unrouted);
    return s;
}

std::vector<std::string> about_fields(const DESIGNSUMMARY& s) {
    char os[256] = "";
    os_version_text(os, sizeof os);
    MEMORYFIGURES memory{};
    memory_status(&memory);
    const std::string controls =
        "Common controls " + version(ui_comctl_version) + ", shell " + version(ui_shell_version);
    return {"QUOR",
            RELEASE,
            WEB_ADDRESS,
            std::to_string(s.objects),
            std::to_string(s.pins),
            std::to_string(s.free_pads),
            std::to_string(s.drilled),
            std::to_string(s.tracks),
            s.track_length,
            std::to_string(s.nets),
            std::to_string(s.unrouted),
            s.unrouted_length,
            std::to_string(static_cast<uint32_t>(memory.available_physical) / 1024u) + " KB",
            os,
            controls};
}

std::string help_folder() {
    char program[MAX_PATH] = "", folder[MAX_PATH] = "", help[MAX_PATH] = "";
    GetModuleFileName(nullptr, program, sizeof program);
    if (path_dir(folder, program) == nullptr || path_join(help, folder, "HELP") == nullptr) return "HELP";
    return help;
}

int cmd_about(PCBEDITOR&) {
    const std::vector<std::string> fields = about_fields(design_summary());
    std::vector<FORMARG> args;
    for (const std::string& field : fields)
        args.push_back(FORMARG(field.c_str()));
    form_open_list("quor_aif", FORMARGLIST{args.data(), args.size()});
    return 1;
}

int cmd_help(PCBEDITOR& editor) {
    const char* file = (editor.command & 0xFFF) == 0xA1 ? "README.HLP" : "QUOR.HLP";
    // The help engine works from the help folder; the current folder is left as it was.
    char here[MAX_PATH] = "";
    const bool remembered = getcwd(here, sizeof here) != nullptr;
    const std::string folder = help_folder();
    const bool moved = chdir(folder.c_str()) == 0;
    char path[MAX_PATH] = "";
    path_join(path, folder.c_str(), file);
    const BOOL shown = WinHelp(main_window(), path, HELP_CONTENTS, 0);
    if (moved && remembered && chdir(here) != 0) {
        // The old folder has gone: nothing to go back to.
    }
    // An information message: a plain status message would go at the loop's next turn, unseen.
    if (!shown) info_message("Help (%s) is not available on this system.", file);
    return 1;
}
