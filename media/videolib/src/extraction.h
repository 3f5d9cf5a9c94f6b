// The user data of a frame's image source: what its destruction releases.
#pragma once

#include <videolib/videolib.h>

namespace videolib {

struct Extraction {
    char type[mmovCodeSize];  // "AVIF"
    yvContext* context;
    mmmmBuffer* buffer;    // the BMP file image of the frame
    uiImageSource* inner;  // the image library's source over the buffer
};

}  // namespace videolib
