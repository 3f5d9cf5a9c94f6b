/*
 * Turns logical fonts into Qt fonts with their metrics, rasterises text, and converts paths and
 * polygons into 8-bit masks or regions for the drawing layer. make_font settles the QFont once,
 * and advance and glyphs work from that stored font, so text is measured and drawn with the same
 * settings. In a mask, pixel (0, 0) stands for the top-left of the bounds, and round_rect_region
 * scans such a mask back into a region. painter opens a QPainter on the surface of a device
 * context with its clip and origin applied.
 */
#include "qt/render.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <QHash>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace win::render {
namespace {

// The customary names are in lower case because make_font lowers the requested face before
// comparing; an entry with a capital would never match.
struct FaceMapping {
    const char* customary;
    const char* installed;
    bool fixed;
};
constexpr FaceMapping face_table[] = {
    {"system", "DejaVu Sans", false},
    {"ms sans serif", "DejaVu Sans", false},
    {"helv", "DejaVu Sans", false},
    {"helvetica", "DejaVu Sans", false},
    {"arial", "DejaVu Sans", false},
    {"ms shell dlg", "DejaVu Sans", false},
    {"tms rmn", "DejaVu Serif", false},
    {"times new roman", "DejaVu Serif", false},
    {"times", "DejaVu Serif", false},
    {"roman", "DejaVu Serif", false},
    {"ms serif", "DejaVu Serif", false},
    {"courier", "DejaVu Sans Mono", true},
    {"courier new", "DejaVu Sans Mono", true},
    {"fixedsys", "DejaVu Sans Mono", true},
    {"terminal", "DejaVu Sans Mono", true},
    {"modern", "DejaVu Sans Mono", true},
};

// The paint device whose resolution measuring and drawing share.
const QImage& reference_device() {
    static QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

// The characters that a font's maximum width is reported for: 32 to 255 of the single-byte set that text
// metrics name, less the control characters 127 to 159.
constexpr char16_t first_measured = 0x20, last_measured = 0xFF;
constexpr char16_t first_control = 0x7F, last_control = 0x9F;

// Covers 191 characters: the 224 from 0x20 to 0xFF less the 33 from 0x7F to 0x9F.
int widest_character(const QFontMetrics& metrics) {
    int widest = 0;
    for (char16_t c = first_measured; c <= last_measured; ++c)
        if (c < first_control || c > last_control) widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
    return widest;
}

// The widest character of each font made so far, by the font's key: programs create the same font over and
// over (a control often makes its own), and measuring 200 characters each time would show in their start-up.
int cached_widest_character(const QFont& font, const QFontMetrics& metrics) {
    static QHash<QString, int> widest_by_font;
    // The key describes the whole font, size and style included, so two fonts share an entry only
    // when they measure alike. Entries are not dropped, and the table has no lock, so calls must
    // not overlap between threads.
    const QString key = font.key();
    auto found = widest_by_font.constFind(key);
    if (found != widest_by_font.constEnd()) return *found;
    int widest = widest_character(metrics);
    widest_by_font.insert(key, widest);
    return widest;
}

}  // namespace

// The face is sought first in the table of customary names, then among the installed families
// under the name as given, and last chosen from the requested pitch and family.
std::shared_ptr<detail::Font> make_font(const LOGFONT& logical) {
    auto font = std::make_shared<detail::Font>();
    font->logical = logical;
    std::string face = logical.lfFaceName;
    std::string key = face;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const char* installed = nullptr;
    // The low two bits hold the pitch and the high four the family. This is only the request: a
    // table match below replaces it, so "arial" asked for with FIXED_PITCH still ends up
    // proportional.
    bool fixed = (logical.lfPitchAndFamily & 0x3) == FIXED_PITCH || (logical.lfPitchAndFamily & 0xF0) == FF_MODERN;
    for (const auto& m : face_table)
        if (key == m.customary) {
            installed = m.installed;
            fixed = m.fixed;
        }
    if (!installed) {
        // A null `installed` means that the face itself is installed and goes to QFont under its
        // own name.
        if (!face.empty() && QFontDatabase::hasFamily(QString::fromStdString(face)))
            installed = nullptr;
        else if (fixed)
            installed = "DejaVu Sans Mono";
        else if ((logical.lfPitchAndFamily & 0xF0) == FF_ROMAN)
            installed = "DejaVu Serif";
        else
            installed = "DejaVu Sans";
    }
    QFont q(installed ? QString::fromLatin1(installed) : QString::fromStdString(face));
    int height = logical.lfHeight;
    if (height == 0) height = -13;
    // A negative height is the character size itself, a positive one the whole cell, of which four
    // fifths are taken: -13 gives 13 pixels, 20 gives 16. Height 0 has already become -13.
    int pixels = height < 0 ? -height : std::max(1, height * 4 / 5);
    q.setPixelSize(std::max(1, pixels));
    // From 700 on is bold, 600 to 699 demi-bold and 1 to 300 light; 0, which states no preference,
    // is normal like the rest.
    q.setWeight(logical.lfWeight >= FW_BOLD                            ? QFont::Bold
                : logical.lfWeight >= FW_SEMIBOLD                      ? QFont::DemiBold
                : logical.lfWeight > 0 && logical.lfWeight <= FW_LIGHT ? QFont::Light
                                                                       : QFont::Normal);
    q.setItalic(logical.lfItalic);
    q.setUnderline(logical.lfUnderline);
    q.setStrikeOut(logical.lfStrikeOut);
    q.setKerning(false);
    // glyphs keeps one coverage byte for each pixel, which has no room for separate red, green and
    // blue values, so subpixel antialiasing must stay off.
    q.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    q.setHintingPreference(QFont::PreferFullHinting);
    if (fixed) q.setFixedPitch(true);
    // Stretch is a percentage of the natural average width, so it is measured before any stretch
    // is set: 12 asked for where 8 is natural gives 150. The clamp keeps to the range QFont
    // accepts.
    if (logical.lfWidth > 0) {
        QFontMetrics m(q, &reference_device());
        int natural = std::max(1, m.averageCharWidth());
        q.setStretch(std::clamp(logical.lfWidth * 100 / natural, 1, 4000));
    }
    font->qfont = q;
    // Measured anew, because the stretch may have changed the widths. With 13 pixels asked for, an
    // ascent of 13 and a descent of 3 give height 16 and internal leading 3.
    QFontMetrics m(q, &reference_device());
    font->ascent = m.ascent();
    font->descent = m.descent();
    font->height = m.ascent() + m.descent();
    font->internal_leading = std::max(0, font->height - pixels);
    font->external_leading = std::max(0, m.leading());
    font->fixed_pitch = fixed;
    font->average_width = std::max(1, fixed ? m.horizontalAdvance(QLatin1Char('x')) : m.averageCharWidth());
    // Not QFontMetrics::maxWidth(): a font that covers much of Unicode has some glyph far wider than any letter
    // (1.87 em in DejaVu Sans), and sizes taken from the maximum width would grow to match it.
    font->max_width = std::max(font->average_width, cached_widest_character(q, m));
    return font;
}

int advance(const detail::Font& font, const QString& text) {
    if (text.isEmpty()) return 0;
    QFontMetrics m(font.qfont, &reference_device());
    return m.horizontalAdvance(text);
}

QImage glyphs(const detail::Font& font, const QString& text, int width) {
    // Half a font height is added on the right so that slanted or overhanging glyphs are not cut
    // off: width 40 at height 16 gives 48 columns. The minimum of 1 avoids a null image, on which
    // no painter can open.
    QImage image(std::max(1, width + font.height / 2), std::max(1, font.height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font.qfont);
    p.setPen(Qt::white);
    // drawText takes the baseline, so the ascent as y puts the top of the text at row 0.
    p.drawText(QPointF(0, font.ascent), text);
    p.end();
    QImage coverage(image.size(), QImage::Format_Grayscale8);
    const int columns = image.width(), rows = image.height();
    for (int y = 0; y < rows; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* dst = coverage.scanLine(y);
        // White ink on a transparent ground leaves the coverage in the alpha channel.
        for (int x = 0; x < columns; ++x) dst[x] = static_cast<uchar>(qAlpha(src[x]));
    }
    return coverage;
}

// Empty bounds still give a 1 by 1 mask, so the mask can be larger than the bounds.
static QImage blank_mask(QRect bounds) {
    QImage mask(std::max(1, bounds.width()), std::max(1, bounds.height()), QImage::Format_Grayscale8);
    mask.fill(0);
    return mask;
}

QImage fill_mask(const QPainterPath& path, QRect bounds, bool winding) {
    QImage mask = blank_mask(bounds);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath shifted = path.translated(-bounds.left(), -bounds.top());
    // For two nested rectangles drawn in the same direction, the winding rule fills the inner one
    // too, while odd-even leaves it as a hole.
    shifted.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    p.fillPath(shifted, Qt::white);
    p.end();
    return mask;
}

QImage stroke_mask(const QPainterPath& path, QRect bounds, int width) {
    QImage mask = blank_mask(bounds);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::white);
    // A pen of width 0 is Qt's cosmetic pen, one pixel wide under any transform.
    pen.setWidth(width <= 1 ? 0 : width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path.translated(-bounds.left(), -bounds.top()));
    p.end();
    return mask;
}

// Each run of pixels of at least 128 becomes a rectangle one row high: a row 0, 255, 255, 0 with
// its origin at x 10 adds x 11, width 2.
static QRegion region_of_mask(const QImage& mask, QPoint origin) {
    QRegion region;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        int x = 0;
        while (x < mask.width()) {
            while (x < mask.width() && row[x] < 128) ++x;
            int start = x;
            while (x < mask.width() && row[x] >= 128) ++x;
            if (x > start) region += QRect(origin.x() + start, origin.y() + y, x - start, 1);
        }
    }
    return region;
}

QRegion round_rect_region(QRect rect, int width, int height) {
    QPainterPath path;
    // The width and height are the full axes of the corner ellipse, hence the halves: 10 gives a
    // radius of 5.
    path.addRoundedRect(QRectF(rect.x(), rect.y(), rect.width() - 1, rect.height() - 1), width / 2.0, height / 2.0);
    QRect bounds = rect.adjusted(-1, -1, 1, 1);
    return region_of_mask(fill_mask(path, bounds, false), bounds.topLeft());
}

QRegion polygon_region(const POINT* points, int count, bool winding) {
    QPolygon polygon;
    for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
    return QRegion(polygon, winding ? Qt::WindingFill : Qt::OddEvenFill);
}

std::unique_ptr<QPainter> painter(detail::Dc& dc) {
    QImage* surface = detail::dc_surface(dc);
    if (!surface) return nullptr;
    auto p = std::make_unique<QPainter>(surface);
    // The clip is set before the translation because QPainter reads it in its current coordinates;
    // set afterwards, it would be shifted by the origin. The surface must outlive the returned
    // painter, and a device context without a surface gives null.
    p->setClipRegion(detail::dc_clip(dc));
    POINT o = detail::dc_to_surface(dc, 0, 0);
    p->translate(o.x, o.y);
    return p;
}

}  // namespace win::render

namespace win {

namespace {

/// A family as people know it: the font database names some "Family [Foundry]" when several foundries make one.
std::string family_name(const QString& family) {
    QString name = family;
    // A name that starts with the bracketed part is kept whole, since cutting it at 0 would leave
    // nothing.
    if (qsizetype foundry = name.indexOf(QLatin1String(" [")); foundry > 0 && name.endsWith(QLatin1Char(']')))
        name.truncate(foundry);
    return name.toStdString();
}

}  // namespace

std::vector<std::string> InstalledFontFamilies() {
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family)) families.push_back(family_name(family));
    // Families that differed only by foundry are now equal, and std::unique drops only neighbours,
    // so the sort has to come first.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

// QFontInfo reports the family Qt really matched, which can differ from the one make_font asked
// for.
std::string InstalledFamilyOf(const LOGFONT& logical) {
    return family_name(QFontInfo(render::make_font(logical)->qfont).family());
}

}  // namespace win
