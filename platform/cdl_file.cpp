// The open and save dialogues.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "platform/cdlgimpl.h"

using namespace cdlgimpl;

namespace {

// Runs the open and save dialogues over an OPENFILENAME and writes the result back to it. The
// caller's filter list is split into names and patterns, and init picks the starting folder and
// fills the controls. Browsing goes through enter and refresh, which rebuild both the folder chain
// and the list from the current folder. accept turns the typed text or the selected row into a
// path, and either navigates, complains or leaves the result in chosen. After the window has
// closed, run_file_dialog copies that result out, so a cancelled dialogue leaves the caller's file
// buffer as it was.
struct FILTER {
    std::string name;
    std::vector<std::string> patterns;
};

// The list is pairs of zero-terminated strings closed by an empty name. "Text\0*.txt; *.log\0\0"
// gives one filter, Text, with the patterns "*.txt" and "*.log".
std::vector<FILTER> filters_of(const char* list) {
    std::vector<FILTER> out;
    while (list && *list) {
        FILTER f;
        f.name = list;
        list += f.name.size() + 1;
        std::string pats = list;
        list += pats.size() + 1;
        size_t at = 0;
        // The bound includes the end so that a trailing semicolon yields one empty piece, which is
        // dropped, and the loop then stops.
        while (at <= pats.size()) {
            size_t semi = pats.find(';', at);
            std::string p = pats.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
            while (!p.empty() && p.front() == ' ')
                p.erase(0, 1);
            while (!p.empty() && p.back() == ' ')
                p.pop_back();
            if (!p.empty()) f.patterns.push_back(p);
            if (semi == std::string::npos) break;
            at = semi + 1;
        }
        out.push_back(std::move(f));
    }
    // At least one filter must exist, because filter() falls back to element 0.
    if (out.empty()) out.push_back(FILTER{"All Files", {"*"}});
    return out;
}

// Patterns match without regard to letter case, "*.*" matching every name as on the system the
// program was written for.
bool matches(const std::string& name, const std::vector<std::string>& patterns) {
    for (const std::string& p : patterns) {
        if (p == "*.*" || p == "*") return true;
        QRegularExpression re(QRegularExpression::wildcardToRegularExpression(QString::fromStdString(p)),
                              QRegularExpression::CaseInsensitiveOption);
        if (re.match(QString::fromStdString(name)).hasMatch()) return true;
    }
    return false;
}

bool has_wildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

std::string slashes(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// One object serves one run of the dialogue. chosen, filterIndex and readOnly are set when accept
// succeeds and are read by run_file_dialog afterwards.
class FILEDLG : public CDLG {
public:
    FILEDLG(OPENFILENAME* o, bool save) : ofn(o), save(save) {}
    OPENFILENAME* ofn;
    bool save;
    std::vector<FILTER> filters;
    std::string folder;
    // List rows carry an index into this vector as item data, so it must be rebuilt together with
    // the list box.
    std::vector<std::pair<bool, std::string>> entries; // folder?, name
    std::string chosen;
    bool readOnly = false;
    DWORD filterIndex = 1;

    bool sets_focus() const override { return true; }
    void init() override {
        if (ofn->lpstrTitle)
            SetWindowText(dlg, ofn->lpstrTitle);
        else
            SetWindowText(dlg, save ? "Save As" : "Open");
        filters = filters_of(ofn->lpstrFilter);
        for (const FILTER& f : filters)
            send(cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
        // nFilterIndex counts from 1 and the combo from 0. Zero or a number past the end selects
        // the first filter.
        DWORD index = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= filters.size() ? ofn->nFilterIndex : 1;
        send(cmb1, CB_SETCURSEL, index - 1);
        // The proposed name: its folder is where the dialogue starts, its name goes into the edit.
        std::string proposed = ofn->lpstrFile ? slashes(ofn->lpstrFile) : "";
        QString start = ofn->lpstrInitialDir && *ofn->lpstrInitialDir
                            ? QString::fromLocal8Bit(ofn->lpstrInitialDir)
                            : QDir::currentPath();
        if (!proposed.empty()) {
            // A relative proposal is resolved against the initial folder: "docs\a.txt" with
            // "/home/u" starts in "/home/u/docs", if that exists, and puts "a.txt" in the edit.
            QFileInfo fi(QDir(start), QString::fromLocal8Bit(proposed.c_str()));
            if (fi.dir().exists() && proposed.find('/') != std::string::npos) start = fi.dir().absolutePath();
            proposed = fi.fileName().toLocal8Bit().toStdString();
        }
        // An initial folder that does not exist falls back to the current one.
        folder = QDir(start).exists() ? QDir(start).absolutePath().toLocal8Bit().toStdString()
                                      : QDir::currentPath().toLocal8Bit().toStdString();
        set_text(edt1, proposed);
        if (HWND ro = GetDlgItem(dlg, chx1)) {
            // The check box is hidden, not removed, so its state can still be set and read.
            if ((ofn->Flags & OFN_HIDEREADONLY) || save) ShowWindow(ro, SW_HIDE);
            CheckDlgButton(dlg, chx1, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
        }
        refresh();
        SetFocus(GetDlgItem(dlg, edt1));
    }

    // No selection, or an index out of range, counts as the first filter.
    const FILTER& filter() const {
        LRESULT i = SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0);
        return filters[size_t(i >= 0 && size_t(i) < filters.size() ? i : 0)];
    }

    // A given pattern list replaces the chosen filter for this one listing; the next plain refresh
    // returns to the combo's filter.
    void refresh(const std::vector<std::string>* patterns = nullptr) {
        // The folder and its ancestors, the folder itself last.
        send(cmb2, CB_RESETCONTENT);
        std::vector<std::string> chain;
        QDir d(QString::fromLocal8Bit(folder.c_str()));
        // Each parent is inserted at the front, so "/home/u" becomes "/", "/home", "/home/u", and
        // the last row is the one to select.
        do
            chain.insert(chain.begin(), d.absolutePath().toLocal8Bit().toStdString());
        while (d.cdUp());
        for (const std::string& c : chain)
            send(cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.c_str()));
        send(cmb2, CB_SETCURSEL, chain.size() - 1);
        entries.clear();
        QDir dir(QString::fromLocal8Bit(folder.c_str()));
        // Folders are collected before files and are not filtered, so they can be entered whatever
        // the pattern is.
        for (const QFileInfo& fi :
             dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
            entries.push_back({true, fi.fileName().toLocal8Bit().toStdString()});
        const std::vector<std::string>& pats = patterns ? *patterns : filter().patterns;
        for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            std::string name = fi.fileName().toLocal8Bit().toStdString();
            if (matches(name, pats)) entries.push_back({false, name});
        }
        send(lst1, LB_RESETCONTENT);
        for (size_t i = 0; i < entries.size(); ++i) {
            std::string shown = entries[i].first ? "[" + entries[i].second + "]" : entries[i].second;
            LRESULT at = send(lst1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
            // The row number comes from the list box and i from entries. Keeping i with the row
            // holds the two together even if the list orders its rows differently.
            send(lst1, LB_SETITEMDATA, WPARAM(at), LPARAM(i));
        }
    }

    void enter(const std::string& path) {
        folder = path;
        // The edit is emptied so that a name typed for the previous folder is not taken as the
        // answer in the new one.
        set_text(edt1, "");
        refresh();
    }

    // The pointer leads into entries and is good until the next refresh, which clears them.
    // Callers build the joined path before entering a folder for this reason.
    const std::pair<bool, std::string>* selected() const {
        LRESULT i = send(lst1, LB_GETCURSEL);
        if (i < 0) return nullptr;
        LRESULT k = send(lst1, LB_GETITEMDATA, WPARAM(i));
        return k >= 0 && size_t(k) < entries.size() ? &entries[size_t(k)] : nullptr;
    }

    // A name starting with a slash stands alone, others are added to the folder. With the folder
    // "/home/u", "../b.txt" becomes "/home/b.txt".
    std::string join(const std::string& name) const {
        if (!name.empty() && name[0] == '/')
            return QDir::cleanPath(QString::fromLocal8Bit(name.c_str())).toLocal8Bit().toStdString();
        return QDir::cleanPath(QString::fromLocal8Bit((folder + "/" + name).c_str()))
            .toLocal8Bit()
            .toStdString();
    }

    // OK: true when the dialogue may close with chosen set.
    bool accept() override {
        std::string typed = slashes(text_of(edt1));
        while (!typed.empty() && typed.back() == ' ')
            typed.pop_back();
        while (!typed.empty() && typed.front() == ' ')
            typed.erase(0, 1);
        // Typed text takes precedence over the list. With an empty edit the selected row counts: a
        // folder is entered, a file becomes the name.
        if (typed.empty()) {
            const auto* e = selected();
            if (!e) return false;
            if (e->first) {
                enter(join(e->second));
                return false;
            }
            typed = e->second;
        }
        // A pattern such as "*.cpp" narrows the listing and keeps the dialogue open. With a slash
        // in it the text is treated as a path.
        if (has_wildcard(typed) && typed.find('/') == std::string::npos) {
            std::vector<std::string> pats{typed};
            refresh(&pats);
            return false;
        }
        std::string path = join(typed);
        QFileInfo fi(QString::fromLocal8Bit(path.c_str()));
        // Typing a folder's name navigates to it, so a folder is not returned as the chosen file.
        if (fi.isDir()) {
            enter(path);
            return false;
        }
        bool hasExt = fi.fileName().contains('.');
        // Any dot counts as an extension. With the default "txt", "readme" becomes "readme.txt";
        // when opening, an existing "readme" is taken as it is.
        if (!hasExt && ofn->lpstrDefExt && *ofn->lpstrDefExt && (save || !fi.exists())) {
            // The extension is compared without regard to case: a file that has it in other
            // letters is that file.
            QString withExt = fi.fileName() + "." + QString::fromLocal8Bit(ofn->lpstrDefExt);
            QString name = withExt;
            for (const QString& e : fi.dir().entryList(QDir::Files))
                if (e.compare(withExt, Qt::CaseInsensitive) == 0) name = e;
            fi = QFileInfo(fi.dir(), name);
            path = fi.filePath().toLocal8Bit().toStdString();
        }
        // Either flag requires the folder to exist. The check precedes the file checks so that the
        // message names the real cause.
        if (!fi.dir().exists() && (ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST))) {
            ask(path + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONWARNING);
            return false;
        }
        // OFN_FILEMUSTEXIST refuses a missing file outright, and OFN_CREATEPROMPT leaves it to the
        // user. With neither flag the name is accepted unasked.
        if (!save && !fi.exists()) {
            if (ofn->Flags & OFN_FILEMUSTEXIST) {
                ask(path + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONWARNING);
                return false;
            }
            if ((ofn->Flags & OFN_CREATEPROMPT) &&
                ask(path + "\nThis file does not exist.\nDo you want to create it?",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
                return false;
        }
        if (save && fi.exists() && (ofn->Flags & OFN_OVERWRITEPROMPT) &&
            ask(path + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
        chosen = path;
        // Back to counting from 1; a combo without a selection reports a negative index and ends
        // up as filter 1.
        filterIndex = DWORD(std::max<LRESULT>(0, send(cmb1, CB_GETCURSEL)) + 1);
        readOnly = IsDlgButtonChecked(dlg, chx1) == BST_CHECKED;
        return true;
    }

    INT_PTR handle(UINT msg, WPARAM wp, LPARAM) override {
        if (msg != WM_COMMAND) return FALSE;
        int id = LOWORD(wp), code = HIWORD(wp);
        if (end_on(id)) return TRUE;
        if (id == lst1 && code == LBN_SELCHANGE) {
            const auto* e = selected();
            // A selected folder leaves the edit alone, so a name typed there survives the click.
            if (e && !e->first) set_text(edt1, e->second);
            return TRUE;
        }
        if (id == lst1 && code == LBN_DBLCLK) {
            const auto* e = selected();
            // A double click on a folder opens it. On a file it goes through the same checks as
            // OK, and the window closes only if they pass.
            if (e && e->first)
                enter(join(e->second));
            else if (e && accept())
                EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (id == cmb1 && code == CBN_SELCHANGE) {
            refresh();
            return TRUE;
        }
        if (id == cmb2 && code == CBN_SELCHANGE) {
            LRESULT i = send(cmb2, CB_GETCURSEL);
            char buf[4096] = {};
            // The reported length leaves out the terminator, so it must be below the buffer size.
            // A longer path is ignored and the folder stays.
            if (i >= 0 && send(cmb2, CB_GETLBTEXTLEN, WPARAM(i)) < LRESULT(sizeof buf)) {
                send(cmb2, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
                enter(buf);
            }
            return TRUE;
        }
        return FALSE;
    }
};

BOOL run_file_dialog(OPENFILENAME* ofn, bool save) {
    if (!check_record(ofn, OPENFILENAME_SIZE_VERSION_400)) return FALSE;
    // The result goes back through this buffer, so a null pointer or zero size is refused before
    // any window appears.
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        set_error(FNERR_INVALIDFILENAME);
        return FALSE;
    }
    TEMPLATE t("", 280, 164);
    t.label(stc4, "Look &in:", 7, 8, 40, 8);
    t.combo(cmb2, 50, 6, 222, 120);
    t.list(lst1, 7, 24, 266, 86, LBS_NOTIFY);
    t.label(stc3, "File &name:", 7, 118, 48, 8);
    t.edit(edt1, 58, 116, 160);
    t.button(IDOK, save ? "&Save" : "&Open", 224, 115, 50, 14, BS_DEFPUSHBUTTON);
    t.label(stc2, "Files of &type:", 7, 136, 48, 8);
    t.combo(cmb1, 58, 134, 160, 80);
    t.button(IDCANCEL, "Cancel", 224, 133, 50, 14);
    t.button(chx1, "Open as &read-only", 58, 150, 100, 10, BS_AUTOCHECKBOX);
    if (ofn->Flags & OFN_ENABLESIZING) t.add_style(WS_THICKFRAME);
    FILEDLG d(ofn, save);
    // The hook pointer counts only when its flag is set; otherwise its value is ignored.
    LPOFNHOOKPROC hook = (ofn->Flags & OFN_ENABLEHOOK) ? ofn->lpfnHook : nullptr;
    INT_PTR r = d.run(save ? "save" : "open", ofn->hwndOwner, t, hook, reinterpret_cast<LPARAM>(ofn));
    if (!answered_ok(r)) return FALSE;
    const std::string& path = d.chosen;
    // nMaxFile includes the terminator: a 13-character path needs 14.
    if (path.size() + 1 > ofn->nMaxFile) {
        // The size needed, in the first two bytes, where they fit.
        if (ofn->nMaxFile >= 2) {
            // Capped so that a very long path reports 65535 instead of wrapping to a small number.
            WORD need = WORD(std::min<size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn->lpstrFile, &need, 2);
        }
        set_error(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    size_t slash = path.rfind('/');
    // For "/home/a/b.txt" the name starts at 8 and the extension at 10, just past the dot.
    size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    ofn->nFileOffset = WORD(nameAt);
    // The dot must lie in the name, so "/a.d/file" has no extension. The offset then points at the
    // terminator.
    ofn->nFileExtension = WORD(dot != std::string::npos && dot >= nameAt ? dot + 1 : path.size());
    ofn->nFilterIndex = d.filterIndex;
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        // The title is cut to fit: with room for 4, "b.txt" is stored as "b.t" and its terminator.
        std::string title = path.substr(nameAt).substr(0, ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, title.c_str(), title.size() + 1);
    }
    // The flag follows the check box only where the user could see it, which excludes saving and
    // OFN_HIDEREADONLY.
    if (!save && !(ofn->Flags & OFN_HIDEREADONLY)) {
        if (d.readOnly)
            ofn->Flags |= OFN_READONLY;
        else
            ofn->Flags &= ~OFN_READONLY;
    }
    // A name without an extension does not raise the flag, because its offset equals the path
    // length.
    if (ofn->lpstrDefExt && ofn->nFileExtension < path.size() &&
        strcasecmp(path.c_str() + ofn->nFileExtension, ofn->lpstrDefExt) != 0)
        ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    if (!(ofn->Flags & OFN_NOCHANGEDIR)) {
        // Drops the slash before the name, giving "/home/a" for "/home/a/b.txt", but keeps it for
        // a file in the root, where the folder is "/".
        std::string dir = path.substr(0, nameAt > 1 ? nameAt - 1 : 1);
        if (chdir(dir.c_str()) != 0) {
            // The current folder stays where it was.
        }
    }
    return TRUE;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
    return run_file_dialog(ofn, false);
}

BOOL GetSaveFileName(OPENFILENAME* ofn) {
    return run_file_dialog(ofn, true);
}
