// A fuzz entry point in the usual form for the readers of the terminal definitions: after a leading selector byte
// the input is a binding string (0), the packed form of a bind table (1) or of an element of a bind-table list
// (2). Every call must answer a code; nothing may crash, hang or leak.
#include <defkit/defkit.h>
#include <defkit/termdef.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

enum Selector : uint8_t { binding_string = 0, bind_table = 1, bind_list = 2 };

void parse(yvContext* context, const uint8_t* data, size_t size) {
    yvBinding binding{};
    char word[16];
    uiString text{reinterpret_cast<const char*>(data), int16_t(std::min<size_t>(size, INT16_MAX)), 0};
    if (_YVTPRS(context, &text, &binding, word, sizeof word) == yvtOk) _KAZCFR(context, binding.keys);
}

void read_packed(yvContext* context, Selector selector, const uint8_t* data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("termdef-fuzz-" + std::to_string(::getpid()) + ".res")).string();
    kazFileOptions options{kazFilePath, path.c_str(), 0, nullptr, nullptr, 0};
    kazFile* file = _KAZFCR(context, &options);
    kazNode* root = _KAZNCR(context);
    if (!file || !root) return;
    const char* type = selector == bind_table ? "bindtable" : "btlist";
    if (selector == bind_table) {
        _KAZNSB(context, root, "content", uint32_t(size), data);
    } else {
        kazNode* element = _KAZNCT(context, _KAZNCL(context, root, "content"), "@tail");
        _KAZNSC(context, element, "name", "fuzz");
        _KAZNSB(context, element, "bindblob", uint32_t(size), data);
    }
    _KAZRCR(context, file, "dev-f-c", type);
    if (_KAZRSC(context, file, "dev-f-c", type, root, "content") == 0) {
        if (selector == bind_table) {
            yvBindTable* table = nullptr;
            if (_YVTBTL(context, file, "f", "c", &table) == 0) _YVBNTD(context, table);
        } else {
            yvtNameList list{};
            list.heap = 1;  // no toolkit here: the arrays come from the heap
            if (_YVTBTLL(context, file, "f", "c", &list) == 0) _YVTBTLF(context, &list);
        }
    }
    _KAZNDY(context, root, nullptr);
    _KAZFCL(context, file);  // never committed: the file goes again
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    yvContext* context = _YVCNC();
    yvtDeviceName device{"dev", -1};
    if (!context || _YVTISU(context, nullptr, &device) != 0) {
        _YVCND(context);
        return 0;
    }
    const auto selector = Selector(data[0] % 3);
    if (selector == binding_string)
        parse(context, data + 1, size - 1);
    else
        read_packed(context, selector, data + 1, size - 1);
    _YVTSD(context);
    _YVCND(context);
    return 0;
}
