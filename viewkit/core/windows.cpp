// Toolkit windows: the record, its attributes, creation over a native window of the window layer, showing,
// hiding and sizing, and the two-phase destruction that ends with the destroy event.
#include <algorithm>

#include <platform/window/api.h>

#include "../graphics/graphics_state.h"
#include "../windows/window_internal.h"
#include "app.h"
#include "menus/menus_internal.h"
#include "objects.h"
#include "strings.h"

namespace viewkit {
namespace {

using namespace window_flag;

// Bits that are never applied, and those only creation may give.
constexpr uint32_t never_applied = uiWnMouseRelative | uiWnIncrements;
// _UIWNU clears these from the extension mask, both at creation and on a later change.
constexpr uint32_t never_applied_ext = 0x1 | 0x2 | uiWnExtDirChange;
// A later _UIWNS that still carries one of these is refused as a whole with uiCreationOnly.
// drop_for_kind runs before that test, so a bit that means nothing for the kind is dropped
// silently instead: uiWnCanClose is refused for a document but ignored for kind 6.
constexpr uint32_t creation_only = uiWnType | uiWnModality | uiWnMinimum | uiWnMaximum | uiWnCanResize | uiWnCanClose |
                                   uiWnCanMove | uiWnCanMinimize | uiWnCanMaximize | uiWnCanTitle | uiWnColormap |
                                   uiWnVerticalScrollType | uiWnHorizontalScrollType | uiWnContent |
                                   uiWnVerticalScrollClass | uiWnHorizontalScrollClass | uiWnBgPattern;
// 0xFC covers bits 2 to 7 of the extension mask; the two bits below them are in never_applied_ext.
constexpr uint32_t creation_only_ext = 0xFC | uiWnExtUse3D;
// The full set, given to root frames and documents by init_record. The other kinds start with a
// smaller choice.
constexpr uint32_t abilities = can_resize | can_close | can_move | can_minimize | can_maximize | has_title;

// Clears the mask bits that have no meaning for a kind, without reporting them. Documents fall
// into the default case and keep all of theirs. The extension mask is passed in but left
// unchanged.
void drop_for_kind(uint16_t kind, uint32_t& mask, uint32_t& ext) {
    constexpr uint32_t scroll =
        uiWnVerticalScrollType | uiWnHorizontalScrollType | uiWnVerticalScrollClass | uiWnHorizontalScrollClass;
    // From kind 3 to kind 6 each list contains the one before it, so a bit dropped for one of
    // these kinds is dropped for the higher ones too.
    switch (kind) {
        case uiWindowRootFrame:
            mask &= ~(uiWnModality | uiWnMenu | scroll | uiWnContent);
            break;
        case 3:
            mask &= ~(uiWnMenu | scroll);
            break;
        case 4:
            mask &= ~(uiWnMenu | scroll | uiWnCanResize | uiWnIcon);
            break;
        case 5:
            mask &= ~(uiWnMenu | scroll | uiWnCanResize | uiWnIcon | uiWnAppMenu);
            break;
        case 6:
            mask &= ~(uiWnMenu | scroll | uiWnCanResize | uiWnIcon | uiWnAppMenu | uiWnModality | uiWnTitle |
                      uiWnCanClose | uiWnCanMove | uiWnCanMinimize | uiWnCanMaximize | uiWnCanTitle);
            break;
        default:
            break;
    }
    (void)ext;
}

void set_flag(uiWindow* window, uint32_t flag, bool on) {
    window->flags = on ? (window->flags | flag) : (window->flags & ~flag);
}

// Frees the record's five strings. free_record calls this as one of its last steps, after the
// native window that showed the title has gone.
void free_strings(yvContext* context, uiWindow* window) {
    for (uiString* s : {&window->bgpattern, &window->title, &window->icon_name, &window->icon_image, &window->cursor})
        _UIZUTSTRINGFREEINTERNAL(context, s);
}

int screen_width() {
    return win::GetSystemMetrics(win::SM_CXSCREEN);
}
int screen_height() {
    return win::GetSystemMetrics(win::SM_CYSCREEN);
}

// At this share of free drawing resources or less, no window is made.
constexpr win::UINT least_free_resources = 9;

// Gives a new record the defaults of its kind; apply_attributes then lays the client's choices
// over them. On an error the record may be half filled, and _UIWNC hands it to free_record.
uiStatus init_record(yvContext* context, App* app, uiWindow* window, uint16_t kind) {
    window->kind = kind;
    window->context = context;
    // Tested before any native window or string is made. A share of 9 is refused and 10 is
    // accepted.
    if (win::GetFreeSystemResources(win::GFSR_GDIRESOURCES) <= least_free_resources) return uiSystemCallFailed;
    if (right_to_left_support(app)) window->direction = app->text_order;
    // This name is what apply_attributes looks up when the client gives no icon of its own.
    if (uiStatus status = string_from(context, &window->icon_image, "application")) return status;
    const int w = screen_width(), h = screen_height();
    // The largest size starts as the screen, less one menu line in height. Scroll bars given at
    // creation take their share off it later.
    window->max_width = static_cast<int16_t>(w);
    window->max_height = static_cast<int16_t>(h - win::GetSystemMetrics(win::SM_CYMENU));
    window->flags |= enabled | colormap_redraw;
    // An application that asked for three-dimensional controls at the start gets windows in that look.
    if (app->flags & app_flag::auto_subclass) window->flags |= use_3d;
    // With this set, documents are windows on the desktop rather than children of the frame, which
    // changes their start state, largest size and place below.
    const bool sdi = app->flags & app_flag::top_level_documents;
    switch (kind) {
        case uiWindowRootFrame:
        case uiWindowDocument:
            window->flags |= abilities | app_menu | navigation;
            if (kind == uiWindowRootFrame) {
                // About five sixths of the screen, with each division rounding down: on 1920 by
                // 1080 this gives 640 + 960 = 1600 by 360 + 540 = 900.
                window->width = static_cast<int16_t>(w / 3 + w / 2);
                window->height = static_cast<int16_t>(h / 3 + h / 2);
                window->x = static_cast<int16_t>(win::GetSystemMetrics(win::SM_CYCAPTION));
                // Uses the x set just above, so the two lines cannot change places. With a caption
                // of 23 and a frame of 4, the window starts at 23, 27.
                window->y = static_cast<int16_t>(win::GetSystemMetrics(win::SM_CYFRAME) + window->x);
                if (uiStatus status = _UIZUTSTRINGIMPORT(context, &window->title, &app->name)) return status;
            }
            if (kind == uiWindowRootFrame || sdi) {
                // The way the program was asked to start: iconified or maximized.
                const int show = _SSUIAPCS();
                // Only flags are set here. They take effect when _UIWNSH picks the show command
                // from them.
                if (show == win::SW_SHOWMINNOACTIVE) window->flags |= iconified;
                if (show == win::SW_SHOWMAXIMIZED) window->flags |= maximized;
            }
            if (kind == uiWindowDocument) {
                window->width = static_cast<int16_t>(w / 2);
                window->height = static_cast<int16_t>(h / 2);
                // A document inside the frame is not bound by the screen; its limit is 16383 each
                // way.
                if (!sdi) window->max_width = window->max_height = 0x3FFF;
            }
            break;
        case 3:
        case 4:
            // In the frame, kinds 3 and 4 also start with the application menu flag; with
            // top-level documents they do not.
            window->flags |= can_close | can_move | has_title | navigation | (sdi ? 0u : app_menu);
            window->modality = uiModal;
            // On a 1920 by 1080 screen, kinds 3 and 4 start at 1280 by 360. The remaining kinds
            // get a third each way, 640 by 360.
            window->width = static_cast<int16_t>(2 * (w / 3));
            window->height = static_cast<int16_t>(h / 3);
            break;
        default:
            if (kind == 5) window->flags |= can_close | can_move | has_title;
            window->width = static_cast<int16_t>(w / 3);
            window->height = static_cast<int16_t>(h / 3);
            break;
    }
    window->requested_width = window->width;
    window->requested_height = window->height;
    if (kind == uiWindowDocument && !sdi) {
        // As a signed 16-bit value this is -32768, a mark for no position chosen. create_native
        // turns it into CW_USEDEFAULT, so the system places the document.
        window->x = window->y = static_cast<int16_t>(0x8000);
    } else if (kind != uiWindowRootFrame) {
        // Centred on the screen from the default size: a width of 1280 on 1920 gives x = 960 - 640
        // = 320. apply_attributes centres again when kinds 3 and up are created with another size
        // but no position.
        window->x = static_cast<int16_t>(w / 2 - window->width / 2);
        window->y = static_cast<int16_t>(h / 2 - window->height / 2);
    }
    return uiOk;
}

/// A dialog in the three-dimensional look that can neither be minimized nor maximized gets a modal frame.
bool framed_3d(const uiWindow* window) {
    return (window->kind == 3 || window->kind == 4) && (window->flags & use_3d) &&
           !(window->flags & (can_minimize | can_maximize));
}

// Derives the native style from the record's kind and flags alone, so the flags must be final
// before create_native calls it.
win::DWORD styles_of(const App* app, const uiWindow* window) {
    win::DWORD style = 0;
    const uint32_t f = window->flags;
    // A title alone gives a caption without a system menu; any of the four abilities gives both.
    if (f & (can_close | can_move | can_minimize | can_maximize | has_title)) style |= win::WS_CAPTION;
    if (f & (can_close | can_move | can_minimize | can_maximize)) style |= win::WS_SYSMENU;
    if (f & can_minimize) style |= win::WS_MINIMIZEBOX;
    if (f & can_maximize) style |= win::WS_MAXIMIZEBOX;
    // Kinds above 3 get no sizing border, whatever their flag says.
    if ((f & can_resize) && window->kind <= 3) style |= win::WS_THICKFRAME;
    if (window->kind == uiWindowRootFrame) style |= win::WS_CLIPCHILDREN;
    // In the frame a document is a child window of the MDI client. As a top-level window it takes
    // none of these styles.
    if (window->kind == uiWindowDocument && !top_level_documents(app))
        style |= win::WS_CHILD | win::WS_CLIPSIBLINGS | win::WS_CLIPCHILDREN;
    if (window->kind >= 3) style |= win::WS_POPUP;
    if (framed_3d(window)) style |= win::DS_MODALFRAME;
    return style;
}

win::DWORD extended_styles_of(const uiWindow* window) {
    const bool dialog = window->kind == 3 || window->kind == 4;
    // A dialog gets the dialog frame for either of two reasons: it is not modeless, or framed_3d
    // holds. A modeless one in the plain look gets no extended style.
    return (dialog && window->modality != uiModeless) || framed_3d(window) ? win::WS_EX_DLGMODALFRAME : 0;
}

/// Marks the native window of a right-to-left window as one, or clears the mark.
void style_direction(const uiWindow* window) {
    // The current styles are read first and only the one bit is changed, so other extended styles
    // survive.
    const win::DWORD styles = static_cast<win::DWORD>(win::GetWindowLong(window->native_window, win::GWL_EXSTYLE));
    const win::DWORD turned =
        window->direction == uiOrderRightToLeft ? (styles | win::WS_EX_RIGHT) : (styles & ~win::WS_EX_RIGHT);
    // Written only when the bit really changes, which spares the window a style change on each
    // call.
    if (turned != styles)
        win::SetWindowLong(window->native_window, win::GWL_EXSTYLE, static_cast<win::LONG_PTR>(turned));
}

/// A reading direction given later reaches the native window, the window's own views and its layout.
void apply_direction(yvContext* context, uiWindow* window) {
    // The order matters: the views must carry the new direction before layout places them, and the
    // redraw comes last so that it paints the finished arrangement, frame included.
    style_direction(window);
    for (uiView* view : window->kind_views)
        if (view) view->direction = window->direction;
    layout(context, window);
    win::RedrawWindow(window->native_window, nullptr, 0, win::RDW_FRAME | win::RDW_INVALIDATE | win::RDW_UPDATENOW);
}

/// Takes out of the system menu what the window cannot do, and separators left doubled or leading.
void trim_system_menu(const uiWindow* window) {
    // With FALSE the system gives this window its own copy of the menu, so the deletions below do
    // not touch other windows.
    win::HMENU menu = win::GetSystemMenu(window->native_window, win::FALSE);
    // A window created without a system menu has nothing to trim.
    if (!menu) return;
    const uint32_t f = window->flags;
    // Pairs each command with the ability that justifies it. Restore stays when the window can be
    // either minimized or maximized, as it is the way back from both.
    const struct {
        win::UINT command;
        bool keep;
    } entries[] = {
        {win::SC_SIZE, bool(f & can_resize)},       {win::SC_MOVE, bool(f & can_move)},
        {win::SC_MINIMIZE, bool(f & can_minimize)}, {win::SC_MAXIMIZE, bool(f & can_maximize)},
        {win::SC_CLOSE, bool(f & can_close)},       {win::SC_RESTORE, bool(f & (can_minimize | can_maximize))},
    };
    for (const auto& entry : entries)
        if (!entry.keep) win::DeleteMenu(menu, entry.command, win::MF_BYCOMMAND);
    // For a window that can only be closed, the commands before the separator are gone, leaving
    // the separator and Close. Because this starts as true, that separator counts as doubled and
    // is deleted.
    bool previous_separator = true;  // a separator may not start the menu
    // The position advances only when an item is kept. After a deletion the next item has moved
    // into the same position and must be looked at there; the count is read again each time for
    // the same reason.
    for (int position = 0; position < win::GetMenuItemCount(menu);) {
        const bool separator =
            win::GetMenuState(menu, static_cast<win::UINT>(position), win::MF_BYPOSITION) & win::MF_SEPARATOR;
        if (separator && previous_separator) {
            win::DeleteMenu(menu, static_cast<win::UINT>(position), win::MF_BYPOSITION);
            continue;
        }
        previous_separator = separator;
        ++position;
    }
}

/// The icon a window's icon image name stands for, from the application's icon cache; the system's
/// application icon when the name names none; uiUnknownFlag when there is no icon at all.
uiStatus icon_for(yvContext* context, const uiString& name, win::HICON* icon) {
    // Receives the lookup's error but is not returned. Success is judged by the handle alone, so a
    // failed lookup still ends with the system's icon.
    uiStatus status = uiOk;
    *icon = name.text ? graphics::screen_icon(context, name, &status) : win::HICON{0};
    if (!*icon) *icon = win::LoadIcon(0, win::MAKEINTRESOURCE(win::IDI_APPLICATION));
    return *icon ? uiOk : uiSystemCallFailed;
}

// Works in two stages. First the request is checked and its strings and icon are fetched into
// locals, where an error can still be undone; then the values move into the record. With creating
// set, creation-only attributes are allowed and missing colours get defaults. The native window is
// left to create_native or apply_native.
uiStatus apply_attributes(yvContext* context, uiWindow* window, const uiWindowAttrs& a, bool creating) {
    const uint32_t mask = a.mask;
    const uint32_t ext = (mask & uiWnExtension) ? a.extension_mask : 0;
    // Tested before any string is imported, so this return has nothing to free.
    if (!creating && ((mask & creation_only) || (ext & creation_only_ext))) return uiCreationOnly;
    // The window's size and a size of its content view's own would each decide the window's size.
    const uiViewAttrs* content = (mask & uiWnContent) ? a.content.attributes : nullptr;
    if ((mask & uiWnSize) && content && (content->mask & (uiVwInnerSize | uiVwOuterSize))) return uiConflicting;
    // Starting empty matters: the error paths free all five, including those that were not
    // imported.
    uiString title{}, cursor{}, pattern{}, icon_name{}, icon_image{};
    // An absent attribute reports uiOk, so the chain below goes on and stops only at the first
    // real failure.
    auto import = [&](uint32_t bit, uiString* to, const uiString& from) -> uiStatus {
        return (mask & bit) ? _UIZUTSTRINGIMPORT(context, to, &from) : uiOk;
    };
    uiStatus status = import(uiWnBgPattern, &pattern, a.bgpattern);
    if (!status) status = import(uiWnCursor, &cursor, a.cursor);
    if (!status) status = import(uiWnIcon, &icon_name, a.iconname);
    if (!status) status = import(uiWnIcon, &icon_image, a.iconimage);
    if (!status) status = import(uiWnTitle, &title, a.title);
    // The icon is found before anything changes: a name of none leaves the window as it was.
    win::HICON icon = 0;
    // At creation each window other than the root frame needs an icon even if none was given;
    // init_record has left the default name for that. Later the icon is looked up only when it is
    // given.
    if (!status && ((mask & uiWnIcon) || (creating && window->kind != uiWindowRootFrame)))
        status = icon_for(context, (mask & uiWnIcon) ? icon_image : window->icon_image, &icon);
    if (status) {
        for (uiString* s : {&title, &cursor, &pattern, &icon_name, &icon_image}) _UIZUTSTRINGFREEINTERNAL(context, s);
        return status;
    }
    // Hands ownership of the imported string to the record after freeing the old one. The local
    // must not be freed afterwards, which is why the last error return lies before the first use
    // of this.
    auto replace = [&](uint32_t bit, uiString* field, uiString& fresh) {
        if (!(mask & bit)) return;
        _UIZUTSTRINGFREEINTERNAL(context, field);
        *field = fresh;
    };
    if (mask & uiWnAppMenu) set_flag(window, app_menu, a.appmenu);
    // A window that is to be maximized takes neither a place nor a size; what was stored so far stays.
    if ((ext & uiWnExtMaximized) && a.maximized && (mask & (uiWnPosition | uiWnSize))) {
        for (uiString* s : {&title, &cursor, &pattern, &icon_name, &icon_image}) _UIZUTSTRINGFREEINTERNAL(context, s);
        return uiConflicting;
    }
    // Must come before the background colour is chosen, because the default there depends on this
    // flag.
    if (ext & uiWnExtUse3D) set_flag(window, use_3d, a.use3D);
    replace(uiWnBgPattern, &window->bgpattern, pattern);
    if (mask & uiWnCanClose) set_flag(window, can_close, a.canclose);
    if (mask & uiWnCanMaximize) set_flag(window, can_maximize, a.canmaximize);
    if (mask & uiWnCanMinimize) set_flag(window, can_minimize, a.canminimize);
    if (mask & uiWnCanMove) set_flag(window, can_move, a.canmove);
    if (mask & uiWnCanResize) set_flag(window, can_resize, a.canresize);
    if (mask & uiWnCanTitle) set_flag(window, has_title, a.cantitle);
    if (mask & uiWnColormapRedraw) set_flag(window, colormap_redraw, a.colormapredraw);
    if (mask & uiWnColormap) window->colormap = a.colormap;
    // Without colours of their own, new windows take the system's: the window (or, with the three-dimensional
    // look, the button face) behind, the window text in front.
    auto system_cell = [&](int which) -> uint32_t {
        constexpr int to_16_bits = 257;  // 0xFF becomes 0xFFFF
        // The system gives eight bits per channel and the toolkit's colours have sixteen.
        // Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080.
        const win::COLORREF colour = win::GetSysColor(which);
        const int32_t cell = _UIWNFC(context, window, static_cast<uint16_t>(win::GetRValue(colour) * to_16_bits),
                                     static_cast<uint16_t>(win::GetGValue(colour) * to_16_bits),
                                     static_cast<uint16_t>(win::GetBValue(colour) * to_16_bits));
        // A negative answer means that no cell was found for the colour, and cell 0 is used
        // instead.
        return cell < 0 ? 0 : static_cast<uint32_t>(cell);
    };
    // The default is taken only at creation. A later call without this attribute leaves the colour
    // as it is.
    if (mask & uiWnBgColor)
        window->bgcolor = a.bgcolor;
    else if (creating)
        window->bgcolor = system_cell((window->flags & use_3d) ? win::COLOR_BTNFACE : win::COLOR_WINDOW);
    replace(uiWnCursor, &window->cursor, cursor);
    if (mask & uiWnCallback) {
        window->callback = a.callback;
        window->user_data = a.userdata;
    }
    if (mask & uiWnFgColor)
        window->fgcolor = a.fgcolor;
    else if (creating)
        window->fgcolor = system_cell(win::COLOR_WINDOWTEXT);
    // A present scroll bar takes its system size off the largest content size.
    if (mask & uiWnHorizontalScrollType) {
        window->hsa_type = a.hsatype;
        // Only types 2 and 3 make a bar in create_views, so only they take room. With a largest
        // height of 1060 and a bar of 17, 1043 remains.
        if (a.hsatype == 2 || a.hsatype == 3) {
            window->scroll_height = static_cast<int16_t>(win::GetSystemMetrics(win::SM_CYHSCROLL));
            window->max_height = static_cast<int16_t>(window->max_height - window->scroll_height);
        }
    }
    if (mask & uiWnVerticalScrollType) {
        window->vsa_type = a.vsatype;
        if (a.vsatype == 2 || a.vsatype == 3) {
            window->scroll_width = static_cast<int16_t>(win::GetSystemMetrics(win::SM_CXVSCROLL));
            window->max_width = static_cast<int16_t>(window->max_width - window->scroll_width);
        }
    }
    if (ext & uiWnExtVerticalToolbarType) window->vta_type = a.vtatype;
    if (ext & uiWnExtHorizontalToolbarType) window->hta_type = a.htatype;
    if (ext & uiWnExtStatusType) window->status_type = a.statustype;
    replace(uiWnIcon, &window->icon_name, icon_name);
    replace(uiWnIcon, &window->icon_image, icon_image);
    // Null means that no icon was looked up in this call, and the handle from before stays.
    if (icon) window->icon_handle = icon;
    // Comes after the scroll bars on purpose of effect: a maximum given by the client is stored as
    // it is and replaces the value they reduced.
    if (mask & uiWnMaximum) {
        window->max_width = a.maxwd;
        window->max_height = a.maxht;
        window->flags |= maximum_given;
    }
    if (mask & uiWnMinimum) {
        window->min_width = a.minwd;
        window->min_height = a.minht;
    }
    if (mask & uiWnModality) window->modality = a.modality;
    if (mask & uiWnNavigation) set_flag(window, navigation, a.navigation);
    // A size, like a position below, takes the window out of the maximized state. _UIWNS remembers
    // the old state beforehand, so apply_native can still tell that the native window has to be
    // restored.
    if (mask & uiWnSize) {
        window->width = window->requested_width = a.wd;
        window->height = window->requested_height = a.ht;
        window->flags &= ~maximized;
        // init_record centred the window for its default size, so a new size needs a new place. On
        // a 1920 wide screen a width of 600 gives x = 960 - 300 = 660.
        if (creating && !(mask & uiWnPosition) && window->kind >= 3) {
            window->x = static_cast<int16_t>(screen_width() / 2 - window->width / 2);
            window->y = static_cast<int16_t>(screen_height() / 2 - window->height / 2);
        }
    }
    if (mask & uiWnPosition) {
        window->x = a.x;
        window->y = a.y;
        // Tells own_by_modal_owner not to centre the window over its owner.
        window->position_given = true;
        window->flags &= ~maximized;
    }
    replace(uiWnTitle, &window->title, title);
    // Follows the size and position steps, which clear the flag. A request for maximized together
    // with either of them has already been refused above.
    if (ext & uiWnExtMaximized) set_flag(window, maximized, a.maximized);
    if (ext & uiWnExtIconified) set_flag(window, iconified, a.iconified);
    // A direction other than the two known ones is ignored, as is any direction when right-to-left
    // support is missing.
    if ((ext & uiWnExtDirection) && right_to_left_support(app_of(context)) &&
        (a.direction == uiOrderLeftToRight || a.direction == uiOrderRightToLeft))
        window->direction = a.direction;
    return uiOk;
}

/// Shows a window normally, maximized or iconified without the procedures taking it as activation.
void show_as(win::HWND native, int command) {
    // ShowWindow sends its messages before it returns, so the window procedures run while this is
    // set. It must be cleared straight afterwards, or real activations would be taken for the
    // toolkit's own.
    toolkit_showing = true;
    win::ShowWindow(native, command);
    toolkit_showing = false;
}
void show_as(uiWindow* window, int command) {
    show_as(window->native_window, command);
}

/// In the frame, the active document when it is maximized: while it is, no other document shows normally.
win::HWND maximized_active_document(yvContext* context, const uiWindow* window) {
    App* app = app_of(context);
    WindowSystemState* ws = window_system_of(context);
    // Only a document inside the frame can be covered by another maximized document. In all other
    // cases 0 is returned and the caller works on the window itself.
    if (window->kind != uiWindowDocument || !app || top_level_documents(app) || !ws || !ws->mdi_client) return 0;
    const auto answer = static_cast<uintptr_t>(win::SendMessage(ws->mdi_client, win::WM_MDIGETACTIVE, 0, 0));
    // The MDI client's answer holds the active document in its low word and whether it is
    // maximized in its high word.
    return win::HIWORD(answer) ? static_cast<win::HWND>(win::LOWORD(answer)) : 0;
}

// Carries attributes already stored in the record over to the native window. was_maximized must be
// the state from before apply_attributes, since the flags by now show the new one. The sequence is
// restore, place and size, then maximize or iconify.
void apply_native(yvContext* context, uiWindow* window, const uiWindowAttrs& a, bool was_maximized) {
    if (!has_own_native(window)) return;
    const uint32_t ext = (a.mask & uiWnExtension) ? a.extension_mask : 0;
    const bool state_given = ext & (uiWnExtMaximized | uiWnExtIconified);
    const bool shown_now = window->flags & shown;
    // Describes the state the window is to have, not the one the native window is still in.
    const bool plain_now = !(window->flags & (maximized | iconified));
    // A shown window leaving the maximized or iconified state, or moved while maximized, is restored first; in
    // the frame, a maximized active document is restored in its stead.
    const win::HWND maximized_active =
        shown_now && plain_now && (state_given || was_maximized) ? maximized_active_document(context, window) : 0;
    // For example, a shown maximized window is given a size: apply_attributes has cleared the
    // maximized flag, so plain_now holds while was_maximized is true. The native window is
    // restored here and then takes the new size.
    if (shown_now && plain_now &&
        ((state_given && (was_maximized || maximized_active || win::IsIconic(window->native_window))) ||
         (was_maximized && (a.mask & (uiWnPosition | uiWnSize))))) {
        // Restoring reports the old place and size; the record's own are put back after it.
        const int16_t x = window->x, y = window->y, width = window->width, height = window->height;
        show_as(maximized_active ? maximized_active : window->native_window, win::SW_SHOWNORMAL);
        window->x = x, window->y = y, window->width = width, window->height = height;
        win::SetWindowPos(window->native_window, 0, x, y, 0, 0,
                          win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
        set_native_size(context, window);
    }
    if (a.mask & uiWnPosition) {
        // An iconified window only notes that a move is due; the new place waits in the record.
        // The size below is treated the same way.
        if (window->flags & iconified)
            window->flags |= move_pending;
        else
            win::SetWindowPos(window->native_window, 0, window->x, window->y, 0, 0,
                              win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
    if (a.mask & uiWnSize) {
        if (window->flags & iconified)
            window->flags |= resize_pending;
        else
            set_native_size(context, window);
    }
    if ((ext & uiWnExtDirection) && right_to_left_support(app_of(context))) apply_direction(context, window);
    if (a.mask & uiWnTitle)
        win::SetWindowText(window->native_window,
                           layer_text(context, string_view_of(window->title), window->title.charset).c_str());
    // The whole window is repainted, because what it shows depends on the colormap.
    if (a.mask & uiWnColormap) win::InvalidateRect(window->native_window, nullptr, win::TRUE);
    if (a.mask & uiWnCursor) {
        // The handle is kept in the record. If the pointer is over this window right now the
        // cursor changes at once, without waiting for a pointer movement.
        window->cursor_handle = cursor_for_name(context, string_view_of(window->cursor));
        win::POINT at{};
        win::GetCursorPos(&at);
        if (window->cursor_handle && win::WindowFromPoint(at) == window->native_window)
            win::SetCursor(window->cursor_handle);
    }
    // Comes last so that place and size are settled before the window leaves its plain state. If
    // both flags are set, iconified wins.
    if (shown_now && state_given && !plain_now)
        show_as(window, (window->flags & iconified) ? win::SW_SHOWMINNOACTIVE : win::SW_SHOWMAXIMIZED);
}

// Appends to the end of the application's list, so the list runs from the oldest window to the
// newest.
void link_window(App* app, uiWindow* window) {
    window->previous = app->last_window;
    if (app->last_window)
        app->last_window->next = window;
    else
        app->first_window = window;
    app->last_window = window;
}

// The window must be in the list. A record with neither neighbour is taken for the only one, and
// both ends of the list would be set to null.
void unlink_window(App* app, uiWindow* window) {
    (window->previous ? window->previous->next : app->first_window) = window->next;
    (window->next ? window->next->previous : app->last_window) = window->previous;
    window->previous = window->next = nullptr;
}

// Compares addresses without reading the window passed in, so it can be asked about a pointer
// whose record may already be gone.
bool window_of_app(App* app, const uiWindow* window) {
    for (uiWindow* w = app ? app->first_window : nullptr; w; w = w->next)
        if (w == window) return true;
    return false;
}

/// The native window that a window is owned by as it was made: the root frame in the frame, none otherwise.
win::HWND creation_owner(const App* app, const uiWindow* window) {
    // A document inside the frame is a child, not an owned window, and so counts as not top-level
    // here.
    const bool top_level = window->kind >= 3 || (window->kind == uiWindowDocument && top_level_documents(app));
    return top_level && !top_level_documents(app) && app->root ? app->root->native_window : 0;
}

// Takes a window apart in any state of completion; _UIWNC also uses it for one that failed
// halfway. References to the record go first, then its menu bar and views, then the native window,
// and the strings and the record last. It sends the window's callback no event.
void free_record(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    window->flags |= being_freed;
    // Events still queued for the window would otherwise reach a freed record.
    purge_events(context, window);
    WindowSystemState* ws = window_system_of(context);
    if (app) {
        unlink_window(app, window);
        // These pointers outlive the window. Each one that names it is cleared here, and those in
        // the window system state follow below.
        if (app->active == window) app->active = nullptr;
        if (app->root == window) app->root = nullptr;
        for (std::size_t i = 0; i < app->modal_depth; ++i)
            if (app->modal_stack[i] == window) {
                // Closes the gap and keeps the order of the rest: removing B from A, B, C leaves
                // A, C with a depth of 2.
                for (std::size_t j = i + 1; j < app->modal_depth; ++j) app->modal_stack[j - 1] = app->modal_stack[j];
                --app->modal_depth;
                break;
            }
    }
    if (ws) {
        if (ws->previous_active == window) ws->previous_active = nullptr;
        if (ws->dialog_owner == window) ws->dialog_owner = nullptr;
        if (ws->docked_top == window) ws->docked_top = nullptr;
        if (ws->docked_bottom == window) ws->docked_bottom = nullptr;
    }
    // The bar comes apart before the native window goes.
    menus::window_freed(context, window);
    window->menu_bar = nullptr;
    if (window->font) {
        free_font_record(context, window->font);
        window->font = nullptr;
    }
    // The kind views are children of the top view and go with it.
    _UIVWZFREE(context, window->top_view, 1);
    window->top_view = nullptr;
    // The views were freed with the top view, so these would dangle while the native window is
    // being destroyed below.
    for (uiView*& v : window->kind_views) v = nullptr;
    if (has_own_native(window)) {
        win::HWND native = window->native_window;
        // Cuts the link from the native window to the record before destruction starts, since
        // destroying a window sends it further messages.
        _UIZUTSETPARAMPROP(native, nullptr);
        // An MDI child has to be destroyed through its MDI client, which keeps its own account of
        // the documents; the others are destroyed directly.
        if (window->kind == uiWindowDocument && app && !top_level_documents(app) && ws && ws->mdi_client) {
            win::SendMessage(ws->mdi_client, win::WM_MDIDESTROY, native, 0);
            if (ws->documents) --ws->documents;
        } else {
            // The MDI client is a child of the root frame and goes with it, so its handle must not
            // be used after this.
            if (window->kind == uiWindowRootFrame && ws) ws->mdi_client = 0;
            // Menus belong to their menu bars, not to the native window.
            win::SetMenu(native, 0);
            // A modal window shown over this one stays: the window layer would destroy what this one owns.
            for (uiWindow* other = app ? app->first_window : nullptr; other; other = other->next)
                if (other != window && has_own_native(other) &&
                    win::GetWindow(other->native_window, win::GW_OWNER) == native)
                    win::SetWindowLong(other->native_window, win::GWL_HWNDPARENT, creation_owner(app, other));
            win::DestroyWindow(native);
        }
    }
    window->native_window = 0;
    free_strings(context, window);
    heap_delete(context, window);
}

// Posts an event that carries only its operation and its target. The queue decides when it
// arrives: _UIWND uses the deferred one for destruction, creation and showing use the first.
uiStatus post_window(yvContext* context, Queue queue, uiWindow* window, uint16_t op) {
    uiEvent event{};
    event.op = op;
    event.target = window;
    return post_event(context, queue, event);
}

/// Makes one of a window's views: through its class's create operation when it has one, else generically.
uiView* create_node(yvContext* context, uiWindow* window, const uiWindowPart* part, uint16_t node_kind) {
    uiViewClass* view_class = part ? part->view_class : nullptr;
    uiViewAttrs* attributes = part ? part->attributes : nullptr;
    uiView* parent = window->top_view;
    // A top view whose class has a containment of 0 takes no children. The null returned makes the
    // creation of the window fail.
    if (parent->view_class && parent->view_class->containment == 0) return nullptr;
    // The class's create and the generic one see which of the window's views they make.
    App* app = app_of(context);
    // Saved and put back because creating a view may create further views, which must not change
    // what the outer call sees.
    const uint16_t outer_kind = app->pending_node_kind;
    app->pending_node_kind = node_kind;
    uiView* view = view_class && view_class->create
                       ? view_class->create(context, view_class, parent, attributes,
                                            part ? part->class_attributes : nullptr, node_kind)
                       : _UIVRC(context, view_class, nullptr, parent, attributes);
    // The create operation is called through a class and may do anything, even end the
    // application, so the value goes back only when the same app is still there.
    if (App* still = app_of(context); still == app) app->pending_node_kind = outer_kind;
    if (!view) return nullptr;
    // Written after creation for both ways of making the view, so the kind and window are right
    // whatever the class's create did.
    view->kind = node_kind;
    view->window = window;
    // The window's views draw in the window's own native window.
    if (!view->native_window) {
        view->native_window = window->native_window;
        view->flags &= ~view_flag::windowless;
    }
    view->flags |= view_flag::created;
    uiEvent event{};
    event.op = uiOpViewCreated;
    event.target = view;
    // Null is returned although the view exists. It stays a child of the top view and is freed
    // with it when the caller gives up the window.
    if (post_event(context, queue_first, event)) return nullptr;
    return view;
}

/// Floating bars start at the screen's edges: the status bar at the bottom, the vertical toolbar at the left
/// below the horizontal one; a position given in the bar's own attributes stands.
void place_floating_bars(yvContext* context, uiWindow* window, const uiWindowAttrs& a) {
    const uint32_t ext = (a.mask & uiWnExtension) ? a.extension_mask : 0;
    // A position counts only when the class attribute is present, has generic attributes and those
    // contain a position.
    auto position_given = [](bool given, const uiWindowPart& part) {
        return given && part.attributes && (part.attributes->mask & uiVwPosition);
    };
    // Half a caption is kept free at the edges. With a screen height of 1080, a status bar of 20
    // and a caption of 23 the status bar goes to 1080 - 20 - 11 = 1049; under a horizontal bar of
    // 30 the vertical one starts at 41.
    const int caption = win::GetSystemMetrics(win::SM_CYCAPTION);
    auto move = [&](uiView* view, int x, int y) {
        uiViewAttrs place{};
        place.mask = uiVwPosition;
        place.x = static_cast<int16_t>(x);
        place.y = static_cast<int16_t>(y);
        _UIVWS(context, view, &place);
    };
    uiView* horizontal = window->kind_views[4];
    if (uiView* status = window->kind_views[5]; status && !position_given(ext & uiWnExtStatusClass, a.statusclass))
        move(status, 0, screen_height() - status->height - caption / 2);
    if (uiView* vertical = window->kind_views[3];
        vertical && !position_given(ext & uiWnExtVerticalToolbarClass, a.vtaclass))
        move(vertical, 0, (horizontal ? horizontal->height : 0) + caption / 2);
}

/// A window's view given no class is a drawn view, with the generic attributes given; class attributes
/// without their class mean nothing.
uiWindowPart without_class(yvContext* context, const uiWindowPart* part) {
    return uiWindowPart{_UIDNVC(context), part ? part->attributes : nullptr, nullptr};
}

/// The bar's own part, given through the window's attributes for a client-chosen class.
const uiWindowPart* part_if(bool given, const uiWindowPart& part) {
    return given ? &part : nullptr;
}

// Makes the horizontal toolbar, the status bar and the vertical toolbar, in that order, and stores
// each in its fixed slot. A view made before a failure stays in place, to be freed with the
// window.
uiStatus create_frame_bars(yvContext* context, uiWindow* window, const uiWindowAttrs& a) {
    const uint32_t ext = (a.mask & uiWnExtension) ? a.extension_mask : 0;
    struct Bar {
        uint16_t type;
        int slot;
        uint16_t node_kind;
        const uiWindowPart* part;
    };
    const Bar bars[] = {
        {window->hta_type, 4, uiKindHorizontalFrameBar, part_if(ext & uiWnExtHorizontalToolbarClass, a.htaclass)},
        {window->status_type, 5, uiKindStatusBar, part_if(ext & uiWnExtStatusClass, a.statusclass)},
        {window->vta_type, 3, uiKindVerticalFrameBar, part_if(ext & uiWnExtVerticalToolbarClass, a.vtaclass)},
    };
    // A bar is a drawn view unless a class is given. The root frame's bars float when documents are
    // top-level windows, each in a window of its own.
    const bool floating = window->kind == uiWindowRootFrame && top_level_documents(app_of(context));
    for (const Bar& bar : bars) {
        // Any other type means no such bar, and its slot stays null; users of kind_views must test
        // for that.
        if (bar.type != 2) continue;
        // Declared outside the condition below because part may point at it until create_node has
        // returned.
        uiWindowPart drawn{};
        const uiWindowPart* part = bar.part;
        if (!part || !part->view_class) {
            drawn = without_class(context, part);
            part = &drawn;
        }
        uiView* view = create_node(context, window, part, bar.node_kind);
        if (!view) return uiModalStackFull;
        view->flags |= view_flag::frame_bar;
        window->kind_views[bar.slot] = view;
    }
    // Runs after all bars exist, since the vertical toolbar's place depends on the height of the
    // horizontal one.
    if (floating) place_floating_bars(context, window, a);
    return uiOk;
}

// Builds the window's tree of views: a top view, then scroll bars, frame bars and content as its
// children. The content comes last so that finished scroll bars can be tied to it. On an error the
// caller frees the whole window, so nothing is undone here.
uiStatus create_views(yvContext* context, uiWindow* window, const uiWindowAttrs& a) {
    window->top_view = _UIVWZNEW(context, window, nullptr, nullptr, nullptr);
    if (!window->top_view) return uiNoMemory;
    // The top view has no native window of its own; it shares the window's, and create_node gives
    // the same one to children that come without.
    window->top_view->native_window = window->native_window;
    window->top_view->flags |= view_flag::created;
    // A root frame gets frame bars only. Its slots 0 to 2, for content and scroll bars, stay null.
    if (window->kind == uiWindowRootFrame) return create_frame_bars(context, window, a);
    // Scroll bars, the vertical first: type 2 the toolkit's own, type 3 of the client's class, else a drawn view.
    struct Scroll {
        uint16_t type;
        int slot;
        uint16_t node_kind;
        const uiWindowPart* part;
    };
    const Scroll scrolls[] = {
        {window->vsa_type, 1, uiKindVerticalScrollBar, part_if(a.mask & uiWnVerticalScrollClass, a.vsaclass)},
        {window->hsa_type, 2, uiKindHorizontalScrollBar, part_if(a.mask & uiWnHorizontalScrollClass, a.hsaclass)},
    };
    for (const Scroll& scroll : scrolls) {
        // Other types make no scroll bar, and the slot stays null.
        if (scroll.type != 2 && scroll.type != 3) continue;
        // Type 2 is the toolkit's own scroll bar, oriented for its side and reversed in a right-to-left window.
        uiSbAttrs bar{};
        bar.mask = uiSbHorizontal | uiSbReverseDir;
        bar.horizontal = scroll.node_kind == uiKindHorizontalScrollBar ? 1 : 0;
        // Only the horizontal bar follows the reading direction; a vertical one runs the same way
        // in both.
        bar.reversedir = bar.horizontal && window->direction == uiOrderRightToLeft ? 1 : 0;
        const uiWindowPart own{_UISBVC(context), nullptr, &bar};
        // Prepared for type 3. Generic attributes given without a class are still used, on a drawn
        // view.
        const uiWindowPart drawn =
            scroll.part && scroll.part->view_class ? *scroll.part : without_class(context, scroll.part);
        uiView* view = create_node(context, window, scroll.type == 3 ? &drawn : &own, scroll.node_kind);
        if (!view) return scroll.type == 2 ? uiFailed : uiModalStackFull;
        window->kind_views[scroll.slot] = view;
    }
    if (uiStatus status = create_frame_bars(context, window, a)) return status;
    // The content view is a drawn view unless a class is given.
    uiWindowPart content_part{};
    if (a.mask & uiWnContent) content_part = a.content;
    if (!content_part.view_class) content_part = without_class(context, &content_part);
    // The attributes are copied before the window's colours are filled in, so the client's own
    // structure is not changed. Colours that the client gave for the content stand.
    uiViewAttrs content_attrs{};
    if (content_part.attributes) content_attrs = *content_part.attributes;
    if (!(content_attrs.mask & uiVwFgColor)) {
        content_attrs.mask |= uiVwFgColor;
        content_attrs.fgcolor = window->fgcolor;
    }
    if (!(content_attrs.mask & uiVwBgColor)) {
        content_attrs.mask |= uiVwBgColor;
        content_attrs.bgcolor = window->bgcolor;
    }
    content_part.attributes = &content_attrs;
    // A drawn content view scrolls with the window's own scroll bars unless its attributes say otherwise.
    uiDnAttrs drawn{};
    // Type 3 bars do not count: they belong to a class of the client's choosing, and scrolling is
    // then left to the client.
    const bool own_bars = window->vsa_type == 2 || window->hsa_type == 2;
    if (content_part.view_class == _UIDNVC(context) && own_bars) {
        // The client's drawn attributes are the starting point, and only the scrolling is added if
        // they do not mention it. The changed copy is local, like content_attrs, and is used only
        // while create_node runs.
        if (content_part.class_attributes) drawn = *static_cast<const uiDnAttrs*>(content_part.class_attributes);
        if (!(drawn.mask & uiDnAutoScrolled)) {
            drawn.mask |= uiDnAutoScrolled;
            drawn.autoscrolled = 1;
        }
        content_part.class_attributes = &drawn;
    }
    uiView* content = create_node(context, window, &content_part, uiKindContent);
    if (!content) return uiModalStackFull;
    // Set again on the finished view, so the colours hold even if the class's create did not take
    // them from the attributes.
    content->fgcolor = content_attrs.fgcolor;
    content->bgcolor = content_attrs.bgcolor;
    window->kind_views[0] = content;
    // A content class that scrolls gets the window's own bar of that direction as its scroll bar.
    const uint16_t content_scrolls = content->view_class ? content->view_class->flags : 0;
    const struct {
        uint16_t type;
        uiView* bar;
        uint16_t option;
    } ties[] = {{window->hsa_type, window->kind_views[2], uiClassScrollsHorizontally},
                {window->vsa_type, window->kind_views[1], uiClassScrollsVertically}};
    for (const auto& tie : ties) {
        // Three conditions must hold: the bar is the toolkit's own, it exists, and the content's
        // class scrolls in that direction. Otherwise the bar is left without a scrollee.
        if (tie.type != 2 || !tie.bar || !(content_scrolls & tie.option)) continue;
        uiSbAttrs scrollee{};
        scrollee.mask = uiSbScrollee;
        scrollee.scrollee = content;
        if (_UISBS(context, tie.bar, &scrollee)) return uiFailed;
    }
    return uiOk;
}

/// The content size of a new window: as given, else as its content view's attributes say, else as the content
/// view asks when offered the default size (a class that does not answer leaves the default).
void initial_layout(yvContext* context, uiWindow* window, const uiWindowAttrs& a) {
    // Decides the first size, passes it to the native window and arranges the views. The sources
    // are tried in order, and the first that applies wins.
    const uiViewAttrs* c = (a.mask & uiWnContent) ? a.content.attributes : nullptr;
    // Nothing to do in this case: apply_attributes has already stored the size given. An outer
    // size is preferred to an inner one when the content's attributes hold both.
    if (a.mask & uiWnSize) {
    } else if (c && (c->mask & uiVwOuterSize)) {
        window->width = c->outerwd;
        window->height = c->outerht;
    } else if (c && (c->mask & uiVwInnerSize)) {
        window->width = c->innerwd;
        window->height = c->innerht;
    } else if (uiView* content = window->kind_views[0]) {
        // The default size is offered, and the view's answer is used only if both its numbers are
        // above 0. An answer of 300 by 0 leaves the default as it was.
        uiViewGeometry geometry{};
        geometry.width = window->width;
        geometry.height = window->height;
        _UIVWGR(context, content, &geometry);
        if (geometry.answer[0] > 0 && geometry.answer[1] > 0) {
            window->width = geometry.answer[0];
            window->height = geometry.answer[1];
        }
    }
    window->requested_width = window->width;
    window->requested_height = window->height;
    // Without a native window of its own there is nothing to size or arrange, but the record's
    // sizes are already set.
    if (!has_own_native(window)) return;
    // The extents of the frame come first, because the native size is the content size plus the
    // frame around it; layout then works within the result.
    compute_frame_extents(context, window);
    set_native_size(context, window);
    layout(context, window);
    for (uiView* view : window->kind_views)
        if (view) _UIEZENQUEUERESIZE(context, view);
}

// Makes the native window that suits the kind: the frame, an MDI child, or a top-level or owned
// window. The record goes along as the creation parameter, so the window procedures can have it
// from the first messages on. What fails here is cleaned up by free_record.
uiStatus create_native(yvContext* context, App* app, uiWindow* window) {
    const bool sdi = top_level_documents(app);
    WindowSystemState* ws = window_system_of(context);
    const std::string title = layer_text(context, string_view_of(window->title), window->title.charset);
    if (window->kind == uiWindowRootFrame && sdi) {
        // The desktop stands in for the frame, so the root record has a handle though no window
        // was created for it. Such a window has no title, styles or system menu to set up.
        window->native_window = win::GetDesktopWindow();
        return uiOk;
    }
    if (!register_window_classes()) return uiFailed;
    // Turns the -32768 that init_record stores for a document in the frame into the system's own
    // default placement.
    const int x = window->x == static_cast<int16_t>(0x8000) ? win::CW_USEDEFAULT : window->x;
    const int y = window->y == static_cast<int16_t>(0x8000) ? win::CW_USEDEFAULT : window->y;
    if (window->kind == uiWindowRootFrame) {
        window->native_window = win::CreateWindowEx(0, root_class_name, title.c_str(), styles_of(app, window), x, y,
                                                    window->width, window->height, 0, 0, 0, window);
        // The MDI client has to exist by the time the frame's creation returns. Without it no
        // document could be made, so that counts as a failure too.
        if (!window->native_window || !ws || !ws->mdi_client) return uiFailed;
    } else if (window->kind == uiWindowDocument && !sdi) {
        if (!ws || !ws->mdi_client) return uiFailed;
        // A document in the frame is made by asking the MDI client, not by creating the window
        // directly. The client then manages it, and free_record destroys it through the client as
        // well.
        win::MDICREATESTRUCT create{};
        create.szClass = mdi_document_class_name;
        create.szTitle = title.c_str();
        create.x = x;
        create.y = y;
        create.cx = window->width;
        create.cy = window->height;
        create.style = styles_of(app, window);
        create.lParam = reinterpret_cast<win::LPARAM>(window);
        window->native_window = static_cast<win::HWND>(
            win::SendMessage(ws->mdi_client, win::WM_MDICREATE, 0, reinterpret_cast<win::LPARAM>(&create)));
        if (!window->native_window) return uiFailed;
        // Counted only after the creation succeeded; free_record counts down again when it
        // destroys such a document.
        ++ws->documents;
    } else {
        const char* class_name = window->kind >= 3 ? modal_class_name : sdi_document_class_name;
        // In the frame, dialogs belong to the root frame and stay above it. With top-level
        // documents they start without an owner, and own_by_modal_owner may give them one when
        // they are shown.
        win::HWND owner = !sdi && app->root ? app->root->native_window : 0;
        window->native_window =
            win::CreateWindowEx(extended_styles_of(window), class_name, title.c_str(), styles_of(app, window), x, y,
                                window->width, window->height, owner, 0, 0, window);
        if (!window->native_window) return uiFailed;
    }
    // Links the native window to its record for later lookups. free_record clears the link before
    // the window is destroyed.
    if (uiStatus status = _UIZUTSETPARAMPROP(window->native_window, window)) return status;
    style_direction(window);
    trim_system_menu(window);
    return uiOk;
}

}  // namespace

// Handles an event taken from the queue before and after the window's callback sees it. Activation
// first brings up the menu bar and the focus, keys go to keyboard navigation, and a destroy event
// ends the life of the window. After a destroy event the caller must not use the pointer again.
void deliver_window_event(yvContext* context, uiWindow* window, uiEvent* event) {
    if (!window || !event) return;
    if (event->op == uiOpWindowActivated) {
        App* app = app_of(context);
        // While the application asks for it, an activation is dropped if the window has lost its
        // active state since the event was posted.
        if (!(window->flags & active) && app && (app->flags & app_flag::skip_stale_activation)) return;
        // A document in the frame brings its menu bar along.
        if (app && window->kind == uiWindowDocument && !top_level_documents(app))
            menus::window_activated(context, window);
        // A window without a focus owner is offered the focus. If no view takes it, a pending
        // focus request is dropped rather than left for later.
        if (app && window->kind != uiWindowRootFrame && !window->focus_owner) {
            _UIFSR(context, window);
            if (!window->focus_owner) app->pending_focus = nullptr;
        }
        restore_native_focus(context);
        if (WindowSystemState* ws = window_system_of(context)) ws->last_activated = window->native_window;
    }
    if (event->op == uiOpWindowKey && !(window->flags & destroy_delivered)) {
        // Keyboard navigation first, then the window's callback, then the window system.
        handle_window_key(context, window, event);
        return;
    }
    if (event->op != uiOpWindowDestroy) {
        // Once the destroy event has been delivered, the callback gets nothing more.
        if (!(window->flags & destroy_delivered)) _UIEDWN(context, window, event);
        // The callback may have ended the application, so it is looked up again before the held
        // press is replayed.
        if (event->op == uiOpWindowActivated && app_of(context)) replay_held_bar_press(context, window);
        return;
    }
    // A second destroy event does nothing. The flag is set before the callback runs, so the
    // destruction is not started again from within it.
    if (window->flags & destroy_delivered) return;
    window->flags |= destroy_delivered;
    // The callback runs while the window and its views are still whole, so the client can query
    // them one last time.
    _UIEDWN(context, window, event);
    // Its views see their destroy event too, before the records go with the window.
    destroy_views_of(context, window);
    free_record(context, window);
}

// Frees the windows from the newest to the oldest. free_record takes each out of the list, so
// last_window is read again in every round. The views get their destroy event, but the windows'
// own callbacks are not called.
void free_all_windows(yvContext* context) {
    App* app = app_of(context);
    while (app && app->last_window) {
        // Views whose class keeps a record of its own free it with their destroy event.
        destroy_views_of(context, app->last_window);
        free_record(context, app->last_window);
    }
}

}  // namespace viewkit

using namespace viewkit;
using namespace viewkit::window_flag;

// Makes a window in a fixed sequence: record and defaults, the client's attributes, the native
// window, the views, the menu, and the first layout. Any failure frees what exists and returns
// null. The finished window is hidden until _UIWNSH shows it.
VIEWKIT_API uiWindow* _UIWNC(yvContext* context, uiWindowAttrs* attributes) {
    App* app = app_of(context);
    // The queues must exist already, because the created event is posted along the way.
    if (!app || !app->queues) return nullptr;
    // A copy, because _UIWNSU strips its masks and the caller's attributes should stay as given.
    // Null attributes make a document with all the defaults.
    uiWindowAttrs copy{};
    if (attributes) copy = *attributes;
    const uint16_t kind = (copy.mask & uiWnType) ? copy.type : static_cast<uint16_t>(uiWindowDocument);
    if (kind < uiWindowRootFrame || kind > 6) return nullptr;
    // There can be one root frame at a time.
    if (kind == uiWindowRootFrame && app->root) return nullptr;
    uiWindow* window = heap_new<uiWindow>(context);
    if (!window) return nullptr;
    // Linked before the first step that can fail, as free_record expects to find the window in the
    // list.
    link_window(app, window);
    auto fail = [&]() -> uiWindow* {
        free_record(context, window);
        return nullptr;
    };
    if (init_record(context, app, window, kind)) return fail();
    // Posted before the views are made, so it stands in the queue ahead of their own created
    // events.
    if (post_window(context, queue_first, window, uiOpWindowCreated)) return fail();
    _UIWNSU(context, kind, &copy);
    if (apply_attributes(context, window, copy, true)) return fail();
    if (create_native(context, app, window)) return fail();
    // Set before the views are made, so code that runs for them already finds the root frame.
    if (kind == uiWindowRootFrame) app->root = window;
    if (create_views(context, window, copy)) {
        if (kind == uiWindowRootFrame) app->root = nullptr;
        return fail();
    }
    // A menu given for another kind is passed over; those kinds have mostly lost the bit in
    // drop_for_kind already.
    if ((copy.mask & uiWnMenu) && kind == uiWindowDocument && menus::set_window_menu(context, window, &copy.menu))
        return fail();
    window->cursor_handle = cursor_for_name(context, string_view_of(window->cursor));
    // Needs the finished views, since the content view may be asked for its size.
    initial_layout(context, window, copy);
    return window;
}

// The first half of destruction: hides the window, marks its views and posts the destroy event to
// the deferred queue. The record stays valid until deliver_window_event gets that event, so code
// still running on the window's behalf can finish.
VIEWKIT_API uiStatus _UIWND(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !window_of_app(app, window)) return uiMissing;
    // The root frame cannot be destroyed this way; it goes when the window system stops. A second
    // call for the same window is refused as well.
    if (window->kind == uiWindowRootFrame || (window->flags & being_destroyed)) return uiWrongState;
    if (uiStatus status = _UIWNHI(context, window)) return status;
    for (uiView* view : window->kind_views)
        if (view) view->flags |= view_flag::being_destroyed;
    if (uiStatus status = post_window(context, queue_deferred, window, uiOpWindowDestroy)) return status;
    // Marked only after the event is in the queue, so a failed post does not leave a window that
    // counts as dying but never gets its event.
    window->flags |= being_destroyed;
    return uiOk;
}

// Answers 1 between _UIWND and the delivery of the destroy event. After that the record is gone
// and the pointer must not be passed.
VIEWKIT_API int _UIWNID(yvContext*, uiWindow* window) {
    return window && (window->flags & being_destroyed) ? 1 : 0;
}

namespace {
bool document_in_frame(const App* app, const uiWindow* window) {
    return window->kind == uiWindowDocument && !top_level_documents(app);
}

// _UIWNSH asks this to keep a modeless document from being raised over a document that runs
// modally.
bool document_on_modal_stack(const App* app) {
    for (std::size_t i = 0; i < app->modal_depth; ++i)
        if (app->modal_stack[i]->kind == uiWindowDocument) return true;
    return false;
}

/// The window that a modal window comes up over: the modal window on top, else the active window, else the root
/// frame; null when none of them is shown with a native window of its own.
uiWindow* modal_owner(App* app, const uiWindow* window) {
    // Tried from left to right. Windows that are hidden, being destroyed or without a native
    // window of their own are skipped, as is the window itself.
    uiWindow* candidates[] = {app->modal_depth ? app->modal_stack[app->modal_depth - 1] : nullptr, app->active,
                              app->root};
    for (uiWindow* candidate : candidates)
        if (candidate && candidate != window && (candidate->flags & shown) && !(candidate->flags & being_destroyed) &&
            has_own_native(candidate))
            return candidate;
    return nullptr;
}

/// A modal window of its own on the desktop is a dialog of the window it comes up over: owned by it, so that the
/// desktop keeps it above that window and gives it the keyboard, and, unless its client placed it, centred over it.
void own_by_modal_owner(App* app, uiWindow* window) {
    // With no suitable window to come up over, the owner from creation and the present place are
    // both kept.
    uiWindow* owner = modal_owner(app, window);
    if (!owner) return;
    win::SetWindowLong(window->native_window, win::GWL_HWNDPARENT, owner->native_window);
    win::RECT over{}, own{};
    // Centring is dropped when the client placed the window or when either rectangle cannot be
    // read; the new owner stays in both cases.
    if (window->position_given || !win::GetWindowRect(owner->native_window, &over) ||
        !win::GetWindowRect(window->native_window, &own))
        return;
    const int width = own.right - own.left, height = own.bottom - own.top;
    // Over an owner from 100 to 900, a window 400 wide goes to 100 + (800 - 400) / 2 = 300. The
    // result is kept on the screen, and the inner maximum keeps the upper limit from falling below
    // 0 for a window wider than the screen, which std::clamp does not allow.
    const int x =
        std::clamp<int>(over.left + (over.right - over.left - width) / 2, 0, std::max(0, screen_width() - width));
    const int y =
        std::clamp<int>(over.top + (over.bottom - over.top - height) / 2, 0, std::max(0, screen_height() - height));
    win::SetWindowPos(window->native_window, 0, x, y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

/// A modal window that goes down belongs again to what it was made with, so that it goes with no other window.
void release_modal_owner(const App* app, uiWindow* window) {
    win::SetWindowLong(window->native_window, win::GWL_HWNDPARENT, creation_owner(app, window));
}

// Slots 3 to 5 are the frame bars. The mapped flag has to be read before the call that maps the
// bar, so the caller learns whether the layout really changed.
void map_bars(yvContext* context, uiWindow* window, bool* out_bar_came_up) {
    for (int slot = 3; slot < 6; ++slot) {
        uiView* bar = window->kind_views[slot];
        if (!bar) continue;
        if (!(bar->flags & view_flag::mapped)) *out_bar_came_up = true;
        _UIVWMT(context, bar);
    }
}
}  // namespace

// Shows a window and enters it in the modal state where needed. The order is: refuse if the stack
// is full, choose the owner, show and raise natively, disable the others, then post the event and
// map the views. Showing a window already shown does nothing.
VIEWKIT_API uiStatus _UIWNSH(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !window) return uiMissing;
    if (window->flags & shown) return uiOk;
    const bool modal = is_modal(window);
    // A full modal stack refuses the window before anything of it shows.
    if (modal && app->modal_depth >= modal_stack_capacity) return uiModalStackFull;
    WindowSystemState* ws = window_system_of(context);
    // Remembered only while no modal window is up, so a chain of dialogs leads back to the window
    // that was active before the first of them. _UIWNHI activates it again.
    if (ws && app->modal_depth == 0) ws->previous_active = window->kind == uiWindowDocument ? nullptr : app->active;
    if (has_own_native(window)) {
        // restored_while_hidden marks a document that _UIWNHI took out of its maximized state just
        // to hide it, so it comes back maximized.
        const bool as_maximized = window->flags & (maximized | restored_while_hidden);
        int command = (window->flags & iconified) ? win::SW_SHOWMINIMIZED
                      : as_maximized              ? win::SW_SHOWMAXIMIZED
                      : window->kind == 6         ? win::SW_SHOWNOACTIVATE
                                                  : win::SW_SHOWNORMAL;
        if (window->kind == uiWindowDocument && top_level_documents(app)) menus::window_shown(context, window);
        // The owner is set while the window is still hidden, so it appears at its final place and
        // above its owner.
        if (modal && !document_in_frame(app, window) && window->kind != uiWindowRootFrame)
            own_by_modal_owner(app, window);
        win::ShowWindow(window->native_window, command);
        if (document_in_frame(app, window)) {
            // A modeless document is shown but not raised while another document is on the modal
            // stack.
            if (modal || !document_on_modal_stack(app)) {
                // Raising tells the other applications of the document's colours, changed or not.
                if (ws) ws->raising = true;
                win::BringWindowToTop(window->native_window);
                if (ws && ws->mdi_client)
                    win::SendMessage(ws->mdi_client, win::WM_MDIACTIVATE, window->native_window, 0);
                // The state is looked up again, because raising sends messages that run other
                // code.
                if ((ws = window_system_of(context))) ws->raising = false;
            }
            window->flags &= ~restored_while_hidden;
        }
    }
    if (modal) {
        // The other windows are disabled before this one goes on the stack. There is room for it,
        // as the capacity was tested at the start.
        disable_others(context, window);
        app->modal_stack[app->modal_depth++] = window;
    }
    window->flags |= shown;
    if (!(window->kind == uiWindowDocument && top_level_documents(app))) menus::window_shown(context, window);
    if (uiStatus status = post_window(context, queue_first, window, uiOpWindowShown)) return status;
    // Content and scroll bars are mapped here; the bars follow in map_bars. A root frame has no
    // views in these three slots.
    if (window->kind != uiWindowRootFrame)
        for (int slot = 0; slot < 3; ++slot)
            if (window->kind_views[slot]) _UIVWMP(context, window->kind_views[slot]);
    bool bar_came_up = false;
    map_bars(context, window, &bar_came_up);
    // The views need to move only if a bar has newly taken room.
    if (bar_came_up) layout(context, window);
    // A modeless window that comes up under a modal one is shut out at once.
    if (!modal && app->modal_depth > 0 && has_own_native(window)) {
        win::EnableWindow(window->native_window, win::FALSE);
        window->flags &= ~enabled;
    }
    return uiOk;
}

// Hides a window and undoes what _UIWNSH did: it leaves the modal stack, gives up its owner,
// passes activation on and unmaps its views. Hiding a window already hidden does nothing, which
// lets _UIWND call it without asking.
VIEWKIT_API uiStatus _UIWNHI(yvContext* context, uiWindow* window) {
    App* app = app_of(context);
    if (!app || !window) return uiMissing;
    if (!(window->flags & shown)) return uiOk;
    // Cleared before anything else, so a nested call for the same window returns at once.
    window->flags &= ~shown;
    menus::window_hidden(context, window);
    if (uiStatus status = post_window(context, queue_first, window, uiOpWindowHidden)) return status;
    WindowSystemState* ws = window_system_of(context);
    for (std::size_t i = 0; i < app->modal_depth; ++i) {
        if (app->modal_stack[i] != window) continue;
        // Modal windows above this one go down first, from the top.
        while (app->modal_depth > i + 1) _UIWNHI(context, app->modal_stack[app->modal_depth - 1]);
        // The calls above have removed what lay higher. With A, B, C on the stack, hiding B first
        // hides C and then leaves only A.
        app->modal_depth = i;
        // Ends the loops that were started for this window, so that the call which ran it modally
        // can return.
        if (window->flags & running_modally) {
            stop_loops_to(context, window);
            window->flags &= ~running_modally;
        }
        enable_after_modal(context, true);
        break;
    }
    if (has_own_native(window)) {
        // A maximized document is restored before it is hidden, and the flag keeps the fact for
        // the next _UIWNSH. The record's own maximized flag is not the place for it, since the
        // client did not change that.
        if (document_in_frame(app, window) && win::IsZoomed(window->native_window)) {
            show_as(window, win::SW_RESTORE);
            window->flags |= restored_while_hidden;
        }
        win::ShowWindow(window->native_window, win::SW_HIDE);
        // Follows the native hiding, so the owner changes only when the window can no longer be
        // seen.
        if (is_modal(window) && !document_in_frame(app, window) && window->kind != uiWindowRootFrame)
            release_modal_owner(app, window);
        if (document_in_frame(app, window) && ws && ws->mdi_client) {
            // The next shown document takes over as the frame's active one.
            for (uiWindow* w = app->last_window; w; w = w->previous)
                if (w != window && w->kind == uiWindowDocument && (w->flags & shown) && has_own_native(w)) {
                    win::SendMessage(ws->mdi_client, win::WM_MDIACTIVATE, w->native_window, 0);
                    break;
                }
        }
    }
    // Gives activation back to the window noted by _UIWNSH, once the last modal window is down.
    // The stored pointer is checked against the window list first, because that window may have
    // gone in the meantime.
    if (ws && app->modal_depth == 0 && app->active == window && ws->previous_active &&
        window_of_app(app, ws->previous_active) && !(ws->previous_active->flags & being_destroyed) &&
        has_own_native(ws->previous_active)) {
        win::SetActiveWindow(ws->previous_active->native_window);
        ws->previous_active = nullptr;
    }
    if (window->kind != uiWindowRootFrame)
        for (int slot = 0; slot < 3; ++slot)
            if (window->kind_views[slot]) _UIVWUN(context, window->kind_views[slot]);
    bool bar_was_up = false;
    for (int slot = 3; slot < 6; ++slot)
        if (uiView* bar = window->kind_views[slot]) {
            // Noted before the bar is unmapped, for the same reason as in map_bars.
            if (bar->flags & view_flag::mapped) bar_was_up = true;
            _UIVWUT(context, bar);
        }
    if (bar_was_up) layout(context, window);
    return uiOk;
}

// Raising a hidden window, or one without a native window of its own, is a success that does
// nothing.
VIEWKIT_API uiStatus _UIWNRA(yvContext* context, uiWindow* window) {
    if (!window || !(window->flags & shown) || !has_own_native(window)) return uiOk;
    if (window->flags & iconified) win::ShowWindow(window->native_window, win::SW_RESTORE);
    win::BringWindowToTop(window->native_window);
    App* app = app_of(context);
    // A document is raised only among its siblings in the frame, so the frame itself must come to
    // the top as well.
    if (app && document_in_frame(app, window) && app->root && has_own_native(app->root))
        win::BringWindowToTop(app->root->native_window);
    return uiOk;
}

// Edits the caller's attributes in place and returns the remaining mask. The extension mask is
// read only when its bit says that it was filled in.
VIEWKIT_API uint32_t _UIWNU(yvContext*, uiWindowAttrs* attributes) {
    if (!attributes) return 0;
    attributes->mask &= ~never_applied;
    if (attributes->mask & uiWnExtension) attributes->extension_mask &= ~never_applied_ext;
    return attributes->mask;
}

// Strips first what applies to no window and then what has no meaning for this kind. _UIWNC and
// _UIWNS run it on their copies before applying anything.
VIEWKIT_API uint32_t _UIWNSU(yvContext* context, uint16_t kind, uiWindowAttrs* attributes) {
    if (!attributes) return 0;
    _UIWNU(context, attributes);
    drop_for_kind(kind, attributes->mask, attributes->extension_mask);
    return attributes->mask;
}

// Changes an existing window: strips a copy of the attributes, stores them in the record, then
// brings the native window into line and sets the menu last. If storing fails, the native window
// is not touched.
VIEWKIT_API uiStatus _UIWNS(yvContext* context, uiWindow* window, uiWindowAttrs* attributes) {
    App* app = app_of(context);
    if (!app || !window) return uiMissing;
    if (!attributes) return uiMissing;
    uiWindowAttrs copy = *attributes;
    // Must be read before apply_attributes, which may change the flag; apply_native needs the old
    // state to decide whether to restore.
    const bool was_maximized = window->flags & maximized;
    const bool title_given = copy.mask & uiWnTitle;
    _UIWNSU(context, window->kind, &copy);
    if (uiStatus status = apply_attributes(context, window, copy, false)) return status;
    apply_native(context, window, copy, was_maximized);
    if (copy.mask & uiWnMenu)
        if (uiStatus status = _UIWNSM(context, window, &copy.menu)) return status;
    // The document lists of the bars show the new title.
    if (title_given && window->kind == uiWindowDocument && (window->flags & shown)) menus::documents_changed(context);
    // A hidden window is not shown maximized or restored now, so its views are told through queued
    // resizes that their size will change.
    if (!(window->flags & shown) && was_maximized != static_cast<bool>(window->flags & maximized))
        for (uiView* view : window->kind_views)
            if (view) _UIEZENQUEUERESIZE(context, view);
    return uiOk;
}

// Fills the fields selected by the mask. The strings and the menu come first because they can
// fail; the plain values are written only after all copies succeeded. The caller frees the copies
// with _UIWNF and the same mask.
VIEWKIT_API uiStatus _UIWNG(yvContext* context, uiWindow* window, uiWindowAttrs* a) {
    if (!app_of(context) || !window || !a) return uiMissing;
    const uint32_t mask = a->mask;
    const uint32_t ext = (mask & uiWnExtension) ? a->extension_mask : 0;
    // Lists the copies made so far, so an error frees exactly those. Five is enough: background
    // pattern, cursor, icon name, icon image and title.
    uiString* exported[5] = {};
    int count = 0;
    auto export_string = [&](uint32_t bit, uiString* to, const uiString& from) -> uiStatus {
        if (!(mask & bit)) return uiOk;
        uiStatus status = _UIZUTSTRINGEXPORT(context, to, &from);
        if (!status) exported[count++] = to;
        return status;
    };
    uiStatus status = export_string(uiWnBgPattern, &a->bgpattern, window->bgpattern);
    if (!status) status = export_string(uiWnCursor, &a->cursor, window->cursor);
    if (!status) status = export_string(uiWnIcon, &a->iconname, window->icon_name);
    if (!status) status = export_string(uiWnIcon, &a->iconimage, window->icon_image);
    if (!status) status = export_string(uiWnTitle, &a->title, window->title);
    if (status) {
        while (count) _UIZUTSTRINGFREECLIENT(context, exported[--count]);
        return status;
    }
    auto flag = [&](uint32_t f) -> uint16_t { return (window->flags & f) ? 1 : 0; };
    if (mask & uiWnMenu)
        if (uiStatus menu_status = menus::get_window_menu(context, window, &a->menu)) {
            while (count) _UIZUTSTRINGFREECLIENT(context, exported[--count]);
            return menu_status;
        }
    if (mask & uiWnCallback) {
        a->callback = window->callback;
        a->userdata = window->user_data;
    }
    if (mask & uiWnType) a->type = window->kind;
    if (mask & uiWnModality) a->modality = window->modality;
    if (mask & uiWnMouseRelative) a->mouserelative = 0;
    if (mask & uiWnPosition) {
        a->x = window->x;
        a->y = window->y;
    }
    // This is the size held in the record, which is the size of the content without the frame.
    if (mask & uiWnSize) {
        a->wd = window->width;
        a->ht = window->height;
    }
    if (mask & uiWnMinimum) {
        a->minwd = window->min_width;
        a->minht = window->min_height;
    }
    if (mask & uiWnMaximum) {
        a->maxwd = window->max_width;
        a->maxht = window->max_height;
    }
    if (mask & uiWnIncrements) {
        a->incwd = window->increment_width;
        a->incht = window->increment_height;
    }
    if (mask & uiWnFgColor) a->fgcolor = window->fgcolor;
    if (mask & uiWnBgColor) a->bgcolor = window->bgcolor;
    if (mask & uiWnCanResize) a->canresize = flag(can_resize);
    if (mask & uiWnCanClose) a->canclose = flag(can_close);
    if (mask & uiWnCanMove) a->canmove = flag(can_move);
    if (mask & uiWnCanMinimize) a->canminimize = flag(can_minimize);
    if (mask & uiWnCanMaximize) a->canmaximize = flag(can_maximize);
    if (mask & uiWnCanTitle) a->cantitle = flag(has_title);
    if (mask & uiWnAppMenu) a->appmenu = flag(app_menu);
    if (mask & uiWnNavigation) a->navigation = flag(navigation);
    if (mask & uiWnColormap) a->colormap = window->colormap;
    if (mask & uiWnColormapRedraw) a->colormapredraw = flag(colormap_redraw);
    if (mask & uiWnVerticalScrollType) a->vsatype = window->vsa_type;
    if (mask & uiWnHorizontalScrollType) a->hsatype = window->hsa_type;
    if (ext & uiWnExtVerticalToolbarType) a->vtatype = window->vta_type;
    if (ext & uiWnExtHorizontalToolbarType) a->htatype = window->hta_type;
    if (ext & uiWnExtStatusType) a->statustype = window->status_type;
    if (ext & uiWnExtMaximized) a->maximized = flag(maximized);
    if (ext & uiWnExtIconified) a->iconified = flag(iconified);
    if (ext & uiWnExtDirection) a->direction = window->direction;
    if (ext & uiWnExtDirChange) a->dirchange = window->dirchange;
    if (ext & uiWnExtUse3D) a->use3D = flag(use_3d);
    return uiOk;
}

// Frees the copies that _UIWNG made. The mask must still be the one used for that call, as it
// alone tells which strings and whether a menu were filled in.
VIEWKIT_API void _UIWNF(yvContext* context, uiWindowAttrs* a) {
    if (!a) return;
    if (a->mask & uiWnTitle) _UIZUTSTRINGFREECLIENT(context, &a->title);
    if (a->mask & uiWnIcon) {
        _UIZUTSTRINGFREECLIENT(context, &a->iconname);
        _UIZUTSTRINGFREECLIENT(context, &a->iconimage);
    }
    if (a->mask & uiWnCursor) _UIZUTSTRINGFREECLIENT(context, &a->cursor);
    if (a->mask & uiWnBgPattern) _UIZUTSTRINGFREECLIENT(context, &a->bgpattern);
    if (a->mask & uiWnMenu) _UIMNF(context, &a->menu);
}

namespace {
uiView* kind_view(yvContext* context, uiWindow* window, int index) {
    // A null window stands for the root frame when documents are top-level windows, matching the
    // null that _UIWSGR gives then. Otherwise null leads to null.
    if (!window) {
        App* app = app_of(context);
        if (!app || !(app->flags & app_flag::top_level_documents) || !app->root) return nullptr;
        window = app->root;
    }
    // The slots are 0 content, 1 vertical scroll bar, 2 horizontal scroll bar, 3 vertical toolbar,
    // 4 horizontal toolbar and 5 status bar. The result is null when the window has no such view.
    return window->kind_views[index];
}
}  // namespace

VIEWKIT_API uiView* _UIWNGC(yvContext* context, uiWindow* window) {
    return kind_view(context, window, 0);
}
VIEWKIT_API uiView* _UIWNGV(yvContext* context, uiWindow* window) {
    return kind_view(context, window, 1);
}
VIEWKIT_API uiView* _UIWNGH(yvContext* context, uiWindow* window) {
    return kind_view(context, window, 2);
}
VIEWKIT_API uiView* _UIWNGVT(yvContext* context, uiWindow* window) {
    return kind_view(context, window, 3);
}
VIEWKIT_API uiView* _UIWNGHT(yvContext* context, uiWindow* window) {
    return kind_view(context, window, 4);
}
VIEWKIT_API uiView* _UIWNGST(yvContext* context, uiWindow* window) {
    return kind_view(context, window, 5);
}
VIEWKIT_API uiColormap* _UIWNGP(yvContext*, uiWindow* window) {
    return window ? window->colormap : nullptr;
}
VIEWKIT_API yvContext* _UIWNGCN(yvContext*, uiWindow* window) {
    return window ? window->context : nullptr;
}
// For the root frame of an application with top-level documents this is the desktop's window, so
// callers must not treat it as one they own.
VIEWKIT_API uiNativeWindow _UI0MGWH(yvContext*, uiWindow* window) {
    return window ? window->native_window : 0;
}
VIEWKIT_API uiNativeWindow _UI0MGVH(yvContext*, uiView* view) {
    return view ? view->native_window : 0;
}

namespace {
// Each out pointer may be null and is then skipped. Only the fourth value depends on the system;
// the others are the constants 0, 0, 1 and 0.
uiStatus scroll_bar_query(int metric, int16_t* a, int16_t* b, int16_t* c, int16_t* d, int16_t* e) {
    if (a) *a = 0;
    if (b) *b = 0;
    if (c) *c = 1;
    if (d) *d = static_cast<int16_t>(win::GetSystemMetrics(metric));
    if (e) *e = 0;
    return uiOk;
}
}  // namespace

// Asks for the height of a horizontal bar, the same measure that apply_attributes takes off the
// largest content height. The vertical query below asks for the width.
VIEWKIT_API uiStatus _UIWNQH(yvContext*, int16_t* a, int16_t* b, int16_t* c, int16_t* d, int16_t* e) {
    return scroll_bar_query(win::SM_CYHSCROLL, a, b, c, d, e);
}
VIEWKIT_API uiStatus _UIWNQV(yvContext*, int16_t* a, int16_t* b, int16_t* c, int16_t* d, int16_t* e) {
    return scroll_bar_query(win::SM_CXVSCROLL, a, b, c, d, e);
}
