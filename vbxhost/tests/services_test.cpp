// Units, floating-point state, error texts, the application title, and the host as a module of the window layer.
#include <gtest/gtest.h>
#include <platform/window/api.h>
#include <vbxhost/vbxhost.h>

#include <cfenv>
#include <cstring>
#include <string>

namespace {

TEST(HostServices, TheLoadedHostGivesItsEntriesToLibrariesThatDoNotLinkIt) {
    win::HMODULE host = win::GetModuleHandle("VBXHOST");
    ASSERT_NE(host, 0);
    EXPECT_EQ(win::GetProcAddress(host, "_uivbc"), reinterpret_cast<void*>(&_uivbc));
    EXPECT_EQ(win::GetProcAddress(host, "_uivbvc"), reinterpret_cast<void*>(&_uivbvc));
    EXPECT_EQ(win::GetProcAddress(host, "_UIVBQQ"), nullptr);
}

TEST(HostServices, UnitsAreOneTwipPerPixel) {
    EXPECT_EQ(VBXPIXELSTOTWIPS(-5), -5);
    EXPECT_EQ(VBYPIXELSTOTWIPS(300), 300);
    EXPECT_EQ(VBXTWIPSTOPIXELS(70000), 4464);  // the low 16 bits
    EXPECT_EQ(VBYTWIPSTOPIXELS(-2), -2);
}

TEST(HostServices, FloatingPointStateIsSavedResetAndRestored) {
    unsigned char small[100];
    EXPECT_EQ(VBCBSAVEFPSTATE(small, sizeof small), VB_FP_STATE_SIZE);

    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    unsigned char saved[VB_FP_STATE_SIZE];
    EXPECT_EQ(VBCBSAVEFPSTATE(saved, sizeof saved), 0);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);  // saving resets the unit
    VBRESTOREFPSTATE(saved);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    std::fesetround(FE_TONEAREST);
}

TEST(HostServices, ErrorTextsAreKeptPerCodeAndCut) {
    EXPECT_STREQ(_UIVBZGETERRORMESSAGE(31001), "");
    EXPECT_EQ(VBSETERRORMESSAGE(31001, "first"), 0);
    EXPECT_EQ(VBSETERRORMESSAGE(31001, "second"), 0);
    EXPECT_STREQ(_UIVBZGETERRORMESSAGE(31001), "second");
    std::string long_text(400, 'e');
    EXPECT_EQ(VBSETERRORMESSAGE(31002, long_text.c_str()), 0);
    EXPECT_EQ(std::strlen(_UIVBZGETERRORMESSAGE(31002)), 255u);
}

TEST(HostServices, ApplicationTitleIsTheProgramName) {
    char title[64];
    std::memset(title, '#', sizeof title);
    VBGETAPPTITLE(title, sizeof title);
    EXPECT_STREQ(title, "vbxhost_tests");
    char cut[4];
    VBGETAPPTITLE(cut, sizeof cut);
    EXPECT_STREQ(cut, "vbx");
    VBGETAPPTITLE(nullptr, 10);
}

TEST(HostServices, APictureGoesWhenItsLastReferenceIsDropped) {
    VBPIC record{};
    record.type = VB_PIC_NONE;
    VBPIC seen{};
    const HPIC referenced = VBALLOCPIC(&record);
    ASSERT_NE(referenced, 0);
    EXPECT_EQ(VBREFPIC(referenced), referenced);
    VBFREEPIC(referenced);
    EXPECT_EQ(VBGETPIC(referenced, &seen), 0);

    // A picture never referenced is not freed by a release: its count goes below zero and it stays.
    const HPIC unreferenced = VBALLOCPIC(&record);
    ASSERT_NE(unreferenced, 0);
    VBFREEPIC(unreferenced);
    EXPECT_EQ(VBGETPIC(unreferenced, &seen), unreferenced);
    // Two references bring it back to one, so that the next release ends it.
    EXPECT_EQ(VBREFPIC(unreferenced), unreferenced);
    EXPECT_EQ(VBREFPIC(unreferenced), unreferenced);
    VBFREEPIC(unreferenced);
    EXPECT_EQ(VBGETPIC(unreferenced, &seen), 0);
}

}  // namespace
