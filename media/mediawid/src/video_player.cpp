// The video player: its window and controls, the video device it drives with text commands under a numeric
// alias, the hidden window that receives the device's notifications, and the application's list of players.
#include <mediawid/video_player.h>

#include "core.h"

#include <medstrm/medstrm.h>
#include <platform/media/video_commands.h>
#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <viewkit/buttons.h>
#include <viewkit/controls.h>
#include <viewkit/viewkit.h>
#include <viewkit/windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace mediawid {
namespace {

// Plays a video in a toolkit window by sending text commands to a media device that is addressed
// by the player's numeric alias. Creation takes the file from the video object, opens the device,
// reads the video's size and ends, builds the window and then the hidden notification window, in
// that order. User events enter through player_event and become device commands; position signals
// come back through notification_procedure and move the bar. Players share a list in the library
// slots whose first node holds the next alias. Teardown ends in release, reached from the window's
// destruction or from abandon.
constexpr const char* notification_class = "smmvpClass";
constexpr int16_t bar_area_height = 31;  // below the picture: the buttons and the position bar
// Gap and button take 3 + 25 = 28 of the 31 units below the picture, which leaves 3 under the
// button.
constexpr int16_t button_width = 45, button_height = 25, button_top_gap = 3;
// The margins are twice bar_left, so the bar ends as far from the right edge as it starts from the
// left; a button of 45 leaves a gap of 3 on either side.
constexpr int16_t bar_left = 48, bar_margins = 96;
constexpr int16_t least_window_side = 120;
constexpr int32_t page_step_tenths = 10;  // a page of the position bar is a tenth of the video
constexpr uint16_t controls_navigable = 1;

// Labels and the first button distinguish just playing from the rest; the other three values all
// show "Play" and start the video when pressed.
enum PlayState : uint8_t { playing = 1, stopped = 2, at_an_end = 3, in_between = 4 };
enum AudioState : uint8_t { sound_off = 6, sound_on = 7 };

// Device results that have a code of their own; every other failure is mmFailed.
constexpr uint32_t largest_device_result = 0xFFFF;
constexpr uint32_t relayout_failed = 277;

struct DeviceError {
    uint32_t result;
    mmStatus status;
};
constexpr DeviceError device_errors[] = {
    {media::video_out_of_memory, mmNoMemory},
    {media::video_unsupported, mmBadArgument},
    {media::video_file_not_found, mmNotThere},
    {media::video_invalid_file, mmMissing},
};

// Maps a device result to the library's status. Results above 16 bits and results that are not in
// the table both become mmFailed, so a new table row is enough to give a result its own status.
mmStatus status_of(uint32_t result) {
    if (result > largest_device_result) return mmFailed;
    for (const DeviceError& e : device_errors)
        if (e.result == result) return e.status;
    return mmFailed;
}

}  // namespace
}  // namespace mediawid

struct mmvpPlayer {
    mmmwInstance head;  // tag "MMVP", the window and the callback
    yvContext* context;
    mmmwWinAttr window_attributes;  // the caller's record; its strings are used only while the window is made
    // A copy of the caller's record, handed back by _MMVPG; the video pointer in it is the
    // caller's own.
    mmvpAttr attributes;
    mmrpRef reference;
    // Points into reference, so it is valid until release frees the reference.
    const char* file_name;  // the reference's text
    // Names the device in every command, written in decimal; taken from the list's counter when
    // the player is created.
    int32_t alias;
    uint8_t play_state;
    uint8_t audio_state;
    int16_t source_x, source_y, source_width, source_height;
    int16_t x, y, width, height;
    int16_t destination_x, destination_y, destination_width, destination_height;
    // First and last position that playing and seeking use; read_video derives end from length and
    // start.
    int32_t length, end, start;
    // Null until the last step of creation, so commands sent before that have no window to notify.
    win::HWND notify_window;
    uiView* content;
    uiView* picture;
    uiView* play_button;
    uiView* sound_button;
    uiView* position_bar;
    int32_t page_step;
    // Mirrors the label now on the button: nonzero means it reads "Play". Compared with
    // play_state, it spares setting a label that is already right.
    uint16_t reads_play;
    uint16_t reads_mute;
    // Set once the open command succeeds and cleared by close_device, which makes a second close
    // do nothing.
    uint16_t device_open;
};

namespace mediawid {
namespace {

using Player = mmvpPlayer;

/// A node of the application's list of players, kept in the players field of the media libraries' record. The
/// first node carries the next alias; aliases are not used again while the list lives.
struct PlayerNode {
    // Current in the first node alone; copies left in later nodes are stale until leave moves the
    // counter forward.
    int32_t next_alias;
    Player* player;
    PlayerNode* next;
};

// ---------------------------------------------------------------------------------------------------------------
// Device commands

void append(std::string& text, std::string_view word) {
    // The separating space goes in front of a word, and not before the first, so a command has no
    // leading or trailing blank.
    if (!text.empty()) text += ' ';
    text += word;
}
void append(std::string& text, const char* word) {
    append(text, std::string_view(word));
}
void append(std::string& text, const std::string& word) {
    append(text, std::string_view(word));
}
// Takes the arguments that are not text; for strings and literals the plain overloads above win.
template <class Number>
void append(std::string& text, Number number) {
    append(text, std::to_string(number));
}

/// The words of a command, numbers written in decimal: command("seek", alias, "to", 0, "notify").
template <class... Words>
std::string command(const Words&... words) {
    // For alias 3, command("seek", 3, "to", 0, "notify") yields "seek 3 to 0 notify". The fold
    // appends from left to right, so argument order is word order.
    std::string text;
    (append(text, words), ...);
    return text;
}

// Calls the application back, provided creation was given a callback. The event lives on the
// stack, so the callback must not keep its address.
void notify(Player& p, uint16_t code, uint16_t value) {
    if (!p.head.notify || !p.head.callback) return;
    mmmwEvent event{code, &p, value};
    p.head.callback(p.context, &event, p.head.client_data);
}

// Success is silent. During creation this can reach the callback with a player that _MMVPC has not
// returned yet, and that abandon may free straight afterwards.
void report(Player& p, uint32_t result) {
    if (result != media::video_ok) notify(p, mmmwNoticeError, status_of(result));
}

/// Sends a command whose completion and signals go to the hidden window (once there is one); reports a failure.
uint32_t send(Player& p, const std::string& text) {
    uint32_t result = media::send_video_command(text, nullptr, p.notify_window);
    report(p, result);
    return result;
}

/// Sends a query and reads the numbers of its answer; a failure is reported and leaves `numbers` as they were.
template <std::size_t count>
bool query(Player& p, const std::string& text, int32_t (&numbers)[count]) {
    std::string answer;
    uint32_t result = media::send_video_command(text, &answer);
    if (result != media::video_ok) {
        report(p, result);
        return false;
    }
    const char* at = answer.c_str();
    // Numbers are gathered here first and copied out after the last one parses, so a short answer
    // changes nothing. With count 4, "0 0 320 240" fills all four; "0 0" stops at the third and
    // returns false without a report.
    int32_t read[count];
    for (std::size_t i = 0; i < count; ++i) {
        char* after = nullptr;
        long value = std::strtol(at, &after, 10);
        // strtol leaves the end pointer at the start when it finds no digits, which is how a
        // missing number shows.
        if (after == at) return false;
        read[i] = static_cast<int32_t>(value);
        at = after;
    }
    std::copy(read, read + count, numbers);
    return true;
}

int32_t position(Player& p) {
    // The start stands in as the answer when the query fails, so callers get a usable position.
    int32_t answer[1] = {p.start};
    query(p, command("status", p.alias, "position"), answer);
    return answer[0];
}

/// Draws the current frame into the picture view at once.
void redraw(Player& p) {
    win::HWND native = _UI0MGVH(p.context, p.picture);
    // Without a native window there is nothing to draw on yet, and the frame is skipped silently.
    if (!native) return;
    win::HDC dc = win::GetDC(native);
    if (!dc) return;
    send(p, command("update", p.alias, "hdc", dc));
    // Every context from GetDC must be released, whether or not the update command succeeded.
    win::ReleaseDC(native, dc);
}

// ---------------------------------------------------------------------------------------------------------------
// Labels and layout

uiString plain(const char* text) {
    return uiString{text, uiLengthMeasured, uiCharsetDefault};
}

bool set_label(Player& p, uiView* button, const char* text) {
    uiPbAttrs label{};
    label.mask = uiPbLabel;
    // The text is passed with uiLengthMeasured rather than a counted length, so it must be
    // null-terminated.
    label.label = plain(text);
    return _UIPBS(p.context, button, &label) == uiOk;
}

/// The first button offers what pressing it does: "Stop" while playing, "Play" otherwise; the second names the
/// sound's next state.
void refresh_labels(Player& p) {
    // A failed label leaves its flag unchanged, so the next refresh tries again. It also skips the
    // second button, and one notice is sent for the whole call.
    bool ok = true;
    if (p.play_state == playing && p.reads_play) {
        ok = set_label(p, p.play_button, "Stop");
        if (ok) p.reads_play = 0;
    } else if (p.play_state != playing && !p.reads_play) {
        ok = set_label(p, p.play_button, "Play");
        if (ok) p.reads_play = 1;
    }
    if (ok && p.audio_state == sound_on && !p.reads_mute) {
        ok = set_label(p, p.sound_button, "Mute");
        if (ok) p.reads_mute = 1;
    } else if (ok && p.audio_state == sound_off && p.reads_mute) {
        ok = set_label(p, p.sound_button, "Sound");
        if (ok) p.reads_mute = 0;
    }
    if (!ok) notify(p, mmmwNoticeError, status_of(relayout_failed));
}

uint16_t direction(yvContext* context) {
    mmmwAppBlock* block = app_block(context);
    // Without an application block the layout falls back to left to right.
    return block ? block->direction : uint16_t(mmmwLeftToRight);
}

/// Play sits at the leading edge and Mute at the trailing one.
int16_t play_x(const Player& p, int16_t width) {
    // With a width of 320, Play is at 0 and Mute at 275 from left to right; from right to left the
    // two swap.
    return direction(p.context) == mmmwRightToLeft ? int16_t(width - button_width) : int16_t(0);
}
int16_t mute_x(const Player& p, int16_t width) {
    return direction(p.context) == mmmwRightToLeft ? int16_t(0) : int16_t(width - button_width);
}

bool place(Player& p, uiView* view, int16_t x, int16_t y, int16_t width, int16_t height) {
    uiViewAttrs attributes{};
    attributes.mask = uiVwPosition | uiVwOuterSize;
    attributes.x = x;
    attributes.y = y;
    attributes.outerwd = width;
    attributes.outerht = height;
    return _UIVWS(p.context, view, &attributes) == uiOk;
}

// Lays the window out again for a new content size. For 320 by 200 the picture gets 320 by 169,
// the controls sit at y 172, and the bar runs from 48 to 272, being 224 wide.
void resized(Player& p, int16_t width, int16_t height) {
    p.width = width;
    p.height = height;
    p.destination_width = width;
    // A window lower than the control row would give a negative height; zero is used instead.
    p.destination_height = int16_t(std::max(height - bar_area_height, 0));
    int16_t controls_y = int16_t(p.destination_height + button_top_gap);
    uiDnAttrs canvas{};
    canvas.mask = uiDnCanvasSize;
    canvas.canvaswd = p.destination_width;
    canvas.canvasht = p.destination_height;
    // The && chain stops at the first call that fails, so later views keep their old places and a
    // single notice covers the failure.
    bool ok = place(p, p.picture, 0, 0, p.destination_width, p.destination_height) &&
              _UIDNS(p.context, p.picture, &canvas) == uiOk &&
              place(p, p.play_button, play_x(p, width), controls_y, button_width, button_height) &&
              place(p, p.sound_button, mute_x(p, width), controls_y, button_width, button_height) &&
              place(p, p.position_bar, bar_left, controls_y, int16_t(std::max(width - bar_margins, 0)), button_height);
    if (!ok) notify(p, mmmwNoticeError, status_of(relayout_failed));
    // The device scales the video to its own destination rectangle, so it has to be told the new
    // size as well as the view. This is sent even when the layout failed.
    send(p, command("put", p.alias, "destination at", 0, 0, p.destination_width, p.destination_height));
}

// ---------------------------------------------------------------------------------------------------------------
// What the user does

void play_or_stop(Player& p) {
    if (p.play_state == playing) {
        send(p, command("stop", p.alias));
        p.play_state = stopped;
    } else {
        // A video resting on its last position has nothing left to play, so it goes back to the
        // start first.
        if (position(p) == p.end) send(p, command("seek", p.alias, "to", p.start, "notify"));
        // Asks the device to signal at each position; the signals reach notification_procedure,
        // which moves the bar's thumb with them.
        send(p, command("signal", p.alias, "at", p.start, "every 1 return position"));
        send(p, command("play", p.alias, "to", p.end));
        p.play_state = playing;
    }
    refresh_labels(p);
}

void switch_sound(Player& p) {
    // Read before the state changes: the command and the new state are both the opposite of it.
    bool on = p.audio_state == sound_on;
    send(p, command("setaudio", p.alias, on ? "off" : "on"));
    p.audio_state = on ? sound_off : sound_on;
    refresh_labels(p);
}

/// Moves the video as the position bar moved; `value` is the bar's new value.
void scrolled(Player& p, uint16_t reason, int32_t value) {
    // Dragging sends a stream of values; the video waits for uiScrollFinal, which carries the
    // value to seek to.
    if (reason == uiScrollDragging) return;
    // Read before any command moves the video, since the page steps are measured from here to the
    // end or the start.
    int32_t at = position(p);
    switch (reason) {
        case uiScrollPageForward:
            // The step is cut to what remains: with end 99, a page of 10 and the video at 95, it
            // goes forward by 4.
            send(p, command("step", p.alias, "by", std::min(p.end - at, p.page_step), "notify"));
            break;
        case uiScrollPageBack:
            send(p,
                 command("step", p.alias, "by", "-" + std::to_string(std::min(at - p.start, p.page_step)), "notify"));
            break;
        case uiScrollLineForward:
            // An unchanged value means the bar did not move, so the video is not stepped either.
            if (value <= p.end && value != at) send(p, command("step", p.alias, "by 1 notify"));
            break;
        case uiScrollLineBack:
            // The bar's value is already one frame back.
            if (value >= p.start) send(p, command("seek", p.alias, "to", value, "notify"));
            break;
        case uiScrollToMinimum:
            send(p, command("seek", p.alias, "to", p.start, "notify"));
            send(p, command("realize", p.alias, "background"));
            break;
        case uiScrollToMaximum:
            send(p, command("seek", p.alias, "to", p.end, "notify"));
            break;
        case uiScrollFinal:
            send(p, command("seek", p.alias, "to", value, "notify"));
            break;
        default:
            break;
    }
    _MMTUBC_BUSYCURSOR(p.context);
    redraw(p);
    // Neither outcome is playing, so after a scroll the button offers "Play".
    p.play_state = at <= p.start || at >= p.end ? at_an_end : in_between;
    refresh_labels(p);
    _MMTUDC_DEFAULTCURSOR(p.context);
}

// ---------------------------------------------------------------------------------------------------------------
// The list of players

PlayerNode* list_of(yvContext* context) {
    mmLibSlots* slots = _MMLSG(context);
    return slots ? static_cast<PlayerNode*>(slots->players) : nullptr;
}

/// The list, made when there is none; null when memory fails.
PlayerNode* find_or_make_list(yvContext* context) {
    // The slots belong to the media libraries' record; without them there is no place to keep a
    // list, and creation fails.
    mmLibSlots* slots = _MMLSG(context);
    if (!slots) return nullptr;
    if (!slots->players) {
        // The list starts as one node without a player and with alias counter 0; enter fills that
        // node for the first player.
        auto* first = static_cast<PlayerNode*>(_UIAPCAL(context, sizeof(PlayerNode)));
        if (!first) return nullptr;
        *first = PlayerNode{};
        slots->players = first;
    }
    return static_cast<PlayerNode*>(slots->players);
}

// Puts the player in the list, which find_or_make_list must have made before. False means there is
// no list or no memory for a node, and the list is then unchanged.
bool enter(yvContext* context, Player* player) {
    PlayerNode* first = list_of(context);
    if (!first) return false;
    if (!first->player) {
        first->player = player;
        return true;
    }
    auto* node = static_cast<PlayerNode*>(_UIAPCAL(context, sizeof(PlayerNode)));
    if (!node) return false;
    *node = PlayerNode{first->next_alias, player, first};
    _MMLSG(context)->players = node;
    return true;
}

// The class is looked up first, as the last player may leave before its hidden window was ever
// made.
void unregister_class(yvContext* context) {
    uiNativeSystem native{};
    _UI0MGNS(context, &native);
    win::WNDCLASS existing{};
    if (win::GetClassInfo(native.instance, notification_class, &existing))
        win::UnregisterClass(notification_class, native.instance);
}

/// Takes the player out of the list; the last one out frees the list and the hidden windows' class.
void leave(yvContext* context, Player* player) {
    mmLibSlots* slots = _MMLSG(context);
    PlayerNode* first = list_of(context);
    if (!first) return;
    if (first->player == player) {
        if (first->next) {
            // The counter must move before the node is freed. If the first node holds 5, the next
            // one takes 5, so aliases of living players are not handed out again.
            first->next->next_alias = first->next_alias;
            slots->players = first->next;
            _UIAPCFR(context, first);
        } else {
            first->player = nullptr;
        }
    } else {
        for (PlayerNode* node = first; node->next; node = node->next) {
            if (node->next->player != player) continue;
            // The node is unlinked before it is freed, and the loop ends there because a player is
            // entered once.
            PlayerNode* gone = node->next;
            node->next = gone->next;
            _UIAPCFR(context, gone);
            break;
        }
    }
    // Read again, since removing the first node may have put another at the front. A null player
    // also gets this far, which is how create drops a list it made for nothing.
    first = list_of(context);
    if (first && !first->player && !first->next) {
        _UIAPCFR(context, first);
        slots->players = nullptr;
        unregister_class(context);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The hidden window

Player* player_of_window(win::HWND window) {
    // The pointer sits in the window's extra bytes: zero until make_notification_window stores it,
    // and zero again once release clears it.
    return reinterpret_cast<Player*>(win::GetWindowLong(window, 0));
}

win::LRESULT notification_procedure(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    Player* p = player_of_window(window);
    // Messages sent while the window is being created or destroyed find no player and get the
    // default handling.
    if (!p || !p->head.window) return win::DefWindowProc(window, message, wparam, lparam);
    if (message == media::video_notify_message) {
        _MMTUDC_DEFAULTCURSOR(p->context);
        return 0;
    }
    if (message == media::video_signal_message) {
        uiSbAttrs thumb{};
        thumb.mask = uiSbThumbValue;
        // The thumb takes 16 bits, so position 40000 shows as 32767 instead of wrapping to a
        // negative value.
        thumb.thumbvalue = int16_t(std::clamp<win::LPARAM>(lparam, INT16_MIN, INT16_MAX));
        _UISBS(p->context, p->position_bar, &thumb);
        // Compares the full position, not the clamped one, so the end is noticed in long videos
        // too. Reaching it turns the button back to "Play".
        if (lparam == p->end) {
            p->play_state = stopped;
            refresh_labels(*p);
        }
        return 0;
    }
    if (message == win::WM_PALETTECHANGED) {
        auto from = static_cast<win::HWND>(wparam);
        // Palette changes caused by the player's own windows are ignored; answering them would
        // realize the palette again and could go on without end.
        if (from != _UI0MGWH(p->context, p->head.window) && from != _UI0MGVH(p->context, p->picture) && p->device_open)
            send(*p, command("realize", p->alias, "background"));
        return 0;
    }
    return win::DefWindowProc(window, message, wparam, lparam);
}

bool make_notification_window(Player& p) {
    uiNativeSystem native{};
    _UI0MGNS(p.context, &native);
    win::WNDCLASS existing{};
    // The class is shared by all players of the instance and registered by the first one that
    // needs it.
    if (!win::GetClassInfo(native.instance, notification_class, &existing)) {
        win::WNDCLASS wc{};
        wc.lpfnWndProc = notification_procedure;
        // Room for the player's pointer, stored at offset 0; without these bytes SetWindowLong has
        // nowhere to put it.
        wc.cbWndExtra = sizeof(win::LONG_PTR);
        wc.hInstance = native.instance;
        wc.lpszClassName = notification_class;
        if (!win::RegisterClass(&wc)) return false;
    }
    p.notify_window =
        win::CreateWindow(notification_class, "", win::WS_MINIMIZE | win::WS_OVERLAPPEDWINDOW, win::CW_USEDEFAULT,
                          win::CW_USEDEFAULT, win::CW_USEDEFAULT, win::CW_USEDEFAULT, 0, 0, native.instance, nullptr);
    if (!p.notify_window) return false;
    // Stored after creation, so from here on the window procedure acts on the player, and release
    // must clear it before the player is freed.
    win::SetWindowLong(p.notify_window, 0, reinterpret_cast<win::LONG_PTR>(&p));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The player's window

void player_event(yvContext* context, uiEvent* event, uintptr_t user_data);

/// No view or window of the player calls into it any more.
void detach_callbacks(Player& p) {
    uiViewAttrs none{};
    // The bit is set while the callback stays null, which removes the callback rather than leaving
    // it alone.
    none.mask = uiVwCallback;
    for (uiView* view : {p.content, p.picture, p.play_button, p.sound_button, p.position_bar})
        if (view) _UIVWS(p.context, view, &none);
    if (p.head.window) {
        uiWindowAttrs window{};
        window.mask = uiWnCallback;
        _UIWNS(p.context, p.head.window, &window);
    }
}

// Safe to call repeatedly: _MMVPD closes the device early, and release comes here again when the
// window goes.
void close_device(Player& p) {
    if (!p.device_open) return;
    send(p, command("stop", p.alias));
    send(p, command("close", p.alias));
    p.device_open = 0;
}

// Frees everything the player owns, and then the player itself; callers must not touch it
// afterwards. The toolkit window is not destroyed here, so it must already be gone or on its way.
void release(Player& p) {
    yvContext* context = p.context;
    close_device(p);
    if (p.notify_window) {
        // Cleared first, so that messages sent during DestroyWindow no longer reach the player.
        win::SetWindowLong(p.notify_window, 0, 0);
        win::DestroyWindow(p.notify_window);
    }
    // Comes after DestroyWindow, because leave may unregister the window class, and that fails
    // while a window of the class exists.
    leave(context, &p);
    _MMRPF(context, &p.reference);
    _UIAPCFR(context, &p);
}

void destroyed(Player& p) {
    detach_callbacks(p);
    // The toolkit is already destroying the window, so it is only forgotten here, not destroyed a
    // second time.
    p.head.window = nullptr;
    release(p);
}

void player_event(yvContext*, uiEvent* event, uintptr_t user_data) {
    auto* p = reinterpret_cast<Player*>(user_data);
    // Events that arrive before creation has stored the window, or after teardown has cleared it,
    // are dropped.
    if (!p || !p->head.window) return;
    switch (event->op) {
        case uiOpButtonActivated:
            if (event->target == p->play_button)
                play_or_stop(*p);
            else if (event->target == p->sound_button)
                switch_sound(*p);
            else
                refresh_labels(*p);
            break;
        case uiOpScroll:
            if (event->target == p->position_bar) scrolled(*p, event->data.scroll.reason, event->data.scroll.value);
            break;
        case uiOpResize:
            if (event->target == p->content) resized(*p, event->data.resize.width, event->data.resize.height);
            break;
        case uiOpExpose:
            if (event->target == p->picture) redraw(*p);
            break;
        case uiOpWindowActivated:
            send(*p, command("realize", p->alias, "normal"));
            break;
        case uiOpCloseRequest:
            // The window stays open: closing is left to the application, which can call _MMVPD in
            // answer.
            notify(*p, mmmwNoticeAccept, 0);
            break;
        case uiOpWindowHelp:
            notify(*p, mmmwNoticeClosing, 0);
            break;
        case uiOpWindowDestroy:
            // Frees the player, so nothing after this case may use p.
            destroyed(*p);
            break;
        default:
            break;
    }
}

/// The window fields of the caller's record that creation takes, with the toolkit's bit for each.
struct CallerField {
    uint32_t bit;
    uint32_t toolkit_bit;
};
constexpr CallerField caller_fields[] = {
    {mmmwAttrKind, uiWnType},         {mmmwAttrModality, uiWnModality}, {mmmwAttrAppMenu, uiWnAppMenu},
    {mmmwAttrPosition, uiWnPosition}, {mmmwAttrTitle, uiWnTitle},       {mmmwAttrIcon, uiWnIcon},
};

uiWindow* make_window(Player& p) {
    const mmmwWinAttr& caller = p.window_attributes;
    uiWindowAttrs a{};
    a.mask = uiWnCallback | uiWnSize | uiWnMinimum | uiWnMouseRelative | uiWnCanResize | uiWnCanClose | uiWnCanMove |
             uiWnCanMinimize | uiWnCanMaximize;
    a.callback = player_event;
    a.userdata = reinterpret_cast<uintptr_t>(&p);
    a.wd = p.width;
    a.ht = p.height;
    a.minwd = a.minht = least_window_side;
    a.mouserelative = 1;
    a.canresize = a.canclose = a.canmove = a.canminimize = 1;
    // The matching mask bit is set above, so maximizing is turned off explicitly instead of left
    // to the toolkit's default.
    a.canmaximize = 0;
    // Values are copied below whether the caller set them or not; the mask bits added here decide
    // which of them the toolkit takes.
    for (const CallerField& field : caller_fields)
        if (caller.mask & field.bit) a.mask |= field.toolkit_bit;
    a.type = caller.kind;
    a.modality = caller.modality;
    a.appmenu = caller.app_menu;
    a.x = caller.x;
    a.y = caller.y;
    // Keeps the caller's text pointer but replaces its length and character set with the measured
    // and default ones.
    auto measured = [](const uiString& s) { return uiString{s.text, uiLengthMeasured, uiCharsetDefault}; };
    a.title = measured(caller.title);
    a.iconname = measured(caller.icon_name);
    a.iconimage = measured(caller.icon_image);
    return _UIWNC(p.context, &a);
}

/// A control of the row below the picture: reached with Tab, its events going to the player.
uiViewAttrs control_attributes(Player& p, int16_t x, int16_t width) {
    uiViewAttrs generic{};
    generic.mask = uiVwCallback | uiVwPosition | uiVwOuterSize | uiVwNavigable | uiVwTabStop;
    generic.callback = player_event;
    generic.userdata = reinterpret_cast<uintptr_t>(&p);
    generic.x = x;
    // The first layout follows the video's own size; resized places the controls anew when the
    // content's size changes.
    generic.y = int16_t(p.source_height + button_top_gap);
    generic.outerwd = width;
    generic.outerht = button_height;
    generic.navigable = generic.tabstop = controls_navigable;
    return generic;
}

uiView* make_button(Player& p, int16_t x, const char* label) {
    uiViewAttrs generic = control_attributes(p, x, button_width);
    uiPbAttrs button{};
    button.mask = uiPbLabel;
    button.label = plain(label);
    return _UIPBC(p.context, p.content, &generic, &button);
}

uiView* make_position_bar(Player& p) {
    uiViewAttrs generic = control_attributes(p, bar_left, int16_t(std::max(p.width - bar_margins, 0)));
    uiSbAttrs bar{};
    bar.mask = uiSbThumbSize | uiSbRange | uiSbHorizontal | uiSbPageIncrement;
    bar.thumbsize = 0;
    // The bar counts in 16 bits: a longer video's end is where the bar ends.
    bar.minimum = int16_t(std::clamp<int32_t>(p.start, 0, INT16_MAX));
    bar.maximum = int16_t(std::clamp<int32_t>(p.end, bar.minimum, INT16_MAX));
    bar.horizontal = 1;
    bar.pageincrement = int16_t(std::clamp<int32_t>(p.page_step, 0, INT16_MAX));
    return _UISBC(p.context, p.content, &generic, &bar);
}

// Makes the window, then its content, then the picture and controls inside it. False at any step
// leaves the parts made so far in the player, for abandon to clear away.
bool build_window(Player& p) {
    p.head.window = make_window(p);
    if (!p.head.window) return false;
    p.content = _UIWNGC(p.context, p.head.window);
    if (!p.content) return false;
    uiViewAttrs content{};
    content.mask = uiVwCallback;
    content.callback = player_event;
    content.userdata = reinterpret_cast<uintptr_t>(&p);
    if (_UIVWS(p.context, p.content, &content) != uiOk) return false;

    uiViewAttrs picture{};
    picture.mask = uiVwCallback | uiVwPosition | uiVwOuterSize;
    picture.callback = player_event;
    picture.userdata = reinterpret_cast<uintptr_t>(&p);
    picture.outerwd = p.source_width;
    picture.outerht = p.source_height;
    uiDnAttrs canvas{};
    canvas.mask = uiDnCanvasSize;
    canvas.canvaswd = p.source_width;
    canvas.canvasht = p.source_height;
    p.picture = _UIDNC(p.context, p.content, &picture, &canvas);
    if (!p.picture) return false;
    p.play_button = make_button(p, play_x(p, p.width), "Play");
    p.sound_button = make_button(p, mute_x(p, p.width), "Mute");
    // Skipped when either button failed, so the one test below covers all three controls.
    p.position_bar = p.play_button && p.sound_button ? make_position_bar(p) : nullptr;
    if (!p.position_bar) return false;
    _UIVWMT(p.context, p.content);
    return true;
}

/// The video's size, length and ends, as the device reports them; a failing query leaves zeros and goes on.
void read_video(Player& p) {
    int32_t length[1] = {0}, start[1] = {0}, source[4] = {0, 0, 0, 0};
    query(p, command("status", p.alias, "length"), length);
    query(p, command("status", p.alias, "start position"), start);
    p.length = length[0];
    p.start = start[0];
    // Positions counted from 0 end one before the length: 100 frames from 0 end at 99. With
    // another start the length itself is taken, so 100 frames from 1 end at 100.
    p.end = p.start != 0 ? p.length : std::max(p.length - 1, 0);
    query(p, command("where", p.alias, "source"), source);
    p.source_x = p.destination_x = int16_t(source[0]);
    p.source_y = p.destination_y = int16_t(source[1]);
    // The upper limit leaves room for the control row: at most 32767 - 31 = 32736, so adding 31 to
    // the height below still fits 16 bits.
    p.source_width = p.destination_width = int16_t(std::clamp<int32_t>(source[2], 0, INT16_MAX - bar_area_height));
    p.source_height = p.destination_height = int16_t(std::clamp<int32_t>(source[3], 0, INT16_MAX - bar_area_height));
    p.width = p.source_width;
    p.height = int16_t(p.source_height + bar_area_height);
    // A video of 250 frames pages by 25; the division drops any remainder.
    p.page_step = static_cast<int32_t>(static_cast<int64_t>(p.length) / page_step_tenths);
}

/// Takes the video's file from its object; false (reported) when the object names no file.
bool take_file(Player& p) {
    mmovObjAttrs video{};
    video.mask = mmovAttrReference;
    mmStatus status = _MMOVOG(p.context, p.attributes.video, &video);
    // The player takes a copy of its own, as the attributes it came from are given back on the
    // next line.
    if (status == mmOk) status = _MMRPCP(p.context, &p.reference, &video.reference);
    // Runs whether or not the two calls above succeeded.
    _MMOVOF(p.context, &video);
    if (status == mmOk && (p.reference.kind != mmrpKindFile || !p.reference.file.text)) status = mmMissing;
    if (status != mmOk) {
        notify(p, mmmwNoticeError, status);
        return false;
    }
    p.file_name = p.reference.file.text;
    return true;
}

/// A failed creation leaves nothing behind: the window, the device, the hidden window and the list go.
Player* abandon(Player& p) {
    if (p.head.window) {
        // Must come before the window is destroyed: otherwise the destroy event would run
        // destroyed and release the player, and the release below would do it again.
        detach_callbacks(p);
        _UIWND(p.context, p.head.window);
        p.head.window = nullptr;
    }
    release(p);
    return nullptr;
}

// Returns null on any failure. Bad arguments and lack of memory are silent; failures of the file
// or the device reach the callback first.
Player* create(yvContext* context, const mmmwWinAttr* window, const mmvpAttr* attributes) {
    if (!app_block(context) || !attributes || !(attributes->mask & mmvpAttrVideo) || !attributes->video) return nullptr;
    PlayerNode* list = find_or_make_list(context);
    if (!list) return nullptr;
    auto* p = static_cast<Player*>(_UIAPCAL(context, sizeof(Player)));
    if (!p) {
        // A list made just for this call is still empty and would stay behind, so it is removed.
        if (!list->player && !list->next) leave(context, nullptr);
        return nullptr;
    }
    // Teardown tells what exists from null handles and the device_open flag, so every field has to
    // start as zero.
    std::memset(static_cast<void*>(p), 0, sizeof *p);
    std::memcpy(p->head.tag.letters, MMMW_TAG_VIDEO_PLAYER, sizeof p->head.tag.letters);
    p->context = context;
    p->reads_play = 1;
    // Taken before enter, which copies the already raised counter into the new first node.
    p->alias = list->next_alias++;
    // The copy is shallow: the caller's strings have to last until _MMVPC returns.
    if (window) p->window_attributes = *window;
    p->attributes = *attributes;
    if (window && (window->mask & mmmwAttrCallback)) {
        p->head.callback = window->callback;
        p->head.client_data = window->client_data;
        p->head.notify = 1;
    }
    // The player is not in the list yet, so it is freed directly here; from the next step on,
    // abandon does the cleaning up.
    if (!enter(context, p)) {
        _UIAPCFR(context, p);
        leave(context, nullptr);
        return nullptr;
    }
    if (!take_file(*p)) return abandon(*p);
    p->play_state = at_an_end;
    p->audio_state = sound_on;
    uint32_t opened =
        media::send_video_command(command("open", media::quote_word(p->file_name), "type AVIVideo alias", p->alias));
    if (opened != media::video_ok) {
        report(*p, opened);
        return abandon(*p);
    }
    p->device_open = 1;
    // Needs the open device, and comes before build_window, which sizes the window and the bar
    // from its numbers.
    read_video(*p);
    if (!build_window(*p)) return abandon(*p);
    // Without this the device would play in a window of its own; the picture's native handle
    // exists once the window is built.
    send(*p, command("window", p->alias, "handle", _UI0MGVH(context, p->picture)));
    if (!make_notification_window(*p)) return abandon(*p);
    return p;
}

// Checks the tag at the head of the record. It reads through the pointer, so the caller must pass
// null or a record that has not been freed.
Player* player_of(mmvpPlayer* player) {
    if (!player || std::memcmp(player->head.tag.letters, MMMW_TAG_VIDEO_PLAYER, sizeof player->head.tag.letters))
        return nullptr;
    return player;
}

}  // namespace
}  // namespace mediawid

using namespace mediawid;

MEDIAWID_API mmvpPlayer* _MMVPC(yvContext* context, const mmmwWinAttr* window, const mmvpAttr* attributes) {
    return create(context, window, attributes);
}

MEDIAWID_API mmStatus _MMVPD(yvContext* context, mmvpPlayer* player) {
    Player* p = player_of(player);
    if (!p) return mmMissing;
    // Stops playback at once. The remaining teardown follows from the window's destroy event, by
    // way of destroyed and release.
    close_device(*p);
    if (p->head.window && !_UIWNID(context, p->head.window)) _UIWND(context, p->head.window);
    return mmOk;
}

MEDIAWID_API mmStatus _MMVPSH(yvContext* context, mmvpPlayer* player) {
    Player* p = player_of(player);
    if (!p || !p->head.window) return mmMissing;
    _UIWNSH(context, p->head.window);
    // The result of raising the window is what the caller gets.
    mmStatus raised = _UIWNRA(context, p->head.window);
    refresh_labels(*p);
    return raised;
}

MEDIAWID_API mmStatus _MMVPHI(yvContext* context, mmvpPlayer* player) {
    Player* p = player_of(player);
    if (!p || !p->head.window) return mmMissing;
    _UIWNHI(context, p->head.window);
    return mmOk;
}

MEDIAWID_API mmStatus _MMVPG(yvContext*, mmvpPlayer* player, mmvpAttr* attributes) {
    Player* p = player_of(player);
    if (!p || !attributes) return mmMissing;
    if (!(attributes->mask & mmvpAttrVideo)) return mmUnsupportedBit;
    // The whole record is copied over the caller's, so the caller's mask is saved and put back.
    uint32_t mask = attributes->mask;
    *attributes = p->attributes;
    attributes->mask = mask;
    return mmOk;
}

// Nothing to free: _MMVPG copies the stored record and allocates nothing.
MEDIAWID_API void _MMVPF(yvContext*, mmvpPlayer*, mmvpAttr*) {}

// The video is fixed at creation, so no call changes the player; the result tells a known
// attribute from an unsupported one.
MEDIAWID_API mmStatus _MMVPS(yvContext*, mmvpPlayer* player, const mmvpAttr* attributes) {
    if (!player_of(player) || !attributes) return mmMissing;
    return (attributes->mask & mmvpAttrVideo) ? mmCreationOnly : mmUnsupportedBit;
}
