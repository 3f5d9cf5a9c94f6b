// A window loaded from a resource file: defkit-rc compiles order.rctext into window_resource.res beside the
// program when it is built. The program registers the class of the window's content panel and the event
// procedures that the resource names, loads the window, finds its views by their resource names and runs it.
//   example_window_resource [file]
#include <defkit/defkit.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

uiView* status_label = nullptr;
int sent = 0;

void on_send(yvContext* context, uiEvent* event, uintptr_t) {
    if (event->op != uiOpButtonActivated) return;
    std::string text = "Orders sent: " + std::to_string(++sent);
    uiLbAttrs label{};
    label.mask = uiLbLabel;
    label.label = uiString{text.data(), -1, 0};
    _UILBS(context, status_label, &label);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

void on_window(yvContext* context, uiEvent* event, uintptr_t) {
    if (event->op == uiOpCloseRequest) _UIWSQU(context);
}

// The content panel: a plain view that holds the others, saved with the generic attributes only.
uiViewClass* panel = nullptr;

int panel_save(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return _KAZUGSV(context, view, node, name);
}
int panel_load(yvContext* context, uiView** out, uiView* parent, kazNode* node, const char* name) {
    uiViewAttrs generic{};
    if (int code = _KAZUGLA(context, nullptr, &generic, node, name)) return code;
    *out = _UIVWC(context, panel, parent, &generic, nullptr);
    _KAZUGFR(context, &generic);
    return *out ? 0 : 1;
}
int panel_attributes(yvContext*, uiColormap*, void*, kazNode*, const char*) {
    return 0;
}

bool register_panel(yvContext* context) {
    uiVcAttrs attributes{};
    attributes.mask = uiVcName | uiVcContainment;
    attributes.name = uiString{const_cast<char*>("panel"), -1, 0};
    attributes.containment = 2;  // its children are saved with it
    panel = _UIVCC(context, &attributes);
    kazClassOps ops{};
    ops.mask = kazOpSaveView | kazOpSaveAttrs | kazOpLoadView | kazOpLoadAttrs | kazOpRecordSize;
    ops.save_view = panel_save;
    ops.load_view = panel_load;
    ops.save_attributes = ops.load_attributes = panel_attributes;
    return panel && _KAZUCSS(context, &attributes.name, &ops) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path =
        argc > 1 ? argv[1]
                 : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "window_resource.res").string();
    if (_SSUIAPST(1, 0, 1) != uiOk) return 1;
    yvContext* context = _SSYVCNC();
    uiWsAttrs system{};
    system.mask = uiWsTopLevelDocs;
    system.top_level_documents = 1;
    if (_UIAPST(context, nullptr) != uiOk || _UIWSST(context, &system) != uiOk) return 1;
    if (_KAZSU(context, nullptr) != 0 || _KAZUSU(context) != 0 || _KAZUCSI(context) != 0 || !register_panel(context))
        return 1;
    kazEventProcPair procedures[] = {{"on_send", on_send}, {"on_window", on_window}};
    _KAZUER(context, procedures, 2);

    kazFileOptions options{kazFilePath, path.c_str(), kazAccessRead, nullptr, nullptr, 0};
    kazFile* file = _KAZFOP(context, &options);
    kazNode* tree = _KAZNCR(context);
    uiWindow* window = nullptr;
    if (!file || _KAZRGC(context, file, "order", "window", tree, "order") != 0 ||
        _KAZUWLD(context, &window, nullptr, tree, "order") != 0) {
        std::fprintf(stderr, "window_resource: cannot load the window \"order\" from %s\n", path.c_str());
        return 1;
    }
    _KAZNDY(context, tree, nullptr);  // the window keeps what it needs
    _KAZFCL(context, file);
    status_label = _KAZUVF(context, _UIWNGC(context, window), "status");
    if (!status_label || !_KAZUVF(context, _UIWNGC(context, window), "send")) return 1;

    _UIWNSH(context, window);
    _UIWSRU(context);
    _KAZUWDP(context, window);
    _UIWND(context, window);
    _KAZUSD(context);
    _KAZSD(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _SSYVCND(context);
    return 0;
}
