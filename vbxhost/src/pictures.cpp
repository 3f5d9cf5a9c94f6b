// The picture table, pictures from clipboard data, and the bridge between pictures and image buffers, which
// goes through the image library's "BMPF" source and consumer.
#include "pictures.h"

#include <platform/window/api.h>
#include <platform/window/gdi.h>

#include <imagelib/imagelib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace vbxhost {

namespace {

constexpr size_t table_slots = 16383;  // slot 0 is never used
constexpr uint16_t owns_objects = 0x2;
constexpr uint16_t palette_owned_from = 0x200;
constexpr uint16_t format_bitmap = 2, format_metafile = 3, format_dib = 8, format_palette = 9;
constexpr int16_t picture_ok = 0, picture_failed = 7, picture_bad_format = 13;
constexpr size_t file_header_size = 14, info_header_size = 40;
constexpr uint16_t copy_method = 3;

struct PictureEntry {
    VBPIC picture{};
    uint16_t version = 0;
    int16_t references = 0;
    uint16_t ownership = 0;
    // Bits per pixel of a bitmap the host made, as its source gave them; 0 for the bitmap's own. The window
    // layer keeps every bitmap as 1 or 32 bits, so a palettized source would otherwise come out at 24.
    uint16_t bits_per_pixel = 0;
    mmmmBuffer* image = nullptr;
    // An image the host made lives as long as the picture; one the application handed in stays its own.
    yvContext* image_context = nullptr;
};

struct PictureTable {
    std::vector<PictureEntry*> slots;
    size_t count = 0;
};

PictureTable& table() {
    // Picture numbers pass between controls and the application without a context.
    static PictureTable pictures;
    return pictures;
}

PictureEntry* entry_of(HPIC picture) {
    auto& pictures = table();
    if (!picture || picture >= pictures.slots.size()) return nullptr;
    return pictures.slots[picture];
}

void delete_objects(const PictureEntry& entry) {
    const VBPIC& picture = entry.picture;
    switch (picture.type) {
        case VB_PIC_BITMAP:
            if (picture.u.bmp.bitmap) win::DeleteObject(picture.u.bmp.bitmap);
            if (entry.version >= palette_owned_from && picture.u.bmp.palette) win::DeleteObject(picture.u.bmp.palette);
            break;
        case VB_PIC_METAFILE:
            if (picture.u.wmf.metafile) win::GlobalFree(picture.u.wmf.metafile);
            break;
        case VB_PIC_ICON:
            if (picture.u.ico.icon) win::DestroyIcon(picture.u.ico.icon);
            break;
        default:
            break;
    }
}

/// A locked global block and its size, unlocked when it goes.
struct LockedBlock {
    uint16_t handle;
    const unsigned char* bytes;
    size_t size;
    explicit LockedBlock(uint16_t block)
        : handle(block),
          bytes(static_cast<const unsigned char*>(win::GlobalLock(block))),
          size(win::GlobalSize(block)) {}
    ~LockedBlock() {
        if (bytes) win::GlobalUnlock(handle);
    }
};

uint32_t little32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
uint16_t little16(const unsigned char* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

/// A bitmap from a packed DIB (info header, colour table, bottom-up rows), checked against the block's size.
bool bitmap_from_dib(const unsigned char* bytes, size_t size, win::HBITMAP* bitmap, win::HPALETTE* palette,
                     uint16_t* bits_per_pixel = nullptr) {
    if (size < info_header_size || little32(bytes) < info_header_size) return false;
    win::BITMAPINFO info{};
    std::memcpy(&info.bmiHeader, bytes, info_header_size);
    const auto& header = info.bmiHeader;
    const long width = header.biWidth, rows = header.biHeight < 0 ? -long(header.biHeight) : header.biHeight;
    const unsigned bits = header.biBitCount;
    if (width <= 0 || rows <= 0 || width > 32767 || rows > 32767 || header.biCompression != 0) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const size_t colours =
        bits <= 8 ? (header.biClrUsed && header.biClrUsed < (1u << bits) ? header.biClrUsed : (size_t(1) << bits)) : 0;
    const size_t table_at = little32(bytes);
    const size_t bits_at = table_at + colours * 4;
    const size_t row_bytes = (size_t(width) * bits + 31) / 32 * 4;
    if (bits_at > size || row_bytes * size_t(rows) > size - bits_at) return false;
    std::memcpy(info.bmiColors, bytes + table_at, colours * 4);
    info.bmiHeader.biSize = info_header_size;
    win::HDC screen = win::GetDC(0);
    *bitmap = win::CreateDIBitmap(screen, &info.bmiHeader, 1, bytes + bits_at, &info, win::DIB_RGB_COLORS);
    win::ReleaseDC(0, screen);
    if (!*bitmap) return false;
    if (bits_per_pixel) *bits_per_pixel = uint16_t(bits);
    *palette = 0;
    if (colours) {
        win::LOGPALETTE logical{};
        logical.palNumEntries = uint16_t(colours);
        for (size_t i = 0; i < colours; ++i)
            logical.palPalEntry[i] =
                win::PALETTEENTRY{info.bmiColors[i].rgbRed, info.bmiColors[i].rgbGreen, info.bmiColors[i].rgbBlue, 0};
        *palette = win::CreatePalette(&logical);
    }
    return true;
}

/// The colour table of a BMP of `bits` bits per pixel (1, 4 or 8): the palette's entries, the rest black;
/// without a palette black and white for 1 bit, and none (empty) for 4 or 8.
std::vector<win::RGBQUAD> colour_table(unsigned bits, win::HPALETTE palette) {
    std::vector<win::RGBQUAD> table(size_t(1) << bits, win::RGBQUAD{0, 0, 0, 0});
    win::PALETTEENTRY entries[256]{};
    const win::UINT got = palette ? win::GetPaletteEntries(palette, 0, win::UINT(table.size()), entries) : 0;
    if (!got && bits == 1) {
        table[1] = win::RGBQUAD{255, 255, 255, 0};
        return table;
    }
    if (!got) return {};
    for (win::UINT i = 0; i < got; ++i)
        table[i] = win::RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return table;
}

/// The index of the table entry nearest to a colour (exact for pixels drawn from the table).
uint8_t nearest_entry(const std::vector<win::RGBQUAD>& table, unsigned char blue, unsigned char green,
                      unsigned char red) {
    size_t best = 0;
    long best_distance = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        const long b = long(table[i].rgbBlue) - blue, g = long(table[i].rgbGreen) - green,
                   r = long(table[i].rgbRed) - red;
        const long distance = b * b + g * g + r * r;
        if (best_distance < 0 || distance < best_distance) best = i, best_distance = distance;
        if (distance == 0) break;
    }
    return uint8_t(best);
}

/// The BMP file image of a bitmap and its palette, bottom-up rows. The bit count follows the bitmap's (or
/// `depth` when the host knows its source's): 1 for at most 1, 4 for at most 4, 8 for at most 8, else 24; the
/// first three carry a colour table of 2, 16 or 256 entries.
std::vector<unsigned char> bitmap_to_bmp(win::HBITMAP bitmap, win::HPALETTE palette, uint16_t depth) {
    win::BITMAP description{};
    if (!bitmap || !win::GetObject(bitmap, sizeof description, &description)) return {};
    const int width = description.bmWidth, height = description.bmHeight;
    if (width <= 0 || height <= 0) return {};
    const unsigned source_bits = depth ? depth : unsigned(description.bmPlanes) * description.bmBitsPixel;
    unsigned bits = source_bits <= 1 ? 1 : source_bits <= 4 ? 4 : source_bits <= 8 ? 8 : 24;
    std::vector<win::RGBQUAD> table = bits < 24 ? colour_table(bits, palette) : std::vector<win::RGBQUAD>{};
    if (table.empty()) bits = 24;
    // The window layer hands the rows out at 24 bits; indexed rows are made from them.
    const size_t plain_row = (size_t(width) * 24 + 31) / 32 * 4;
    std::vector<unsigned char> plain(plain_row * size_t(height));
    win::BITMAPINFO info{};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biSizeImage = win::DWORD(plain.size());
    win::HDC screen = win::GetDC(0);
    win::HPALETTE old_palette = palette ? win::SelectPalette(screen, palette, 0) : 0;
    if (palette) win::RealizePalette(screen);
    const int rows = win::GetDIBits(screen, bitmap, 0, win::UINT(height), plain.data(), &info, win::DIB_RGB_COLORS);
    if (old_palette) win::SelectPalette(screen, old_palette, 0);
    win::ReleaseDC(0, screen);
    if (rows <= 0) return {};

    const size_t row_bytes = (size_t(width) * bits + 31) / 32 * 4;
    const size_t image_size = row_bytes * size_t(height);
    const size_t bits_at = file_header_size + info_header_size + table.size() * 4;
    std::vector<unsigned char> file(bits_at + image_size);
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, uint32_t(bits_at));
    put32(14, info_header_size);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    file[26] = 1;
    file[28] = uint8_t(bits);
    put32(34, uint32_t(image_size));
    for (size_t i = 0; i < table.size(); ++i) {
        unsigned char* entry = &file[file_header_size + info_header_size + i * 4];
        entry[0] = table[i].rgbBlue, entry[1] = table[i].rgbGreen, entry[2] = table[i].rgbRed, entry[3] = 0;
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = plain.data() + size_t(y) * plain_row;
        unsigned char* out = file.data() + bits_at + size_t(y) * row_bytes;
        if (bits == 24) {
            std::memcpy(out, in, size_t(width) * 3);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const unsigned char* pixel = in + size_t(x) * 3;
            const unsigned index = nearest_entry(table, pixel[0], pixel[1], pixel[2]);
            const size_t bit = size_t(x) * bits;
            out[bit / 8] |= uint8_t(index << (8 - bits - bit % 8));
        }
    }
    return file;
}

std::vector<unsigned char> buffer_bytes(yvContext* context, mmmmBuffer* buffer) {
    std::vector<unsigned char> bytes(_MMMMGS(context, buffer));
    for (uint32_t at = 0; at < bytes.size();) {
        uint16_t got =
            _MMMMSG(context, buffer, bytes.data() + at, at, uint16_t(std::min<size_t>(bytes.size() - at, 65535)));
        if (!got) return {};
        at += got;
    }
    return bytes;
}

mmmmBuffer* bytes_buffer(yvContext* context, const std::vector<unsigned char>& bytes) {
    mmmmBuffer* buffer = _MMMMSA(context, uint32_t(bytes.size()), nullptr);
    if (!buffer) return nullptr;
    for (uint32_t at = 0; at < bytes.size();) {
        uint16_t put =
            _MMMMSS(context, buffer, bytes.data() + at, at, uint16_t(std::min<size_t>(bytes.size() - at, 65535)));
        if (!put) {
            _MMMMSF(context, buffer);
            return nullptr;
        }
        at += put;
    }
    return buffer;
}

mmilMediaRecord bmp_record(mmmmBuffer* buffer) {
    mmilMediaRecord record{};
    record.mask = mmilMediaReference | mmilMediaType;
    record.reference.kind = mmrpKindMemory;
    record.reference.buffer = buffer;
    std::memcpy(record.type, "BMPF", 5);
    return record;
}

/// Copies the image in `from` (a BMP file) through the image library into a new buffer written as "BMPF";
/// null when the bytes are not an image the library reads, or on any failure.
mmmmBuffer* through_image_library(yvContext* context, mmmmBuffer* from, int32_t data_type) {
    mmilMediaRecord source_record = bmp_record(from);
    uiImageSource* source = _MMILSRC(context, &source_record);
    if (!source) return nullptr;
    mmmmBuffer* out = _MMMMSA(context, 0, nullptr);
    mmilMediaRecord consumer_record = bmp_record(out);
    consumer_record.mask |= mmilMediaDataType;
    consumer_record.data_type = data_type;
    uiImageConsumer* consumer = out ? _MMILKC(context, &consumer_record) : nullptr;
    uiImageOptions options{};
    options.mask = 0x1;
    options.method = copy_method;
    bool copied = consumer && _UIIMCP(context, consumer, source, &options, nullptr, nullptr) == uiOk;
    if (consumer) _UIIMKD(context, consumer);
    _UIIMSD(context, source);
    if (!copied) {
        _MMMMSF(context, out);
        return nullptr;
    }
    return out;
}

}  // namespace

HPIC allocate_picture(const VBPIC* picture, uint16_t version) {
    auto& pictures = table();
    try {
        if (pictures.slots.empty()) pictures.slots.assign(table_slots, nullptr);
        auto free_slot = std::find(pictures.slots.begin() + 1, pictures.slots.end(), nullptr);
        if (free_slot == pictures.slots.end()) return 0;
        auto* entry = new PictureEntry;
        if (picture) entry->picture = *picture;
        entry->version = version;
        *free_slot = entry;
        ++pictures.count;
        return HPIC(free_slot - pictures.slots.begin());
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void free_picture(HPIC picture) {
    PictureEntry* entry = entry_of(picture);
    if (!entry) return;
    // Only the release that brings the count to 0 ends a picture: one allocated and released without a
    // reference goes below 0 and stays, as the control interface has it.
    if (--entry->references != 0) return;
    if (entry->ownership & owns_objects) delete_objects(*entry);
    if (entry->image_context) _MMMMSF(entry->image_context, entry->image);
    auto& pictures = table();
    pictures.slots[picture] = nullptr;
    delete entry;
    if (--pictures.count == 0) {
        pictures.slots.clear();
        pictures.slots.shrink_to_fit();
    }
}

HPIC reference_picture(HPIC picture) {
    PictureEntry* entry = entry_of(picture);
    if (!entry) return 0;
    ++entry->references;
    return picture;
}

HPIC get_picture(HPIC picture, VBPIC* out) {
    PictureEntry* entry = entry_of(picture);
    if (!entry) return 0;
    if (out) *out = entry->picture;
    return picture;
}

int16_t picture_from_clipboard(HPIC* cell, uint16_t data, uint16_t format) {
    if (!cell) return picture_failed;
    *cell = 0;
    HPIC picture = reference_picture(allocate_picture(nullptr, picture_version_host));
    if (!picture) return picture_failed;
    PictureEntry* entry = entry_of(picture);
    int16_t result = picture_ok;
    {
        LockedBlock block(data);
        VBPIC made{};
        if (format != format_bitmap && format != format_metafile && format != format_dib && format != format_palette) {
            result = picture_bad_format;
        } else if (!block.bytes) {
            result = picture_failed;
        } else if (format == format_bitmap) {
            // A bitmap description: type, width, height, row bytes (16 bits each), planes, bits per pixel
            // (1, or 32 as the window layer keeps pixels), then the rows follow the description in the block.
            constexpr size_t description_size = 10;
            if (block.size < description_size) {
                result = picture_failed;
            } else {
                const int width = int16_t(little16(block.bytes + 2)), height = int16_t(little16(block.bytes + 4));
                const size_t row_bytes = little16(block.bytes + 6);
                const unsigned planes = block.bytes[8], bits = block.bytes[9];
                const bool fits = width > 0 && height > 0 && planes == 1 && (bits == 1 || bits == 32) &&
                                  row_bytes == (size_t(width) * bits + 15) / 16 * 2 &&
                                  row_bytes * size_t(height) <= block.size - description_size;
                made.u.bmp.bitmap =
                    fits ? win::CreateBitmap(width, height, planes, bits, block.bytes + description_size) : 0;
                if (!made.u.bmp.bitmap) result = picture_failed;
            }
            made.type = VB_PIC_BITMAP;
        } else if (format == format_metafile) {
            // A metafile picture: mapping mode, x and y extents (16 bits each), then the handle of a global
            // block with the metafile's bytes, which are copied as they are.
            constexpr size_t record_size = 8;
            made.type = VB_PIC_METAFILE;
            if (block.size < record_size) {
                result = picture_failed;
            } else {
                LockedBlock metafile(little16(block.bytes + 6));
                uint16_t copy = metafile.bytes ? win::GlobalAlloc(win::GMEM_MOVEABLE, metafile.size) : 0;
                if (void* target = copy ? win::GlobalLock(copy) : nullptr) {
                    std::memcpy(target, metafile.bytes, metafile.size);
                    win::GlobalUnlock(copy);
                    made.u.wmf.metafile = copy;
                    made.u.wmf.x_extent = int16_t(little16(block.bytes + 2));
                    made.u.wmf.y_extent = int16_t(little16(block.bytes + 4));
                } else {
                    if (copy) win::GlobalFree(copy);
                    result = picture_failed;
                }
            }
        } else if (format == format_dib) {
            made.type = VB_PIC_BITMAP;
            win::HBITMAP bitmap = 0;
            win::HPALETTE palette = 0;
            if (bitmap_from_dib(block.bytes, block.size, &bitmap, &palette, &entry->bits_per_pixel)) {
                made.u.bmp.bitmap = bitmap;
                made.u.bmp.palette = palette;
            } else {
                result = picture_failed;
            }
        } else {
            // A logical palette: version, entry count, then the entries.
            made.type = VB_PIC_BITMAP;
            const size_t count = block.size >= 4 ? little16(block.bytes + 2) : 0;
            if (block.size < 4 || count == 0 || count > 256 || 4 + count * 4 > block.size) {
                result = picture_failed;
            } else {
                win::LOGPALETTE logical{};
                logical.palNumEntries = uint16_t(count);
                std::memcpy(logical.palPalEntry, block.bytes + 4, count * 4);
                made.u.bmp.palette = win::CreatePalette(&logical);
                made.u.bmp.bitmap = win::CreateBitmap(1, 1, 1, 1, nullptr);
                if (!made.u.bmp.palette || !made.u.bmp.bitmap) result = picture_failed;
            }
        }
        entry->picture = made;
        if (result == picture_ok)
            entry->ownership |= owns_objects;
        else if (result == picture_failed)
            delete_objects(*entry), entry->picture = VBPIC{};
    }
    if (result != picture_ok) {
        free_picture(picture);
        return result;
    }
    *cell = picture;
    return picture_ok;
}

mmmmBuffer* picture_image(yvContext* context, HPIC picture) {
    PictureEntry* entry = entry_of(picture);
    if (!entry || !context) return nullptr;
    if (entry->image || entry->picture.type != VB_PIC_BITMAP) return entry->image;
    std::vector<unsigned char> bmp =
        bitmap_to_bmp(entry->picture.u.bmp.bitmap, entry->picture.u.bmp.palette, entry->bits_per_pixel);
    if (bmp.empty()) return nullptr;
    mmmmBuffer* raw = bytes_buffer(context, bmp);
    if (!raw) return nullptr;
    entry->image = through_image_library(context, raw, mmilDataAutomatic);
    if (entry->image) entry->image_context = context;
    _MMMMSF(context, raw);
    return entry->image;
}

HPIC picture_from_image(yvContext* context, mmmmBuffer* image) {
    if (!context || !image) return 0;
    // Any BMP the image library reads becomes 24 bits per pixel, which the window layer takes as it is.
    mmmmBuffer* plain = through_image_library(context, image, mmilDataRgb24);
    if (!plain) return 0;
    std::vector<unsigned char> bytes = buffer_bytes(context, plain);
    _MMMMSF(context, plain);
    win::HBITMAP bitmap = 0;
    win::HPALETTE palette = 0;
    if (bytes.size() <= file_header_size ||
        !bitmap_from_dib(bytes.data() + file_header_size, bytes.size() - file_header_size, &bitmap, &palette))
        return 0;
    VBPIC made{};
    made.type = VB_PIC_BITMAP;
    made.u.bmp.bitmap = bitmap;
    made.u.bmp.palette = palette;
    HPIC picture = reference_picture(allocate_picture(&made, picture_version_host));
    if (!picture) {
        win::DeleteObject(bitmap);
        if (palette) win::DeleteObject(palette);
        return 0;
    }
    PictureEntry* entry = entry_of(picture);
    entry->ownership |= owns_objects;
    entry->image = image;
    return picture;
}

}  // namespace vbxhost
