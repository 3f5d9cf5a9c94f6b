// Text drawing on the current surface. A line is laid out once as segments (a stretch of one font ending at a
// break character, with its place on the line); justification spreads the extra width over every break of the
// whole line, whatever font each is in, so runs follow each other and never overlap. Plain drawing in the
// foreground goes straight to the surface, anti-aliased; the other drawing functions, and text at an angle, go
// through a one-bit image of the line that is turned when needed and transferred with a raster operation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <platform/lang/bidi.h>
#include <viewkit/graphics.h>
#include <viewkit/text.h>

#include "../fonts/font_objects.h"
#include "../graphics/graphics_state.h"
#include "internal.h"

using namespace viewkit;
using namespace viewkit::text;

namespace {

constexpr int full_turn = 23040;
constexpr int quarter = 5760;
constexpr win::COLORREF black = 0x000000, white = 0xFFFFFF;
constexpr int kept_text_width = 1024, kept_text_height = 100;  // the application's bitmap for lines of text
enum class Colour { none, black, white, text, back };

struct TransferRow {
    win::DWORD rop;
    Colour text, background, brush;
};

// Indexed by the drawing function's position (1, 2, 4, ... 128 give 0 to 7), plus 8 with image text.
constexpr TransferRow transfer_table[16] = {
    {0x00B8074A, Colour::black, Colour::white, Colour::text},
    {0x00B8074A, Colour::text, Colour::white, Colour::text},
    {0x00B8074A, Colour::text, Colour::white, Colour::text},
    {0, Colour::none, Colour::none, Colour::none},
    {0x008800C6, Colour::text, Colour::white, Colour::none},
    {0, Colour::none, Colour::none, Colour::none},
    {0x00990066, Colour::text, Colour::back, Colour::none},
    {0, Colour::none, Colour::none, Colour::none},
    {0x00CC0020, Colour::text, Colour::back, Colour::none},
    {0x00CC0020, Colour::text, Colour::back, Colour::none},
    {0x00B8074A, Colour::black, Colour::white, Colour::text},
    {0x00E20746, Colour::black, Colour::white, Colour::text},
    {0x00B8074A, Colour::black, Colour::white, Colour::text},
    {0x00E20746, Colour::black, Colour::white, Colour::back},
    {0x00990066, Colour::text, Colour::back, Colour::none},
    {0x00660046, Colour::text, Colour::back, Colour::none},
};

int function_position(uint16_t function) {
    for (int i = 0; i < 8; ++i)
        if (function == (1u << i)) return i;
    return 0;
}

bool image_text(yvContext* context, uiFont* font) {
    uiFontSpec spec{};
    spec.mask = uiFnImageText;
    return font && _UIFNG(context, font, &spec) == uiOk && spec.imagetext != 0;
}

struct Segment {
    std::string text;  // in the layer's form
    uiFont* font = nullptr;
    int32_t x = 0;     // from the line's start
    int ascent = 0;
};

struct Line {
    std::vector<Segment> segments;
    std::vector<Segment> runs;  // one for each piece, from its unjustified place: a printer spreads the breaks
    int32_t width = 0;          // after justification
    int32_t extra = 0, breaks = 0;
    int ascent = 0, descent = 0, height = 0;
};

/// How a piece reaches the layer.
enum class Order {
    layer,           // as it is: the layer orders it
    visual,          // ordered here (single-byte sets): drawn as given, Arabic joined first
    left_to_right,   // in reading order, drawn left to right by the layer, which shapes it
    right_to_left,   // in reading order, drawn right to left by the layer, which shapes it
};

struct Piece {
    std::string text;  // in its set; in drawing order for Order::visual, else in reading order
    uint16_t charset = 0;
    uiFont* font = nullptr;
    Order order = Order::layer;
};

// A left-to-right mark first makes the layer's paragraph left to right, so that blanks stay where they were put;
// the override then fixes the direction of the characters that follow.
constexpr char left_to_right_mark[] = "\xE2\x80\x8E", left_to_right_override[] = "\xE2\x80\xAD",
               right_to_left_override[] = "\xE2\x80\xAE", pop_direction[] = "\xE2\x80\xAC";

std::string for_layer(yvContext* context, const std::string& raw, const Piece& piece) {
    std::string layer = layer_text(context, raw, piece.charset);
    switch (piece.order) {
        case Order::layer:
            return layer;
        case Order::visual:
            return std::string(left_to_right_mark) + left_to_right_override + lang::shape_visual(layer) +
                   pop_direction;
        case Order::left_to_right:
            return std::string(left_to_right_mark) + left_to_right_override + layer + pop_direction;
        case Order::right_to_left:
            // The closing mark keeps a trailing blank inside the stretch: blanks at the end of a line would
            // take the paragraph's direction.
            return std::string(left_to_right_mark) + right_to_left_override + layer + pop_direction +
                   left_to_right_mark;
    }
    return layer;
}

/// The pieces of a line: ordered here when the application reads right to left or a run holds right-to-left
/// characters; single-byte sets are put in visual order, UTF-8 stretches keep their reading order for the
/// layer to shape, with their direction fixed. False when the bidirectional layout fails.
bool ordered_pieces(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
                    uint16_t count, bool right_to_left, std::vector<Piece>* pieces) {
    bool ordered = right_to_left_app(context);
    for (uint16_t r = 0; r < count && !ordered; ++r)
        ordered = has_right_to_left(context, run_text(texts[r], lengths ? lengths[r] : -1),
                                    font_charset(context, fonts[r]));
    if (!ordered) {
        for (uint16_t r = 0; r < count; ++r) {
            std::string_view run = run_text(texts[r], lengths ? lengths[r] : -1);
            pieces->push_back({std::string(run), font_charset(context, fonts[r]), fonts[r], Order::layer});
        }
        return true;
    }
    std::vector<text::Piece> laid;
    if (!bidi_pieces(context, texts, lengths, fonts, count, right_to_left, &laid)) return false;
    for (text::Piece& p : laid) {
        const lang::Charset* set = charset_of(context, p.charset);
        const bool single_byte = set && set->single_byte() && set->id() != 1;
        if (single_byte)
            pieces->push_back({std::move(p.text), p.charset, p.font, p.right_to_left ? Order::visual : Order::layer});
        else
            pieces->push_back({std::move(p.logical), p.charset, p.font,
                               p.right_to_left ? Order::right_to_left : Order::left_to_right});
    }
    return true;
}

/// The pieces of a line; 1 when the bidirectional layout fails, 12 when memory for it runs out.
uiStatus pieces_of(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
                   uint16_t count, bool right_to_left, std::vector<Piece>* pieces) {
    try {
        return ordered_pieces(context, texts, lengths, fonts, count, right_to_left, pieces) ? uiOk : uiFailed;
    } catch (const std::bad_alloc&) {
        pieces->clear();
        return uiNoMemory;
    }
}

/// Lays the runs out; false when a font cannot be used or the bidirectional layout fails (`status`).
bool lay_out(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
             uint16_t count, int16_t width, bool right_to_left, Line* line, uiStatus* status) {
    std::vector<Piece> pieces;
    if (uiStatus laid = pieces_of(context, texts, lengths, fonts, count, right_to_left, &pieces)) {
        *status = laid;
        return false;
    }

    // Segments end after each break character; the break widths are what justification may take away. A
    // piece drawn right to left from its reading order shows its segments in reverse, each break on its left.
    struct Pending {
        Segment segment;
        bool break_before, break_after;
    };
    std::vector<Pending> pending;
    int32_t natural = 0, break_width = 0, breaks = 0;
    for (const Piece& piece : pieces) {
        if (!piece.font) {
            *status = uiFailed;
            return false;
        }
        FontDc dc(context, piece.font);
        if (!dc.ok()) {
            *status = uiFailed;
            return false;
        }
        const win::TEXTMETRIC& tm = dc.metrics();
        line->ascent = std::max(line->ascent, tm.tmAscent);
        line->descent = std::max(line->descent, tm.tmDescent);
        line->height = std::max(line->height, tm.tmHeight);
        const char break_char = static_cast<char>(tm.tmBreakChar ? tm.tmBreakChar : ' ');
        const lang::Charset* set = charset_of(context, piece.charset);
        const int32_t one_break = dc.extent(std::string_view(&break_char, 1)).cx;
        const int32_t piece_width = dc.extent(piece.text).cx;
        const bool reversed = piece.order == Order::right_to_left;
        std::vector<Pending> chunks;
        std::size_t start = 0;
        for (std::size_t pos = 0; pos <= piece.text.size();) {
            const bool at_end = pos == piece.text.size();
            const std::size_t n = at_end ? 0 : (set ? set->char_length(piece.text, pos) : 1);
            const bool is_break = !at_end && n == 1 && piece.text[pos] == break_char;
            if (is_break || at_end) {
                const std::size_t end = at_end ? pos : pos + 1;
                if (end > start || (at_end && pending.empty() && chunks.empty())) {
                    const std::string_view text = std::string_view(piece.text).substr(0, end);
                    const int32_t before = dc.extent(text.substr(0, start)).cx;
                    const int32_t x = natural + (reversed ? piece_width - dc.extent(text).cx : before);
                    std::string raw = piece.text.substr(start, end - start);
                    chunks.push_back({Segment{for_layer(context, raw, piece), piece.font, x, tm.tmAscent},
                                      reversed && is_break, !reversed && is_break});
                }
                if (is_break) {
                    ++breaks;
                    break_width += one_break;
                }
                start = end;
                if (at_end) break;
            }
            pos += n ? n : 1;
        }
        if (reversed) std::reverse(chunks.begin(), chunks.end());
        for (Pending& chunk : chunks) pending.push_back(std::move(chunk));
        line->runs.push_back(Segment{for_layer(context, piece.text, piece), piece.font, natural, tm.tmAscent});
        natural += piece_width;
    }

    int32_t extra = 0;
    line->width = natural;
    if (width != -1) {
        if (breaks > 0) {
            if (width > natural) extra = width - natural;
            if (width < natural) extra = -std::min(natural - width, break_width);
        }
        line->width = width;
    }
    line->extra = extra;
    line->breaks = extra ? breaks : 0;
    int32_t k = 0, shifted = 0;
    auto spread = [&] {
        if (breaks == 0) return;
        shifted += extra * (k + 1) / breaks - extra * k / breaks;
        ++k;
    };
    for (Pending& p : pending) {
        if (p.break_before) spread();
        p.segment.x += shifted;
        if (p.break_after) spread();
        line->segments.push_back(std::move(p.segment));
    }
    return true;
}

struct Angle {
    int degrees = 0;
    double sin = 0, cos = 1;
};

Angle angle_of(int16_t text_angle) {
    int g = text_angle % full_turn;
    if (g < 0) g += full_turn;
    Angle a;
    a.degrees = (g / 64) % 360;
    if (g == 0) a.sin = 0, a.cos = 1;
    else if (g == quarter) a.sin = 1, a.cos = 0;
    else if (g == 2 * quarter) a.sin = 0, a.cos = -1;
    else if (g == 3 * quarter) a.sin = -1, a.cos = 0;
    else {
        double radians = text_angle * 0.015625 * 0.017453292519943295;
        a.sin = std::sin(radians);
        a.cos = std::cos(radians);
    }
    return a;
}

void draw_segments(yvContext* context, win::HDC dc, const Line& line, int x, int top) {
    win::UINT align = win::SetTextAlign(dc, win::TA_TOP);
    for (const Segment& s : line.segments) {
        win::HFONT font = font_handle(context, s.font);
        if (!font || s.text.empty()) continue;
        win::HGDIOBJ previous = win::SelectObject(dc, font);
        win::ExtTextOut(dc, x + s.x, top + line.ascent - s.ascent, 0, nullptr, s.text.data(),
                        static_cast<win::UINT>(s.text.size()), nullptr);
        win::SelectObject(dc, previous);
    }
    win::SetTextAlign(dc, align);
}

/// A printer is given each piece of the line whole, each from where the one before it ended, the line's
/// justification spread by the device over the breaks: its page keeps every piece as one run of text.
void draw_runs(yvContext* context, win::HDC dc, const Line& line, int x, int baseline) {
    win::SetTextJustification(dc, line.extra, line.breaks);
    win::UINT align = win::SetTextAlign(dc, win::TA_TOP | win::TA_UPDATECP);
    win::POINT start{};
    win::MoveToEx(dc, x, baseline, &start);
    for (const Segment& run : line.runs) {
        win::HFONT font = font_handle(context, run.font);
        if (!font || run.text.empty()) continue;
        win::POINT at{};
        win::GetCurrentPositionEx(dc, &at);
        win::MoveToEx(dc, at.x, baseline - run.ascent, nullptr);
        win::HGDIOBJ previous = win::SelectObject(dc, font);
        win::ExtTextOut(dc, 0, 0, 0, nullptr, run.text.data(), static_cast<win::UINT>(run.text.size()), nullptr);
        win::SelectObject(dc, previous);
    }
    win::MoveToEx(dc, start.x, start.y, nullptr);
    win::SetTextAlign(dc, align);
    win::SetTextJustification(dc, 0, 0);
}

/// A printer draws text at an angle itself, so that its pages keep it as text: each segment in its font turned
/// by the angle, from its place on the turned baseline.
void draw_turned_segments(yvContext* context, win::HDC dc, const Line& line, int x, int y, const Angle& angle,
                          int16_t text_angle) {
    const int tenths = static_cast<int>(std::lround(text_angle * 10.0 / 64));
    win::UINT align = win::SetTextAlign(dc, win::TA_BASELINE);
    int mode = win::SetBkMode(dc, win::TRANSPARENT);
    for (const Segment& s : line.segments) {
        const win::LOGFONT* logical = font_logical(s.font);
        if (!logical || s.text.empty()) continue;
        // The layer turns counter-clockwise; angles here turn the other way, as the screen's y grows downwards.
        win::LOGFONT turned = *logical;
        turned.lfEscapement = turned.lfOrientation = -tenths;
        win::HFONT font = win::CreateFontIndirect(&turned);
        if (!font) continue;
        win::HGDIOBJ previous = win::SelectObject(dc, font);
        const int along_x = static_cast<int>(std::lround(s.x * angle.cos));
        const int along_y = static_cast<int>(std::lround(s.x * angle.sin));
        win::ExtTextOut(dc, x + along_x, y + along_y, 0, nullptr, s.text.data(), static_cast<win::UINT>(s.text.size()),
                        nullptr);
        win::SelectObject(dc, previous);
        win::DeleteObject(font);
    }
    win::SetBkMode(dc, mode);
    win::SetTextAlign(dc, align);
}

/// Turns the width x height line image at the top left of a one-bit bitmap `source_width` pixels wide into
/// `destination` about the turning point (gx, gy).
void rotate_bits(win::HBITMAP source, int source_width, int width, int height, win::HBITMAP destination, int dest_width,
                 int dest_height, const Angle& angle, int gx, int gy) {
    const int source_row = ((source_width + 15) / 16) * 2, dest_row = ((dest_width + 15) / 16) * 2;
    std::vector<uint8_t> from(static_cast<std::size_t>(source_row) * height),
        to(static_cast<std::size_t>(dest_row) * dest_height);
    win::GetBitmapBits(source, static_cast<win::LONG>(from.size()), from.data());
    win::GetBitmapBits(destination, static_cast<win::LONG>(to.size()), to.data());
    const int32_t c = static_cast<int32_t>(angle.cos * 256), s = static_cast<int32_t>(angle.sin * 256);
    for (int y = 0; y < dest_height; ++y)
        for (int x = 0; x < dest_width; ++x) {
            const int dx = x - gx, dy = y - gy;
            int sx, sy;
            if (angle.degrees == 90) sx = dy, sy = -dx;
            else if (angle.degrees == 180) sx = -dx, sy = -dy;
            else if (angle.degrees == 270) sx = -dy, sy = dx;
            else sx = (dx * c + dy * s) >> 8, sy = (dy * c - dx * s) >> 8;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            if (from[static_cast<std::size_t>(sy) * source_row + sx / 8] & (0x80 >> (sx % 8))) continue;
            to[static_cast<std::size_t>(y) * dest_row + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
        }
    win::SetBitmapBits(destination, static_cast<win::DWORD>(to.size()), to.data());
}

void transfer(win::HDC dc, int x, int y, int width, int height, win::HDC memory, const TransferRow& row) {
    const win::COLORREF text = win::GetTextColor(dc), back = win::GetBkColor(dc);
    auto colour = [&](Colour c) {
        return c == Colour::black ? black : c == Colour::white ? white : c == Colour::text ? text : back;
    };
    win::SetTextColor(dc, colour(row.text));
    win::SetBkColor(dc, colour(row.background));
    win::HBRUSH brush = 0;
    win::HGDIOBJ previous_brush = 0;
    if (row.brush != Colour::none) {
        brush = win::CreateSolidBrush(colour(row.brush));
        if (brush) previous_brush = win::SelectObject(dc, brush);
    }
    win::BitBlt(dc, x, y, width, height, memory, 0, 0, row.rop);
    if (brush) {
        win::SelectObject(dc, previous_brush);
        win::DeleteObject(brush);
    }
    win::SetTextColor(dc, text);
    win::SetBkColor(dc, back);
}

/// Draws through a one-bit image of the line, turned by the angle.
void draw_through_bitmap(yvContext* context, uiSurface* surface, const Line& line, int x, int y, const Angle& angle,
                         const TransferRow& row) {
    const int width = std::max(1, static_cast<int>(line.width)), height = std::max(1, line.height);
    graphics::Graphics* g = graphics::graphics_of(context);
    const bool shared = surface->kind == uiSurfaceView && g;
    win::HDC memory = shared ? graphics::memory_dc(context) : win::CreateCompatibleDC(surface->dc);
    if (!memory) return;
    // The layer's fonts do not turn, so the image is the line with a pixel to spare round it. A line that
    // fits the application's kept bitmap is drawn in that.
    const int bits_width = width + 2, bits_height = height + 2;
    const bool kept = g && bits_width <= kept_text_width && bits_height <= kept_text_height;
    if (kept && !g->text_bitmap) g->text_bitmap = win::CreateBitmap(kept_text_width, kept_text_height, 1, 1, nullptr);
    win::HBITMAP bits = kept ? g->text_bitmap : win::CreateBitmap(bits_width, bits_height, 1, 1, nullptr);
    const int stride_width = kept ? kept_text_width : bits_width;
    if (!bits) {
        if (!shared) win::DeleteDC(memory);
        return;
    }
    win::HGDIOBJ previous = win::SelectObject(memory, bits);
    win::PatBlt(memory, 0, 0, bits_width, bits_height, win::WHITENESS);
    win::SetTextColor(memory, black);
    int mode = win::SetBkMode(memory, win::TRANSPARENT);
    draw_segments(context, memory, line, 0, 0);
    win::SetBkMode(memory, mode);

    auto rot = [&](double dx, double dy) {
        return std::pair<double, double>(dx * angle.cos - dy * angle.sin, dy * angle.cos + dx * angle.sin);
    };
    if (angle.degrees == 0 && angle.sin == 0 && angle.cos == 1) {
        transfer(surface->dc, x, y - line.ascent, width, height, memory, row);
    } else {
        auto [ax, ay] = rot(0, -line.ascent);
        const double p1x = x + ax, p1y = y + ay;
        auto [bx, by] = rot(0, line.descent);
        const double p2x = x + bx, p2y = y + by;
        auto [cx, cy] = rot(line.width, 0);
        const double p3x = p1x + cx, p3y = p1y + cy;
        auto [dx, dy] = rot(0, line.height);
        const double p4x = p3x + dx, p4y = p3y + dy;
        const int left = static_cast<int>(std::floor(std::min({p1x, p2x, p3x, p4x})));
        const int top = static_cast<int>(std::floor(std::min({p1y, p2y, p3y, p4y})));
        const int right = static_cast<int>(std::ceil(std::max({p1x, p2x, p3x, p4x})));
        const int bottom = static_cast<int>(std::ceil(std::max({p1y, p2y, p3y, p4y})));
        const int box_width = std::max(1, right - left), box_height = std::max(1, bottom - top);
        win::HDC turned_dc = win::CreateCompatibleDC(memory);
        win::HBITMAP turned = win::CreateBitmap(box_width, box_height, 1, 1, nullptr);
        if (turned_dc && turned) {
            win::HGDIOBJ old = win::SelectObject(turned_dc, turned);
            win::PatBlt(turned_dc, 0, 0, box_width, box_height, win::WHITENESS);
            win::SelectObject(turned_dc, old);
            rotate_bits(bits, stride_width, width, height, turned, box_width, box_height, angle,
                        static_cast<int>(std::lround(p1x)) - left, static_cast<int>(std::lround(p1y)) - top);
            old = win::SelectObject(turned_dc, turned);
            transfer(surface->dc, left, top, box_width, box_height, turned_dc, row);
            win::SelectObject(turned_dc, old);
        }
        if (turned) win::DeleteObject(turned);
        if (turned_dc) win::DeleteDC(turned_dc);
    }
    win::SelectObject(memory, previous);
    if (!kept) win::DeleteObject(bits);
    if (!shared) win::DeleteDC(memory);
}

}  // namespace

extern "C" {

VIEWKIT_API uiStatus _UIOTX(yvContext* context, const char* text, int32_t length, uiFont* font, int16_t x, int16_t y,
                            int16_t width) {
    return _UIOTXC(context, &text, &length, &font, 1, x, y, width);
}

VIEWKIT_API uiStatus _UIOTXC(yvContext* context, const char* const* texts, const int32_t* lengths,
                             uiFont* const* fonts, uint16_t count, int16_t x, int16_t y, int16_t width) {
    uiSurface* surface = _UIGRGSU(context);
    if (count == 0 || !surface || !texts) return uiOk;
    // A run without a font is drawn in the context's font, or the system font when the context has none.
    uiFont* fallback = _UIGRGN(context);
    if (!fallback) fallback = standard_font(context, standard_system);
    std::vector<uiFont*> run_fonts(count, fallback);
    for (uint16_t r = 0; r < count; ++r)
        if (fonts && fonts[r]) run_fonts[r] = fonts[r];
    const bool right_to_left = _UIGRGE(context) == uiTextRightToLeft;
    Line line;
    uiStatus status = uiOk;
    const bool laid = lay_out(context, texts, lengths, run_fonts.data(), count, width, right_to_left, &line, &status);
    if (run_fonts[count - 1]) _UIGRSN(context, run_fonts[count - 1]);
    if (!laid) return status;

    const Angle angle = angle_of(_UIGRGL(context));
    const bool imagetext = image_text(context, run_fonts[0]);
    const TransferRow& row = transfer_table[function_position(_UIGRGT(context)) + (imagetext ? 8 : 0)];
    const bool straight = angle.degrees == 0 && angle.sin == 0 && angle.cos == 1;
    win::HDC dc = surface->dc;

    if (straight && surface->kind == uiSurfacePrinter) {
        int mode = win::SetBkMode(dc, imagetext ? win::OPAQUE : win::TRANSPARENT);
        draw_runs(context, dc, line, x, y);
        win::SetBkMode(dc, mode);
        return uiOk;
    }
    if (surface->kind == uiSurfacePrinter && !imagetext) {
        draw_turned_segments(context, dc, line, x, y, angle, _UIGRGL(context));
        return uiOk;
    }
    if (row.rop == 0) return uiOk;
    // Text in the foreground over what is there, or on its own background: straight to the surface. Where
    // the image is not black the operation mixes the text colour into the destination: that takes the image.
    const bool in_text_colour = row.rop == 0x00B8074A && row.brush == Colour::text && row.text == Colour::black;
    const bool on_background = row.rop == 0x00CC0020;
    if (straight && (in_text_colour || on_background)) {
        int mode = win::SetBkMode(dc, win::TRANSPARENT);
        if (on_background) {
            win::RECT box{x, y - line.ascent, x + line.width, y - line.ascent + line.height};
            win::ExtTextOut(dc, 0, 0, win::ETO_OPAQUE, &box, "", 0, nullptr);
        }
        draw_segments(context, dc, line, x, y - line.ascent);
        win::SetBkMode(dc, mode);
        return uiOk;
    }
    draw_through_bitmap(context, surface, line, x, y, angle, row);
    return uiOk;
}

VIEWKIT_API uiStatus _UIOTXS(yvContext* context, const char* text, int32_t length, int16_t x, int16_t y) {
    uiSurface* surface = _UIGRGSU(context);
    if (!surface || !text) return uiOk;
    uiFont* font = _UIGRGN(context);
    if (!font) font = standard_font(context, standard_system);
    if (!font) return uiOk;
    const Angle angle = angle_of(_UIGRGL(context));
    // The layer's fonts do not turn: text at an angle, like the not-equal function and image text, goes through
    // the compound drawer.
    if (angle.degrees != 0 || _UIGRGT(context) == uiFnEquivalent || image_text(context, font))
        return _UIOTXC(context, &text, &length, &font, 1, x, y, -1);
    win::HFONT handle = font_handle(context, font);
    if (!handle) return uiOk;
    win::HDC dc = surface->dc;
    int mode = win::SetBkMode(dc, win::TRANSPARENT);
    win::HGDIOBJ previous = win::SelectObject(dc, handle);
    win::UINT align = win::SetTextAlign(dc, win::TA_TOP);
    win::TEXTMETRIC tm{};
    win::GetTextMetrics(dc, &tm);
    std::string layer = layer_text(context, run_text(text, length), font_charset(context, font));
    win::ExtTextOut(dc, x, y - tm.tmAscent, 0, nullptr, layer.data(), static_cast<win::UINT>(layer.size()), nullptr);
    win::SetTextAlign(dc, align);
    win::SelectObject(dc, previous);
    win::SetBkMode(dc, mode);
    return uiOk;
}

}  // extern "C"
