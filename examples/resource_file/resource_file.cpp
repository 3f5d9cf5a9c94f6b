// A resource file in a few calls: create it, store a node tree as a resource, commit, open it again read-only
// and read the tree back.
//   resource_file [file]   (default: example.res in the current directory)
#include <defkit/defkit.h>

#include <cstdio>
#include <initializer_list>

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "example.res";
    yvContext* context = _YVCNC();
    if (_KAZSU(context, nullptr) != 0) return 1;

    // A window described as a tree: a record with a title, a size and a list of labels.
    kazNode* tree = _KAZNCR(context);
    yvString title{const_cast<char*>("Settings"), yvMeasured, yvCharsetUtf8};
    _KAZNSS(context, tree, "title", &title);
    kazMeasure width{1, 0, 400};
    _KAZNSL(context, tree, "width", &width);
    _KAZNCL(context, tree, "labels");
    for (const char* text : {"Name", "Colour"}) {
        yvString label{const_cast<char*>(text), yvMeasured, yvCharsetUtf8};
        _KAZNSS(context, tree, "labels.@tail", &label);
    }

    kazFileOptions options{kazFilePath, path, 0, nullptr, nullptr, 0};
    kazFile* file = _KAZFCR(context, &options);
    if (!file || _KAZRCR(context, file, "settings", "window") != 0 ||
        _KAZRSC(context, file, "settings", "window", tree, "") != 0 || _KAZFCO(context, file) != 0) {
        std::fprintf(stderr, "resource_file: cannot write %s\n", path);
        return 1;
    }
    _KAZFCL(context, file);
    _KAZNDY(context, tree, nullptr);

    file = _KAZFOP(context, &options);  // read-only
    kazNode* back = _KAZNCR(context);
    if (!file || _KAZRGC(context, file, "settings", "window", back, "") != 0) return 1;
    yvString text{};
    _KAZNGSG(context, back, "title", &text);
    std::printf("title: %s\n", text.text);
    _KAZCFR(context, text.text);
    std::printf("labels: %d\n", int(_KAZNNC(context, back, "labels")));
    for (kazNode* label = _KAZNFD(context, back, "labels.@first"); label; label = _KAZNFD(context, label, "@next")) {
        _KAZNGSG(context, label, nullptr, &text);
        std::printf("  %s\n", text.text);
        _KAZCFR(context, text.text);
    }
    _KAZNDY(context, back, nullptr);
    _KAZFCL(context, file);
    _KAZSD(context);
    _YVCND(context);
    return 0;
}
