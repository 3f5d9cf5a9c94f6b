// Binding strings, the key-name tables and the bind-table name builders.
#include <defkit/termdef.h>
#include <viewkit/viewkit.h>

#include "fixture.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The cast is needed because uiString holds a pointer to non-const characters. The result refers
// to s, which must outlive it.
uiString text(const char* s) { return uiString{const_cast<char*>(s), uiLengthMeasured, 0}; }

class BindingString : public ResourceTest {
  protected:
    // Runs the parser with a report buffer of 32 bytes, so a longer word would come back cut to 31
    // characters. After a success the report is an empty string, which the sweep below checks.
    int parse(const char* s, yvBinding* binding, std::string* word = nullptr) {
        char message[32];
        uiString string = text(s);
        int result = _YVTPRS(context, &string, binding, message, sizeof message);
        if (word) *word = message;
        return result;
    }
};

TEST_F(BindingString, KeysCharactersAndModifiers) {
    // The keycaps are asked for at run time instead of being written as constants. Zero means no
    // keycap in the expected keys below, so a zero here would make those cases meaningless and
    // stops the test.
    const uint32_t f3 = _UIKYCFS(context, 20), f4 = _UIKYCFS(context, 21);
    ASSERT_NE(f3, 0u);
    // Each expected key is keycap, keyval, modifiers. Modifier bits add up: control 0x4 and shift
    // 0x1 give 0x5, and MODIFIER28 is bit 27, 0x8000000. A modifier joins the key after it, with
    // or without "+", so "SHIFT F3" is one key; with nothing after it, as in "A SHIFT", it becomes
    // a key of its own.
    struct Case {
        const char* string;
        std::vector<yvKey> keys;
    } cases[] = {
        {"CONTROL+X", {{0, 'X', 0x4, 0}}},
        {"control+shift+'a'", {{0, 'a', 0x5, 0}}},
        {"F3 F4", {{f3, 0, 0, 0}, {f4, 0, 0, 0}}},
        {"SHIFT F3", {{f3, 0, 0x1, 0}}},
        {"  shift + f3 ", {{f3, 0, 0x1, 0}}},
        {"SHIFT", {{0, 0, 0x1, 0}}},
        {"A SHIFT", {{0, 'A', 0, 0}, {0, 0, 0x1, 0}}},
        {"'+' ' '", {{0, '+', 0, 0}, {0, ' ', 0, 0}}},
        {"ALT+MODIFIER28 #", {{0, '#', 0x8 | 0x8000000, 0}}},
    };
    for (const Case& c : cases) {
        yvBinding binding{};
        // The parser fills in the keys and their count but leaves the mask to its caller; this
        // arbitrary value must come through unchanged.
        binding.mask = 0x77;
        ASSERT_EQ(parse(c.string, &binding), yvtOk) << c.string;
        EXPECT_EQ(binding.mask, 0x77u) << c.string;
        ASSERT_EQ(binding.key_count, c.keys.size()) << c.string;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(binding.keys[i].keycap, c.keys[i].keycap) << c.string << " key " << i;
            EXPECT_EQ(binding.keys[i].keyval, c.keys[i].keyval) << c.string << " key " << i;
            EXPECT_EQ(binding.keys[i].modifiers, c.keys[i].modifiers) << c.string << " key " << i;
        }
        _KAZCFR(context, binding.keys);
    }
}

TEST_F(BindingString, FailuresNameTheWord) {
    // The word is the one that could not be resolved, in its original case and with its quotes. It
    // is empty when no single word is at fault: F3 and F4 are both known, but two keys cannot be
    // joined by "+".
    struct Case {
        const char* string;
        int result;
        const char* word;
    } cases[] = {
        {"", yvtNoKey, ""},
        {"   + ", yvtNoKey, ""},
        {"NOSUCHKEY", yvtBadKey, "NOSUCHKEY"},
        {"F3+F4", yvtBadKey, ""},
        {"A+B", yvtBadKey, ""},
        {"KP0", yvtBadKey, "KP0"},  // standard keys without a virtual key
        {"SHIFT pf1", yvtBadKey, "pf1"},
        {"BACKTAB", yvtBadKey, "BACKTAB"},
        {"\"No Such Key\"", yvtBadKey, "\"No Such Key\""},
        {"F1 AVERYLONGWORDTHATISNOKEYATALL", yvtBadKey, "AVERYLONGWORDTHATISNOKEYATALL"},
    };
    for (const Case& c : cases) {
        yvBinding binding{};
        std::string word = "?";
        EXPECT_EQ(parse(c.string, &binding, &word), c.result) << c.string;
        EXPECT_EQ(binding.keys, nullptr) << c.string;
        EXPECT_EQ(word, c.word) << c.string;
    }
    // The report is cut to the buffer; a null buffer or a null definition is refused or ignored safely.
    yvBinding binding{};
    // Four bytes hold three characters and the NUL, so the report reads "NOS".
    char small[4];
    uiString string = text("NOSUCHKEY");
    EXPECT_EQ(_YVTPRS(context, &string, &binding, small, sizeof small), yvtBadKey);
    EXPECT_STREQ(small, "NOS");
    EXPECT_EQ(_YVTPRS(context, &string, &binding, nullptr, 0), yvtBadKey);
    EXPECT_EQ(_YVTPRS(context, &string, nullptr, nullptr, 0), yvtBadArgument);
    // Only the string's own length is read.
    uiString cut{const_cast<char*>("F1 NOSUCHKEY"), 2, 0};
    // The length of 2 covers "F1" only. Reading on to the NUL would meet NOSUCHKEY and fail.
    ASSERT_EQ(_YVTPRS(context, &cut, &binding, nullptr, 0), yvtOk);
    EXPECT_EQ(binding.key_count, 1u);
    _KAZCFR(context, binding.keys);
}

TEST_F(BindingString, ParsedKeysDriveABindTable) {
    const char* strings[] = {"F1", "CONTROL+X S", "ESCAPE"};
    yvBinding bindings[3]{};
    yvBinding* pointers[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(parse(strings[i], &bindings[i]), yvtOk) << strings[i];
        // The mask is set after the parse, because the parser does not touch it. Values start at
        // 1, so a match can be told from the initial 0.
        bindings[i].mask = yvBindingKeys | yvBindingValue;
        bindings[i].value = static_cast<uint16_t>(i + 1);
        pointers[i] = &bindings[i];
    }
    yvBindAttrs attributes{yvBindAttrBindings, pointers, 3};
    yvBindTable* table = _YVBNTC(context, &attributes);
    ASSERT_NE(table, nullptr);
    yvBindState* state = _YVBNSC(context, table);
    uint16_t value = 0;
    yvKey control_x{0, 'X', yvModControl, 0}, s{0, 'S', 0, 0};
    // "CONTROL+X S" is a sequence of two keys: the first only leads towards a binding, and the
    // second completes it and delivers 2, the value of the second string.
    EXPECT_EQ(_YVBNSAP(context, state, &control_x, &value), yvBindPrefix);
    EXPECT_EQ(_YVBNSAP(context, state, &s, &value), yvBindMatch);
    EXPECT_EQ(value, 2);
    _YVBNSRE(context, state);
    EXPECT_EQ(_YVBNSAP(context, state, &bindings[0].keys[0], &value), yvBindMatch);
    EXPECT_EQ(value, 1);
    // The state goes before the table it was made from, and the parsed keys are freed last, after
    // the table built from them.
    _YVBNSD(context, state);
    _YVBNTD(context, table);
    for (yvBinding& binding : bindings) _KAZCFR(context, binding.keys);
}

// A bounded sweep of strings made from key words, modifiers, quotes and separators: every parse answers a code,
// a success holds at least one key and never more than the string has tokens, a failure holds none.
TEST_F(BindingString, SweepOfMixedStringsAnswersConsistently) {
    const char* pieces[] = {"F1", "shift", "+", " ", "'", "\"", "`", "CONTROL", "x", "KP5", "Home", "''",
                            "\"Esc\"", "MODIFIER9", "++", "\t", "\xff", "ALT", "PageDown", "a"};
    // The fixed seed gives the same strings in each run, so a failure can be repeated. The
    // unsigned arithmetic wraps, and the upper bits are used because the low bits of such a
    // generator repeat after short periods.
    uint32_t seed = 12345;
    for (int round = 0; round < 4000; ++round) {
        std::string string;
        seed = seed * 1103515245u + 12345u;
        int words = 1 + (seed >> 16) % 7;
        for (int w = 0; w < words; ++w) {
            seed = seed * 1103515245u + 12345u;
            string += pieces[(seed >> 16) % std::size(pieces)];
        }
        yvBinding binding{};
        std::string word;
        int result = parse(string.c_str(), &binding, &word);
        if (result == yvtOk) {
            ASSERT_NE(binding.keys, nullptr) << string;
            ASSERT_GE(binding.key_count, 1u) << string;
            // A key takes at least one character of the string, so the length in bytes is a
            // generous upper bound.
            ASSERT_LE(binding.key_count, string.size()) << string;
            EXPECT_TRUE(word.empty()) << string;
            _KAZCFR(context, binding.keys);
        } else {
            ASSERT_TRUE(result == yvtNoKey || result == yvtBadKey) << string << " " << result;
            EXPECT_EQ(binding.keys, nullptr) << string;
            EXPECT_EQ(binding.key_count, 0u) << string;
        }
    }
}

TEST(KeyNames, TablesAreSortedAndComplete) {
    // Walks the rows up to the one with a null name. Strictly less also rules out duplicates, and
    // the final count catches a row that was dropped or a terminator placed too early.
    auto check_sorted = [](auto* rows, std::size_t expected) {
        std::size_t n = 0;
        for (; rows[n].name; ++n)
            if (n) {
                EXPECT_LT(std::strcmp(rows[n - 1].name, rows[n].name), 0) << rows[n].name;
            }
        EXPECT_EQ(n, expected);
    };
    check_sorted(_YVTKSKP, 61);
    check_sorted(_YVTKMDP, 28);
    // Compares by content and gives -1 for a name that is absent, so a missing row shows up as a
    // wrong number.
    auto number = [](std::string_view name) {
        for (const yvtKeyName* row = _YVTKSKP; row->name; ++row)
            if (name == row->name) return int(row->number);
        return -1;
    };
    EXPECT_EQ(number("KPMINUS"), 58);
    EXPECT_EQ(number("KPSEPARATOR"), 57);
    EXPECT_EQ(number("F24"), 41);
    EXPECT_EQ(number("PASTE"), 61);
    uint32_t mask8 = 0, mask28 = 0;
    for (const yvtModifierName* row = _YVTKMDP; row->name; ++row) {
        if (std::string_view(row->name) == "MODIFIER8") mask8 = row->mask;
        if (std::string_view(row->name) == "MODIFIER28") mask28 = row->mask;
    }
    // MODIFIERn is bit n - 1: 8 gives 1 << 7 = 0x80 and 28 gives 1 << 27 = 0x8000000.
    EXPECT_EQ(mask8, 0x80u);
    EXPECT_EQ(mask28, 0x8000000u);
}

TEST(KeyNames, PlatformNamesAndResourceNames) {
    const char* name = "untouched";
    // An unknown platform number answers 1 and leaves the caller's pointer as it was. No context
    // is needed for the lookup.
    EXPECT_EQ(_YVTPFGN(nullptr, 9, &name), 1);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(_YVTPFGN(nullptr, 3, &name), 0);
    EXPECT_STREQ(name, "windows");
    EXPECT_EQ(_YVTPFGN(nullptr, 7, &name), 0);
    EXPECT_STREQ(name, "x");

    // The null ends the list of parts. The result is one allocated block of 7 + 1 + 3 + 1 + 3
    // characters and a NUL, 16 bytes, and is released with std::free.
    char* joined = _YVTUBTN("windows", "vk2", "vk2", nullptr);
    ASSERT_NE(joined, nullptr);
    EXPECT_STREQ(joined, "windows-vk2-vk2");
    EXPECT_EQ(std::strlen(joined) + 1, 16u);
    std::free(joined);
    char buffer[16];
    // No size is passed, so the buffer must have room for both names, the hyphen and the NUL: 5 +
    // 1 + 4 + 1 = 11 bytes here. The return value is the buffer itself.
    EXPECT_EQ(_YVTUBSN("vt220", "edit", buffer), buffer);
    EXPECT_STREQ(buffer, "vt220-edit");
}

}  // namespace
