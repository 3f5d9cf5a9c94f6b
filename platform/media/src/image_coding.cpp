// Image files through Qt's image readers and writers. Resolutions are read from the files' own headers, since
// Qt cannot tell a file without one from a file at its default resolution, and a TIFF's resolution is written
// back exactly.
#include <platform/media/images.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "image_resolution.h"

namespace media {

namespace {

constexpr int largest_side = 32767;
constexpr int palette_limit = 256;
constexpr int tiff_lzw = 1;  // Qt's TIFF writer: 0 none, 1 LZW
constexpr int default_jpeg_quality = 75;

// Ties a public format description to the name Qt knows it by. The readable and writable flags
// given in the table are placeholders: available_formats() overwrites them with what the Qt
// plugins offer.
struct FormatRow {
    ImageFormat format;
    const char* qt_name;
};

constexpr std::uint32_t tables = data_monochrome | data_table4 | data_table8;
constexpr FormatRow format_rows[] = {
    {{"BMPF", "Windows bitmap", "bmp", true, true, tables | data_grey8 | data_rgb24, true}, "bmp"},
    {{"TIFF", "TIFF image, LZW compressed", "tif", true, true, tables | data_grey8 | data_rgb24, true}, "tiff"},
    {{"PNGF", "PNG image", "png", true, true, tables | data_grey8 | data_rgb24, true}, "png"},
    {{"JPEG", "JPEG image", "jpg", true, true, data_grey8 | data_rgb24, false}, "jpeg"},
};

// The size is stored because the TIFF signatures contain a zero byte, at which a string length
// would stop.
struct Signature {
    const char* code;
    const char* bytes;
    std::size_t size;
};
constexpr Signature signatures[] = {
    {"BMPF", "BM", 2},           {"TIFF", "II*\0", 4}, {"TIFF", "MM\0*", 4}, {"PNGF", "\x89PNG\r\n\x1a\n", 8},
    {"JPEG", "\xff\xd8\xff", 3},
};

// Characters after the fourth are ignored, but a shorter code must match as a whole: "BMPFx"
// equals "BMPF", while "BMP" does not.
bool same_code(std::string_view a, std::string_view b) {
    return a.substr(0, 4) == b.substr(0, 4);
}

// The formats whose Qt plugin is present, worked out once: the plugin list does not change while we run.
const std::vector<ImageFormat>& available_formats() {
    // Filled once and never changed afterwards, so the spans and pointers that image_formats() and
    // find_image_format() hand out stay valid. call_once also lets several threads make the first
    // call.
    static std::vector<ImageFormat> formats;
    static std::once_flag once;
    std::call_once(once, [] {
        QList<QByteArray> readable = QImageReader::supportedImageFormats();
        QList<QByteArray> writable = QImageWriter::supportedImageFormats();
        for (const FormatRow& row : format_rows) {
            ImageFormat f = row.format;
            f.readable = readable.contains(row.qt_name);
            f.writable = writable.contains(row.qt_name);
            if (f.readable || f.writable) formats.push_back(f);
        }
    });
    return formats;
}

const char* qt_name(std::string_view code) {
    for (const FormatRow& row : format_rows)
        if (same_code(row.format.code, code)) return row.qt_name;
    return nullptr;
}

// Turns whatever Qt decoded into one of four pixel kinds: index, grey, quad or rgb. A failed read
// arrives here as a null image and gives nullopt. The image is taken by value because the
// conversions replace it.
std::optional<Picture> picture_from(QImage image) {
    if (image.isNull() || image.width() > largest_side || image.height() > largest_side) return std::nullopt;
    Picture picture;
    picture.width = image.width();
    picture.height = image.height();
    switch (image.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Indexed8:
            // One-bit images are widened to a byte a pixel as well, so a black and white file
            // reads as an index picture with its own palette, never as a bilevel one. The alpha of
            // palette entries is not kept.
            image = image.convertToFormat(QImage::Format_Indexed8);
            picture.kind = PixelKind::index;
            if (image.colorCount() > palette_limit) return std::nullopt;
            for (QRgb c : image.colorTable())
                picture.palette.push_back({static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                                           static_cast<std::uint8_t>(qBlue(c))});
            break;
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
            // Sixteen-bit grey loses its low-order precision here, since a grey row holds one byte
            // a pixel.
            image = image.convertToFormat(QImage::Format_Grayscale8);
            picture.kind = PixelKind::grey;
            break;
        default:
            if (image.hasAlphaChannel()) {
                image = image.convertToFormat(QImage::Format_RGBA8888);
                picture.kind = PixelKind::quad;
            } else {
                image = image.convertToFormat(QImage::Format_RGB888);
                picture.kind = PixelKind::rgb;
            }
    }
    // A conversion that runs out of memory gives a null image, whose rows must not be copied.
    if (image.isNull()) return std::nullopt;
    std::size_t row = picture.row_size();
    picture.pixels.resize(row * static_cast<std::size_t>(picture.height));
    // Qt pads each scan line to a multiple of 4 bytes and Picture does not, so rows are copied one
    // at a time: an RGB row 5 pixels wide takes 15 bytes of a 16-byte line.
    for (int y = 0; y < picture.height; ++y) std::memcpy(picture.pixels.data() + row * y, image.constScanLine(y), row);
    // Palette entries beyond the table would name no colour; such a file is refused rather than guessed at.
    if (picture.kind == PixelKind::index) {
        std::uint8_t highest = 0;
        // With 16 palette entries the highest index allowed is 15; a single pixel of 16 refuses
        // the picture.
        for (std::uint8_t p : picture.pixels) highest = std::max(highest, p);
        if (!picture.pixels.empty() && highest >= picture.palette.size()) return std::nullopt;
    }
    return picture;
}

// Guards encode_image() against pictures filled in by callers: image_from() copies row_size()
// bytes for every row and relies on the pixel vector being exactly that long.
bool consistent(const Picture& p) {
    if (p.width < 1 || p.height < 1 || p.width > largest_side || p.height > largest_side) return false;
    if (p.pixels.size() != p.row_size() * static_cast<std::size_t>(p.height)) return false;
    if (p.kind == PixelKind::index && (p.palette.empty() || p.palette.size() > palette_limit)) return false;
    // A kind outside the enumeration has a row size of 0, so an empty pixel vector would pass the
    // size test above; this rejects it.
    return p.kind >= PixelKind::grey && p.kind <= PixelKind::quad;
}

// Expects a picture that has passed consistent(). The result is null when Qt cannot allocate the
// image, which encode_image() checks after suited().
QImage image_from(const Picture& p) {
    QImage::Format format = QImage::Format_RGB888;
    switch (p.kind) {
        case PixelKind::grey:
            format = QImage::Format_Grayscale8;
            break;
        case PixelKind::rgb:
            format = QImage::Format_RGB888;
            break;
        case PixelKind::bilevel:
            format = QImage::Format_Mono;
            break;
        case PixelKind::index:
            format = QImage::Format_Indexed8;
            break;
        case PixelKind::quad:
            format = QImage::Format_RGBA8888;
            break;
    }
    QImage image(p.width, p.height, format);
    if (image.isNull()) return image;
    image.fill(0);  // the padding of each row too, so that the same picture always writes the same bytes
    // Format_Mono keeps the leftmost pixel in the high bit, as bilevel rows do, so the bytes need
    // no change; the table makes a 0 bit black and a 1 bit white.
    if (p.kind == PixelKind::bilevel) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    if (p.kind == PixelKind::index) {
        QList<QRgb> table;
        for (const Rgb& c : p.palette) table.push_back(qRgb(c.red, c.green, c.blue));
        image.setColorTable(table);
    }
    std::size_t row = p.row_size();
    for (int y = 0; y < p.height; ++y) std::memcpy(image.scanLine(y), p.row(y), row);
    // Qt holds whole dots per metre, so the value may be rounded here; for TIFF, encode_image()
    // writes the exact one into the finished file.
    if (p.resolution) {
        auto [x, y] = per_metre(*p.resolution);
        image.setDotsPerMeterX(x);
        image.setDotsPerMeterY(y);
    }
    return image;
}

// What each format can store: BMP and JPEG have no grey or alpha of their own in Qt's writers.
QImage suited(QImage image, std::string_view code) {
    bool bmp = same_code(code, "BMPF"), jpeg = same_code(code, "JPEG");
    // Palettes are expanded to colours and alpha is dropped; grey stays grey.
    if (jpeg && image.format() != QImage::Format_Grayscale8) return image.convertToFormat(QImage::Format_RGB888);
    if (bmp && image.format() == QImage::Format_Grayscale8) {
        QList<QRgb> grey;
        // Entry i is the grey of level i, so every pixel finds its exact colour in the table and
        // the conversion loses nothing.
        for (int i = 0; i < 256; ++i) grey.push_back(qRgb(i, i, i));
        return image.convertToFormat(QImage::Format_Indexed8, grey);
    }
    if (bmp && image.format() == QImage::Format_RGBA8888) return image.convertToFormat(QImage::Format_RGB888);
    // Qt's TIFF writer leaves the colour map's unused entries as they happen to be in memory: a full table keeps
    // them black, and the same picture always gives the same file.
    if (same_code(code, "TIFF") && image.format() == QImage::Format_Indexed8 && image.colorCount() < palette_limit) {
        QList<QRgb> table = image.colorTable();
        table.resize(palette_limit, qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    return image;
}

}  // namespace

// Gives 0 for a width below 1 or an unknown kind. Bilevel rows round up to whole bytes, so 9
// pixels take 2.
std::size_t row_bytes(PixelKind kind, int width) {
    if (width <= 0) return 0;
    auto w = static_cast<std::size_t>(width);
    switch (kind) {
        case PixelKind::grey:
        case PixelKind::index:
            return w;
        case PixelKind::rgb:
            return 3 * w;
        case PixelKind::bilevel:
            return (w + 7) / 8;
        case PixelKind::quad:
            return 4 * w;
    }
    return 0;
}

std::span<const ImageFormat> image_formats() {
    return available_formats();
}

const ImageFormat* find_image_format(std::string_view code) {
    for (const ImageFormat& f : available_formats())
        if (same_code(f.code, code)) return &f;
    return nullptr;
}

// The length is tested before the comparison, so empty or very short input matches nothing and
// gives an empty string.
std::string identify_image(std::span<const std::uint8_t> bytes) {
    for (const Signature& s : signatures)
        if (bytes.size() >= s.size && std::memcmp(bytes.data(), s.bytes, s.size) == 0) return s.code;
    return {};
}

std::optional<Picture> decode_image(std::span<const std::uint8_t> bytes, std::string_view code) {
    std::string identified = identify_image(bytes);
    // The view may now point into `identified`, which therefore has to live until the function
    // returns. Unrecognised bytes leave the code empty, and no format is found for it.
    if (code.empty()) code = identified;
    const ImageFormat* format = find_image_format(code);
    // A file must carry the signature of the format it is read as.
    if (format == nullptr || !format->readable || !same_code(identified, format->code)) return std::nullopt;
    // Wraps the caller's bytes without copying them; they must stay in place while the reader
    // works, which ends within this call.
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
    QImageReader reader(&buffer, qt_name(format->code));
    // Keeps Qt to the named format, so that content cannot lead it to another plugin.
    reader.setDecideFormatFromContent(false);
    // Pixels come out as stored: an orientation noted in the file is not applied, and width and
    // height are not swapped.
    reader.setAutoTransform(false);
    QSize size = reader.size();
    // Refuses an oversized picture from its header, before memory is spent on its pixels. When the
    // reader cannot tell the size in advance, the same limit in picture_from() applies after
    // decoding.
    if (size.isValid() && (size.width() > largest_side || size.height() > largest_side)) return std::nullopt;
    std::optional<Picture> picture = picture_from(reader.read());
    if (picture) picture->resolution = read_resolution(bytes, format->code);
    return picture;
}

std::optional<std::vector<std::uint8_t>> encode_image(const Picture& picture, std::string_view code, int quality) {
    const ImageFormat* format = find_image_format(code);
    if (format == nullptr || !format->writable || !consistent(picture)) return std::nullopt;
    QImage image = suited(image_from(picture), format->code);
    if (image.isNull()) return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    QImageWriter writer(&buffer, qt_name(format->code));
    if (same_code(format->code, "TIFF")) writer.setCompression(tiff_lzw);
    // Zero or a negative quality selects 75, and anything above 100 is lowered to 100.
    if (same_code(format->code, "JPEG")) writer.setQuality(quality > 0 ? std::min(quality, 100) : default_jpeg_quality);
    if (!writer.write(image)) return std::nullopt;
    std::vector<std::uint8_t> out(data.begin(), data.end());
    // Done last, because it alters the bytes Qt has finished writing. If it fails, the whole
    // encoding fails rather than giving a file with a different resolution.
    if (picture.resolution && same_code(format->code, "TIFF") && !write_tiff_resolution(out, *picture.resolution))
        return std::nullopt;
    return out;
}

}  // namespace media
