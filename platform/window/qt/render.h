// What Qt rasterises for the drawing layer: fonts and glyphs, curve and polygon masks, and themed
// painting of controls and frames through QStyle.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <QString>

#include <memory>

#include "src/gdi_state.h"

class QPainter;

namespace win::render {

std::shared_ptr<detail::Font> make_font(const LOGFONT& logical);
// The advance of a text in a font; additive (no kerning), so that the widths of pieces add up.
int advance(const detail::Font& font, const QString& text);
// Glyph coverage of a text drawn with its top-left at (0, 0): an 8-bit image of `width` x font height.
QImage glyphs(const detail::Font& font, const QString& text, int width);

// Masks (8-bit, 0 or 255) of a filled path and of its outline with a pen of the given width.
QImage fill_mask(const QPainterPath& path, QRect bounds, bool winding);
QImage stroke_mask(const QPainterPath& path, QRect bounds, int width);
QRegion round_rect_region(QRect rect, int width, int height);
QRegion polygon_region(const POINT* points, int count, bool winding);

// A painter on the surface of a DC, clipped to what the DC may draw, with device coordinates.
std::unique_ptr<QPainter> painter(detail::Dc& dc);

}  // namespace win::render
