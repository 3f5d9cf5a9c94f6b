// The widgets' icons and cursors.
#include "mediawid_fixture.h"

#include "pixels.h"

#include <platform/window/api.h>
#include <platform/window/gdi.h>
#include <platform/window/icons.h>

#include <cstring>
#include <string>

namespace {

TEST_F(MediaWidgets, TheStartRegistersTheIconsAndCursorsByName) {
    ASSERT_EQ(_MMMWST(context), mmOk);
    for (const char* name : {"mmplay", "mmstop", "mmrewind", "mmffwd", "mmrecord", "mmplaydown", "mmstopdown",
                             "mmrewinddown", "mmffwddown", "mmrecorddown", "mmrect", "mmzoom", "mmpan", "mmrotate"}) {
        const uiString named{name, -1, 0};
        int16_t width = 0, height = 0;
        EXPECT_EQ(_UIICGS(context, nullptr, &named, &width, &height), uiOk) << name;
        EXPECT_EQ(width, 32) << name;
        EXPECT_EQ(height, 32) << name;
    }
    for (const char* name : {"mmmagcur", "mmhandcur"}) {
        win::HCURSOR cursor = win::LoadCursor(7, name);
        ASSERT_NE(cursor, 0) << name;
        win::HCURSOR before = win::SetCursor(cursor);
        EXPECT_EQ(win::GetCursor(), cursor) << name;
        win::SetCursor(before);
    }
    // The play icon is a green triangle on a clear ground: drawn on white, its middle is green, its corner white.
    win::HDC screen = win::GetDC(0);
    win::HDC dc = win::CreateCompatibleDC(screen);
    win::HBITMAP bitmap = win::CreateCompatibleBitmap(screen, 32, 32);
    win::HGDIOBJ previous = win::SelectObject(dc, bitmap);
    win::PatBlt(dc, 0, 0, 32, 32, win::WHITENESS);
    ASSERT_TRUE(win::DrawIcon(dc, 0, 0, win::LoadIcon(7, "mmplay")));
    EXPECT_EQ(win::GetPixel(dc, 15, 16), win::RGB(40, 152, 72));
    EXPECT_EQ(win::GetPixel(dc, 1, 1), win::RGB(255, 255, 255));
    win::SelectObject(dc, previous);
    win::DeleteObject(bitmap);
    win::DeleteDC(dc);
    win::ReleaseDC(0, screen);
    EXPECT_EQ(_MMMWSD(context), mmOk);
    // A second start finds them registered and makes no second set.
    win::HICON play = win::LoadIcon(7, "mmplay");
    ASSERT_EQ(_MMMWST(context), mmOk);
    EXPECT_EQ(win::LoadIcon(7, "mmplay"), play);
    EXPECT_EQ(_MMMWSD(context), mmOk);
}

}  // namespace
