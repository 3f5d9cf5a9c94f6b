// Windows, messages, timers, input state, caret, cursors, scroll bars, menus, dialogs, clipboard, memory
// blocks, modules and resources. All calls run on the one thread that first used the window layer.
// Text is UTF-8 unless a call says otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <platform/window/messages.h>
#include <platform/window/styles.h>
#include <platform/window/types.h>

namespace win {

// ---- Start-up. The first call of any window function starts the layer; without a display it fails
// cleanly: creation calls answer 0 and StartupError() says why.
bool Startup();
const std::string& StartupError();

// ---- Classes and windows.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc);
int GetClassName(HWND hwnd, char* buffer, int size);
LONG_PTR GetClassLong(HWND hwnd, int index);
LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value);

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int cx, int cy, HWND parent,
                  HMENU menuOrId, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND parent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetDesktopWindow();
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND FindWindow(const char* className, const char* title);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM data);
HWND WindowFromPoint(POINT screen);
HWND ChildWindowFromPoint(HWND parent, POINT client);

BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);
std::string GetWindowTextString(HWND hwnd);
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
// A property name is a text (case does not matter) or an atom of one, given with MAKEINTATOM; both name the
// same property.
ATOM GlobalAddAtom(const char* name);
BOOL SetProp(HWND hwnd, const char* name, HANDLE value);
HANDLE GetProp(HWND hwnd, const char* name);
HANDLE RemoveProp(HWND hwnd, const char* name);

// ---- Messages.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostAppMessage(HANDLE task, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Multiple-document frames and children: the frame's default procedure, given its "MDIClient" child, and
// the children's.
LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
UINT RegisterWindowMessage(const char* name);
DWORD GetMessageTime();
DWORD GetMessagePos();
DWORD GetQueueStatus(UINT flags);
BOOL InSendMessage();
BOOL SetMessageQueue(int size);
BOOL ReplyMessage(LRESULT result);
// The monotonic clock in milliseconds that message times and timers use.
DWORD GetTickCount();

// ---- Timers.
UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);

// ---- Painting.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN region);
BOOL UpdateWindow(HWND hwnd);
/// Puts everything painted so far on the screen before it returns, as for a program that is about to wait on
/// something else; otherwise the screen follows when messages are next read.
BOOL GdiFlush();
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
BOOL LockWindowUpdate(HWND hwnd);

// ---- Input state.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);
// 0: the keyboard's type (4, an enhanced keyboard), 1: its subtype (0), 2: how many function keys it has, from
// F1 on without a gap (asked of the X keyboard; 12 when there is none to ask).
int GetKeyboardType(int which);
// The character a key types with the Shift state of `keyState` (Control, Alt and Caps Lock count as up), from
// the X keyboard's map by scan code, else as a US keyboard would: 1 and the character, or 0 when it types none.
int ToAscii(UINT virtualKey, UINT scanCode, const BYTE* keyState, WORD* character, UINT flags);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
UINT GetDoubleClickTime();
BOOL MessageBeep(UINT type);
BOOL IsDBCSLeadByte(BYTE byte);

// ---- Caret.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT milliseconds);

// ---- Cursors and icons.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
BOOL ClipCursor(const RECT* rect);
HICON LoadIcon(HINSTANCE instance, const char* name);
BOOL DestroyIcon(HICON icon);
// An icon from an image file (PNG and the other formats Qt reads).
HICON LoadIconFromFile(const char* path);

// ---- Scroll bars of windows (SB_HORZ, SB_VERT) and of scroll-bar controls (SB_CTL).
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows);

// ---- System values.
inline constexpr UINT GFSR_SYSTEMRESOURCES = 0, GFSR_GDIRESOURCES = 1, GFSR_USERRESOURCES = 2;
// The percentage of free resources: handle tables hold 65520 entries each.
UINT GetFreeSystemResources(UINT kind);
// Asks to end the desktop session. The window layer never ends the user's session: this answers FALSE.
BOOL ExitWindows(DWORD reserved, UINT unused);
int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// ---- Menus.
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t idOrPopup, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t idOrPopup, const char* text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t idOrPopup, const char* text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags);
BOOL IsMenu(HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// A menu template: items in order, each with its depth; MF_POPUP items open a level, MF_END closes one.
struct MenuTemplateItem {
    UINT flags = 0;
    WORD id = 0;
    const char* text = nullptr;
};
HMENU LoadMenuIndirect(const MenuTemplateItem* items, std::size_t count);
HMENU LoadMenu(HINSTANCE instance, const char* name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);

// ---- Dialogs. A template lays out controls in dialog units (a quarter of the average character width,
// an eighth of the character height of the dialog's font).
struct DialogItem {
    // "button", "edit", "static", "listbox", "combobox", "scrollbar" or any class; controls are made visible.
    const char* className = nullptr;
    const char* text = nullptr;
    int id = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
};
struct DialogTemplate {
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    short x = 0, y = 0, cx = 0, cy = 0;
    const char* caption = nullptr;
    const char* fontName = nullptr;  // with DS_SETFONT
    int pointSize = 8;
    std::vector<DialogItem> items;
    const char* className = nullptr;  // null: the dialog class
};
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM init);
HWND CreateDialogParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM init);
HWND CreateDialog(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc);
int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM init);
int DialogBoxParam(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM init);
int DialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// The three-dimensional look of themed control painting for dialogs made from now on (DS_3DLOOK gives it
// to one dialog). On by default.
void SetThreeDimensionalLook(bool on);
bool ThreeDimensionalLook();

// ---- The file dialog, built from the standard controls so that a hook can reach and subclass them by
// their customary ids. The filter is pairs of NUL-ended description and pattern texts ("*.txt;*.sql"),
// ended by a second NUL. Paths use '/'.
using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);
struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = 0;
    HINSTANCE hInstance = 0;
    const char* lpstrFilter = nullptr;
    char* lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;
    char* lpstrFile = nullptr;  // in: the first name shown; out: the chosen path
    DWORD nMaxFile = 0;
    char* lpstrFileTitle = nullptr;  // out: the name without its directory
    DWORD nMaxFileTitle = 0;
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    const char* lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook = nullptr;  // with OFN_ENABLEHOOK: sees every message first; nonzero takes it
    const char* lpTemplateName = nullptr;
};
inline constexpr DWORD OFN_READONLY = 0x1;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
inline constexpr DWORD OFN_HIDEREADONLY = 0x4;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x8;
inline constexpr DWORD OFN_ENABLEHOOK = 0x20;
inline constexpr DWORD OFN_NOVALIDATE = 0x100;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x2000;
inline constexpr DWORD OFN_SHAREAWARE = 0x4000;
inline constexpr DWORD OFN_NOTESTFILECREATE = 0x10000;
// Control ids of the file dialog: the current directory, the type and name labels, the file and directory
// lists, the type combo box and the name edit.
inline constexpr int stc1 = 0x440, stc2 = 0x441, stc3 = 0x442, lst1 = 0x460, lst2 = 0x461, cmb1 = 0x470, edt1 = 0x480;
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

// ---- Clipboard, shared with other programs. CF_TEXT is UTF-8 with CR LF line ends, and goes to others
// as plain text; CF_BITMAP and CF_DIB as images; registered formats under their names.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
UINT RegisterClipboardFormat(const char* name);
int GetClipboardFormatName(UINT format, char* buffer, int size);
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();

// ---- Movable memory blocks (clipboard data and other hand-overs).
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);

// ---- Modules and resources: a counted registry. Programs and libraries register their resources in
// code; a resource name is only ever looked up there, never used to load a library.
HINSTANCE RegisterModule(const char* name);
// A shared library registers itself as the module `name`, counted as RegisterModule counts, giving the address
// of any of its own functions; GetProcAddress then finds its exported symbols (case-sensitive names).
HINSTANCE RegisterLibraryModule(const char* name, const void* own_address);
void* GetProcAddress(HMODULE module, const char* name);  // nullptr for a module without library or symbol
HMODULE GetModuleHandle(const char* name);
HINSTANCE LoadLibrary(const char* name);  // an already registered module: counted; otherwise 0
BOOL FreeLibrary(HINSTANCE module);
int GetModuleUsage(HINSTANCE module);
BOOL AddResource(HINSTANCE module, const char* type, const char* name, const void* data, std::size_t size);
BOOL AddDialogResource(HINSTANCE module, const char* name, const DialogTemplate& tmpl);
BOOL AddMenuResource(HINSTANCE module, const char* name, const std::vector<MenuTemplateItem>& items);
BOOL AddAcceleratorResource(HINSTANCE module, const char* name, const std::vector<ACCEL>& entries);
BOOL AddStringResource(HINSTANCE module, UINT id, const char* text);
BOOL AddIconResource(HINSTANCE module, const char* name, HICON icon);
// A cursor that LoadCursor then finds by name (CreateCursorFromPixels makes one).
BOOL AddCursorResource(HINSTANCE module, const char* name, HCURSOR cursor);
HRSRC FindResource(HINSTANCE module, const char* name, const char* type);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
void* LockResource(HGLOBAL resource);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
int LoadString(HINSTANCE module, UINT id, char* buffer, int size);

// ---- Help: shows a help file in the text viewer.
BOOL WinHelp(HWND owner, const char* path, UINT command, DWORD data);

}  // namespace win
