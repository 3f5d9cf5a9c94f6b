// Saves a form of a label and a push button into a resource file ("save FILE"), or loads it into a new window
// and reports what it found ("load FILE"); the serialiser tests run the two in separate processes.
#include <defkit/defkit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Saves a small form or rebuilds it from a file, as the first argument says, with the exit code
// telling which step failed. Saving goes from live views to a node tree and from there to one VIEW
// resource per view; loading takes the same path backwards, then reads the views' attributes and
// calls the button's callback. Both runs start the toolkit and register the same callback and
// argument in main, before any form is handled.
int clicks = 0;
void on_form(yvContext*, uiEvent*, uintptr_t argument) { clicks += static_cast<int>(argument); }

// One placement record serves both views: the label is 160 wide at 8,8, and the button keeps x and
// height but moves to y 40 with width 80. These are the 8,40 and 80x24 that loading reports.
uiView* make_form(yvContext* context, uiView* content) {
    uiViewAttrs place{};
    place.mask = uiVwPosition | uiVwInnerSize;
    place.x = 8;
    place.y = 8;
    place.innerwd = 160;
    place.innerht = 24;
    uiLbAttrs label{};
    label.mask = uiLbLabel;
    label.label = uiString{const_cast<char*>("Address:"), -1, 0};
    uiView* caption = _UILBC(context, content, &place, &label);
    // The name is the key for the rest: saving uses it as node path and resource name, and loading
    // looks the view up by it.
    _KAZUVSN(context, caption, "caption");
    _KAZUVSE(context, caption, 0, on_form, 1);
    place.y = 40;
    place.innerwd = 80;
    uiPbAttrs button{};
    button.mask = uiPbLabel | uiPbIsDefault;
    button.label = uiString{const_cast<char*>("Send"), -1, 0};
    button.isdefault = 1;
    uiView* send = _UIPBC(context, content, &place, &button);
    _KAZUVSN(context, send, "send");
    _KAZUVSE(context, send, 0, on_form, 1);
    return content;
}

// Returns 0 or a code from 2 to 6, which main passes on as the exit code; load goes on from 7 to
// 10.
int save(yvContext* context, const char* path) {
    uiWindow* window = _UIWNC(context, nullptr);
    if (!window) return 2;
    uiView* content = make_form(context, _UIWNGC(context, window));
    kazNode* tree = _KAZNCR(context);
    int failures = 0;
    for (uiView* child = _UIVWGZ(context, content); child; child = _UIVWGA(context, child)) {
        char name[kazResourceNameSize];
        _KAZUVGN(context, child, name);
        // Failures are only counted here, and a nonzero count ends the run with 3 before anything
        // is written to the file.
        failures += _KAZUVSV(context, child, tree, name) != 0;
    }
    kazFileOptions options{};
    options.mask = kazFilePath;
    options.path = path;
    kazFile* file = _KAZFCR(context, &options);
    if (!file || failures) return 3;
    for (const char* name : {"caption", "send"}) {
        // The resource is created first and then given its content from the node of the same name.
        if (_KAZRCR(context, file, name, "VIEW") != 0) return 4;
        if (_KAZRSC(context, file, name, "VIEW", tree, name) != 0) return 5;
    }
    if (_KAZFCO(context, file) != 0) return 6;
    _KAZFCL(context, file);
    _KAZNDY(context, tree, nullptr);
    return 0;
}

int load(yvContext* context, const char* path) {
    kazFileOptions options{};
    options.mask = kazFilePath;
    options.path = path;
    kazFile* file = _KAZFOP(context, &options);
    if (!file) return 7;
    uiWindow* window = _UIWNC(context, nullptr);
    uiView* content = _UIWNGC(context, window);
    kazNode* tree = _KAZNCR(context);
    for (const char* name : {"caption", "send"}) {
        if (_KAZRGC(context, file, name, "VIEW", tree, name) != 0) return 8;
        uiView* view = nullptr;
        if (_KAZUVLD(context, &view, content, tree, name) != 0) return 9;
    }
    // File and tree go before the views are examined, so what is printed comes from the views
    // alone.
    _KAZFCL(context, file);
    _KAZNDY(context, tree, nullptr);

    uiView* send = _KAZUVF(context, content, "send");
    uiView* caption = _KAZUVF(context, content, "caption");
    if (!send || !caption) return 10;
    uiPbAttrs button{};
    button.mask = uiPbLabel | uiPbIsDefault;
    _UIPBG(context, send, &button);
    uiLbAttrs label{};
    label.mask = uiLbLabel;
    _UILBG(context, caption, &label);
    uiViewAttrs place{};
    place.mask = uiVwPosition | uiVwInnerSize | uiVwCallback;
    _UIVWG(context, send, &place);
    uiEvent event{};
    // Called directly instead of through a simulated click. The restored argument is 1, so clicks
    // goes from 0 to 1.
    if (place.callback) place.callback(context, &event, place.userdata);
    std::printf("send \"%s\" default %d at %d,%d size %dx%d\ncaption \"%s\"\nclicks %d\n", button.label.text,
                button.isdefault, place.x, place.y, place.innerwd, place.innerht, label.label.text, clicks);
    // Only after the printing, which still reads the label texts held in these records.
    _UIPBF(context, &button);
    _UILBF(context, &label);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 1;
    // The final 0 keeps a platform already set in the environment. It has to be set before the
    // toolkit starts.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (_SSUIAPST(7, 0, 1) != uiOk) return 1;
    yvContext* context = _YVCNC();
    if (_UIAPST(context, nullptr) != uiOk || _UIWSST(context, nullptr) != uiOk) return 1;
    if (_KAZSU(context, nullptr) != 0 || _KAZUSU(context) != 0 || _KAZUCSI(context) != 0) return 1;
    // Needed in both processes, because a function address from one means nothing in the other;
    // the name links the two.
    kazEventProcPair procedures[] = {{"on_form", on_form}};
    kazEventArgPair arguments[] = {{"one", 1}};
    _KAZUER(context, procedures, 1);
    _KAZUEAR(context, arguments, 1);
    int result = std::strcmp(argv[1], "save") == 0 ? save(context, argv[2]) : load(context, argv[2]);
    // Shut down in the reverse order of the start above.
    _KAZUSD(context);
    _KAZSD(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _YVCND(context);
    return result;
}
