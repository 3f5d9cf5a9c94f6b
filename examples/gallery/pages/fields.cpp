// The fields page: a field that takes at most twenty characters, a secure field, a text edit, a list, a pop-up
// list and an editable one, a scroll box over a large drawn canvas and a small drawn view that marks where it is
// clicked. Each logs what the user does with it; the secure field logs only how long its text is. The drawn ones
// show a dotted frame while they have the keyboard.
#include "../page_views.h"

namespace {

// Filled in enter through keep and emptied in leave through drop; the event handlers never use it
// and find their view in event->target.
gallery::PageViews views;

constexpr int16_t label_x = 16, control_x = 110, second_label_x = 330, second_control_x = 400;
constexpr int32_t name_length = 20;
constexpr int16_t grid_canvas_width = 640, grid_canvas_height = 480, grid_step = 40;

const char* const fruit[] = {"Apples", "Bananas", "Cherries", "Dates", "Figs", "Grapes", "Lemons", "Mangoes"};
const char* const sizes[] = {"Small", "Medium", "Large"};
const char* const towns[] = {"Northport", "Eastfield", "Southbury", "Westham"};

// Each value is passed to placed as the view's number and comes back to its handler as which. It
// also indexes names, so the two lists must keep the same order: size_popup is 4 and names[4] is
// "size".
enum Which : uintptr_t { name_field, secret_field, notes_edit, fruit_list, size_popup, town_popup };
const char* const names[] = {"name", "secret", "notes", "fruit", "size", "town"};

// Reads a field's current text. A failed read gives an empty string, which the caller can't tell
// from an empty field.
std::string field_text(yvContext* context, uiView* field) {
    uiFiAttrs a{};
    a.mask = uiFiValue;
    if (_UIFIG(context, field, &a) != uiOk) return {};
    // The text goes into a string of its own before _UIFIF releases what the read returned; the
    // order matters.
    const std::string value = gallery::string_of(a.value);
    _UIFIF(context, &a);
    return value;
}

// Counts code points rather than bytes by skipping UTF-8 continuation bytes, those of the form
// 10xxxxxx. An "é" is stored as C3 A9: C3 counts, A9 does not, so the result is 1 where size()
// would say 2.
std::size_t characters(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
    return count;
}

// Serves both fields, with which telling them apart. The secret field takes the first branch, so
// its text never reaches the log; a further secure field would need the same branch.
void on_field(yvContext* context, uiEvent* event, uintptr_t which) {
    if (event->op != uiOpFieldTextChanged) return;
    const std::string value = field_text(context, static_cast<uiView*>(event->target));
    if (which == secret_field)
        gallery::log("field secret " + std::to_string(characters(value)) + " characters");
    else
        gallery::log(std::string("field ") + names[which] + " " + value);
}

void on_notes(yvContext* context, uiEvent* event, uintptr_t) {
    if (event->op != uiOpTextEditChanged) return;
    uiTeAttrs a{};
    a.mask = uiTeValue;
    if (_UITEG(context, static_cast<uiView*>(event->target), &a) != uiOk) return;
    const std::string value = gallery::string_of(a.value);
    _UITEF(context, &a);
    // Counts line breaks plus one, so lines that merely wrap at the edge don't add to it. The
    // starting text has one break and gives 2 lines and 46 characters, the break included; an
    // empty text gives 1 line and 0 characters.
    const auto lines = 1 + std::count(value.begin(), value.end(), '\n');
    gallery::log("text edit notes " + std::to_string(lines) + " lines " + std::to_string(characters(value)) +
                 " characters");
}

// A selection event logs the texts of the selected items, and an activation logs only the item's
// index. With nothing selected the loop doesn't run and the line ends after "selected".
void on_list(yvContext* context, uiEvent* event, uintptr_t) {
    auto* list = static_cast<uiView*>(event->target);
    if (event->op == uiOpListSelection) {
        uiTlAttrs a{};
        a.mask = uiTlSelections;
        if (_UITLG(context, list, &a) != uiOk) return;
        std::string line = "list fruit selected";
        for (uint16_t i = 0; i < a.selectioncnt; ++i) {
            uiString item{};
            // An item whose text can't be fetched is left out of the line, and the others are
            // still logged.
            if (_UITLGI(context, list, static_cast<int16_t>(a.selections[i]), &item) == uiOk)
                line += " " + gallery::taken(context, item);
        }
        // Released only after the loop, because a.selections is read on each pass.
        _UITLF(context, &a);
        gallery::log(line);
    } else if (event->op == uiOpListActivated) {
        gallery::log("list fruit activated " + std::to_string(uiListEventIndex(event)));
    }
}

// Serves both pop-up lists. A chosen item is logged with its index, while typed text is logged
// without one. Events of other kinds leave before anything is read.
void on_popup(yvContext* context, uiEvent* event, uintptr_t which) {
    auto* popup = static_cast<uiView*>(event->target);
    if (event->op != uiOpPopValue && event->op != uiOpPopUserText) return;
    int16_t index = 0;
    uiString current{};
    if (_UIPLCI(context, popup, &index, &current) != uiOk) return;
    const std::string value = gallery::taken(context, current);
    if (event->op == uiOpPopValue)
        gallery::log(std::string("popup list ") + names[which] + " " + std::to_string(index) + " " + value);
    else
        gallery::log(std::string("popup list ") + names[which] + " typed " + value);
}

/// Whether the view has the keyboard in its window.
bool focused(yvContext* context, uiView* view) {
    return _UIFSO(context, _UIVWGW(context, view)) == view;
}

/// The dotted frame a drawn view shows inside the area it shows (in its canvas's coordinates) while it has the
/// keyboard, as the toolkit's own controls show theirs.
void draw_focus(const gallery::Canvas& canvas, int16_t x, int16_t y, int16_t width, int16_t height) {
    // Callers have just painted in other colours, so the pen is set to black here instead of
    // relying on theirs.
    canvas.pen(0, 0, 0);
    _UIGRSD(canvas.context, uiLineDot);
    // Insets the frame by two pixels on each side. An area of 200 by 80 at 0,0 gives a rectangle
    // at 2,2 of 195 by 75, whose far edges lie at 197 and 77, two short of the last column 199 and
    // row 79.
    const uiRect frame{static_cast<int16_t>(x + 2), static_cast<int16_t>(y + 2), static_cast<int16_t>(width - 5),
                       static_cast<int16_t>(height - 5)};
    _UIORT(canvas.context, &frame);
    // Puts the solid style back, so that outlines drawn later through this context don't come out
    // dotted.
    _UIGRSD(canvas.context, uiLineSolid);
}

/// The scroll box's canvas: a grid of numbered cells, larger than the box shows.
void on_grid(yvContext* context, uiEvent* event, uintptr_t) {
    auto* grid = static_cast<uiView*>(event->target);
    if (event->op == uiOpFocusIn || event->op == uiOpFocusOut) {
        // Nothing is drawn on a focus change. The view is marked for repainting, and the expose
        // branch below then decides through focused whether the frame appears.
        _UIVWAD(context, grid, nullptr);
        return;
    }
    if (event->op == uiOpScroll) {
        gallery::log(std::string("scroll box ") + (event->data.scroll.horizontal ? "horizontal" : "vertical") + " " +
                     std::to_string(event->data.scroll.value));
        // The focus frame stays at the box's edges; what scrolled in carries none of it.
        if (focused(context, grid)) _UIVWAD(context, grid, nullptr);
        return;
    }
    if (event->op == uiOpButtonPress && event->data.press.button == uiButtonLeft) {
        _UIFST(context, static_cast<uiView*>(event->target));
        // Integer division turns a position into the cell's column and row, the same pair the cell
        // is labelled with. A press at 85,130 logs 2,3.
        gallery::log("scroll box pressed " + std::to_string(event->data.press.x / grid_step) + "," +
                     std::to_string(event->data.press.y / grid_step));
        return;
    }
    if (event->op != uiOpExpose) return;
    uiWindow* window = _UIVWGW(context, static_cast<uiView*>(event->target));
    const gallery::Canvas canvas{context, window, static_cast<uiView*>(event->target), grid_canvas_width,
                                 grid_canvas_height};
    uiFont* font = gallery::sans(context, 8);
    // Paints all 16 by 12 cells on each expose, whichever part is in view. Both canvas sizes are
    // multiples of grid_step, so no cell is cut off at the edges.
    for (int16_t y = 0; y < grid_canvas_height; y += grid_step)
        for (int16_t x = 0; x < grid_canvas_width; x += grid_step) {
            // Makes a chequerboard: x and y are multiples of grid_step, so the quotient is column
            // plus row. Cell 2,3 gives 5, which is odd, and gets the lighter colour.
            const bool dark = ((x + y) / grid_step) % 2 == 0;
            canvas.pen(dark ? 0xD000 : 0xF000, dark ? 0xE000 : 0xF000, 0xFFFF);
            const uiRect cell{x, y, grid_step, grid_step};
            _UIOFRT(context, &cell);
            canvas.pen(0x4000, 0x4000, 0x4000);
            const std::string at = std::to_string(x / grid_step) + "," + std::to_string(y / grid_step);
            _UIOTX(context, at.c_str(), -1, font, static_cast<int16_t>(x + 8), static_cast<int16_t>(y + 24), -1);
        }
    if (focused(context, grid)) {
        // Drawing uses canvas coordinates, but the frame belongs at the edges of the visible part.
        // Negating the canvas position gives that part's corner: with canvasx at -80 the frame
        // starts from x 80. This comes after the cells, which would otherwise cover it.
        uiViewAttrs shown{};
        shown.mask = uiVwCanvas | uiVwInnerSize;
        _UIVWG(context, grid, &shown);
        draw_focus(canvas, static_cast<int16_t>(-shown.canvasx), static_cast<int16_t>(-shown.canvasy), shown.innerwd,
                   shown.innerht);
    }
}

/// The small drawn view: a frame, and a dot where it was last clicked.
struct Mark {
    int16_t x = -1, y = -1;
};
// Last click by view, since one handler may serve several drawn views. An entry appears with the
// first press, is replaced by later ones and is removed on uiOpViewDestroy, so no mark outlives
// its view.
std::map<uiView*, Mark> marks;

void on_pad(yvContext* context, uiEvent* event, uintptr_t) {
    auto* pad = static_cast<uiView*>(event->target);
    if (event->op == uiOpFocusIn || event->op == uiOpFocusOut) {
        _UIVWAD(context, pad, nullptr);
    } else if (event->op == uiOpButtonPress && event->data.press.button == uiButtonLeft) {
        _UIFST(context, pad);  // a click on the drawn view takes the keyboard from the fields
        // Stored before the view is marked for repainting, because the expose branch draws the dot
        // from this map. The press itself draws nothing.
        marks[pad] = Mark{event->data.press.x, event->data.press.y};
        gallery::log("drawn view pressed " + std::to_string(event->data.press.x) + " " +
                     std::to_string(event->data.press.y));
        _UIVWAD(context, pad, nullptr);
    } else if (event->op == uiOpExpose) {
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        _UIVWG(context, pad, &size);
        const gallery::Canvas canvas{context, _UIVWGW(context, pad), pad, size.innerwd, size.innerht};
        canvas.pen(0, 0, 0);
        const uiRect frame{0, 0, static_cast<int16_t>(size.innerwd - 1), static_cast<int16_t>(size.innerht - 1)};
        _UIORT(context, &frame);
        _UIOTX(context, "Click here", -1, gallery::sans(context, 9), 8, 18, -1);
        // Looked up with find, which unlike the index operator adds no entry; a view that was
        // never clicked therefore shows no dot.
        if (auto found = marks.find(pad); found != marks.end()) {
            canvas.pen(0xC000, 0, 0);
            // A full circle in 1/64 degrees, nine pixels across and centred on the click: a press
            // at 50,30 gives a box from 46,26 to 54,34.
            const uiArc dot{0, 360 * 64, static_cast<int16_t>(found->second.x - 4),
                            static_cast<int16_t>(found->second.y - 4), 9, 9};
            _UIOFAR(context, &dot);
        }
        if (focused(context, pad)) draw_focus(canvas, 0, 0, size.innerwd, size.innerht);
    } else if (event->op == uiOpViewDestroy) {
        marks.erase(pad);
    }
}

// The width follows from the first column: 110 - 16 - 8 is 86, so a label at 16 ends at 102, eight
// pixels before the controls.
uiView* label(gallery::Canvas& canvas, int16_t x, int16_t y, const char* words) {
    return gallery::label(canvas, x, y, static_cast<int16_t>(control_x - label_x - 8), 22, words);
}

// Both kinds of field share on_field and the same limit of name_length characters; which decides
// how their changes are logged.
uiView* field(gallery::Canvas& canvas, int16_t y, Which which, bool secure) {
    uiViewAttrs at = gallery::placed(control_x, y, 0, 0, on_field, which);
    uiFiAttrs a{};
    a.mask = uiFiCwidth | uiFiMaxLen | uiFiSecure;
    a.cwidth = 20;
    a.maxlen = name_length;
    a.secure = secure ? 1 : 0;
    return _UIFIC(canvas.context, canvas.view, &at, &a);
}

uiView* notes(gallery::Canvas& canvas, int16_t y) {
    uiViewAttrs at = gallery::placed(control_x, y, 0, 0, on_notes, notes_edit);
    uiTeAttrs a{};
    a.mask = uiTeCwidth | uiTeCheight | uiTeValue;
    a.cwidth = 20;
    a.cheight = 4;
    a.value = gallery::text("Several lines of text;\nwords wrap at the edge.");
    return _UITEC(canvas.context, canvas.view, &at, &a);
}

// Builds the toolkit strings in one block, so that data() can be handed over as an array. The
// caller must keep the vector while that pointer is in use.
std::vector<uiString> strings(const char* const* texts, std::size_t count) {
    std::vector<uiString> list;
    for (std::size_t i = 0; i < count; ++i) list.push_back(gallery::text(texts[i]));
    return list;
}

uiView* list(gallery::Canvas& canvas, int16_t y) {
    uiViewAttrs at = gallery::placed(second_control_x, y, 130, 140, on_list, fruit_list);
    // A named local, so the array a.items points to exists until the create call has returned.
    std::vector<uiString> items = strings(fruit, std::size(fruit));
    uiTlAttrs a{};
    a.mask = uiTlItems;
    a.itemcnt = static_cast<uint16_t>(items.size());
    a.items = items.data();
    return _UITLC(canvas.context, canvas.view, &at, &a);
}

// Makes either kind of pop-up list; editable changes the style, the mask and the flag together.
// Only the editable kind has uiPlEditable in its mask, so for the other the flag is not part of
// the request.
uiView* popup(gallery::Canvas& canvas, int16_t y, Which which, const char* const* texts, std::size_t count,
              bool editable) {
    uiViewAttrs at = gallery::placed(second_control_x, y, 150, 0, on_popup, which);
    // Takes the outer size out of the request, so the 150 and 0 given to placed are not applied as
    // a size.
    at.mask &= ~static_cast<uint32_t>(uiVwOuterSize);
    std::vector<uiString> items = strings(texts, count);
    uiPlAttrs a{};
    a.mask = uiPlItems | uiPlStyle | (editable ? static_cast<uint32_t>(uiPlEditable) : 0u);
    a.itemcnt = static_cast<uint16_t>(items.size());
    a.items = items.data();
    a.style = editable ? uiPlWithEdit : uiPlDropDown;
    a.editable = editable ? 1 : 0;
    return _UIPLC(canvas.context, canvas.view, &at, &a);
}

// Builds the box and its content in one call. The box has no callback of its own; on_grid is set
// on the content, so the target it receives is the drawn canvas and not the box around it.
uiView* scroll_box(gallery::Canvas& canvas, int16_t y) {
    uiViewAttrs at = gallery::placed(label_x, y, 290, 120, nullptr);
    uiViewAttrs content{};
    content.mask = uiVwCallback | uiVwEventMask | uiVwClearDamage;
    content.callback = on_grid;
    content.eventmask = 0x1;
    content.cleardamage = 1;
    uiDnAttrs drawn{};
    drawn.mask = uiDnAutoScrolled | uiDnCanvasSize;
    drawn.autoscrolled = 1;
    drawn.canvaswd = grid_canvas_width;
    drawn.canvasht = grid_canvas_height;
    uiSxAttrs a{};
    a.mask = uiSxContent;
    a.content_class = _UIDNVC(canvas.context);  // the class is what makes the drawn record count
    a.content_generic = &content;
    a.content_attributes = &drawn;
    return _UISXC(canvas.context, canvas.view, &at, &a);
}

uiView* pad(gallery::Canvas& canvas, int16_t y) {
    uiViewAttrs at = gallery::placed(second_label_x, y, 200, 80, on_pad);
    // Added with |= because placed has already set bits for the position and callback, which an
    // assignment would lose.
    at.mask |= uiVwEventMask | uiVwClearDamage | uiVwBgColor;
    at.eventmask = 0x1;  // presses; exposes come with any mask
    at.cleardamage = 1;
    at.bgcolor = static_cast<uint32_t>(canvas.colour(0xFFFF, 0xFFFF, 0xE000));
    uiDnAttrs drawn{};
    return _UIDNC(canvas.context, canvas.view, &at, &drawn);
}

// Places the controls in two columns, each label just before its control. The y values are fixed
// by hand: the fruit list runs from 16 to 156, so the size row starts at 166. A control that grows
// means moving those below it. show comes last, once every view has been kept.
void enter(gallery::Canvas& canvas) {
    auto keep = [&](uiView* view) { views.keep(canvas, view); };
    keep(label(canvas, label_x, 16, "Name"));
    keep(field(canvas, 16, name_field, false));
    keep(label(canvas, label_x, 48, "Password"));
    keep(field(canvas, 48, secret_field, true));
    keep(label(canvas, label_x, 80, "Notes"));
    keep(notes(canvas, 80));
    keep(label(canvas, second_label_x, 16, "Fruit"));
    keep(list(canvas, 16));
    keep(label(canvas, second_label_x, 166, "Size"));
    keep(popup(canvas, 166, size_popup, sizes, std::size(sizes), false));
    keep(label(canvas, second_label_x, 198, "Town"));
    keep(popup(canvas, 198, town_popup, towns, std::size(towns), true));
    keep(label(canvas, label_x, 160, "Scroll box"));
    keep(scroll_box(canvas, 184));
    keep(label(canvas, second_label_x, 232, "Drawn view"));
    keep(pad(canvas, 256));
    views.show(canvas);
}

void leave(gallery::Canvas& canvas, bool window_going) { views.drop(canvas, window_going); }

void draw(gallery::Canvas&) {}

}  // namespace

GALLERY_PAGE("Fields", 26, draw, nullptr, enter, leave);
