// Text drawing when memory runs out in the middle of the bidirectional layout: the call answers 12 and draws
// nothing. This program's allocation can be made to fail for large requests.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <viewkit/text.h>

#include "text_fixture.h"

namespace {

/// While set, requests of this many bytes or more fail.
std::size_t fail_from = 0;

void* allocate(std::size_t size) {
    if (fail_from && size >= fail_from) return nullptr;
    return std::malloc(size ? size : 1);
}

// Out of line, so that the compiler does not pair a new it sees with this free.
[[gnu::noinline]] void release(void* p) {
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}

namespace {

TEST_F(Text, ALayoutThatRunsOutOfMemoryAnswersTwelveAndDrawsNothing) {
    uiPixmap* surface = pixmap(40, 40);
    ASSERT_EQ(_UISFDB(context, &surface->surface), uiOk);
    win::PatBlt(surface->surface.dc, 0, 0, 40, 40, win::WHITENESS);
    uiFont* helv = font("Helv", 1400);
    // Hebrew letters in UTF-8: the line needs the layout, whose tables grow past the limit.
    std::string line;
    for (int i = 0; i < 40000; ++i) line += "\xD7\xA9";
    fail_from = 64 * 1024;
    uiStatus status = uiOk;
    EXPECT_NO_THROW(status = _UIOTX(context, line.c_str(), static_cast<int32_t>(line.size()), helv, 2, 20, -1));
    fail_from = 0;
    EXPECT_EQ(status, uiNoMemory);
    EXPECT_EQ(count_pixels(surface->surface.dc, 40, 40, [](win::COLORREF c) { return c != 0xFFFFFF; }), 0);
    // With memory the same line draws.
    EXPECT_EQ(_UIOTX(context, line.c_str(), 200, helv, 2, 20, -1), uiOk);
    EXPECT_GT(count_pixels(surface->surface.dc, 40, 40, [](win::COLORREF c) { return c != 0xFFFFFF; }), 0);
    _UISFDE(context);
    _UIPMD(context, surface);
}

TEST_F(Text, MeasuringThatRunsOutOfMemoryAnswersTwelve) {
    uiFont* helv = font("Helv", 1400);
    std::string line;
    for (int i = 0; i < 40000; ++i) line += "\xD7\xA9";
    const int32_t length = static_cast<int32_t>(line.size());
    std::vector<int32_t> widths(40001), a(40001), b(40001);
    int32_t left = 0, right = 0;
    fail_from = 64 * 1024;
    uiStatus by_character = uiOk, maps = uiOk, neighbours = uiOk;
    EXPECT_NO_THROW(by_character = _UITXMB(context, line.c_str(), length, helv, 0, 1, widths.data()));
    EXPECT_NO_THROW(maps = _UITXSA(context, line.c_str(), length, helv, 0, 1, widths.data(), a.data(), b.data()));
    EXPECT_NO_THROW(neighbours = _UITXSC(context, line.c_str(), length, helv, 1, 5, &left, &right));
    fail_from = 0;
    EXPECT_EQ(by_character, uiNoMemory);
    EXPECT_EQ(maps, uiNoMemory);
    EXPECT_EQ(neighbours, uiNoMemory);
    EXPECT_EQ(_UITXSC(context, line.c_str(), 200, helv, 1, 5, &left, &right), uiOk);
}

}  // namespace
