// The message queue: sending, posting, retrieving, translating and dispatching; timers on a monotonic
// clock; raw input from the host becoming mouse and keyboard messages in its turn.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "qt/host.h"
#include "src/state.h"

namespace win {
namespace detail {

// Both limits are inclusive and the distance is tested on each axis alone, so a second press 500
// ms later and 4 pixels off both across and down still makes a double click.
constexpr DWORD double_click_time = 500;
constexpr int double_click_distance = 4;
// Key text waits for TranslateMessage, which a program need not call for each key. The cap makes
// the oldest entries fall away instead of piling up.
constexpr std::size_t translations_kept = 64;

// The real clock starts at the first call that gets past the manual branch, so its first reading
// is 1000 rather than 0. The count wraps in a DWORD, which is why timers and click times are
// compared by their difference and never directly.
DWORD now() {
    auto& s = state();
    if (s.manual_clock) return s.manual_time;
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 1000;
}

void post_entry(QueueEntry entry) {
    state().queue.push_back(std::move(entry));
}

// Input goes on our clock at the time it happened, not at the time the program got round to reading it: two
// clicks made close together stay a double click while the program is still busy with the first. The host's
// clock runs apart from ours; the smallest lag seen between the two is taken as the distance between them.
static DWORD on_our_clock(DWORD host_time) {
    // Say host time 5000 is seen at our 9000: the offset becomes 4000. If host time 5100 is then
    // seen at 9400, the lag is 4300, which is no smaller, so the input is stamped 5100 + 4000 =
    // 9100 and not 9400. The subtraction is unsigned and its sign is tested afterwards, so a wrap
    // in either clock does no harm.
    auto& s = state();
    const DWORD t = now();
    if (s.manual_clock || host_time == 0) return t;
    const DWORD offset = t - host_time;
    if (!s.host_clock_known || static_cast<std::int32_t>(offset - s.host_clock_offset) < 0) {
        s.host_clock_offset = offset;
        s.host_clock_known = true;
    }
    return host_time + s.host_clock_offset;
}

// The time has to be fixed here, on arrival. The entry stays raw until retrieve converts it, which
// may be much later, and now() would by then give the time of reading.
void post_raw(RawInput input) {
    input.time = on_our_clock(input.host_time);
    QueueEntry e;
    e.raw = true;
    e.input = std::move(input);
    post_entry(std::move(e));
}

// Calls the window procedure directly, past the queue, and gives 0 when the window is gone or has
// no procedure. The procedure may destroy the window, so nothing looked up before the call is used
// after it, and callers in this code look their handles up again.
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = window(hwnd);
    if (!w || !w->proc) return 0;
    auto& s = state();
    ++s.send_depth;
    // The destructor lowers the count on each way out, an exception included, so InSendMessage
    // does not stay true after a failed call.
    struct Depth {
        ~Depth() { --state().send_depth; }
    } depth;
    return w->proc(hwnd, message, wParam, lParam);
}

// The control's id travels in wParam, its handle in the low word of lParam and the notification
// code in the high word. A control without a parent tells nobody.
void notify_parent(HWND control, WORD code) {
    Window* w = window(control);
    if (!w || !w->parent) return;
    send(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), MAKELPARAM(control, code));
}

// A window filter also lets through messages for its descendants. A range of 0 to 0 means no range
// at all; otherwise both ends belong to it.
static bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
    if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

// Built from the keys as converted, not as read: a Shift press whose message still waits in the
// queue already shows in the flags of the mouse message made after it.
static WPARAM mouse_key_state() {
    auto& s = state();
    WPARAM k = 0;
    if (s.arrived_key_state[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
    if (s.arrived_key_state[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
    if (s.arrived_key_state[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
    if (s.arrived_key_state[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (s.arrived_key_state[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

// Bit 0x80 means held and bit 0x01 is the toggle. Caps Lock from off goes 0x00, 0x81 when pressed,
// 0x01 when let go, then 0x80 and 0x00 the next time round. Auto-repeat must not flip the toggle,
// or holding the key would switch it back and forth.
static void press(BYTE* keys, UINT vk, bool down, bool repeat, bool extended = false) {
    // Which Alt key it is shows in the key state as well: the right one is an extended key.
    const UINT side = vk == VK_MENU ? (extended ? VK_RMENU : VK_LMENU) : 0;
    if (down) {
        if (vk == VK_CAPITAL && !repeat) keys[vk] ^= 0x01;
        keys[vk] |= 0x80;
        if (side) keys[side] |= 0x80;
    } else {
        keys[vk] &= 0x7F;
        if (side) keys[side] &= 0x7F;
    }
}

// A key message leaving the queue moves the program's view of the keyboard on.
static void note_key_read(const MSG& m) {
    // retrieve calls this only when it removes a message, so peeking at a key without removing it
    // leaves GetKeyState as it was.
    bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    if (!down && m.message != WM_KEYUP && m.message != WM_SYSKEYUP) return;
    UINT vk = static_cast<UINT>(m.wParam) & 0xFF;
    if (vk) press(state().key_state, vk, down, (m.lParam & KF_REPEAT) != 0, (m.lParam & KF_EXTENDED) != 0);
}

static UINT button_vk(int button) {
    return button == 1 ? VK_LBUTTON : button == 2 ? VK_RBUTTON : VK_MBUTTON;
}

// Fills in msg and returns true, or returns false when the input ends here: no window under it, a
// disabled window, or a press eaten by activation. The sends on the way run program code that may
// destroy the target, so window(target) is asked again after them before going on.
static bool convert_mouse(const RawInput& in, MSG* msg) {
    auto& s = state();
    s.cursor = in.screen;
    if (in.kind == RawInput::MouseDown || in.kind == RawInput::MouseUp) {
        bool down = in.kind == RawInput::MouseDown;
        // Buttons move both key states on at once, because note_key_read follows key messages only
        // and would never bring key_state up to date for them.
        press(s.arrived_key_state, button_vk(in.button), down, false);
        press(s.key_state, button_vk(in.button), down, false);
    }
    // With the mouse captured there is no hit test: hit stays HTCLIENT, and the capturing window
    // gets client messages wherever the pointer is.
    HWND target = s.capture;
    int hit = HTCLIENT;
    if (!target) {
        target = WindowFromPoint(in.screen);
        if (!target) return false;
        // A window that answers HTTRANSPARENT passes the question to its parent. The count bounds
        // the climb at 16 questions.
        for (int guard = 0; guard < 16 && target; ++guard) {
            hit = static_cast<int>(send(target, WM_NCHITTEST, 0,
                                        MAKELPARAM(static_cast<WORD>(in.screen.x), static_cast<WORD>(in.screen.y))));
            if (hit != HTTRANSPARENT) break;
            target = GetParent(target);
        }
        if (!target) return false;
    }
    Window* w = window(target);
    if (!w) return false;
    HWND top = top_level_of(target);
    Window* tw = window(top);
    // Disabled windows swallow mouse input unless the mouse is captured. A press on a disabled
    // top-level window also beeps and activates the first visible, enabled window it owns,
    // typically its modal dialog; a disabled child in an enabled window stays silent.
    if (!s.capture && ((tw->style & WS_DISABLED) || (w->style & WS_DISABLED))) {
        if (in.kind == RawInput::MouseDown) {
            if (tw->style & WS_DISABLED) {
                host::beep();
                for (HWND t : s.top_levels)
                    if (Window* o = window(t);
                        o && o->owner == top && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) {
                        activate(t, true);
                        break;
                    }
            }
        }
        return false;
    }
    s.last_mouse_window = target;
    UINT base = 0;
    bool down = in.kind == RawInput::MouseDown, up = in.kind == RawInput::MouseUp;
    // The wheel goes to the window with the focus, and to the one under the pointer only when
    // nothing has it. The delta fills the high word of wParam above the key flags, and the
    // position stays in screen coordinates.
    if (in.kind == RawInput::Wheel) {
        HWND focus = s.focus ? s.focus : target;
        *msg = MSG{focus,
                   WM_MOUSEWHEEL,
                   (static_cast<WPARAM>(static_cast<WORD>(in.delta)) << 16) | mouse_key_state(),
                   MAKELPARAM(static_cast<WORD>(in.screen.x), static_cast<WORD>(in.screen.y)),
                   in.time,
                   in.screen};
        return true;
    }
    if (in.kind == RawInput::MouseMove) {
        base = WM_MOUSEMOVE;
    } else {
        // For each button the messages follow one another as down, up, double click:
        // WM_LBUTTONDOWN is 0x201, so adding 1 gives 0x202 for the release, and adding 2 below
        // gives 0x203 for the double click.
        base = in.button == 1 ? WM_LBUTTONDOWN : in.button == 2 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
        if (up) base += 1;
    }
    if (down) {
        // Only a press in a window that is not yet active asks WM_MOUSEACTIVATE. The answer
        // settles two things apart from each other: whether the window is activated, and whether
        // the press is eaten. An eaten press returns before it is recorded, so it cannot be the
        // first half of a double click.
        if (top != s.active && activatable(*tw) && !s.capture) {
            LRESULT ma =
                send(target, WM_MOUSEACTIVATE, top, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(base)));
            if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT) activate(top, true);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
            if (!window(target)) return false;
        }
        // Double clicks: the same button again, soon and near, on a window whose class asks for them or on the
        // frame, where every window takes them.
        bool dbl = ((w->cls->info.style & CS_DBLCLKS) || hit != HTCLIENT) && s.last_click_window == target &&
                   s.last_click_button == in.button && in.time - s.last_click_time <= double_click_time &&
                   std::abs(in.screen.x - s.last_click_point.x) <= double_click_distance &&
                   std::abs(in.screen.y - s.last_click_point.y) <= double_click_distance;
        // Forgetting the window after a double click makes the next press a first one again: three
        // quick presses give down, double click, down.
        if (dbl) {
            base += 2;
            s.last_click_window = 0;
        } else {
            s.last_click_window = target;
            s.last_click_button = in.button;
            s.last_click_time = in.time;
            s.last_click_point = in.screen;
        }
        // Ancestors hear of presses in their children.
        for (HWND c = target; window(c) && window(c)->parent && !(window(c)->ex_style & WS_EX_NOPARENTNOTIFY);
             c = window(c)->parent) {
            POINT p = in.screen;
            ScreenToClient(window(c)->parent, &p);
            send(window(c)->parent, WM_PARENTNOTIFY, base, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
            if (!window(target)) return false;
        }
    }
    // The hit code goes in the low word and the mouse message in the high word, so a handler can
    // tell a move from a press. Releases and captured input do not ask for a cursor.
    if (!s.capture && (in.kind == RawInput::MouseMove || down)) {
        if (send(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(base)))) {
        }
        if (!window(target)) return false;
    }
    // Client messages carry key flags and client coordinates; frame messages carry the hit code
    // and screen coordinates. Both families run in the same order, so shifting the base is enough:
    // WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0 gives 0xA1, WM_NCLBUTTONDOWN.
    if (hit == HTCLIENT) {
        POINT p = in.screen;
        ScreenToClient(target, &p);
        *msg = MSG{target,  base,     mouse_key_state(), MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)),
                   in.time, in.screen};
    } else {
        *msg = MSG{target,
                   base - WM_MOUSEMOVE + WM_NCMOUSEMOVE,
                   static_cast<WPARAM>(hit),
                   MAKELPARAM(static_cast<WORD>(in.screen.x), static_cast<WORD>(in.screen.y)),
                   in.time,
                   in.screen};
    }
    return true;
}

// A modifier key let go while no window of ours had the keyboard never reached us: a window manager that takes
// Alt+F4 keeps the release of Alt, and Alt would stay down for every key after it. When one of our windows
// takes the keyboard, and with each ordinary key, what the keyboard no longer holds is up.
static void release_modifiers_let_go(int held) {
    // A negative value says nothing about the modifiers, so the key states are left alone. Zero is
    // a real answer: none of them is held.
    if (held < 0) return;
    auto& s = state();
    struct Modifier {
        UINT key;
        int bit;
    };
    constexpr Modifier modifiers[] = {{VK_SHIFT, MK_SHIFT}, {VK_CONTROL, MK_CONTROL}, {VK_MENU, alt_held}};
    for (const Modifier& m : modifiers) {
        if (held & m.bit) continue;
        for (BYTE* keys : {s.key_state, s.arrived_key_state}) press(keys, m.key, false, false);
        // press, told of no extended key, clears only the left Alt, so both sides are cleared
        // here. An Alt whose release was lost must not count as pressed alone either.
        if (m.key == VK_MENU) {
            for (BYTE* keys : {s.key_state, s.arrived_key_state}) keys[VK_LMENU] &= 0x7F, keys[VK_RMENU] &= 0x7F;
            s.alt_alone = false;
        }
    }
}

// Records the key in arrived_key_state before it looks for a target, so the state stays right even
// when no window is there to receive the message and false is returned.
static bool convert_key(const RawInput& in, MSG* msg) {
    auto& s = state();
    note_input();
    if (in.kind == RawInput::Text) {
        HWND target = s.focus ? s.focus : s.active;
        if (!target || in.text.empty()) return false;
        // A key typed while Alt is down means Alt was not pressed alone; with Alt (and no Control, which AltGr
        // holds) its character is a system character, as Alt and a letter with a key of its own give one.
        s.alt_alone = false;
        const bool alt = s.arrived_key_state[VK_MENU] & 0x80;
        const bool ctrl = s.arrived_key_state[VK_CONTROL] & 0x80;
        const UINT message = alt && !ctrl ? WM_SYSCHAR : WM_CHAR;
        const LPARAM lp = message == WM_SYSCHAR ? 1 | KF_ALTDOWN : 1;
        // Each committed character becomes its own message, in order.
        for (std::size_t i = 1; i < in.text.size(); ++i) {
            QueueEntry e;
            e.msg = MSG{target, message, static_cast<WPARAM>(in.text[i]), lp, in.time, s.cursor};
            e.from_input = true;
            s.queue.insert(s.queue.begin() + static_cast<long>(i - 1), e);
        }
        *msg = MSG{target, message, static_cast<WPARAM>(in.text[0]), lp, in.time, s.cursor};
        return true;
    }
    UINT vk = in.virtual_key;
    bool down = in.kind == RawInput::KeyDown;
    // AltGr holds Control and the right Alt of its own, which the keyboard does not report as held.
    if (down && !(s.arrived_key_state[VK_RMENU] & 0x80)) release_modifiers_let_go(in.held_modifiers);
    // A first press of Alt sets the flag, repeats of Alt keep it, and any other key going down
    // clears it. Releases leave it as it is, so it still holds its answer when Alt comes up.
    if (down) s.alt_alone = vk == VK_MENU && !in.repeat ? true : (vk == VK_MENU ? s.alt_alone : false);
    if (vk) press(s.arrived_key_state, vk, down, in.repeat, in.extended);
    bool alt = s.arrived_key_state[VK_MENU] & 0x80;
    bool ctrl = s.arrived_key_state[VK_CONTROL] & 0x80;
    HWND target = s.focus;
    // The key state was already moved on above, so when Alt itself is released alt is false here.
    // The test for VK_MENU is what keeps that release a system message.
    bool sys = (alt && !ctrl) || vk == VK_F10 || (vk == VK_MENU);
    // Without a focus window the active window gets the key, and then always as a system key.
    if (!target) {
        target = s.active;
        sys = true;
    }
    if (!target) return false;
    // The low word is a repeat count of 1, and bits 16 to 23 hold the scan code: scan code 0x1E
    // gives 0x001E0001 before the flags are added.
    LPARAM lp = 1 | (static_cast<LPARAM>(in.scan_code & 0xFF) << 16);
    if (in.extended) lp |= KF_EXTENDED;
    if (alt) lp |= KF_ALTDOWN;
    if (in.repeat) lp |= KF_REPEAT;
    // A release sets both the bit for a key that was down before and the bit for one going up.
    if (!down) lp |= KF_REPEAT | KF_UP;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    *msg = MSG{target, message, vk, lp, in.time, s.cursor};
    if (down) {
        std::u32string text = in.text;
        // Delete and the keys from Page Up to the Down arrow type nothing, even when the host
        // supplies text for them. us_character has no entry for them either, so TranslateMessage
        // makes no character message.
        if (vk == VK_DELETE || (vk >= VK_PRIOR && vk <= VK_DOWN)) text.clear();
        if (!text.empty()) {
            // MSG has no room for the text, so it is set aside under the time and key that the
            // message also carries; TranslateMessage finds it again by those two.
            s.translations.push_back(KeyTranslation{in.time, vk, text});
            if (s.translations.size() > translations_kept) s.translations.pop_front();
        }
    }
    return true;
}

// What takes the keyboard when the desktop activates a window that a dialog shuts out: a dialog it owns,
// else the dialog in front, so that a click on a waiting window brings the dialog back instead of burying it.
static HWND enabled_dialog_over(HWND disabled) {
    auto& s = state();
    // A candidate must be able to take input itself. A dialog that is disabled while it waits on a
    // dialog of its own is passed over in favour of one further along.
    auto usable = [](const Window* w) {
        return w && !w->parent && IsWindowVisible(w->handle) && IsWindowEnabled(w->handle) && activatable(*w);
    };
    for (HWND top : s.top_levels) {
        const Window* w = window(top);
        if (usable(w) && w->owner && top_level_of(w->owner) == disabled) return top;
    }
    for (HWND top : s.top_levels) {
        const Window* w = window(top);
        if (usable(w) && dialog_kind(w->style)) return top;
    }
    return 0;
}

// Activates a window and asks the desktop to show it in front with the keyboard, also when the model has
// it active already.
static void bring_forward(HWND top) {
    auto& s = state();
    if (s.active != top) {
        activate(top, false);
        return;
    }
    // Recorded before the request, so that convert_raw can tell the desktop's answer to it from
    // reports of earlier activations.
    s.asked_active = top;
    host::activate_native(top);
}

// True means msg was filled in. False means the input was used up as a change of state or dropped,
// and msg must not be read. retrieve has already taken the raw entry off the queue by then.
bool convert_raw(const RawInput& in, MSG* msg) {
    auto& s = state();
    switch (in.kind) {
        case RawInput::MouseMove:
        case RawInput::MouseDown:
        case RawInput::MouseUp:
        case RawInput::Wheel:
            if (in.kind != RawInput::MouseMove) note_input();
            return convert_mouse(in, msg);
        case RawInput::KeyDown:
        case RawInput::KeyUp:
        case RawInput::Text:
            return convert_key(in, msg);
        case RawInput::Activate:
            release_modifiers_let_go(in.held_modifiers);
            // After we ask for window B, a report that A became active is out of date and is
            // ignored; the report for B clears the request and is acted on. A requested window
            // that has since gone or been hidden can no longer be waited for, so the request is
            // dropped.
            if (s.asked_active == in.top || !window(s.asked_active) || !IsWindowVisible(s.asked_active)) {
                s.asked_active = 0;
            } else {
                return false;  // a report from before our last request
            }
            if (window(in.top) && s.active != in.top && IsWindowEnabled(in.top) && activatable(*window(in.top)))
                activate(in.top, false, true);
            else if (HWND stand_in = window(in.top) && !IsWindowEnabled(in.top) ? enabled_dialog_over(in.top) : 0)
                bring_forward(stand_in);
            return false;
        case RawInput::Deactivate:
            if (s.active == in.top) {
                // Another of our windows may be taking over; only let go when none is.
                bool another = false;
                for (auto& q : s.queue)
                    if (q.raw && q.input.kind == RawInput::Activate && q.input.top != in.top) another = true;
                if (!another) deactivate_all();
            }
            return false;
        // The request becomes a system command in the ordinary message stream, so the window's own
        // procedure decides what closing means. A disabled window ignores it.
        case RawInput::Close:
            if (window(in.top)) {
                if (!IsWindowEnabled(in.top)) return false;
                *msg = MSG{in.top, WM_SYSCOMMAND, SC_CLOSE, 0, in.time, s.cursor};
                return true;
            }
            return false;
        case RawInput::Geometry:
            if (Window* w = window(in.top)) {
                // A report that only repeats the rectangle already held goes no further, so
                // SetWindowPos runs only for a real change.
                RECT g = in.geometry;
                if (g.left != w->rect.left || g.top != w->rect.top || g.right != w->rect.right ||
                    g.bottom != w->rect.bottom)
                    SetWindowPos(in.top, 0, g.left, g.top, g.right - g.left, g.bottom - g.top,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return false;
    }
    return false;
}

// Finds the timer longest overdue, the earlier entry winning a tie. Times are compared by signed
// difference: one due at 0xFFFFFFF0 is seen as due at 0x10, 32 ms later across the wrap. System
// timers ignore the window filter, since they serve the library and not the caller.
static std::optional<std::size_t> next_timer(HWND filter, DWORD t) {
    auto& s = state();
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < s.timers.size(); ++i) {
        const Timer& timer = s.timers[i];
        if (static_cast<std::int32_t>(t - timer.due) < 0) continue;
        if (!timer.system && filter && timer.hwnd != filter && !IsChild(filter, timer.hwnd)) continue;
        if (!best || static_cast<std::int32_t>(timer.due - s.timers[*best].due) < 0) best = i;
    }
    return best;
}

// Gives -1 when no timer limits the wait, which includes the manual clock, where time does not
// pass by itself. A timer already overdue gives 0, not a negative number that could be taken for
// that case.
static int time_to_next_timer() {
    auto& s = state();
    if (s.timers.empty() || s.manual_clock) return -1;
    DWORD t = now();
    std::int32_t best = INT32_MAX;
    for (const Timer& timer : s.timers) best = std::min(best, static_cast<std::int32_t>(timer.due - t));
    return std::max(0, best);
}

// Whether a read of messages from `first` to `last` may take what a piece of input becomes.
static bool range_takes(const RawInput& in, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    auto overlaps = [&](UINT low, UINT high) { return first <= high && low <= last; };
    switch (in.kind) {
        case RawInput::MouseMove:
        case RawInput::MouseDown:
        case RawInput::MouseUp:
        case RawInput::Wheel:
            return overlaps(WM_MOUSEFIRST, WM_MOUSELAST) || overlaps(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK);
        case RawInput::KeyDown:
        case RawInput::KeyUp:
        case RawInput::Text:
            return overlaps(WM_KEYFIRST, WM_KEYLAST);
        case RawInput::Close:
            return overlaps(WM_SYSCOMMAND, WM_SYSCOMMAND);
        default:
            return true;  // a change of state that becomes no message
    }
}

// Sources are tried in a fixed order: queued messages, quit, paint, timers. The last three are
// made up on demand from state and not stored in the queue, so they turn up only when no queued
// message fits the read. After a wait the whole search starts over.
static bool retrieve(MSG* out, HWND filter, UINT first, UINT last, UINT flags, bool wait) {
    auto& s = state();
    bool remove = flags & PM_REMOVE;
    for (;;) {
        host::process_pending();
        // Input becomes a message when it is read, in the order it came: which window a release goes to
        // depends on the capture that the press before it takes, and where keys go on the focus a click
        // gives. Input that a read passes over holds back all input after it.
        bool input_waits = false;
        for (std::size_t i = 0; i < s.queue.size();) {
            if (s.queue[i].raw) {
                if (input_waits || !range_takes(s.queue[i].input, first, last)) {
                    input_waits = true;
                    ++i;
                    continue;
                }
                // The input is copied and its entry erased before conversion, because conversion
                // calls window procedures that may post messages or read the queue themselves. A
                // reference into the queue would not survive that.
                RawInput input = s.queue[i].input;
                s.queue.erase(s.queue.begin() + static_cast<long>(i));
                MSG m;
                if (!convert_raw(input, &m)) continue;
                QueueEntry e;
                e.msg = m;
                e.from_input = true;
                // The message takes the place its raw input had and is marked as input. If this
                // read does not take it, it keeps its turn ahead of later input.
                s.queue.insert(s.queue.begin() + static_cast<long>(i), e);
            }
            MSG m = s.queue[i].msg;
            // An all-zero message is the blank that KillTimer leaves in place of a cancelled timer
            // message. It is discarded here and not handed to the program.
            if (m.message == WM_NULL && m.hwnd == 0 && m.wParam == 0 && m.lParam == 0 && m.time == 0) {
                s.queue.erase(s.queue.begin() + static_cast<long>(i));
                continue;
            }
            if (matches(m, filter, first, last)) {
                if (remove) {
                    s.queue.erase(s.queue.begin() + static_cast<long>(i));
                    note_key_read(m);
                }
                *out = m;
                // GetMessageTime and GetMessagePos answer from this copy.
                s.current = m;
                return true;
            }
            // A passed-over message that came from input blocks later raw input; a posted one does
            // not.
            if (s.queue[i].from_input) input_waits = true;
            ++i;
        }
        // Quitting is a flag and not a queue entry, so messages already waiting that fit the read
        // come out first. A peek without removal leaves the flag set.
        if (s.quit_posted && (first == 0 || (WM_QUIT >= first && WM_QUIT <= last))) {
            *out = MSG{0, WM_QUIT, static_cast<WPARAM>(s.quit_code), 0, now(), s.cursor};
            if (remove) s.quit_posted = false;
            return true;
        }
        if ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)) {
            // The paint request stays in place even with PM_REMOVE. It ends when the window's
            // update region is emptied, as DispatchMessage does after the procedure returns.
            if (paint_pending(filter, out)) {
                s.current = *out;
                return true;
            }
        }
        DWORD t = now();
        while (auto index = next_timer(filter, t)) {
            Timer& timer = s.timers[*index];
            // System timers are served on the spot and produce no message, whatever range the
            // caller asked for. The loop then looks for another timer that is due.
            if (timer.system) {
                timer.due = t + timer.interval;
                if (timer.id == 1) caret_blink();
                continue;
            }
            if ((first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last)) {
                *out = MSG{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), t, s.cursor};
                // The next tick is counted from the time of reading, so missed ticks merge: a 100
                // ms timer due at 1000 but read at 1350 gives one message and is next due at 1450.
                // The minimum of 1 keeps a timer with interval 0 from being due again at the same
                // instant.
                if (remove) timer.due = t + std::max<UINT>(1, timer.interval);
                s.current = *out;
                return true;
            }
            // The earliest timer due is one for the program, but this read excludes WM_TIMER. It
            // stays due for a later read.
            break;
        }
        flush_all();
        if (!wait) return false;
        host::wait(time_to_next_timer());
        if (s.manual_clock && s.queue.empty() && !next_timer(filter, now()) && !paint_pending(filter, nullptr) &&
            !s.quit_posted) {
            // With a hand-stepped clock nothing else can arrive: do not block a test for ever.
            host::wait(50);
            if (s.queue.empty()) return false;
        }
    }
}

bool pump_one(bool wait) {
    MSG m;
    if (!retrieve(&m, 0, 0, 0, PM_REMOVE, wait)) return false;
    // The read has cleared the quit flag, so it is set again for the message loop outside this
    // one. Without that only the innermost loop would end. False therefore means either nothing to
    // do or time to quit.
    if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        return false;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    return true;
}

// Stands in when no host text was recorded for a key. Zero means the key types nothing, and
// TranslateMessage then posts no character.
static char32_t us_character(UINT vk, bool shift) {
    if (vk >= 'A' && vk <= 'Z') return shift ? vk : vk + 32;
    // The string is in digit order from 0, so Shift with 2 picks index 2, which is the at sign.
    if (vk >= '0' && vk <= '9') return shift ? U")!@#$%^&*("[vk - '0'] : vk;
    switch (vk) {
        case VK_SPACE:
            return U' ';
        case VK_RETURN:
            return U'\r';
        case VK_BACK:
            return 8;
        case VK_TAB:
            return 9;
        case VK_ESCAPE:
            return 27;
        case VK_OEM_MINUS:
            return shift ? U'_' : U'-';
        case VK_OEM_PLUS:
            return shift ? U'+' : U'=';
        case VK_OEM_COMMA:
            return shift ? U'<' : U',';
        case VK_OEM_PERIOD:
            return shift ? U'>' : U'.';
        case VK_OEM_2:
            return shift ? U'?' : U'/';
        case VK_OEM_1:
            return shift ? U':' : U';';
    }
    return 0;
}

}  // namespace detail

using namespace detail;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // Works on a copy, because a procedure may create or destroy top-level windows while the
        // loop runs. A window gone by its turn is skipped by send.
        std::vector<HWND> tops = state().top_levels;
        for (HWND t : tops) send(t, message, wParam, lParam);
        return 0;
    }
    return send(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // Posting runs no window procedure, so the live list can be walked without a copy.
        for (HWND t : state().top_levels) PostMessage(t, message, wParam, lParam);
        return TRUE;
    }
    // Handle 0 is allowed and queues a message that belongs to no window; any other handle must
    // name an existing one.
    if (hwnd && !window(hwnd)) return FALSE;
    QueueEntry e;
    e.msg = MSG{hwnd, message, wParam, lParam, now(), state().cursor};
    post_entry(e);
    return TRUE;
}

BOOL PostAppMessage(HANDLE, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessage(0, message, wParam, lParam);
}

// Only sets state; retrieve makes the WM_QUIT message later. A second call before then replaces
// the exit code.
void PostQuitMessage(int exit_code) {
    state().quit_posted = true;
    state().quit_code = exit_code;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (!msg || !Startup()) return FALSE;
    // retrieve gives up only under the manual clock, when nothing more can come. An empty message
    // with TRUE keeps the caller's loop going, since FALSE would read as a request to quit.
    if (!retrieve(msg, hwnd, first, last, PM_REMOVE, true)) {
        *msg = MSG{0, WM_NULL, 0, 0, now(), state().cursor};
        return TRUE;
    }
    return msg->message != WM_QUIT;
}

// Unlike GetMessage, this returns TRUE for WM_QUIT too, so the caller has to look at the message
// itself.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    if (!msg || !Startup()) return FALSE;
    return retrieve(msg, hwnd, first, last, flags, false) ? TRUE : FALSE;
}

// Waits once at most and returns whatever ended the wait, so TRUE is no promise that a message is
// there. Anything already queued, raw input included, means no wait at all.
BOOL WaitMessage() {
    if (!Startup()) return FALSE;
    auto& s = state();
    if (s.queue.empty()) {
        flush_all();
        host::wait(time_to_next_timer());
    }
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    auto& s = state();
    std::u32string text;
    // Searched from the newest back. An entry is used once and then removed, so translating the
    // same message again falls through to the US table.
    for (auto it = s.translations.rbegin(); it != s.translations.rend(); ++it) {
        if (it->time == msg->time && it->virtual_key == msg->wParam) {
            text = it->text;
            // A reverse iterator's base lies one element further on; stepping once more first
            // gives the forward iterator to this very entry.
            s.translations.erase(std::next(it).base());
            break;
        }
    }
    if (text.empty()) {
        bool shift = s.key_state[VK_SHIFT] & 0x80;
        bool ctrl = s.key_state[VK_CONTROL] & 0x80;
        char32_t c = us_character(static_cast<UINT>(msg->wParam), shift);
        // Control with a letter gives the control code by its place in the alphabet: Control and C
        // give 'C' - 'A' + 1 = 3.
        if (c && ctrl && msg->wParam >= 'A' && msg->wParam <= 'Z') c = static_cast<char32_t>(msg->wParam - 'A' + 1);
        if (c) text.push_back(c);
    }
    if (text.empty()) return FALSE;
    UINT char_message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Characters go to the very front, in their own order, so they are read before the next key
    // that already waits. Appended at the end, fast typing would bring the key messages first and
    // their characters after.
    std::size_t at = 0;
    for (char32_t c : text) {
        QueueEntry e;
        e.msg = MSG{msg->hwnd, char_message, static_cast<WPARAM>(c), msg->lParam, msg->time, msg->pt};
        s.queue.insert(s.queue.begin() + static_cast<long>(at++), e);
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // A timer with a callback never reaches the window procedure, so it works for timers that have
    // no window too.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), msg->time);
        return 0;
    }
    Window* w = window(msg->hwnd);
    if (!w || !w->proc) return 0;
    auto& s = state();
    // The procedure may run a message loop of its own, which overwrites current. Putting it back
    // lets GetMessageTime and GetMessagePos speak of the outer message again.
    MSG saved = s.current;
    s.current = *msg;
    LRESULT result = w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    s.current = saved;
    if (msg->message == WM_PAINT) {
        // The window is looked up again because it may have been destroyed while painting.
        // Clearing the region even when the procedure did not validate it keeps the same WM_PAINT
        // from coming back for ever.
        if (Window* after = window(msg->hwnd)) {
            after->update = QRegion();
            after->internal_paint = false;
        }
    }
    return result;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// The same name gives the same number for as long as the state lives, so separate parts of a
// program can agree on a message by name. A null name gives 0.
UINT RegisterWindowMessage(const char* name) {
    if (!name) return 0;
    auto& s = state();
    std::string key = resource_key(name);
    auto found = s.registered_messages.find(key);
    if (found != s.registered_messages.end()) return found->second;
    UINT number = s.next_registered++;
    s.registered_messages[key] = number;
    return number;
}

DWORD GetMessageTime() {
    return state().current.time;
}

DWORD GetMessagePos() {
    POINT p = state().current.pt;
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Only looks: raw input stays unconverted, nothing leaves the queue, and due timers stay due.
DWORD GetQueueStatus(UINT flags) {
    auto& s = state();
    host::process_pending();
    DWORD status = 0;
    for (const auto& e : s.queue) {
        if (e.raw) {
            bool key =
                e.input.kind == RawInput::KeyDown || e.input.kind == RawInput::KeyUp || e.input.kind == RawInput::Text;
            status |= key ? QS_KEY : (e.input.kind == RawInput::MouseMove ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
        } else {
            status |= QS_POSTMESSAGE;
        }
    }
    if (paint_pending(0, nullptr)) status |= QS_PAINT;
    if (next_timer(0, now())) status |= QS_TIMER;
    return status & flags;
}

// True inside any procedure reached through send, at whatever depth. A message dispatched from the
// queue does not raise the count by itself.
BOOL InSendMessage() {
    return state().send_depth > 0;
}
// The queue grows as needed, so a requested size has nothing to change.
BOOL SetMessageQueue(int) {
    return TRUE;
}
// Sends are direct calls, so no sender is waiting elsewhere who could be released early.
BOOL ReplyMessage(LRESULT) {
    return FALSE;
}
DWORD GetTickCount() {
    return now();
}

// A timer without a window gets an id of its own, counted up from 0x7000, and the id passed in is
// ignored; the caller needs the returned value to stop it. For a window, the same id again resets
// the existing timer and adds no second one.
UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc) {
    auto& s = state();
    if (hwnd && !window(hwnd)) return 0;
    if (!hwnd) {
        static UINT next = 0x7000;
        id = next++;
    }
    for (Timer& t : s.timers) {
        if (!t.system && t.hwnd == hwnd && t.id == id) {
            t.interval = milliseconds;
            t.due = now() + milliseconds;
            t.proc = proc;
            return id ? id : 1;
        }
    }
    s.timers.push_back(Timer{hwnd, id, milliseconds, now() + milliseconds, proc, false});
    // Zero reports failure, so a timer set with id 0 returns 1, though it is still stored under 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& s = state();
    auto before = s.timers.size();
    std::erase_if(s.timers, [&](const Timer& t) { return !t.system && t.hwnd == hwnd && t.id == id; });
    // A tick may already be queued, and after this call it must not arrive. It is blanked in place
    // and retrieve throws it out.
    for (auto& q : s.queue)
        if (!q.raw && q.msg.hwnd == hwnd && q.msg.message == WM_TIMER && q.msg.wParam == id) q.msg = MSG{};
    return s.timers.size() != before;
}

// Answers as of the last key message removed from the queue, so a program handling an old key sees
// the modifiers that went with it. The high bit means held, which makes the result negative, and
// bit 0 is the toggle.
short GetKeyState(int virtual_key) {
    BYTE b = state().key_state[virtual_key & 0xFF];
    short result = (b & 0x80) ? static_cast<short>(0x8000) : 0;
    if (b & 0x01) result |= 1;
    return result;
}

// Runs ahead of GetKeyState: once a peek without removal has converted the release of Shift, this
// says up while GetKeyState still says down.
short GetAsyncKeyState(int virtual_key) {
    BYTE b = state().arrived_key_state[virtual_key & 0xFF];
    return (b & 0x80) ? static_cast<short>(0x8000) : 0;
}

namespace {

// What a key types on a US keyboard, for hosts that have no keyboard map to ask.
char32_t us_key_character(UINT virtual_key, bool shift) {
    struct Pair {
        UINT key;
        char plain, shifted;
    };
    static constexpr Pair punctuation[] = {
        {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
        {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
        {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},    {VK_SPACE, ' ', ' '},
    };
    static constexpr char shifted_digits[] = ")!@#$%^&*(";
    if (virtual_key >= 'A' && virtual_key <= 'Z') return shift ? virtual_key : virtual_key + ('a' - 'A');
    if (virtual_key >= '0' && virtual_key <= '9') return shift ? shifted_digits[virtual_key - '0'] : virtual_key;
    for (const Pair& p : punctuation)
        if (p.key == virtual_key) return static_cast<char32_t>(shift ? p.shifted : p.plain);
    return 0;
}

}  // namespace

// The host's keyboard map is asked first and the US layout only when it has no answer. Of the key
// state only Shift counts, and a null state means unshifted. A character above 0xFFFF does not fit
// the output word, so it gives 0 and leaves the output untouched.
int ToAscii(UINT virtual_key, UINT scan_code, const BYTE* key_state, WORD* character, UINT) {
    if (!character) return 0;
    const bool shift = key_state && (key_state[VK_SHIFT] & 0x80);
    Startup();  // the keyboard map is asked through the host
    char32_t c = host::key_character(scan_code, shift);
    if (!c) c = us_key_character(virtual_key, shift);
    if (!c || c > 0xFFFF) return 0;
    *character = static_cast<WORD>(c);
    return 1;
}

int GetKeyboardType(int which) {
    constexpr int enhanced_keyboard = 4;
    switch (which) {
        case 0:
            return enhanced_keyboard;
        case 2:
            Startup();  // the keyboard is asked through the host, which may not have started yet
            return host::function_key_count();
        default:
            return 0;
    }
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    *point = state().cursor;
    return TRUE;
}

// Changes the recorded position only; the next mouse input that is converted replaces it.
BOOL SetCursorPos(int x, int y) {
    state().cursor = POINT{x, y};
    return TRUE;
}

// The same constant convert_mouse tests against, so a program that times clicks itself agrees with
// it.
UINT GetDoubleClickTime() {
    return double_click_time;
}

BOOL MessageBeep(UINT) {
    host::beep();
    return TRUE;
}

// No byte starts a two-byte character here, so callers step through text one byte at a time.
BOOL IsDBCSLeadByte(BYTE) {
    return FALSE;
}

}  // namespace win
