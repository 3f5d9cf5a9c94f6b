// The file dialog: a dialog of standard controls (name edit, file list, directory list, type combo box)
// that lists the file system through the lists' own messages, so that a hook can filter, move or
// subclass any of them.
#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "src/state.h"

namespace win {
namespace {

namespace fs = std::filesystem;

// One of these lives on the stack of `run` while the modal dialog is open, and `of` finds it again
// from the window. `ofn` is the caller's structure: options are read from it and the results are
// written back into it.
struct FileDialog {
    OPENFILENAME* ofn = nullptr;
    bool save = false;
    std::string directory;
    // The order is also that of the type box's entries, so a selection index there is an index
    // here.
    std::vector<std::pair<std::string, std::string>> filters;  // description, patterns
    // One or more patterns separated by semicolons. Choosing a type or typing a wildcard replaces
    // it.
    std::string pattern = "*";
};

constexpr const char* dialog_property = "FileDialog";

// Gives null until WM_INITDIALOG has stored the pointer, so the dialog procedure tests for that
// before it uses the result.
FileDialog* of(HWND dialog) {
    return reinterpret_cast<FileDialog*>(GetWindowLong(dialog, DWL_USER));
}

// Empty pieces are dropped: "*.c;;*.h" gives two entries and an empty text gives none. The loop
// ends because the last piece moves `start` to one past the size.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(by, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool matches(const std::string& name, const std::string& patterns) {
    for (const std::string& p : split(patterns, ';')) {
        // To fnmatch "*.*" demands a dot, which would hide a name such as "Makefile"; here it
        // stands for every file.
        std::string pattern = p == "*.*" ? "*" : p;
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
    }
    return false;
}

// Square brackets do not count, although fnmatch reads them, so a typed "a[1].txt" is taken as a
// file name.
bool wildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

// Rebuilds both lists from `directory` and `pattern`. Whoever changes either field must call this
// afterwards, or the lists show the old state.
void fill(HWND dialog) {
    FileDialog* d = of(dialog);
    SetDlgItemText(dialog, stc1, d->directory.c_str());
    HWND files = GetDlgItem(dialog, lst1), dirs = GetDlgItem(dialog, lst2);
    // Redrawing is off while the lists are emptied and refilled, and must be turned on again at
    // the end.
    SendMessage(files, WM_SETREDRAW, FALSE, 0);
    SendMessage(dirs, WM_SETREDRAW, FALSE, 0);
    SendMessage(files, LB_RESETCONTENT, 0, 0);
    SendMessage(dirs, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> file_names, dir_names;
    std::error_code error;
    // The error-code forms keep a directory that cannot be read from throwing: the loop ends, and
    // the lists show what was gathered up to then.
    for (fs::directory_iterator it(d->directory, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        // Dot names stay out of both lists, but accept still takes one that is typed.
        if (name.empty() || name[0] == '.') continue;
        std::error_code kind_error;
        // Directories are listed whatever the pattern. An entry whose kind cannot be found out
        // counts as a file.
        if (it->is_directory(kind_error))
            dir_names.push_back(name);
        else if (matches(name, d->pattern))
            file_names.push_back(name);
    }
    // Directory iteration has no defined order and the list boxes are made without a sort style,
    // so the order is set here. It goes by byte value, which puts capitals before small letters.
    std::sort(file_names.begin(), file_names.end());
    std::sort(dir_names.begin(), dir_names.end());
    // The root needs its own test because "/" has itself as parent path; without it the root would
    // offer a way up.
    if (fs::path(d->directory).has_parent_path() && fs::path(d->directory) != fs::path(d->directory).root_path())
        SendMessage(dirs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[..]"));
    // open_selected_directory strips one character from each end of the entry, so the brackets
    // must stay a single character on either side.
    for (const std::string& n : dir_names)
        SendMessage(dirs, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("[" + n + "]").c_str()));
    for (const std::string& n : file_names) SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
    SendMessage(files, WM_SETREDRAW, TRUE, 0);
    SendMessage(dirs, WM_SETREDRAW, TRUE, 0);
}

// A relative `to` starts from the directory shown: ".." in "/home/a" leads to "/home". On failure
// the dialog's directory and lists stay as they were.
bool change_directory(HWND dialog, const std::string& to) {
    FileDialog* d = of(dialog);
    fs::path next = fs::path(to).is_absolute() ? fs::path(to) : fs::path(d->directory) / to;
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(next, error);
    if (error || !fs::is_directory(canonical, error)) return false;
    d->directory = canonical.string();
    fill(dialog);
    return true;
}

std::string list_text(HWND list, int index) {
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    // LB_GETTEXTLEN leaves out the closing NUL that LB_GETTEXT writes, hence one byte more, cut
    // off again afterwards.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// `size` counts the closing NUL, and a longer text is cut: with size 4, "abcdef" becomes "abc". A
// null buffer or zero size is skipped, which also keeps `size - 1` from wrapping.
void copy_out(char* buffer, DWORD size, const std::string& text) {
    if (!buffer || size == 0) return;
    std::size_t n = std::min<std::size_t>(size - 1, text.size());
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

/// Opens the directory selected in the directory list; false when none is selected.
bool open_selected_directory(HWND dialog) {
    HWND dirs = GetDlgItem(dialog, lst2);
    int index = static_cast<int>(SendMessage(dirs, LB_GETCURSEL, 0, 0));
    std::string entry = index >= 0 ? list_text(dirs, index) : std::string();
    if (entry.size() <= 2) return false;
    // "[src]" becomes "src" and "[..]" becomes "..". The answer is true even if the directory
    // cannot be entered, so that accept does not go on to the name edit.
    change_directory(dialog, entry.substr(1, entry.size() - 2));
    return true;
}

// OK: in the directory list it opens the selected directory; else a pattern filters, a directory opens, and a
// name ends the dialog when it passes the checks.
bool accept(HWND dialog) {
    FileDialog* d = of(dialog);
    OPENFILENAME* ofn = d->ofn;
    // With the focus in the directory list but nothing selected, OK falls through to the typed
    // name.
    if (GetFocus() == GetDlgItem(dialog, lst2) && open_selected_directory(dialog)) return false;
    std::string typed = GetWindowTextString(GetDlgItem(dialog, edt1));
    std::size_t start = typed.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    typed = typed.substr(start, typed.find_last_not_of(" \t") - start + 1);
    // A typed wildcard becomes the filter and stays so until a type is chosen or another wildcard
    // is typed.
    if (wildcard(typed)) {
        d->pattern = typed;
        fill(dialog);
        return false;
    }
    fs::path path = fs::path(typed).is_absolute() ? fs::path(typed) : fs::path(d->directory) / typed;
    std::error_code error;
    // This comes before the default extension is added, so that typing "src" opens that directory
    // instead of naming "src.txt".
    if (fs::is_directory(path, error)) {
        change_directory(dialog, path.string());
        SetDlgItemText(dialog, edt1, d->pattern.c_str());
        return false;
    }
    // With the default "txt", "notes" becomes "notes.txt", while "notes." stays as typed. A
    // leading dot is no extension, so ".profile" becomes ".profile.txt".
    if (path.extension().empty() && ofn->lpstrDefExt && *ofn->lpstrDefExt && typed.back() != '.')
        path += std::string(".") + ofn->lpstrDefExt;
    const char* caption = ofn->lpstrTitle ? ofn->lpstrTitle : (d->save ? "Save As" : "Open");
    // Tested on the completed name, since the checks below are about the file that would really be
    // used.
    bool exists = fs::exists(path, error);
    // The folder is checked before the file, so a missing folder is reported as such.
    if ((ofn->Flags & OFN_PATHMUSTEXIST) && !fs::is_directory(path.parent_path(), error)) {
        MessageBox(dialog, (path.parent_path().string() + "\nThe folder does not exist.").c_str(), caption,
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if ((ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
        MessageBox(dialog, (path.filename().string() + "\nThe file does not exist.").c_str(), caption,
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (d->save && exists && (ofn->Flags & OFN_OVERWRITEPROMPT) &&
        MessageBox(dialog, (path.string() + "\nThe file exists already. Replace it?").c_str(), caption,
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    if (!exists && (ofn->Flags & OFN_CREATEPROMPT) &&
        MessageBox(dialog, (path.string() + "\nThe file does not exist. Create it?").c_str(), caption,
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Dot parts are resolved in the text: "/home/a/../b.txt" becomes "/home/b.txt". The length is
    // tested before anything is written, because copy_out would cut a long path without notice.
    std::string full = path.lexically_normal().string();
    if (ofn->lpstrFile && full.size() + 1 > ofn->nMaxFile) {
        MessageBox(dialog, "The path is too long.", caption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    copy_out(ofn->lpstrFile, ofn->nMaxFile, full);
    copy_out(ofn->lpstrFileTitle, ofn->nMaxFileTitle, path.filename().string());
    std::size_t slash = full.find_last_of('/');
    // For "/home/a.txt" the last slash is at 5 and the dot at 7, so the name offset is 6 and the
    // extension offset 8.
    ofn->nFileOffset = static_cast<WORD>(slash == std::string::npos ? 0 : slash + 1);
    std::size_t dot = full.find_last_of('.');
    // A dot before the name belongs to a directory: "/a.d/b" has no extension, and the offset is
    // then the length, 6, which points at the closing NUL.
    ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos || dot < ofn->nFileOffset ? full.size() : dot + 1);
    return true;
}

BOOL file_dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // At WM_INITDIALOG the state comes from lParam, since nothing has been stored in the window
    // yet.
    FileDialog* d = message == WM_INITDIALOG ? reinterpret_cast<FileDialog*>(lParam) : of(dialog);
    if (!d) return FALSE;
    OPENFILENAME* ofn = d->ofn;
    if (message == WM_INITDIALOG) {
        // Must come before `fill`, which finds the state through the window.
        SetWindowLong(dialog, DWL_USER, lParam);
        SetProp(dialog, dialog_property, 1);
        HWND types = GetDlgItem(dialog, cmb1);
        for (const auto& [description, patterns] : d->filters)
            SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
        // nFilterIndex counts from 1, and 0 is taken as the first filter too. An index past the
        // end selects nothing and leaves the pattern at "*".
        std::size_t index = ofn->nFilterIndex > 0 ? ofn->nFilterIndex - 1 : 0;
        if (index < d->filters.size()) {
            SendMessage(types, CB_SETCURSEL, index, 0);
            d->pattern = d->filters[index].second;
        }
        std::string first = ofn->lpstrFile && *ofn->lpstrFile ? ofn->lpstrFile : d->pattern;
        SetDlgItemText(dialog, edt1, first.c_str());
        fill(dialog);
        // The hook runs after the controls are filled, so it can change what they show. It gets
        // the caller's OPENFILENAME as lParam, and its answer is ignored for this message.
        if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook)
            ofn->lpfnHook(dialog, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(ofn));
        return TRUE;
    }
    if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook) {
        // A hook that answers WM_CTLCOLOR answers with its brush.
        if (const UINT answer = ofn->lpfnHook(dialog, message, wParam, lParam))
            return message == WM_CTLCOLOR ? static_cast<BOOL>(answer) : TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    // The notification code is in the high word of lParam and the control in the low word, the
    // same packing as the MAKELPARAM below.
    WORD code = HIWORD(static_cast<std::uintptr_t>(lParam));
    switch (LOWORD(wParam)) {
        case IDOK:
            if (accept(dialog)) EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case lst1: {
            HWND files = GetDlgItem(dialog, lst1);
            int index = static_cast<int>(SendMessage(files, LB_GETCURSEL, 0, 0));
            if (index < 0) return TRUE;
            if (code == LBN_SELCHANGE) SetDlgItemText(dialog, edt1, list_text(files, index).c_str());
            // A double click is sent on as a press of OK, so the hook sees that as well. accept
            // reads the name edit, not this list, so it relies on LBN_SELCHANGE having put the
            // name there.
            if (code == LBN_DBLCLK)
                SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
            return TRUE;
        }
        case lst2:
            if (code == LBN_DBLCLK) open_selected_directory(dialog);
            return TRUE;
        case cmb1:
            if (code == CBN_SELCHANGE) {
                int index = static_cast<int>(SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0));
                // An entry without a matching filter, such as one a hook has added, changes
                // nothing.
                if (index >= 0 && static_cast<std::size_t>(index) < d->filters.size()) {
                    d->pattern = d->filters[static_cast<std::size_t>(index)].second;
                    // Written back at once, so the caller sees the chosen type even if the dialog
                    // is then cancelled.
                    ofn->nFilterIndex = static_cast<DWORD>(index + 1);
                    SetDlgItemText(dialog, edt1, d->pattern.c_str());
                    fill(dialog);
                }
            }
            return TRUE;
    }
    return FALSE;
}

DialogTemplate file_template(const OPENFILENAME* ofn, bool save) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 280;
    t.cy = 164;
    t.caption = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "Save As" : "Open");
    // Sizes are in dialog units. The order is the tab order, and each label stands before its
    // control so that its mnemonic leads there. The directory text has SS_NOPREFIX so that an "&"
    // in a path shows as itself.
    t.items = {
        {"static", "File &name:", stc3, 6, 6, 110, 10, SS_LEFT},
        {"edit", "", edt1, 6, 17, 110, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"listbox", "", lst1, 6, 34, 110, 90, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {"static", "&Folders:", -1, 124, 6, 92, 10, SS_LEFT},
        {"static", "", stc1, 124, 18, 92, 10, SS_LEFT | SS_NOPREFIX},
        {"listbox", "", lst2, 124, 34, 92, 90, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {"static", "Files of &type:", stc2, 6, 128, 110, 10, SS_LEFT},
        {"combobox", "", cmb1, 6, 139, 110, 60, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST},
        {"button", save ? "&Save" : "&Open", IDOK, 222, 17, 52, 16, WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"button", "Cancel", IDCANCEL, 222, 37, 52, 16, WS_TABSTOP},
    };
    return t;
}

BOOL run(OPENFILENAME* ofn, bool save) {
    if (!ofn || !Startup()) return FALSE;
    FileDialog d;
    d.ofn = ofn;
    d.save = save;
    std::error_code error;
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir && fs::is_directory(ofn->lpstrInitialDir, error))
        d.directory = fs::weakly_canonical(ofn->lpstrInitialDir, error).string();
    // Covers a missing or unusable initial directory, and one whose canonical form could not be
    // found.
    if (d.directory.empty()) d.directory = fs::current_path(error).string();
    // The filter: pairs of NUL-ended texts, ended by an empty one.
    for (const char* p = ofn->lpstrFilter; p && *p;) {
        std::string description = p;
        p += description.size() + 1;
        // A description without patterns after it is dropped. "Text\0*.txt\0\0" gives one pair.
        if (!*p) break;
        std::string patterns = p;
        p += patterns.size() + 1;
        d.filters.emplace_back(description, patterns);
    }
    if (d.filters.empty()) d.filters.emplace_back("All files", "*");
    DialogTemplate t = file_template(ofn, save);
    // The call returns after the dialog has ended, so the pointers to the local `t` and `d` stay
    // valid throughout. A cancel and a failure to open both give FALSE.
    int result =
        DialogBoxIndirectParam(ofn->hInstance, &t, ofn->hwndOwner, file_dialog_proc, reinterpret_cast<LPARAM>(&d));
    return result == IDOK;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
    return run(ofn, false);
}
BOOL GetSaveFileName(OPENFILENAME* ofn) {
    return run(ofn, true);
}

}  // namespace win
