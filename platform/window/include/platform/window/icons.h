// Icons made by a program: from two 1-bit planes, from pixels, or from an image file. Unlike the shared
// icons of resources and of the system, these belong to their maker, and DestroyIcon frees them.
#pragma once

#include <cstdint>

#include <platform/window/types.h>

namespace win {

// An icon from an AND plane and an XOR plane of one bit a pixel, rows padded to 16 bits: AND 1 lets the
// background through, otherwise XOR 1 is white and 0 black. Other plane and bit counts are refused (0).
HICON CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel, const void* andBits,
                 const void* xorBits);
// An icon from 32-bit pixels 0xAARRGGBB, row by row, top row first. A shared icon (one a library registers
// as a resource for every program) is never destroyed.
HICON CreateIconFromPixels(int width, int height, const std::uint32_t* pixels, bool shared = false);
// An icon from an image file (icon files, PNG and the other formats the host reads); 0 when it cannot be read.
HICON CreateIconFromFile(const char* path);
BOOL GetIconSize(HICON icon, int* width, int* height);
// A cursor from 32-bit pixels 0xAARRGGBB (top row first) with its hot spot, kept for the life of the program,
// as cursors that a library registers as resources are. 0 for a side outside 1 to 64 or a hot spot outside it.
HCURSOR CreateCursorFromPixels(int width, int height, const std::uint32_t* pixels, int hotX, int hotY);

}  // namespace win
