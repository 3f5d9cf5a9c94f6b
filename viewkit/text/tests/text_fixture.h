// A started window system drawing offscreen, with fonts by face and size and pixel read-back of pixmaps.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <platform/window/gdi.h>
#include <viewkit/viewkit.h>

#include "../../tests/fixture.h"

// Brings the window system up on Qt's offscreen platform and hands tests fonts and pixmaps, which
// the same context creates. The pixel helpers then read a drawn surface back through its device
// context, by column or as a count.
struct Text : StartedWindowSystem {
    void SetUp() override {
        // Set before the base class starts the system, since Qt picks its platform at start-up.
        // The final 0 keeps a platform that the environment already names.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        StartedWindowSystem::SetUp();
    }

    uiFont* font(const char* face, uint32_t size, uint16_t charset = 0) {
        uiFontSpec spec{};
        spec.mask = uiFnFace | uiFnSize;
        spec.face = uiString{const_cast<char*>(face), -1, 0};
        spec.size = size;
        // A charset of 0 stays out of the mask, so the lookup is not tied to any character set.
        if (charset) {
            spec.mask |= uiFnCharset;
            spec.cs = charset;
        }
        uiFont* result = _UIFNLK(context, &spec);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(result, nullptr);
        return result;
    }

    uiPixmap* pixmap(int16_t width, int16_t height) {
        uiPixmapAttrs attributes{uiPmSize, width, height, nullptr};
        uiPixmap* result = _UIPMC(context, &attributes);
        EXPECT_NE(result, nullptr);
        return result;
    }

    static win::COLORREF pixel(win::HDC dc, int x, int y) { return win::GetPixel(dc, x, y) & 0xFFFFFF; }

    /// Columns that hold a pixel other than white, in a band of rows.
    static std::vector<bool> inked_columns(win::HDC dc, int width, int top, int bottom) {
        // Starts all false; bottom itself is not scanned.
        std::vector<bool> inked(static_cast<std::size_t>(width), false);
        for (int x = 0; x < width; ++x)
            for (int y = top; y < bottom; ++y)
                if (pixel(dc, x, y) != 0xFFFFFF) inked[static_cast<std::size_t>(x)] = true;
        return inked;
    }

    // Takes a plain function pointer, so only lambdas without captures fit.
    static int count_pixels(win::HDC dc, int width, int height, bool (*test)(win::COLORREF)) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += test(pixel(dc, x, y));
        return n;
    }
};
