// The terminal-definition tests: the toolkit, the resource manager and the serialisers started, a scratch
// directory, the sample definition that the build compiles, and helpers to write trees as resources and to feed
// keys to a compiled bind table.
#pragma once

#include <defkit/termdef.h>
#include <viewkit/viewkit.h>

#include "serial_fixture.h"

#include <unistd.h>
#include <filesystem>
#include <string>

inline const std::string sample_definition = QUERLINE_BINARY_DIR "/share/querline/termdef/windows.res";

class TermdefTest : public SerialTest {
  protected:
    void SetUp() override {
        SerialTest::SetUp();
        dir = make_scratch_dir("termdef");
        unsetenv("VK10");
    }
    void TearDown() override {
        while (context->slot[yvSlotTerminal]) _YVTSD(context);
        std::filesystem::remove_all(dir);
        SerialTest::TearDown();
    }

    kazFile* open(const std::string& path, uint16_t access = kazAccessRead) {
        kazFileOptions options{kazFilePath | kazFileAccess, path.c_str(), access, nullptr, nullptr, 0};
        return _KAZFOP(context, &options);
    }
    /// A new writable file (committed and reopened by reopen()).
    kazFile* create(const std::string& name) {
        path = (dir / name).string();
        kazFileOptions options{kazFilePath, path.c_str(), 0, nullptr, nullptr, 0};
        return _KAZFCR(context, &options);
    }
    kazFile* reopen(kazFile* file) {
        EXPECT_EQ(_KAZFCO(context, file), 0);
        EXPECT_EQ(_KAZFCL(context, file), 0);
        return open(path);
    }
    void put(kazFile* file, const char* name, const char* type, kazNode* node, const char* at = "") {
        int created = _KAZRCR(context, file, name, type);
        ASSERT_TRUE(created == 0 || created == kazResourceExists);
        ASSERT_EQ(_KAZRSC(context, file, name, type, node, at), 0) << name;
    }

    /// The value a key sequence reaches in the table: the command value, or -1 when it matches nothing.
    int match(yvBindTable* table, std::initializer_list<yvKey> keys) {
        yvBindState* state = _YVBNSC(context, table);
        int result = -1;
        for (const yvKey& key : keys) {
            uint16_t value = 0;
            int answer = _YVBNSAP(context, state, &key, &value);
            if (answer == yvBindMatch) result = value;
            if (answer != yvBindPrefix) break;
        }
        _YVBNSD(context, state);
        return result;
    }
    yvKey key(uint16_t standard, uint32_t modifiers = 0) { return yvKey{_UIKYCFS(context, standard), 0, modifiers, 0}; }

    static constexpr uint16_t F1 = 18, F2 = 19, F3 = 20, F4 = 21, RETURN = 1, HOME = 12;

    std::filesystem::path dir;
    std::string path;
};

/// One binding of a packed set written by hand: command value, binding string, command name.
struct PackedBinding {
    uint16_t value;
    std::string keys;
    std::string name;
    bool bad_trailing_length = false;  // the keys' trailing length differs from the leading one
};

inline std::string big_endian(uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += char(value >> (8 * i));
    return out;
}

inline std::string packed(const std::vector<PackedBinding>& bindings) {
    std::string out = big_endian(uint32_t(bindings.size()), 4);
    for (const PackedBinding& b : bindings) {
        out += big_endian(b.value, 2);
        out += big_endian(uint32_t(b.keys.size()), 4) + big_endian(0, 4) + b.keys +
               big_endian(uint32_t(b.keys.size()) + (b.bad_trailing_length ? 1 : 0), 4);
        out +=
            big_endian(uint32_t(b.name.size()), 4) + big_endian(0, 4) + b.name + big_endian(uint32_t(b.name.size()), 4);
    }
    return out;
}

/// Component families and bindings trees built in code, and the generator's request over them.
class GeneratorTest : public TermdefTest {
  protected:
    void SetUp() override {
        TermdefTest::SetUp();
        family = _KAZNCR(context);
        bindings = _KAZNCR(context);
        output = _KAZNCR(context);
        _KAZNCL(context, family, "common");
        _KAZNCL(context, bindings, "common");
        yvtDeviceName device{"dev", -1};
        ASSERT_EQ(_YVTISU(context, nullptr, &device), 0);
        // A message file without messages, found first: the reports carry the built-in texts.
        kazFile* messages = create("vz_x.res");
        ASSERT_NE(messages, nullptr);
        _KAZFCL(context, reopen(messages));
        setenv("VK10", dir.c_str(), 1);
    }
    void TearDown() override {
        for (kazNode* n : {family, bindings, output}) _KAZNDY(context, n, nullptr);
        TermdefTest::TearDown();
    }
    void action(const char* list, const char* name, uint16_t code, const char* description = nullptr) {
        kazNode* at = _KAZNFD(context, family, list);
        if (!at) at = _KAZNCL(context, family, list);
        kazNode* element = _KAZNCT(context, at, "@tail");
        _KAZNSC(context, element, "action", name);
        _KAZNSU2(context, element, "code", code);
        if (description) {
            yvString text{const_cast<char*>(description), yvMeasured, 0};
            _KAZNSS(context, element, "description", &text);
        }
    }
    void bind(const char* list, const char* name, const char* keys) {
        kazNode* at = _KAZNFD(context, bindings, list);
        if (!at) at = _KAZNCL(context, bindings, list);
        kazNode* element = _KAZNCT(context, at, "@tail");
        if (name) _KAZNSC(context, element, "action", name);
        if (keys) _KAZNSC(context, element, "binding", keys);
    }
    /// The trees of the usual example: "common" and the leaf "edit", which redefines B.
    void example() {
        action("common", "A", 1);
        action("common", "B", 2);
        action("edit", "B", 3);
        action("edit", "C", 4);
        bind("common", "A", "F1");
        bind("common", "B", "F2");
        bind("edit", "B", "F3");
    }
    int generate(kazFile* file, const char* component, uint16_t mode = yvtGenBindTables) {
        yvtGenRequest request{context, file, "dev", "fam", component, mode, output, family, bindings};
        report = yvtReport{};
        return _YVTGEN(&request, &report);
    }
    std::string text() const { return report.text; }

    kazNode *family = nullptr, *bindings = nullptr, *output = nullptr;
    yvtReport report{};
};
