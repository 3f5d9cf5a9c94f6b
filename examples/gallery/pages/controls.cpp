// The controls page: a toolbar, checkboxes, a group of radio buttons, push buttons, labels and two scroll bars,
// made when the page comes up in a document and destroyed when it goes. Each control logs what the user does
// with it, and the label at the bottom repeats the last of it.
#include "../page_views.h"

#include <defkit/defkit.h>

#include <filesystem>

namespace {

gallery::PageViews views;

// Commands of the toolbar's buttons: no menu has them, so they come to the document's window.
constexpr uint16_t cmd_new = 0x301, cmd_open = 0x302, cmd_save = 0x303, cmd_bold = 0x304, cmd_italic = 0x305,
                   cmd_underline = 0x306;

// The page is a form in the desktop's control colour; labels are given it too.

// Where the page's two columns and rows of controls start.
constexpr int16_t left = 16, right = 250, toolbar_top = 8, first_row = 74, row = 26, rule_y = 40;

/// The label that repeats the last thing done on the page, in the document whose canvas view this is.
uiView* status_label(uiView* canvas_view) {
    const std::vector<uiView*>& kept = views.of(canvas_view);
    return kept.empty() ? nullptr : kept.back();
}

uiView* canvas_of(yvContext* context, uiView* control) {
    uiViewAttrs a{};
    a.mask = uiVwParent;
    _UIVWG(context, control, &a);
    return a.parent;
}

void report(yvContext* context, uiView* control, const std::string& line) {
    gallery::log(line);
    if (uiView* label = status_label(canvas_of(context, control))) {
        const std::string shown = "Last: " + line;
        uiLbAttrs a{};
        a.mask = uiLbLabel;
        a.label = gallery::text(shown.c_str());
        _UILBS(context, label, &a);
    }
}

const char* const box_names[] = {"grid", "mixed"};
const char* const radio_names[] = {"small", "medium", "large"};
const char* const button_names[] = {"apply", "reset"};

void on_checkbox(yvContext* context, uiEvent* event, uintptr_t which) {
    if (event->op != uiOpCheckboxChanged) return;
    auto* box = static_cast<uiView*>(event->target);
    report(context, box,
           std::string("checkbox ") + box_names[which] + " " + std::to_string(uiCheckboxEventValue(event)));
}

void on_radio(yvContext* context, uiEvent* event, uintptr_t which) {
    if (event->op != uiOpRadioSelected) return;
    report(context, static_cast<uiView*>(event->target), std::string("radio ") + radio_names[which] + " selected");
}

void on_button(yvContext* context, uiEvent* event, uintptr_t which) {
    if (event->op != uiOpButtonActivated) return;
    report(context, static_cast<uiView*>(event->target), std::string("button ") + button_names[which] + " pressed");
}

void on_bar(yvContext* context, uiEvent* event, uintptr_t horizontal) {
    if (event->op != uiOpScroll) return;
    report(context, static_cast<uiView*>(event->target),
           std::string("control ") + (horizontal ? "horizontal" : "vertical") + " bar " +
               std::to_string(event->data.scroll.value) + " " + std::to_string(event->data.scroll.reason));
}

uiView* toolbar(gallery::Canvas& canvas) {
    struct Tool {
        uint16_t id, type;
        const char *icon, *label;
    };
    static const Tool tools[] = {
        {cmd_new, uiTbPush, "NEW", "New"},
        {cmd_open, uiTbPush, "OPEN", "Open"},
        {cmd_save, uiTbPush, "SAVE", "Save"},
        {0, uiTbSeparator, nullptr, nullptr},
        {cmd_bold, uiTbToggle, "BOLD", "Bold"},
        {cmd_italic, uiTbToggle, "ITALIC", "Italic"},
        {cmd_underline, uiTbToggle, "UNDERLINE", "Underline"},
    };
    uiMenuItemAttrs items[std::size(tools)]{};
    uiMenuItemAttrs* pointers[std::size(tools)];
    for (std::size_t i = 0; i < std::size(tools); ++i) {
        items[i].mask = uiMiType | uiMiId;
        items[i].type = tools[i].type;
        items[i].id = tools[i].id;
        if (tools[i].icon) {
            items[i].mask |= uiMiIcon | uiMiLabel;
            items[i].icon = gallery::text(tools[i].icon);
            items[i].label = gallery::text(tools[i].label);
        }
        pointers[i] = &items[i];
    }
    uiTbAttrs bar{};
    bar.mask = uiTbMenu;
    bar.nitems = static_cast<uint16_t>(std::size(tools));
    bar.items = pointers;
    uiViewAttrs at = gallery::placed(left, toolbar_top, 0, 0, nullptr);
    // A toolbar takes no keys: Tab passes it by rather than leaving the keyboard where nothing shows it.
    at.mask |= uiVwNavigable | uiVwTabStop;
    at.navigable = 0;
    at.tabstop = 0;
    return _UITBC(canvas.context, canvas.view, &at, &bar);
}

uiView* label(gallery::Canvas& canvas, int16_t x, int16_t y, int16_t width, const char* words, bool bold) {
    const int32_t form = canvas.colour(gallery::form_grey, gallery::form_grey, gallery::form_grey);
    return gallery::label(canvas, x, y, width, 20, words, gallery::sans(canvas.context, 10, bold), &form);
}

// Check boxes and radio buttons stand on the form's colour, as the labels do; the page under the form is white.
uiViewAttrs on_form(gallery::Canvas& canvas, uiViewAttrs at) {
    at.mask |= uiVwBgColor;
    at.bgcolor = static_cast<uint32_t>(canvas.colour(gallery::form_grey, gallery::form_grey, gallery::form_grey));
    return at;
}

uiView* checkbox(gallery::Canvas& canvas, int16_t y, uintptr_t which, const char* words, bool three_state) {
    uiViewAttrs at = on_form(canvas, gallery::placed(left, y, 200, 22, on_checkbox, which));
    uiCbAttrs a{};
    a.mask = uiCbLabel | uiCbStyle;
    a.label = gallery::text(words);
    a.style = three_state ? 1 : 0;
    return _UICBC(canvas.context, canvas.view, &at, &a);
}

uiView* radio(gallery::Canvas& canvas, int16_t y, uintptr_t which, const char* words) {
    uiViewAttrs at = on_form(canvas, gallery::placed(left, y, 200, 22, on_radio, which));
    if (which == 0) {
        at.mask |= uiVwGroup;
        at.group = 1;
    }
    uiRdAttrs a{};
    a.mask = uiRdLabel | uiRdValue;
    a.label = gallery::text(words);
    a.value = which == 1 ? 1 : 0;
    return _UIRDC(canvas.context, canvas.view, &at, &a);
}

uiView* push_button(gallery::Canvas& canvas, int16_t x, uintptr_t which, const char* words, bool is_default) {
    uiViewAttrs at = gallery::placed(x, first_row + row, 96, 28, on_button, which);
    uiPbAttrs a{};
    a.mask = uiPbLabel | uiPbIsDefault;
    a.label = gallery::text(words);
    a.isdefault = is_default ? 1 : 0;
    return _UIPBC(canvas.context, canvas.view, &at, &a);
}

uiView* scroll_bar(gallery::Canvas& canvas, bool horizontal, int16_t x, int16_t y, int16_t length) {
    uiViewAttrs at =
        gallery::placed(x, y, horizontal ? length : 16, horizontal ? 16 : length, on_bar, horizontal ? 1 : 0);
    uiSbAttrs b{};
    b.mask = uiSbHorizontal | uiSbRange | uiSbThumbSize | uiSbPageIncrement | uiSbLineIncrement;
    b.horizontal = horizontal ? 1 : 0;
    b.minimum = 0;
    b.maximum = 100;
    b.thumbsize = 20;
    b.pageincrement = 20;
    b.lineincrement = 5;
    return _UISBC(canvas.context, canvas.view, &at, &b);
}

void enter(gallery::Canvas& canvas) {
    auto keep = [&](uiView* view) { views.keep(canvas, view); };
    keep(toolbar(canvas));
    keep(label(canvas, left, first_row - row, 200, "Checkboxes", true));
    keep(checkbox(canvas, first_row, 0, "Show the grid", false));
    keep(checkbox(canvas, first_row + row, 1, "Three states", true));
    keep(label(canvas, left, first_row + 3 * row, 200, "Radio buttons", true));
    keep(radio(canvas, first_row + 4 * row, 0, "Small"));
    keep(radio(canvas, first_row + 5 * row, 1, "Medium"));
    keep(radio(canvas, first_row + 6 * row, 2, "Large"));
    keep(label(canvas, right, first_row - row, 200, "Push buttons", true));
    keep(label(canvas, right, first_row, 260, "Enter presses Apply, the default.", false));
    keep(push_button(canvas, right, 0, "Apply", true));
    keep(push_button(canvas, right + 108, 1, "Reset", false));
    keep(label(canvas, right, first_row + 3 * row, 200, "Scroll bars", true));
    keep(scroll_bar(canvas, true, right, first_row + 4 * row + 2, 240));
    keep(scroll_bar(canvas, false, right + 258, first_row - row, 7 * row));
    // The status label goes last: status_label() finds it there.
    keep(label(canvas, left, first_row + 8 * row, 480, "Last: nothing yet", false));
    views.show(canvas);
}

void leave(gallery::Canvas& canvas, bool window_going) {
    views.drop(canvas, window_going);
}

// ---------------------------------------------------------------------------------------------------------------
// The form below the toolbar saved into the gallery's resource file and loaded back in place of the one shown.
// Its controls keep their event procedures and arguments by the names registered here.

constexpr const char* saved_name = "controls";
constexpr const char* saved_type = "page";
constexpr const char* form_key = "form";
constexpr std::size_t form_start = 1;  // the toolbar is kept first and stays

void register_names(yvContext* context) {
    static const kazEventProcPair procedures[] = {
        {"on_checkbox", on_checkbox}, {"on_radio", on_radio}, {"on_button", on_button}, {"on_bar", on_bar}};
    static const kazEventArgPair arguments[] = {{"one", 1}, {"two", 2}};
    _KAZUER(context, procedures, static_cast<uint16_t>(std::size(procedures)));
    _KAZUEAR(context, arguments, static_cast<uint16_t>(std::size(arguments)));
}

/// Writes the tree as the page's resource into a new file beside the old one, then puts it in the old one's place.
bool write_file(yvContext* context, kazNode* tree) {
    const std::filesystem::path path = gallery::saved_pages_file();
    const std::filesystem::path aside = path.string() + ".new";
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::remove(aside, error);
    kazFileOptions options{kazFilePath, aside.c_str(), kazAccessReadWrite, nullptr, nullptr, 0};
    kazFile* file = _KAZFCR(context, &options);
    bool written = file && _KAZRCR(context, file, saved_name, saved_type) == 0 &&
                   _KAZRSC(context, file, saved_name, saved_type, tree, form_key) == 0 && _KAZFCO(context, file) == 0;
    if (file) written = _KAZFCL(context, file) == 0 && written;
    if (written) std::filesystem::rename(aside, path, error);
    return written && !error;
}

void save(gallery::Canvas& canvas) {
    register_names(canvas.context);
    const std::vector<uiView*>& kept = views.of(canvas.view);
    kazNode* tree = _KAZNCR(canvas.context);
    kazNode* form = _KAZNCL(canvas.context, tree, form_key);
    std::size_t saved = 0;
    for (std::size_t i = form_start; form && i < kept.size(); ++i) {
        if (!kept[i] || _KAZUVSV(canvas.context, kept[i], form, "@tail") != 0) {
            form = nullptr;
            break;
        }
        ++saved;
    }
    const bool written = form && write_file(canvas.context, tree);
    _KAZNDY(canvas.context, tree, nullptr);
    gallery::log(written ? "controls saved " + std::to_string(saved) : std::string("controls not saved"));
}

void load(gallery::Canvas& canvas) {
    register_names(canvas.context);
    const std::string path = gallery::saved_pages_file();
    kazFileOptions options{kazFilePath, path.c_str(), kazAccessRead, nullptr, nullptr, 0};
    kazFile* file = _KAZFOP(canvas.context, &options);
    kazNode* tree = _KAZNCR(canvas.context);
    bool read = file && _KAZRGC(canvas.context, file, saved_name, saved_type, tree, form_key) == 0;
    if (file) _KAZFCL(canvas.context, file);
    std::vector<uiView*> loaded;
    kazNode* form = read ? _KAZNFD(canvas.context, tree, form_key) : nullptr;
    for (kazNode* element = form ? _KAZNFD(canvas.context, form, "@first") : nullptr; element;
         element = _KAZNFD(canvas.context, element, "@next")) {
        uiView* view = nullptr;
        if (_KAZUVLD(canvas.context, &view, canvas.view, element, nullptr) != 0 || !view) {
            read = false;
            break;
        }
        loaded.push_back(view);
    }
    _KAZNDY(canvas.context, tree, nullptr);
    if (!read || loaded.empty()) {
        for (uiView* view : loaded) _UIVWD(canvas.context, view);
        gallery::log("controls not loaded");
        return;
    }
    views.replace(canvas, form_start, loaded);
    gallery::log("controls loaded " + std::to_string(loaded.size()));
}

void draw(gallery::Canvas& canvas) {
    gallery::paint_form(canvas);
    // A rule between the toolbar and the controls below it.
    canvas.pen(0xA000, 0xA000, 0xA000);
    _UIOLIN(canvas.context, 0, rule_y, canvas.width, rule_y);
}

}  // namespace

GALLERY_PAGE("Controls", 25, draw, nullptr, enter, leave, save, load);
