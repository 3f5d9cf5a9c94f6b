// Character-set conversion, judged by the iconv program on the same bytes.
#include <suppkit/suppkit.h>

#include <platform/lang/charset.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

/// `text` converted by iconv from one encoding to another.
std::string iconv(const std::string& text, const std::string& from, const std::string& to) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::path input = fs::temp_directory_path() / ("suppkit-" + name + ".in");
    fs::path output = fs::temp_directory_path() / ("suppkit-" + name + ".out");
    std::ofstream(input, std::ios::binary) << text;
    std::string command = "iconv -f " + from + " -t " + to + " '" + input.string() + "' > '" + output.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(output, std::ios::binary);
    std::string converted{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(input);
    fs::remove(output);
    return converted;
}

yvString tagged(std::string& text, std::uint16_t charset) {
    return {text.data(), static_cast<std::uint16_t>(text.size()), charset};
}

class Charsets : public ::testing::Test {
  protected:
    void SetUp() override {
        context = _YVCNC();
        ASSERT_EQ(_YVCSSU(context, nullptr), 0);
    }
    void TearDown() override {
        EXPECT_EQ(_YVCSSH(context), 0);
        EXPECT_EQ(_YVCND(context), 0);
    }
    /// Converts into a new buffer and returns its text.
    std::string convert(std::string text, std::uint16_t from, std::uint16_t to) {
        yvString source = tagged(text, from);
        yvString target{nullptr, 0, to};
        EXPECT_EQ(_YVCSCVD(context, &source, &target), yvCsNewBuffer) << from << " to " << to;
        if (!target.text) return {};
        std::string converted(target.text, target.length == yvMeasured ? std::strlen(target.text) : target.length);
        _SYVMMFR(context, target.text);
        return converted;
    }

    yvContext* context = nullptr;
};

struct Sample {
    std::uint16_t id;
    const char* iconv_name;
    const char* utf8;
};

constexpr Sample samples[] = {
    {31, "ISO-8859-1", "Caf\u00e9 d\u00e9j\u00e0 vu: \u00f1, \u00df, \u00ff, \u00a9 1999"},
    {170, "CP1250",
     "\u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl \u010f\u00e1belsk\u00e9 \u00f3dy \u20ac"},
    {832, "SHIFT_JIS", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8\u3001\u30ab\u30bf\u30ab\u30ca abc"},
    {865, "BIG5", "\u4e2d\u6587\u5b57\u6e2c\u8a66\uff0c\u7e41\u9ad4 xyz"},
    {840, "EUC-KR", "\ud55c\uad6d\uc5b4 \ud14d\uc2a4\ud2b8\uc785\ub2c8\ub2e4 123"},
};

TEST_F(Charsets, ConversionsToAndFromUtf8AgreeWithIconv) {
    for (const Sample& sample : samples) {
        std::string native = iconv(sample.utf8, "UTF-8", sample.iconv_name);
        ASSERT_FALSE(native.empty()) << sample.iconv_name;
        EXPECT_EQ(convert(native, sample.id, yvCharsetUtf8), sample.utf8) << sample.iconv_name;
        EXPECT_EQ(convert(sample.utf8, yvCharsetUtf8, sample.id), native) << sample.iconv_name;
    }
}

TEST_F(Charsets, TwoSingleByteSetsConvertInPlace) {
    std::string utf8 = "\u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148";
    std::string latin2 = iconv(utf8, "UTF-8", "ISO-8859-2");
    std::string text = latin2;
    yvString source = tagged(text, 32);
    yvString target{nullptr, 0, 170};
    ASSERT_EQ(_YVCSCVD(context, &source, &target), yvCsInPlace);
    EXPECT_EQ(source.charset, 170);
    EXPECT_EQ(text, iconv(latin2, "ISO-8859-2", "CP1250"));
    EXPECT_EQ(target.text, nullptr);
}

TEST_F(Charsets, ConvertsIntoTheApplicationSet) {
    const lang::Charset& application = lang::default_charset();
    std::string latin1 = iconv("na\u00efve caf\u00e9", "UTF-8", "ISO-8859-1");
    std::string expected = iconv(latin1, "ISO-8859-1", std::string(application.name()));
    for (int pass = 0; pass < 2; ++pass) {  // the second pass finds the source set in the cache
        std::string text = latin1;
        yvString source = tagged(text, 31);
        yvConverted result{};
        int status = _YVCSCV(context, &source, &result);
        if (application.id() == 31) {
            EXPECT_EQ(status, yvCsNothingToDo);
        } else if (application.single_byte()) {
            ASSERT_EQ(status, yvCsInPlace);
            EXPECT_EQ(text, expected);
            EXPECT_EQ(source.charset, application.id());
        } else {
            ASSERT_EQ(status, yvCsNewBuffer);
            EXPECT_EQ(std::string(result.text, result.length), expected);
            EXPECT_EQ(source.charset, 31);
            _SYVMMFR(context, result.text);
        }
    }

    std::string plain = "plain";
    yvString untagged = tagged(plain, yvCharsetApplication);
    EXPECT_EQ(_YVCSCV(context, &untagged, nullptr), yvCsNothingToDo);
    EXPECT_EQ(untagged.charset, application.id());
    yvString empty{plain.data(), 0, 31};
    EXPECT_EQ(_YVCSCV(context, &empty, nullptr), yvCsNothingToDo);
    EXPECT_EQ(empty.charset, 31);
    yvString no_text{nullptr, 4, 31};
    EXPECT_EQ(_YVCSCV(context, &no_text, nullptr), yvCsNoText);
    yvString unknown = tagged(plain, 9999);
    EXPECT_EQ(_YVCSCV(context, &unknown, nullptr), yvCsNoText);
}

TEST_F(Charsets, LongTextsAreMeasuredAndConvertedWhole) {
    std::string latin1(40000, '\xe9');
    yvString source{latin1.data(), yvMeasured, 31};
    yvString target{nullptr, 0, yvCharsetUtf8};
    ASSERT_EQ(_YVCSCVD(context, &source, &target), yvCsNewBuffer);
    EXPECT_EQ(target.length, yvMeasured);  // 80000 bytes do not fit the tag's length
    ASSERT_EQ(std::strlen(target.text), 80000u);
    EXPECT_EQ(std::string(target.text, 2), "\u00e9");
    _SYVMMFR(context, target.text);

    std::string ascii = "ascii";
    yvString from_ascii = tagged(ascii, yvCharsetAscii);
    target = {nullptr, 0, 832};
    EXPECT_EQ(_YVCSCVD(context, &from_ascii, &target), yvCsNothingToDo);
    yvString same = tagged(ascii, 832);
    EXPECT_EQ(_YVCSCVD(context, &same, &target), yvCsNothingToDo);
}

TEST_F(Charsets, IdentifiersAreComparedAsTheyAreGiven) {
    // 0 names the application's set, but only equal identifiers are nothing to do: between 0 and the
    // application's own identifier the text is converted in place and takes the target's tag.
    const std::uint16_t application = lang::default_charset().id();
    struct Case {
        std::uint16_t from, to;
        int status;
    };
    const Case cases[] = {
        {yvCharsetApplication, application, yvCsInPlace},
        {application, yvCharsetApplication, yvCsInPlace},
        {9999, 9999, yvCsNothingToDo},  // equal, whether known or not
        {9999, application, yvCsNoText},
        // ASCII into the application's set named by 0 is converted like any other set
        {yvCharsetAscii, yvCharsetApplication,
         lang::default_charset().single_byte() ? int{yvCsInPlace} : int{yvCsNewBuffer}},
    };
    for (const Case& c : cases) {
        std::string text = "plain";
        yvString source = tagged(text, c.from);
        yvString target{nullptr, 0, c.to};
        ASSERT_EQ(_YVCSCVD(context, &source, &target), c.status) << c.from << " to " << c.to;
        EXPECT_EQ(text, "plain");
        EXPECT_EQ(source.charset, c.status == yvCsInPlace ? c.to : c.from) << c.from << " to " << c.to;
        if (c.status == yvCsNewBuffer) {
            EXPECT_EQ(std::string(target.text, target.length), "plain");
            _SYVMMFR(context, target.text);
        } else {
            EXPECT_EQ(target.text, nullptr);
        }
    }
}

TEST_F(Charsets, SingleCharactersAreTheirBytesLeadByteHigh) {
    std::string sjis = iconv("\u65e5", "UTF-8", "SHIFT_JIS");
    ASSERT_EQ(sjis.size(), 2u);
    std::uint32_t code = 0;
    EXPECT_EQ(_YVCSSTC(context, sjis.c_str(), 832, &code), 0);
    EXPECT_EQ(code, std::uint32_t(static_cast<unsigned char>(sjis[0])) << 8 | static_cast<unsigned char>(sjis[1]));
    EXPECT_EQ(_YVCSSTC(context, "\xc3\xa9!", yvCharsetUtf8, &code), 0);
    EXPECT_EQ(code, 0xC3A9u);
    EXPECT_EQ(_YVCSSTC(context, sjis.substr(0, 1).c_str(), 832, &code), 1);  // a lead byte alone
    EXPECT_EQ(code, static_cast<unsigned char>(sjis[0]));
    EXPECT_EQ(_YVCSSTC(context, "A", 9999, &code), 1);
    EXPECT_EQ(code, 0x41u);

    char buffer[4] = {};
    EXPECT_EQ(_YVCSCTS(context, 0x1234, buffer, 832, 1), 0u);
    ASSERT_EQ(_YVCSCTS(context, code, buffer, 832, 1), 1u);
    EXPECT_EQ(buffer[0], 'A');
    ASSERT_EQ(_YVCSCTS(context, 0x93FA, buffer, 832, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer), "\x93\xfa");
    EXPECT_EQ(_YVCSCTS(context, 0x41, buffer, 9999, sizeof buffer), 0u);
}

struct CountingAllocator {
    yvContext* context;
    int allocations = 0;
};

void* counted_allocate(uintptr_t user, size_t size) {
    auto* allocator = reinterpret_cast<CountingAllocator*>(user);
    ++allocator->allocations;
    return _SYVMMAL(allocator->context, size);
}

void counted_free(uintptr_t user, void* pointer) {
    _SYVMMFR(reinterpret_cast<CountingAllocator*>(user)->context, pointer);
}

TEST(CharsetLayer, IsCountedUsesAGivenAllocatorAndAnswersTwoWhenStopped) {
    yvContext* context = _YVCNC();
    std::uint32_t code = 77;
    EXPECT_EQ(_YVCSSTC(context, "A", yvCharsetUtf8, &code), 0);  // nothing done, and nothing wrong
    EXPECT_EQ(code, 77u);
    char buffer[4];
    EXPECT_EQ(_YVCSCTS(context, 0x41, buffer, yvCharsetUtf8, sizeof buffer), 0u);
    std::string text = "x";
    yvString source = tagged(text, 31);
    EXPECT_EQ(_YVCSCV(context, &source, nullptr), yvCsNotStarted);
    EXPECT_EQ(_YVCSSH(context), yvCsNotStarted);

    ASSERT_EQ(_SYVMMST(context), 0);
    CountingAllocator allocator{context};
    yvCharsetAttrs attributes{yvCharsetHasAllocator, reinterpret_cast<uintptr_t>(&allocator), &counted_allocate,
                              nullptr, &counted_free};
    ASSERT_EQ(_YVCSSU(context, &attributes), 0);
    ASSERT_EQ(_YVCSSU(context, nullptr), 0);
    std::string latin1 = "caf\xe9";
    source = tagged(latin1, 31);
    yvString target{nullptr, 0, yvCharsetUtf8};
    ASSERT_EQ(_YVCSCVD(context, &source, &target), yvCsNewBuffer);
    EXPECT_EQ(allocator.allocations, 1);
    counted_free(reinterpret_cast<uintptr_t>(&allocator), target.text);
    EXPECT_EQ(_YVCSSH(context), 0);
    EXPECT_NE(context->slot[yvSlotCharset], nullptr);
    EXPECT_EQ(_YVCSSH(context), 0);
    EXPECT_EQ(context->slot[yvSlotCharset], nullptr);
    EXPECT_EQ(_YVCSSH(context), yvCsNotStarted);
    EXPECT_EQ(_SYVMMSH(context), 0);
    EXPECT_EQ(_YVCND(context), 0);
}

}  // namespace
