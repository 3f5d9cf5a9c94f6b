// Owner-drawn menu entries: radio bullets, icons, and every entry of a drop-down that holds one, laid out in
// columns: a margin, the mark, the icon, the label with its mnemonic underlined, the accelerator text.
#include <algorithm>
#include <cstring>
#include <string>

#include <platform/window/gdi.h>

#include <viewkit/fonts.h>
#include <viewkit/graphics.h>

#include "core/codes.h"
#include "core/strings.h"
#include "graphics/graphics_state.h"
#include "menus/records.h"

namespace viewkit::menus {

namespace {

// Both measure_list and draw_item start their running offset here and then add the same column
// widths in the same order, so a change to one layout has to be made in the other.
constexpr int margin = 8;
constexpr int mark_size = 13;
// Added after an icon or a label and then rounded down to a multiple of 8, so the gap that results
// is 4 to 11 pixels wide.
constexpr int label_gap = 11;
constexpr win::DWORD pattern_or = 0x00FA0089;  // the destination ORed with the pattern

// Clears the low three bits: 67 becomes 64, and 64 stays 64.
int round_down8(int value) {
    return value & ~7;
}

/// The three pieces of a label as drawn: before the mnemonic, the mnemonic, the rest; doubled '&' single.
struct Pieces {
    std::string before, mnemonic, rest;
};

// The mnemonic position is a byte offset into the stored text, doubled ampersands included.
// Without a position, or with one past the end, the whole label goes into `before` and nothing is
// underlined.
Pieces pieces_of(const MenuItem* item, yvContext* context) {
    std::string stored(string_view_of(item->label));
    // An item without a label of its own, but with an id from 0x8000 up, shows the toolkit's
    // standard text. has_text applies the same id test.
    if (stored.empty() && (item->mask & uiMiId) && item->id >= 0x8000) stored = standard_text(context, item->id);
    Pieces pieces;
    if (!item->has_mnemonic_position || item->mnemonic_position >= stored.size()) {
        pieces.before = single_ampersands(stored);
        return pieces;
    }
    std::size_t at = item->mnemonic_position;
    std::size_t length = 0;
    // Takes the length of the whole character at the position, so that a character of several
    // bytes is not split between two pieces.
    code_at(application_set(context), stored, at, &length);
    // The text is cut before its ampersands are made single, because that shortens it and would
    // shift the position. With "A&&B" and position 3 the pieces are "A&", "B" and an empty rest;
    // in the shortened "A&B" position 3 would lie past the end.
    pieces.before = single_ampersands(stored.substr(0, at));
    pieces.mnemonic = stored.substr(at, length);
    pieces.rest = single_ampersands(stored.substr(at + length));
    return pieces;
}

// The screen's device context, for measuring text when no drawing context is at hand; it is
// released when the scope ends.
struct ScreenDc {
    win::HDC dc = win::GetDC(0);
    ~ScreenDc() {
        if (dc) win::ReleaseDC(0, dc);
    }
};

// A stock object, which nobody has to delete; item_font therefore leaves `made` false whenever it
// returns this one.
win::HFONT menu_font() {
    return static_cast<win::HFONT>(win::GetStockObject(win::DEFAULT_GUI_FONT));
}

/// The font an item is drawn in: its own font object's face, size, weight and slant, or the menus' font; with
/// `underlined`, the same underlined. `made` says whether the caller deletes it.
win::HFONT item_font(yvContext* context, const MenuItem* item, bool underlined, bool* made) {
    // Starts from the menu font's description, so whatever the item's own font leaves unset, or
    // all of it when that font cannot be read, stays as in other menus.
    win::LOGFONT logical{};
    win::GetObject(menu_font(), sizeof logical, &logical);
    *made = false;
    if ((item->state & item_state::own_font) && item->font) {
        // The size turns into a negative height, which asks for character height rather than cell
        // height: 1000 gives (96000 + 3600) / 7200 = 13, so -13.
        uiFontSpec spec{};
        spec.mask = uiFnFace | uiFnSize | uiFnStyle | uiFnWeight;
        if (_UIFNG(context, item->font, &spec) == uiOk) {
            std::string_view face = string_view_of(spec.face);
            if (!face.empty()) {
                // A longer face name is cut so that the terminating null still fits in the fixed
                // array.
                std::size_t length = std::min(face.size(), sizeof logical.lfFaceName - 1);
                std::memcpy(logical.lfFaceName, face.data(), length);
                logical.lfFaceName[length] = '\0';
            }
            // Hundredths of a point at 96 pixels to the inch.
            if (spec.size && spec.size != uiFnSizeDefault) logical.lfHeight = -static_cast<int>((spec.size * 96 + 3600) / 7200);
            // Weights are stored in hundreds: 7 becomes 700, which is bold. Zero keeps the menu
            // font's weight.
            if (spec.weight) logical.lfWeight = spec.weight * 100;
            logical.lfItalic = (spec.style & (uiFnItalic | uiFnOblique)) ? 1 : 0;
            if (spec.style & uiFnUnderline) logical.lfUnderline = 1;
            // Comes after the last use of `spec`; the face name has been copied into `logical` by
            // now.
            _UIFNF(context, &spec);
            *made = true;
        }
    }
    if (underlined) {
        logical.lfUnderline = 1;
        *made = true;
    }
    if (!*made) return menu_font();
    win::HFONT font = win::CreateFontIndirect(&logical);
    // Falls back to the stock font and clears `made`, so that the caller does not delete an object
    // it does not own.
    if (!font) {
        *made = false;
        return menu_font();
    }
    return font;
}

/// The picture of an item's icon from the toolkit's icons, and its size; 0 when there is none.
win::HICON item_icon(yvContext* context, MenuItem* item) {
    if (!(item->mask & uiMiIcon) || !item->icon.text) return 0;
    // The size is asked for once and kept in the item. If the lookup fails the width stays 0,
    // which makes measuring and drawing leave the icon column out, and the next call asks again.
    if (!item->icon_width) {
        int16_t width = 0, height = 0;
        if (_UIICGS(context, nullptr, &item->icon, &width, &height) == uiOk) {
            item->icon_width = width;
            item->icon_height = height;
        }
    }
    std::string name(string_view_of(item->icon));
    App* app = app_of(context);
    // The application's own resources come first, so an icon there takes precedence over a toolkit
    // icon of the same name. LoadIcon hands out shared icons, so callers do not destroy them.
    win::HICON icon = app && app->instance ? win::LoadIcon(app->instance, name.c_str()) : 0;
    if (!icon) icon = win::LoadIcon(graphics::toolkit_module(), name.c_str());
    return icon;
}

win::SIZE extent(win::HDC dc, const std::string& text) {
    win::SIZE size{};
    if (!text.empty()) win::GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// A standard id counts as text even without a label, since pieces_of supplies one. Measuring and
// drawing both use this test to decide whether the label gap is added.
bool has_text(const MenuItem* item) {
    return (item->mask & (uiMiLabel | uiMiAccelerator)) || ((item->mask & uiMiId) && item->id >= 0x8000);
}

/// Measures every entry of a list that has no size yet.
void measure_list(yvContext* context, MenuState* state, ItemList& list) {
    // Works in two passes: the first sizes each entry up to its accelerator text and finds the
    // widest, the second adds the accelerator texts from that common column. Without a screen
    // context `widest` is left as it was, so a list not yet measured is tried again at the next
    // request.
    ScreenDc screen;
    if (!screen.dc) return;
    win::HGDIOBJ old_font = win::SelectObject(screen.dc, menu_font());
    list.accel_column = 0;
    for (MenuItem* item : list.items) {
        if (item->type == uiItemSeparator) continue;
        // Called for its side effect: it fills in the icon's width and height, used below.
        item_icon(context, item);
        // A label height of 0 means not measured yet; the minimum of 1 stored below keeps an empty
        // label from being measured again.
        if (!item->label_height && has_text(item)) {
            bool made = false;
            win::HFONT font = item_font(context, item, false, &made);
            win::SelectObject(screen.dc, font);
            Pieces p = pieces_of(item, context);
            win::SIZE label = extent(screen.dc, p.before + p.mnemonic + p.rest);
            win::SIZE accel = extent(screen.dc, std::string(string_view_of(item->accel_text)));
            item->label_width = static_cast<int16_t>(label.cx);
            item->label_height = static_cast<int16_t>(std::max<long>(label.cy, 1));
            item->accel_width = static_cast<int16_t>(accel.cx);
            item->accel_height = static_cast<int16_t>(accel.cy);
            // The item's font has to leave the device context before it is deleted.
            win::SelectObject(screen.dc, menu_font());
            if (made) win::DeleteObject(font);
        }
        int width = margin, height = 0;
        // One marked entry gives all entries the mark column, so that their labels line up.
        if (item->type == uiItemCheck || item->type == uiItemRadio || list.has_marks) {
            width += state->mark_width;
            if (item->type == uiItemCheck || item->type == uiItemRadio) height = std::max(height, mark_size);
        }
        if ((item->mask & uiMiIcon) && item->icon_width) {
            width += item->icon_width;
            height = std::max<int>(height, item->icon_height);
            if (has_text(item)) width = round_down8(width + label_gap);
        }
        width += item->label_width;
        height = std::max<int>(height, item->label_height);
        // For a check item with mark width 32, a 16-pixel icon and a 50-pixel label: 8 + 32 + 16 =
        // 56, plus the gap 67, rounded to 64; with the label 114, plus the gap 125, rounded to
        // 120. The accelerator column is then at least 120.
        if (has_text(item)) width = round_down8(width + label_gap);
        list.accel_column = static_cast<int16_t>(std::max<int>(list.accel_column, width));
        item->item_width = static_cast<int16_t>(width);
        item->item_height = static_cast<int16_t>(std::max(height + 4, 1));
    }
    // Needs its own pass, because the accelerator column is final only after every entry has been
    // seen. With the column at 120, an accelerator text of 40 pixels makes the entry 160 wide.
    int widest = 0, tallest = 0;
    for (MenuItem* item : list.items) {
        if (item->type == uiItemSeparator) continue;
        // The accelerator texts of a drop-down start at one column.
        if (item->accel_width) item->item_width = static_cast<int16_t>(list.accel_column + item->accel_width);
        widest = std::max<int>(widest, item->item_width);
        tallest = std::max<int>(tallest, item->item_height);
    }
    // At least 1, even for a list of separators, because measure_item and draw_item take a width
    // of 0 to mean that the list is not measured.
    list.widest = static_cast<int16_t>(std::max(widest, 1));
    list.tallest = static_cast<int16_t>(tallest);
    win::SelectObject(screen.dc, old_font);
}

void draw_check(win::HDC dc, int x, int y, win::COLORREF colour) {
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 2, colour);
    win::HGDIOBJ old = win::SelectObject(dc, pen);
    win::POINT points[] = {{x + 2, y + 6}, {x + 5, y + 10}, {x + 11, y + 2}};
    win::Polyline(dc, points, 3);
    win::SelectObject(dc, old);
    win::DeleteObject(pen);
}

// The ring is drawn in both states; an unchecked one uses the null brush, so the entry's
// background shows through its middle.
void draw_bullet(win::HDC dc, int x, int y, bool checked, win::COLORREF colour) {
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, colour);
    win::HBRUSH fill = checked ? win::CreateSolidBrush(colour) : 0;
    win::HGDIOBJ old_pen = win::SelectObject(dc, pen);
    win::HGDIOBJ old_brush = win::SelectObject(dc, checked ? fill : win::GetStockObject(win::NULL_BRUSH));
    win::Ellipse(dc, x + 1, y + 1, x + mark_size - 1, y + mark_size - 1);
    if (checked) {
        win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
        win::Ellipse(dc, x + 1, y + 1, x + mark_size - 1, y + mark_size - 1);
    }
    win::SelectObject(dc, old_pen);
    win::SelectObject(dc, old_brush);
    win::DeleteObject(pen);
    // Only the brush created for a checked bullet is deleted; the null brush is a stock object.
    if (fill) win::DeleteObject(fill);
}

/// A disabled item's icon: drawn on the item's background, then every other pixel, in a checkerboard, ORed
/// with the background colour, so that the picture looks faded. False when a drawing object cannot be made.
bool draw_icon_greyed(win::HDC dc, int x, int y, int width, int height, win::HICON icon, win::COLORREF background) {
    // Monochrome rows are padded to 16 bits.
    static const uint8_t checkerboard[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    win::HDC memory = win::CreateCompatibleDC(dc);
    // Made compatible with `dc`, not with `memory`: a new memory context holds a monochrome
    // bitmap, and a bitmap made to match it would lose the icon's colours.
    win::HBITMAP picture = memory ? win::CreateCompatibleBitmap(dc, width, height) : 0;
    win::HBITMAP pattern_bits = win::CreateBitmap(8, 8, 1, 1, checkerboard);
    win::HBRUSH pattern = pattern_bits ? win::CreatePatternBrush(pattern_bits) : 0;
    win::HBRUSH fill = win::CreateSolidBrush(background);
    const bool made = memory && picture && pattern && fill;
    if (made) {
        win::HGDIOBJ old_bitmap = win::SelectObject(memory, picture);
        win::RECT all{0, 0, width, height};
        // The whole rectangle is copied back at the end, so the icon's transparent parts must
        // already hold the entry's background.
        win::FillRect(memory, &all, fill);
        win::DrawIcon(memory, 0, 0, icon);
        // The pattern's set bits take the background colour, its clear bits black, which ORs nothing in.
        win::SetTextColor(memory, win::RGB(0, 0, 0));
        win::SetBkColor(memory, background);
        win::HGDIOBJ old_brush = win::SelectObject(memory, pattern);
        // Under a set bit a black icon pixel becomes the background colour, while a white one
        // stays white.
        win::PatBlt(memory, 0, 0, width, height, pattern_or);
        win::SelectObject(memory, old_brush);
        win::BitBlt(dc, x, y, width, height, memory, 0, 0, win::SRCCOPY);
        // The bitmap is taken out of the memory context so that it can be deleted below. The
        // clean-up also runs when only some of the objects could be made.
        win::SelectObject(memory, old_bitmap);
    }
    if (fill) win::DeleteObject(fill);
    if (pattern) win::DeleteObject(pattern);
    if (pattern_bits) win::DeleteObject(pattern_bits);
    if (picture) win::DeleteObject(picture);
    if (memory) win::DeleteDC(memory);
    return made;
}

/// Entries of a menu that reads right to left are laid out from the right edge.
bool reads_right_to_left(yvContext* context, const ItemList& list) {
    // A window's menu follows that window's direction; a list without a window follows the
    // application's text order.
    if (list.window) return list.window->direction == uiOrderRightToLeft;
    App* app = app_of(context);
    return app && app->text_order == uiOrderRightToLeft;
}

// Draws in the font now selected and moves `x` past the text, so that successive pieces join up.
// `colour` is used for disabled text only; enabled text takes the context's text colour.
void draw_piece(win::HDC dc, const std::string& text, int* x, int y, bool enabled, win::COLORREF colour) {
    if (text.empty()) return;
    win::SIZE size = extent(dc, text);
    if (enabled) {
        win::ExtTextOut(dc, *x, y, 0, nullptr, text.data(), static_cast<win::UINT>(text.size()), nullptr);
    } else {
        win::HBRUSH brush = win::CreateSolidBrush(colour);
        // With a null output function GrayString takes the data argument as a pointer to the text
        // itself.
        win::GrayString(dc, brush, nullptr, reinterpret_cast<win::LPARAM>(text.c_str()), static_cast<int>(text.size()),
                        *x, y, size.cx, size.cy);
        win::DeleteObject(brush);
    }
    *x += size.cx;
}

}  // namespace

// Has to run before anything is measured or drawn, since both read the mark width: 13 + 19 = 32,
// already a multiple of 8.
void prepare_marks(MenuState& state) {
    state.check_size[0] = state.check_size[1] = mark_size;
    state.radio_size[0] = state.radio_size[1] = mark_size;
    state.arrow_size[0] = state.arrow_size[1] = 8;
    state.mark_width = static_cast<int16_t>(round_down8(mark_size + 19));
}

bool measure_item(yvContext* context, win::MEASUREITEMSTRUCT* measure) {
    auto* item = reinterpret_cast<MenuItem*>(measure->itemData);
    MenuState* state = state_of(context);
    if (!item || !state || !item->parent) return false;
    // The first entry asked about measures the entire list, because its width depends on the
    // accelerator column shared with the others; later entries read the stored sizes.
    if (!item->parent->widest) measure_list(context, state, *item->parent);
    measure->itemHeight = static_cast<win::UINT>(std::max<int>(item->item_height, 1));
    measure->itemWidth = static_cast<win::UINT>(std::max<int>(item->item_width, 1));
    return true;
}

bool draw_item(yvContext* context, const win::DRAWITEMSTRUCT* draw) {
    auto* item = reinterpret_cast<MenuItem*>(draw->itemData);
    MenuState* state = state_of(context);
    if (!item || !state || !item->parent) return false;
    ItemList& list = *item->parent;
    // Drawing needs the list's accelerator column, so a list that has no sizes yet is measured
    // here too.
    if (!list.widest) measure_list(context, state, list);
    const win::HDC dc = draw->hDC;
    const win::RECT r = draw->rcItem;
    const bool selected = (draw->itemState & win::ODS_SELECTED) &&
                          (draw->itemAction == win::ODA_DRAWENTIRE || draw->itemAction == win::ODA_SELECT);
    // Either side can disable the entry: the item's own state or the grey state that the window
    // system passes in.
    const bool enabled = item->enabled() && !(draw->itemState & win::ODS_GRAYED);
    const win::COLORREF background = win::GetSysColor(selected ? win::COLOR_HIGHLIGHT : win::COLOR_MENU);
    const win::COLORREF foreground = win::GetSysColor(selected ? win::COLOR_HIGHLIGHTTEXT : win::COLOR_MENUTEXT);
    const win::COLORREF grey = win::GetSysColor(win::COLOR_GRAYTEXT);
    // Clipping, text colour and background mode change below; each return after this point
    // restores them.
    int saved = win::SaveDC(dc);
    win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    win::HBRUSH brush = win::CreateSolidBrush(background);
    if (!brush) {
        win::RestoreDC(dc, saved);
        return false;
    }
    win::FillRect(dc, &r, brush);
    win::DeleteObject(brush);
    const int height = r.bottom - r.top;
    // For an entry from 0 to 200, a 13-pixel mark at offset 8 starts at 8 from the left, or at 200
    // - 13 - 8 = 179 when laid out from the right.
    const bool from_right = reads_right_to_left(context, list);
    // Where something `width` wide starts at offset x from the leading edge.
    auto place = [&](int offset, int width) { return from_right ? r.right - width - offset : r.left + offset; };
    // From here `x` is an offset from the leading edge, not a coordinate; `place` turns it into
    // one.
    int x = margin;
    const win::COLORREF mark_colour = enabled ? foreground : grey;
    const int mark_y = r.top + (height - mark_size) / 2;
    if (item->type == uiItemCheck) {
        // An unchecked item draws no mark but still takes up the column, so its label does not
        // move when it is checked.
        if (item->checked()) draw_check(dc, place(x, mark_size), mark_y, mark_colour);
        x += state->mark_width;
    } else if (item->type == uiItemRadio) {
        draw_bullet(dc, place(x, mark_size), mark_y, item->checked(), mark_colour);
        x += state->mark_width;
    } else if (list.has_marks) {
        x += state->mark_width;
    }
    if ((item->mask & uiMiIcon) && item->icon_width) {
        if (win::HICON icon = item_icon(context, item)) {
            const int icon_x = place(x, item->icon_width), icon_y = r.top + (height - item->icon_height) / 2;
            if (enabled)
                win::DrawIcon(dc, icon_x, icon_y, icon);
            else
                draw_icon_greyed(dc, icon_x, icon_y, item->icon_width, item->icon_height, icon, background);
        }
        // Advances even when the icon could not be loaded, because its width was counted when the
        // list was measured.
        x += item->icon_width;
        if (has_text(item)) x = round_down8(x + label_gap);
    }
    if (has_text(item)) {
        bool plain_made = false, underlined_made = false;
        win::HFONT plain = item_font(context, item, false, &plain_made);
        win::HFONT underlined = item_font(context, item, true, &underlined_made);
        win::HGDIOBJ old_font = win::SelectObject(dc, plain);
        win::SetBkMode(dc, win::TRANSPARENT);
        win::SetTextColor(dc, foreground);
        Pieces p = pieces_of(item, context);
        const int y = r.top + (height - (item->label_height ? item->label_height : item->accel_height)) / 2;
        // The full width is needed before drawing starts: from the right edge, `place` has to know
        // where the label's left end falls. The pieces are then drawn from left to right in either
        // direction.
        const int label_width =
            item->label_width ? item->label_width : static_cast<int>(extent(dc, p.before + p.mnemonic + p.rest).cx);
        int at = place(x, label_width);
        draw_piece(dc, p.before, &at, y, enabled, grey);
        if (!p.mnemonic.empty()) {
            if (underlined) win::SelectObject(dc, underlined);
            draw_piece(dc, p.mnemonic, &at, y, enabled, grey);
            // The rest of the label is measured as well as drawn in the selected font, so the
            // plain one has to be back first.
            win::SelectObject(dc, plain);
        }
        draw_piece(dc, p.rest, &at, y, enabled, grey);
        if (item->mask & uiMiAccelerator) {
            // The column comes from the list, not from `x`, so accelerator texts line up whatever
            // the length of each label.
            int column = place(list.accel_column, item->accel_width);
            draw_piece(dc, std::string(string_view_of(item->accel_text)), &column, y, enabled, grey);
        }
        // Both fonts must be out of the context before they are deleted; the flags keep the stock
        // font from being deleted.
        win::SelectObject(dc, old_font);
        if (plain_made) win::DeleteObject(plain);
        if (underlined_made) win::DeleteObject(underlined);
    }
    win::RestoreDC(dc, saved);
    return true;
}

}  // namespace viewkit::menus
