/*
 * Draws and hit-tests controls, menus and title bars by filling Qt style options and handing them
 * to the application's style. The paint_ functions do the drawing, and the draw_ functions towards
 * the end run them through within_clip, so that the style keeps to the painter's clip. Scroll bars
 * and title bars are laid out from (0, 0), and their painting and hit-testing share the code that
 * builds their options, so a click is judged against the layout that was drawn. Style, palettes
 * and fonts come from QApplication, which must exist first. Palettes and the standard window icon
 * are cached for the life of the process.
 */
#include "qt/style.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <vector>

#include <platform/window/messages.h>
#include <platform/window/styles.h>

namespace win::style {
namespace {

// Asked for at each use rather than kept, because a stored pointer would dangle once the
// application is given another style.
QStyle* qstyle() {
    return QApplication::style();
}

// An invalid colour leaves the base palette's own in place. The Disabled group is not touched, so
// disabled controls keep the greyed colours of the base.
QPalette made_palette_with(const QPalette& base, QColor text, QColor background) {
    QPalette p = base;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        if (text.isValid()) {
            p.setColor(g, QPalette::WindowText, text);
            p.setColor(g, QPalette::ButtonText, text);
            p.setColor(g, QPalette::Text, text);
        }
        if (background.isValid()) {
            p.setColor(g, QPalette::Window, background);
            p.setColor(g, QPalette::Base, background);
        }
    }
    return p;
}

// The style keeps what it has drawn (a combo box, for one) under the palette's key, and a palette made anew
// has a key of its own: the same colours are given the same palette, so that a thousand controls draw from
// the style's cache rather than each from scratch.
constexpr std::size_t kept_palettes = 32;

QPalette palette_with(QColor text, QColor background) {
    struct Kept {
        // The key of the application palette that the entry was built from. When that palette
        // changes, older entries stop matching and are pushed out in time.
        qint64 base;
        QColor text, background;
        QPalette palette;
    };
    static auto* kept = new std::vector<Kept>();  // lives to the end of the process, like the style
    const QPalette base = QApplication::palette();
    for (const Kept& k : *kept)
        if (k.base == base.cacheKey() && k.text == text && k.background == background) return k.palette;
    // With 32 entries kept, the one made first goes, however recently it was used.
    if (kept->size() >= kept_palettes) kept->erase(kept->begin());
    kept->push_back(Kept{base.cacheKey(), text, background, made_palette_with(base, text, background)});
    // The copy shares its data with the kept palette and so has the same cache key. A caller that
    // then sets a colour in its copy detaches it and gets a new key, without changing the kept
    // one.
    return kept->back().palette;
}

// Overwrites rect, state and palette, so callers add their own flags and palettes after this call,
// not before.
void fill_options(QStyleOption& o, QRect rect, bool enabled, bool focused, const QPainter& p) {
    o.rect = rect;
    o.state = QStyle::State_None;
    if (enabled) o.state |= QStyle::State_Enabled;
    // KeyboardFocusChange goes along with the focus because styles may show a focus frame only
    // when it is set.
    if (focused) o.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    o.fontMetrics = QFontMetrics(p.font());
    o.palette = QApplication::palette();
    if (!enabled) o.palette.setCurrentColorGroup(QPalette::Disabled);
}

// Complex controls are laid out from (0, 0): callers' rectangles and points are moved there.
QStyleOptionSlider slider_options(const ScrollLook& look) {
    QStyleOptionSlider o;
    o.rect = QRect(QPoint(0, 0), look.rect.size());
    o.orientation = look.horizontal ? Qt::Horizontal : Qt::Vertical;
    o.minimum = look.minimum;
    // An inverted range collapses to an empty one at the minimum.
    o.maximum = std::max(look.minimum, look.maximum);
    // A thumb_position of 0 or more takes precedence over the position; a negative one means that
    // there is none.
    o.sliderPosition = look.thumb_position >= 0 ? look.thumb_position : look.position;
    o.sliderValue = o.sliderPosition;
    o.singleStep = 1;
    // Qt's common layout derives the thumb's length from the page step, so 0 gives the shortest
    // thumb the style allows, whatever the range.
    o.pageStep = 0;
    // A bar with nothing to scroll, such as 0 to 0, is drawn disabled even when the look says
    // enabled.
    o.state = look.enabled && look.maximum > look.minimum ? QStyle::State_Enabled : QStyle::State_None;
    if (look.horizontal) o.state |= QStyle::State_Horizontal;
    o.palette = QApplication::palette();
    o.subControls = QStyle::SC_All;
    o.activeSubControls = QStyle::SC_None;
    // Takes the same codes that scroll_hit returns. SB_LINEUP is 0, so a bar with nothing pressed
    // must carry a value outside these cases, such as the -1 scroll_hit gives for a miss; 0 would
    // draw the first arrow pressed.
    switch (look.pressed_part) {
        case SB_LINEUP:
            o.activeSubControls = QStyle::SC_ScrollBarSubLine;
            break;
        case SB_LINEDOWN:
            o.activeSubControls = QStyle::SC_ScrollBarAddLine;
            break;
        case SB_PAGEUP:
            o.activeSubControls = QStyle::SC_ScrollBarSubPage;
            break;
        case SB_PAGEDOWN:
            o.activeSubControls = QStyle::SC_ScrollBarAddPage;
            break;
        case SB_THUMBTRACK:
            o.activeSubControls = QStyle::SC_ScrollBarSlider;
            break;
    }
    if (o.activeSubControls != QStyle::SC_None) o.state |= QStyle::State_Sunken;
    return o;
}

// QStyle sets clips of its own, and with Qt::ReplaceClip (a combo box's label, the parts of a scroll bar): drawn
// straight onto the window's image, a control that a window above it partly hides would draw over that window.
// Where the painter's clip leaves some of the area out, the style draws into a layer of the area's size, which is
// then laid down through the clip.
template <class Draw>
void within_clip(QPainter& p, QRect area, Draw&& draw) {
    // The area and clipRegion() are both in the painter's logical coordinates and can be
    // subtracted directly. For an area 100 wide whose right half is clipped away, the rest is not
    // empty and the layer is used. A scaled or turned painter is drawn on directly, because the
    // layer is made pixel for pixel and allows only for an offset.
    if (!p.hasClipping() || p.worldTransform().type() > QTransform::TxTranslate ||
        (QRegion(area) - p.clipRegion()).isEmpty()) {
        draw(p);
        return;
    }
    // None of the area shows, so the cost of a layer is saved.
    if (area.isEmpty() || (p.clipRegion() & area).isEmpty()) return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    // The layer takes over the image's resolution so that fonts sized in points come out equally
    // large in both.
    if (const auto* image = dynamic_cast<const QImage*>(p.device())) {
        layer.setDotsPerMeterX(image->dotsPerMeterX());
        layer.setDotsPerMeterY(image->dotsPerMeterY());
    }
    layer.fill(Qt::transparent);
    {
        // The inner block ends this painter before the layer is used as a source. Only font, pen,
        // brush, render hints and position are carried over, so a draw callback must not count on
        // other painter state.
        QPainter in_layer(&layer);
        in_layer.setFont(p.font());
        in_layer.setPen(p.pen());
        in_layer.setBrush(p.brush());
        in_layer.setRenderHints(p.renderHints());
        // Lets the callback use the same coordinates as on the real painter: for an area at (30,
        // 40), that point lands on (0, 0) of the layer.
        in_layer.translate(-area.topLeft());
        draw(in_layer);
    }
    p.drawImage(area.topLeft(), layer);
}

}  // namespace

QSize check_indicator_size() {
    return QSize(qstyle()->pixelMetric(QStyle::PM_IndicatorWidth), qstyle()->pixelMetric(QStyle::PM_IndicatorHeight));
}

static void paint_focus_rect(QPainter& p, QRect rect);

static void paint_button(QPainter& p, const ButtonLook& look) {
    QStyleOptionButton o;
    fill_options(o, look.rect, look.enabled, look.focused, p);
    // Replaces the palette set by fill_options, so the disabled colour group has to be chosen
    // again on the next line.
    o.palette = palette_with(look.text_color, look.background);
    if (!look.enabled) o.palette.setCurrentColorGroup(QPalette::Disabled);
    o.text = look.text;
    // Check boxes, radio buttons and groups do not cover their whole rectangle, so their
    // background is laid down first. An invalid colour leaves what is already there.
    if (look.background.isValid() && look.kind != ButtonKind::Push) p.fillRect(look.rect, look.background);
    switch (look.kind) {
        case ButtonKind::Push:
            if (look.pushed)
                o.state |= QStyle::State_Sunken;
            else
                o.state |= QStyle::State_Raised;
            if (look.is_default) o.features |= QStyleOptionButton::DefaultButton;
            if (!look.three_d) o.features |= QStyleOptionButton::Flat;
            qstyle()->drawControl(QStyle::CE_PushButton, &o, &p);
            // The style draws the default button and the focused one alike: the focus also gets its frame, so
            // that a Tab onto the default button shows.
            if (look.focused) paint_focus_rect(p, qstyle()->subElementRect(QStyle::SE_PushButtonFocusRect, &o));
            break;
        case ButtonKind::Check:
        case ButtonKind::Radio: {
            // 1 is checked, 2 the third state, and any other value unchecked.
            o.state |= look.check == 1   ? QStyle::State_On
                       : look.check == 2 ? QStyle::State_NoChange
                                         : QStyle::State_Off;
            if (look.pushed) o.state |= QStyle::State_Sunken;
            // Right-to-left layout mirrors the control, which puts the text to the left of the
            // indicator.
            if (look.left_text) o.direction = Qt::RightToLeft;
            qstyle()->drawControl(look.kind == ButtonKind::Check ? QStyle::CE_CheckBox : QStyle::CE_RadioButton, &o,
                                  &p);
            break;
        }
        case ButtonKind::Group: {
            // An etched frame with the label set into its top line.
            QPalette pal = palette_with(look.text_color, look.background);
            QFontMetrics fm(p.font());
            // The top line runs through the middle of the label: a font 16 high puts it 8 below
            // the top of the rectangle.
            int top = look.rect.top() + fm.height() / 2;
            // drawRect reaches one pixel beyond the width and height it is given, and the light
            // copy is moved one further. A rectangle 100 wide from x 0 thus gets its dark line
            // from 0 to 98 and its light one from 1 to 99, exactly inside.
            QRect frame(look.rect.left(), top, look.rect.width() - 2, look.rect.bottom() - top - 1);
            p.setPen(pal.color(QPalette::Dark));
            p.drawRect(frame);
            p.setPen(pal.color(QPalette::Light));
            p.drawRect(frame.translated(1, 1));
            if (!look.text.isEmpty()) {
                QString shown = look.text;
                // The ampersand only marks the mnemonic and is not printed, so it is left out of
                // the measurement. The 6 extra pixels leave a margin of 3 on either side of the
                // text.
                QRect label(look.rect.left() + 8, look.rect.top(),
                            fm.horizontalAdvance(QString(shown).remove(QLatin1Char('&'))) + 6, fm.height());
                // Painting the label's background over the frame makes the gap in which the text
                // stands, so it must follow the two drawRect calls.
                p.fillRect(label, look.background.isValid() ? look.background : pal.color(QPalette::Window));
                p.setPen(pal.color(look.enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
                qstyle()->drawItemText(&p, label.adjusted(3, 0, 0, 0),
                                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, pal, look.enabled,
                                       shown, QPalette::WindowText);
            }
            break;
        }
    }
}

// The width 1 has to agree with the single line that paint_field_frame draws for a flat field.
int field_frame_width(bool three_d) {
    return three_d ? 2 : 1;
}

static void paint_field_frame(QPainter& p, QRect rect, bool three_d, bool focused, bool enabled) {
    if (!three_d) {
        p.setPen(QApplication::palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Shadow));
        p.setBrush(Qt::NoBrush);
        // One less in each direction, because drawRect adds a pixel: a width of 10 is passed as 9
        // and covers 10 columns.
        p.drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    QStyleOptionFrame o;
    fill_options(o, rect, enabled, focused, p);
    o.lineWidth = 1;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    o.frameShape = QFrame::StyledPanel;
    qstyle()->drawPrimitive(QStyle::PE_FrameLineEdit, &o, &p);
}

static void paint_scroll_bar(QPainter& p, const ScrollLook& look) {
    QStyleOptionSlider o = slider_options(look);
    // Done before the translation, since look.rect is still in the caller's coordinates here.
    p.fillRect(look.rect, QApplication::palette().color(QPalette::Window));
    p.save();
    p.translate(look.rect.topLeft());
    qstyle()->drawComplexControl(QStyle::CC_ScrollBar, &o, &p);
    if (look.focused)
        paint_focus_rect(p, qstyle()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, nullptr)
                                .adjusted(2, 2, -2, -2));
    p.restore();
}

// Gives the scroll code of the part under the point, or -1 when it meets none. The codes are the
// ones that slider_options accepts as pressed_part, so the two switches must be changed together.
int scroll_hit(const ScrollLook& look, QPoint point) {
    QStyleOptionSlider o = slider_options(look);
    point -= look.rect.topLeft();
    switch (qstyle()->hitTestComplexControl(QStyle::CC_ScrollBar, &o, point)) {
        case QStyle::SC_ScrollBarSubLine:
            return SB_LINEUP;
        case QStyle::SC_ScrollBarAddLine:
            return SB_LINEDOWN;
        case QStyle::SC_ScrollBarSubPage:
            return SB_PAGEUP;
        case QStyle::SC_ScrollBarAddPage:
            return SB_PAGEDOWN;
        case QStyle::SC_ScrollBarSlider:
            return SB_THUMBTRACK;
        default:
            return -1;
    }
}

// The distance from the start of the thumb to the point, to be handed to scroll_position_at so
// that the thumb does not jump under the pointer: a thumb from 40 grabbed at 47 gives 7.
int scroll_grab_offset(const ScrollLook& look, QPoint point) {
    QStyleOptionSlider o = slider_options(look);
    point -= look.rect.topLeft();
    QRect thumb = qstyle()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider);
    return look.horizontal ? point.x() - thumb.left() : point.y() - thumb.top();
}

// With a groove from 16, 168 long, and a thumb of 18, the span is 150. A point at 98 with a grab
// offset of 7 is 75 along it, which in a range of 0 to 100 gives position 50.
int scroll_position_at(const ScrollLook& look, QPoint point, int grab_offset) {
    QStyleOptionSlider o = slider_options(look);
    point -= look.rect.topLeft();
    QRect groove = qstyle()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarGroove);
    QRect thumb = qstyle()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider);
    int length = look.horizontal ? thumb.width() : thumb.height();
    int start = look.horizontal ? groove.left() : groove.top();
    int span = (look.horizontal ? groove.width() : groove.height()) - length;
    int at = (look.horizontal ? point.x() : point.y()) - grab_offset - start;
    // Qt limits the result: at or before the start gives the minimum, at or past the end the
    // maximum. The span is kept at 1 or more for a thumb that fills its groove.
    return QStyle::sliderValueFromPosition(look.minimum, std::max(look.minimum, look.maximum), at, std::max(1, span));
}

static void paint_combo(QPainter& p, QRect rect, bool editable, bool focused, bool enabled, bool pressed,
                        const QString& text, QColor text_color, QColor background, bool three_d) {
    QStyleOptionComboBox o;
    fill_options(o, rect, enabled, focused, p);
    o.palette = palette_with(text_color, QColor());
    o.editable = editable;
    o.frame = true;
    o.currentText = text;
    o.subControls = QStyle::SC_All;
    if (pressed) {
        o.state |= QStyle::State_Sunken | QStyle::State_On;
        o.activeSubControls = QStyle::SC_ComboBoxArrow;
    }
    (void)three_d;
    qstyle()->drawComplexControl(QStyle::CC_ComboBox, &o, &p);
    // Only a combo box that is not editable has its text drawn here; for an editable one the style
    // draws just the box.
    if (!editable) {
        QRect field = qstyle()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField);
        if (focused) {
            p.fillRect(field.adjusted(1, 1, -1, -1), QApplication::palette().color(QPalette::Highlight));
            // Both roles are set because styles differ in which one they use for the label. This
            // comes after the box is drawn, so that the arrow keeps its ordinary colour.
            o.palette.setColor(QPalette::ButtonText, QApplication::palette().color(QPalette::HighlightedText));
            o.palette.setColor(QPalette::Text, QApplication::palette().color(QPalette::HighlightedText));
        }
        (void)background;
        qstyle()->drawControl(QStyle::CE_ComboBoxLabel, &o, &p);
    }
}

// Uses the same editable and frame settings as paint_combo, so that an edit field placed here fits
// the box drawn there.
QRect combo_edit_rect(QRect rect) {
    QStyleOptionComboBox o;
    o.rect = rect;
    o.editable = true;
    o.frame = true;
    o.subControls = QStyle::SC_All;
    return qstyle()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField);
}

static void paint_menu_bar_background(QPainter& p, QRect rect) {
    QStyleOptionMenuItem o;
    o.rect = rect;
    o.palette = QApplication::palette();
    o.state = QStyle::State_Enabled;
    o.menuItemType = QStyleOptionMenuItem::EmptyArea;
    qstyle()->drawControl(QStyle::CE_MenuBarEmptyArea, &o, &p);
}

static void paint_menu_bar_item(QPainter& p, QRect rect, const QString& text, bool selected, bool enabled) {
    QStyleOptionMenuItem o;
    fill_options(o, rect, enabled, false, p);
    o.text = text;
    o.menuItemType = QStyleOptionMenuItem::Normal;
    // Both flags are needed: Fusion, for one, highlights a menu bar item only when it is selected
    // and sunken together.
    if (selected) o.state |= QStyle::State_Selected | QStyle::State_Sunken;
    o.menuRect = rect;
    qstyle()->drawControl(QStyle::CE_MenuBarItem, &o, &p);
}

// Measured in the font the application keeps for menu bars, without the mnemonic mark. Text 30
// wide in a font 15 high gives 46 by 23; the height does not go below 22.
QSize menu_bar_item_size(const QString& text) {
    QFontMetrics m(QApplication::font("QMenuBar"));
    QString shown = text;
    shown.remove(QLatin1Char('&'));
    return QSize(m.horizontalAdvance(shown) + 16, std::max(m.height() + 8, 22));
}

// At least 1 even when the style reports no panel width; paint_menu_frame draws its frame with
// this same width.
int menu_frame_width() {
    return std::max(1, qstyle()->pixelMetric(QStyle::PM_MenuPanelWidth));
}

static void paint_menu_frame(QPainter& p, QRect rect) {
    QStyleOptionMenuItem o;
    o.rect = rect;
    o.palette = QApplication::palette();
    o.state = QStyle::State_Enabled;
    p.fillRect(rect, QApplication::palette().color(QPalette::Window));
    QStyleOptionFrame f;
    f.rect = rect;
    f.palette = QApplication::palette();
    f.lineWidth = menu_frame_width();
    f.state = QStyle::State_Enabled;
    qstyle()->drawPrimitive(QStyle::PE_FrameMenu, &f, &p);
}

static void paint_menu_item(QPainter& p, QRect rect, const QString& text, const QString& shortcut, bool selected,
                            bool enabled, bool checked, bool separator, bool submenu, int shortcut_column) {
    QStyleOptionMenuItem o;
    fill_options(o, rect, enabled, false, p);
    o.menuRect = rect;
    o.maxIconWidth = 20;
    // The column belongs to the menu rather than the item: passing the same width for all of a
    // menu's items lines up their shortcuts.
    o.reservedShortcutWidth = shortcut_column;
    o.checkType = checked ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
    o.checked = checked;
    if (separator) {
        o.menuItemType = QStyleOptionMenuItem::Separator;
    } else {
        o.menuItemType = submenu ? QStyleOptionMenuItem::SubMenu : QStyleOptionMenuItem::Normal;
        // The style splits the text at the tab and draws what follows in the shortcut column.
        o.text = shortcut.isEmpty() ? text : text + QLatin1Char('\t') + shortcut;
    }
    // A separator does not show a selection, even when the caller passes one.
    if (selected && !separator) o.state |= QStyle::State_Selected;
    qstyle()->drawControl(QStyle::CE_MenuItem, &o, &p);
}

// Text of 60 pixels with a shortcut of 40 gives 60 + 52 + 64 = 176, and without the shortcut 112.
// The height is at least 24, while a separator has a fixed size whatever its text.
QSize menu_item_size(const QString& text, const QString& shortcut, bool separator) {
    QFontMetrics m(QApplication::font("QMenu"));
    if (separator) return QSize(20, 9);
    QString shown = text;
    shown.remove(QLatin1Char('&'));
    int width = m.horizontalAdvance(shown) + 20 + 32 + (shortcut.isEmpty() ? 0 : m.horizontalAdvance(shortcut) + 24);
    return QSize(width, std::max(m.height() + 8, 24));
}

// Shared by paint_title_bar and title_bar_button, because the flags decide where the style places
// the boxes. If the two differed, clicks would land on the wrong box.
static Qt::WindowFlags title_bar_flags(unsigned boxes) {
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (boxes & close_box) flags |= Qt::WindowCloseButtonHint;
    if (boxes & minimize_box) flags |= Qt::WindowMinimizeButtonHint;
    if (boxes & maximize_box) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The icon of a window menu that has none of its own. The style reads it from its image files each time it is
// asked, which a window showing several title bars would pay for each bar; it is made again if the style changes.
static QIcon standard_window_icon() {
    struct Made {
        // A QPointer turns null when its style is deleted, so a new style that happens to get the
        // same address is not mistaken for the old one.
        QPointer<QStyle> by;
        QIcon icon;
    };
    static auto* made = new Made();  // lives to the end of the process, like the style
    if (!made->by || made->by != qstyle()) {
        made->icon = qstyle()->standardIcon(QStyle::SP_FileDialogDetailedView);
        made->by = qstyle();
    }
    return made->icon;
}

static void paint_title_bar(QPainter& p, QRect rect, const QString& title, bool active, bool maximized,
                            const QImage& icon, unsigned boxes) {
    QStyleOptionTitleBar o;
    o.rect = QRect(QPoint(0, 0), rect.size());
    p.save();
    p.translate(rect.topLeft());
    o.palette = QApplication::palette();
    o.text = title;
    o.icon = icon.isNull() ? standard_window_icon() : QIcon(QPixmap::fromImage(icon));
    // The active state is set both here and in titleBarState, as a style may read either.
    o.state = QStyle::State_Enabled | (active ? QStyle::State_Active : QStyle::State_None);
    o.titleBarState = active ? QStyle::State_Active : QStyle::State_None;
    o.titleBarFlags = title_bar_flags(boxes);
    // Makes the style offer the restore box in place of the maximize box.
    if (maximized) o.titleBarState |= Qt::WindowMaximized;
    o.subControls = QStyle::SC_All;
    // The style keys the close box to the window menu; a window menu without Close has none.
    if (!(boxes & close_box)) o.subControls &= ~QStyle::SC_TitleBarCloseButton;
    qstyle()->drawComplexControl(QStyle::CC_TitleBar, &o, &p);
    p.restore();
}

// Gives the system command for the box under the point, or 0 for the caption, the window menu or a
// miss. `maximized` must match what was drawn, since it decides whether the middle box means
// restore or maximize.
unsigned title_bar_button(QRect rect, QPoint point, bool maximized, unsigned boxes) {
    QStyleOptionTitleBar o;
    o.rect = QRect(QPoint(0, 0), rect.size());
    point -= rect.topLeft();
    o.titleBarFlags = title_bar_flags(boxes);
    if (maximized) o.titleBarState |= Qt::WindowMaximized;
    o.subControls = QStyle::SC_All;
    switch (qstyle()->hitTestComplexControl(QStyle::CC_TitleBar, &o, point)) {
        case QStyle::SC_TitleBarMinButton:
            return SC_MINIMIZE;
        case QStyle::SC_TitleBarMaxButton:
            return SC_MAXIMIZE;
        case QStyle::SC_TitleBarNormalButton:
            return SC_RESTORE;
        case QStyle::SC_TitleBarCloseButton:
            // Hit-testing asks about all parts, so a close box that paint_title_bar left out is
            // turned away here.
            return (boxes & close_box) ? SC_CLOSE : 0;
        default:
            return 0;
    }
}

static void paint_focus_rect(QPainter& p, QRect rect) {
    QStyleOptionFocusRect o;
    o.rect = rect;
    o.palette = QApplication::palette();
    // Without KeyboardFocusChange a style such as Fusion draws no focus frame at all.
    o.state = QStyle::State_Enabled | QStyle::State_KeyboardFocusChange;
    qstyle()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p);
}

// Needs no layer of its own: fillRect and drawText keep to the painter's clip, and only the focus
// frame goes to the style, by way of draw_focus_rect.
void draw_list_item(QPainter& p, QRect rect, const QString& text, bool selected, bool focused, bool enabled,
                    QColor text_color, QColor background) {
    QPalette pal = QApplication::palette();
    QColor fill =
        selected ? pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Highlight) : background;
    if (fill.isValid()) p.fillRect(rect, fill);
    QColor ink = selected ? pal.color(QPalette::HighlightedText)
                          : (enabled ? text_color : pal.color(QPalette::Disabled, QPalette::Text));
    p.setPen(ink);
    p.drawText(rect.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextExpandTabs, text);
    if (focused) draw_focus_rect(p, rect);
}

// What the rest of the layer calls: each draws within the painter's clip.

void draw_button(QPainter& p, const ButtonLook& look) {
    // Capturing by reference is sound here and in the functions below, because within_clip calls
    // the lambda before it returns and does not store it.
    within_clip(p, look.rect, [&](QPainter& q) { paint_button(q, look); });
}

void draw_field_frame(QPainter& p, QRect rect, bool three_d, bool focused, bool enabled) {
    within_clip(p, rect, [&](QPainter& q) { paint_field_frame(q, rect, three_d, focused, enabled); });
}

void draw_scroll_bar(QPainter& p, const ScrollLook& look) {
    within_clip(p, look.rect, [&](QPainter& q) { paint_scroll_bar(q, look); });
}

void draw_combo(QPainter& p, QRect rect, bool editable, bool focused, bool enabled, bool pressed, const QString& text,
                QColor text_color, QColor background, bool three_d) {
    within_clip(p, rect, [&](QPainter& q) {
        paint_combo(q, rect, editable, focused, enabled, pressed, text, text_color, background, three_d);
    });
}

void draw_menu_bar_background(QPainter& p, QRect rect) {
    within_clip(p, rect, [&](QPainter& q) { paint_menu_bar_background(q, rect); });
}

void draw_menu_bar_item(QPainter& p, QRect rect, const QString& text, bool selected, bool enabled) {
    within_clip(p, rect, [&](QPainter& q) { paint_menu_bar_item(q, rect, text, selected, enabled); });
}

void draw_menu_frame(QPainter& p, QRect rect) {
    within_clip(p, rect, [&](QPainter& q) { paint_menu_frame(q, rect); });
}

void draw_menu_item(QPainter& p, QRect rect, const QString& text, const QString& shortcut, bool selected, bool enabled,
                    bool checked, bool separator, bool submenu, int shortcut_column) {
    within_clip(p, rect, [&](QPainter& q) {
        paint_menu_item(q, rect, text, shortcut, selected, enabled, checked, separator, submenu, shortcut_column);
    });
}

void draw_title_bar(QPainter& p, QRect rect, const QString& title, bool active, bool maximized, const QImage& icon,
                    unsigned boxes) {
    within_clip(p, rect, [&](QPainter& q) { paint_title_bar(q, rect, title, active, maximized, icon, boxes); });
}

void draw_focus_rect(QPainter& p, QRect rect) {
    within_clip(p, rect, [&](QPainter& q) { paint_focus_rect(q, rect); });
}

void draw_edge(QPainter& p, QRect rect, bool sunken) {
    within_clip(p, rect, [&](QPainter& q) {
        QStyleOptionFrame option;
        option.rect = rect;
        option.palette = QApplication::palette();
        option.lineWidth = 2;
        option.midLineWidth = 0;
        option.state = sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        option.frameShape = QFrame::Panel;
        qstyle()->drawPrimitive(QStyle::PE_Frame, &option, &q);
    });
}

// The application's general font; menus and menu bars are measured in the fonts set for their own
// classes, which can differ from it.
QFont dialog_font() {
    return QApplication::font();
}

}  // namespace win::style
