// The picture table that controls allocate pictures in, pictures made from clipboard data, and the bridge
// between a picture and an image buffer (a segmented buffer holding a BMP file) for applications.
#pragma once

#include <segmem/segmem.h>
#include <vbxhost/control.h>

namespace vbxhost {

/// Versions a picture entry records: of VBALLOCPIC, and of the pictures the host makes itself.
inline constexpr uint16_t picture_version_plain = 0x100, picture_version_host = 0x300;

HPIC allocate_picture(const VBPIC* picture, uint16_t version);
void free_picture(HPIC picture);
HPIC reference_picture(HPIC picture);
HPIC get_picture(HPIC picture, VBPIC* out);
int16_t picture_from_clipboard(HPIC* cell, uint16_t data, uint16_t format);

/// The BMP file image of a bitmap picture in a segmented buffer, made once and kept with the picture, which
/// frees it when it goes; null for picture 0, a picture that is not a bitmap, or when a step fails.
mmmmBuffer* picture_image(yvContext* context, HPIC picture);
/// A new picture (one reference taken) made from the BMP file image in `image`, which it keeps as its image
/// (the buffer stays the caller's); 0 for a null buffer or when the bytes are not a BMP file.
HPIC picture_from_image(yvContext* context, mmmmBuffer* image);

}  // namespace vbxhost
