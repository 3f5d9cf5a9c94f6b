// The error stack: its fixed area, translation of entries with @ parameters and runs, and facility registration.
#include <suppkit/suppkit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t library = yvErrFacility;

yvString text(const char* characters, std::uint16_t charset = yvCharsetLiteral) {
    return {const_cast<char*>(characters), yvMeasured, charset};
}

class ErrorStack : public ::testing::Test {
  protected:
    void SetUp() override {
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_YVERST(context), 0);
    }
    void TearDown() override {
        if (context->slot[yvSlotErrors]) {
            EXPECT_EQ(_YVERSH(context), 0);
        }
        EXPECT_EQ(_YVCND(context), 0);
    }

    int push(std::uint16_t facility, std::uint16_t code, std::vector<yvString> params = {}) {
        yvErrRecord error{facility, code, static_cast<std::uint16_t>(params.size()), params.data()};
        return _YVERPU(context, &error);
    }

    std::string translate(std::size_t index, std::size_t size = 200) {
        std::vector<char> buffer(size + 1, '#');
        std::size_t length = 99;
        std::size_t runs = 99;
        truncated = -1;
        _YVERTR(context, index, buffer.data(), size, nullptr, 0, &length, &runs, &truncated);
        EXPECT_EQ(buffer[length], '\0');
        return std::string(buffer.data(), length);
    }

    yvErrRecord read(std::size_t index) {
        yvErrRecord error{};
        EXPECT_EQ(_YVERG(context, &error, index), 0);
        return error;
    }

    int register_facility(const yvFacilityDef& definition) {
        const yvFacilityDef* definitions[] = {&definition};
        return _YVERRE(context, definitions, 1);
    }

    yvContext* context = nullptr;
    int truncated = 0;
};

TEST_F(ErrorStack, KeepsTheNewestEntriesThatFitTheArea) {
    for (std::uint16_t code = 1; code <= 100; ++code) EXPECT_EQ(push(library, code), code);
    constexpr std::size_t entry = 6 + 6;  // entry header and the packed facility, code and count
    ASSERT_EQ(_YVERDE(context), yvErrAreaSize / entry);
    EXPECT_EQ(read(0).code, 100);
    EXPECT_EQ(read(yvErrAreaSize / entry - 1).code, 100 - yvErrAreaSize / entry + 1);
    EXPECT_EQ(_YVERGPD(context), library);
    EXPECT_EQ(_YVERGCD(context), 100);

    std::string large(500, 'x');  // 6 + 4 + 500 packed bytes: an entry of 516 leaves room for nothing else
    push(library, 200, {text(large.c_str())});
    EXPECT_EQ(_YVERDE(context), 1u);
    push(library, 201);
    ASSERT_EQ(_YVERDE(context), 1u);
    EXPECT_EQ(read(0).code, 201);

    std::string too_large(600, 'y');  // beyond the packed limit the parameters are dropped
    push(library, 202, {text(too_large.c_str())});
    yvErrRecord error = read(0);
    EXPECT_EQ(error.code, 202);
    EXPECT_EQ(error.count, 0);
}

TEST_F(ErrorStack, ParametersComeBackAsNulTerminatedCopies) {
    char exact[] = "lengthXYZ";
    push(library, 7, {text("measured"), {exact, 6, yvCharsetUtf8}, {nullptr, 0, 0}});
    yvErrRecord error = read(0);
    ASSERT_EQ(error.count, 3);
    EXPECT_EQ(std::string(error.params[0].text), "measured");
    EXPECT_EQ(error.params[0].length, 8);
    EXPECT_EQ(std::string(error.params[1].text), "length");
    EXPECT_EQ(error.params[1].charset, yvCharsetUtf8);
    EXPECT_EQ(std::string(error.params[2].text), "");
    _YVERFR(context, &error);
    EXPECT_EQ(error.params, nullptr);
}

TEST_F(ErrorStack, TranslatesTheLibraryMessagesAndUnregisteredFacilities) {
    EXPECT_EQ(push(77, 9), yvErrCodeUnregistered);
    push(library, yvErrCodeOutOfMemory);
    push(library, 99);
    EXPECT_EQ(translate(0), "ERR-99: (no message)");
    EXPECT_EQ(translate(1), "out of memory");
    EXPECT_EQ(translate(2), "unregistered error 77-9");
    EXPECT_EQ(truncated, 0);
    yvErrRecord error = read(2);
    EXPECT_EQ(error.facility, library);
    EXPECT_EQ(error.count, 2);
    _YVERFR(context, &error);
}

TEST_F(ErrorStack, CutsTextsToTheBuffer) {
    push(77, 9);
    EXPECT_EQ(translate(0, 10), "unregiste");
    EXPECT_EQ(truncated, 1);
    std::string whole = "unregistered error 77-9";
    EXPECT_EQ(translate(0, whole.size() + 1), whole);
    EXPECT_EQ(truncated, 0);
    EXPECT_EQ(translate(0, whole.size()), whole.substr(0, whole.size() - 1));
    EXPECT_EQ(truncated, 1);
}

TEST_F(ErrorStack, AFacilityWithoutMessagesShowsItsNameCutTo31Bytes) {
    yvString name = text("A_FACILITY_NAME_OF_FORTY_CHARACTERS_LONG");
    ASSERT_EQ(register_facility({yvFacilityHasId | yvFacilityHasName, 600, &name, {}, {}, {}, {}, {}, 0}), 0);
    push(600, 12);
    EXPECT_EQ(translate(0), "A_FACILITY_NAME_OF_FORTY_CHARAC-12: (no message)");
}

int template_lookup(yvContext*, const yvErrRecord*, char* buffer, size_t size, uintptr_t user_data, yvString* out) {
    std::string pattern = reinterpret_cast<const char*>(user_data);
    snprintf(buffer, size, "%s", pattern.c_str());
    *out = {buffer, yvMeasured, yvCharsetLiteral};
    return 1;
}

TEST_F(ErrorStack, FillsTemplatesAndDescribesTheirRuns) {
    yvString name = text("TPL");
    const char* pattern = "A@@B @1 @3 @x @2@";
    ASSERT_EQ(register_facility({yvFacilityHasId | yvFacilityHasName | yvFacilityHasLookup | yvFacilityHasUserData,
                                 700,
                                 &name,
                                 {},
                                 {},
                                 {},
                                 &template_lookup,
                                 {},
                                 reinterpret_cast<uintptr_t>(pattern)}),
              0);
    push(700, 1, {text("one", yvCharsetUtf8), text("two")});
    EXPECT_EQ(translate(0), "A@B one  x two");

    char buffer[64];
    yvRun runs[4];
    std::size_t length = 0;
    std::size_t count = 0;
    _YVERTR(context, 0, buffer, sizeof buffer, runs, 4, &length, &count, &truncated);
    ASSERT_EQ(count, 3u);
    struct Expected {
        std::string text;
        std::uint16_t charset;
    } expected[] = {{"A@B ", yvCharsetLiteral}, {"one", yvCharsetUtf8}, {"  x two", yvCharsetLiteral}};
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(std::string(runs[i].text, runs[i].length), expected[i].text);
        EXPECT_EQ(runs[i].charset, expected[i].charset);
    }
    _YVERTR(context, 0, buffer, sizeof buffer, runs, 2, &length, &count, &truncated);
    EXPECT_EQ(count, 2u);
    _YVERTR(context, 0, buffer, 7, runs, 4, &length, &count, &truncated);  // "A@B on": the runs end with the text
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(std::string(runs[1].text, runs[1].length), "on");
}

TEST_F(ErrorStack, ABadIndexReplacesTheStackByOutOfRange) {
    push(library, 2);
    yvErrRecord error{};
    EXPECT_EQ(_YVERG(context, &error, 1), yvErrBadIndex);
    ASSERT_EQ(_YVERDE(context), 1u);
    EXPECT_EQ(_YVERGCD(context), yvErrCodeOutOfRange);
    push(library, 2);
    EXPECT_EQ(translate(5), "out of range");
    EXPECT_EQ(_YVERDE(context), 1u);
}

struct Calls {
    int unpacked = 0;
    int freed = 0;
    std::vector<unsigned char> packed;
};

void counting_unpacker(yvContext*, yvErrRecord* out, const unsigned char* packed, size_t length, uintptr_t user) {
    auto* calls = reinterpret_cast<Calls*>(user);
    ++calls->unpacked;
    calls->packed.assign(packed, packed + length);
    *out = {static_cast<std::uint16_t>(packed[0] | packed[1] << 8),
            static_cast<std::uint16_t>(packed[2] | packed[3] << 8), 0, nullptr};
}

void counting_freer(yvContext*, yvErrRecord*, uintptr_t user) {
    ++reinterpret_cast<Calls*>(user)->freed;
}

int first_lookup(yvContext*, const yvErrRecord*, char* buffer, size_t size, uintptr_t, yvString* out) {
    std::snprintf(buffer, size, "first text");
    *out = text(buffer);
    return 1;
}

TEST_F(ErrorStack, AnIdRegisteredTwicePacksThroughTheLatestAndNamesAndFreesThroughTheFirst) {
    yvString first_name = text("ONE");
    yvString second_name = text("TWO");
    Calls first;
    Calls second;
    constexpr std::uint32_t mask =
        yvFacilityHasId | yvFacilityHasName | yvFacilityHasUnpacker | yvFacilityHasFreer | yvFacilityHasUserData;
    yvFacilityDef one{
        mask, 800, &first_name, {}, {}, &counting_unpacker, {}, &counting_freer, reinterpret_cast<uintptr_t>(&first)};
    yvFacilityDef two = one;
    two.name = &second_name;
    two.user_data = reinterpret_cast<uintptr_t>(&second);
    const yvFacilityDef* both[] = {&one, &two};
    ASSERT_EQ(_YVERRE(context, both, 2), 0);

    push(800, 0x1234, {{const_cast<char*>("ab"), 2, 0x3132}});
    yvErrRecord error = read(0);
    EXPECT_EQ(error.code, 0x1234);
    _YVERFR(context, &error);
    EXPECT_EQ(first.unpacked, 0);
    EXPECT_EQ(first.freed, 1);
    EXPECT_EQ(second.unpacked, 1);
    EXPECT_EQ(second.freed, 0);
    // The packed form, little-endian: facility, code, count, then length, bytes and character set of each parameter.
    std::vector<unsigned char> expected{0x20, 0x03, 0x34, 0x12, 1, 0, 2, 0, 'a', 'b', 0x32, 0x31};
    EXPECT_EQ(second.packed, expected);

    // The default formatter names the error after the first registration, and asks the first for its text.
    push(800, 7);
    EXPECT_EQ(translate(0), "ONE-7: (no message)");
    yvFacilityDef with_text{
        yvFacilityHasId | yvFacilityHasName | yvFacilityHasLookup, 801, &first_name, {}, {}, {}, &first_lookup, {}, 0};
    yvFacilityDef without_text{yvFacilityHasId | yvFacilityHasName, 801, &second_name, {}, {}, {}, {}, {}, 0};
    const yvFacilityDef* pair[] = {&with_text, &without_text};
    ASSERT_EQ(_YVERRE(context, pair, 2), 0);
    push(801, 1);
    EXPECT_EQ(translate(0), "first text");
}

TEST_F(ErrorStack, ADefinitionWithoutIdOrNameRegistersNothingOfItsCall) {
    yvString name = text("GOOD");
    yvFacilityDef good{yvFacilityHasId | yvFacilityHasName, 900, &name, {}, {}, {}, {}, {}, 0};
    yvFacilityDef nameless{yvFacilityHasId, 901, nullptr, {}, {}, {}, {}, {}, 0};
    const yvFacilityDef* definitions[] = {&good, &nameless};
    push(library, 3);
    EXPECT_EQ(_YVERRE(context, definitions, 2), yvErrBadDefinition);
    ASSERT_EQ(_YVERDE(context), 1u);
    EXPECT_EQ(_YVERGCD(context), yvErrCodeInvalidArgument);
    EXPECT_EQ(push(900, 1), yvErrCodeUnregistered);

    for (std::uint16_t id = 1000; id < 1040; ++id) {  // the table grows and moves; entries keep their facility
        push(id - 1, 1);
        ASSERT_EQ(register_facility({yvFacilityHasId | yvFacilityHasName, id, &name, {}, {}, {}, {}, {}, 0}), 0);
    }
    push(1039, 5);
    EXPECT_EQ(translate(0), "GOOD-5: (no message)");
    EXPECT_EQ(translate(1), "GOOD-1: (no message)");
}

TEST_F(ErrorStack, ClearForgetsTheLastErrorButKeepsTheSeverity) {
    push(library, 2);
    EXPECT_EQ(_YVERSS(context, 5), 5);
    EXPECT_EQ(_YVERMS(context, 3), 3);
    EXPECT_EQ(_YVERGSV(context), 5);
    EXPECT_EQ(_YVERMS(context, 8), 8);
    _YVERCL(context);
    EXPECT_EQ(_YVERDE(context), 0u);
    EXPECT_EQ(_YVERGPD(context), 0);
    EXPECT_EQ(_YVERGCD(context), 0);
    EXPECT_EQ(_YVERGSV(context), 8);
    yvErrRecord error{library, 4, 0, nullptr};
    push(library, 2);
    EXPECT_EQ(_YVERS(context, &error), 4);
    EXPECT_EQ(_YVERDE(context), 1u);
}

TEST_F(ErrorStack, StartsAreCountedAndNothingWorksWhenStopped) {
    ASSERT_EQ(_YVERST(context), 0);
    push(library, 2);
    EXPECT_EQ(_YVERSH(context), 0);
    EXPECT_EQ(_YVERDE(context), 0u);  // every stop clears the stack
    EXPECT_EQ(_YVCND(context), yvContextInUse);
    EXPECT_EQ(_YVERSH(context), 0);
    EXPECT_EQ(context->slot[yvSlotErrors], nullptr);
    EXPECT_EQ(context->slot[yvSlotHeap], nullptr);
    EXPECT_EQ(push(library, 2), 0);
    EXPECT_EQ(_YVERSS(context, 5), 0);
    EXPECT_EQ(_YVERMS(context, 5), 0);
    EXPECT_EQ(_YVERGSV(context), 0);
    EXPECT_EQ(_YVERDE(context), 0u);
    EXPECT_EQ(_YVERSH(context), 0);
}

}  // namespace
