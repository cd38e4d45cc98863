// The folder browser.
#include <QDir>
#include <QFileInfo>
#include <cstring>

#include "platform/cdlgimpl.h"

using namespace cdlgimpl;

// A folder as the browser hands it out: its path.
struct ITEMIDLIST {
    // SHBrowseForFolder allocates this on the heap, and the caller gives it back through
    // CoTaskMemFree.
    std::string path;
};

namespace {

std::string clean(const std::string& p) {
    return QDir::cleanPath(QString::fromLocal8Bit(p.c_str())).toLocal8Bit().toStdString();
}

// select is the single way to change the current folder, whether by double click, by a message
// from the callback or after creating one. It keeps the path label, subs and the list in step.
// accept then chooses between the typed folder and the current one.
class FOLDERDLG : public CDLG {
public:
    explicit FOLDERDLG(BROWSEINFO* bi) : bi(bi) {}
    BROWSEINFO* bi;
    std::string folder;
    std::string chosen;
    // Row item data indexes this vector; a first entry of ".." stands for the parent.
    std::vector<std::string> subs;

    void callback(UINT msg, LPARAM lp) {
        if (bi->lpfn) bi->lpfn(dlg, msg, lp, bi->lParam);
    }

    void select(const std::string& path) {
        QFileInfo fi(QString::fromLocal8Bit(path.c_str()));
        // A path that is not a folder changes nothing, and the callback is not told.
        if (!fi.isDir()) return;
        folder = clean(fi.absoluteFilePath().toLocal8Bit().toStdString());
        set_text(stc2, folder);
        subs.clear();
        send(lst1, LB_RESETCONTENT);
        QDir d(QString::fromLocal8Bit(folder.c_str()));
        if (!d.isRoot()) subs.push_back("..");
        for (const QFileInfo& e :
             d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
            subs.push_back(e.fileName().toLocal8Bit().toStdString());
        for (size_t i = 0; i < subs.size(); ++i) {
            LRESULT at = send(lst1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(subs[i].c_str()));
            send(lst1, LB_SETITEMDATA, WPARAM(at), LPARAM(i));
        }
        // Sent last, so the callback finds the label and list already showing the new folder. The
        // pointer refers to this object's string and holds until folder changes.
        callback(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(folder.c_str()));
    }

    std::string join(const std::string& name) const {
        std::string n = name;
        std::replace(n.begin(), n.end(), '\\', '/');
        // Cleaning resolves the parent row: ".." in "/home/u" gives "/home/u/..", which becomes
        // "/home".
        return clean(!n.empty() && n[0] == '/' ? n : folder + "/" + n);
    }

    void init() override {
        SetWindowText(dlg, "Browse For Folder");
        set_text(stc1, bi->lpszTitle ? bi->lpszTitle : "");
        // The control is hidden, not left out, so the template stays the same for all flags.
        if (!(bi->ulFlags & BIF_EDITBOX)) ShowWindow(GetDlgItem(dlg, edt1), SW_HIDE);
        if (!(bi->ulFlags & BIF_NEWDIALOGSTYLE)) ShowWindow(GetDlgItem(dlg, psh1), SW_HIDE);
        std::string root = bi->pidlRoot ? bi->pidlRoot->path : QDir::homePath().toLocal8Bit().toStdString();
        select(root);
        // Comes after select, so the callback receives BFFM_SELCHANGED for the starting folder
        // before BFFM_INITIALIZED.
        callback(BFFM_INITIALIZED, 0);
    }

    bool accept() override {
        std::string typed = (bi->ulFlags & BIF_EDITBOX) ? text_of(edt1) : "";
        while (!typed.empty() && typed.back() == ' ')
            typed.pop_back();
        while (!typed.empty() && typed.front() == ' ')
            typed.erase(0, 1);
        // Nothing typed, or no edit box asked for, means the folder being shown.
        if (typed.empty()) {
            chosen = folder;
            return true;
        }
        std::string path = join(typed);
        if (QFileInfo(QString::fromLocal8Bit(path.c_str())).isDir()) {
            chosen = path;
            return true;
        }
        // Without BIF_VALIDATE a wrong name is passed over silently and the current folder is
        // returned.
        if (!(bi->ulFlags & BIF_VALIDATE)) {
            chosen = folder;
            return true;
        }
        int keep =
            bi->lpfn ? bi->lpfn(dlg, BFFM_VALIDATEFAILED, reinterpret_cast<LPARAM>(typed.c_str()), bi->lParam)
                     : 0;
        // A nonzero answer keeps the dialogue open for another try. Zero, which also stands for
        // having no callback, cancels it.
        if (keep) return false;
        EndDialog(dlg, IDCANCEL); // dismissed without a folder
        // False although the dialogue is ending: true would make end_on end it again with IDOK.
        return false;
    }

    INT_PTR handle(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == BFFM_SETSELECTION) {
            // wp tells what lp holds: nonzero for a path string, zero for an item list. A null lp
            // leaves the selection alone.
            if (wp && lp)
                select(reinterpret_cast<const char*>(lp));
            else if (lp)
                select(reinterpret_cast<LPCITEMIDLIST>(lp)->path);
            return TRUE;
        }
        if (msg == BFFM_ENABLEOK) {
            EnableWindow(GetDlgItem(dlg, IDOK), lp != 0);
            return TRUE;
        }
        if (msg == BFFM_SETSTATUSTEXT) {
            if (lp) set_text(stc2, reinterpret_cast<const char*>(lp));
            return TRUE;
        }
        if (msg != WM_COMMAND) return FALSE;
        int id = LOWORD(wp), code = HIWORD(wp);
        if (end_on(id)) return TRUE;
        if (id == lst1 && code == LBN_DBLCLK) {
            LRESULT i = send(lst1, LB_GETCURSEL);
            // Without a selection k becomes -1, which the range check below rejects.
            LRESULT k = i >= 0 ? send(lst1, LB_GETITEMDATA, WPARAM(i)) : -1;
            if (k >= 0 && size_t(k) < subs.size()) select(join(subs[size_t(k)]));
            return TRUE;
        }
        if (id == psh1) {
            // A new folder in the current one, named as typed or "New Folder" (numbered when taken).
            std::string name = text_of(edt1);
            // A name with a slash would reach outside the current folder, so the default name
            // replaces it, as it does an empty one.
            if (name.empty() || name.find_first_of("/\\") != std::string::npos) name = "New Folder";
            QDir d(QString::fromLocal8Bit(folder.c_str()));
            QString n = QString::fromLocal8Bit(name.c_str());
            // Each try starts from the plain name, so the numbers do not pile up: "New Folder",
            // "New Folder (2)", "New Folder (3)".
            for (int k = 2; d.exists(n); ++k)
                n = QString("%1 (%2)").arg(QString::fromLocal8Bit(name.c_str())).arg(k);
            if (d.mkdir(n))
                select(d.filePath(n).toLocal8Bit().toStdString());
            else
                ask("Cannot create the folder.", MB_OK | MB_ICONWARNING);
            return TRUE;
        }
        return FALSE;
    }
};

} // namespace

LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* bi) {
    if (!bi) return nullptr;
    TEMPLATE t("", 220, 180);
    t.label(stc1, "", 6, 4, 208, 16);
    t.label(stc2, "", 6, 22, 208, 8);
    t.list(lst1, 6, 32, 208, 100);
    t.edit(edt1, 6, 138, 208);
    t.button(psh1, "&Make New Folder", 6, 158, 80, 14);
    t.button(IDOK, "OK", 110, 158, 50, 14, BS_DEFPUSHBUTTON);
    t.button(IDCANCEL, "Cancel", 164, 158, 50, 14);
    FOLDERDLG d(bi);
    // chosen can be empty even after OK, when the starting folder was not valid and none was
    // selected since.
    if (d.run("folder", bi->hwndOwner, t, nullptr, 0) != IDOK || d.chosen.empty()) return nullptr;
    if (bi->pszDisplayName) {
        std::string name =
            QFileInfo(QString::fromLocal8Bit(d.chosen.c_str())).fileName().toLocal8Bit().toStdString();
        // The root has no last component, so its whole path "/" serves as the display name.
        if (name.empty()) name = d.chosen;
        name = name.substr(0, MAX_PATH - 1);
        std::memcpy(bi->pszDisplayName, name.c_str(), name.size() + 1);
    }
    return new ITEMIDLIST{d.chosen};
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR path) {
    if (!pidl || !path) return FALSE;
    // The caller's buffer is taken to hold MAX_PATH characters, terminator included. A longer path
    // fails with an empty string instead of being cut to a different folder.
    if (pidl->path.size() >= size_t(MAX_PATH)) {
        path[0] = 0;
        return FALSE;
    }
    std::memcpy(path, pidl->path.c_str(), pidl->path.size() + 1);
    return TRUE;
}

// Deletes the pointer as an ITEMIDLIST, so it fits what SHBrowseForFolder returned and no other
// kind of memory. Null is harmless.
void CoTaskMemFree(void* p) {
    delete static_cast<ITEMIDLIST*>(p);
}
