// Menus: menu records, the menu bar in the non-client area, drop-down and pop-up menus in windows of
// their own, the modal menu loop for mouse and keyboard (mnemonics, WM_MENUCHAR, owner-drawn items), and
// accelerator tables.
#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cctype>

#include "qt/host.h"
#include "qt/render.h"
#include "qt/style.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {

namespace {

// Holds menus and accelerator tables under small number handles and runs menus on the screen.
// menu_bar_mouse, menu_keyboard and TrackPopupMenu each fill a MenuLoop, open the first level and
// call run_loop, which reads messages itself until a command is chosen or the menus are dismissed.
// Each open level is a window whose extra bytes tell popup_proc what to draw, so
// register_menu_class must run before any opens. Layouts are worked out anew for drawing,
// hit-testing and placing, and a chosen id comes back to the caller, which posts or returns it.
struct MenuItem {
    UINT flags = 0;
    UINT id = 0;
    HMENU popup = 0;
    std::string text;
    std::uintptr_t data = 0;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

// Slot 0 stays empty, so that handle 0 means no menu. Each Menu has its own allocation, so a Menu
// pointer survives growth of the table, though not the destruction of that menu.
std::vector<std::unique_ptr<Menu>>& menus() {
    static auto* table = new std::vector<std::unique_ptr<Menu>>(1);
    return *table;
}

// As with menus, slot 0 is a filler that makes 0 an invalid handle.
std::vector<std::vector<ACCEL>>& accelerators() {
    static auto* table = new std::vector<std::vector<ACCEL>>(1);
    return *table;
}

// Gives null for 0, for a handle past the table and for a destroyed menu, so callers test the
// result instead of the handle.
Menu* menu(HMENU h) {
    auto& t = menus();
    return h && h < t.size() ? t[h].get() : nullptr;
}

HMENU new_menu(bool popup) {
    auto& t = menus();
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    // Reuses the first free slot, so an old handle kept after DestroyMenu may come to name another
    // menu.
    for (std::size_t i = 1; i < t.size(); ++i)
        if (!t[i]) {
            t[i] = std::move(m);
            return static_cast<HMENU>(i);
        }
    // Keeps handles below 0xFFF0, so they fit the 16-bit half of a message parameter that
    // menu_select and others put them in.
    if (t.size() >= 0xFFF0) return 0;
    t.push_back(std::move(m));
    return static_cast<HMENU>(t.size() - 1);
}

// Finds an item by command or position; with a command, searches drop-downs too.
MenuItem* find_item(HMENU h, UINT item, UINT flags, HMENU* owner = nullptr, int* index = nullptr) {
    Menu* m = menu(h);
    if (!m) return nullptr;
    // A position counts only within h itself and does not reach into drop-downs.
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return nullptr;
        if (owner) *owner = h;
        if (index) *index = static_cast<int>(item);
        return &m->items[item];
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        // A command search passes over separators and entries that open a drop-down. It goes depth
        // first in item order, so with a repeated id the first one met is found.
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            if (owner) *owner = h;
            if (index) *index = static_cast<int>(i);
            return &it;
        }
        if (it.flags & MF_POPUP)
            if (MenuItem* found = find_item(it.popup, item, flags, owner, index)) return found;
    }
    return nullptr;
}

// Builds an item from the arguments of AppendMenu and its relatives. MF_POPUP decides whether the
// number is a menu handle or a command id.
MenuItem make_item(UINT flags, std::uintptr_t id_or_popup, const char* text) {
    MenuItem it;
    // These flags say how to find or change an item and are not part of its lasting state.
    it.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP)
        it.popup = static_cast<HMENU>(id_or_popup);
    else
        it.id = static_cast<UINT>(id_or_popup);
    // For an owner-drawn item the text pointer is opaque data: it is handed back to the owner and
    // never read as a string.
    if (flags & MF_OWNERDRAW)
        it.data = reinterpret_cast<std::uintptr_t>(text);
    else if (text && !(flags & MF_SEPARATOR))
        it.text = text;
    // An item with nothing to show becomes a separator, so AppendMenu with flags 0 and a null text
    // adds a line.
    if (!text && !(flags & (MF_OWNERDRAW | MF_BITMAP))) it.flags |= MF_SEPARATOR;
    return it;
}

// The text up to the first tab; the rest belongs to shortcut_of. "&Close\tAlt+F4" splits into
// "&Close" and "Alt+F4".
QString label_of(const MenuItem& it) {
    QString text = QString::fromStdString(it.text);
    int tab = text.indexOf(QLatin1Char('\t'));
    return tab >= 0 ? text.left(tab) : text;
}

QString shortcut_of(const MenuItem& it) {
    QString text = QString::fromStdString(it.text);
    int tab = text.indexOf(QLatin1Char('\t'));
    return tab >= 0 ? text.mid(tab + 1) : QString();
}

// Finds the character after the first single ampersand, in lower case: "E&xit" gives x. A double
// ampersand is a literal one and is skipped, so "A && &B" gives b. Without a mnemonic the result
// is 0.
char32_t mnemonic_of(const std::string& text) {
    std::u32string t = utf8_to_u32(text);
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != U'&') continue;
        if (t[i + 1] == U'&') {
            ++i;
            continue;
        }
        return QChar::toLower(t[i + 1]);
    }
    return 0;
}

// Greyed items count as selectable: the highlight can rest on them, and choose is what refuses to
// run them.
bool selectable(const MenuItem& it) {
    return !(it.flags & MF_SEPARATOR);
}
bool enabled(const MenuItem& it) {
    return !(it.flags & (MF_GRAYED | MF_DISABLED));
}

// ---- Menu bar layout.
std::vector<QRect> bar_layout(HMENU h, int width) {
    std::vector<QRect> rects;
    Menu* m = menu(h);
    if (!m) return rects;
    int x = 0, y = 0, row_height = style::menu_bar_item_size(QStringLiteral("X")).height();
    for (const MenuItem& it : m->items) {
        QSize size = style::menu_bar_item_size(label_of(it));
        // Wraps to a new row when the item does not fit. In a width of 200, items of 80, 70 and 60
        // put the third on row two, since 150 + 60 is over 200. The test x > 0 keeps an item wider
        // than the bar from leaving an empty row before it.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += row_height;
        }
        rects.emplace_back(x, y, size.width(), row_height);
        x += size.width();
    }
    return rects;
}

// ---- Pop-up windows.
constexpr const char* popup_class = "#32768";
// Byte offsets into the extra window memory, one LONG_PTR each. The size asked for in
// register_menu_class must cover all three.
constexpr int extra_menu = 0;
constexpr int extra_selected = sizeof(LONG_PTR);
constexpr int extra_owner = 2 * sizeof(LONG_PTR);

// One rectangle for each item, with the same index, in client coordinates of the pop-up window.
struct PopupLayout {
    std::vector<QRect> rects;
    int shortcut_column = 0;
    QSize size;
};

// Stacks the items inside the frame, all as wide as the widest, with a minimum of 120.
PopupLayout popup_layout(HMENU h, HWND owner) {
    PopupLayout layout;
    Menu* m = menu(h);
    if (!m) return layout;
    int frame = style::menu_frame_width();
    int y = frame, width = 120, shortcut = 0, label = 0;
    std::vector<QSize> sizes;
    for (const MenuItem& it : m->items) {
        QSize size = style::menu_item_size(label_of(it), shortcut_of(it), it.flags & MF_SEPARATOR);
        // Labels stop where the shortcut column starts, also in entries without a shortcut.
        if (!(it.flags & (MF_OWNERDRAW | MF_SEPARATOR)))
            label = std::max(label, style::menu_item_size(label_of(it), QString(), false).width());
        if (it.flags & MF_OWNERDRAW) {
            MEASUREITEMSTRUCT mi{ODT_MENU, 0, it.id, 0, 0, it.data};
            // The owner is asked for the size on every layout, so it gets WM_MEASUREITEM again for
            // each paint and hit test and not just once for each menu.
            send(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
            size = QSize(static_cast<int>(mi.itemWidth) + 40, std::max<int>(1, static_cast<int>(mi.itemHeight)));
        }
        QFontMetrics fm(QApplication::font("QMenu"));
        // The 16 is the gap between the labels and the shortcut column.
        if (!shortcut_of(it).isEmpty()) shortcut = std::max(shortcut, fm.horizontalAdvance(shortcut_of(it)) + 16);
        sizes.push_back(size);
        width = std::max(width, size.width());
    }
    // The widest label and the widest shortcut may be in different items, so their sum can exceed
    // every single item: a label of 150 with a shortcut column of 60 needs 210.
    width = std::max(width, label + shortcut);
    for (QSize size : sizes) {
        layout.rects.emplace_back(frame, y, width, size.height());
        y += size.height();
    }
    layout.shortcut_column = shortcut;
    layout.size = QSize(width + 2 * frame, y + frame);
    return layout;
}

// Paints one open level from the menu, selection and owner stored in the window. Ordinary items
// are drawn in a first pass and owner-drawn ones in a second.
LRESULT popup_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        HMENU h = static_cast<HMENU>(GetWindowLong(hwnd, extra_menu));
        int selected = static_cast<int>(GetWindowLong(hwnd, extra_selected));
        HWND owner = static_cast<HWND>(GetWindowLong(hwnd, extra_owner));
        Menu* m = menu(h);
        Dc* d = dc(hdc);
        if (m && d) {
            PopupLayout layout = popup_layout(h, owner);
            RECT client;
            GetClientRect(hwnd, &client);
            {
                // The painter lives only in this block, so that it is finished before the owner
                // draws on the same device context.
                auto p = render::painter(*d);
                p->setFont(QApplication::font("QMenu"));
                style::draw_menu_frame(*p, QRect(0, 0, client.right, client.bottom));
                for (std::size_t i = 0; i < m->items.size(); ++i) {
                    const MenuItem& it = m->items[i];
                    if (it.flags & MF_OWNERDRAW) continue;
                    style::draw_menu_item(*p, layout.rects[i], label_of(it), shortcut_of(it),
                                          static_cast<int>(i) == selected, enabled(it), it.flags & MF_CHECKED,
                                          it.flags & MF_SEPARATOR, it.flags & MF_POPUP, layout.shortcut_column);
                }
            }
            for (std::size_t i = 0; i < m->items.size(); ++i) {
                const MenuItem& it = m->items[i];
                if (!(it.flags & MF_OWNERDRAW)) continue;
                QRect r = layout.rects[i];
                DRAWITEMSTRUCT di;
                di.CtlType = ODT_MENU;
                di.itemID = it.id;
                di.itemAction = ODA_DRAWENTIRE;
                di.itemState = (static_cast<int>(i) == selected ? ODS_SELECTED : 0) | (enabled(it) ? 0 : ODS_GRAYED) |
                               ((it.flags & MF_CHECKED) ? ODS_CHECKED : 0);
                di.hwndItem = static_cast<HWND>(h);
                di.hDC = hdc;
                // QRect::right() is the last pixel inside, while a RECT ends one past it: left 10
                // and width 20 give right() 29 and a RECT edge of 30.
                di.rcItem = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
                di.itemData = it.data;
                send(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di));
            }
            QRect all(0, 0, client.right, client.bottom);
            dc_touched(*d, all);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Painting covers the whole client area, so an erase beforehand would only flicker.
    if (message == WM_ERASEBKGND) return 1;
    // A click in a menu must not take activation away from the owner.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// One level of open menus. The selection is also kept in the extra bytes of the window, where
// popup_proc reads it; change it through set_selected to keep both the same.
struct OpenPopup {
    HMENU menu = 0;
    HWND window = 0;
    int selected = -1;
};

// The state of one run of the menus. open lists the pop-ups from the outermost to the deepest, and
// bar is 0 for a menu that was not opened from a menu bar.
struct MenuLoop {
    HWND owner = 0;
    HMENU bar = 0;
    int bar_selected = -1;
    bool bar_only = false;  // keyboard on the bar with no drop-down open
    std::vector<OpenPopup> open;
    // 0 means that nothing was chosen, so an item with id 0 cannot be told apart from a dismissed
    // menu.
    UINT chosen = 0;
    bool done = false;
    bool system = false;
};

void set_selected(OpenPopup& p, int index) {
    // Returning early here avoids a repaint for each mouse move inside the same item.
    if (p.selected == index) return;
    p.selected = index;
    SetWindowLong(p.window, extra_selected, index);
    InvalidateRect(p.window, nullptr, FALSE);
}

// Tells the owner which item is highlighted, for example for a status line. An index outside the
// menu, such as -1, sends nothing.
void menu_select(MenuLoop& loop, HMENU h, int index) {
    Menu* m = menu(h);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const MenuItem& it = m->items[static_cast<std::size_t>(index)];
    UINT flags =
        (it.flags & (MF_POPUP | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_OWNERDRAW)) | MF_HILITE;
    // For an entry with a drop-down the handle of that menu stands in place of a command id.
    WPARAM id = (it.flags & MF_POPUP) ? it.popup : it.id;
    send(loop.owner, WM_MENUSELECT, id, MAKELPARAM(static_cast<WORD>(flags), h));
}

// Leaves the first level pop-ups open and destroys the rest, deepest first: with three open, level
// 1 closes two and level 0 closes all.
void close_from(MenuLoop& loop, std::size_t level) {
    while (loop.open.size() > level) {
        DestroyWindow(loop.open.back().window);
        loop.open.pop_back();
    }
}

// Adds one level at a screen position, pushed back onto the screen if it would stick out. If the
// window cannot be created, the list of open levels stays as it was.
void open_popup(MenuLoop& loop, HMENU h, QPoint at, int index, bool align_right = false) {
    if (!menu(h)) return;
    // Sent before the layout, so that the owner can still add, remove or grey items and have them
    // measured.
    send(loop.owner, WM_INITMENUPOPUP, h, MAKELPARAM(static_cast<WORD>(std::max(0, index)), loop.system ? 1 : 0));
    PopupLayout layout = popup_layout(h, loop.owner);
    QRect screen = host::screen_rect();
    int x = at.x(), y = at.y();
    if (align_right) x -= layout.size.width();
    // With a right edge at 1919, a menu 200 wide asked for at 1800 moves to 1719. If it is wider
    // than the screen, its left edge stays visible.
    if (x + layout.size.width() > screen.right()) x = std::max(screen.left(), screen.right() - layout.size.width());
    if (y + layout.size.height() > screen.bottom()) y = std::max(screen.top(), screen.bottom() - layout.size.height());
    HWND w = CreateWindowEx(WS_EX_TOPMOST, popup_class, "", WS_POPUP, x, y, layout.size.width(), layout.size.height(),
                            loop.owner, 0, 0, nullptr);
    if (!w) return;
    // The extra bytes must be set before the window is shown, because painting reads them.
    SetWindowLong(w, extra_menu, h);
    SetWindowLong(w, extra_selected, -1);
    SetWindowLong(w, extra_owner, loop.owner);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
    loop.open.push_back(OpenPopup{h, w, -1});
}

// Gives an empty rectangle, which contains no point, when the window or the index does not exist.
QRect bar_item_on_screen(HWND owner, int index) {
    Window* w = window(owner);
    if (!w) return QRect();
    QRect bar = menu_bar_rect(owner);
    std::vector<QRect> rects = bar_layout(w->menu, bar.width());
    if (index < 0 || index >= static_cast<int>(rects.size())) return QRect();
    RECT wr = window_rect_on_screen(*w);
    return rects[static_cast<std::size_t>(index)].translated(wr.left + bar.left(), wr.top + bar.top());
}

// Draws the bar at once through a window device context, so that the highlight follows the pointer
// or the keys without waiting for a later paint.
void redraw_bar(HWND owner) {
    invalidate_frame(owner);
    if (Window* w = window(owner)) {
        w->frame_dirty = false;
        HDC hdc = GetWindowDC(owner);
        QRect bar = menu_bar_rect(owner);
        draw_menu_bar(hdc, owner, RECT{bar.left(), bar.top(), bar.right() + 1, bar.bottom() + 1});
        ReleaseDC(owner, hdc);
    }
}

// Moves the highlight on the bar, closes every open level and opens the drop-down of the new item
// unless bar_only is set. An index of -1 only removes the highlight.
void open_bar_item(MenuLoop& loop, int index) {
    close_from(loop, 0);
    loop.bar_selected = index;
    Window* w = window(loop.owner);
    if (w) w->menu_hot = index;
    redraw_bar(loop.owner);
    Menu* bar = menu(loop.bar);
    if (!bar || index < 0 || index >= static_cast<int>(bar->items.size())) return;
    menu_select(loop, loop.bar, index);
    const MenuItem& it = bar->items[static_cast<std::size_t>(index)];
    if ((it.flags & MF_POPUP) && enabled(it) && !loop.bar_only) {
        QRect r = bar_item_on_screen(loop.owner, index);
        open_popup(loop, it.popup, QPoint(r.left(), r.bottom() + 1), index);
    }
}

// Acts on an item as a click or Enter does: a drop-down is opened, and a plain command is recorded
// and ends the loop. Disabled items and separators do nothing, so the menus stay open. The index
// must be valid for h.
void choose(MenuLoop& loop, HMENU h, int index) {
    Menu* m = menu(h);
    if (!m) return;
    MenuItem& it = m->items[static_cast<std::size_t>(index)];
    if (!enabled(it) || (it.flags & MF_SEPARATOR)) return;
    if (it.flags & MF_POPUP) {
        // Looks for the open level that shows h, since the new drop-down has to go directly after
        // it.
        std::size_t level = 0;
        for (; level < loop.open.size(); ++level)
            if (loop.open[level].menu == h) break;
        // The menu is not in a pop-up, so it can only be the bar, whose items open through
        // open_bar_item.
        if (level == loop.open.size()) {
            if (h == loop.bar) {
                loop.bar_only = false;
                open_bar_item(loop, index);
                if (!loop.open.empty()) {
                    Menu* sub = menu(loop.open.back().menu);
                    // Highlights the first entry that is not a separator, so that the arrow keys
                    // have a place to start from.
                    for (std::size_t i = 0; sub && i < sub->items.size(); ++i)
                        if (selectable(sub->items[i])) {
                            set_selected(loop.open.back(), static_cast<int>(i));
                            break;
                        }
                }
            }
            return;
        }
        // Closes whatever hangs from this level, such as the drop-down of a neighbouring item,
        // before the new one opens.
        close_from(loop, level + 1);
        set_selected(loop.open[level], index);
        RECT r;
        GetWindowRect(loop.open[level].window, &r);
        PopupLayout layout = popup_layout(h, loop.owner);
        QRect item = layout.rects[static_cast<std::size_t>(index)];
        // The new menu overlaps its parent by 3 pixels, and going up by the frame width puts its
        // first item level with the item that opened it.
        open_popup(loop, it.popup, QPoint(r.right - 3, r.top + item.top() - style::menu_frame_width()), index);
        return;
    }
    loop.chosen = it.id;
    loop.done = true;
}

// Where the pointer is: a level of open pop-ups and an item, or the bar.
struct Spot {
    int level = -1;  // -1 none, -2 the bar
    int index = -1;
};

// Checks the deepest level first, because a submenu lies over part of its parent.
Spot spot_at(MenuLoop& loop, POINT screen) {
    for (int level = static_cast<int>(loop.open.size()) - 1; level >= 0; --level) {
        OpenPopup& p = loop.open[static_cast<std::size_t>(level)];
        RECT r;
        GetWindowRect(p.window, &r);
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
            PopupLayout layout = popup_layout(p.menu, loop.owner);
            QPoint local(screen.x - r.left, screen.y - r.top);
            for (std::size_t i = 0; i < layout.rects.size(); ++i)
                if (layout.rects[i].contains(local)) return Spot{level, static_cast<int>(i)};
            // On the frame but on no item: the point still belongs to this pop-up, so nothing
            // beneath it, the bar included, is tried.
            return Spot{level, -1};
        }
    }
    if (loop.bar) {
        Menu* bar = menu(loop.bar);
        for (int i = 0; bar && i < static_cast<int>(bar->items.size()); ++i)
            if (bar_item_on_screen(loop.owner, i).contains(QPoint(screen.x, screen.y))) return Spot{-2, i};
    }
    return Spot{};
}

// Finds the next item in the given direction, skipping separators and wrapping at the ends: in a
// menu of 4, going up from 0 gives 3 and going down from 3 gives 0. Starting from -1 downwards
// gives the first selectable item. The result is -1 when there is none.
int step(Menu* m, int from, int direction) {
    if (!m || m->items.empty()) return -1;
    int n = static_cast<int>(m->items.size());
    int i = from;
    for (int k = 0; k < n; ++k) {
        i = ((i + direction) % n + n) % n;
        if (from < 0 && direction > 0 && k == 0) i = 0;
        if (selectable(m->items[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

// Handles a typed character in the deepest open menu, or on the bar when none is open. The owner
// gets WM_MENUCHAR only if no item has that mnemonic.
void mnemonic(MenuLoop& loop, char32_t c) {
    HMENU h = loop.open.empty() ? loop.bar : loop.open.back().menu;
    Menu* m = menu(h);
    if (!m) return;
    c = QChar::toLower(c);
    std::vector<int> matches;
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (mnemonic_of(m->items[i].text) == c && selectable(m->items[i])) matches.push_back(static_cast<int>(i));
    if (matches.size() > 1 && !loop.open.empty()) {
        // Items that share a letter: it moves the highlight on to the next of them and runs none.
        OpenPopup& shown = loop.open.back();
        // The matches are in rising order, so upper_bound finds the first one below the highlight:
        // with matches 1, 4 and 6, item 4 leads to 6, and 6 leads back to 1.
        auto next = std::upper_bound(matches.begin(), matches.end(), shown.selected);
        int index = next == matches.end() ? matches.front() : *next;
        set_selected(shown, index);
        menu_select(loop, h, index);
        return;
    }
    if (!matches.empty()) {
        int index = matches.front();
        // A single match is highlighted first and then run, so the owner hears WM_MENUSELECT for
        // it before the command.
        if (!loop.open.empty()) set_selected(loop.open.back(), index);
        menu_select(loop, h, index);
        choose(loop, h, index);
        return;
    }
    LRESULT answer =
        send(loop.owner, WM_MENUCHAR, c, MAKELPARAM(static_cast<WORD>(loop.open.empty() ? 0 : MF_POPUP), h));
    // The high word of the answer is the action and the low word is an item position. Any other
    // action ends in the beep below.
    switch (HIWORD(static_cast<std::uintptr_t>(answer))) {
        case MNC_EXECUTE: {
            int index = LOWORD(static_cast<std::uintptr_t>(answer));
            if (index < static_cast<int>(m->items.size())) choose(loop, h, index);
            return;
        }
        case MNC_SELECT:
            if (!loop.open.empty()) set_selected(loop.open.back(), LOWORD(static_cast<std::uintptr_t>(answer)));
            return;
        case MNC_CLOSE:
            loop.done = true;
            return;
    }
    MessageBeep(0);
}

// Handles navigation keys; letters come through mnemonic instead.
void key(MenuLoop& loop, UINT vk) {
    Menu* bar = menu(loop.bar);
    switch (vk) {
        case VK_ESCAPE:
            // Escape goes back one step. A submenu closes alone, the last drop-down leaves the
            // highlight on the bar, and a pop-up without a bar, or a bar with nothing open, ends
            // the loop.
            if (loop.open.size() > 1 || (loop.open.size() == 1 && !loop.bar)) {
                if (loop.open.size() == 1) {
                    loop.done = true;
                    return;
                }
                close_from(loop, loop.open.size() - 1);
            } else if (loop.open.size() == 1) {
                close_from(loop, 0);
                loop.bar_only = true;
            } else {
                loop.done = true;
            }
            return;
        case VK_MENU:
        case VK_F10:
            loop.done = true;
            return;
        case VK_UP:
        case VK_DOWN: {
            // On a bar with nothing open, both vertical arrows open the highlighted drop-down.
            if (loop.open.empty()) {
                if (loop.bar && loop.bar_selected >= 0) {
                    loop.bar_only = false;
                    choose(loop, loop.bar, loop.bar_selected);
                }
                return;
            }
            OpenPopup& p = loop.open.back();
            set_selected(p, step(menu(p.menu), p.selected, vk == VK_UP ? -1 : 1));
            menu_select(loop, p.menu, p.selected);
            return;
        }
        case VK_LEFT:
        case VK_RIGHT: {
            // Right first tries to go into the submenu of the highlighted item. If there is none,
            // it falls through to the next item of the bar.
            if (vk == VK_RIGHT && !loop.open.empty()) {
                OpenPopup& p = loop.open.back();
                Menu* m = menu(p.menu);
                if (m && p.selected >= 0 && (m->items[static_cast<std::size_t>(p.selected)].flags & MF_POPUP)) {
                    choose(loop, p.menu, p.selected);
                    Menu* sub = menu(loop.open.back().menu);
                    set_selected(loop.open.back(), step(sub, -1, 1));
                    return;
                }
            }
            // Left leaves a submenu for its parent; from the first level it moves along the bar
            // instead.
            if (vk == VK_LEFT && loop.open.size() > 1) {
                close_from(loop, loop.open.size() - 1);
                return;
            }
            if (!bar) return;
            int next = step(bar, loop.bar_selected, vk == VK_LEFT ? -1 : 1);
            // Must be read before open_bar_item closes the levels. If a drop-down was open, the
            // neighbour opens too; otherwise only the highlight moves.
            bool was_open = !loop.open.empty();
            loop.bar_only = !was_open;
            open_bar_item(loop, next);
            if (!loop.open.empty()) set_selected(loop.open.back(), step(menu(loop.open.back().menu), -1, 1));
            return;
        }
        case VK_RETURN:
            if (!loop.open.empty()) {
                OpenPopup& p = loop.open.back();
                if (p.selected >= 0) {
                    choose(loop, p.menu, p.selected);
                    // When the item led to a submenu instead of a command, its first entry gets
                    // the highlight.
                    if (!loop.done && !loop.open.empty())
                        set_selected(loop.open.back(), step(menu(loop.open.back().menu), -1, 1));
                }
            } else if (loop.bar && loop.bar_selected >= 0) {
                choose(loop, loop.bar, loop.bar_selected);
            }
            return;
    }
}

// The modal loop shared by the menu bar and pop-up menus.
UINT run_loop(MenuLoop& loop, bool mouse_started) {
    HWND owner = loop.owner;
    // With the capture the owner receives presses outside the menus as well, which is how they are
    // noticed and close the menus.
    HWND previous_capture = SetCapture(owner);
    // While the button that opened the bar is held, dragging along the bar opens each item that is
    // reached.
    bool pressed_on_bar = mouse_started;
    auto& s = state();
    // The release of the press that opened the menus chooses nothing unless the mouse has moved since.
    POINT pressed_at{};
    GetCursorPos(&pressed_at);
    // A menu opened from the keyboard, or after both buttons are already up, has no pending
    // release to ignore.
    bool moved_since_press = !mouse_started || (GetAsyncKeyState(VK_LBUTTON) >= 0 && GetAsyncKeyState(VK_RBUTTON) >= 0);
    while (!loop.done) {
        // The loop ends without a choice if the owner is destroyed or some handler takes the
        // capture away.
        if (!window(owner) || GetCapture() != owner) break;
        MSG m;
        if (!GetMessage(&m, 0, 0, 0)) {
            // WM_QUIT has been taken from the queue here, so it is posted again for the message
            // loop of the program itself.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_NULL) continue;
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MBUTTONDBLCLK) {
            POINT screen{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            // Positions arrive relative to the window that got the message, but the menus are
            // compared in screen coordinates.
            ClientToScreen(m.hwnd, &screen);
            Spot spot = spot_at(loop, screen);
            // A shake of up to 2 pixels does not count as movement, so a plain click leaves the
            // menu open.
            if (std::abs(screen.x - pressed_at.x) > 2 || std::abs(screen.y - pressed_at.y) > 2)
                moved_since_press = true;
            if (m.message == WM_MOUSEMOVE) {
                if (spot.level >= 0 && spot.index >= 0) {
                    OpenPopup& p = loop.open[static_cast<std::size_t>(spot.level)];
                    // Only levels after p are removed, so the reference stays valid.
                    close_from(loop, static_cast<std::size_t>(spot.level) + 1);
                    if (p.selected != spot.index) {
                        set_selected(p, spot.index);
                        menu_select(loop, p.menu, spot.index);
                        Menu* pm = menu(p.menu);
                        if (pm && (pm->items[static_cast<std::size_t>(spot.index)].flags & MF_POPUP))
                            choose(loop, p.menu, spot.index);
                    }
                } else if (spot.level == -2 && spot.index != loop.bar_selected &&
                           (!loop.open.empty() || pressed_on_bar)) {
                    loop.bar_only = false;
                    open_bar_item(loop, spot.index);
                }
                continue;
            }
            bool down = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_LBUTTONDBLCLK;
            bool up = m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP;
            if (down) {
                if (spot.level == -1) {
                    loop.done = true;  // a press outside every menu closes them
                } else if (spot.level == -2) {
                    // A second press on the title of an open drop-down closes the menus.
                    if (spot.index == loop.bar_selected && !loop.open.empty()) {
                        loop.done = true;
                    } else {
                        loop.bar_only = false;
                        open_bar_item(loop, spot.index);
                        pressed_on_bar = true;
                    }
                }
                continue;
            }
            if (up) {
                if (!moved_since_press) {
                    // Only the first release is ignored; the next one chooses, even if the mouse
                    // has not moved.
                    moved_since_press = true;
                    if (spot.level >= 0) continue;
                }
                if (spot.level >= 0 && spot.index >= 0) {
                    choose(loop, loop.open[static_cast<std::size_t>(spot.level)].menu, spot.index);
                } else if (spot.level == -2) {
                    // Releasing on the bar leaves the drop-down open. From now on the bar follows
                    // the pointer only while something is open.
                    pressed_on_bar = false;
                } else if (spot.level == -1 && !mouse_started) {
                }
                continue;
            }
            continue;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            if (m.wParam == VK_MENU || m.wParam == VK_SHIFT || m.wParam == VK_CONTROL) {
                if (m.wParam == VK_MENU) s.key_state[VK_MENU] |= 0x80;
                continue;
            }
            key(loop, static_cast<UINT>(m.wParam));
            // Turns the key into a character message, which reaches mnemonic further below.
            TranslateMessage(&m);
            continue;
        }
        if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
            // Leaves out space and control characters: Enter is 13 and Escape is 27, and both were
            // already handled as keys.
            if (m.wParam > 32) mnemonic(loop, static_cast<char32_t>(m.wParam));
            continue;
        }
        if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) continue;
        // Everything else, such as paint and timer messages, goes on as usual, so that the windows
        // keep working while a menu is open.
        DispatchMessage(&m);
    }
    close_from(loop, 0);
    // A handler may have destroyed the owner during the loop, so it is looked up again.
    if (Window* w = window(owner)) {
        w->menu_hot = -1;
        if (loop.bar) redraw_bar(owner);
    }
    // The capture is given up only if it is still the owner's, so that a window which took it in
    // the meantime keeps it.
    if (GetCapture() == owner) ReleaseCapture();
    if (previous_capture && window(previous_capture)) SetCapture(previous_capture);
    // Flags of 0xFFFF with no menu handle are the sign that the menu has closed.
    send(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    return loop.chosen;
}

}  // namespace

// The height depends on the width, since items wrap into rows. With rows of 20, a last item in row
// two has bottom() 39 and gives 40. A menu without items still takes one row, and a window without
// a menu takes none.
int menu_bar_height(HWND hwnd, int width) {
    Window* w = window(hwnd);
    if (!w || !menu(w->menu)) return 0;
    std::vector<QRect> rects = bar_layout(w->menu, width);
    int row_height = style::menu_bar_item_size(QStringLiteral("X")).height();
    if (rects.empty()) return row_height;
    return rects.back().bottom() + 1;
}

void draw_menu_bar(HDC hdc, HWND hwnd, const RECT& area) {
    Window* w = window(hwnd);
    Dc* d = dc(hdc);
    if (!w || !d) return;
    Menu* m = menu(w->menu);
    auto p = render::painter(*d);
    if (!p || !m) return;
    QRect r(area.left, area.top, area.right - area.left, area.bottom - area.top);
    p->setFont(QApplication::font("QMenuBar"));
    style::draw_menu_bar_background(*p, r);
    // Must use the same width as the other callers of bar_layout, or items would be drawn where
    // clicks do not find them.
    std::vector<QRect> rects = bar_layout(w->menu, r.width());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const MenuItem& it = m->items[i];
        style::draw_menu_bar_item(*p, rects[i].translated(r.topLeft()), label_of(it),
                                  static_cast<int>(i) == w->menu_hot, enabled(it));
    }
    dc_touched(*d, r.translated(d->surface_origin.x, d->surface_origin.y));
}

// Runs the menus for a press on the bar. A press beside the items starts nothing and sends no
// WM_INITMENU.
LRESULT menu_bar_mouse(HWND hwnd, POINT screen) {
    Window* w = window(hwnd);
    if (!w || !menu(w->menu)) return 0;
    MenuLoop loop;
    loop.owner = hwnd;
    loop.bar = w->menu;
    // Nothing is open yet, so this can only find an item of the bar or nothing.
    Spot spot = spot_at(loop, screen);
    if (spot.level != -2) return 0;
    send(hwnd, WM_INITMENU, w->menu, 0);
    open_bar_item(loop, spot.index);
    UINT chosen = run_loop(loop, true);
    // Posted and not sent, so that the command runs after the menus are gone and this call has
    // returned.
    if (chosen && window(hwnd)) PostMessage(hwnd, WM_COMMAND, chosen, 0);
    return 0;
}

// With a key, opens the bar item that has it as mnemonic; with 0, only highlights the first item
// and opens nothing.
LRESULT menu_keyboard(HWND hwnd, UINT key, bool) {
    Window* w = window(hwnd);
    if (!w || !menu(w->menu)) return 0;
    MenuLoop loop;
    loop.owner = hwnd;
    loop.bar = w->menu;
    if (key) {
        Menu* bar = menu(w->menu);
        char32_t c = QChar::toLower(static_cast<char32_t>(key));
        int found = -1;
        for (std::size_t i = 0; i < bar->items.size(); ++i)
            if (mnemonic_of(bar->items[i].text) == c) {
                found = static_cast<int>(i);
                break;
            }
        if (found < 0) {
            // The owner may name a bar position for a letter that no item claims.
            LRESULT answer = send(hwnd, WM_MENUCHAR, key, MAKELPARAM(0, w->menu));
            if (HIWORD(static_cast<std::uintptr_t>(answer)) == MNC_EXECUTE)
                found = LOWORD(static_cast<std::uintptr_t>(answer));
        }
        if (found < 0) {
            MessageBeep(0);
            return 0;
        }
        send(hwnd, WM_INITMENU, w->menu, 0);
        const MenuItem& it = bar->items[static_cast<std::size_t>(found)];
        // A bar entry without a drop-down is a command by itself and needs no menu loop.
        if (!(it.flags & MF_POPUP)) {
            if (enabled(it)) PostMessage(hwnd, WM_COMMAND, it.id, 0);
            return 0;
        }
        open_bar_item(loop, found);
        if (!loop.open.empty()) set_selected(loop.open.back(), step(menu(loop.open.back().menu), -1, 1));
    } else {
        send(hwnd, WM_INITMENU, w->menu, 0);
        // Has to be set before open_bar_item, which would otherwise open the drop-down.
        loop.bar_only = true;
        open_bar_item(loop, step(menu(w->menu), -1, 1));
    }
    UINT chosen = run_loop(loop, false);
    if (chosen && window(hwnd)) PostMessage(hwnd, WM_COMMAND, chosen, 0);
    return 0;
}

// Holds a menu only for windows that have asked for one through GetSystemMenu.
std::map<HWND, HMENU>& system_menus() {
    static auto* table = new std::map<HWND, HMENU>();
    return *table;
}

void destroy_window_menus(HWND hwnd) {
    auto& table = system_menus();
    if (auto found = table.find(hwnd); found != table.end()) {
        DestroyMenu(found->second);
        table.erase(found);
    }
}

void register_menu_class() {
    WNDCLASS wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = popup_proc;
    // Room for the menu handle, the selection and the owner that open_popup stores.
    wc.cbWndExtra = 3 * sizeof(LONG_PTR);
    wc.lpszClassName = popup_class;
    RegisterClass(&wc);
    state().classes[popup_class]->system = true;
}

}  // namespace detail

using namespace detail;

HMENU CreateMenu() {
    return new_menu(false);
}
HMENU CreatePopupMenu() {
    return new_menu(true);
}

BOOL DestroyMenu(HMENU h) {
    Menu* m = menu(h);
    if (!m) return FALSE;
    // The handles are collected first, because the reset below frees the items that hold them.
    std::vector<HMENU> children;
    for (const MenuItem& it : m->items)
        if (it.flags & MF_POPUP) children.push_back(it.popup);
    // The slot is emptied before the submenus are destroyed, so a menu that is reached again
    // through its own children is already gone and the recursion ends.
    menus()[h].reset();
    for (HMENU c : children) DestroyMenu(c);
    return TRUE;
}

BOOL AppendMenu(HMENU h, UINT flags, std::uintptr_t id_or_popup, const char* text) {
    Menu* m = menu(h);
    if (!m) return FALSE;
    m->items.push_back(make_item(flags, id_or_popup, text));
    return TRUE;
}

// By position, a number past the end adds at the end. By command, the new item goes in front of
// the one found, in whichever drop-down holds it; if none is found, it is added at the end of h.
BOOL InsertMenu(HMENU h, UINT position, UINT flags, std::uintptr_t id_or_popup, const char* text) {
    Menu* m = menu(h);
    if (!m) return FALSE;
    std::size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        at = std::min<std::size_t>(position, m->items.size());
    } else {
        HMENU owner = 0;
        int index = -1;
        if (find_item(h, position, MF_BYCOMMAND, &owner, &index)) {
            menu(owner)->items.insert(menu(owner)->items.begin() + index, make_item(flags, id_or_popup, text));
            return TRUE;
        }
    }
    m->items.insert(m->items.begin() + static_cast<long>(at), make_item(flags, id_or_popup, text));
    return TRUE;
}

// Replaces the item as a whole, so a check mark or grey state is lost unless flags gives it again.
BOOL ModifyMenu(HMENU h, UINT position, UINT flags, std::uintptr_t id_or_popup, const char* text) {
    MenuItem* it = find_item(h, position, flags);
    if (!it) return FALSE;
    *it = make_item(flags, id_or_popup, text);
    return TRUE;
}

// Takes the entry out but leaves its drop-down alive, so the caller can still use or destroy that
// menu; DeleteMenu destroys it too.
BOOL RemoveMenu(HMENU h, UINT position, UINT flags) {
    HMENU owner = 0;
    int index = -1;
    if (!find_item(h, position, flags, &owner, &index)) return FALSE;
    menu(owner)->items.erase(menu(owner)->items.begin() + index);
    return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT position, UINT flags) {
    HMENU owner = 0;
    int index = -1;
    MenuItem* it = find_item(h, position, flags, &owner, &index);
    if (!it) return FALSE;
    // Read before the erase, after which the item pointer no longer refers to this item.
    HMENU popup = (it->flags & MF_POPUP) ? it->popup : 0;
    menu(owner)->items.erase(menu(owner)->items.begin() + index);
    if (popup) DestroyMenu(popup);
    return TRUE;
}

// flags both says how to find the item and gives its new state; with neither grey bit set the item
// is enabled. Returns the old state, or all bits set when there is no such item.
UINT EnableMenuItem(HMENU h, UINT item, UINT flags) {
    MenuItem* it = find_item(h, item, flags);
    if (!it) return static_cast<UINT>(-1);
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU h, UINT item, UINT flags) {
    MenuItem* it = find_item(h, item, flags);
    if (!it) return static_cast<DWORD>(-1);
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

UINT GetMenuState(HMENU h, UINT item, UINT flags) {
    MenuItem* it = find_item(h, item, flags);
    if (!it) return static_cast<UINT>(-1);
    UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_OWNERDRAW |
                              MF_MENUBREAK | MF_MENUBARBREAK | MF_HILITE);
    if (it->flags & MF_POPUP) {
        Menu* sub = menu(it->popup);
        // For a drop-down the number of its items takes the place of the bits above the low byte:
        // three items with no other state give 0x0310.
        state = (state & 0xFF) | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
    }
    return state;
}

int GetMenuItemCount(HMENU h) {
    Menu* m = menu(h);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// An entry that opens a drop-down has no command id, so it gives the same all-bits-set result as a
// bad position.
UINT GetMenuItemID(HMENU h, int position) {
    Menu* m = menu(h);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<std::size_t>(position)];
    return (it.flags & MF_POPUP) ? static_cast<UINT>(-1) : it.id;
}

HMENU GetSubMenu(HMENU h, int position) {
    Menu* m = menu(h);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0;
    const MenuItem& it = m->items[static_cast<std::size_t>(position)];
    return (it.flags & MF_POPUP) ? it.popup : 0;
}

int GetMenuString(HMENU h, UINT item, char* buffer, int size, UINT flags) {
    MenuItem* it = find_item(h, item, flags);
    if (!it || !buffer || size <= 0) return 0;
    // One byte is kept for the closing zero: a buffer of 5 takes "Hell" from "Hello", and the
    // result is 4.
    int n = std::min<int>(size - 1, static_cast<int>(it->text.size()));
    std::memcpy(buffer, it->text.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU h, UINT item, UINT flags) {
    MenuItem* it = find_item(h, item, flags);
    if (!it) return FALSE;
    it->flags = (it->flags & ~MF_HILITE) | (flags & MF_HILITE);
    if (hwnd) DrawMenuBar(hwnd);
    return TRUE;
}

BOOL IsMenu(HMENU h) {
    return menu(h) != nullptr;
}

// Child windows have no menu bar, so they give 0.
HMENU GetMenu(HWND hwnd) {
    Window* w = window(hwnd);
    return w && !w->parent ? w->menu : 0;
}

// A handle of 0 removes the bar. The former menu is not destroyed and remains the caller's.
BOOL SetMenu(HWND hwnd, HMENU h) {
    Window* w = window(hwnd);
    if (!w || w->parent || (h && !menu(h))) return FALSE;
    w->menu = h;
    // Only a bar of another height moves the client area; otherwise the frame alone shows the new bar.
    return DrawMenuBar(hwnd);
}

BOOL DrawMenuBar(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    // The top of the client area moves only when the bar changes height, for example by wrapping
    // into another row.
    int before = w->client.top;
    recompute_client(*w);
    if (w->client.top != before)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else
        invalidate_frame(hwnd);
    return TRUE;
}

// The window menu of each window: made on first use, trimmed by the program as it likes, and shown by
// Alt+Space (or a press on a child window's menu box); its commands arrive as WM_SYSCOMMAND.
static HMENU make_system_menu(const Window& w) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    // A document inside a frame closes with Control+F4; Alt+F4 closes the frame.
    AppendMenu(m, MF_STRING, SC_CLOSE, (w.ex_style & WS_EX_MDICHILD) ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    return m;
}

// With revert, the present menu is destroyed and 0 is returned; the next call without it builds a
// fresh default menu.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!window(hwnd)) return 0;
    auto& table = system_menus();
    auto found = table.find(hwnd);
    if (revert) {
        if (found != table.end()) {
            DestroyMenu(found->second);
            table.erase(found);
        }
        return 0;
    }
    // The program may have destroyed the menu through its handle, in which case a new one replaces
    // the entry.
    if (found != table.end() && IsMenu(found->second)) return found->second;
    HMENU m = make_system_menu(*window(hwnd));
    table[hwnd] = m;
    return m;
}

// Answers without creating a menu: a window that never asked for one still has the default, which
// includes Close. Otherwise the command must still be in the menu.
bool detail::has_close_command(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return false;
    auto found = system_menus().find(hwnd);
    if (found == system_menus().end() || !IsMenu(found->second)) return true;
    return GetMenuState(found->second, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

void detail::show_system_menu(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w) return;
    HMENU m = GetSystemMenu(hwnd, FALSE);
    bool maximized = w->maximized, minimized = w->minimized;
    // The states are set again each time the menu is shown, as the window may have changed since.
    // For items that the program removed, these calls change nothing.
    EnableMenuItem(m, SC_RESTORE, (maximized || minimized) ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(m, SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) && !maximized ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(m, SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) && !minimized ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(m, SC_MOVE, !maximized ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(m, SC_SIZE, (w->style & WS_THICKFRAME) && !maximized && !minimized ? MF_ENABLED : MF_GRAYED);
    RECT r;
    GetWindowRect(hwnd, &r);
    // A window that draws its own caption opens the menu below its menu box, so that the press that opened it
    // is on the box and not on an item.
    POINT at{r.left, r.top};
    if (has_own_caption(*w)) {
        const QRect box = system_menu_box(*w);
        at = POINT{r.left + box.left(), r.top + box.bottom() + 1};
    }
    send(hwnd, WM_INITMENUPOPUP, m, MAKELPARAM(0, 1));
    // TPM_RETURNCMD hands the id back here, so that it can go out as WM_SYSCOMMAND; without it
    // TrackPopupMenu would post WM_COMMAND.
    UINT chosen = static_cast<UINT>(TrackPopupMenu(m, TPM_RETURNCMD, at.x, at.y, 0, hwnd, nullptr));
    if (chosen && window(hwnd)) PostMessage(hwnd, WM_SYSCOMMAND, chosen, 0);
}

// Runs a menu without a bar and returns only when it has closed. With TPM_RETURNCMD the result is
// the chosen id, or 0 for none; otherwise the id is posted to the owner and the result is TRUE.
BOOL TrackPopupMenu(HMENU h, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!menu(h) || !window(owner)) return FALSE;
    MenuLoop loop;
    loop.owner = owner;
    send(owner, WM_INITMENU, h, 0);
    open_popup(loop, h, QPoint(x, y), 0, flags & TPM_RIGHTALIGN);
    UINT chosen = run_loop(loop, true);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen && window(owner)) PostMessage(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}

// Builds nested menus from a flat list. The stack holds the levels still open, MF_END closes the
// current one, and an entry with MF_POPUP opens another. File, Open, Exit with MF_END, Help with
// MF_END, About with MF_END puts Open and Exit under File and About under Help; the stack is then
// empty and reading stops.
HMENU LoadMenuIndirect(const MenuTemplateItem* items, std::size_t count) {
    if (!items) return 0;
    HMENU root = CreateMenu();
    std::vector<HMENU> stack{root};
    for (std::size_t i = 0; i < count && !stack.empty(); ++i) {
        const MenuTemplateItem& t = items[i];
        UINT flags = t.flags & ~MF_END;
        if (flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            AppendMenu(stack.back(), flags, sub, t.text);
            if (t.flags & MF_END) {
                // An empty drop-down that also ends its level.
                stack.pop_back();
            }
            stack.push_back(sub);
            continue;
        }
        AppendMenu(stack.back(), flags, t.id, t.text);
        if (t.flags & MF_END) stack.pop_back();
    }
    return root;
}

HMENU LoadMenu(HINSTANCE instance, const char* name) {
    const Resource* r = find_resource(instance, "menu", name);
    if (!r || !r->object) return 0;
    // The cast is unchecked, so a resource of type "menu" must have been registered with a vector
    // of MenuTemplateItem.
    auto items = std::static_pointer_cast<std::vector<MenuTemplateItem>>(r->object);
    // Each call builds a new menu, which the caller owns.
    return LoadMenuIndirect(items->data(), items->size());
}

// Copies the entries, so the caller's array may go away afterwards.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (!entries || count <= 0) return 0;
    auto& t = accelerators();
    t.emplace_back(entries, entries + count);
    return static_cast<HACCEL>(t.size() - 1);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    auto& t = accelerators();
    if (!table || table >= t.size()) return FALSE;
    // The emptied slot stays, so the handles of later tables keep their meaning; this handle
    // simply matches no key any more.
    t[table].clear();
    return TRUE;
}

HACCEL LoadAccelerators(HINSTANCE instance, const char* name) {
    const Resource* r = find_resource(instance, "accelerator", name);
    if (!r || !r->object) return 0;
    auto entries = std::static_pointer_cast<std::vector<ACCEL>>(r->object);
    return CreateAcceleratorTable(entries->data(), static_cast<int>(entries->size()));
}

// Returns 1 when the message was used up by an accelerator, and then the caller should not
// translate or dispatch it. The first matching entry decides.
int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
    auto& t = accelerators();
    if (!msg || !window(hwnd) || !table || table >= t.size()) return 0;
    bool key_message = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool char_message = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!key_message && !char_message) return 0;
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : t[table]) {
        bool virtual_key = a.fVirt & FVIRTKEY;
        // Virtual-key entries are compared with key-down messages only, and character entries with
        // character messages only.
        if (virtual_key != key_message) continue;
        if (virtual_key) {
            if (a.key != msg->wParam) continue;
            // The modifiers must match exactly: an entry for Ctrl+S does not fire while Shift is
            // held as well.
            if (bool(a.fVirt & FSHIFT) != shift || bool(a.fVirt & FCONTROL) != control || bool(a.fVirt & FALT) != alt)
                continue;
        } else {
            if (a.key != msg->wParam) continue;
            // Shift and Control are already part of the character that arrived, so only Alt is
            // compared.
            if (bool(a.fVirt & FALT) != alt) continue;
        }
        HWND top = top_level_of(hwnd);
        Window* w = window(top);
        if (w && w->menu) {
            // Gives the program the chance to grey or enable items before the state is checked, as
            // it would if the menu were opened.
            send(top, WM_INITMENU, w->menu, 0);
            MenuItem* it = find_item(w->menu, a.cmd, MF_BYCOMMAND);
            // A greyed command is not run, but the key still counts as used, so it does not go on
            // to the focused window as ordinary input.
            if (it && !enabled(it ? *it : MenuItem{})) return 1;
        }
        send(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}

}  // namespace win
