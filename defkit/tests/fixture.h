// A context with the resource manager started, a scratch directory, and helpers to read what was pushed on the
// error stack and to compare trees.
#pragma once

#include "test_context.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Each test gets its own context, started resource manager, scratch directory and fresh root node,
// built in SetUp and taken down by TearDown in reverse order. create and open turn a path into an
// options record for the file calls, and describe flattens a node and everything below it into one
// string, so that two trees can be compared as text. Reading scalar values in describe clears the
// error stack, so a test that wants its codes must call pushed or last_pushed first.
class ResourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context = _YVCNC();
        ASSERT_EQ(_KAZSU(context, nullptr), 0);
        dir = make_scratch_dir("defkit");
        path = (dir / "test.res").string();
        root = _KAZNCR(context);
        ASSERT_NE(root, nullptr);
    }
    // The root is destroyed while the manager still runs, and the manager is stopped while the
    // context still exists. The slot check has to sit between the last two calls, because it reads
    // the context.
    void TearDown() override {
        _KAZNDY(context, root, nullptr);
        _KAZSD(context);
        EXPECT_EQ(context->slot[yvSlotResources], nullptr);
        _YVCND(context);
        std::filesystem::remove_all(dir);
    }

    /// The codes on the error stack, newest first.
    std::vector<int> pushed() { return pushed_codes(context); }
    // Gives 0 for an empty stack, so a test can compare with one code without checking the size
    // first.
    int last_pushed() {
        auto codes = pushed();
        return codes.empty() ? 0 : codes.front();
    }
    void clear_errors() { _YVERCL(context); }

    // The mask names only the path unless extra_mask adds more. kind and shadowing are stored in
    // the record either way, so a caller who passes them also chooses the bits that go with them.
    kazFile* create(const std::string& at, uint32_t extra_mask = 0, const char* kind = nullptr,
                    uint16_t shadowing = 1) {
        kazFileOptions options{};
        options.mask = kazFilePath | extra_mask;
        options.path = at.c_str();
        options.kind = kind;
        options.shadowing = shadowing;
        return _KAZFCR(context, &options);
    }
    // The result comes straight from the open call and is null when the file is refused.
    kazFile* open(const std::string& at, bool writable = false) {
        kazFileOptions options{};
        options.mask = kazFilePath | kazFileAccess;
        options.path = at.c_str();
        options.access = writable ? kazAccessReadWrite : kazAccessRead;
        return _KAZFOP(context, &options);
    }

    /// A text form of a tree, for comparing two of them.
    std::string describe(kazNode* node) {
        std::string out;
        describe(node, out);
        return out;
    }
    // The type number comes first, so equal values of different types give different text. A
    // record with one member n holding 7 reads as the record's number, then {n=, the member's type
    // number, 7 and ,}. The comma follows the last child too, and an empty container gives {}.
    void describe(kazNode* node, std::string& out) {
        uint16_t type = _KAZNTY(context, node, nullptr);
        out += "<" + std::to_string(type) + ">";
        if (type == kazTypeList || type == kazTypeRecord) {
            out += "{";
            // "@first" is looked up from the container but "@next" from the current child, and a
            // null result ends the walk.
            for (kazNode* child = _KAZNFD(context, node, "@first"); child; child = _KAZNFD(context, child, "@next")) {
                if (type == kazTypeRecord) {
                    // Only record members carry a name. It is copied into the text before its
                    // buffer is freed, and a null name shows as "?".
                    char* name = nullptr;
                    uint16_t length = 0;
                    _KAZNNM(context, node, child, 64, &length, &name);
                    out += std::string(name ? name : "?") + "=";
                    _KAZCFR(context, name);
                }
                describe(child, out);
                out += ",";
            }
            out += "}";
            return;
        }
        // Both kinds are written as hex by length, so zero bytes and unprintable ones still count
        // in the comparison.
        if (type == kazTypeBlob || type == kazTypeChars) {
            uint32_t length = 0;
            void* bytes = nullptr;
            if (type == kazTypeBlob)
                _KAZNGB(context, node, nullptr, &length, &bytes);
            else
                _KAZNGCH(context, node, nullptr, &length, reinterpret_cast<char**>(&bytes));
            static const char digits[] = "0123456789abcdef";
            for (uint32_t i = 0; i < length; ++i) {
                // The byte must be unsigned, or a high one would give a negative index into
                // digits. For example, 0xC3 splits into 12 and 3 and is written as c3.
                auto b = static_cast<unsigned char*>(bytes)[i];
                out += digits[b >> 4];
                out += digits[b & 15];
            }
            _KAZCFR(context, bytes);
            return;
        }
        if (type == kazTypeString) {
            yvString text{};
            _KAZNGSG(context, node, nullptr, &text);
            out += std::to_string(text.charset) + ":" + std::string(text.text, text.length);
            _KAZCFR(context, text.text);
            return;
        }
        // The raw value is written with its unit and axis, without conversion to pixels, so the
        // same length in another unit compares as different.
        if (type == kazTypeMeasure) {
            kazMeasure m{};
            _KAZNGL(context, node, nullptr, &m);
            out += std::to_string(m.unit) + "/" + std::to_string(m.axis) + "/" + std::to_string(m.value);
            return;
        }
        // The remaining types are found by trying getters until one returns 0. Signed 32-bit and
        // 8-bit values share the unsigned variables, so -1 prints as 4294967295 or 255, which
        // still compares reliably because the type number precedes it.
        uint32_t v32 = 0;
        uint16_t v16 = 0;
        uint8_t v8 = 0;
        if (_KAZNGU4(context, node, nullptr, &v32) == 0 ||
            _KAZNGS4(context, node, nullptr, reinterpret_cast<int32_t*>(&v32)) == 0)
            out += std::to_string(v32);
        else if (_KAZNGU1(context, node, nullptr, &v8) == 0 ||
                 _KAZNGS1(context, node, nullptr, reinterpret_cast<int8_t*>(&v8)) == 0)
            out += std::to_string(v8);
        else {
            for (auto get : {_KAZNGBO, _KAZNGU2, _KAZNGUW, _KAZNGD})
                if (get(context, node, nullptr, &v16) == 0) out += std::to_string(v16);
            int16_t s16 = 0;
            if (_KAZNGS2(context, node, nullptr, &s16) == 0 || _KAZNGSW(context, node, nullptr, &s16) == 0)
                out += std::to_string(s16);
        }
        // Drops whatever the getters that did not match left on the error stack, along with any
        // codes that were there before.
        clear_errors();
    }

    // Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
    // string.
    static std::string read_file(const std::string& at) {
        std::ifstream in(at, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    /// Runs a shell command and gives its standard output.
    static std::string output_of(const std::string& command) {
        std::string out;
        // A pipe that cannot be opened gives an empty string, and the command's exit status is not
        // reported.
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t got;
            while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
            ::pclose(pipe);
        }
        return out;
    }

    yvContext* context = nullptr;
    kazNode* root = nullptr;
    std::filesystem::path dir;
    // SetUp only names this file. A test that needs it creates it, and it goes away with dir.
    std::string path;
};
