// Themed painting through QStyle, so that the controls look like the rest of the desktop. Callers give
// rectangles in the painter's coordinates and the colours the control got from WM_CTLCOLOR. Nothing is drawn
// outside the painter's clip, whatever clips the style sets itself.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace win::style {

enum class ButtonKind { Push, Check, Radio, Group };

struct ButtonLook {
    QRect rect;
    ButtonKind kind = ButtonKind::Push;
    QString text;   // '&' marks the mnemonic, "&&" is a literal '&'
    int check = 0;  // 0, 1 or 2 (indeterminate)
    bool pushed = false;
    bool focused = false;
    bool enabled = true;
    bool is_default = false;
    bool left_text = false;
    bool three_d = true;
    QColor text_color;
    QColor background;  // invalid: leave the background alone
};
void draw_button(QPainter& p, const ButtonLook& look);
QSize check_indicator_size();

// The border of an edit, list box or combo box: a themed sunken frame with the 3-D look, a one-pixel
// line without it.
void draw_field_frame(QPainter& p, QRect rect, bool three_d, bool focused, bool enabled);
int field_frame_width(bool three_d);

struct ScrollLook {
    QRect rect;
    bool horizontal = false;
    int minimum = 0, maximum = 100, position = 0;
    int pressed_part = -1;  // an SB_* code, or SB_THUMBTRACK for the thumb
    bool enabled = true;
    int thumb_position = -1;  // while dragging: where the thumb is shown
    bool focused = false;     // a scroll-bar control with the keyboard: its thumb shows the focus
};
void draw_scroll_bar(QPainter& p, const ScrollLook& look);
// The SB_* code under a point (SB_THUMBTRACK for the thumb), or -1.
int scroll_hit(const ScrollLook& look, QPoint point);
// The position that a thumb dragged to `point` stands for, given where in the thumb it was grabbed.
int scroll_position_at(const ScrollLook& look, QPoint point, int grab_offset);
int scroll_grab_offset(const ScrollLook& look, QPoint point);

void draw_combo(QPainter& p, QRect rect, bool editable, bool focused, bool enabled, bool pressed, const QString& text,
                QColor text_color, QColor background, bool three_d);
QRect combo_edit_rect(QRect rect);

void draw_menu_bar_background(QPainter& p, QRect rect);
void draw_menu_bar_item(QPainter& p, QRect rect, const QString& text, bool selected, bool enabled);
QSize menu_bar_item_size(const QString& text);
void draw_menu_frame(QPainter& p, QRect rect);
void draw_menu_item(QPainter& p, QRect rect, const QString& text, const QString& shortcut, bool selected, bool enabled,
                    bool checked, bool separator, bool submenu, int shortcut_column);
QSize menu_item_size(const QString& text, const QString& shortcut, bool separator);
int menu_frame_width();

// The boxes of a title bar besides its menu box.
constexpr unsigned minimize_box = 1, maximize_box = 2, close_box = 4;
void draw_title_bar(QPainter& p, QRect rect, const QString& title, bool active, bool maximized, const QImage& icon,
                    unsigned boxes);
// Which title-bar button lies under a point: 0 none, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE or SC_CLOSE.
unsigned title_bar_button(QRect rect, QPoint point, bool maximized, unsigned boxes);

void draw_focus_rect(QPainter& p, QRect rect);
// A raised or sunken two-pixel panel edge.
void draw_edge(QPainter& p, QRect rect, bool sunken);
void draw_list_item(QPainter& p, QRect rect, const QString& text, bool selected, bool focused, bool enabled,
                    QColor text_color, QColor background);
QFont dialog_font();

}  // namespace win::style
