// Key-binding tables and the states that walk them.
#include <suppkit/suppkit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

yvKey key(char character, std::uint32_t modifiers = 0, std::uint16_t charset = 0) {
    return {0, static_cast<std::uint32_t>(character), modifiers, charset};
}

struct Definition {
    std::vector<yvKey> keys;
    const char* name;
    std::uint16_t value;
};

/// Binding records for a table of definitions, kept alive with it.
class Bindings {
  public:
    explicit Bindings(std::vector<Definition> definitions) : definitions_(std::move(definitions)) {
        for (Definition& definition : definitions_)
            records_.push_back({yvBindingKeys | yvBindingName | yvBindingValue,
                                definition.keys.data(),
                                definition.keys.size(),
                                {const_cast<char*>(definition.name), yvMeasured, yvCharsetLiteral},
                                definition.value});
        for (yvBinding& record : records_) pointers_.push_back(&record);
        attributes_ = {yvBindAttrBindings, pointers_.data(), pointers_.size()};
    }
    const yvBindAttrs* attributes() const { return &attributes_; }

  private:
    std::vector<Definition> definitions_;
    std::vector<yvBinding> records_;
    std::vector<yvBinding*> pointers_;
    yvBindAttrs attributes_{};
};

class KeyBindings : public ::testing::Test {
  protected:
    void SetUp() override {
        context = _YVCNC();
        ASSERT_EQ(_SYVMMST(context), 0);
        table = _YVBNTC(context, nullptr);
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override {
        _YVBNTD(context, table);
        EXPECT_EQ(_SYVMMSH(context), 0);
        EXPECT_EQ(_YVCND(context), 0);
    }
    int set(std::vector<Definition> definitions) {
        Bindings bindings(std::move(definitions));
        return _YVBNTS(context, table, bindings.attributes());
    }
    int advance(yvBindState* state, yvKey pressed, std::uint16_t* value = nullptr) {
        std::uint16_t ignored = 0;
        return _YVBNSAP(context, state, &pressed, value ? value : &ignored);
    }

    yvContext* context = nullptr;
    yvBindTable* table = nullptr;
};

TEST_F(KeyBindings, ASequenceMayNeitherEqualNorStartAnother) {
    struct Case {
        std::vector<yvKey> first;
        std::vector<yvKey> second;
        int expected;
    } cases[] = {
        {{key('A')}, {key('A'), key('B')}, yvBindConflict},
        {{key('A'), key('B')}, {key('A')}, yvBindConflict},
        {{key('A')}, {key('A')}, yvBindConflict},
        {{key('A')}, {key('A', yvModCapsLock, 2000)}, yvBindConflict},  // Caps Lock and the set are not compared
        {{key('A'), key('B')}, {key('A'), key('C')}, 0},
        {{key('A')}, {key('A', yvModShift)}, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(set({{{key('Z')}, "kept", 1}}), 0);
        EXPECT_EQ(set({{c.first, "first", 2}, {c.second, "second", 3}}), c.expected);
        yvBindState* state = _YVBNSC(context, table);
        std::uint16_t value = 0;
        EXPECT_EQ(advance(state, key('Z'), &value), c.expected ? yvBindMatch : yvBindNoMatch);  // kept on failure
        _YVBNSD(context, state);
    }
}

TEST_F(KeyBindings, AStateAnswersPrefixMatchOrNoMatch) {
    ASSERT_EQ(set({{{key('A'), key('B')}, "ab", 7}, {{key('A'), key('C')}, "ac", 8}, {{key('D')}, "d", 9}}), 0);
    yvBindState* state = _YVBNSC(context, table);
    ASSERT_NE(state, nullptr);
    std::uint16_t value = 0;
    EXPECT_EQ(advance(state, key('A', yvModCapsLock, 2000)), yvBindPrefix);
    EXPECT_EQ(advance(state, key('X')), yvBindNoMatch);
    EXPECT_EQ(_YVBNSPC(context, state), 1u);
    EXPECT_EQ(advance(state, key('B'), &value), yvBindMatch);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(_YVBNSPC(context, state), 2u);

    yvKey matched{};
    ASSERT_EQ(_YVBNSPF(context, state, 0, &matched), 0);
    EXPECT_EQ(matched.keyval, std::uint32_t{'A'});
    EXPECT_EQ(matched.modifiers, 0u);  // the key as stored, Caps Lock cleared, with the binding's set
    EXPECT_EQ(matched.cs, 0);
    ASSERT_EQ(_YVBNSPF(context, state, 1, &matched), 0);
    EXPECT_EQ(matched.keyval, std::uint32_t{'B'});
    EXPECT_EQ(_YVBNSPF(context, state, 2, &matched), 1);

    EXPECT_EQ(advance(state, key('B')), yvBindNoMatch);  // nothing follows a match until a reset
    EXPECT_EQ(advance(state, key('D')), yvBindNoMatch);
    _YVBNSRE(context, state);
    EXPECT_EQ(_YVBNSPC(context, state), 0u);
    EXPECT_EQ(advance(state, key('D'), &value), yvBindMatch);
    EXPECT_EQ(value, 9);
    _YVBNSD(context, state);
}

TEST_F(KeyBindings, ReadsEveryBindingBackAndSkipsThoseWithoutKeys) {
    ASSERT_EQ(set({{{key('A'), key('B')}, "ab", 7}, {{}, "nothing", 1}, {{key('Q', yvModControl, 832)}, "quit", 2}}),
              0);
    yvBindAttrs read{};
    ASSERT_EQ(_YVBNTG(context, table, &read), 0);
    ASSERT_EQ(read.count, 2u);
    EXPECT_EQ(read.mask, std::uint32_t{yvBindAttrBindings});
    std::vector<std::string> names;
    for (std::size_t i = 0; i < read.count; ++i) {
        const yvBinding& binding = *read.bindings[i];
        EXPECT_EQ(binding.mask, std::uint32_t{yvBindingKeys | yvBindingName | yvBindingValue});
        names.emplace_back(binding.name.text, binding.name.length);
        if (names.back() == "ab") {
            ASSERT_EQ(binding.key_count, 2u);
            EXPECT_EQ(binding.keys[0].keyval, std::uint32_t{'A'});
            EXPECT_EQ(binding.keys[1].keyval, std::uint32_t{'B'});
            EXPECT_EQ(binding.value, 7);
        } else {
            ASSERT_EQ(binding.key_count, 1u);
            EXPECT_EQ(binding.keys[0].modifiers, std::uint32_t{yvModControl});
            EXPECT_EQ(binding.keys[0].cs, 832);
            EXPECT_EQ(binding.value, 2);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"quit", "ab"}));  // newest siblings first
    _YVBNTF(context, &read);
    EXPECT_EQ(read.bindings, nullptr);

    read.mask = 0xFFFFFFFF;
    EXPECT_EQ(_YVBNTU(context, &read), 0x7u);
    ASSERT_EQ(set({}), 0);
    ASSERT_EQ(_YVBNTG(context, table, &read), 0);
    EXPECT_EQ(read.bindings, nullptr);
    EXPECT_EQ(read.count, 0u);
}

TEST_F(KeyBindings, ADestroyWaitsForTheLastState) {
    ASSERT_EQ(set({{{key('A')}, "a", 1}}), 0);
    yvBindState* first = _YVBNSC(context, table);
    yvBindState* second = _YVBNSC(context, table);
    EXPECT_EQ(set({{{key('B')}, "b", 2}}), yvBindInUse);
    _YVBNTD(context, table);
    _YVBNSD(context, first);
    std::uint16_t value = 0;
    EXPECT_EQ(advance(second, key('A'), &value), yvBindMatch);  // the sanitizer build would see a freed table
    EXPECT_EQ(value, 1);
    _YVBNSD(context, second);
    EXPECT_EQ(_SYVMMRL(context, table, 8), nullptr) << "the table outlived its last state";
    table = _YVBNTC(context, Bindings({{{key('C')}, "c", 3}}).attributes());
    ASSERT_NE(table, nullptr);
}

}  // namespace
