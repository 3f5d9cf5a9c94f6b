#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using Application = StartedApp;

TEST_F(Application, StartsCountAndOnlyTheLastStopReleases) {
    ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    EXPECT_EQ(_UIAPSH(context), uiOk);
    EXPECT_NE(context->slot[yvSlotApplication], nullptr);
    EXPECT_EQ(_YVCND(context), yvContextInUse);
}

TEST_F(Application, StopIsRefusedWhileTheWindowSystemRuns) {
    ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
    EXPECT_EQ(_UIWSST(context, nullptr), uiWrongState);
    EXPECT_EQ(_UIAPSH(context), uiWrongState);
    EXPECT_EQ(_UIAPGC(context), 0u);  // still usable
    EXPECT_EQ(_UIWSSH(context), uiOk);
    EXPECT_EQ(_UIWSSH(context), uiWrongState);
}

TEST(ApplicationStart, FailedStartLeavesTheContextEmpty) {
    yvContext* context = _YVCNC();
    uiAppAttrs attributes{};
    attributes.mask = uiAppDefaultCharset;
    attributes.default_charset = 0;
    _SSUIAPST(1, 0, 0);
    EXPECT_NE(_UIAPST(context, &attributes), uiOk);
    EXPECT_EQ(context->slot[yvSlotApplication], nullptr);
    EXPECT_EQ(context->slot[yvSlotHeap], nullptr);
    EXPECT_EQ(_YVCND(context), 0);
}

TEST(ApplicationStart, TaskTableHoldsRegistrations) {
    EXPECT_EQ(_SSUIAPST(3, 2, 5), uiOk);
    // The first registration of this task is the one found.
    EXPECT_NE(_SSUIAPHI(), 0);
}

TEST_F(Application, ArgumentsComeBackWithoutTheToolkitsOwn) {
    // The start-only fields need a fresh application.
    ASSERT_EQ(_UIAPSH(context), uiOk);
    const char* argv[] = {"prog", "-uirules", "data file", "-uinommext", "-x"};
    uiAppAttrs start{};
    start.mask = uiAppArguments | uiAppName | uiAppUserValue;
    start.argument_count = 5;
    start.arguments = const_cast<char**>(argv);
    start.name = uiString{const_cast<char*>("R&D tool"), -1, 0};
    start.user_value = 42;
    ASSERT_EQ(_UIAPST(context, &start), uiOk);

    uiAppAttrs got{};
    got.mask = uiAppArguments | uiAppName | uiAppUserValue | uiAppDefaultCharset | uiAppTextOrder;
    ASSERT_EQ(_UIAPG(context, &got), uiOk);
    std::vector<std::string> arguments(got.arguments, got.arguments + got.argument_count);
    EXPECT_EQ(arguments, (std::vector<std::string>{"prog", "data file", "-x"}));
    EXPECT_EQ(std::string(got.name.text, got.name.length), "R&D tool");
    EXPECT_EQ(got.user_value, 42u);
    EXPECT_EQ(got.default_charset, yvCharsetUtf8);
    EXPECT_EQ(got.text_order, uiOrderLeftToRight);
    _UIAPF(context, &got);
    EXPECT_EQ(got.arguments, nullptr);
    EXPECT_EQ(got.name.text, nullptr);
}

TEST_F(Application, TheLanguageNamedAtTheStartGivesTheCharacterSet) {
    ASSERT_EQ(_UIAPSH(context), uiOk);
    const struct {
        const char* language;
        uiStatus status;
        uint16_t charset;
    } cases[] = {
        {"GERMAN_GERMANY.UTF8", uiOk, yvCharsetUtf8},
        {"FRENCH_FRANCE.ISO-8859-1", uiOk, 31},
        {"JAPANESE_JAPAN.SJIS", uiOk, 832},
        {"AMERICAN", uiOk, yvCharsetUtf8},
        {"GERMAN_GERMANY.NOSUCHSET", uiFailed, 0},
        {"", uiFailed, 0},
        {"../GERMAN", uiFailed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        uiAppAttrs start{};
        start.mask = uiAppLanguage;
        start.language = c.language;
        ASSERT_EQ(_UIAPST(context, &start), c.status);
        if (c.status != uiOk) {
            EXPECT_EQ(context->slot[yvSlotApplication], nullptr);
            continue;
        }
        uiAppAttrs got{};
        got.mask = uiAppLanguage | uiAppDefaultCharset;
        ASSERT_EQ(_UIAPG(context, &got), uiOk);
        EXPECT_STREQ(got.language, c.language);
        EXPECT_EQ(got.default_charset, c.charset);
        _UIAPF(context, &got);
        EXPECT_STREQ(got.language, c.language);  // not the free's: it is the caller's
        _UIAPCFR(context, got.language);
        // The window system's current set starts as the language's.
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
        uiWsAttrs ws{};
        ws.mask = uiWsCharset;
        ASSERT_EQ(_UIWSG(context, &ws), uiOk);
        EXPECT_EQ(ws.charset, c.charset);
        ASSERT_EQ(_UIWSSH(context), uiOk);
        ASSERT_EQ(_UIAPSH(context), uiOk);
    }
    // A default set given beside the language wins over the language's.
    uiAppAttrs start{};
    start.mask = uiAppLanguage | uiAppDefaultCharset;
    start.language = "JAPANESE_JAPAN.SJIS";
    start.default_charset = yvCharsetUtf8;
    ASSERT_EQ(_UIAPST(context, &start), uiOk);
    uiAppAttrs got{};
    got.mask = uiAppDefaultCharset;
    ASSERT_EQ(_UIAPG(context, &got), uiOk);
    EXPECT_EQ(got.default_charset, yvCharsetUtf8);
}

struct CountingMemory {
    int live = 0;
    static void* allocate(uintptr_t self, size_t size) {
        ++reinterpret_cast<CountingMemory*>(self)->live;
        return ::operator new(size);
    }
    static void* reallocate(uintptr_t, void*, size_t) { return nullptr; }
    static void free(uintptr_t self, void* pointer) {
        --reinterpret_cast<CountingMemory*>(self)->live;
        ::operator delete(pointer);
    }
};

TEST_F(Application, ClientMemoryGoesThroughTheApplicationsCallbacks) {
    CountingMemory memory;
    uiAppAttrs set{};
    set.mask = uiAppClientMemory;
    set.client_user_data = reinterpret_cast<uintptr_t>(&memory);
    set.allocate = CountingMemory::allocate;
    set.reallocate = CountingMemory::reallocate;
    set.free = CountingMemory::free;
    ASSERT_EQ(_UIAPS(context, &set), uiOk);

    EXPECT_EQ(_UIAPCAL(context, 0), nullptr);
    EXPECT_EQ(memory.live, 0);
    uiString name{};
    ASSERT_EQ(_UIAPQN(context, &name), uiOk);
    EXPECT_GT(name.length, 0);
    EXPECT_EQ(memory.live, 1);
    EXPECT_EQ(_UIZUTSTRINGFREECLIENT(context, &name), uiOk);
    void* block = _UIAPCAL(context, 10);
    EXPECT_EQ(_UIAPCRL(context, block, 0), nullptr);
    EXPECT_EQ(memory.live, 0);

    // A set of callbacks with one missing is refused and the old ones stay.
    uiAppAttrs partial = set;
    partial.client_user_data = 0;
    partial.free = nullptr;
    EXPECT_EQ(_UIAPS(context, &partial), uiFailed);
    block = _UIAPCAL(context, 10);
    EXPECT_EQ(memory.live, 1);
    _UIAPCFR(context, block);
    EXPECT_EQ(memory.live, 0);
}

TEST(ApplicationStart, AMissingClientMemoryCallbackFailsTheStart) {
    yvContext* context = _YVCNC();
    ASSERT_EQ(_SSUIAPST(1, 0, 0), uiOk);
    uiAppAttrs attributes{};
    attributes.mask = uiAppClientMemory;
    attributes.allocate = CountingMemory::allocate;
    attributes.free = CountingMemory::free;
    EXPECT_EQ(_UIAPST(context, &attributes), uiFailed);
    EXPECT_EQ(context->slot[yvSlotApplication], nullptr);
    EXPECT_EQ(_YVCND(context), 0);
}

TEST_F(Application, FlagsAndFixedAnswers) {
    uint16_t on = 9;
    EXPECT_EQ(_SSUIAPGF_GETFLAG(context, uiFlagExposeAtOnce, &on), uiOk);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(_SSUIAPSF_SETFLAG(context, uiFlagExposeAtOnce, 1), uiOk);
    EXPECT_EQ(_SSUIAPGF_GETFLAG(context, uiFlagExposeAtOnce, &on), uiOk);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(_SSUIAPSF_SETFLAG(context, 3, 1), uiUnknownFlag);
    // Help mode is the application's, before and without a window system.
    EXPECT_EQ(_SSUIAPSF_SETFLAG(context, uiFlagHelpMode, 1), uiOk);
    EXPECT_EQ(_SSUIAPGF_GETFLAG(context, uiFlagHelpMode, &on), uiOk);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(_SSUIAPSF_SETFLAG(context, uiFlagHelpMode, 0), uiOk);
    EXPECT_EQ(_UIHPIN(context), uiNotSupported);
    EXPECT_EQ(_UIAPQP(), uiPlatformCode);
    uint16_t v[6];
    _UIAPQV(context, &v[0], &v[1], nullptr, &v[3], &v[4], &v[5]);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[3], 9);
    EXPECT_EQ(_SSUIAPTM_TOPMODAL(context), nullptr);
    EXPECT_EQ(_UIAPQAP(context), 0);
}

TEST_F(Application, PathsFreeEveryElement) {
    uiPath* path = _UIPAC(context);
    ASSERT_NE(path, nullptr);
    const unsigned char arc[12] = {1, 2, 3};
    EXPECT_EQ(_UIPAAA(context, path, arc), uiOk);
    EXPECT_EQ(_UIPAAL(context, path, 0x00010002, 0x00030004), uiOk);
    EXPECT_EQ(_UIPAAL(context, nullptr, 1, 2), uiFailed);
    ASSERT_NE(path->first, nullptr);
    EXPECT_EQ(path->first->kind, uiPathArc);
    EXPECT_EQ(path->last->kind, uiPathLine);
    EXPECT_EQ(static_cast<uint32_t*>(path->last->data)[1], 0x00030004u);
    _UIPAD(context, path);
}

}  // namespace
