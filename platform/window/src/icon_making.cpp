// Icons that a program makes and destroys: from planes, pixels and files.
#include <QImage>
#include <QImageReader>

#include <vector>

#include <platform/window/icons.h>

#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {
namespace {

// Builds icons and cursors from monochrome planes, 32-bit pixel arrays or image files. The icon
// functions check their input, produce a QImage and pass it to owned_icon, which stores it as an
// object in the GDI handle table. Cursors take another path: they go into a list of their own, and
// their handle is made_cursor_base plus the position in that list, which made_cursor turns back
// into an entry.
constexpr int obj_icon_internal = 100;  // the object type of icons in the handle table
constexpr int largest_side = 256;
constexpr int file_icon_side = 32;

// Every icon ends up as ARGB32, whatever format the image came in. The shared flag is stored as
// the stock flag of the object.
HICON owned_icon(QImage image, bool shared = false) {
    GdiObject o;
    o.type = obj_icon_internal;
    o.stock = shared;
    o.bitmap = std::make_shared<Bitmap>();
    o.bitmap->image = image.convertToFormat(QImage::Format_ARGB32);
    return gdi_new(std::move(o));
}

// Bits run from the high end of each byte: with row_bytes 2, the pixel x = 10, y = 1 is in byte 1
// * 2 + 1 = 3, shifted right by 7 - 2 = 5.
bool plane_bit(const BYTE* plane, int row_bytes, int x, int y) {
    return (plane[y * row_bytes + x / 8] >> (7 - x % 8)) & 1;
}

// Entries are only ever added, so a position, and with it a cursor handle, keeps its meaning.
std::vector<MadeCursor>& made_cursors() {
    static std::vector<MadeCursor> cursors;
    return cursors;
}

}  // namespace

// Gives null for handles below the base or past the end of the list. The pointer goes into a
// vector, so use it before another cursor is made.
const MadeCursor* made_cursor(HCURSOR cursor) {
    auto& cursors = made_cursors();
    if (cursor < made_cursor_base || std::size_t(cursor - made_cursor_base) >= cursors.size()) return nullptr;
    return &cursors[cursor - made_cursor_base];
}

}  // namespace detail

using namespace detail;

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bits_per_pixel, const void* and_bits,
                 const void* xor_bits) {
    if (planes != 1 || bits_per_pixel != 1 || !and_bits || !xor_bits) return 0;
    if (width <= 0 || height <= 0 || width > largest_side || height > largest_side || !Startup()) return 0;
    // Plane rows are padded to whole 16-bit words: a width of 16 takes 2 bytes a row and a width
    // of 17 takes 4.
    int row_bytes = ((width + 15) / 16) * 2;
    auto* a = static_cast<const BYTE*>(and_bits);
    auto* x = static_cast<const BYTE*>(xor_bits);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // The AND bit wins: where it is set the pixel is transparent and the XOR bit is not
            // read. Elsewhere the XOR bit picks opaque white or opaque black.
            std::uint32_t pixel = plane_bit(a, row_bytes, column, row)   ? 0x00000000u
                                  : plane_bit(x, row_bytes, column, row) ? 0xFFFFFFFFu
                                                                         : 0xFF000000u;
            image.setPixel(column, row, pixel);
        }
    return owned_icon(image);
}

// Pixels are 0xAARRGGBB, top row first, with no padding between rows, so the array must hold width
// * height values.
HICON CreateIconFromPixels(int width, int height, const std::uint32_t* pixels, bool shared) {
    if (!pixels || width <= 0 || height <= 0 || width > largest_side || height > largest_side || !Startup()) return 0;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) image.setPixel(column, row, pixels[row * width + column]);
    return owned_icon(image, shared);
}

HICON CreateIconFromFile(const char* path) {
    if (!path || !Startup()) return 0;
    QImage image = QImageReader(QString::fromUtf8(path)).read();
    if (image.isNull()) return 0;
    // Only an image with a side above 256 is scaled, and it keeps its proportions: 512 by 256
    // becomes 32 by 16.
    if (image.width() > largest_side || image.height() > largest_side)
        image = image.scaled(file_icon_side, file_icon_side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return owned_icon(image);
}

HCURSOR CreateCursorFromPixels(int width, int height, const std::uint32_t* pixels, int hot_x, int hot_y) {
    constexpr int largest_cursor = 64;
    if (!pixels || width <= 0 || height <= 0 || width > largest_cursor || height > largest_cursor) return 0;
    // The hot spot must lie on a pixel of the image, so hot_x runs from 0 to width - 1.
    if (hot_x < 0 || hot_y < 0 || hot_x >= width || hot_y >= height || !Startup()) return 0;
    auto& cursors = made_cursors();
    // Keeps the handles within 16 bits: the last one given out is 0xFFFE.
    if (cursors.size() >= std::size_t(0xFFFF - made_cursor_base)) return 0;
    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) image.setPixel(column, row, pixels[row * width + column]);
    cursors.push_back(MadeCursor{image, hot_x, hot_y});
    // The new entry is the last one, so its position is the size less one.
    return static_cast<HCURSOR>(made_cursor_base + cursors.size() - 1);
}

// Either output may be null. On failure neither is written.
BOOL GetIconSize(HICON icon, int* width, int* height) {
    GdiObject* o = gdi(icon);
    if (!o || o->type != obj_icon_internal) return FALSE;
    if (width) *width = o->bitmap->image.width();
    if (height) *height = o->bitmap->image.height();
    return TRUE;
}

}  // namespace win
