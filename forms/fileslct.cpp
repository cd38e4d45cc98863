#include "forms/fileslct.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/pathutil.h"
#include "core/strfuncs.h"
#include "core/usermsg.h"
#include "forms/form.h"
#include "forms/formshooks.h"
#include "platform/commdlg.h"

FILESLCT::FILESLCT(const char* title_text, int32_t own_flags, const char* filter, int32_t index) {
    set_directory(nullptr);
    set_filter(title_text != nullptr ? title_text : "", own_flags, filter, index);
}

void FILESLCT::set_filter(const char* title_text, int32_t own_flags, const char* filter, int32_t index) {
    if (title_text != nullptr) title = title_text;
    if (own_flags > 15)
        internal_error("Illegal flags (0x%08X) set for file selector!", static_cast<unsigned>(own_flags));
    flags = own_flags;
    std::string text = filter != nullptr ? filter : "";
    if (text.empty()) {
        text = "All Files/*.*";
        index = 1;
    }
    filter_index = index;
    filter_list.clear();
    for (char c : text)
        filter_list += (c == '/' || c == '|') ? '\0' : c;
    filter_list += '\0';
    filter_list += '\0';
    // The first pattern's extension, when it holds no wildcard, is the default extension.
    default_ext.clear();
    const size_t first = filter_list.find('\0');
    if (first != std::string::npos && first + 1 < filter_list.size()) {
        const std::string pattern(filter_list.c_str() + first + 1);
        const char* ext = path_ext(pattern.c_str());
        if (*ext == '.' && std::strpbrk(ext, "?*") == nullptr) default_ext = ext + 1;
    }
}

void FILESLCT::set_directory(const char* folder) {
    if (folder != nullptr) {
        initial_folder = folder;
    } else {
        char here[PATH_MAX];
        initial_folder = getcwd(here, sizeof here) != nullptr ? here : "";
    }
    file[0] = '\0';
}

FILESLCT* FILESLCT::set_file(const char* name) {
    file[0] = '\0';
    if (name == nullptr || name[0] == '\0') return nullptr;
    std::string full = name;
    if (!path_is_absolute(name)) {
        char here[PATH_MAX];
        if (getcwd(here, sizeof here) == nullptr) {
            set_directory(nullptr);
            return nullptr;
        }
        full = std::string(here) + "/" + name;
    }
    if (full.size() >= sizeof file) {
        set_directory(nullptr);
        return nullptr;
    }
    char folder[FILE_SIZE];
    if (path_dir(folder, full.c_str()) != nullptr) initial_folder = folder;
    str_copy_limited(file, full.c_str(), sizeof file - 1);
    return file[0] != '\0' ? this : nullptr;
}

FILESLCT* FILESLCT::open(const char* initial, int* read_only) {
    return run(initial, false, read_only);
}

FILESLCT* FILESLCT::save(const char* initial) {
    return run(initial, true, nullptr);
}

FILESLCT* FILESLCT::run(const char* initial, bool save_dialog, int* read_only) {
    OPENFILENAME ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400;
    ofn.hwndOwner = active_form_window() != nullptr ? active_form_window() : forms_hooks()->main_window();
    ofn.lpstrFilter = filter_list.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(filter_index);
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = default_ext.empty() ? nullptr : default_ext.c_str();
    ofn.Flags = OFN_ENABLESIZING | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (save_dialog) {
        ofn.Flags |= OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;
    } else {
        ofn.Flags |= (flags & MAY_CREATE) ? OFN_CREATEPROMPT : OFN_FILEMUSTEXIST;
        if (read_only == nullptr)
            ofn.Flags |= OFN_HIDEREADONLY;
        else if (*read_only)
            ofn.Flags |= OFN_READONLY;
    }
    if (flags & CHANGE_FOLDER) ofn.Flags &= ~OFN_NOCHANGEDIR;
    if (initial != nullptr && set_file(initial) == nullptr && save_dialog)
        str_copy_limited(file, initial, sizeof file - 1);
    ofn.lpstrInitialDir = initial_folder.c_str();
    const BOOL chosen = save_dialog ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    if (chosen && read_only != nullptr) *read_only = (ofn.Flags & OFN_READONLY) ? 1 : 0;
    return chosen ? this : nullptr;
}
