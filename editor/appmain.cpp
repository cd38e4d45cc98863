/*
 * Starts the editor, runs it and shuts it down. app_main brings up resources, settings, forms,
 * frame and editor in that order, then reads the command line, which decides between a batch
 * library build without windows and the interactive loop; both paths meet in one shut-down
 * sequence. The command line is split into words once per question asked of it, and some switches
 * are looked up long before parse_command_line applies the rest to the editor. Much of the state
 * is global, such as main_frame and the settings root, so the order of the steps matters.
 */
#include "editor/appmain.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/errortrap.h"
#include "core/pathutil.h"
#include "core/registry.h"
#include "core/scanner.h"
#include "core/strfuncs.h"
#include "core/strtable.h"
#include "core/uihooks.h"
#include "editor/autosave.h"
#include "editor/cmdinfo.h"
#include "editor/dde.h"
#include "editor/editorforms.h"
#include "editor/editorhooks.h"
#include "editor/framewindow.h"
#include "editor/keymap.h"
#include "editor/pcbeditor.h"
#include "editor/preferences.h"
#include "editor/splash.h"
#include "editor/views.h"
#include "forms/alert.h"
#include "forms/form.h"
#include "forms/toolkit.h"
#include "forms/windowclasses.h"
#include "layout/designfile.h"
#include "layout/library.h"
#include "layout/libset.h"
#include "layout/package.h"
#include "layout/symbol.h"
#include "libman/libcompile.h"
#include "platform/msgbox.h"
#include "platform/sheencall.h"
#include "platform/winbase.h"
#include "platform/winres.h"
#include "platform/winshell.h"
#include "routing/registration.h"

HMODULE app_resources = nullptr;

namespace {

constexpr const char* PRODUCT_TITLE = "QUOR";
constexpr const char* SETTINGS_BASE = "Software\\Ostravell Electronics\\%s\\%s";
constexpr const char* PRODUCT_KEY = "QUORNUVO";
constexpr const char* PRODUCT_VERSION = "6";
constexpr const char* PACKAGE_LIBRARY_TYPE = "PACKAGE LIBRARY\x1A";
constexpr UINT MACRO_PERIOD_MS = 250;
constexpr size_t DDE_NAME_MAX = 15;

HINSTANCE app_instance = nullptr;
HFONT default_font = nullptr;

// The program's default dialogue font: 8-point "MS Sans Serif".
LOGFONT default_logfont() {
    LOGFONT font{};
    // A negative height asks for the character height in pixels: 8 points at 96 dots per inch are
    // 8 * 96 / 72 = 10.67, rounded to 11.
    font.lfHeight = -11;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    std::strcpy(font.lfFaceName, "MS Sans Serif");
    return font;
}

// Compares whole words with case, unlike parse_switch_word, which folds the letter.
bool is_word(const char* command_line, const char* word) {
    for (const std::string& w : command_line_words(command_line))
        if (w == word) return true;
    return false;
}

// The text up to a comma: switch values end at a blank or a comma.
std::string value_to_comma(const std::string& value) {
    // Without a comma find answers npos, and substr then gives the whole value.
    return value.substr(0, value.find(','));
}

// The batch build: 0 when at least one package was written and the library raised no error;
// every failure is reported on standard error.
int batch_build(PCBEDITOR& editor, const std::string& layout, const std::string& target) {
    LIBRARY library;
    int opened = 0;
    // trap_run gives the error code raised inside the call and the lambda carries out the answer
    // of open, so both have to be checked.
    const int code = trap_run([&] { opened = library.open(target.c_str(), PACKAGE_LIBRARY_TYPE, 0, 1); });
    if (code != 0 || !opened) {
        alert_warning("Cannot open target library:\n%s", target.c_str());
        return EXIT_BATCH_FAILED;
    }
    layout_open_file(editor, layout.c_str(), 0);
    // Assigned only when the compile returns; after an error it is still 0, whatever already went
    // into the library.
    int32_t written = 0;
    // An error of the library ends the compile; what was written before it stays.
    int failed = trap_run([&] { written = compile_packages_to_library(editor, library); });
    if (failed != 0)
        std::fprintf(stderr, "Library build into %s stopped (error %d): %s\n", target.c_str(), failed,
                     ERRORTRAP::message());
    // Closed even after a failed compile, and under a trap of its own, so an error here is
    // reported instead of leaving the function. It also turns an otherwise good build into a
    // failed one.
    const int closed = trap_run([&] { library.close(); });
    if (closed != 0) {
        std::fprintf(stderr, "Library %s could not be closed (error %d): %s\n", target.c_str(), closed,
                     ERRORTRAP::message());
        failed = closed;
    }
    // A compile that ran without error but found nothing still fails the batch, so the reason is
    // printed here.
    if (failed == 0 && written == 0)
        std::fprintf(stderr, "Library build into %s wrote no package: %s has no named object with pins.\n",
                     target.c_str(), layout.c_str());
    return failed == 0 && written > 0 ? EXIT_NORMAL : EXIT_BATCH_FAILED;
}

} // namespace

// ---- The command line ----

std::vector<std::string> command_line_words(const char* command_line) {
    std::vector<std::string> words;
    const char* cursor = command_line != nullptr ? command_line : "";
    while (scan_skip_white(cursor)) {
        std::string word;
        if (*cursor == '"') {
            // A quoted word: up to the closing quote (a doubled quote is one quote).
            ++cursor;
            while (*cursor != '\0') {
                if (*cursor == '"') {
                    if (cursor[1] == '"') {
                        word += '"';
                        cursor += 2;
                        continue;
                    }
                    ++cursor;
                    break;
                }
                word += *cursor++;
            }
        } else {
            while (*cursor != '\0' && *cursor != ' ' && *cursor != '\t')
                word += *cursor++;
        }
        // An empty pair of quotes gives an empty word, which is kept.
        words.push_back(word);
    }
    return words;
}

// False means the word is no switch, and parse_command_line then takes it for a file name; "/Dx"
// is such a word, since D, Q and R allow nothing after them. "/cl=PARTS" gives letter C, sub L and
// value PARTS. Fields of out may be filled even when the answer is false, so check the answer
// first.
bool parse_switch_word(const std::string& word, SWITCHWORD& out) {
    out = SWITCHWORD{};
    if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) return false;
    out.lead = word[0];
    out.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[1])));
    std::string rest = word.substr(2);
    auto take_value = [&out](const std::string& tail) {
        if (tail.empty()) return true;
        // A value must be set off by '=' or ':'. "/M=" has a value that is empty, while "/M" has
        // none; callers can tell the two apart.
        if (tail[0] != '=' && tail[0] != ':') return false;
        out.has_value = true;
        out.value = tail.substr(1);
        return true;
    };
    switch (out.letter) {
    case 'D':
    case 'Q':
    case 'R':
        return rest.empty();
    case 'M':
    case 'S':
        return take_value(rest);
    case 'C':
        if (rest.empty()) return true;
        if (!std::isalpha(static_cast<unsigned char>(rest[0]))) return false;
        out.sub = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        return take_value(rest.substr(1));
    default:
        return false;
    }
}

bool command_line_deletes_settings(const char* command_line) {
    // Only the lower-case form deletes the settings; "/R" and "-r" do not.
    return is_word(command_line, "/r");
}

bool command_line_no_splash(const char* command_line) {
    return is_word(command_line, "/Q");
}

bool command_line_dde_only(const char* command_line) {
    for (const std::string& w : command_line_words(command_line)) {
        SWITCHWORD s;
        // Either lead and either case will do here, so "-d" counts as well.
        if (parse_switch_word(w, s) && s.letter == 'D') return true;
    }
    return false;
}

bool command_line_skips_preferences(const char* command_line) {
    for (const std::string& w : command_line_words(command_line)) {
        SWITCHWORD s;
        // The lead must be '/': "-M" still runs as a macro switch in parse_command_line but does
        // not skip the preferences.
        if (parse_switch_word(w, s) && s.lead == '/' && (s.letter == 'R' || s.letter == 'M')) return true;
    }
    return false;
}

// Words take effect from left to right, and C and M fall back on the layout name seen so far, so
// the layout must come first: "BOARD.BRD /CL" sets the target BOARD.LIB, while "/CL BOARD.BRD"
// sets none. Of several file names the last one within the length limit wins.
void parse_command_line(PCBEDITOR& editor, const char* command_line, std::string& layout_name,
                        std::string& target_library, int ignore_layout) {
    layout_name.clear();
    target_library.clear();
    for (const std::string& word : command_line_words(command_line)) {
        SWITCHWORD s;
        if (!parse_switch_word(word, s)) {
            // With the layout ignored layout_name stays empty, so a CL switch sets no target
            // either and no batch build starts.
            if (ignore_layout) continue;
            if (word.size() > COMMAND_LINE_NAME_MAX) {
                alert_warning("The file name is too long (more than %d characters) and was not opened:\n%s",
                              static_cast<int>(COMMAND_LINE_NAME_MAX), word.c_str());
                continue;
            }
            layout_name = word;
            continue;
        }
        switch (s.letter) {
        case 'C': {
            const std::string library = value_to_comma(s.value);
            if (layout_name.empty() || s.sub != 'L') break;
            if (library.size() > TARGET_LIBRARY_MAX) {
                alert_warning("The library name is too long (more than %d characters):\n%s",
                              static_cast<int>(TARGET_LIBRARY_MAX), library.c_str());
                break;
            }
            // The layout's own name becomes the library's with the extension "LIB"; a library
            // name gets "LIB" only when it has no extension.
            char named[TARGET_LIBRARY_MAX + 8];
            const char* made = library.empty()
                                   ? path_set_ext(named, sizeof named, layout_name.c_str(), "LIB")
                                   : path_default_ext(named, sizeof named, library.c_str(), "LIB");
            // A null answer from the path functions leaves the target empty, and the program then
            // starts interactively.
            if (made != nullptr) target_library = named;
            break;
        }
        case 'M': {
            char name[sizeof editor.macro_file] = "";
            const std::string value = value_to_comma(s.value);
            if (s.has_value && !value.empty()) {
                // Any folder in the value is dropped: "C:\JOBS\RUN" becomes "RUN.MAC". Without a
                // value the layout's full name is used, folder included.
                if (path_set_ext(name, sizeof name, path_file_name(value.c_str()), "MAC") == nullptr)
                    name[0] = '\0';
            } else if (!layout_name.empty()) {
                if (path_set_ext(name, sizeof name, layout_name.c_str(), "MAC") == nullptr) name[0] = '\0';
            }
            if (name[0] != '\0') str_copy_limited(editor.macro_file, name, sizeof editor.macro_file - 1);
            // The timer belongs to the main window, so the frame must exist before the command
            // line is parsed. It starts even when no name was made; macro_file then keeps what it
            // had.
            if (main_window() != nullptr) SetTimer(main_window(), MACRO_TIMER, MACRO_PERIOD_MS, nullptr);
            break;
        }
        case 'S':
            if (s.has_value) {
                // Cut to DDE_NAME_MAX characters and folded to capitals before it becomes the
                // service name, so it must be set before dde_start runs.
                std::string name = s.value.substr(0, DDE_NAME_MAX);
                for (char& c : name)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                str_copy_limited(editor.dde_service, name.c_str(), sizeof editor.dde_service - 1);
            }
            break;
        default:
            break;
        }
    }
}

// ---- Start-up and shut-down ----

void app_shutdown(PCBEDITOR& editor) {
    HWND frame = main_window();
    if (frame != nullptr) WinHelp(frame, "QUOR.HLP", HELP_QUIT, 0);
    if (main_frame != nullptr) main_frame->save_bands();
    package_libraries.close();
    symbol_libraries.close();
    destroy_user_interface();
    uninstall_editor_hooks();
    delete main_frame;
    main_frame = nullptr;
    if (default_font != nullptr) DeleteObject(default_font);
    default_font = nullptr;
    // The edited object's handles are the editor's own; they go with it.
    editor.handle_list.delete_all();
}

int app_main(HINSTANCE instance, HINSTANCE, const char* command_line, int show) {
    PCBEDITOR& editor = pcb_editor;
    // 1. The resources library beside the program.
    app_instance = instance;
    char program[1024] = "";
    GetModuleFileName(nullptr, program, sizeof program);
    char library_path[1040] = "";
    // The library has the program's own path with another extension, so a renamed program needs
    // its DLL renamed too.
    path_set_ext(library_path, sizeof library_path, program, "DLL");
    app_resources = LoadLibrary(library_path);
    if (app_resources == nullptr) {
        char text[1200];
        std::snprintf(text, sizeof text, "Unable to load resources DLL (%s).\nGetLastError()=%d.",
                      library_path, static_cast<int>(GetLastError()));
        MessageBox(nullptr, text, PRODUCT_TITLE, MB_OK);
        // Nothing has been set up yet at this point, so there is nothing to undo.
        return EXIT_NO_RESOURCES;
    }
    // 2, 3. The string tables; the settings store.
    strtable_set_module(app_resources);
    char base[200] = {};
    // Fills the key and the version into the base, which then ends in "QUORNUVO\6".
    std::snprintf(base, sizeof base, SETTINGS_BASE, PRODUCT_KEY, PRODUCT_VERSION);
    registry_open_system(HKEY_CURRENT_USER, base);
    // 4. "/r": every stored setting of the program goes, under both roots.
    if (command_line_deletes_settings(command_line)) {
        settings_set_root(HKEY_LOCAL_MACHINE);
        settings_delete_key(nullptr);
        // The current user comes last on purpose: the root stays set, and the rest of the run
        // reads and writes its settings there.
        settings_set_root(HKEY_CURRENT_USER);
        settings_delete_key(nullptr);
    }
    // 5, 6. Window classes and the forms toolkit.
    register_window_classes("QUOR");
    const LOGFONT font = default_logfont();
    ui_startup(&font);
    register_editor_form_callbacks();
    // 7. The splash.
    if (!command_line_no_splash(command_line)) splash_open();
    // 8. Start-up settings and preferences.
    read_preferences(program, command_line_skips_preferences(command_line) ? 1 : 0);
    const STARTUPSETTINGS startup = read_startup_settings(program);
    scan_part_libraries();
    init_default_styles();
    // 9. The frame; from here on the editor answers the floors below.
    main_frame = new FRAMEWINDOW(PRODUCT_TITLE, startup.tooltip_delay_ms);
    default_font = CreateFontIndirect(&font);
    install_editor_hooks(editor);
    routing_register();
    // 10-12. The user interface, the first mode, recovery and this run's autosave file.
    build_user_interface(editor);
    editor.start_mode();
    autosave_open(editor, "QUOR");
    // 13. The command line (its layout name not when a design was recovered).
    std::string layout_name, target_library;
    // At this point a modified design can only come from the recovery in autosave_open; passing
    // the flag on keeps a layout named on the command line from replacing it.
    parse_command_line(editor, command_line, layout_name, target_library, editor.modified ? 1 : 0);
    // 14, 15. The DDE server and the graphics wrapper.
    dde_start(editor);
    _gdiplus_startup();
    int exit_code = EXIT_NORMAL;
    // parse_command_line sets a target only after it has seen a layout name, so batch_build gets
    // both.
    if (!target_library.empty()) {
        // 16. The batch build: no window is shown.
        exit_code = batch_build(editor, layout_name, target_library);
        // Marks the editor as quitting; this path goes to the shut-down without entering
        // edit_loop.
        editor.quit = 1;
    } else {
        // 17. The windows and the editing loop.
        splash_status("Starting QUOR application");
        splash_close();
        // With the D switch the windows stay hidden, but the editing loop below still runs and can
        // serve DDE requests.
        if (!command_line_dde_only(command_line)) {
            ShowWindow(main_window(), show);
            if (edit_view != nullptr) ShowWindow(edit_view->hwnd, SW_SHOW);
            if (overview != nullptr) ShowWindow(overview->hwnd, SW_SHOW);
            dde_frame_shown();
        }
        main_frame->update();
        editor.edit_loop(layout_name.c_str());
    }
    // Shut-down.
    dde_stop();
    _gdiplus_shutdown();
    autosave_end(0);
    // The interactive path has closed the splash already; this call is for the batch build, which
    // leaves it open until here.
    splash_close();
    app_shutdown(editor);
    close_part_libraries();
    // The forms toolkit and the window classes go after app_shutdown has destroyed the windows
    // that use them, in the reverse order of their set-up.
    ui_shutdown();
    unregister_window_classes();
    // The destroyed windows' widgets are freed when the queue next runs: run it once more.
    MSG last;
    PeekMessage(&last, nullptr, 0, 0, PM_NOREMOVE);
    registry_save_at_exit();
    return exit_code;
}
