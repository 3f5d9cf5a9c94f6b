/*
 * Registers the window classes of the standard controls and supplies the helpers their procedures
 * draw with. At start-up register_system_classes passes names, procedures, styles and cursors to
 * register_class, then calls the menu and dialog registrations. While painting, a control asks its
 * parent for a brush, resolves its font handle, and gets a QPainter on the DC. What was drawn on
 * the surface is reported through touched, in surface coordinates.
 */
#include "src/controls/common.h"

namespace win {
namespace detail {
void register_menu_class();
void register_dialog_class();
}  // namespace detail

namespace controls {

LRESULT button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT static_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT edit_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT listbox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT combobox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT scrollbar_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT mdiclient_proc(HWND, UINT, WPARAM, LPARAM);

HBRUSH control_colors(HWND hwnd, HDC hdc, WORD kind) {
    HWND parent = GetParent(hwnd);
    LRESULT brush = 0;
    if (parent) brush = SendMessage(parent, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, kind));
    // A missing parent or a zero answer falls back to the default procedure, with the control
    // standing in for an absent parent.
    if (!brush) brush = DefWindowProc(parent ? parent : hwnd, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, kind));
    return static_cast<HBRUSH>(brush);
}

QColor qcolor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

HFONT control_font(HFONT font) {
    // A null handle or one of another GDI type gives the stock font, so callers may pass an unset
    // font.
    if (font && detail::gdi_of_type(font, OBJ_FONT)) return font;
    return GetStockObject(DEFAULT_GUI_FONT);
}

QFont qfont(HFONT font) {
    return detail::font_of(control_font(font)).qfont;
}

bool three_d(HWND hwnd) {
    HWND top = detail::top_level_of(hwnd);
    if (detail::Window* w = detail::window(top); w && (w->style & DS_3DLOOK)) return true;
    return detail::state().three_d;
}

void register_class(const char* name, WNDPROC proc, UINT style, HCURSOR cursor, HBRUSH background, int extra) {
    WNDCLASS wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClass(&wc);
    std::string key = name;
    // The class table is keyed in lower case: "ListBox" is looked up as "listbox". RegisterClass
    // must run first, because the entry is dereferenced here.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    detail::state().classes[key]->system = true;
}

std::unique_ptr<QPainter> painter(HDC hdc, HFONT font) {
    detail::Dc* d = detail::dc(hdc);
    if (!d) return nullptr;
    auto p = render::painter(*d);
    if (p) p->setFont(qfont(font));
    return p;
}

void touched(HDC hdc, const QRect& rect) {
    detail::Dc* d = detail::dc(hdc);
    if (!d) return;
    // Only the corner is converted; width and height carry over unchanged.
    POINT o = detail::dc_to_surface(*d, rect.left(), rect.top());
    detail::dc_touched(*d, QRect(o.x, o.y, rect.width(), rect.height()));
}

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace controls

namespace detail {

void register_system_classes() {
    using namespace controls;
    HCURSOR arrow = LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW));
    HCURSOR ibeam = LoadCursor(0, MAKEINTRESOURCE(IDC_IBEAM));
    register_class("Button", button_proc, CS_DBLCLKS | CS_PARENTDC, arrow, 0);
    register_class("Static", static_proc, CS_PARENTDC, arrow, 0);
    register_class("Edit", edit_proc, CS_DBLCLKS, ibeam, 0);
    register_class("ListBox", listbox_proc, CS_DBLCLKS, arrow, 0);
    register_class("ComboBox", combobox_proc, CS_DBLCLKS, arrow, 0);
    register_class("ComboLBox", listbox_proc, CS_DBLCLKS | CS_SAVEBITS, arrow, 0);
    register_class("ScrollBar", scrollbar_proc, CS_DBLCLKS, arrow, 0);
    // A system colour used as a class brush is passed as its index plus one, because zero means no
    // brush.
    register_class("MDIClient", mdiclient_proc, 0, arrow, static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
    register_menu_class();
    register_dialog_class();
}

}  // namespace detail
}  // namespace win
