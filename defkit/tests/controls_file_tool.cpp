// Saves a form holding one control of each class into a resource file ("save FILE"), or loads it into a new
// window, reports what it found and saves the loaded form again ("load FILE AGAIN"); the serialiser tests run
// the steps in separate processes and compare the two files' dumps. "show new" and "show FILE" show the form,
// made afresh or loaded, in a window on the display until the process is stopped.
#include <defkit/defkit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Drives one form through a resource file from the command line. After main has started the
// toolkit and the serialisers, a run builds the form from fixed values and saves it, loads it and
// prints what the live controls hold before saving it again, or shows it in a window. The resource
// names given while building are those the loading side looks up, so the two must agree, and the
// file keeps the form as resource "form" of type "VIEW". Exit codes tell the step that failed: 1
// for arguments or start-up, 3 to 5 for saving, 7 and 8 for loading, 9 and 10 for showing.
constexpr const char* secret = "Swordfish-42";

// Passes -1 where a length would go, as the callers hand in NUL-terminated text. The result holds
// the pointer it was given, so the characters must outlive it.
uiString text(const char* value) {
    return uiString{value, -1, 0};
}

// Flags exactly the four values it fills; the remaining members stay zero and unflagged.
uiViewAttrs place(int16_t x, int16_t y, int16_t width, int16_t height) {
    uiViewAttrs generic{};
    generic.mask = uiVwPosition | uiVwInnerSize;
    generic.x = x;
    generic.y = y;
    generic.innerwd = width;
    generic.innerht = height;
    return generic;
}

/// Names a control and shows it (with its window, once that is shown).
void name(yvContext* context, uiView* view, const char* resource_name) {
    _KAZUVSN(context, view, resource_name);
    _UIVWMP(context, view);
}

// The records hold values that count only where their mask names them. The variable at is
// overwritten before each creation, so a new control needs its own place call ahead of it.
uiView* make_form(yvContext* context, uiView* content) {
    uiViewAttrs at = place(0, 0, 400, 300);
    uiDnAttrs canvas{};
    canvas.mask = uiDnCanvasSize;
    canvas.canvaswd = 400;
    canvas.canvasht = 300;
    uiView* form = _UIDNC(context, content, &at, &canvas);
    name(context, form, "form");

    // The bar comes before the view it scrolls, so that loading must wait for its scrollee.
    at = place(380, 0, 16, 120);
    uiSbAttrs bar{};
    bar.mask = uiSbRange | uiSbThumbValue | uiSbThumbSize | uiSbPageIncrement;
    bar.minimum = 0;
    bar.maximum = 50;
    bar.thumbvalue = 7;
    bar.thumbsize = 10;
    bar.pageincrement = 9;
    uiView* scroll_bar = _UISBC(context, form, &at, &bar);
    name(context, scroll_bar, "bar");

    at = place(8, 8, 160, 24);
    uiFiAttrs field{};
    field.mask = uiFiValue | uiFiMaxLen | uiFiCursorPos;
    field.value = text("Ada Lovelace");
    field.maxlen = 40;
    field.cursorpos = 3;
    name(context, _UIFIC(context, form, &at, &field), "person");

    at = place(8, 40, 160, 24);
    uiFiAttrs password{};
    // For a secure field the serialiser writes the flag and the maximum length but no value,
    // selection or caret, so the text and the range 2 to 6 set here are not expected back after
    // loading.
    password.mask = uiFiValue | uiFiSecure | uiFiSelection;
    password.value = text(secret);
    password.secure = 1;
    password.fselect = 2;
    password.lselect = 6;
    name(context, _UIFIC(context, form, &at, &password), "password");

    at = place(8, 72, 200, 60);
    uiTeAttrs edit{};
    edit.mask = uiTeValue | uiTeCheight;
    edit.value = text("first line\nsecond line");
    edit.cheight = 3;
    uiView* notes = _UITEC(context, form, &at, &edit);
    name(context, notes, "notes");
    // The record still holds the range and thumb from above. Replacing the mask instead of adding
    // to it makes this second call set the scrollee alone, which had to wait until the notes
    // control existed.
    bar.mask = uiSbScrollee;
    bar.scrollee = notes;
    _UISBS(context, scroll_bar, &bar);

    at = place(220, 8, 140, 24);
    uiCbAttrs box{};
    box.mask = uiCbLabel | uiCbValue | uiCbStyle;
    box.label = text("Remember me");
    box.style = 1;
    box.value = 2;
    name(context, _UICBC(context, form, &at, &box), "remember");

    at = place(220, 40, 140, 24);
    uiRdAttrs radio{};
    radio.mask = uiRdLabel | uiRdValue;
    radio.label = text("By post");
    radio.value = 1;
    name(context, _UIRDC(context, form, &at, &radio), "post");

    at = place(8, 140, 120, 80);
    // The list record points at these local arrays, so they have to stay alive until the create
    // call has returned.
    uiString items[] = {text("red"), text("green"), text("blue")};
    uint16_t selected[] = {2};
    uiTlAttrs list{};
    list.mask = uiTlItems | uiTlSelections;
    list.itemcnt = 3;
    list.items = items;
    list.selectioncnt = 1;
    list.selections = selected;
    name(context, _UITLC(context, form, &at, &list), "colours");

    at = place(140, 140, 120, 24);
    uiString sizes[] = {text("small"), text("large")};
    uiPlAttrs pop{};
    pop.mask = uiPlItems | uiPlValueIndex;
    pop.itemcnt = 2;
    pop.items = sizes;
    pop.valueindex = 1;
    name(context, _UIPLC(context, form, &at, &pop), "size");

    at = place(220, 140, 150, 100);
    uiSxAttrs scroll_box{};
    scroll_box.mask = uiSxHorizontalBar;
    scroll_box.hsatype = uiSxBarAbsent;
    name(context, _UISXC(context, form, &at, &scroll_box), "preview");

    at = place(8, 230, 100, 30);
    uiDnAttrs drawn{};
    drawn.mask = uiDnCanvasSize | uiDnSlowDraw;
    // The canvas of 640 by 480 is larger than the view of 100 by 30, so a mix-up of the two sizes
    // would show in the report.
    drawn.canvaswd = 640;
    drawn.canvasht = 480;
    drawn.slowdraw = 1;
    name(context, _UIDNC(context, form, &at, &drawn), "sketch");
    return form;
}

// The window is 20 larger each way than the form of 400 by 300. It is created but not shown; show
// does that itself.
uiWindow* make_window(yvContext* context) {
    uiWindowAttrs attributes{};
    attributes.mask = uiWnSize | uiWnTitle;
    attributes.wd = 420;
    attributes.ht = 320;
    attributes.title = text("Controls");
    return _UIWNC(context, &attributes);
}

// Answers null when the file cannot be created or opened, which the callers test. A file they do
// get has to be closed with _KAZFCL.
kazFile* open_file(yvContext* context, const char* path, bool create) {
    kazFileOptions options{};
    options.mask = kazFilePath;
    options.path = path;
    return create ? _KAZFCR(context, &options) : _KAZFOP(context, &options);
}

// Saves the view into a node tree in memory and then puts that tree into the file. The chain stops
// at the first failure, so the commit runs only once the resource has been created and written. It
// answers 3 if the tree or the file could not be made, 4 for the resource and 5 for the commit.
int save_form(yvContext* context, uiView* form, const char* path) {
    kazNode* tree = _KAZNCR(context);
    int saved = _KAZUVSV(context, form, tree, "form");
    kazFile* file = open_file(context, path, true);
    int result = 0;
    if (saved != 0 || !file)
        result = 3;
    else if (_KAZRCR(context, file, "form", "VIEW") != 0 || _KAZRSC(context, file, "form", "VIEW", tree, "form") != 0)
        result = 4;
    else if (_KAZFCO(context, file) != 0)
        result = 5;
    // Success and failure both come through here, because the steps above set result instead of
    // returning early.
    if (file) _KAZFCL(context, file);
    _KAZNDY(context, tree, nullptr);
    return result;
}

// A control that is missing or cannot be read prints no line at all, so a loss shows up as a gap
// in the report.
void print_field(yvContext* context, uiView* content, const char* resource_name) {
    uiView* view = _KAZUVF(context, content, resource_name);
    uiFiAttrs field{};
    field.mask = uiFiValue | uiFiCursorPos | uiFiSecure | uiFiMaxLen;
    if (!view || _UIFIG(context, view, &field) != uiOk) return;
    std::printf("%s \"%s\" cursor %d maxlen %d secure %d\n", resource_name, field.value.text, field.cursorpos,
                field.maxlen, field.secure);
    // Has to follow the printf, which still reads the text this call gives back.
    _UIFIF(context, &field);
}

int load_form(yvContext* context, const char* path, const char* again) {
    kazFile* file = open_file(context, path, false);
    if (!file) return 7;
    uiWindow* window = make_window(context);
    uiView* content = _UIWNGC(context, window);
    kazNode* tree = _KAZNCR(context);
    uiView* form = nullptr;
    int got = _KAZRGC(context, file, "form", "VIEW", tree, "form");
    // A failed read of the resource is carried on as the result, so no views are built from an
    // unfilled tree. The file and the tree are released before the check, on both outcomes.
    int loaded = got == 0 ? _KAZUVLD(context, &form, content, tree, "form") : got;
    _KAZFCL(context, file);
    _KAZNDY(context, tree, nullptr);
    if (loaded != 0 || !form) return 8;

    print_field(context, content, "person");
    print_field(context, content, "password");
    uiTeAttrs edit{};
    edit.mask = uiTeValue | uiTeCheight;
    _UITEG(context, _KAZUVF(context, content, "notes"), &edit);
    std::printf("notes \"%s\" lines %d\n", edit.value.text, edit.cheight);
    _UITEF(context, &edit);
    uiCbAttrs box{};
    box.mask = uiCbLabel | uiCbValue | uiCbStyle;
    _UICBG(context, _KAZUVF(context, content, "remember"), &box);
    std::printf("remember \"%s\" value %d style %d\n", box.label.text, box.value, box.style);
    _UICBF(context, &box);
    uiRdAttrs radio{};
    radio.mask = uiRdLabel | uiRdValue;
    _UIRDG(context, _KAZUVF(context, content, "post"), &radio);
    std::printf("post \"%s\" value %d\n", radio.label.text, radio.value);
    _UIRDF(context, &radio);
    uiTlAttrs list{};
    list.mask = uiTlItems | uiTlSelections;
    _UITLG(context, _KAZUVF(context, content, "colours"), &list);
    // An empty list would make itemcnt - 1 point before the array, hence the test. A missing
    // selection prints -1, which a 16-bit unsigned selection cannot be. The saved form gives 3
    // items, last "blue", selected 2.
    std::printf("colours %d items, last \"%s\", selected %d\n", list.itemcnt,
                list.itemcnt ? list.items[list.itemcnt - 1].text : "", list.selectioncnt ? list.selections[0] : -1);
    _UITLF(context, &list);
    uiPlAttrs pop{};
    pop.mask = uiPlItems | uiPlValueIndex;
    _UIPLG(context, _KAZUVF(context, content, "size"), &pop);
    std::printf("size %d items, value %d\n", pop.itemcnt, pop.valueindex);
    _UIPLF(context, &pop);
    uiSbAttrs bar{};
    bar.mask = 0xFF;
    _UISBG(context, _KAZUVF(context, content, "bar"), &bar);
    // With everything kept this prints 7 of 0..50, thumb 10, page 9 and a final 1. The last number
    // compares pointers, so it is 1 only if the bar is bound to the loaded notes control; the null
    // test keeps a missing bar target and a missing control from counting as equal.
    std::printf("bar %d of %d..%d thumb %d page %d scrolls notes %d\n", bar.thumbvalue, bar.minimum, bar.maximum,
                bar.thumbsize, bar.pageincrement, bar.scrollee && bar.scrollee == _KAZUVF(context, content, "notes"));
    uiView* preview = _KAZUVF(context, content, "preview");
    std::printf("preview horizontal bar %d content %d\n", _UISXGH(context, preview) != nullptr,
                _UISXGC(context, preview) != nullptr);
    uiDnAttrs drawn{};
    drawn.mask = uiDnCanvasSize | uiDnSlowDraw;
    _UIDNG(context, _KAZUVF(context, content, "sketch"), &drawn);
    std::printf("sketch %dx%d slowdraw %d\n", drawn.canvaswd, drawn.canvasht, drawn.slowdraw);
    // Loading a field with a caret position can move the focus, so where it ended up belongs to
    // the report.
    char focus[kazResourceNameSize];
    std::printf("focus %s\n", _KAZUVGN(context, _UIFSO(context, window), focus));
    return save_form(context, form, again);
}

// The word "new" selects a freshly made form, so a file of exactly that name needs a path such as
// ./new.
int show(yvContext* context, const char* source) {
    uiWindow* window = make_window(context);
    uiView* content = _UIWNGC(context, window);
    uiView* form = nullptr;
    if (std::strcmp(source, "new") == 0) {
        form = make_form(context, content);
    } else {
        kazFile* file = open_file(context, source, false);
        kazNode* tree = _KAZNCR(context);
        if (!file || _KAZRGC(context, file, "form", "VIEW", tree, "form") != 0 ||
            _KAZUVLD(context, &form, content, tree, "form") != 0)
            return 9;
        _KAZFCL(context, file);
        _KAZNDY(context, tree, nullptr);
    }
    // A caret blinks; the focus goes where none is drawn, so that two shots of one form are alike.
    _UIFST(context, _KAZUVF(context, content, "remember"));
    _UIWNSH(context, window);
    // Printed and flushed before the event loop takes over: output to a pipe is buffered, and a
    // process waiting for this word would otherwise see nothing while the window is up.
    std::printf("shown\n");
    std::fflush(stdout);
    return _UIWSRU(context) == uiOk ? 0 : 10;
}

}  // namespace

int main(int argc, char** argv) {
    bool save = argc == 3 && std::strcmp(argv[1], "save") == 0;
    bool load = argc == 4 && std::strcmp(argv[1], "load") == 0;
    bool shown = argc == 3 && std::strcmp(argv[1], "show") == 0;
    if (!save && !load && !shown) return 1;
    // The final 0 leaves a platform chosen by the caller in place. It must be set before the
    // toolkit starts, and show skips it because it needs a real display.
    if (!shown) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (_SSUIAPST(7, 0, 1) != uiOk) return 1;
    yvContext* context = _YVCNC();
    if (_UIAPST(context, nullptr) != uiOk || _UIWSST(context, nullptr) != uiOk) return 1;
    if (_KAZSU(context, nullptr) != 0 || _KAZUSU(context) != 0 || _KAZUCSI(context) != 0) return 1;
    int result = 0;
    if (shown) {
        result = show(context, argv[2]);
    } else if (save) {
        result = save_form(context, make_form(context, _UIWNGC(context, make_window(context))), argv[2]);
    } else {
        result = load_form(context, argv[2], argv[3]);
    }
    // Shuts down in the reverse order of the start-up above, with the context last because the
    // other calls still take it.
    _KAZUSD(context);
    _KAZSD(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _YVCND(context);
    return result;
}
