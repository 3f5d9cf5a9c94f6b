// String handles and counted strings as a control sees them.
#include <gtest/gtest.h>
#include <vbxhost/control.h>

#include <cstring>
#include <string>

namespace {

TEST(StringHandles, CopyTextAndAreRecognisedOnlyWhenLive) {
    char text[] = "gauge";
    HSZ handle = VBCREATEHSZ(0, text);
    ASSERT_NE(handle, nullptr);
    text[0] = 'X';  // the handle holds its own copy
    EXPECT_STREQ(VBLOCKHSZ(handle), "gauge");
    VBUNLOCKHSZ(handle);
    EXPECT_STREQ(VBDEREFHSZ(handle), "gauge");
    HSZ empty = VBCREATEHSZ(0, nullptr);
    EXPECT_STREQ(VBDEREFHSZ(empty), "");
    VBDESTROYHSZ(empty);

    // Plain text in place of a handle, even text that begins like a handle's bytes, passes through untouched.
    char plain[sizeof(void*) * 4];
    std::memcpy(plain, static_cast<const void*>(handle), sizeof plain);
    plain[sizeof plain - 1] = '\0';
    auto* as_handle = reinterpret_cast<HSZ>(plain);
    EXPECT_EQ(VBLOCKHSZ(as_handle), plain);
    EXPECT_EQ(VBDESTROYHSZ(as_handle), 0);
    EXPECT_EQ(VBLOCKHSZ(nullptr), nullptr);

    EXPECT_EQ(VBDESTROYHSZ(handle), 0);
    EXPECT_EQ(VBDESTROYHSZ(handle), 0);  // a second destroy is ignored, not a double free
}

TEST(CountedStrings, CopyResizeAndAssign) {
    HLSTR string = VBCREATEHLSTR("0123456789", 10);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(VBGETHLSTRLEN(string), 10);
    uint16_t length = 0;
    EXPECT_STREQ(VBDEREFHLSTRLEN(string, &length), "0123456789");
    EXPECT_EQ(length, 10);

    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(VBGETHLSTR(string, buffer, 4), 4);  // four bytes and a NUL: size + 1 bytes are needed
    EXPECT_EQ(std::string(buffer, 6), std::string("0123\0#", 6));

    EXPECT_EQ(VBRESIZEHLSTR(string, 3), 0);
    EXPECT_EQ(VBGETHLSTRLEN(string), 3);
    EXPECT_STREQ(VBDEREFZEROTERMHLSTR(string), "012");

    EXPECT_EQ(VBSETHLSTR(&string, "abcdef", 6), 0);
    EXPECT_STREQ(VBDEREFHLSTR(string), "abcdef");
    VBDESTROYHLSTR(string);

    HLSTR empty_cell = nullptr;
    EXPECT_EQ(VBSETHLSTR(&empty_cell, "xy", 2), 0);
    EXPECT_STREQ(VBDEREFHLSTR(empty_cell), "xy");
    VBDESTROYHLSTR(empty_cell);
    HLSTR still_empty = nullptr;
    EXPECT_EQ(VBSETHLSTR(&still_empty, nullptr, 2), VB_ERR_NO_MEMORY);
    EXPECT_EQ(still_empty, nullptr);
    EXPECT_EQ(VBCREATEHLSTR(nullptr, 1), nullptr);
}

TEST(CountedStrings, EmbeddedNulStopsTheCopyAndTemporaryStringsGoAfterOneRead) {
    HLSTR string = VBCREATETEMPHLSTR("ab\0cd", 5);
    ASSERT_NE(string, nullptr);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(VBGETHLSTR(string, buffer, sizeof buffer - 1), 5);
    EXPECT_EQ(std::string(buffer, 7), std::string("ab\0\0\0\0#", 7));
    // The string is gone now; the sanitizer build reports any further use of it.
}

}  // namespace
