// The layout page: a settings dialog laid out by a box instead of coordinates. A column holds a heading, a
// grid of labels and controls, a checkbox and a row that pushes a bar of equal buttons to the right; the box
// lays it out into the page's size, so nothing on the page has a position of its own.
#include <defkit/box.h>

#include "../page_views.h"

#include <initializer_list>

namespace {

gallery::PageViews views;

constexpr int16_t margin = 16, row_gap = 10, column_gap = 12, section_gap = 14;
constexpr int16_t label_width = 110, control_height = 24, button_width = 84, button_height = 28;

const char* const button_names[] = {"ok", "cancel", "help"};

void on_button(yvContext*, uiEvent* event, uintptr_t which) {
    if (event->op == uiOpButtonActivated) gallery::log(std::string("button ") + button_names[which] + " pressed");
}

void on_box(yvContext*, uiEvent* event, uintptr_t) {
    if (event->op != wgbxOpOverflow) return;
    const auto* overflow = reinterpret_cast<const wgbxOverflow*>(event);
    gallery::log("layout needs " + std::to_string(overflow->needed_width) + " " +
                 std::to_string(overflow->needed_height));
}

/// A spring of that slot and natural length that neither shrinks nor stretches.
wgbxSpring rigid(uint8_t slot, int16_t length) {
    return wgbxSpring{wgbxSpSlot | wgbxSpNatural | wgbxSpShrink | wgbxSpStretch, slot, length, 0, 0, 0};
}
/// One that may stretch without limit, and takes nearly all the room there is to spare.
wgbxSpring stretchy(uint8_t slot, int16_t length) {
    return wgbxSpring{wgbxSpSlot | wgbxSpNatural | wgbxSpShrink | wgbxSpElasticity, slot, length, 0, 0, 127};
}

/// A gap on the right that may grow without limit but gives what it can to its neighbours first.
wgbxSpring open_right(int16_t length) {
    return wgbxSpring{wgbxSpSlot | wgbxSpNatural | wgbxSpShrink | wgbxSpStretch | wgbxSpElasticity,
                      wgbxGapRight,
                      length,
                      0,
                      wgbxUnbounded,
                      0};
}

wgbxStack* add_springs(yvContext* context, wgbxStack* stack, std::initializer_list<wgbxSpring> springs) {
    std::vector<wgbxSpring> list(springs);
    wgbxStackAttrs a{};
    a.mask = wgbxStSprings;
    a.springcnt = static_cast<uint16_t>(list.size());
    a.springs = list.data();
    if (stack) _WGBXTAS(context, stack, &a);
    return stack;
}

wgbxStack* view_stack(yvContext* context, wgbxStack* parent, uiView* view) {
    wgbxStackAttrs a{};
    a.mask = wgbxStKind | wgbxStView;
    a.kind = wgbxViewStack;
    a.view = view;
    return _WGBXTC(context, parent, wgbxLastChild, &a);
}

uiView* pop_up(gallery::Canvas& canvas, uiView* box, std::vector<uiString> items, int16_t chosen) {
    uiViewAttrs at = gallery::placed(0, 0, 150, control_height, nullptr);
    uiPlAttrs a{};
    a.mask = uiPlItems | uiPlValueIndex;
    a.itemcnt = static_cast<uint16_t>(items.size());
    a.items = items.data();
    a.valueindex = chosen;
    return _UIPLC(canvas.context, box, &at, &a);
}

uiView* field(gallery::Canvas& canvas, uiView* box, const char* text) {
    uiViewAttrs at = gallery::placed(0, 0, 150, control_height, nullptr);
    // A field stands out white from the grey box it is laid out in.
    at.mask |= uiVwBgColor;
    at.bgcolor = static_cast<uint32_t>(canvas.colour(0xFFFF, 0xFFFF, 0xFFFF));
    uiFiAttrs a{};
    a.mask = uiFiValue;
    a.value = gallery::text(text);
    return _UIFIC(canvas.context, box, &at, &a);
}

uiView* button(gallery::Canvas& canvas, uiView* box, uintptr_t which, const char* words, bool is_default) {
    uiViewAttrs at = gallery::placed(0, 0, button_width, button_height, on_button, which);
    uiPbAttrs a{};
    a.mask = uiPbLabel | uiPbIsDefault;
    a.label = gallery::text(words);
    a.isdefault = is_default ? 1 : 0;
    return _UIPBC(canvas.context, box, &at, &a);
}

void enter(gallery::Canvas& canvas) {
    yvContext* context = canvas.context;
    if (_WGBXSU(context) != 0) return;
    const int32_t form = canvas.colour(gallery::form_grey, gallery::form_grey, gallery::form_grey);

    wgbxStackAttrs column{};
    column.mask = wgbxStKind;
    column.kind = wgbxColumn;
    wgbxAttrs a{};
    a.mask = wgbxContentStack | wgbxLayoutPolicy | wgbxCanResize;
    a.contentstack = &column;
    a.lpolicy = wgbxFillCurrentSize;
    a.canresize = 0;
    uiViewAttrs at = gallery::placed(0, 0, canvas.width, canvas.height, on_box);
    at.mask |= uiVwBgColor;
    at.bgcolor = static_cast<uint32_t>(form);
    uiView* box = views.keep(canvas, _WGBXC(context, canvas.view, &at, &a));
    if (!box) return;
    wgbxStack* content = _WGBXGC(context, box);
    add_springs(context, content, {rigid(wgbxGapBeforeFirst, margin), rigid(wgbxGapAfterLast, margin)});
    {
        // Every child of the column keeps the margin on the left, and at least the margin on the right.
        std::vector<wgbxSpring> sides{rigid(wgbxGapLeft, margin), open_right(margin)};
        wgbxStackAttrs child{};
        child.mask = wgbxStChildSprings;
        child.cspringcnt = 2;
        child.csprings = sides.data();
        _WGBXTS(context, content, &child);
    }

    auto label = [&](const char* words, bool bold, int16_t width) {
        return views.keep(canvas,
                          gallery::label(canvas, 0, 0, width, 20, words, gallery::sans(context, 10, bold), &form));
    };
    view_stack(context, content, label("Recording settings", true, 240));

    // Labels on the left, controls on the right; the controls' column takes what width is left.
    uiView* cells[6] = {
        label("Sample rate:", false, label_width),
        views.keep(canvas,
                   pop_up(canvas, box,
                          {gallery::text("22 050 Hz"), gallery::text("44 100 Hz"), gallery::text("48 000 Hz")}, 1)),
        label("Channels:", false, label_width),
        views.keep(canvas, pop_up(canvas, box, {gallery::text("Mono"), gallery::text("Stereo")}, 1)),
        label("Save as:", false, label_width),
        views.keep(canvas, field(canvas, box, "take-01.wav")),
    };
    wgbxGridLine columns[2] = {{wgbxLnAlignment, wgbxLeading, 0}, {wgbxLnAlignment | wgbxLnGap, wgbxFill, column_gap}};
    wgbxGridLine rows[3] = {{0, 0, 0}, {wgbxLnGap, 0, row_gap}, {wgbxLnGap, 0, row_gap}};
    wgbxGridCell grid_cells[6] = {};
    for (int i = 0; i < 6; ++i) {
        grid_cells[i].mask = wgbxCeView;
        grid_cells[i].view = cells[i];
        if (i % 2) {
            grid_cells[i].mask |= wgbxCeFixedWidth;  // given as 0: the control stretches
            grid_cells[i].fixedwidth = 0;
        }
    }
    wgbxGridAttrs grid{};
    grid.mask = wgbxGrColumns | wgbxGrRows | wgbxGrCells;
    grid.columncnt = 2;
    grid.columns = columns;
    grid.rowcnt = 3;
    grid.rows = rows;
    grid.cellcnt = 6;
    grid.cells = grid_cells;
    add_springs(context, _WGBXGRC(context, content, wgbxLastChild, &grid), {rigid(wgbxGapAbove, section_gap)});

    uiCbAttrs check{};
    check.mask = uiCbLabel | uiCbValue;
    check.label = gallery::text("Start when sound is heard");
    check.value = 1;
    uiViewAttrs check_at = gallery::placed(0, 0, 260, 22, nullptr);
    uiView* start = views.keep(canvas, _UICBC(context, box, &check_at, &check));
    add_springs(context, view_stack(context, content, start), {rigid(wgbxGapAbove, section_gap)});

    // The buttons at the bottom right: a row below a gap that takes the height to spare, whose leading gap
    // takes the width to spare.
    wgbxStack* bottom = _WGBXTC(context, content, wgbxLastChild, nullptr);
    add_springs(context, bottom,
                {stretchy(wgbxGapBeforeFirst, 0), rigid(wgbxGapAfterLast, 0), stretchy(wgbxGapAbove, section_gap)});
    wgbxAlignedElem buttons[3] = {};
    const char* const words[] = {"OK", "Cancel", "Help"};
    for (uintptr_t i = 0; i < 3; ++i) {
        buttons[i].mask = wgbxElView;
        buttons[i].view = views.keep(canvas, button(canvas, box, i, words[i], i == 0));
    }
    wgbxAlignedAttrs bar{};
    bar.mask = wgbxAlElements | wgbxAlSpacing | wgbxAlAlignment;
    bar.alignment = 0;  // centred across the row
    bar.spacing = 8;
    bar.count = 3;
    bar.elements = buttons;
    // The buttons keep their natural spacing: the row is as wide as it is at its natural size.
    add_springs(context, _WGBXAC(context, bottom, wgbxLastChild, &bar), {rigid(wgbxOwnWidth, wgbxOwnSize)});

    gallery::log("layout " + std::to_string(_WGBXLO(context, box)));
    views.show(canvas);
}

void leave(gallery::Canvas& canvas, bool window_going) {
    views.drop(canvas, window_going);
}

void draw(gallery::Canvas& canvas) {
    gallery::paint_form(canvas);
}

}  // namespace

GALLERY_PAGE("Layout", 28, draw, nullptr, enter, leave);
