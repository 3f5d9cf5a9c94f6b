// The Qt host: one Qt window for each top-level window, which feeds input into the model's queue and
// shows the window's backing image; also the clipboard, sounds, the screen and waiting for events.
// Nothing here calls a window procedure: input only becomes queue entries.
#pragma once

#include <QImage>
#include <QRegion>
#include <QString>

#include <string>

#include <platform/window/types.h>

class QStyle;
class QMimeData;

namespace win::host {

bool start(std::string* error);
bool started();
QStyle* style();
// Whether a window manager frames top-level windows; without one the layer draws captions itself.
// WIN_OWN_FRAME=1 or 0 decides it by hand.
bool window_manager_present();
// The function keys the keyboard has, from F1 on without a gap; 12 when no keyboard can be asked.
int function_key_count();
// The character a key of the X keyboard types by itself or with Shift; 0 when none or no keyboard can be asked.
char32_t key_character(UINT scan_code, bool shift);

// A pop-up has no frame and never takes the keyboard (menus, dropped lists, tips); a dialog is typed as one
// for the window manager.
void create_native(HWND hwnd, bool popup, bool dialog);
// Tells the window manager that the window belongs above `owner` (0: above none in particular).
void set_transient_for(HWND hwnd, HWND owner);
// Types a hidden window as a dialog or as an ordinary window for the window manager.
void set_dialog(HWND hwnd, bool dialog);
void destroy_native(HWND hwnd);
void set_geometry(HWND hwnd, const RECT& screen_rect);
void show_native(HWND hwnd, bool show, bool activate);
void set_title(HWND hwnd, const std::string& title);
void set_icon(HWND hwnd, const QImage& icon);
void raise_native(HWND hwnd);
void minimize_native(HWND hwnd, bool minimized);
void activate_native(HWND hwnd);
void set_minimum_size(HWND hwnd, int width, int height);
void show_region(HWND hwnd, const QRegion& region);  // window coordinates
void set_cursor(HWND hwnd, int shape);               // a Qt::CursorShape value
void set_cursor_image(HWND hwnd, const QImage& image, int hot_x, int hot_y);
void set_modal_blocked(HWND hwnd, bool blocked);

// Waits for host events (input, clipboard requests, window-manager changes) at most `milliseconds`
// (negative: without limit) and turns them into queue entries. Returns at once when entries exist.
void wait(int milliseconds);
void process_pending();
// Paints what the windows asked to have painted and sends it to the display at once.
void flush_painting();
void beep();

QRect screen_rect();
POINT cursor_pos();

// The system clipboard.
void clipboard_set(QMimeData* data);  // takes ownership
const QMimeData* clipboard_get();
int clipboard_generation();

}  // namespace win::host
