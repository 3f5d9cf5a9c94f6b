// The sound dialog: its window from the resource file, the five drawn transport buttons, the position timer, the
// completion callback it installs on the sound object, and the close question.
#include "sound_dialog_state.h"

#include "core.h"

#include <defkit/serial.h>
#include <viewkit/controls.h>
#include <viewkit/dialogs.h>
#include <viewkit/graphics.h>
#include <viewkit/viewkit.h>
#include <viewkit/views.h>

#include <cstdio>
#include <cstring>
#include <iterator>

namespace mediawid::sound {
namespace {

constexpr const char* modal_window = "m_mmmw_snd_dlg";
constexpr const char* modeless_window = "nm_mmmw_snd_dlg";
constexpr const char* save_question = "SOUNDDIALOG_SAVE_ALERT";

constexpr const char* position_bar = "posn_sbar";
constexpr const char* position_label = "posn_val_lb";
constexpr const char* length_label = "len_val_lb";
constexpr const char* ok_button = "okb";
constexpr const char* cancel_button = "cancelb";
constexpr const char* settings_button = "controlb";

/// The five drawn buttons, in the order of their rectangles and states.
enum Button { play, stop, rewind, fast_forward, record, button_count };

// The label is the name of a view in the window; the icons are names under which register_pictures
// adds its pictures. No view exists for the picture itself: draw_button paints it above the label.
struct ButtonLook {
    const char* label;
    const char* icon;
    const char* pressed_icon;
};

// Indexed by Button, so the rows must stay in the order of that enum, as must the rectangles,
// states and key views.
constexpr ButtonLook looks[button_count] = {
    {"play_lb", "mmplay", "mmplaydown"},       {"stop_lb", "mmstop", "mmstopdown"},
    {"rewind_lb", "mmrewind", "mmrewinddown"}, {"ffwd_lb", "mmffwd", "mmffwddown"},
    {"record_lb", "mmrecord", "mmrecorddown"},
};

// The state of a drawn button decides its icon and colour, whether its label and key view are
// enabled, and for play, stop and record whether a press counts.
enum State : uint8_t { up = 0, disabled = 1, down = 2 };

constexpr int16_t button_size = 32;
constexpr int16_t room_above_label = 40;
constexpr uint16_t disabled_grey = 0xDBDB;
constexpr uint32_t tick_milliseconds = 500;
// A record with the modality bit and any other value than this one gets the modal window; without
// the bit the dialog is modeless.
constexpr uint16_t modeless = 1;
constexpr uint16_t recording_value = 1;
constexpr uint32_t to_the_end = 0xFFFFFFFF;
constexpr int16_t bar_full = 100;

// The keyboard: each drawn button has an empty view that holds the focus for it.
constexpr int16_t ring_margin = 3;  // the focus ring lies this far outside the button
constexpr uint32_t key_events = 0x8;
constexpr uint32_t space_character = 0x20;  // Space comes as the character it types
constexpr uint32_t return_key = 0x0D;

// Both are needed: the mask bit that says a callback was set, and a callback that is not null.
bool notifications_armed(const mmsdDialog* dialog) {
    return (dialog->head.kept.mask & mmmwAttrCallback) && dialog->head.callback;
}

/// Bytes of one sample of the data type; an unset type counts one byte.
uint32_t sample_bytes(int32_t data_type) {
    // Converts between the bytes the sound library reports and the samples the dialog counts in:
    // stereo of 16 bits is 2 channels of 2 bytes, so 4.
    switch (data_type) {
        case mmosStereo16:
            return 4;
        case mmosStereo8:
        case mmosMono16:
            return 2;
        default:
            return 1;
    }
}

// A failed read gives the unspecified type, which sample_bytes then counts as one byte.
int32_t object_data_type(yvContext* context, mmosObject* object) {
    mmosObjAttrs attributes{};
    attributes.flags = mmosAttrDataType;
    return _MMOSOG(context, object, &attributes) == mmOk ? attributes.data_type : mmosUnspecified;
}

// Moves the object first and the dialog's copy after it, so a refused move leaves dialog->position
// as it was. Positions are in samples, as is dialog->length.
mmStatus set_object_position(yvContext* context, mmsdDialog* dialog, uint32_t position) {
    mmosObjAttrs attributes{};
    attributes.flags = mmosAttrPosition;
    attributes.position = position;
    mmStatus status = _MMOSOS(context, dialog->kept.object, &attributes);
    if (status == mmOk) dialog->position = attributes.position;
    return status;
}

uiString plain(const char* text) {
    return uiString{text, -1, 0};
}

// ---- timer

void event_procedure(yvContext* context, uiEvent* event, uintptr_t argument);

// The timer is only created here. It runs once _UITMSC arms it, and its expiry comes to
// event_procedure with the dialog as the argument.
bool make_timer(yvContext* context, mmsdDialog* dialog) {
    uiTimerAttrs attributes{uiTimerCallback, event_procedure, reinterpret_cast<uintptr_t>(dialog)};
    dialog->timer = _UITMC(context, &attributes);
    return dialog->timer != nullptr;
}

// Does nothing without a timer, so each path that ends a run may call it again. The timer is
// cancelled before it is destroyed, and the cleared field keeps event_procedure from matching a
// late expiry.
void drop_timer(yvContext* context, mmsdDialog* dialog) {
    if (!dialog->timer) return;
    _UITMCA(context, dialog->timer);
    _UITMD(context, dialog->timer);
    dialog->timer = nullptr;
}

// ---- the object's completion callback

int completion(yvContext* context, const mmosNotice* notice, uintptr_t callback_context);

// Puts the dialog's callback in place of the one the object had. The old one is read before it is
// overwritten, and it is stored in the dialog only once the change has succeeded, so a failure
// leaves nothing for restore_completion to undo.
mmStatus install_completion(yvContext* context, mmsdDialog* dialog) {
    mmosObjAttrs own{};
    own.flags = mmosAttrCallback;
    if (mmStatus status = _MMOSOG(context, dialog->kept.object, &own); status != mmOk) return status;
    mmosObjAttrs ours{};
    ours.flags = mmosAttrCallback;
    ours.callback = completion;
    ours.callback_context = reinterpret_cast<uintptr_t>(dialog);
    if (mmStatus status = _MMOSOS(context, dialog->kept.object, &ours); status != mmOk) return status;
    dialog->saved_callback = own.callback;
    dialog->saved_context = own.callback_context;
    dialog->installed = 1;
    return mmOk;
}

// Gives the object its own callback back, once for each installation: `installed` guards against
// writing the cleared fields into the object. It works on kept.object, so it has to run before
// another object is stored there.
void restore_completion(yvContext* context, mmsdDialog* dialog) {
    if (!dialog->installed) return;
    if (dialog->kept.object) {
        mmosObjAttrs own{};
        own.flags = mmosAttrCallback;
        own.callback = dialog->saved_callback;
        own.callback_context = dialog->saved_context;
        _MMOSOS(context, dialog->kept.object, &own);
    }
    dialog->saved_callback = nullptr;
    dialog->saved_context = 0;
    dialog->installed = 0;
}

// The object calls this when playing or recording ends or fails; other states are ignored. The run
// is wound up first: transport idle, timer gone, display read anew from the object. Only then does
// the object's own callback get the notice, followed by the application in case of an error.
int completion(yvContext* context, const mmosNotice* notice, uintptr_t callback_context) {
    auto* dialog = reinterpret_cast<mmsdDialog*>(callback_context);
    if (!dialog || !notice) return 0;
    if (notice->state != mmosPlayed && notice->state != mmosRecorded && notice->state != mmosError) return 0;
    dialog->transport = idle;
    drop_timer(context, dialog);
    refresh_from_object(context, dialog);
    refresh_bar_and_labels(context, dialog, true);
    refresh_controls(context, dialog);
    // Copied out because restore_completion clears both fields. Restoring before the call means
    // that the object's own callback finds itself installed again, as if the dialog had not been
    // there.
    mmosCallback own = dialog->saved_callback;
    uintptr_t own_context = dialog->saved_context;
    restore_completion(context, dialog);
    if (own) own(context, notice, own_context);
    if (notice->state == mmosError) notify(context, dialog, mmmwNoticeError, notice->error);
    return 0;
}

// ---- the buttons

bool has_focus(yvContext* context, mmsdDialog* dialog, int which) {
    // The first test matters when the key view was never made: a null focus would otherwise equal
    // the null key.
    return dialog->keys[which] && _UIFSO(context, dialog->head.window) == dialog->keys[which];
}

/// A dotted ring around the button while its view has the focus; else the ring is wiped out in the background.
void draw_focus_ring(yvContext* context, mmsdDialog* dialog, int which, int32_t foreground, int32_t background) {
    // Wiping uses a solid line because it has to cover every dot of the earlier ring. For a button
    // at x 100 the ring starts at 97 and is 32 + 6 - 1 = 37 wide. The line style and the
    // foreground are put back for the next drawing.
    const uiViewRect& place = dialog->buttons[which];
    const bool focused = has_focus(context, dialog, which);
    uint16_t line_style = uiLineSolid;
    uint8_t dashes = 0;
    _UIGRGD(context, &line_style, &dashes);
    _UIGRSD(context, focused ? uiLineDot : uiLineSolid);
    _UIGRSF(context, focused ? foreground : background);
    const uiRect ring{int16_t(place.x - ring_margin), int16_t(place.y - ring_margin),
                      int16_t(place.width + 2 * ring_margin - 1), int16_t(place.height + 2 * ring_margin - 1)};
    _UIORT(context, &ring);
    _UIGRSD(context, line_style);
    _UIGRSF(context, foreground);
}

// Paints one button from its state and brings its label and key view in line with it. Once _UIVWDB
// has succeeded the function must run through to _UIVWDE, so a colour that cannot be set only
// skips the icon. The colours found at the start are restored before the ring is drawn, since the
// ring uses them.
void draw_button(yvContext* context, mmsdDialog* dialog, uiView* content, int which) {
    const uiViewRect& place = dialog->buttons[which];
    const uint8_t state = dialog->states[which];
    if (_UIVWDB(context, content) != uiOk) return;
    const int32_t foreground = _UIGRGF(context);
    const int32_t background = _UIGRGB(context);
    bool drawable = true;
    if (state == disabled) {
        int32_t grey = _UIWNFC(context, dialog->head.window, disabled_grey, disabled_grey, disabled_grey);
        drawable = _UIGRSF(context, grey) == uiOk;
    }
    if (uiView* label = dialog_view(context, dialog->head.window, looks[which].label))
        _MMTUVE_VIEWENABLE(context, label, state != disabled);
    if (dialog->keys[which]) _MMTUVE_VIEWENABLE(context, dialog->keys[which], state != disabled);
    if (drawable) {
        uiString icon = plain(state == down ? looks[which].pressed_icon : looks[which].icon);
        // The point holds x in the low and y in the high 16 bits: x 100, y 20 gives 20 * 65536 +
        // 100 = 1310820. Going through uint16_t keeps the sign bits of a negative x out of the y
        // half.
        uint32_t point = uint32_t(uint16_t(place.x)) | (uint32_t(uint16_t(place.y)) << 16);
        _UIOIC(context, &icon, point);
    }
    _UIGRSF(context, foreground);
    _UIGRSB(context, background);
    draw_focus_ring(context, dialog, which, foreground, background);
    _UIVWDE(context);
}

void draw_buttons(yvContext* context, mmsdDialog* dialog) {
    if (!dialog->buttons_known) return;
    uiView* content = _UIWNGC(context, dialog->head.window);
    if (!content) return;
    for (int which = 0; which < button_count; ++which) draw_button(context, dialog, content, which);
}

// The state is recorded even when the button cannot be drawn, so a later draw_buttons shows it.
void draw_one(yvContext* context, mmsdDialog* dialog, int which, uint8_t state) {
    dialog->states[which] = state;
    if (!dialog->buttons_known) return;
    if (uiView* content = _UIWNGC(context, dialog->head.window)) draw_button(context, dialog, content, which);
}

/// The rectangles above the five labels: 32 x 32, centred on the label, 40 pixels above it.
void place_buttons(yvContext* context, mmsdDialog* dialog) {
    // The flag is raised only after all five labels were found. With one missing, nothing is drawn
    // and presses are ignored, instead of using rectangles that were never filled in.
    dialog->buttons_known = false;
    for (int which = 0; which < button_count; ++which) {
        uiView* label = dialog_view(context, dialog->head.window, looks[which].label);
        if (!label) return;
        uiViewAttrs attributes{};
        attributes.mask = uiVwPosition | uiVwInnerSize;
        if (_UIVWG(context, label, &attributes) != uiOk) return;
        // A label at x 200, 60 wide and at y 100 gives a button at 200 + (60 - 32) / 2 = 214 and
        // 100 - 40 = 60. A label narrower than the button gives a negative offset, which still
        // centres the two.
        dialog->buttons[which] = uiViewRect{int16_t(attributes.x + (attributes.innerwd - button_size) / 2),
                                            int16_t(attributes.y - room_above_label), button_size, button_size};
    }
    dialog->buttons_known = true;
}

/// The views that take the focus for the buttons: empty, at the buttons' corners, ahead of every other view of
/// the content in the Tab order and in the buttons' order.
void make_key_views(yvContext* context, mmsdDialog* dialog) {
    // Needs the rectangles, so place_buttons has to run first. If a view cannot be created the
    // rest stay null, and code that uses the keys tests for that; those buttons then work by mouse
    // only.
    uiView* content = _UIWNGC(context, dialog->head.window);
    if (!content || !dialog->buttons_known) return;
    uiView* previous = nullptr;
    for (int which = 0; which < button_count; ++which) {
        uiViewAttrs attributes{};
        // The inner size is in the mask while width and height stay zero from the cleared record:
        // that is what makes the view empty.
        attributes.mask =
            uiVwCallback | uiVwPosition | uiVwInnerSize | uiVwNavigable | uiVwTabStop | uiVwEnabled | uiVwEventMask;
        attributes.callback = event_procedure;
        attributes.userdata = reinterpret_cast<uintptr_t>(dialog);
        attributes.x = dialog->buttons[which].x;
        attributes.y = dialog->buttons[which].y;
        attributes.navigable = attributes.tabstop = attributes.enabled = 1;
        attributes.eventmask = key_events;
        uiView* view = _UIVWC(context, nullptr, content, &attributes, nullptr);
        if (!view) return;
        dialog->keys[which] = view;
        // Each view goes in after the one made before it; the first is given null and so comes
        // ahead of the others.
        _UIVWIA(context, view, previous);
        _UIVWMP(context, view);
        previous = view;
    }
}

// Returns the button's index, or -1. The null test keeps an event without a target from matching a
// key view that was never made.
int key_view_of(const mmsdDialog* dialog, const void* target) {
    for (int which = 0; which < button_count; ++which)
        if (target && dialog->keys[which] == target) return which;
    return -1;
}

// The right and bottom edges lie outside: a button at x 214 takes presses from 214 to 245.
bool inside(const uiViewRect& place, int16_t x, int16_t y) {
    return x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
}

// ---- the transport

void start_play(yvContext* context, mmsdDialog* dialog) {
    // The completion callback goes in before playback starts, so that the end of a very short
    // sound is not missed. The timer is created beforehand as well, but armed only once playback
    // runs. Every failure leaves through fail, which undoes whatever was set up by then.
    if (mmStatus status = install_completion(context, dialog); status != mmOk) return fail(context, dialog, status);
    if (!make_timer(context, dialog)) return fail(context, dialog, mmCallFailed);
    dialog->transport = playing;
    dialog->states[play] = down;
    // Playing from the end would give silence, so the sound starts over. This is the usual case
    // after fast forward or after a sound has played through.
    if (dialog->position == dialog->length) {
        if (mmStatus status = set_object_position(context, dialog, 0); status != mmOk)
            return fail(context, dialog, status);
        refresh_bar_and_labels(context, dialog, true);
    }
    refresh_controls(context, dialog);
    if (mmStatus status = _MMLLPL(context, dialog->kept.object, mmllNow, dialog->position, to_the_end); status != mmOk)
        return fail(context, dialog, status);
    _UITMSC(context, dialog->timer, tick_milliseconds);
}

/// Asks the application first; a callback that clears the value refuses the recording.
bool recording_wanted(yvContext* context, mmsdDialog* dialog) {
    // Without an armed callback recording is allowed. Otherwise the event goes out with the value
    // 1 and is read back after the call, which notify does not do; hence the direct call here.
    if (!notifications_armed(dialog)) return true;
    mmmwEvent event{mmmwNoticeRecording, dialog, recording_value};
    dialog->head.callback(context, &event, dialog->head.client_data);
    return event.value != 0;
}

void start_recording(yvContext* context, mmsdDialog* dialog) {
    // The button is drawn pressed at once, before the application is asked, since its callback may
    // take a while. By then the completion callback and the timer exist, so a refusal must remove
    // both. It ends as fail does but sends no error notice, because a refusal is not an error.
    draw_one(context, dialog, record, down);
    if (mmStatus status = install_completion(context, dialog); status != mmOk) return fail(context, dialog, status);
    if (!make_timer(context, dialog)) return fail(context, dialog, mmCallFailed);
    if (!recording_wanted(context, dialog)) {
        drop_timer(context, dialog);
        restore_completion(context, dialog);
        dialog->transport = idle;
        refresh_controls(context, dialog);
        return;
    }
    dialog->transport = recording;
    if (mmStatus status = _MMLLRE(context, dialog->kept.object, mmllNow, dialog->position, to_the_end); status != mmOk)
        return fail(context, dialog, status);
    refresh_from_object(context, dialog);
    refresh_bar_and_labels(context, dialog, true);
    refresh_controls(context, dialog);
    // Set only once recording has really begun; from here on close_request asks before it lets the
    // sound go.
    dialog->unaccepted = 1;
    _UITMSC(context, dialog->timer, tick_milliseconds);
}

// Leaves the timer and the completion callback alone. Callers that end the run for good remove
// them themselves; after the stop button, the next tick finds the transport idle and drops the
// timer.
void stop_transport(yvContext* context, mmsdDialog* dialog) {
    if (dialog->transport != idle && dialog->kept.object) _MMLLST(context, dialog->kept.object);
    dialog->transport = idle;
}

// The object is read first, because both the bar and the button states are worked out from the
// position and length it gives.
void after_move(yvContext* context, mmsdDialog* dialog) {
    refresh_from_object(context, dialog);
    refresh_bar_and_labels(context, dialog, true);
    refresh_controls(context, dialog);
}

/// A press in the content view: the buttons are tried in order.
void press(yvContext* context, mmsdDialog* dialog, int16_t x, int16_t y) {
    // Mouse presses and keys both end up here, so the conditions for each button stand in one
    // place. Play and record need the state `up`, an idle transport and a sound; stop only needs
    // not to be disabled.
    if (!dialog->buttons_known) return;
    const uiViewRect* place = dialog->buttons;
    mmosObject* object = dialog->kept.object;
    if (inside(place[play], x, y) && dialog->states[play] == up && dialog->transport == idle && object)
        return start_play(context, dialog);
    if (inside(place[stop], x, y) && dialog->states[stop] != disabled) {
        draw_one(context, dialog, stop, down);
        stop_transport(context, dialog);
        return after_move(context, dialog);
    }
    // Rewind and fast forward act whatever they are drawn as, but only on a sound.
    if (inside(place[rewind], x, y) && object) {
        // Shows the button pressed while the position is set; refresh_controls, reached through
        // after_move or fail, works out its state afresh.
        draw_one(context, dialog, rewind, down);
        if (mmStatus status = set_object_position(context, dialog, 0); status != mmOk)
            return fail(context, dialog, status);
        return after_move(context, dialog);
    }
    if (inside(place[fast_forward], x, y) && object) {
        draw_one(context, dialog, fast_forward, down);
        if (mmStatus status = set_object_position(context, dialog, dialog->length); status != mmOk)
            return fail(context, dialog, status);
        return after_move(context, dialog);
    }
    if (inside(place[record], x, y) && dialog->states[record] == up && dialog->transport == idle && object)
        start_recording(context, dialog);
}

/// A key for the view of a button: a typed space and Enter press the button.
void key_for_button(yvContext* context, mmsdDialog* dialog, int which, uiEvent* event) {
    // A key with Control or Alt is left unhandled for others to use. Space and Enter count as
    // handled even when the button is disabled and the press has no effect.
    const uint32_t code = event->data.key.code;
    if (event->data.key.modifiers & (uiModControl | uiModAlt)) return;
    if (code != uiKeyCharacter + space_character && code != return_key) return;
    uiSetKeyHandled(event, 1);
    const uiViewRect& place = dialog->buttons[which];
    // Acts as a mouse press in the middle: for a button at 214, 60 that is 230, 76. The keyboard
    // thus follows the same rules as the mouse.
    press(context, dialog, int16_t(place.x + place.width / 2), int16_t(place.y + place.height / 2));
}

/// A button whose view has the focus and that cannot be used hands the focus to the first one that can.
void keep_focus_usable(yvContext* context, mmsdDialog* dialog) {
    // Pressing Stop by key is the typical case: stop becomes disabled while its view holds the
    // focus, and the focus goes to play, or to rewind when the sound is empty.
    const int focused = key_view_of(dialog, _UIFSO(context, dialog->head.window));
    if (focused < 0 || dialog->states[focused] != disabled) return;
    for (int which = 0; which < button_count; ++which)
        if (dialog->states[which] != disabled && dialog->keys[which]) {
            // The new button's view may still be disabled from the last drawing, as draw_buttons
            // runs only after this, so it is enabled before it is given the focus.
            _MMTUVE_VIEWENABLE(context, dialog->keys[which], 1);
            _UIFST(context, dialog->keys[which]);
            return;
        }
}

void expose(yvContext* context, mmsdDialog* dialog, const uiEvent* event) {
    if (!dialog->buttons_known) return;
    uiView* content = _UIWNGC(context, dialog->head.window);
    uiViewAttrs attributes{};
    attributes.mask = uiVwInnerSize;
    if (!content || _UIVWG(context, content, &attributes) != uiOk) return;
    // A band across the whole content, as high as the buttons with their rings: for buttons at y
    // 60 it starts at 57 and is 32 + 6 = 38 high. It takes its height in the window from the play
    // button, so the five labels have to stand on one line.
    uiViewRect row{0, int16_t(dialog->buttons[play].y - ring_margin), attributes.innerwd,
                   int16_t(button_size + 2 * ring_margin)};
    uiViewRect exposed{event->data.expose.x, event->data.expose.y, event->data.expose.width, event->data.expose.height};
    uiViewRect meet{};
    if (_UIRTX(&meet, &row, &exposed)) draw_buttons(context, dialog);
}

void scrolled(yvContext* context, mmsdDialog* dialog) {
    uiView* bar = dialog_view(context, dialog->head.window, position_bar);
    if (!bar || !dialog->kept.object) return;
    uiSbAttrs attributes{};
    attributes.mask = uiSbThumbValue;
    if (_UISBG(context, bar, &attributes) != uiOk) return;
    const uint32_t value = attributes.thumbvalue < 0 ? 0 : uint32_t(attributes.thumbvalue);
    _UISBF(context, &attributes);
    // The bar counts in hundredths of the sound. Dividing before multiplying keeps the product
    // within 32 bits: a length of 44100 and a value of 50 give 441 * 50 = 22050.
    if (mmStatus status = set_object_position(context, dialog, (dialog->length / 100) * value); status != mmOk)
        return fail(context, dialog, status);
    refresh_controls(context, dialog);
    // The bar itself is left out, so the thumb stays where the user put it.
    refresh_bar_and_labels(context, dialog, false);
}

// Stops the run before asking, so it stays stopped even if the user then cancels. Nothing is
// closed here: the application gets an accept or cancel notice and decides. The flag is cleared
// before the notice, so the dialog is not touched after the application's callback, which may
// destroy it.
void close_request(yvContext* context, mmsdDialog* dialog) {
    stop_transport(context, dialog);
    drop_timer(context, dialog);
    if (!dialog->unaccepted) return notify(context, dialog, mmmwNoticeAccept, 0);
    switch (ask(context, save_question, uiAlertYes | uiAlertNo | uiAlertCancel)) {
        case uiAlertYes:
            dialog->unaccepted = 0;
            return notify(context, dialog, mmmwNoticeAccept, 0);
        case uiAlertNo:
            dialog->unaccepted = 0;
            return notify(context, dialog, mmmwNoticeCancel, 0);
        // Cancel, and also an alert that could not be shown, keep the dialog open and the
        // recording unaccepted.
        default:
            return;
    }
}

void button_activated(yvContext* context, mmsdDialog* dialog, uiView* button) {
    uiWindow* window = dialog->head.window;
    if (button == dialog_view(context, window, settings_button)) return open_settings(context, dialog);
    if (button == dialog_view(context, window, ok_button)) return notify(context, dialog, mmmwNoticeAccept, 0);
    if (button == dialog_view(context, window, cancel_button)) notify(context, dialog, mmmwNoticeCancel, 0);
}

// Each expiry arms the timer for the next half second only while the transport runs. On an idle
// transport this is the last tick: it drops the timer and refreshes the controls, which running
// ticks skip so as not to redraw the buttons each time.
void timer_expired(yvContext* context, mmsdDialog* dialog) {
    if (dialog->transport != idle)
        _UITMSC(context, dialog->timer, tick_milliseconds);
    else
        drop_timer(context, dialog);
    refresh_from_object(context, dialog);
    refresh_bar_and_labels(context, dialog, true);
    if (dialog->transport == idle) refresh_controls(context, dialog);
}

void event_procedure(yvContext* context, uiEvent* event, uintptr_t argument) {
    auto* dialog = reinterpret_cast<mmsdDialog*>(argument);
    if (!dialog || !event) return;
    // The window field is null until creation has stored the window, and events may reach this
    // procedure with it still unset.
    uiView* content = dialog->head.window ? _UIWNGC(context, dialog->head.window) : nullptr;
    // Events of the key views end here and do not reach the switch, where they could be taken for
    // events of the window.
    if (int which = key_view_of(dialog, event->target); which >= 0) {
        if (event->op == uiOpFocusIn || event->op == uiOpFocusOut)
            draw_one(context, dialog, which, dialog->states[which]);
        if (event->op == uiOpKey) key_for_button(context, dialog, which, event);
        return;
    }
    switch (event->op) {
        case uiOpWindowCreated:
            return refresh_controls(context, dialog);
        case uiOpButtonPress:
            if (event->target == content) press(context, dialog, event->data.press.x, event->data.press.y);
            return;
        case uiOpExpose:
            if (event->target == content) expose(context, dialog, event);
            return;
        case uiOpScroll:
            return scrolled(context, dialog);
        case uiOpButtonActivated:
            return button_activated(context, dialog, static_cast<uiView*>(event->target));
        case uiOpWindowKey:
            if (_UIKYCTS(context, event->data.key.code) == escape_symbol) close_request(context, dialog);
            return;
        case uiOpCloseRequest:
            return close_request(context, dialog);
        case uiOpWindowHelp:
            return notify(context, dialog, mmmwNoticeClosing, 0);
        case uiOpTimerExpired:
            if (event->target == dialog->timer) timer_expired(context, dialog);
            return;
        default:
            return;
    }
}

/// Events of a window whose dialog is gone (its destroy events still arrive).
void ignore_events(yvContext*, uiEvent*, uintptr_t) {}

/// Whether the machine has an output device and, when asked for, an input device.
bool devices_allow(yvContext* context, const mmmwWinAttr* window, bool* has_input) {
    // An output device is always required. An input device is required only when the caller's
    // record explicitly allows recording; otherwise its absence is just reported through
    // *has_input, which becomes the dialog's default for recording.
    mmosDeviceInfo info{};
    if (_MMOSIG(context, &info) != mmOk) return false;
    const bool output = info.output_count > 0;
    *has_input = info.input_count > 0;
    _MMOSIF(context, &info);
    const bool wants_recording = window && (window->mask & mmmwAttrRecording) && window->recording_allowed == 1;
    return output && (*has_input || !wants_recording);
}

void set_label(yvContext* context, uiWindow* window, const char* name, double seconds) {
    uiView* label = dialog_view(context, window, name);
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    uiString value = plain(text);
    _MMTULS_LABELSET(context, label, &value);
}

void enable(yvContext* context, uiWindow* window, const char* name, bool enabled) {
    if (uiView* view = dialog_view(context, window, name)) _MMTUVE_VIEWENABLE(context, view, enabled ? 1 : 0);
}

}  // namespace

// Events are turned over to ignore_events before the window is destroyed, because callers free the
// dialog soon afterwards and event_procedure would still use it. The caller's pointer is cleared,
// so a second call does nothing.
void close_window(yvContext* context, uiWindow*& window) {
    if (!window) return;
    _KAZUWSE(context, window, 1, ignore_events, 0);
    _KAZUWDP(context, window);
    _UIWND(context, window);
    window = nullptr;
}

// A missing message still brings up the alert, with an empty text. Any failure answers
// uiAlertCancel, the choice that changes nothing. The message is freed only after the alert has
// been created from it.
uint16_t ask(yvContext* context, const char* message_name, uint16_t buttons) {
    uiString* text = get_message(context, message_name);
    uiAlAttrs attributes{};
    attributes.mask = uiAlButtons | uiAlMessage;
    attributes.buttons = buttons;
    attributes.message = text ? *text : plain("");
    uiAlert* alert = _UIALC(context, &attributes);
    free_message(context, text);
    if (!alert) return uiAlertCancel;
    uint16_t button = uiAlertCancel;
    if (_UIALRU(context, alert, &button) != uiOk) button = uiAlertCancel;
    _UIALD(context, alert);
    return button;
}

// Null while there is no window or no content view; callers test the result, so a view absent from
// the window is passed over.
uiView* dialog_view(yvContext* context, uiWindow* window, const char* name) {
    if (!window) return nullptr;
    uiView* content = _UIWNGC(context, window);
    return content ? _KAZUVF(context, content, name) : nullptr;
}

// Sends an event and does not look at its value afterwards. Callers make it their last use of the
// dialog where the application may destroy it in response.
void notify(yvContext* context, mmsdDialog* dialog, uint16_t code, uint16_t value) {
    if (!notifications_armed(dialog)) return;
    mmmwEvent event{code, dialog, value};
    dialog->head.callback(context, &event, dialog->head.client_data);
}

// The common way out of a failed action, whatever was set up by then: dropping the timer and
// restoring the callback do nothing if there is none. The notice comes last, so the application
// finds the dialog idle and its controls up to date.
void fail(yvContext* context, mmsdDialog* dialog, uint16_t code) {
    drop_timer(context, dialog);
    restore_completion(context, dialog);
    dialog->transport = idle;
    refresh_controls(context, dialog);
    if (code != mmOk) notify(context, dialog, mmmwNoticeError, code);
}

// Takes rate, position and length from the object, turning bytes into samples: 88200 bytes of
// 16-bit mono are 44100 samples. A failed read keeps the earlier values, and the length can stay
// old by itself when only the second query fails.
void refresh_from_object(yvContext* context, mmsdDialog* dialog) {
    mmosObject* object = dialog->kept.object;
    if (!object) return;
    mmosObjAttrs attributes{};
    attributes.flags = mmosAttrRate | mmosAttrDataType | mmosAttrPosition;
    if (_MMOSOG(context, object, &attributes) != mmOk) return;
    dialog->rate = _MMSURM2V(attributes.rate);
    dialog->position = attributes.position;
    mmosExtraInfo extra{};
    extra.flags = mmosExtraLength;
    if (_MMOSOTG(context, object, &extra) == mmOk)
        dialog->length = extra.data_length / sample_bytes(attributes.data_type);
}

// Updates the two labels, and the bar too when `bar` is set. The bar branch may also change
// dialog->position, so it has to come before the labels are written.
void refresh_bar_and_labels(yvContext* context, mmsdDialog* dialog, bool bar) {
    uiWindow* window = dialog->head.window;
    if (bar) {
        int16_t value = bar_full;
        if (dialog->length != 0) {
            value = int16_t(double(dialog->position) * 100.0 / double(dialog->length));
            // Rounds up to the next whole hundredth. With a length of 1000, position 333 gives 33,
            // and since 330 lies before 333 it becomes 34; position 330 stays at 33. The product
            // is taken in 64 bits because 32 could overflow.
            if (uint64_t(dialog->length) * uint64_t(value) / 100 < dialog->position) ++value;
        }
        // A full bar means the end: position 995 of 1000 rounds up to 100 and becomes 1000.
        // start_play relies on this equality to begin again from the start. An empty sound also
        // shows a full bar, with its position at 0.
        if (value == bar_full) dialog->position = dialog->length;
        if (uiView* view = dialog_view(context, window, position_bar)) {
            uiSbAttrs attributes{};
            attributes.mask = uiSbThumbValue;
            attributes.thumbvalue = value;
            _UISBS(context, view, &attributes);
        }
    }
    const double rate = dialog->rate;
    // Samples divided by the rate give seconds: 22050 at 44100 reads 0.50. Without a rate the
    // label shows 0.00 instead of dividing by zero.
    set_label(context, window, position_label, rate ? dialog->position / rate : 0.0);
    set_label(context, window, length_label, rate ? dialog->length / rate : 0.0);
}

// Works out every control afresh from the transport, the length, the position and the kept window
// attributes, so it must be called after any of these changes. Temporary states set through
// draw_one are overwritten here.
void refresh_controls(yvContext* context, mmsdDialog* dialog) {
    uiWindow* window = dialog->head.window;
    const bool idle_now = dialog->transport == idle;
    enable(context, window, position_bar, dialog->length != 0);
    enable(context, window, ok_button, idle_now);
    enable(context, window, settings_button, idle_now);
    enable(context, window, cancel_button, idle_now && dialog->head.kept.cancel_shown == 1);

    uint8_t* states = dialog->states;
    if (dialog->transport == playing)
        states[play] = down;
    else
        states[play] = dialog->transport != recording && dialog->length != 0 ? up : disabled;
    const int32_t data_type = dialog->kept.object ? object_data_type(context, dialog->kept.object) : mmosUnspecified;
    // The limit for recording is in bytes, so the position is converted, in 64 bits as up to 4
    // bytes a sample could overflow 32. With a max_size of 88200 in 16-bit mono, position 44099
    // still allows recording and 44100 does not. Without an object max_size is 0, which disables
    // the button.
    const uint64_t position_bytes = uint64_t(dialog->position) * sample_bytes(data_type);
    if (dialog->transport == recording)
        states[record] = down;
    else
        states[record] =
            dialog->head.kept.recording_allowed == 1 && idle_now && position_bytes < dialog->max_size ? up : disabled;
    states[stop] = idle_now ? disabled : up;
    states[rewind] = idle_now ? up : disabled;
    states[fast_forward] = idle_now ? up : disabled;
    // Has to come before the drawing, which disables the views of disabled buttons, including one
    // that still holds the focus.
    keep_focus_usable(context, dialog);
    draw_buttons(context, dialog);
}

namespace {

// The cast relies on `head` being the first member of the dialog. Cancel is shown or taken away as
// a view here, while refresh_controls decides whether it is enabled; any cancel_shown other than 1
// hides it.
void after_window_set(yvContext* context, mmmwInstance* instance, const mmmwWinAttr* record, uint32_t bits) {
    auto* dialog = reinterpret_cast<mmsdDialog*>(instance);
    if (bits & mmmwAttrCancel) {
        if (uiView* cancel = dialog_view(context, instance->window, cancel_button)) {
            if (record->cancel_shown == 1)
                _UIVWMP(context, cancel);
            else
                _UIVWUN(context, cancel);
        }
    }
    if (bits & (mmmwAttrCancel | mmmwAttrRecording)) refresh_controls(context, dialog);
}

// Connects the dialog to another sound, or to none when the object is null. Without the object
// bit, or without a record, only the controls are refreshed. Later steps still run after a
// failure, and the first error is the one returned. The completion callback is not installed here
// but at each start of playing or recording.
mmStatus attach(yvContext* context, mmsdDialog* dialog, const mmsdAttr* attributes) {
    mmStatus first = mmOk;
    auto keep_first = [&](mmStatus status) {
        if (first == mmOk) first = status;
    };
    if (attributes && (attributes->mask & mmsdAttrObject)) {
        // The old object is stopped and gets its own callback back while kept.object still names
        // it; after the assignment below it could no longer be reached.
        if (dialog->transport != idle) {
            stop_transport(context, dialog);
            drop_timer(context, dialog);
        }
        restore_completion(context, dialog);
        dialog->kept.mask |= mmsdAttrObject;
        dialog->kept.object = attributes->object;
        // Cleared first, so that a failed read below does not leave the values of the earlier
        // sound on display.
        dialog->max_size = dialog->length = dialog->rate = dialog->position = 0;
        if (mmosObject* object = attributes->object) {
            mmosExtraInfo extra{};
            extra.flags = mmosExtraLength;
            keep_first(_MMOSOTG(context, object, &extra));
            mmosObjAttrs read{};
            read.flags = mmosAttrDataType | mmosAttrMaxSize | mmosAttrRate;
            mmStatus status = _MMOSOG(context, object, &read);
            keep_first(status);
            if (status == mmOk) {
                dialog->length = extra.data_length / sample_bytes(read.data_type);
                dialog->max_size = read.max_size;
                dialog->rate = _MMSURM2V(read.rate);
            }
            // A newly attached sound starts at the beginning. The dialog's copy is zeroed
            // separately, so it is 0 even when the object refuses the move.
            keep_first(set_object_position(context, dialog, 0));
            dialog->position = 0;
        }
        refresh_bar_and_labels(context, dialog, true);
    }
    refresh_controls(context, dialog);
    return first;
}

}  // namespace
}  // namespace mediawid::sound

namespace mediawid {

// Bits outside this set, such as modality, are left out: the window is chosen when the dialog is
// created. The controls follow the honoured bits even when setting the window reports an error,
// and that error is what the caller gets.
mmStatus set_sound_dialog_attributes(yvContext* context, mmmwInstance* instance, const mmmwWinAttr* record) {
    constexpr uint32_t honoured = mmmwAttrCallback | mmmwAttrPosition | mmmwAttrSize | mmmwAttrTitle | mmmwAttrIcon |
                                  mmmwAttrRecording | mmmwAttrCancel | mmmwAttrAppMenu;
    mmStatus status = set_window_attributes(context, instance, record, honoured);
    sound::after_window_set(context, instance, record, record->mask & honoured);
    return status;
}

}  // namespace mediawid

using namespace mediawid;
using namespace mediawid::sound;

// Creates the dialog or returns null, with everything made so far released. The order matters: the
// window comes first, then the defaults, which the caller's window record may override, and last
// the sound, whose attachment refreshes controls that must already exist.
MEDIAWID_API mmsdDialog* _MMSDC(yvContext* context, const mmmwWinAttr* window, const mmsdAttr* attributes) {
    mmmwAppBlock* block = app_block(context);
    if (!block || !block->resources) return nullptr;
    bool has_input = false;
    if (!devices_allow(context, window, &has_input)) return nullptr;
    auto* dialog = static_cast<mmsdDialog*>(_UIAPCAL(context, sizeof(mmsdDialog)));
    if (!dialog) return nullptr;
    // Done before the window is made, since event_procedure gets this record as its argument and
    // tests its pointers for null.
    std::memset(dialog, 0, sizeof *dialog);
    const bool modal = window && (window->mask & mmmwAttrModality) && window->modality != modeless;
    if (_MMTUGW_GETWINDOW(context, block->resources, modal ? modal_window : modeless_window, &dialog->head.window,
                          event_procedure, reinterpret_cast<uintptr_t>(dialog)) != 0) {
        _UIAPCFR(context, dialog);
        return nullptr;
    }
    std::memcpy(dialog->head.tag.letters, MMMW_TAG_SOUND_DIALOG, sizeof dialog->head.tag.letters);
    // A default taken from the hardware; a record with the recording bit replaces it further down.
    dialog->head.kept.recording_allowed = has_input ? 1 : 0;
    dialog->head.kept.cancel_shown = 0;
    // The key views are put at the rectangles found here, so these two calls cannot change places.
    place_buttons(context, dialog);
    make_key_views(context, dialog);

    uiWindowAttrs placed{};
    placed.mask = uiWnPosition | uiWnSize;
    // The resource file decides the first position and size; they are read back so that the kept
    // attributes describe the real window. If the read fails they stay zero.
    if (_UIWNG(context, dialog->head.window, &placed) == uiOk) {
        dialog->head.kept.x = placed.x, dialog->head.kept.y = placed.y;
        dialog->head.kept.width = placed.wd, dialog->head.kept.height = placed.ht;
        _UIWNF(context, &placed);
    }
    if (window && set_sound_dialog_attributes(context, &dialog->head, window) != mmOk) {
        close_window(context, dialog->head.window);
        _UIAPCFR(context, dialog);
        return nullptr;
    }
    if (attach(context, dialog, attributes) != mmOk) {
        restore_completion(context, dialog);
        close_window(context, dialog->head.window);
        _UIAPCFR(context, dialog);
        return nullptr;
    }
    return dialog;
}

// The sound is stopped and given its callback back before the record that this callback points to
// is freed. The settings panel closes before the main window. The sound object itself is not
// destroyed and stays with the application.
MEDIAWID_API void _MMSDD(yvContext* context, mmsdDialog* dialog) {
    if (!dialog) return;
    stop_transport(context, dialog);
    drop_timer(context, dialog);
    restore_completion(context, dialog);
    close_window(context, dialog->panel);
    close_window(context, dialog->head.window);
    _UIAPCFR(context, dialog);
}

MEDIAWID_API uiStatus _MMSDSH(yvContext* context, mmsdDialog* dialog) {
    return dialog ? _UIWNSH(context, dialog->head.window) : uiMissing;
}

MEDIAWID_API uiStatus _MMSDHI(yvContext* context, mmsdDialog* dialog) {
    return dialog ? _UIWNHI(context, dialog->head.window) : uiMissing;
}

// Unlike at creation, an error does not undo anything: the dialog lives on with the new object
// attached.
MEDIAWID_API mmStatus _MMSDS(yvContext* context, mmsdDialog* dialog, const mmsdAttr* attributes) {
    if (!dialog) return mmMissing;
    return attach(context, dialog, attributes);
}

// Fills the whole record whichever bits the caller asked for, and then puts the caller's mask
// back. The object is handed out as the same pointer, not as a copy.
MEDIAWID_API mmStatus _MMSDG(yvContext*, mmsdDialog* dialog, mmsdAttr* attributes) {
    if (!dialog || !attributes) return mmMissing;
    const uint32_t mask = attributes->mask;
    *attributes = dialog->kept;
    attributes->mask = mask;
    return mmOk;
}

// Nothing to free, as _MMSDG allocates nothing for the record it fills.
MEDIAWID_API void _MMSDF(yvContext*, mmsdDialog*, mmsdAttr*) {}

MEDIAWID_API void _MMSDU(yvContext*, mmsdDialog*, mmsdAttr*) {}
