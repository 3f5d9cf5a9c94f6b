// Fonts and text: measuring and drawing with the same advances; glyph coverage comes from the host.
#include <algorithm>
#include <cstring>
#include <optional>

#include <QTransform>

#include "qt/render.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {
namespace {

// Lengths count UTF-8 bytes, not characters; a negative length means that the text ends at its
// terminating zero. A null pointer gives an empty text.
QString qtext(const char* text, int length) {
    if (!text) return QString();
    if (length < 0) return QString::fromUtf8(text);
    return QString::fromUtf8(text, length);
}

// The extra spacing counts once per code point, the last one included: three characters with an
// extra of 2 are 6 pixels wider than their plain advance. Counting in UTF-32 keeps a character
// outside the basic plane from counting twice.
int text_width(const Dc& d, const Font& f, const QString& text) {
    int w = render::advance(f, text);
    w += d.attrs.char_extra * static_cast<int>(text.toStdU32String().size());
    return w;
}

// Paints a colour through an 8-bit mask whose top-left lies at a surface point; 0 leaves the pixel
// alone and 255 replaces it.
void blend_coverage(Dc& d, const QImage& coverage, QPoint at, COLORREF color) {
    QImage* surface = dc_surface(d);
    if (!surface) return;
    // Cutting the clip to the mask's own rectangle is what keeps the reads at x - at.x() and y -
    // at.y() inside the mask.
    QRegion clip = dc_clip(d) & QRegion(at.x(), at.y(), coverage.width(), coverage.height());
    std::uint32_t ink = pixel_of(d, color);
    bool mono = dc_mono(d);
    int ir = (ink >> 16) & 0xFF, ig = (ink >> 8) & 0xFF, ib = ink & 0xFF;
    for (const QRect& r : clip) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const uchar* cov = coverage.constScanLine(y - at.y());
            auto* row = reinterpret_cast<std::uint32_t*>(surface->scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                int c = cov[x - at.x()];
                if (c == 0) continue;
                // A monochrome surface cannot hold a blend, so there the mask is cut at half: 128
                // and up becomes ink, less leaves the pixel. On other surfaces full coverage takes
                // this short way past the arithmetic.
                if (mono || c == 255) {
                    if (!mono || c >= 128) row[x] = ink;
                    continue;
                }
                std::uint32_t v = row[x];
                int r0 = (v >> 16) & 0xFF, g0 = (v >> 8) & 0xFF, b0 = v & 0xFF;
                // Moves each channel from the old value towards the ink by c/255: old 255, ink 0
                // and coverage 51 give 255 - 51 = 204.
                int rr = r0 + (ir - r0) * c / 255, gg = g0 + (ig - g0) * c / 255, bb = b0 + (ib - b0) * c / 255;
                row[x] = 0xFF000000u | (rr << 16) | (gg << 8) | bb;
            }
        }
    }
    dc_touched(d, clip.boundingRect());
}

// The rectangle is in surface coordinates already, so callers convert with dc_to_surface first.
// The DC's clip still applies, and a DC without a surface is left alone.
void fill_background(Dc& d, QRect surface_rect) {
    QImage* surface = dc_surface(d);
    if (!surface) return;
    PatternSource bk;
    bk.none = false;
    bk.solid = pixel_of(d, d.attrs.bk_color);
    QRegion r = QRegion(surface_rect) & dc_clip(d);
    mark_fill(d, r, bk.solid);
    VectorMark said(d);
    raster(*surface, r, 0xF0, bk, nullptr);
    dc_touched(d, r.boundingRect());
}

constexpr int tenths_per_turn = 3600;

/// Text in a font with an escapement: its baseline turned counter-clockwise about the reference point by the
/// escapement's tenths of a degree. Drawn in the text colour over what is there.
int draw_turned_run(Dc& d, int x, int y, const QString& text) {
    Font& f = dc_font(d);
    int width = text_width(d, f, text);
    UINT align = d.attrs.text_align;
    // Where the cell's top-left lies from the reference point, along and across the baseline.
    int along = (align & TA_CENTER) == TA_CENTER ? -width / 2 : (align & TA_RIGHT) ? -width : 0;
    // TA_BASELINE includes the bit of TA_BOTTOM, as TA_CENTER includes that of TA_RIGHT, so the
    // wider value must be compared whole and before the narrower one.
    int across = (align & TA_BASELINE) == TA_BASELINE ? -f.ascent : (align & TA_BOTTOM) ? -f.height : 0;
    POINT reference = dc_to_surface(d, x, y);
    // Escapement counts counter-clockwise, while QTransform turns clockwise for positive angles
    // when y grows downwards; hence the sign. 900 tenths become -90 degrees, and 4050 are first
    // reduced to 450 and become -45.
    const double clockwise = -(f.logical.lfEscapement % tenths_per_turn) / 10.0;
    QTransform turn;
    // QTransform applies the last step first: a point of the cell is shifted by the alignment,
    // then turned, then moved to the reference point. In another order the text would not turn
    // about that point.
    turn.translate(reference.x, reference.y);
    turn.rotate(clockwise);
    turn.translate(along, across);
    // The recorded text starts on the baseline, which lies the ascent below the cell's top, so
    // that point is mapped through the same turn as the glyphs.
    mark_turned_text(d, turn.map(QPointF(0, f.ascent)), clockwise, f.qfont, pixel_of(d, d.attrs.text_color), text);
    VectorMark said(d);
    QImage coverage = render::glyphs(f, text, width);
    // The mask travels as the alpha of a black image, so the smooth transformation interpolates
    // the coverage itself and the corners that the turn opens up come out as zero.
    QImage alpha(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < coverage.height(); ++row) {
        const uchar* from = coverage.constScanLine(row);
        auto* to = reinterpret_cast<QRgb*>(alpha.scanLine(row));
        for (int column = 0; column < coverage.width(); ++column) to[column] = qRgba(0, 0, 0, from[column]);
    }
    QImage turned = alpha.transformed(turn, Qt::SmoothTransformation);
    QImage turned_coverage(turned.size(), QImage::Format_Grayscale8);
    for (int row = 0; row < turned.height(); ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(turned.constScanLine(row));
        uchar* to = turned_coverage.scanLine(row);
        for (int column = 0; column < turned.width(); ++column) to[column] = static_cast<uchar>(qAlpha(from[column]));
    }
    // QImage::transformed drops the translation from its result, so the place of the turned image
    // is worked out separately, as the bounding box of the mapped cell.
    QRect placed = turn.mapRect(QRectF(alpha.rect())).toAlignedRect();
    blend_coverage(d, turned_coverage, placed.topLeft(), d.attrs.text_color);
    return width;
}

// Draws one run of text with its cell's top-left at the logical point; advances per character when given. A
// caller that has just measured the run passes its width, which spares shaping the text once more.
int draw_run(Dc& d, int x, int y, const QString& text, const int* dx, const RECT* opaque_rect, const RECT* clip_rect,
             std::optional<int> measured = std::nullopt) {
    Font& given = dc_font(d);
    if (given.logical.lfEscapement % tenths_per_turn != 0 && !text.isEmpty()) return draw_turned_run(d, x, y, text);
    // Justification spreads its extra pixels over the blanks of the runs drawn after it, one share each in
    // turn; the run stays one piece of text, its blanks widened.
    std::optional<Font> spaced;
    int justified = 0;
    // Explicit advances already say where the characters go, so justification leaves such runs
    // alone.
    if (!dx && d.attrs.justify_breaks > 0 && d.attrs.justify_extra != 0) {
        const int blanks = static_cast<int>(text.count(QLatin1Char(' ')));
        // Differences of rounded-down products share the pixels out without losing one: 5 extra
        // pixels over 3 breaks give 1, 2 and 2. The counter stays in the DC, so a line drawn in
        // several runs goes on with the next share. The products are formed in 64 bits so that
        // large values do not overflow.
        const long long extra = d.attrs.justify_extra, breaks = d.attrs.justify_breaks;
        for (int i = 0; i < blanks && d.attrs.justify_spread < breaks; ++i, ++d.attrs.justify_spread)
            justified += static_cast<int>(extra * (d.attrs.justify_spread + 1) / breaks -
                                          extra * d.attrs.justify_spread / breaks);
        if (justified) {
            // A copy of the font carries the widened blanks, so the font selected into the DC
            // keeps its own spacing. A non-zero sum implies at least one blank, which makes the
            // division valid.
            spaced = given;
            spaced->qfont.setWordSpacing(static_cast<qreal>(justified) / blanks);
        }
    }
    Font& f = spaced ? *spaced : given;
    std::u32string chars = text.toStdU32String();
    int width = 0;
    // The array needs one advance per code point of the decoded text, and the width of the run is
    // their sum, whatever the glyphs measure.
    if (dx)
        for (std::size_t i = 0; i < chars.size(); ++i) width += dx[i];
    else
        width = (measured ? *measured : text_width(d, given, text)) + justified;
    UINT align = d.attrs.text_align;
    // With TA_UPDATECP the DC's current position replaces the point passed in.
    if (align & TA_UPDATECP) {
        x = d.attrs.position.x;
        y = d.attrs.position.y;
    }
    int left = x;
    if ((align & TA_CENTER) == TA_CENTER)
        left = x - width / 2;
    else if (align & TA_RIGHT)
        left = x - width;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top = y - f.ascent;
    else if (align & TA_BOTTOM)
        top = y - f.height;
    // The clip rectangle narrows the DC's clip for this run, background included, and the former
    // clip comes back at the end. A return added in between would leave the DC clipped.
    std::optional<QRegion> saved_clip = d.attrs.clip;
    if (clip_rect) {
        POINT a = dc_to_surface(d, clip_rect->left, clip_rect->top);
        // The stored clip is relative to the DC's origin on its surface, so that origin is taken
        // off the converted corner again.
        QRegion c(a.x - d.surface_origin.x, a.y - d.surface_origin.y, clip_rect->right - clip_rect->left,
                  clip_rect->bottom - clip_rect->top);
        d.attrs.clip = saved_clip ? (*saved_clip & c) : c;
    }
    POINT p = dc_to_surface(d, left, top);
    // On a printer page the text is also said as text, in its font; the glyphs drawn below need no patch.
    std::optional<VectorMark> said;
    // Records a piece on a page being recorded and does nothing elsewhere. The mark is made at the
    // first piece and lives until draw_run returns, so it spans the glyphs of the later pieces as
    // well.
    auto say = [&](int x, const QString& piece) {
        if (!page_recording(d)) return;
        mark_text(d, QPoint(x, p.y), f.ascent, f.qfont, pixel_of(d, d.attrs.text_color), piece);
        if (!said) said.emplace(d);
    };
    // A given rectangle takes the place of the cell's background, whatever the background mode.
    // Either fill comes before the glyphs, which blend with what they find.
    if (opaque_rect) {
        POINT a = dc_to_surface(d, opaque_rect->left, opaque_rect->top);
        fill_background(d, QRect(a.x, a.y, opaque_rect->right - opaque_rect->left, opaque_rect->bottom - opaque_rect->top));
    } else if (d.attrs.bk_mode == OPAQUE) {
        fill_background(d, QRect(p.x, p.y, width, f.height));
    }
    if (dx) {
        // Glyphs are drawn at their natural width while the pen moves by the caller's advance, so
        // they may overlap or stand apart.
        int at = 0;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            QString one = QString::fromStdU32String(std::u32string(1, chars[i]));
            int w = render::advance(f, one);
            say(p.x + at, one);
            blend_coverage(d, render::glyphs(f, one, w), QPoint(p.x + at, p.y), d.attrs.text_color);
            at += dx[i];
        }
    } else if (d.attrs.char_extra) {
        // Extra spacing has to go between the characters, so they are drawn one by one, with the
        // pen moving by advance plus extra.
        int at = 0;
        for (char32_t c : chars) {
            QString one = QString::fromStdU32String(std::u32string(1, c));
            int w = render::advance(f, one);
            say(p.x + at, one);
            blend_coverage(d, render::glyphs(f, one, w), QPoint(p.x + at, p.y), d.attrs.text_color);
            at += w + d.attrs.char_extra;
        }
    } else if (!text.isEmpty()) {
        say(p.x, text);
        blend_coverage(d, render::glyphs(f, text, width), QPoint(p.x, p.y), d.attrs.text_color);
    }
    d.attrs.clip = saved_clip;
    // A left-aligned run of width 30 drawn from 10 leaves the position at 40, where the next run
    // goes on; y stays as it was.
    if (align & TA_UPDATECP) d.attrs.position.x = ((align & TA_RIGHT) ? left : left + width);
    return width;
}

int tab_width_default(const Font& f) {
    return 8 * f.average_width;
}

// Finds the first tab stop strictly beyond the position, counted from the origin. With stops 64
// apart a position of 63 goes to 64, but 64 goes on to 128, so a tab has some width even when the
// text ends on a stop.
int next_tab(int position, int origin, int tabs, const int* stops, const Font& f) {
    int rel = position - origin;
    if (tabs <= 0 || !stops) {
        int w = tab_width_default(f);
        return origin + (rel / w + 1) * w;
    }
    // A single stop is a distance that repeats; the lower bound of 1 keeps a zero from becoming a
    // divisor.
    if (tabs == 1) {
        int w = std::max(1, stops[0]);
        return origin + (rel / w + 1) * w;
    }
    // The first larger stop wins, so the list must be in ascending order.
    for (int i = 0; i < tabs; ++i)
        if (stops[i] > rel) return origin + stops[i];
    // Past the last given stop the default distance takes over, still counted from the origin.
    int w = tab_width_default(f);
    return origin + (rel / w + 1) * w;
}

// Walks text with tabs: calls draw for each piece between tabs with its x; answers the total width.
template <typename Draw>
int tabbed(const Dc& d, const QString& text, int x, int tabs, const int* stops, int origin, Draw draw) {
    const Font& f = const_cast<Dc&>(d).attrs.font ? dc_font(const_cast<Dc&>(d)) : dc_font(const_cast<Dc&>(d));
    int position = x;
    int start = 0;
    // The loop runs one step past the last character, so that the end of the text closes the last
    // piece as a tab would.
    for (int i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == QLatin1Char('\t')) {
            QString piece = text.mid(start, i - start);
            int w = text_width(d, f, piece);
            draw(piece, position, w);
            position += w;
            if (i < text.size()) {
                int next = next_tab(position, origin, tabs, stops, f);
                // The gap is reported as an empty piece with a width, so the caller can paint its
                // background. With stops at 64, a 7 pixel piece from 0 is followed by a gap of 57.
                // Two tabs in a row also give an empty piece of width 0.
                draw(QString(), position, next - position);
                position = next;
            }
            start = i + 1;
        }
    }
    return position - x;
}

}  // namespace
}  // namespace detail

using namespace detail;

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font || !Startup()) return 0;
    GdiObject o;
    o.type = OBJ_FONT;
    o.font = render::make_font(*font);
    return gdi_new(std::move(o));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strike_out, DWORD char_set, DWORD out_precision, DWORD clip_precision, DWORD quality,
                 DWORD pitch_and_family, const char* face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strike_out);
    lf.lfCharSet = static_cast<BYTE>(char_set);
    lf.lfOutPrecision = static_cast<BYTE>(out_precision);
    lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
    // Copies at most LF_FACESIZE - 1 bytes, which keeps the last byte of the field for the
    // terminator.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    Dc* d = dc(hdc);
    if (!d || !tm) return FALSE;
    Font& f = dc_font(*d);
    *tm = TEXTMETRIC{};
    tm->tmHeight = f.height;
    tm->tmAscent = f.ascent;
    tm->tmDescent = f.descent;
    tm->tmInternalLeading = f.internal_leading;
    tm->tmExternalLeading = f.external_leading;
    tm->tmAveCharWidth = f.average_width;
    tm->tmMaxCharWidth = f.max_width;
    // A weight of 0 in the request means that none was asked for, and is reported as normal.
    tm->tmWeight = f.logical.lfWeight ? f.logical.lfWeight : FW_NORMAL;
    tm->tmItalic = f.logical.lfItalic;
    tm->tmUnderlined = f.logical.lfUnderline;
    tm->tmStruckOut = f.logical.lfStrikeOut;
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    // The low bit reads the opposite of its usual name: it is set for a variable pitch. The family
    // in the upper four bits is what the program asked for.
    tm->tmPitchAndFamily = static_cast<BYTE>((f.fixed_pitch ? 0 : 1) | (f.logical.lfPitchAndFamily & 0xF0));
    tm->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

// Answers the face name held in the font's description, cut to size - 1 bytes and terminated. The
// count leaves out the terminator.
int GetTextFace(HDC hdc, int size, char* face) {
    Dc* d = dc(hdc);
    if (!d || !face || size <= 0) return 0;
    std::string name = dc_font(*d).logical.lfFaceName;
    int n = std::min<int>(size - 1, static_cast<int>(name.size()));
    std::memcpy(face, name.data(), static_cast<size_t>(n));
    face[n] = 0;
    return n;
}

BOOL GetTextExtentPoint(HDC hdc, const char* text, int length, SIZE* size) {
    Dc* d = dc(hdc);
    if (!d || !size) return FALSE;
    Font& f = dc_font(*d);
    size->cx = text_width(*d, f, qtext(text, length));
    size->cy = f.height;
    return TRUE;
}

// Width and height share one DWORD, so each is cut to 16 bits; texts that may be wider need
// GetTextExtentPoint. 0 stands for failure.
DWORD GetTextExtent(HDC hdc, const char* text, int length) {
    SIZE s;
    if (!GetTextExtentPoint(hdc, text, length, &s)) return 0;
    return MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy));
}

// The range includes both ends, so the array needs last - first + 1 entries. The codes are taken
// as Unicode code points, and the DC's extra spacing is not added.
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) {
    Dc* d = dc(hdc);
    if (!d || !widths || last < first) return FALSE;
    Font& f = dc_font(*d);
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = render::advance(f, QString::fromStdU32String(std::u32string(1, static_cast<char32_t>(c))));
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int length) {
    Dc* d = dc(hdc);
    if (!d || !text) return FALSE;
    draw_run(*d, x, y, qtext(text, length), nullptr, nullptr, nullptr);
    return TRUE;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length, const int* dx) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    // Null text is drawn as an empty run, so a call can still fill its opaque rectangle.
    QString s = qtext(text ? text : "", text ? static_cast<int>(length) : 0);
    int saved_mode = d->attrs.bk_mode;
    // With ETO_OPAQUE the rectangle is the background, so the mode is switched for the length of
    // the call and then put back.
    if (rect && (options & ETO_OPAQUE)) d->attrs.bk_mode = TRANSPARENT;
    draw_run(*d, x, y, s, dx, rect && (options & ETO_OPAQUE) ? rect : nullptr,
             rect && (options & ETO_CLIPPED) ? rect : nullptr);
    d->attrs.bk_mode = saved_mode;
    return TRUE;
}

LONG TabbedTextOut(HDC hdc, int x, int y, const char* text, int length, int tabs, const int* stops, int origin) {
    Dc* d = dc(hdc);
    if (!d || !text) return 0;
    Font& f = dc_font(*d);
    UINT align = d->attrs.text_align;
    // The pieces are placed by their own x. With TA_UPDATECP left on, draw_run would put them at
    // the current position instead.
    d->attrs.text_align = align & ~TA_UPDATECP;
    int width = tabbed(*d, qtext(text, length), x, tabs, stops, origin, [&](const QString& piece, int at, int w) {
        if (!piece.isEmpty()) {
            draw_run(*d, at, y, piece, nullptr, nullptr, nullptr);
        } else if (w > 0 && d->attrs.bk_mode == OPAQUE) {
            // The gap that a tab leaves has no glyphs and so no draw_run to fill it; in opaque
            // mode it is painted here to keep the line's background unbroken.
            POINT p = dc_to_surface(*d, at, y);
            fill_background(*d, QRect(p.x, p.y, w, f.height));
        }
    });
    d->attrs.text_align = align;
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(f.height)));
}

DWORD GetTabbedTextExtent(HDC hdc, const char* text, int length, int tabs, const int* stops) {
    Dc* d = dc(hdc);
    if (!d || !text) return 0;
    // The same walk as TabbedTextOut with a callback that draws nothing, so the measured and the
    // drawn width agree for equal stops and origin.
    int width = tabbed(*d, qtext(text, length), 0, tabs, stops, 0, [](const QString&, int, int) {});
    return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(dc_font(*d).height));
}

int DrawText(HDC hdc, const char* text, int length, RECT* rect, UINT format) {
    Dc* d = dc(hdc);
    if (!d || !text || !rect) return 0;
    Font& f = dc_font(*d);
    QString all = qtext(text, length);
    bool prefix = !(format & DT_NOPREFIX);
    // Split into lines: explicit breaks, then word wrapping.
    std::vector<QString> lines;
    QStringList paragraphs = (format & DT_SINGLELINE) ? QStringList{QString(all)
                                                                        .replace(QLatin1Char('\r'), QString())
                                                                        .replace(QLatin1Char('\n'), QLatin1Char(' '))}
                                                      : QString(all).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    int available = rect->right - rect->left;
    // Takes out the prefix marks: "&File && Co&" becomes "File & Co&". A doubled mark leaves one
    // behind, and a mark at the very end has nothing to mark and stays.
    auto shown = [&](const QString& s) {
        if (!prefix) return s;
        QString out;
        for (int i = 0; i < s.size(); ++i) {
            if (s[i] == QLatin1Char('&') && i + 1 < s.size()) ++i;
            out += s[i];
        }
        return out;
    };
    // Wrapping measures each line as it grows; the last width measured is often that of the line drawn next.
    QString last_measured;
    int last_width = -1;
    auto measure_once = [&](const QString& s) {
        QString v = shown(s);
        if (format & DT_EXPANDTABS) {
            int w = 0;
            for (const QString& piece : v.split(QLatin1Char('\t'))) {
                if (w > 0 || &piece != &v) {
                }
                w = (w > 0 ? next_tab(w, 0, 0, nullptr, f) : w) + text_width(*d, f, piece);
            }
            return w;
        }
        return text_width(*d, f, v);
    };
    auto measure = [&](const QString& s) {
        if (last_width < 0 || s != last_measured) {
            last_width = measure_once(s);
            last_measured = s;
        }
        return last_width;
    };
    for (const QString& para : paragraphs) {
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines.push_back(para);
            continue;
        }
        QString line;
        // Words are added greedily while the line fits. With 50 pixels available, words of 30 and
        // 15 and a blank of 5 just fill a line, and the next word starts another. A word wider
        // than the rectangle gets a line of its own and runs over.
        for (const QString& word : para.split(QLatin1Char(' '))) {
            QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && measure(candidate) > available) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    int line_height = f.height + ((format & DT_EXTERNALLEADING) ? f.external_leading : 0);
    int total = line_height * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        // Nothing is drawn in this mode: the rectangle keeps its top-left and takes the width of
        // the widest line and the height of them together.
        for (const QString& l : lines) widest = std::max(widest, measure(l));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    // Vertical placement applies to single lines; DT_BOTTOM, tested last, wins over DT_VCENTER.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - line_height) / 2;
        if (format & DT_BOTTOM) y = rect->bottom - line_height;
    }
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    UINT align = d->attrs.text_align;
    // The code below works out the top-left of each line itself, so the DC's own alignment must
    // not shift it a second time. It is put back after the last line.
    d->attrs.text_align = 0;
    for (const QString& line : lines) {
        QString visible = shown(line);
        int w = measure(line);
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (available - w) / 2;
        if (format & DT_RIGHT) x = rect->right - w;
        if (format & DT_EXPANDTABS) {
            std::string utf8 = visible.toStdString();
            Dc& dd = *d;
            (void)dd;
            // The origin is x itself, so the tab stops count from the line's left edge, as they
            // did when it was measured.
            TabbedTextOut(hdc, x, y, utf8.c_str(), static_cast<int>(utf8.size()), 0, nullptr, x);
        } else {
            draw_run(*d, x, y, visible, nullptr, nullptr, clip, w);
        }
        if (prefix) {
            // Underline the character after a single '&'.
            int offset = 0;
            for (int i = 0; i < line.size(); ++i) {
                if (line[i] == QLatin1Char('&') && i + 1 < line.size()) {
                    // i walks the raw line while offset counts shown characters. In "A&&B&C",
                    // shown as "A&BC", the doubled mark counts once, so C is found at offset 3.
                    if (line[i + 1] == QLatin1Char('&')) {
                        ++i;
                        ++offset;
                        continue;
                    }
                    QString before = visible.left(offset);
                    QString mark = visible.mid(offset, 1);
                    int ux = x + text_width(*d, f, before);
                    int uw = text_width(*d, f, mark);
                    POINT p = dc_to_surface(*d, ux, y + f.ascent + 1);
                    QImage* surface = dc_surface(*d);
                    if (surface) {
                        PatternSource ink;
                        ink.none = false;
                        ink.solid = pixel_of(*d, d->attrs.text_color);
                        QRegion r = QRegion(p.x, p.y, uw, 1) & dc_clip(*d);
                        raster(*surface, r, 0xF0, ink, nullptr);
                        dc_touched(*d, r.boundingRect());
                    }
                    // One character per line is underlined; later marks are stripped but get no
                    // line.
                    break;
                }
                ++offset;
            }
        }
        y += line_height;
    }
    d->attrs.text_align = align;
    return total;
}

BOOL GrayString(HDC hdc, HBRUSH, void*, LPARAM text, int length, int x, int y, int, int) {
    Dc* d = dc(hdc);
    if (!d || !text) return FALSE;
    COLORREF old = d->attrs.text_color;
    // The system's gray replaces the text colour for this one call; the brush, the callback and
    // the size are not used, and text is read as a pointer to characters.
    d->attrs.text_color = GetSysColor(COLOR_GRAYTEXT);
    TextOut(hdc, x, y, reinterpret_cast<const char*>(text), length);
    d->attrs.text_color = old;
    return TRUE;
}

int EnumFonts(HDC hdc, const char* face, FONTENUMPROC proc, LPARAM data) {
    if (!proc) return 0;
    static const char* faces[] = {"System", "MS Sans Serif", "Tms Rmn", "Courier", "Fixedsys"};
    int result = 1;
    for (const char* name : faces) {
        // The name must match exactly, case included; without a name the whole list is gone
        // through.
        if (face && std::strcmp(face, name) != 0) continue;
        LOGFONT lf;
        lf.lfHeight = -13;
        std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
        HFONT font = CreateFontIndirect(&lf);
        HDC screen = hdc ? hdc : GetDC(0);
        HGDIOBJ old = SelectObject(screen, font);
        TEXTMETRIC tm;
        GetTextMetrics(screen, &tm);
        // The former font goes back before the new one is deleted, so the DC is not left holding a
        // deleted object.
        SelectObject(screen, old);
        if (!hdc) ReleaseDC(0, screen);
        DeleteObject(font);
        result = proc(&lf, &tm, 0, data);
        // A zero from the callback ends the enumeration and becomes the result; if no face matched
        // the result stays 1.
        if (!result) break;
    }
    return result;
}

}  // namespace win
