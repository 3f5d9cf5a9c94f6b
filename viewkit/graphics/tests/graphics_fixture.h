// A started window system with helpers to make off-screen surfaces and read back their pixels.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <platform/window/gdi.h>
#include <viewkit/viewkit.h>

#include "../../tests/fixture.h"

// The start hides the base's `SetUp` but calls it, and the context comes from there. The helpers
// use EXPECT rather than ASSERT because they return values.
struct Graphics : StartedWindowSystem {
    void SetUp() override {
        // Set before the window system starts, so that Qt needs no display. The last argument, 0,
        // keeps a platform already chosen in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        StartedWindowSystem::SetUp();
    }

    // The caller deletes the pixmap. Without a colormap the mask bit stays clear and the default
    // one is used.
    uiPixmap* make_pixmap(int16_t width, int16_t height, uiColormap* colormap = nullptr) {
        uiPixmapAttrs attributes{uiPmSize, width, height, colormap};
        if (colormap) attributes.mask |= uiPmColormap;
        uiPixmap* pixmap = _UIPMC(context, &attributes);
        EXPECT_NE(pixmap, nullptr);
        return pixmap;
    }

    // Returns -1 when the request fails, unless the call wrote a cell number. Shared requests may
    // return an existing cell.
    int32_t allocate(uiColormap* colormap, uint16_t red, uint16_t green, uint16_t blue,
                     uint16_t type = uiCellShared) {
        uiColorDesc color{};
        color.mask = uiCdRgb | uiCdType;
        color.type = type;
        color.red = red, color.green = green, color.blue = blue;
        int32_t cell = -1;
        EXPECT_EQ(_UICOAD(context, colormap, &color, &cell), uiOk);
        return cell;
    }

    static win::COLORREF pixel(win::HDC dc, int x, int y) { return win::GetPixel(dc, x, y) & 0xFFFFFF; }

    /// The pixels as text: '#' for black, '.' for anything else.
    static std::vector<std::string> rows(win::HDC dc, int width, int height) {
        std::vector<std::string> result;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) row += pixel(dc, x, y) == 0 ? '#' : '.';
            result.push_back(row);
        }
        return result;
    }
};
