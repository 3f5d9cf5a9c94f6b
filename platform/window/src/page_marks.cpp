#include "src/page_marks.h"

#include <algorithm>
#include <vector>

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include "src/gdi_state.h"

namespace win::detail {
namespace {

constexpr unsigned char pattern_copy = 0xF0;
// A patch of more pieces than this is drawn as the one rectangle around them.
constexpr int most_patch_pieces = 32;
// Strokes and lines are centred on the pixels that the raster drew.
constexpr double pixel_centre = 0.5;

// Any letter spacing at all makes the shaper leave ligatures out, so that the file's text holds the letters that
// were typed ("fi", not one ligature character); so little moves no letter by a visible amount.
constexpr double ligatures_off_spacing = 1.0 / 64;  // the least the shaper counts

QColor color_of(std::uint32_t pixel) {
    return QColor::fromRgb(pixel & 0xFFFFFF);
}

QFont without_ligatures(QFont font) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, ligatures_off_spacing);
    return font;
}

/// The clip of a vector mark: nothing when all of the page may be drawn.
QRegion clip_of(Dc& dc) {
    QRegion clip = dc_clip(dc);
    return clip.contains(dc.visible.boundingRect()) ? QRegion() : clip;
}

bool has_right_to_left(const QString& text) {
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO || d == QChar::DirRLI)
            return true;
    }
    return false;
}

/// Text on the page with its first cell at the left of `at`, on the baseline through it. A right-to-left run is
/// shaped as the painter would shape it, then written glyph by glyph from left to right: the file then holds
/// each word as one stretch of text, which extractors read whole whether they follow the page or the file.
void draw_page_text(QPainter& painter, QPointF at, const QString& text) {
    if (!has_right_to_left(text)) {
        painter.drawText(at, text);
        return;
    }
    QTextLayout layout(text, painter.font(), painter.device());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return;
    const QPointF origin = at - QPointF(line.naturalTextRect().left(), line.ascent());
    for (QGlyphRun run : line.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        std::vector<qsizetype> order(static_cast<std::size_t>(glyphs.size()));
        for (qsizetype i = 0; i < glyphs.size(); ++i) order[static_cast<std::size_t>(i)] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return places[a].x() < places[b].x(); });
        QList<quint32> left_to_right;
        QList<QPointF> their_places;
        for (qsizetype i : order) {
            left_to_right.push_back(glyphs[i]);
            their_places.push_back(places[i]);
        }
        run.setGlyphIndexes(left_to_right);
        run.setPositions(their_places);
        run.setRightToLeft(false);
        painter.drawGlyphRun(origin, run);
    }
}

void apply_clip(QPainter& painter, const QRegion& clip) {
    if (clip.isEmpty())
        painter.setClipping(false);
    else
        painter.setClipRegion(clip);
}

}  // namespace

bool page_recording(const Dc& dc) {
    return dc.kind == DcKind::Printer && dc.page_started;
}

bool plain_copy(unsigned char rop3, const PatternSource& pattern) {
    return rop3 == pattern_copy && !pattern.none && (!pattern.brush || pattern.brush->style == BS_SOLID);
}

VectorMark::VectorMark(Dc& dc) : dc_(dc) {
    ++dc_.vector_depth;
}
VectorMark::~VectorMark() {
    --dc_.vector_depth;
}

void mark_patch(Dc& dc, const QRect& touched) {
    if (!page_recording(dc) || dc.vector_depth > 0 || touched.isEmpty()) return;
    if (!dc.marks.empty() && dc.marks.back().kind == PageMark::Kind::patch) {
        dc.marks.back().region += touched;
        return;
    }
    PageMark mark;
    mark.kind = PageMark::Kind::patch;
    mark.region = QRegion(touched);
    dc.marks.push_back(std::move(mark));
}

void mark_fill(Dc& dc, const QRegion& region, std::uint32_t pixel) {
    if (!page_recording(dc) || region.isEmpty()) return;
    PageMark mark;
    mark.kind = PageMark::Kind::fill;
    mark.region = region;
    mark.color = color_of(pixel);
    dc.marks.push_back(std::move(mark));
}

void mark_path(Dc& dc, const QPainterPath& path, std::uint32_t pixel, bool winding) {
    if (!page_recording(dc)) return;
    PageMark mark;
    mark.kind = PageMark::Kind::path_fill;
    mark.region = clip_of(dc);
    mark.path = path;
    mark.path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    mark.color = color_of(pixel);
    dc.marks.push_back(std::move(mark));
}

void mark_stroke(Dc& dc, const QPainterPath& path, std::uint32_t pixel, int width) {
    if (!page_recording(dc)) return;
    PageMark mark;
    mark.kind = PageMark::Kind::path_stroke;
    mark.region = clip_of(dc);
    mark.path = path.translated(pixel_centre, pixel_centre);
    mark.pen = QPen(color_of(pixel), std::max(1, width), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    dc.marks.push_back(std::move(mark));
}

void mark_line(Dc& dc, QPoint from, QPoint to, const QPen& pen) {
    if (!page_recording(dc) || from == to) return;
    PageMark mark;
    mark.kind = PageMark::Kind::line;
    mark.region = clip_of(dc);
    mark.line = QLineF(from.x() + pixel_centre, from.y() + pixel_centre, to.x() + pixel_centre, to.y() + pixel_centre);
    mark.pen = pen;
    dc.marks.push_back(std::move(mark));
}

void mark_text(Dc& dc, QPoint top_left, int ascent, const QFont& font, std::uint32_t pixel, const QString& text) {
    if (!page_recording(dc) || text.isEmpty()) return;
    PageMark mark;
    mark.kind = PageMark::Kind::text;
    mark.region = clip_of(dc);
    mark.at = QPointF(top_left.x(), top_left.y() + ascent);
    mark.font = without_ligatures(font);
    mark.color = color_of(pixel);
    mark.text = text;
    dc.marks.push_back(std::move(mark));
}

void mark_turned_text(Dc& dc, QPointF baseline, double angle, const QFont& font, std::uint32_t pixel,
                      const QString& text) {
    if (!page_recording(dc) || text.isEmpty()) return;
    PageMark mark;
    mark.kind = PageMark::Kind::text;
    mark.region = clip_of(dc);
    mark.at = baseline;
    mark.angle = angle;
    mark.font = without_ligatures(font);
    mark.color = color_of(pixel);
    mark.text = text;
    dc.marks.push_back(std::move(mark));
}

void paint_marks(const Dc& dc, QPainter& painter) {
    painter.setRenderHint(QPainter::LosslessImageRendering);
    for (const PageMark& mark : dc.marks) {
        switch (mark.kind) {
            case PageMark::Kind::patch: {
                // The page as it ended, where pixels were set that no vector says.
                painter.setClipping(false);
                if (mark.region.rectCount() > most_patch_pieces) {
                    QRect r = mark.region.boundingRect() & dc.page.rect();
                    painter.drawImage(r.topLeft(), dc.page, r);
                } else {
                    for (QRect r : mark.region) {
                        r &= dc.page.rect();
                        if (!r.isEmpty()) painter.drawImage(r.topLeft(), dc.page, r);
                    }
                }
                break;
            }
            case PageMark::Kind::fill:
                painter.setClipping(false);
                for (const QRect& r : mark.region) painter.fillRect(r, mark.color);
                break;
            case PageMark::Kind::path_fill:
                apply_clip(painter, mark.region);
                painter.fillPath(mark.path, mark.color);
                break;
            case PageMark::Kind::path_stroke:
                apply_clip(painter, mark.region);
                painter.strokePath(mark.path, mark.pen);
                break;
            case PageMark::Kind::line:
                apply_clip(painter, mark.region);
                painter.setPen(mark.pen);
                painter.drawLine(mark.line);
                break;
            case PageMark::Kind::text:
                apply_clip(painter, mark.region);
                painter.setFont(mark.font);
                painter.setPen(mark.color);
                if (mark.angle == 0) {
                    draw_page_text(painter, mark.at, mark.text);
                    break;
                }
                painter.save();
                painter.translate(mark.at);
                painter.rotate(mark.angle);
                draw_page_text(painter, QPointF(0, 0), mark.text);
                painter.restore();
                break;
        }
    }
    painter.setClipping(false);
}

}  // namespace win::detail
