// What is drawn on a printer page, kept as marks in drawing order so that the page's file carries text as
// text and plain lines and shapes as vectors. Every drawing call still draws into the page's image too, since
// later raster operations read it back; what cannot be said as a vector (blits, patterned brushes, raster
// operations that read the page) is kept as a patch of that image, taken when the page ends.
#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRegion>
#include <QString>

class QPainter;

namespace win::detail {

struct Dc;
struct PatternSource;

struct PageMark {
    enum class Kind { patch, fill, path_fill, path_stroke, line, text };
    Kind kind = Kind::patch;
    QRegion region;  // patch and fill: the pixels; the others: the clip (empty = the whole page)
    QColor color;
    QPainterPath path;
    QLineF line;
    QPen pen;
    QPointF at;        // text: the start of its baseline
    double angle = 0;  // text: turned clockwise about `at`, in degrees
    QFont font;
    QString text;
};

/// Whether drawing on this DC goes onto a printer page that keeps its marks.
bool page_recording(const Dc& dc);
/// Whether a raster operation with this pattern is a plain copy of one colour.
bool plain_copy(unsigned char rop3, const PatternSource& pattern);

/// While one lives, the pixels that a drawing call touches are already said by the vector mark it added.
class VectorMark {
  public:
    explicit VectorMark(Dc& dc);
    ~VectorMark();
    VectorMark(const VectorMark&) = delete;
    VectorMark& operator=(const VectorMark&) = delete;

  private:
    Dc& dc_;
};

/// Pixels changed by a raster operation that no vector mark says (surface coordinates).
void mark_patch(Dc& dc, const QRect& touched);
void mark_fill(Dc& dc, const QRegion& region, std::uint32_t pixel);
void mark_path(Dc& dc, const QPainterPath& path, std::uint32_t pixel, bool winding);
void mark_stroke(Dc& dc, const QPainterPath& path, std::uint32_t pixel, int width);
void mark_line(Dc& dc, QPoint from, QPoint to, const QPen& pen);
/// A run of text with the top-left of its cell at `top_left` (surface coordinates).
void mark_text(Dc& dc, QPoint top_left, int ascent, const QFont& font, std::uint32_t pixel, const QString& text);
/// A run of text whose baseline starts at `baseline` and is turned clockwise by `angle` degrees.
void mark_turned_text(Dc& dc, QPointF baseline, double angle, const QFont& font, std::uint32_t pixel,
                      const QString& text);

/// Draws the page's marks in order with `painter`, whose coordinates are the page image's.
void paint_marks(const Dc& dc, QPainter& painter);

}  // namespace win::detail
