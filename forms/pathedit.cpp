#include "forms/pathedit.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/commdlg.h"

namespace {

// The dialogue starts at the folder it was given.
int select_start(HWND dialog, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED && data != 0) SendMessage(dialog, BFFM_SETSELECTION, TRUE, data);
    return 0;
}

} // namespace

int browse_for_folder(HWND owner, const char* title, const char* start, char* out, size_t size, int) {
    if (out == nullptr || size == 0) return 0;
    char display[MAX_PATH] = {};
    BROWSEINFO info{};
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_VALIDATE | BIF_EDITBOX | BIF_RETURNONLYFSDIRS;
    info.lpfn = select_start;
    info.lParam = start != nullptr && start[0] != '\0' ? reinterpret_cast<LPARAM>(start) : 0;
    LPITEMIDLIST chosen = SHBrowseForFolder(&info);
    if (chosen == nullptr) return 0;
    char path[MAX_PATH] = {};
    const BOOL got = SHGetPathFromIDList(chosen, path);
    CoTaskMemFree(chosen);
    if (!got) return 0;
    std::string p = path;
    const size_t a = p.find_first_not_of(" \t"), b = p.find_last_not_of(" \t");
    p = a == std::string::npos ? "" : p.substr(a, b - a + 1);
    if (p.empty() || p.size() + 1 > size) return 0;
    std::memcpy(out, p.c_str(), p.size() + 1);
    return 1;
}
