// A fuzz entry point in the usual form: the input is a resource file (or, after a leading 0xFF, a raw node
// stream). Every operation must answer a code; nothing may crash, hang or leak.
#include <defkit/defkit.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Turns arbitrary bytes into work for the resource manager: the input is either unpacked straight
// into a node tree, or written to a temporary file that is opened read-only and then writable. For
// a file, the entries are loaded, measured and, when writable, saved back, and then the string
// tables are listed. Most results are ignored, since damaged input is expected to fail.
constexpr int most_rows = 2000;

struct Bytes {
    const uint8_t* data;
    size_t size, at;
};

void refill(yvContext*, void* user, uint32_t capacity, kazStreamReader* reader) {
    auto* b = static_cast<Bytes*>(user);
    // Once the input is used up the count is 0, and a fill of 0 tells the reader that the stream
    // has ended.
    size_t count = std::min<size_t>(capacity, b->size - b->at);
    if (count) std::memcpy(reader->data, b->data + b->at, count);
    b->at += count;
    reader->fill = uint32_t(count);
}

const char* no_names(yvContext*, void*, uint16_t id) {
    // Ids 0 to 2 share one name and larger ones have none, so inputs can reach repeated names as
    // well as unknown ids.
    return id < 3 ? "abc" : nullptr;
}

void exercise_file(yvContext* context, const std::string& path, bool writable) {
    kazFileOptions options{kazFilePath | kazFileAccess, path.c_str(), uint16_t(writable ? 1 : 0), nullptr, nullptr, 0};
    kazFile* file = _KAZFOP(context, &options);
    if (!file) return;
    uint16_t count = _KAZRNO(context, file);
    std::vector<kazEntryHeader> entries(count);
    // The second call's answer replaces the count, so the loop visits only headers that were
    // filled in.
    count = _KAZRLH(context, file, 0, entries.data(), count);
    for (uint16_t i = 0; i < count; ++i) {
        kazNode* root = _KAZNCR(context);
        _KAZRGC(context, file, entries[i].name, entries[i].type, root, "");
        _KAZRGC(context, file, entries[i].name, entries[i].type, root, "copy");
        _KAZSNPS(context, root, nullptr, 1);
        if (writable) _KAZRSC(context, file, entries[i].name, entries[i].type, root, "copy");
        _KAZNDY(context, root, nullptr);
    }
    char code[8][4];
    char* codes[8];
    for (int i = 0; i < 8; ++i) codes[i] = code[i];
    // Without a buffer the call only counts; the codes are fetched when they fit the eight slots.
    uint16_t tables = _KAZYQL(context, file, nullptr);
    if (tables <= 8) _KAZYQL(context, file, codes);
    uint32_t group, string;
    yvString text{};
    // The count bounds the listing, so a damaged table cannot keep it going without end.
    int rows = 0;
    for (int status = _KAZYLS(context, file, kazDefaultTable, 1, &group, &string, &text);
         status == 0 && rows < most_rows;
         status = _KAZYNS(context, file, kazDefaultTable, &group, &string, &text), ++rows)
        _KAZCFR(context, text.text);
    if (writable) {
        _KAZRCR(context, file, "fuzz", "extra");
        _KAZFCO(context, file);
    }
    _KAZFCL(context, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    yvContext* context = _YVCNC();
    if (!context || _KAZSU(context, nullptr) != 0) return 0;
    if (size > 0 && data[0] == 0xFF) {
        // The marker byte is dropped: an input of 0xFF, 19, 22 reaches the reader as 19, 22.
        Bytes bytes{data + 1, size - 1, 0};
        kazNode* root = _KAZNCR(context);
        _KAZSNR(context, root, "", &bytes, refill, no_names, kazStreamPlain);
        _KAZNDY(context, root, nullptr);
    } else {
        // The path is built once per process, and the process id keeps parallel runs apart.
        static const std::string path =
            (std::filesystem::temp_directory_path() / ("defkit-fuzz-" + std::to_string(::getpid()) + ".res")).string();
        {
            // Leaving the block closes the stream, so the bytes are written out before the file is
            // opened again.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        }
        // The read-only pass comes first, while the file still holds the input unchanged.
        exercise_file(context, path, false);
        exercise_file(context, path, true);
        // Passing an error code keeps remove from throwing.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(path + "-journal", ignored);
        std::filesystem::remove(path + ".lock", ignored);
    }
    _KAZSD(context);
    _YVCND(context);
    return 0;
}
