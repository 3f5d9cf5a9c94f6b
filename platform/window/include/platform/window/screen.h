// Reading the screen's pixels.
#pragma once

#include <platform/window/types.h>

namespace win {

// A bitmap of a rectangle of the screen, for the caller to delete: what the host shows there, with this
// program's own visible top-level windows drawn over it as they are now. Where the host cannot give its
// picture of the screen, the rectangle shows only this program's windows, on white. 0 for an empty rectangle
// or when no bitmap can be made.
HBITMAP CaptureScreen(int x, int y, int width, int height);

}  // namespace win
