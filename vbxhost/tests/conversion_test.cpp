// Value conversion between property values and the host's kinds, through _UIVBCV.
#include <gtest/gtest.h>
#include <vbxhost/vbxhost.h>

#include <cstring>
#include <string>

namespace {

struct Conversion : ::testing::Test {
    yvContext* context = nullptr;
    void SetUp() override {
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    }
    void TearDown() override {
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }

    // Converts to text; the text, or "#status".
    std::string text_of(uint16_t type_word, const void* source) {
        uint16_t kind = 1;
        void* value = nullptr;
        if (auto status = _UIVBCV(context, nullptr, type_word, source, &kind, &value))
            return "#" + std::to_string(status);
        auto* string = static_cast<uiString*>(value);
        std::string text(string->text, size_t(string->length));
        EXPECT_EQ(_UIVBCVF(context, 1, &value), uivbOk);
        EXPECT_EQ(value, nullptr);
        return text;
    }
    // Converts to a 32-bit kind; `status` gets the result code.
    int32_t number_of(uint16_t type_word, const void* source, uint16_t kind, uivbStatus* status = nullptr) {
        void* value = nullptr;
        auto result = _UIVBCV(context, nullptr, type_word, source, &kind, &value);
        if (status) *status = result;
        if (result) return INT32_MIN;
        int32_t number;
        std::memcpy(&number, value, sizeof number);
        _UIVBCVF(context, kind, &value);
        return number;
    }
};

constexpr uint16_t property(uint8_t type) {
    return uint16_t(type << 8);
}

TEST_F(Conversion, PropertyValuesToText) {
    int32_t colour = 0x00FF00FF;
    EXPECT_EQ(text_of(property(5), &colour), "&H00FF00FF&");
    int16_t small = -12;
    EXPECT_EQ(text_of(property(2), &small), "-12");
    int16_t on = 256, off = 0;  // a boolean is true on its whole value, not its lowest byte
    EXPECT_EQ(text_of(property(4), &on), "TRUE");
    EXPECT_EQ(text_of(property(4), &off), "FALSE");
    uint8_t choice = 200;
    EXPECT_EQ(text_of(property(6), &choice), "200");
    float real = 1.5f;
    EXPECT_EQ(text_of(property(7), &real), "1.500000");
    HSZ handle = VBCREATEHSZ(0, "caption");
    EXPECT_EQ(text_of(property(1), &handle), "caption");
    VBDESTROYHSZ(handle);
    HLSTR counted = nullptr;
    EXPECT_EQ(text_of(property(13), &counted), "");
}

TEST_F(Conversion, TextAndNumbersBetweenKinds) {
    const char* colour_text = "&H00FF00FF&";
    EXPECT_EQ(number_of(1, &colour_text, 7), 0x00FF00FF);  // the colour's own text reads back
    const char* decimal = "  -42xyz";
    EXPECT_EQ(number_of(1, &decimal, 2), -42);
    int32_t colour = 0x00FF00FF;
    EXPECT_EQ(text_of(7, &colour), "&H00FF00FF&");
    EXPECT_EQ(text_of(2, &colour), "16711935");

    int16_t boolean = 256;
    EXPECT_EQ(number_of(property(4), &boolean, 3), 256);
    float half = 0.5f;
    EXPECT_EQ(number_of(property(7), &half, 3), 1);  // a non-zero real is true
    float zero = 0.0f;
    EXPECT_EQ(number_of(property(7), &zero, 3), 0);

    int16_t wide = 7;
    uint16_t kind = 0;  // asks for the type's default kind, which is written back
    void* value = nullptr;
    ASSERT_EQ(_UIVBCV(context, nullptr, property(2), &wide, &kind, &value), uivbOk);
    EXPECT_EQ(kind, 2);
    _UIVBCVF(context, kind, &value);
}

TEST_F(Conversion, AnImageBufferIsCopiedAsItIs) {
    int anything = 0;
    void* buffer = &anything;  // not read: the pointer itself is the value
    uint16_t kind = 8;
    void* value = nullptr;
    ASSERT_EQ(_UIVBCV(context, nullptr, 8, &buffer, &kind, &value), uivbOk);
    void* copied = nullptr;
    std::memcpy(&copied, value, sizeof copied);
    EXPECT_EQ(copied, buffer);
    _UIVBCVF(context, kind, &value);
    // The address has no 32-bit form; a picture property's number still reads as truth and as a real.
    uivbStatus status = uivbOk;
    number_of(8, &buffer, 2, &status);
    EXPECT_EQ(status, uivbNotConvertible);
    uint16_t picture = 3;
    EXPECT_EQ(number_of(property(12), &picture, 3), 3);
    EXPECT_EQ(text_of(property(12), &picture), "3");
    EXPECT_EQ(number_of(property(12), &picture, 6), 0x40400000);  // 3.0f
}

TEST_F(Conversion, RefusesUnknownKindsAndTypes) {
    int32_t number = 1;
    uivbStatus status = uivbOk;
    number_of(9, &number, 2, &status);
    EXPECT_EQ(status, uivbBadKind);
    number_of(2, &number, 9, &status);
    EXPECT_EQ(status, uivbNotConvertible);  // no such result: a conversion that does not exist
    number_of(property(99), &number, 2, &status);
    EXPECT_EQ(status, uivbNotConvertible);
}

}  // namespace
