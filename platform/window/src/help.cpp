// Help: a text viewer window that shows a help file, one window for each file.
#include <fstream>
#include <map>
#include <sstream>

#include "src/state.h"

namespace win {
namespace {

// Shows a text file in a read-only edit control inside a window of its own, with one window for
// each path string. WinHelp reads the file, gives its lines CR LF ends, finds or creates the
// window and puts the text into its edit control. viewer_proc sizes and focuses that control, and
// takes the window out of the shared map when it is destroyed, so that the next call with that
// path makes a new one.
constexpr const char* viewer_class = "QuerlineTextViewer";
constexpr int viewer_edit_id = 1;

// Keys are the paths just as callers pass them, so two spellings of one path get two windows. The
// map is never deleted, so a window destroyed late in program exit can still reach it.
std::map<std::string, HWND>& viewers() {
    static auto* open = new std::map<std::string, HWND>();
    return *open;
}

LRESULT viewer_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            CreateWindowEx(WS_EX_CLIENTEDGE, "edit", "",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 0, 0,
                           hwnd, static_cast<HMENU>(viewer_edit_id), 0, nullptr);
            return 0;
        // The edit control is created with no size and gets its real one here, filling the client
        // area.
        case WM_SIZE: {
            RECT r;
            GetClientRect(hwnd, &r);
            MoveWindow(GetDlgItem(hwnd, viewer_edit_id), 0, 0, r.right, r.bottom, TRUE);
            return 0;
        }
        // Hands the focus on, so that the keyboard scrolls the text.
        case WM_SETFOCUS:
            SetFocus(GetDlgItem(hwnd, viewer_edit_id));
            return 0;
        case WM_DESTROY:
            // The map is keyed by path, so the handle has to be searched for. The erase
            // invalidates the iterator, hence the break straight after it.
            for (auto it = viewers().begin(); it != viewers().end(); ++it)
                if (it->second == hwnd) {
                    viewers().erase(it);
                    break;
                }
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

BOOL WinHelp(HWND owner, const char* path, UINT command, DWORD) {
    if (!path || !Startup()) return FALSE;
    std::string key = path;
    if (command == HELP_QUIT) {
        auto found = viewers().find(key);
        // The entry is not erased here, because WM_DESTROY does that in viewer_proc; found must
        // not be used after this call.
        if (found != viewers().end()) DestroyWindow(found->second);
        return TRUE;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return FALSE;
    std::ostringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    std::string crlf;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a bare line feed gets a carriage return: "a\nb" becomes "a\r\nb", while "a\r\nb"
        // stays as it is.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
        crlf += text[i];
    }
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = viewer_proc;
        wc.hCursor = LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW));
        wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = viewer_class;
        // A failed registration leaves the flag false, so the next call tries again.
        registered = RegisterClass(&wc) != 0;
    }
    HWND viewer = 0;
    if (auto found = viewers().find(key); found != viewers().end() && IsWindow(found->second)) {
        viewer = found->second;
    } else {
        // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the
        // whole name; "docs/a.txt" gives "a.txt".
        std::string name = key.substr(key.find_last_of("/\\") + 1);
        viewer = CreateWindow(viewer_class, ("Help - " + name).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 640, 480, owner, 0, 0, nullptr);
        if (!viewer) return FALSE;
        viewers()[key] = viewer;
    }
    SetDlgItemText(viewer, viewer_edit_id, crlf.c_str());
    ShowWindow(viewer, SW_SHOW);
    return TRUE;
}

}  // namespace win
