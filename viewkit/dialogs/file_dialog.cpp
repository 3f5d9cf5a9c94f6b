// The file dialog: the window layer's Open and Save dialogs with a hook of ours that adds a message above the
// lists, a directory-choosing mode, a filter procedure over the listed files, a check of the chosen directory,
// name checks and an overwrite question, and a default extension taken from the selected file type. The
// process's current directory is never changed: the dialog starts in the object's directory, else where
// the last run ended, else the current one.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <platform/lang/convert.h>
#include <platform/window/api.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>

#include "../core/app.h"
#include "../core/messages.h"
#include "../core/strings.h"
#include "../text/internal.h"
#include "../windows/window_internal.h"

using namespace viewkit;
namespace fs = std::filesystem;

// Drives the window layer's Open and Save dialogs and keeps the settings and results of one file
// dialog. _UIFDRU publishes the object in running_dialog for the length of the call, and the hook
// and the two list procedures find it there. On OK the hook works out the full path, asks its
// questions and leaves the path in chosen; the run then splits it into directory, filename and
// path. Attributes come in through apply, which makes its checks before it changes anything, and
// go out through _UIFDG as copies the caller releases with _UIFDF.
struct uiFileDialog {
    uint16_t type = uiFileOpen;
    // The object's texts are kept in the window layer's set; records bring and take them in their own.
    std::string title, message;
    // Kept and handed back by _UIFDG; the run goes by directory_mode alone.
    uint16_t selectfile = 1;
    uint32_t filterdata = 0;
    uiFdFilterProc filterproc = nullptr;
    // Can be set at creation only: apply refuses a later change.
    uint16_t directory_mode = 0;
    uint32_t dircheckdata = 0;
    uiFdDirCheckProc dircheckproc = nullptr;
    // apply keeps the three in step: path is the directory, a '/' where needed, and the filename.
    // A cancelled run empties them.
    std::string filename, directory, path;
    // Descriptions and patterns in turn, each ended by the separator, which is whatever character
    // comes last in the text.
    std::string filetypes;
    std::string creator;
    int32_t fgcolor = 0, bgcolor = 0;
    uint32_t reserved = 0;
    yvContext* context = nullptr;
    std::string last_directory;        // where the last run ended
    std::string type_text, name_text;  // the boxes' texts at the last OK
    std::string chosen;                // the full path the last accepted OK stands for
    // Set by the hook when the dialog opens and zero again once it is destroyed; the file list's
    // procedure looks up the directory text through it.
    win::HWND hwnd = 0;
};

namespace {

constexpr std::size_t text_limit = 255;
// Module-wide, as one file dialog is open at a time: the dialog, the lists' replaced procedures, whether the
// pending release in the directory list has been made a double click, and the current-directory text's ground.
uiFileDialog* running_dialog = nullptr;
// Both replaced procedures are remembered from the first dialog that needs them and used for later
// ones too.
win::WNDPROC list_procedure = nullptr;
win::WNDPROC directory_list_procedure = nullptr;
// True means that a release is passed on plainly, which is right as long as no press has been seen
// in the list.
bool release_doubled = true;
win::HBRUSH directory_text_brush = 0;
win::COLORREF directory_text_ground = 0;
constexpr win::COLORREF directory_text_colour = win::RGB(128, 0, 0);

// Counts bytes, not characters.
std::string cut(std::string text) {
    if (text.size() > text_limit) text.resize(text_limit);
    return text;
}

// Refuses a length without a text and a length below -1. A null text of length 0 passes as empty,
// and a length of -1 passes if there is a text.
bool readable(const uiString& s) {
    return !((s.length != 0 && !s.text) || s.length < -1);
}

/// Directory part (with its '/') and name part of a path.
std::pair<std::string, std::string> split(const std::string& path) {
    // "/a/b.txt" gives "/a/" and "b.txt", "b.txt" gives "" and "b.txt", and "/a/" gives "/a/" and
    // an empty name. Joining the two parts gives the path back.
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string with_slash(std::string directory) {
    // An empty directory stays empty, since adding '/' would turn a plain name into one in the
    // root.
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory;
}

/// A record's text in the window layer's set.
std::string layer_of(yvContext* context, const uiString& s) {
    return layer_text(context, string_view_of(s), s.charset);
}

/// Calls the filter for one listed name; the directory is the dialog's current-directory text.
bool filter_accepts(const uiFileDialog& d, const std::string& directory, const std::string& listed) {
    std::string folder = application_text(d.context, directory), name = application_text(d.context, listed);
    std::string full = with_slash(folder) + name, empty;
    // The records point into the local strings above, so what the filter is handed is valid for
    // the length of the call only.
    uiString a{folder.data(), static_cast<int16_t>(folder.size()), 0};
    uiString b{name.data(), static_cast<int16_t>(name.size()), 0};
    uiString c{full.data(), static_cast<int16_t>(full.size()), 0};
    uiString e{empty.data(), 0, uiCharsetLiteral};  // the fifth and sixth arguments are one empty string
    // Any answer but 0 keeps the name in the list.
    return d.filterproc(d.filterdata, &a, &b, &c, &e, &e) != 0;
}

/// The file types as (description, patterns) pairs: the text's last character separates them.
std::vector<std::pair<std::string, std::string>> file_types(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> types;
    if (text.empty()) return types;
    // With "Text|*.txt|All|*.*|" the separator is '|' and the pairs are Text with *.txt and All
    // with *.*. As the text ends with the separator, no part is left over after the loop.
    const char separator = text.back();
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // A last description without patterns is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) types.emplace_back(parts[i], parts[i + 1]);
    return types;
}

/// The name as typed, or with the extension of the selected type's first pattern when it has no '.'.
std::string with_default_extension(const uiFileDialog& d, const std::string& name) {
    if (name.empty() || name.find('.') != std::string::npos) return name;
    for (const auto& [description, patterns] : file_types(d.filetypes)) {
        // Matches on the beginning only, because type_text was cut to 255 bytes. An empty
        // type_text matches the first type.
        if (description.compare(0, d.type_text.size(), d.type_text) != 0) continue;
        // From "*.txt;*.text" the first pattern is "*.txt" and the extension ".txt"; from
        // "*.tar.gz" it is ".tar.gz", as the first dot counts.
        std::string first = patterns.substr(0, patterns.find(';'));
        std::size_t dot = first.find('.');
        if (dot == std::string::npos) return name;
        std::string extension = first.substr(dot);
        // A pattern such as "*.*" names no real extension, so the name stays as typed.
        if (extension.find_first_of("*?") != std::string::npos) return name;
        return name + extension;
    }
    return name;
}

// Takes the name part alone, without a directory, and counts its length in bytes.
bool valid_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.size() <= 255;
}

win::LRESULT file_list_proc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    uiFileDialog* d = running_dialog;
    // In directory mode files are shown for information; a double click on one would otherwise
    // choose it.
    if (d && d->directory_mode && message == win::WM_LBUTTONDBLCLK) return 0;
    // Catches names as the dialog refills the list, for instance after a change of directory; a
    // refused name never reaches the real list. Names put in before the hook came are dealt with
    // in WM_INITDIALOG.
    if (d && !d->directory_mode && d->filterproc && (message == win::LB_ADDSTRING || message == win::LB_INSERTSTRING)) {
        const std::string directory = win::GetWindowTextString(win::GetDlgItem(d->hwnd, win::stc1));
        if (!filter_accepts(*d, directory, reinterpret_cast<const char*>(lparam))) return 0;
    }
    return win::CallWindowProc(list_procedure, hwnd, message, wparam, lparam);
}

/// In directory mode one click opens a directory: the release that follows a press is passed on, then made a
/// double click and released again; real double clicks are swallowed.
win::LRESULT directory_list_proc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    switch (message) {
        case win::WM_LBUTTONDOWN:
            // Arms the next release, so that exactly one double click is made for each press.
            release_doubled = false;
            break;
        case win::WM_LBUTTONUP:
            if (release_doubled) break;
            release_doubled = true;
            // The first release ends the press, the double click opens the directory, and the last
            // release ends the double click, so the list is not left waiting with a button down.
            win::CallWindowProc(directory_list_procedure, hwnd, message, wparam, lparam);
            win::CallWindowProc(directory_list_procedure, hwnd, win::WM_LBUTTONDBLCLK, wparam, lparam);
            return win::CallWindowProc(directory_list_procedure, hwnd, message, wparam, lparam);
        case win::WM_LBUTTONDBLCLK:
            // The first click has already opened a directory, and a second would act on whatever
            // entry now lies under the pointer.
            return 0;
        default:
            break;
    }
    return win::CallWindowProc(directory_list_procedure, hwnd, message, wparam, lparam);
}

/// Directory mode has no name box: the file list takes the left column, under the message when there is one.
void lay_out_directory_mode(win::HWND dialog, bool with_message) {
    // Low word and high word are the width and height that 4 horizontal and 8 vertical dialog
    // units stand for. With 8 by 16 the list goes to x = 12 and y = 32, or y = 60 under a message.
    const long units = win::GetDialogBaseUnits();
    const int x_unit = win::LOWORD(units), y_unit = win::HIWORD(units);
    win::HWND files = win::GetDlgItem(dialog, win::lst1);
    win::RECT r{};
    win::GetWindowRect(files, &r);
    win::MoveWindow(files, 6 * x_unit / 4, (with_message ? 30 : 16) * y_unit / 8, r.right - r.left, 89 * y_unit / 10,
                    1);
    win::HWND directories = win::GetDlgItem(dialog, win::lst2);
    win::WNDPROC replaced = reinterpret_cast<win::WNDPROC>(
        win::SetWindowLong(directories, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(directory_list_proc)));
    // Only the first value is kept, so a later dialog cannot put directory_list_proc itself here,
    // which would make it call itself without end.
    if (!directory_list_procedure) directory_list_procedure = replaced;
    release_doubled = true;
}

/// The current-directory text of directory mode: dark red on the dialog's own ground.
win::UINT directory_text_colours(win::HWND dialog, win::HDC dc) {
    // Made at the first request of each dialog, since WM_DESTROY deletes it. The ground is read
    // from a pixel near the dialog's corner, so the text blends in whatever colour the dialog has.
    if (!directory_text_brush) {
        win::HDC dialog_dc = win::GetDC(dialog);
        directory_text_ground = win::GetPixel(dialog_dc, 1, 1);
        win::ReleaseDC(dialog, dialog_dc);
        directory_text_brush = win::CreateSolidBrush(directory_text_ground);
    }
    win::SetTextColor(dc, directory_text_colour);
    win::SetBkColor(dc, directory_text_ground);
    // The system paints the control's background with this brush, so it has to live as long as the
    // dialog does.
    return directory_text_brush;
}

void add_message(win::HWND dialog, const std::string& message) {
    const int y_unit = win::HIWORD(win::GetDialogBaseUnits());
    // 14 dialog units, or 28 pixels with a base height of 16: the dialog grows by this much and
    // the controls move down by the same.
    const int grow = 14 * y_unit / 8;
    win::RECT frame{};
    win::GetWindowRect(dialog, &frame);
    win::MoveWindow(dialog, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top + grow, 1);
    // Carries the values through the callback's single data argument, as a lambda used as a plain
    // function pointer cannot capture.
    struct Move {
        win::HWND dialog;
        int grow;
    } move{dialog, grow};
    win::EnumChildWindows(
        dialog,
        [](win::HWND child, win::LPARAM data) -> win::BOOL {
            auto* m = reinterpret_cast<Move*>(data);
            // EnumChildWindows also visits children of children, such as the edit part of a combo
            // box. These move with their parent and would be shifted twice.
            if (win::GetParent(child) != m->dialog) return 1;
            int id = win::GetDlgCtrlID(child);
            // The two buttons stay where they are at the top.
            if (id == win::IDOK || id == win::IDCANCEL) return 1;
            win::RECT r{};
            win::GetWindowRect(child, &r);
            win::POINT at{r.left, r.top};
            // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its
            // parent's.
            win::ScreenToClient(m->dialog, &at);
            win::MoveWindow(child, at.x, at.y + m->grow, r.right - r.left, r.bottom - r.top, 1);
            return 1;
        },
        reinterpret_cast<win::LPARAM>(&move));
    win::RECT files{}, dirs{};
    win::GetWindowRect(win::GetDlgItem(dialog, win::lst1), &files);
    win::GetWindowRect(win::GetDlgItem(dialog, win::lst2), &dirs);
    // Measured after the move; the message runs from the left edge of the file list to the right
    // edge of the directory list.
    win::POINT left{files.left, files.top}, right{dirs.right, dirs.top};
    win::ScreenToClient(dialog, &left);
    win::ScreenToClient(dialog, &right);
    win::HWND text = win::CreateWindowEx(0, "static", message.c_str(), win::WS_CHILD | win::WS_VISIBLE | win::WS_GROUP,
                                         left.x, 6 * y_unit / 8, right.x - left.x, 9 * y_unit / 8, dialog,
                                         static_cast<win::HMENU>(static_cast<uint16_t>(-2)), 0, nullptr);
    // A control made by hand starts with the system font, so it is given the dialog's.
    win::SendMessage(text, win::WM_SETFONT, win::SendMessage(dialog, win::WM_GETFONT, 0, 0), 0);
}

// A result of 0 lets the dialog go on with a message, while 1 on OK keeps it open.
win::UINT hook(win::HWND dialog, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    uiFileDialog* d = running_dialog;
    if (!d) return 0;
    switch (message) {
        case win::WM_INITDIALOG: {
            // Set before the list's procedure is replaced, because that procedure needs it to find
            // the directory text.
            d->hwnd = dialog;
            win::HWND files = win::GetDlgItem(dialog, win::lst1);
            win::WNDPROC replaced = reinterpret_cast<win::WNDPROC>(
                win::SetWindowLong(files, win::GWL_WNDPROC, reinterpret_cast<win::LONG_PTR>(file_list_proc)));
            if (!list_procedure) list_procedure = replaced;
            if (!d->directory_mode && d->filterproc) {
                // The list was filled before the hook came in: filter what is there.
                int count = static_cast<int>(win::SendMessage(files, win::LB_GETCOUNT, 0, 0));
                std::string directory = win::GetWindowTextString(win::GetDlgItem(dialog, win::stc1));
                // Runs from the end, so that deleting an entry does not shift the ones still to be
                // looked at.
                for (int i = count - 1; i >= 0; --i) {
                    int length = static_cast<int>(win::SendMessage(files, win::LB_GETTEXTLEN, i, 0));
                    // The reported length leaves out the terminating NUL, which LB_GETTEXT writes
                    // too, hence one byte more, taken off again below. A negative error result
                    // counts as 0.
                    std::string name(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
                    win::SendMessage(files, win::LB_GETTEXT, i, reinterpret_cast<win::LPARAM>(name.data()));
                    name.resize(static_cast<std::size_t>(std::max(length, 0)));
                    if (!filter_accepts(*d, directory, name)) win::SendMessage(files, win::LB_DELETESTRING, i, 0);
                }
            }
            // Goes before the directory layout, which gives the file list a fixed place that
            // already allows for the message (30 units instead of 16). The other way round the
            // list would be moved down twice.
            if (!d->message.empty()) add_message(dialog, d->message);
            if (d->directory_mode) {
                win::ShowWindow(win::GetDlgItem(dialog, win::edt1), win::SW_HIDE);
                win::SetDlgItemText(dialog, win::stc3, std::string(message_text(Msg::files_in_directory)).c_str());
                win::SetDlgItemText(dialog, win::stc2, std::string(message_text(Msg::file_types_label)).c_str());
                lay_out_directory_mode(dialog, !d->message.empty());
            }
            return 1;
        }
        case win::WM_CTLCOLOR: {
            const win::HWND control = static_cast<win::HWND>(win::LOWORD(static_cast<uintptr_t>(lparam)));
            // The other controls, and all of them outside directory mode, keep their usual
            // colours.
            if (!d->directory_mode || control != win::GetDlgItem(dialog, win::stc1)) return 0;
            return directory_text_colours(dialog, static_cast<win::HDC>(wparam));
        }
        case win::WM_COMMAND: {
            if (win::LOWORD(wparam) == win::IDCANCEL) {
                // Cancel remembers the directory as well, so the next run can start where the user
                // left off.
                d->last_directory = win::GetWindowTextString(win::GetDlgItem(dialog, win::stc1));
                return 0;
            }
            if (win::LOWORD(wparam) != win::IDOK) return 0;
            // with_default_extension further down compares the types with this text, so it has to
            // be fetched first.
            d->type_text = cut(win::GetWindowTextString(win::GetDlgItem(dialog, win::cmb1)));
            d->name_text = cut(win::GetWindowTextString(win::GetDlgItem(dialog, win::edt1)));
            const std::string current = win::GetWindowTextString(win::GetDlgItem(dialog, win::stc1));
            d->last_directory = current;
            if (d->directory_mode) {
                // Elsewhere, Enter in the directory list opens the selected directory.
                if (win::GetFocus() != win::GetDlgItem(dialog, win::IDOK)) return 0;
                // chosen always ends in '/' in this mode, so "/home/a" becomes "/home/a/".
                std::string checked = with_slash(current);
                if (d->dircheckproc) {
                    // In the application's set; the length counts the terminating NUL as well.
                    std::string text_of_check = application_text(d->context, checked);
                    uiString text{text_of_check.data(), static_cast<int16_t>(text_of_check.size() + 1), 0};
                    // An answer of 0 refuses the directory and the user may choose another.
                    if (!d->dircheckproc(d->dircheckdata, &text)) return 1;
                }
                d->chosen = checked;
                // The name box is hidden here, so a fixed name is put in for the dialog to accept;
                // the run takes the directory from chosen and ignores this name.
                win::SetDlgItemText(dialog, win::edt1, std::string(message_text(Msg::file)).c_str());
                return 0;
            }
            std::string typed = d->name_text;
            // Blanks and tabs around the name are dropped; a text of nothing else counts as empty.
            std::size_t start = typed.find_first_not_of(" \t");
            typed = start == std::string::npos ? std::string()
                                               : typed.substr(start, typed.find_last_not_of(" \t") - start + 1);
            if (typed.find_first_of("*?") != std::string::npos) return 0;  // a pattern: the dialog filters
            fs::path resolved = !typed.empty() && typed[0] == '/' ? fs::path(typed) : fs::path(current) / typed;
            std::error_code error;
            // The error argument keeps an unreadable path from throwing; it then counts as no
            // directory.
            if (!typed.empty() && fs::is_directory(resolved, error)) return 0;  // a directory: the dialog opens it
            // Normalising takes out "." and "..": "../b.txt" typed in /a/c gives "/a/b.txt", so
            // the questions below and the result use the plain path.
            auto [directory, name] = split(resolved.lexically_normal().string());
            // Comes before the checks, so that the length and the overwrite question apply to the
            // name with its extension.
            name = with_default_extension(*d, name);
            if (d->type == uiFileSaveChecked && !valid_name(name)) {
                std::string text = typed.empty()
                                       ? std::string()
                                       : cut(typed + "\n" + std::string(message_text(Msg::file_name_invalid)));
                win::MessageBox(dialog, text.c_str(), std::string(message_text(Msg::save)).c_str(),
                                win::MB_OK | win::MB_ICONEXCLAMATION);
                return 1;
            }
            // May be set although the user then says No. That does no harm: the next accepted OK
            // sets it again, and after Cancel the run does not look at it.
            d->chosen = directory + name;
            // The question names exactly the path the run hands back.
            if (d->type == uiFileSaveChecked && fs::exists(d->chosen, error)) {
                std::string text = d->chosen + "\n" + std::string(message_text(Msg::file_exists));
                if (win::MessageBox(dialog, text.c_str(), std::string(message_text(Msg::save_as)).c_str(),
                                    win::MB_YESNO | win::MB_ICONEXCLAMATION) != win::IDYES)
                    return 1;
            }
            return 0;
        }
        case win::WM_DESTROY:
            d->hwnd = 0;
            // Deleted and zeroed with its dialog, so the next one samples its own ground.
            if (directory_text_brush) win::DeleteObject(directory_text_brush);
            directory_text_brush = 0;
            return 0;
        default:
            return 0;
    }
}

// Holds the converted filename, directory and path while apply compares them, before the object is
// touched.
struct Prepared {
    std::string title, message, filename, directory, path, filetypes, creator;
};

// All refusals come before the first assignment, so a record that is turned down leaves the object
// as it was. Bits missing from the mask leave their settings alone.
uiStatus apply(yvContext* context, uiFileDialog* d, const uiFdAttrs& a, bool creating) {
    if (!creating && (a.mask & (uiFdSelectFile | uiFdSelectDir))) return uiCreationOnly;
    Prepared p;
    std::string path_directory, path_name;
    if (a.mask & uiFdFileName) {
        if (!readable(a.filename)) return uiFailed;
        p.filename = layer_of(context, a.filename);
        // A filename may not bring a directory with it: "a/b.txt" is refused.
        if (!p.filename.empty() && (p.filename.find('/') != std::string::npos)) return uiNoRoom;
    }
    if (a.mask & uiFdDirectory) {
        if (!readable(a.directory)) return uiFailed;
        p.directory = layer_of(context, a.directory);
    }
    if (a.mask & uiFdPath) {
        if (!readable(a.path)) return uiFailed;
        p.path = layer_of(context, a.path);
        std::tie(path_directory, path_name) = split(p.path);
        // A path must end in a name, so "/a/" is refused; an empty path is allowed.
        if (!p.path.empty() && path_name.empty()) return uiNoRoom;
        // A directory and a path given together must agree, with a missing last '/' forgiven: "/a"
        // goes with "/a/b.txt", "/b" does not.
        if ((a.mask & uiFdDirectory) && with_slash(p.directory) != path_directory) return uiConflicting;
        if ((a.mask & uiFdFileName) && p.filename != path_name) return uiConflicting;
    }
    // Turning off both files and directories would leave nothing to choose.
    if (creating && (a.mask & uiFdSelectFile) && (a.mask & uiFdSelectDir) && !a.selectfile && !a.selectdir)
        return uiConflicting;
    if ((a.mask & uiFdTitle) && !readable(a.title)) return uiFailed;
    if ((a.mask & uiFdMessage) && !readable(a.message)) return uiFailed;
    if ((a.mask & uiFdFileType) && !readable(a.filetype)) return uiFailed;
    if ((a.mask & uiFdCreator) && !readable(a.creator)) return uiFailed;

    if (a.mask & uiFdType) d->type = a.type;
    if (a.mask & uiFdTitle) d->title = layer_of(context, a.title);
    if (a.mask & uiFdMessage) d->message = layer_of(context, a.message);
    if (a.mask & uiFdDirectory)
        d->directory = p.directory;
    else if (a.mask & uiFdPath)
        d->directory = path_directory;
    if (a.mask & uiFdFileName)
        d->filename = p.filename;
    else if (a.mask & uiFdPath)
        d->filename = path_name;
    // Worked out anew when no path is given, so that setting only the directory "/b" on an object
    // with the filename "x.txt" makes the path "/b/x.txt".
    if (a.mask & uiFdPath)
        d->path = p.path;
    else
        d->path = with_slash(d->directory) + d->filename;
    if (a.mask & uiFdFilter) {
        d->filterdata = a.filterdata;
        d->filterproc = a.filterproc;
    }
    if (a.mask & uiFdDirCheck) {
        d->dircheckdata = a.dircheckdata;
        d->dircheckproc = a.dircheckproc;
    }
    if (a.mask & uiFdSelectFile) d->selectfile = a.selectfile;
    if (a.mask & uiFdSelectDir) d->directory_mode = a.selectdir;
    if (a.mask & uiFdFileType) d->filetypes = layer_of(context, a.filetype).substr(0, 511);
    if (a.mask & uiFdCreator) d->creator = layer_of(context, a.creator);
    if (a.mask & uiFdFgColor) d->fgcolor = a.fgcolor;
    if (a.mask & uiFdBgColor) d->bgcolor = a.bgcolor;
    if (a.mask & uiFdReserved) d->reserved = a.reserved;
    return uiOk;
}

}  // namespace

VIEWKIT_API uiFileDialog* _UIFDC(yvContext* context, uiFdAttrs* attributes) {
    if (!app_of(context)) return nullptr;
    uiFileDialog* d = heap_new<uiFileDialog>(context);
    if (!d) return nullptr;
    d->context = context;
    // Set before apply, so that file types in the caller's record replace it.
    d->filetypes = std::string(message_text(Msg::all_files_filter));
    // A refused record costs the whole object: it is deleted and the caller gets null. Without a
    // record the defaults stand.
    if (attributes && apply(context, d, *attributes, true) != uiOk) {
        heap_delete(context, d);
        return nullptr;
    }
    return d;
}

VIEWKIT_API uiStatus _UIFDD(yvContext* context, uiFileDialog* dialog) {
    if (dialog) heap_delete(context, dialog);
    return uiOk;
}

VIEWKIT_API uiStatus _UIFDS(yvContext* context, uiFileDialog* dialog, uiFdAttrs* attributes) {
    if (!dialog || !attributes) return uiMissing;
    return apply(context, dialog, *attributes, false);
}

VIEWKIT_API uiStatus _UIFDG(yvContext* context, uiFileDialog* dialog, uiFdAttrs* attributes) {
    if (!dialog || !attributes) return uiMissing;
    uiFdAttrs& a = *attributes;
    const uint32_t wanted = a.mask;
    // Collects the bits of the texts copied so far, which is what has to be released should a
    // later copy fail.
    uint32_t exported = 0;
    struct Text {
        uint32_t bit;
        uiString* out;
        const std::string* value;
    } texts[] = {{uiFdMessage, &a.message, &dialog->message},
                 {uiFdFileName, &a.filename, &dialog->filename},
                 {uiFdPath, &a.path, &dialog->path},
                 {uiFdDirectory, &a.directory, &dialog->directory},
                 {uiFdFileType, &a.filetype, &dialog->filetypes},
                 {uiFdCreator, &a.creator, &dialog->creator},
                 {uiFdTitle, &a.title, &dialog->title}};
    for (const Text& t : texts) {
        if (!(wanted & t.bit)) continue;
        if (uiStatus status = client_string_from(context, t.out, application_text(context, *t.value))) {
            // _UIFDF frees by mask, so the mask is narrowed for that call to the copies really
            // made and then put back. Without this it would free texts the call never filled in.
            a.mask = exported;
            _UIFDF(context, &a);
            a.mask = wanted;
            return status;
        }
        exported |= t.bit;
    }
    // The plain values follow the texts, so a failed copy returns before any of them is written.
    if (wanted & uiFdType) a.type = dialog->type;
    if (wanted & uiFdFilter) {
        a.filterdata = dialog->filterdata;
        a.filterproc = dialog->filterproc;
    }
    if (wanted & uiFdDirCheck) {
        a.dircheckdata = dialog->dircheckdata;
        a.dircheckproc = dialog->dircheckproc;
    }
    if (wanted & uiFdFgColor) a.fgcolor = dialog->fgcolor;
    if (wanted & uiFdBgColor) a.bgcolor = dialog->bgcolor;
    if (wanted & uiFdSelectFile) a.selectfile = dialog->selectfile;
    if (wanted & uiFdSelectDir) a.selectdir = dialog->directory_mode;
    if (wanted & uiFdReserved) a.reserved = dialog->reserved;
    return uiOk;
}

// Frees the texts the mask names, so the record must still have the mask it was filled with.
VIEWKIT_API void _UIFDF(yvContext* context, uiFdAttrs* attributes) {
    if (!attributes) return;
    const uint32_t m = attributes->mask;
    if (m & uiFdMessage) _UIZUTSTRINGFREECLIENT(context, &attributes->message);
    if (m & uiFdFileName) _UIZUTSTRINGFREECLIENT(context, &attributes->filename);
    if (m & uiFdPath) _UIZUTSTRINGFREECLIENT(context, &attributes->path);
    if (m & uiFdDirectory) _UIZUTSTRINGFREECLIENT(context, &attributes->directory);
    if (m & uiFdFileType) _UIZUTSTRINGFREECLIENT(context, &attributes->filetype);
    if (m & uiFdCreator) _UIZUTSTRINGFREECLIENT(context, &attributes->creator);
    if (m & uiFdTitle) _UIZUTSTRINGFREECLIENT(context, &attributes->title);
}

VIEWKIT_API uint32_t _UIFDU(yvContext*, uiFdAttrs* attributes) {
    if (!attributes) return 0;
    // Clears these three bits in the caller's record and leaves the others as they are.
    attributes->mask &= ~uint32_t(uiFdCreator | uiFdFgColor | uiFdBgColor);
    return attributes->mask;
}

VIEWKIT_API uiStatus _UIFDRU(yvContext* context, uiFileDialog* d, uint16_t* cancelled) {
    App* app = app_of(context);
    // Refuses a second run while one is open, for instance from a filter or check procedure, as
    // the hook and the lists know only one running dialog.
    if (!d || !app || running_dialog) return uiFailed;
    running_dialog = d;
    disable_others(context, nullptr);

    // The window layer wants its filter as NUL-separated texts with an empty one at the end:
    // "Text|*.txt|" becomes "Text", NUL, "*.txt", NUL, and the NUL pushed below closes the list.
    // It works on a copy, since the object's text still needs its separators.
    std::string filter = d->filetypes;
    if (d->directory_mode && filter.empty()) filter = std::string(message_text(Msg::all_files_filter));
    if (!filter.empty()) {
        const char separator = filter.back();
        for (char& c : filter)
            if (c == separator) c = '\0';
    }
    filter.push_back('\0');
    std::string start = !d->directory.empty() ? d->directory : d->last_directory;
    while (start.size() > 1 && start.back() == '/') start.pop_back();
    // The object's own title goes first, then the stock one for directories, then "save as" for a
    // checked save with a message; otherwise the dialog uses its own caption.
    std::string caption = d->title;
    if (caption.empty() && d->directory_mode)
        caption = std::string(message_text(Msg::select_directory));
    else if (caption.empty() && d->type == uiFileSaveChecked && !d->message.empty())
        caption = std::string(message_text(Msg::save_as));

    std::vector<char> file(4096, '\0'), title(1024, '\0');
    // Copies at most one byte less than the buffer holds, so the zero fill always leaves a
    // terminating NUL.
    std::memcpy(file.data(), d->filename.data(), std::min(d->filename.size(), file.size() - 1));
    win::OPENFILENAME ofn{};
    if (app->flags & app_flag::top_level_documents) {
        if (uiWindow* active = active_window(context)) ofn.hwndOwner = static_cast<win::HWND>(active->native_window);
    } else if (app->root) {
        ofn.hwndOwner = static_cast<win::HWND>(app->root->native_window);
    }
    // The structure only points to filter, file, title, start and caption, so these must outlive
    // the call and stay unchanged.
    ofn.lpstrFilter = filter.data();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<win::DWORD>(file.size());
    ofn.lpstrFileTitle = title.data();
    ofn.nMaxFileTitle = static_cast<win::DWORD>(title.size());
    ofn.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    ofn.lpstrTitle = caption.empty() ? nullptr : caption.c_str();
    ofn.Flags = win::OFN_HIDEREADONLY | win::OFN_ENABLEHOOK | win::OFN_SHAREAWARE | win::OFN_NOTESTFILECREATE;
    ofn.lCustData = reinterpret_cast<win::LPARAM>(d);
    ofn.lpfnHook = hook;
    // Cleared so that a path from an earlier run cannot be taken for this one's.
    d->chosen.clear();
    // Directory mode goes through the Save dialog whatever the type.
    const bool open = d->type == uiFileOpen && !d->directory_mode;
    app->flags |= app_flag::expose_at_once;  // a standard dialog is running
    const bool chose = open ? win::GetOpenFileName(&ofn) : win::GetSaveFileName(&ofn);
    app->flags &= ~app_flag::expose_at_once;

    if (chose) {
        if (d->directory_mode) {
            // Falls back on the directory part of the dialog's own result if the hook left
            // nothing.
            d->directory = d->chosen.empty() ? with_slash(split(file.data()).first) : d->chosen;
            d->path = d->directory;
            d->filename.clear();
        } else {
            // The hook's path is the one the overwrite question was about.
            std::string chosen = d->chosen.empty() ? std::string(file.data()) : d->chosen;
            auto [directory, name] = split(chosen);
            d->directory = directory;
            d->filename = name;
            d->path = chosen;
        }
    } else {
        // A cancelled or failed dialog empties the selection, so the next run starts from
        // last_directory unless a new directory is set.
        d->directory.clear();
        d->filename.clear();
        d->path.clear();
    }
    // Has to be cleared on the way out, as any later run would be refused otherwise.
    running_dialog = nullptr;
    enable_after_modal(context, true);
    if (cancelled) *cancelled = chose ? 0 : 1;
    return uiOk;
}

VIEWKIT_API uint16_t _UIFDQC(yvContext*) {
    return 1;
}
