/*
 * Hosts the layer's top-level windows on Qt widgets and asks the X server what Qt does not tell. A
 * table pairs each window handle with one HostWidget, whose Qt events become RawInput records
 * handed to detail::post_raw, and whose painting copies the window's backing image to the screen.
 * In the other direction, the functions that act on a window look its widget up by handle and do
 * nothing when there is none. start has to succeed before a widget is created, and wait,
 * process_pending and flush_painting are where Qt's event loop gets to run.
 */
#include "qt/host.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "src/state.h"

namespace win::host {
namespace {

using detail::RawInput;

// QApplication keeps references to argc and argv for as long as it lives, so they have static
// storage instead of being locals of start.
int argc_storage = 1;
char argv0[] = "querline";
char* argv_storage[] = {argv0, nullptr};
// Null until start has made or adopted an application; started and the event loop functions test
// it.
QApplication* application = nullptr;
QTimer* wake_timer = nullptr;
int clipboard_changes = 0;

// Tries a real connection, since a socket file can outlive the server that made it. The connection
// is closed at once, and failing to create a socket counts as unreachable.
bool unix_socket_reachable(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte less than the field is copied into the zeroed address, so the path stays
    // terminated; a longer path is cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

// Whether the X server that DISPLAY names answers; Qt would abort the process when it does not.
bool display_reachable(std::string* error) {
    // Platforms that need no server are let through first, then Wayland, and only then is DISPLAY
    // examined. Each failing return fills in `error`.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && (std::strncmp(platform, "offscreen", 9) == 0 || std::strncmp(platform, "minimal", 7) == 0))
        return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An explicit QT_QPA_PLATFORM naming something other than wayland makes this test fail, and
    // DISPLAY decides even inside a Wayland session.
    if (wayland && *wayland && (!platform || std::strncmp(platform, "wayland", 7) == 0)) return true;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        *error = "no display: DISPLAY is not set (set it, or QT_QPA_PLATFORM=offscreen for no screen)";
        return false;
    }
    std::string text = display;
    // The split is at the last colon and the screen suffix is dropped below: ":0.0" gives an empty
    // host and number "0", so the socket tried is /tmp/.X11-unix/X0.
    auto colon = text.rfind(':');
    if (colon == std::string::npos) {
        *error = "no display: DISPLAY \"" + text + "\" is not of the form host:number";
        return false;
    }
    std::string host = text.substr(0, colon);
    std::string number = text.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (host.empty() || host == "unix") {
        if (unix_socket_reachable("/tmp/.X11-unix/X" + number)) return true;
        *error = "no display: the X server " + text + " does not answer";
        return false;
    }
    return true;  // a remote display: let the host library try
}

// Translates a Qt key to a virtual key, with 0 for a key that has none; HostWidget::key then falls
// back to the key's text. `extended` is set for the paging, End, Home and arrow keys, Insert and
// Delete, and cleared for the rest.
UINT virtual_key_of(int key, Qt::KeyboardModifiers modifiers, bool* extended) {
    *extended = false;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Qt gives keypad digits the same key codes as the top row, so only the modifier tells
        // them apart: 5 on the keypad becomes VK_NUMPAD0 + 5, otherwise '5'.
        if (modifiers & Qt::KeypadModifier) return static_cast<UINT>(VK_NUMPAD0 + (key - Qt::Key_0));
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<UINT>(VK_F1 + (key - Qt::Key_F1));
    // Several Qt keys may share a virtual key. Qt names a key by the character it produces, so
    // Plus and Equal both lead to VK_OEM_PLUS, and Backtab, which is Tab with Shift, leads to
    // VK_TAB.
    static const std::map<int, UINT> table = {
        {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_Alt, VK_MENU},
        {Qt::Key_AltGr, VK_MENU},
        {Qt::Key_Pause, VK_PAUSE},
        {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Print, VK_SNAPSHOT},
        {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Help, VK_HELP},
        {Qt::Key_NumLock, VK_NUMLOCK},
        {Qt::Key_ScrollLock, VK_SCROLL},
        {Qt::Key_Asterisk, VK_MULTIPLY},
        {Qt::Key_Plus, VK_OEM_PLUS},
        {Qt::Key_Comma, VK_OEM_COMMA},
        {Qt::Key_Minus, VK_OEM_MINUS},
        {Qt::Key_Period, VK_OEM_PERIOD},
        {Qt::Key_Slash, VK_OEM_2},
        {Qt::Key_Semicolon, VK_OEM_1},
        {Qt::Key_Equal, VK_OEM_PLUS},
        {Qt::Key_QuoteLeft, VK_OEM_3},
        {Qt::Key_BracketLeft, VK_OEM_4},
        {Qt::Key_Backslash, VK_OEM_5},
        {Qt::Key_BracketRight, VK_OEM_6},
        {Qt::Key_Apostrophe, VK_OEM_7},
        {Qt::Key_Menu, VK_MENU},
    };
    auto found = table.find(key);
    if (found == table.end()) return 0;
    UINT vk = found->second;
    // The keypad's operators have virtual keys of their own, while the table gives those of the
    // main block: minus on the keypad changes from VK_OEM_MINUS to VK_SUBTRACT.
    if (modifiers & Qt::KeypadModifier) {
        if (vk == VK_MULTIPLY) return VK_MULTIPLY;
        if (vk == VK_OEM_PLUS) return VK_ADD;
        if (vk == VK_OEM_MINUS) return VK_SUBTRACT;
        if (vk == VK_OEM_2) return VK_DIVIDE;
    }
    *extended = (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE;
    return vk;
}

// The modifier keys held, as the X server reports them; -1 on a display that cannot say.
int held_modifiers(Qt::KeyboardModifiers held) {
    // The answer -1 keeps "unknown" apart from 0, which means that no modifier is held.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return -1;
    return (held & Qt::ShiftModifier ? MK_SHIFT : 0) | (held & Qt::ControlModifier ? MK_CONTROL : 0) |
           (held & Qt::AltModifier ? detail::alt_held : 0);
}
// Asks for the state at this moment instead of that of the last event, which matters on
// activation: keys pressed or released while another program had the focus sent no event here.
int held_modifiers() {
    return held_modifiers(QGuiApplication::queryKeyboardModifiers());
}

// The native side of one top-level window. It holds the handle, not a pointer to the model's
// window, because it can outlive that window until deleteLater takes effect; lookups by handle may
// therefore find nothing. The event handlers swallow exceptions, since none may pass through Qt's
// event dispatch.
class HostWidget final : public QWidget {
  public:
    // Qt is told not to erase the background, which avoids flicker but obliges paintEvent to cover
    // the whole region it is given. Mouse tracking is needed to receive moves while no button is
    // down.
    HostWidget(HWND hwnd, Qt::WindowFlags flags) : QWidget(nullptr, flags), hwnd_(hwnd) {
        setAttribute(Qt::WA_InputMethodEnabled);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    HWND hwnd() const { return hwnd_; }
    bool blocked = false;
    // What the layer has drawn into the window's image since Qt last painted that part on the screen.
    QRegion unshown;

  protected:
    // Copies the exposed parts of the backing image, then lays either composing text or the caret
    // on top. Neither overlay is drawn into the image, so repainting the same area from it is
    // enough to remove them.
    void paintEvent(QPaintEvent* event) override {
        try {
            unshown -= event->region();
            QPainter painter(this);
            if (auto* w = detail::window(hwnd_); w && !w->backing.isNull()) {
                // Source and target use the same coordinates, so each rectangle is copied to its
                // own place in the window without scaling.
                for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), w->backing, r);
                QRect caret;
                QRegion clip;
                if (!preedit_.isEmpty() && detail::caret_overlay(hwnd_, &caret, &clip)) {
                    // Text that an input method is still composing, shown at the caret until it is committed.
                    QFontMetrics fm(font());
                    // The box is 4 pixels wider than the text, which starts 2 pixels in, leaving a
                    // margin of 2 on each side.
                    QRect box(caret.left(), caret.top(), fm.horizontalAdvance(preedit_) + 4,
                              std::max(caret.height(), fm.height()));
                    painter.fillRect(box, palette().base());
                    painter.setPen(palette().text().color());
                    QFont underlined = font();
                    underlined.setUnderline(true);
                    painter.setFont(underlined);
                    painter.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, preedit_);
                    // Remembered so that inputMethodEvent can repaint this area when the composing
                    // text changes or ends.
                    preedit_box_ = box;
                } else if (detail::caret_overlay(hwnd_, &caret, &clip)) {
                    // XOR with white inverts the pixels under the caret, black to white and back,
                    // so it shows on any background. The clip confines this to pixels copied
                    // afresh in this pass, because inverting a pixel twice would make the caret
                    // vanish there.
                    painter.setClipRegion(clip & event->region());
                    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                    painter.fillRect(caret, Qt::white);
                }
            } else {
                // With no window or no image yet, the area still has to be filled, as Qt has not
                // erased it.
                painter.fillRect(event->rect(), palette().window());
            }
        } catch (...) {
        }
    }
    void mousePressEvent(QMouseEvent* event) override { mouse(RawInput::MouseDown, event); }
    // Qt sends a double click in place of the second press. Passing it on as a press keeps downs
    // and ups paired for the model.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mouse(RawInput::MouseDown, event); }
    void mouseReleaseEvent(QMouseEvent* event) override { mouse(RawInput::MouseUp, event); }
    void mouseMoveEvent(QMouseEvent* event) override { mouse(RawInput::MouseMove, event); }
    void wheelEvent(QWheelEvent* event) override {
        try {
            RawInput input;
            input.kind = RawInput::Wheel;
            input.top = hwnd_;
            QPoint p = event->globalPosition().toPoint();
            input.screen = POINT{p.x(), p.y()};
            input.host_time = static_cast<DWORD>(event->timestamp());
            input.delta = event->angleDelta().y();
            // A purely horizontal turn is used as the wheel movement when there is no vertical
            // one: angles (120, 0) give a delta of 120.
            if (input.delta == 0) input.delta = event->angleDelta().x();
            detail::post_raw(input);
            event->accept();
        } catch (...) {
        }
    }
    void keyPressEvent(QKeyEvent* event) override { key(RawInput::KeyDown, event); }
    void keyReleaseEvent(QKeyEvent* event) override { key(RawInput::KeyUp, event); }
    // Refusing Qt's own focus movement lets Tab and Shift+Tab arrive in keyPressEvent like other
    // keys.
    bool focusNextPrevChild(bool) override { return false; }
    void inputMethodEvent(QInputMethodEvent* event) override {
        try {
            // The old box is invalidated before it is reset; the other way round, the previous
            // composing text would stay on the screen.
            update(preedit_box_);
            preedit_ = event->preeditString();
            preedit_box_ = QRect();
            // The new box is not known until paintEvent measures the text, so the whole widget is
            // repainted.
            if (!preedit_.isEmpty()) update();
            // One event may both commit text and begin new composing text, so this is tested
            // independently of the preedit string.
            if (!event->commitString().isEmpty()) {
                RawInput input;
                input.kind = RawInput::Text;
                input.top = hwnd_;
                input.text = event->commitString().toStdU32String();
                detail::post_raw(input);
            }
            event->accept();
        } catch (...) {
        }
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        try {
            if (query == Qt::ImEnabled) return true;
            // Tells the input method where the caret is, in coordinates of the top-level window,
            // so that it can place its candidate list. The rectangle is at least 1 by 1, and empty
            // when the caret belongs to another top-level window or to none.
            if (query == Qt::ImCursorRectangle) {
                const auto& caret = detail::state().caret;
                if (caret.owner && detail::top_level_of(caret.owner) == hwnd_) {
                    POINT origin = detail::offset_in_top(caret.owner, true);
                    return QRect(origin.x + caret.pos.x, origin.y + caret.pos.y, std::max(1, caret.width),
                                 std::max(1, caret.height));
                }
                return QRect();
            }
        } catch (...) {
        }
        return QWidget::inputMethodQuery(query);
    }
    void changeEvent(QEvent* event) override {
        try {
            if (event->type() == QEvent::ActivationChange) {
                RawInput input;
                input.kind = isActiveWindow() ? RawInput::Activate : RawInput::Deactivate;
                input.top = hwnd_;
                // Only activation reads the modifiers afresh, to bring the model up to date with
                // what happened while the window was inactive.
                if (input.kind == RawInput::Activate) input.held_modifiers = held_modifiers();
                detail::post_raw(input);
            }
        } catch (...) {
        }
        QWidget::changeEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        // Qt must not close the window by itself: the request goes to the model, and the widget
        // goes away only through destroy_native. Ignoring comes before the try block, so it holds
        // even if posting fails.
        event->ignore();
        try {
            RawInput input;
            input.kind = RawInput::Close;
            input.top = hwnd_;
            detail::post_raw(input);
        } catch (...) {
        }
    }
    void moveEvent(QMoveEvent*) override { geometry_changed(); }
    void resizeEvent(QResizeEvent*) override { geometry_changed(); }

  private:
    // Reports a move or resize that came from outside. When the model's rectangle already equals
    // the widget's, as when set_geometry has just applied it, nothing is posted and the change
    // does not echo back.
    void geometry_changed() {
        try {
            QRect g = geometry();
            auto* w = detail::window(hwnd_);
            if (!w) return;
            RECT r = w->rect;
            if (r.left == g.x() && r.top == g.y() && r.right - r.left == g.width() && r.bottom - r.top == g.height())
                return;
            RawInput input;
            input.kind = RawInput::Geometry;
            input.top = hwnd_;
            // The far edges are computed from width and height because QRect::right() and bottom()
            // lie one pixel short of the exclusive edges RECT uses: x 10 and width 100 need right
            // 110, where QRect says 109.
            input.geometry = RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
            detail::post_raw(input);
        } catch (...) {
        }
    }
    void mouse(RawInput::Kind kind, QMouseEvent* event) {
        try {
            RawInput input;
            input.kind = kind;
            input.top = hwnd_;
            input.host_time = static_cast<DWORD>(event->timestamp());
            QPoint p = event->globalPosition().toPoint();
            input.screen = POINT{p.x(), p.y()};
            switch (event->button()) {
                case Qt::LeftButton:
                    input.button = 1;
                    break;
                case Qt::RightButton:
                    input.button = 2;
                    break;
                case Qt::MiddleButton:
                    input.button = 3;
                    break;
                default:
                    input.button = 0;
            }
            // Presses and releases of further buttons, such as back and forward, are dropped here.
            // A move carries no button of its own, so 0 is normal for it.
            if (kind != RawInput::MouseMove && input.button == 0) return;
            detail::post_raw(input);
            event->accept();
        } catch (...) {
        }
    }
    // Builds one record per key event, except that AltGr yields two and the release of a text-only
    // key yields none. The order matters: the virtual key decides the kind before the text and the
    // modifiers are filled in.
    void key(RawInput::Kind kind, QKeyEvent* event) {
        try {
            RawInput input;
            input.kind = kind;
            input.top = hwnd_;
            input.host_time = static_cast<DWORD>(event->timestamp());
            bool extended = false;
            input.virtual_key = virtual_key_of(event->key(), event->modifiers(), &extended);
            input.extended = extended;
            // On X this is the keycode, the numbering that key_character takes back to look the
            // key up.
            input.scan_code = event->nativeScanCode() & 0xFF;
            input.repeat = event->isAutoRepeat();
            if (input.virtual_key == 0 && !event->text().isEmpty()) {
                // A key with no virtual key of its own (a letter of another script): its text goes in alone.
                if (kind == RawInput::KeyUp) return;
                input.kind = RawInput::Text;
            }
            // Tests the parameter, not input.kind, so a record turned into Text above gets its
            // text as well.
            if (kind == RawInput::KeyDown) input.text = event->text().toStdU32String();
            const bool modifier_key = event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control ||
                                      event->key() == Qt::Key_Alt || event->key() == Qt::Key_AltGr ||
                                      event->key() == Qt::Key_Meta;
            // An ordinary key says which modifiers are held with it.
            if (kind == RawInput::KeyDown && !modifier_key) input.held_modifiers = held_modifiers(event->modifiers());
            // Backtab was mapped to plain VK_TAB, so the down bit of Shift is set directly;
            // otherwise the model might take the key for a forward Tab.
            if (event->key() == Qt::Key_Backtab) detail::state().key_state[VK_SHIFT] |= 0x80;
            if (event->key() == Qt::Key_AltGr) input.extended = true;  // the right Alt key
            detail::post_raw(input);
            if (event->key() == Qt::Key_AltGr) {
                // AltGr holds Control and the right Alt together, as programs written for the window model expect;
                // Control going down after Alt also keeps a lone AltGr from opening the menu bar.
                RawInput control = input;
                // The copy keeps the kind, so releasing AltGr releases Control as well and neither
                // stays held. The text is cleared so that it is not typed twice.
                control.virtual_key = VK_CONTROL;
                control.text.clear();
                detail::post_raw(control);
            }
            event->accept();
        } catch (...) {
        }
    }
    HWND hwnd_;
    // The composing text and the area where it was last painted, in widget coordinates; both are
    // empty while nothing is being composed.
    QString preedit_;
    QRect preedit_box_;
};

// The offscreen platform cannot raise windows and says so on every try.
bool can_raise() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// The table does not own the widgets. An entry lives from create_native to destroy_native, which
// removes it before the widget is deleted.
std::map<HWND, HostWidget*>& widgets() {
    static std::map<HWND, HostWidget*> table;
    return table;
}

HostWidget* widget(HWND hwnd) {
    auto found = widgets().find(hwnd);
    return found == widgets().end() ? nullptr : found->second;
}

}  // namespace

// Repeated calls succeed without doing anything. On failure `application` stays null and `error`
// says why, so a later call may try again.
bool start(std::string* error) {
    if (application) return true;
    // An application that the program made itself is adopted, provided that it is a QApplication;
    // a core or GUI-only one cannot carry widgets.
    if (QCoreApplication::instance()) {
        application = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!application) {
            *error = "the program already made a non-widget Qt application";
            return false;
        }
    } else {
        // The check has to come before the constructor, which would end the process instead of
        // returning an error.
        if (!display_reachable(error)) return false;
        application = new QApplication(argc_storage, argv_storage);
    }
    // Windows are hidden and destroyed at the model's wish, so the last one closing must not make
    // Qt quit.
    QApplication::setQuitOnLastWindowClosed(false);
    if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    wake_timer = new QTimer();
    wake_timer->setSingleShot(true);
    // The handler is empty on purpose: the timer's firing is itself the event that ends the
    // blocking call in wait.
    QObject::connect(wake_timer, &QTimer::timeout, [] {});
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] { ++clipboard_changes; });
    return true;
}

bool started() {
    return application != nullptr;
}

// The X keyboard's keysyms, `per_key` for each keycode from `first`; empty when there is no X keyboard to ask.
struct KeyboardMapping {
    std::vector<xcb_keysym_t> keysyms;
    int first = 0, per_key = 0;
};

// Fetches the whole table from the server in a blocking round trip on each call. In the result,
// the keysyms of keycode k start at (k - first) * per_key.
KeyboardMapping keyboard_mapping() {
    KeyboardMapping mapping;
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb")) return mapping;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return mapping;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both ends are included: keycodes 8 to 255 make 248, which still fits the request's 8-bit
    // count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (!reply) return mapping;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    mapping.keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply));
    mapping.first = setup->min_keycode;
    mapping.per_key = reply->keysyms_per_keycode;
    // Replies from xcb are allocated with malloc and belong to the caller; the keysyms point into
    // this one, so they were copied first.
    free(reply);
    return mapping;
}

// Counts function keys without a gap from F1: a keyboard with F1 to F12 and F14 gives 12. Without
// a mapping to read the answer is 12, and a mapping that lacks F1 gives 0.
int function_key_count() {
    constexpr int standard_keyboard = 12, most = 24;
    constexpr xcb_keysym_t f1 = 0xFFBE;  // F1 to F24 follow one another
    KeyboardMapping mapping = keyboard_mapping();
    if (mapping.keysyms.empty()) return standard_keyboard;
    bool present[most] = {};
    for (xcb_keysym_t keysym : mapping.keysyms)
        if (keysym >= f1 && keysym < f1 + most) present[keysym - f1] = true;
    int keys = 0;
    while (keys < most && present[keys]) ++keys;
    return keys;
}

// Gives the character a key produces from the first two columns of its row, plain and shifted; 0
// when there is none or no X keyboard. With first 8 and 7 keysyms per key, scan code 38 starts at
// (38 - 8) * 7 = 210, and its shifted form is at 211.
char32_t key_character(UINT scan_code, bool shift) {
    constexpr xcb_keysym_t unicode_keysyms = 0x01000000;
    KeyboardMapping mapping = keyboard_mapping();
    const int key = static_cast<int>(scan_code) - mapping.first;
    if (mapping.keysyms.empty() || key < 0 || mapping.per_key < 1) return 0;
    const std::size_t at = static_cast<std::size_t>(key) * static_cast<std::size_t>(mapping.per_key);
    if (at >= mapping.keysyms.size()) return 0;
    xcb_keysym_t keysym = mapping.keysyms[at];
    // An empty second column leaves the unshifted keysym in place, so Shift changes nothing for
    // such a key.
    if (shift && mapping.per_key > 1 && at + 1 < mapping.keysyms.size() && mapping.keysyms[at + 1])
        keysym = mapping.keysyms[at + 1];
    // Latin-1 keysyms are their characters; others carry a Unicode code point above 0x01000000.
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return keysym;
    // For example, 0x01000416 becomes U+0416. Anything in neither range, such as a function key,
    // falls through to 0.
    if (keysym > unicode_keysyms && keysym <= unicode_keysyms + 0x10FFFF) return keysym - unicode_keysyms;
    return 0;
}

// The answer is worked out once and kept for the life of the process, so a manager that starts or
// ends later goes unnoticed.
bool window_manager_present() {
    static int present = -1;
    if (present >= 0) return present != 0;
    const char* forced = std::getenv("WIN_OWN_FRAME");
    if (forced && *forced) {
        // The variable asks for the layer's own frame, so its sense is the reverse of `present`:
        // "0" means that a manager is there, and any other non-empty value that there is none.
        present = std::strcmp(forced, "0") == 0 ? 1 : 0;
        return present != 0;
    }
    // Presence is the assumption for every platform but X, and for a missing connection; it is
    // stored first so that those early returns leave it cached.
    present = 1;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return true;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    // The atom was requested only if it already exists, so finding none means that no client has
    // ever named it on this server. Freeing a null reply is allowed.
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        free(atom);
        present = 0;
        return false;
    }
    // The root names the manager's check window, and that window names itself: a manager that ended without
    // tidying up leaves the root's entry behind, naming a window that is gone.
    auto check_window = [&](xcb_window_t of) -> xcb_window_t {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, of, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t named = XCB_WINDOW_NONE;
        // A missing property gives a reply of length 0, and a failed request gives none at all;
        // both leave `named` at XCB_WINDOW_NONE.
        if (reply && xcb_get_property_value_length(reply) >= static_cast<int>(sizeof(xcb_window_t)))
            named = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
        free(reply);
        return named;
    };
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t named = check_window(root);
    // Both steps must agree: if the root names window W, W must name W too. A destroyed W gives no
    // reply, and so counts as no manager.
    present = named != XCB_WINDOW_NONE && check_window(named) == named ? 1 : 0;
    free(atom);
    return present != 0;
}

QStyle* style() {
    return QApplication::style();
}

// Only makes and registers the widget; it stays hidden until show_native. When both flags are
// given, `dialog` wins, as it replaces the popup's flags.
void create_native(HWND hwnd, bool popup, bool dialog) {
    Qt::WindowFlags flags = Qt::Window;
    // Popups get neither a frame nor the focus, so the window that opened them stays active.
    if (popup) flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (dialog) flags = Qt::Dialog;
    auto* w = new HostWidget(hwnd, flags);
    if (popup) w->setAttribute(Qt::WA_ShowWithoutActivating);
    widgets()[hwnd] = w;
}

void set_transient_for(HWND hwnd, HWND owner) {
    HostWidget* w = widget(hwnd);
    if (!w) return;
    QWindow* parent = nullptr;
    if (HostWidget* o = owner != hwnd ? widget(owner) : nullptr) {
        // Asking for winId forces the native window into being; before that windowHandle may be
        // null. The same is done for the window itself below.
        o->winId();
        parent = o->windowHandle();
    }
    // An owner that is the window itself, or that has no widget, leaves `parent` null, which
    // clears an earlier relation.
    w->winId();
    if (QWindow* handle = w->windowHandle(); handle && handle->transientParent() != parent)
        handle->setTransientParent(parent);
}

void set_dialog(HWND hwnd, bool dialog) {
    HostWidget* w = widget(hwnd);
    // Changing a widget's window flags hides it and may recreate its native window, so a visible
    // window is left as it is.
    if (!w || w->isVisible()) return;
    const Qt::WindowFlags flags = w->windowFlags();
    const Qt::WindowType type = dialog ? Qt::Dialog : Qt::Window;
    // Only the type bits are exchanged; hints such as framelessness survive. Nothing is touched
    // when the type is already right.
    if ((flags & Qt::WindowType_Mask) != type) w->setWindowFlags((flags & ~Qt::WindowType_Mask) | type);
}

void destroy_native(HWND hwnd) {
    if (auto* w = widget(hwnd)) {
        // The entry goes first, so that nothing set off by hide() can find the widget through the
        // table. Deletion is deferred because the call may come from within one of the widget's
        // own event handlers.
        widgets().erase(hwnd);
        w->hide();
        w->deleteLater();
    }
}

void set_geometry(HWND hwnd, const RECT& r) {
    if (auto* w = widget(hwnd)) {
        // Each side is kept to at least one pixel: a rectangle from (10, 20) to (10, 50) becomes 1
        // by 30.
        QRect g(r.left, r.top, std::max<LONG>(1, r.right - r.left), std::max<LONG>(1, r.bottom - r.top));
        // An unchanged geometry is skipped, sparing the display server a needless request.
        if (w->geometry() != g) w->setGeometry(g);
    }
}

void show_native(HWND hwnd, bool show, bool activate) {
    auto* w = widget(hwnd);
    if (!w) return;
    if (!show) {
        w->hide();
        return;
    }
    // Without this attribute, showing a window would normally activate it as well.
    if (!activate) w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->show();
    if (activate) {
        if (can_raise()) w->raise();
        w->activateWindow();
    }
}

void set_title(HWND hwnd, const std::string& title) {
    if (auto* w = widget(hwnd)) w->setWindowTitle(QString::fromStdString(title));
}

void set_icon(HWND hwnd, const QImage& icon) {
    if (auto* w = widget(hwnd)) w->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

void raise_native(HWND hwnd) {
    if (auto* w = widget(hwnd); w && can_raise()) w->raise();
}

// Restoring acts only on a window that is minimized, so one in another state, such as maximized,
// is not forced back to normal.
void minimize_native(HWND hwnd, bool minimized) {
    if (auto* w = widget(hwnd)) {
        if (minimized)
            w->showMinimized();
        else if (w->isMinimized())
            w->showNormal();
    }
}

void activate_native(HWND hwnd) {
    if (auto* w = widget(hwnd)) {
        if (can_raise()) w->raise();
        w->activateWindow();
    }
}

void set_minimum_size(HWND hwnd, int width, int height) {
    if (auto* w = widget(hwnd)) w->setMinimumSize(width, height);
}

// Schedules painting, which Qt does in a later pass of its loop, and records in `unshown` what is
// still owed. paintEvent takes off what it paints, and flush_painting forces the remainder.
void show_region(HWND hwnd, const QRegion& region) {
    if (auto* w = widget(hwnd)) {
        // The layer's regions may reach past the window; what lies outside it is never painted, so never shown.
        w->unshown += region & w->rect();
        w->update(region);
    }
}

void set_cursor(HWND hwnd, int shape) {
    if (auto* w = widget(hwnd)) {
        // Setting the shape already in use is skipped. After set_cursor_image the shape is Qt's
        // bitmap kind, so a return to a standard shape passes this test.
        if (w->cursor().shape() != static_cast<Qt::CursorShape>(shape))
            w->setCursor(QCursor(static_cast<Qt::CursorShape>(shape)));
    }
}

void set_cursor_image(HWND hwnd, const QImage& image, int hot_x, int hot_y) {
    if (auto* w = widget(hwnd)) w->setCursor(QCursor(QPixmap::fromImage(image), hot_x, hot_y));
}

void set_modal_blocked(HWND hwnd, bool blocked) {
    if (auto* w = widget(hwnd)) w->blocked = blocked;
}

// Lets host events in and, if no message resulted, sleeps for more: 0 never sleeps, a positive
// value sleeps at most about that long, and a negative one until something happens. It can return
// with the queue still empty, so a caller that needs a message has to call again.
void wait(int milliseconds) {
    if (!application) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Tested after the first pass because the events just handled may have queued messages;
    // sleeping then would leave them unserved until the next event.
    if (!detail::state().queue.empty() || milliseconds == 0) return;
    if (milliseconds > 0) wake_timer->start(milliseconds);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // If something else ended the wait, a timer left running would cut a later one short.
    wake_timer->stop();
}

void process_pending() {
    if (application) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Brings the screen up to date before the caller blocks outside Qt's event loop. It handles events
// first, so paintings that were already due shrink `unshown` before the rest is forced.
void flush_painting() {
    if (!application) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Qt defers an update to a later pass of its event loop; a caller about to wait elsewhere would leave the
    // window showing an old image all that time, so what is not on the screen yet is painted now. Only that:
    // each painting sends the region's pixels to the display server.
    for (const auto& [hwnd, w] : widgets())
        if (w->isVisible() && !w->unshown.isEmpty()) w->repaint(w->unshown);
    // The X connection sends its requests when the event loop next waits; a caller that is about to wait
    // elsewhere needs them sent now.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) xcb_flush(connection);
}

void beep() {
    if (application) QApplication::beep();
}

// With no screen attached a fixed size is returned, so callers always get a rectangle that is not
// empty.
QRect screen_rect() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry();
    return QRect(0, 0, 1280, 1024);
}

POINT cursor_pos() {
    QPoint p = QCursor::pos();
    return POINT{p.x(), p.y()};
}

// The clipboard takes ownership of `data`; the caller must neither delete it nor set it a second
// time.
void clipboard_set(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data);
}

// The clipboard still owns the result. A change of its contents can invalidate the pointer, so it
// should not be kept across a run of the event loop.
const QMimeData* clipboard_get() {
    return QGuiApplication::clipboard()->mimeData();
}

// Only the difference between two readings has a meaning: an unequal value tells that the
// clipboard changed in between. Changes by other programs are counted when the event loop delivers
// their notification.
int clipboard_generation() {
    return clipboard_changes;
}

}  // namespace win::host
