// Text measuring, caret maps and character-set arithmetic. Widths come from the window layer on the font's own
// device; character boundaries from the character set of the text.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include <platform/lang/bidi.h>
#include <viewkit/text.h>

#include "internal.h"

using namespace viewkit::text;

namespace {

// A run does not own its bytes: the view points into the caller's buffer, so that buffer must stay
// unchanged until the measurement returns.
struct Run {
    std::string_view text;
    uiFont* font;
};

// Missing arrays give an empty list, not an error. total_width and prefix_widths then succeed with
// nothing measured, while visual_line refuses an empty list.
std::vector<Run> runs_of(const char* const* texts, const int32_t* lengths, uiFont* const* fonts, uint16_t count) {
    std::vector<Run> runs;
    if (!texts || !fonts) return runs;
    runs.reserve(count);
    // Without a length array each text is taken up to its NUL, because run_text reads -1 that way.
    for (uint16_t r = 0; r < count; ++r) runs.push_back({run_text(texts[r], lengths ? lengths[r] : -1), fonts[r]});
    return runs;
}

/// Characters of a run in the set its font draws (one byte each when the set is unknown).
std::vector<std::size_t> char_offsets(yvContext* context, std::string_view text, uiFont* font) {
    // The boundaries follow the set of the font, not one named by the caller, so the same bytes
    // can split differently under another font.
    const lang::Charset* set = charset_of(context, font_charset(context, font));
    std::vector<std::size_t> offsets;
    for (std::size_t pos = 0; pos < text.size();) {
        offsets.push_back(pos);
        std::size_t n = set ? set->char_length(text, pos) : 1;
        // A length of 0 still advances by one byte, otherwise the loop would never end.
        pos += n ? n : 1;
    }
    return offsets;
}

/// The width of the runs in order; false when a font cannot be used.
bool total_width(yvContext* context, const std::vector<Run>& runs, int32_t* width, int32_t* height, int32_t* top) {
    *width = 0;
    if (height) *height = 0;
    if (top) *top = 0;
    // Widths add up, while height and top are extremes over the runs. Fonts of height 16 with
    // ascent 12 and height 20 with ascent 15 give height 20 and top -15. On false the outputs hold
    // only the runs measured so far, so callers must drop them.
    for (const Run& run : runs) {
        if (!run.font) return false;
        FontDc dc(context, run.font);
        if (!dc.ok()) return false;
        // The run is measured in one call, so pairs of characters inside it count as they are
        // drawn. Nothing is adjusted between one run and the next.
        win::SIZE size = dc.extent(run.text);
        *width += size.cx;
        if (height) *height = std::max<int32_t>(*height, dc.metrics().tmHeight);
        if (top) *top = std::min<int32_t>(*top, -dc.metrics().tmAscent);
    }
    return true;
}

/// Cumulative widths after each character, across the runs; false when a font cannot be used.
bool prefix_widths(yvContext* context, const std::vector<Run>& runs, std::vector<int32_t>* widths,
                   std::vector<int32_t>* offsets) {
    // Both bases carry the finished runs forward. If "ab" measures 10 and 18 and a following "c"
    // measures 7, the widths are 10, 18, 25 and the offsets 0, 1, 2.
    int32_t base = 0, byte_base = 0;
    for (const Run& run : runs) {
        FontDc dc(context, run.font);
        if (!dc.ok()) return false;
        std::vector<std::size_t> chars = char_offsets(context, run.text, run.font);
        // Each prefix is measured whole: a face's pairs and fractions make the sum of single characters drift
        // from where the characters are drawn.
        int32_t last = 0;
        for (std::size_t k = 0; k < chars.size(); ++k) {
            // The prefix ends where the next character begins, or at the end of the run for the
            // last one, so a multi-byte character is not cut.
            std::size_t end = k + 1 < chars.size() ? chars[k + 1] : run.text.size();
            last = dc.extent(run.text.substr(0, end)).cx;
            widths->push_back(base + last);
            // These are byte positions counted over all the runs, not character indexes; the two
            // differ as soon as a character takes more than one byte.
            if (offsets) offsets->push_back(byte_base + static_cast<int32_t>(chars[k]));
        }
        // After the loop `last` is the width of the whole run, or 0 for an empty run, which
        // therefore moves nothing.
        base += last;
        byte_base += static_cast<int32_t>(run.text.size());
    }
    return true;
}

// ---- right-to-left applications: widths, carets and maps in visual terms

struct VisualLine {
    // `edge` and `logical` are indexed by visual position, the other vectors by character in
    // reading order; mixing the two indexes is the easy mistake here. `visual` and `logical` are
    // inverses of each other. Two right-to-left letters of widths 5 and 7 have visual {1, 0},
    // logical {1, 0} and edge {7, 12}.
    std::vector<int32_t> edge;        // x after each visual position
    std::vector<uint32_t> visual;     // visual position of each character
    std::vector<uint32_t> logical;    // character at each visual position
    std::vector<bool> right_to_left;  // per character
    std::vector<uint8_t> classes;     // per character, for the caret corrections
    bool paragraph_right_to_left = false;
};

// Classes of characters for the caret corrections: left to right, right to left, and left-to-right characters
// (numbers) inside a right-to-left stretch of a left-to-right paragraph.
enum : uint8_t { class_left_to_right = 1, class_right_to_left = 2, class_number_in_right_to_left = 4 };

// Odd levels read right to left. An even level above 0 counts as a number only in a left-to-right
// paragraph: level 2 gives class 4 there, but class 1 in a right-to-left paragraph, where it is
// ordinary left-to-right text.
uint8_t class_of(uint8_t level, bool paragraph_right_to_left) {
    if (level & 1) return class_right_to_left;
    return level > 0 && !paragraph_right_to_left ? class_number_in_right_to_left : class_left_to_right;
}

/// Lays the runs out as one line; false when they are not in one set or a font cannot be used (`status`).
bool visual_line(yvContext* context, const std::vector<Run>& runs, uint16_t direction, VisualLine* line,
                 uiStatus* status) {
    *status = uiFailed;
    // False is not fatal for the callers: they go on with the plain left-to-right computation.
    if (runs.empty()) return false;
    const uint16_t set_id = font_charset(context, runs[0].font);
    std::string joined;
    std::vector<std::size_t> starts;
    for (const Run& run : runs) {
        // The runs are joined into one string and laid out with a single set, so a run in another
        // set would have its bytes split wrongly.
        if (font_charset(context, run.font) != set_id || !run.font) return false;
        starts.push_back(joined.size());
        joined.append(run.text);
    }
    const lang::Charset* set = charset_of(context, set_id);
    lang::BidiLayout layout;
    // Any direction other than uiTextRightToLeft makes a left-to-right paragraph.
    line->paragraph_right_to_left = direction == uiTextRightToLeft;
    if (!set || !lang::bidi_layout(joined, *set, line->paragraph_right_to_left, &layout)) return false;
    const std::size_t n = layout.levels.size();
    std::vector<std::size_t> run_of(n);
    // Characters come in reading order, so `r` only moves forward. The inner loop steps over empty
    // runs: "ab", "" and "c" start at 0, 2 and 2, and the character at byte 2 lands in the third
    // run.
    for (std::size_t c = 0, r = 0; c < n; ++c) {
        while (r + 1 < runs.size() && layout.offsets[c] >= starts[r + 1]) ++r;
        run_of[c] = r;
    }
    line->visual = layout.logical_to_visual;
    line->logical = layout.visual_to_logical;
    for (uint8_t level : layout.levels) {
        line->right_to_left.push_back(level & 1);
        line->classes.push_back(class_of(level, line->paragraph_right_to_left));
    }
    // Edges stretch by stretch of one run and one direction, each measured whole from the stretch's left edge:
    // a left-to-right stretch by the characters up to the position, a right-to-left one by the characters from
    // the position to the stretch's end in reading order.
    line->edge.assign(n, 0);
    // `x` is the left edge of the current stretch, and each pass of the loop consumes one stretch
    // in visual order.
    int32_t x = 0;
    for (std::size_t v = 0; v < n;) {
        const std::size_t run = run_of[line->logical[v]];
        const bool rtl = line->right_to_left[line->logical[v]];
        std::size_t end = v;
        // `first` and `last` are the lowest and highest character of the stretch in reading order.
        // In a right-to-left stretch the leftmost character is `last`, so both have to be tracked.
        uint32_t first = line->logical[v], last = first;
        // A stretch also ends where the next character is not the neighbour in reading order (numbers inside a
        // right-to-left stretch stand apart from the left-to-right text before it).
        auto continues = [&](std::size_t k) {
            const uint32_t c = line->logical[k], previous = line->logical[k - 1];
            // The run must match because one font measures the stretch, and the direction because
            // it decides which end is measured from. Going rightwards, characters count up by one
            // in a left-to-right stretch and down by one in a right-to-left one.
            return run_of[c] == run && line->right_to_left[c] == rtl && (rtl ? c + 1 == previous : previous + 1 == c);
        };
        // The `end == v` test admits the first character unasked. It also keeps `continues` from
        // reading position -1 when the stretch opens the line.
        while (end < n && (end == v || continues(end))) {
            first = std::min(first, line->logical[end]);
            last = std::max(last, line->logical[end]);
            ++end;
        }
        FontDc dc(context, runs[run].font);
        if (!dc.ok()) return false;
        const std::string_view text(joined);
        int32_t reached = x;
        for (std::size_t k = v; k < end; ++k) {
            const uint32_t c = line->logical[k];
            // The substring is always in reading order, also for right-to-left text. With letters
            // of widths 5 and 7, the leftmost position measures only the second letter and gets 7;
            // the next measures both and gets 12. `last + 1` can equal the character count, so
            // `offsets` needs an entry for the end of the text.
            const std::size_t from = rtl ? layout.offsets[c] : layout.offsets[first];
            const std::size_t to = rtl ? layout.offsets[last + 1] : layout.offsets[c + 1];
            reached = x + dc.extent(text.substr(from, to - from)).cx;
            line->edge[k] = reached;
        }
        // The last position of a stretch measures all of it in either direction, so `reached` is
        // now its right edge and the next stretch starts there.
        x = reached;
        v = end;
    }
    *status = uiOk;
    return true;
}

/// The x of each character as a caret sees it: the right edge of a left-to-right one, the left edge of a
/// right-to-left one.
/// Where a stretch of one direction ends, the caret after its last character stands where typing goes on: in a
/// left-to-right paragraph at the right edge of the right-to-left stretch (or, before a right-to-left character,
/// at the left edge of the numbers inside it), in a right-to-left paragraph at the left edge of the left-to-right
/// stretch.
void correct_direction_changes(const VisualLine& line, std::vector<int32_t>& widths) {
    const std::size_t n = widths.size();
    // The left edge of a position is the right edge of the one before it; position -1 stands for
    // the start of the line at 0.
    auto edge = [&](int64_t v) { return v < 0 ? 0 : line.edge[static_cast<std::size_t>(v)]; };
    // Both begin at 0, so a line that opens against the paragraph's direction already has the
    // start of its first stretch.
    std::size_t start = 0, numbers = 0;
    // The end of the line acts as one more character in the paragraph's direction, so a stretch
    // that closes the line is corrected like one in the middle.
    const uint8_t after_end = line.paragraph_right_to_left ? class_right_to_left : class_left_to_right;
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t here = line.classes[i], next = i + 1 < n ? line.classes[i + 1] : after_end;
        if (here == next) continue;
        if (!line.paragraph_right_to_left) {
            // Reading leaves the left-to-right text here, so the next character opens the stretch
            // whose right edge is needed later. Numbers inside that stretch do not move `start`.
            if (here == class_left_to_right) {
                start = i + 1;
            } else if (here == class_right_to_left && next == class_number_in_right_to_left) {
                numbers = i + 1;
            } else if (here == class_number_in_right_to_left && next == class_right_to_left) {
                // Numbers run left to right, so their first character is the leftmost, and the
                // edge before it is where the right-to-left text goes on.
                widths[i] = edge(int64_t(line.visual[numbers]) - 1);
            } else {
                // The first character of a right-to-left stretch is its rightmost. Take a
                // left-to-right letter of width 6 and then right-to-left ones of 5 and 7: the
                // edges are 6, 13, 18, and the last caret moves from 6 to 18.
                widths[i] = edge(line.visual[start]);
            }
        } else if (here == class_right_to_left) {
            start = i + 1;
        } else {
            // This mirrors the case above. In a right-to-left paragraph with a right-to-left
            // letter of width 5 and then left-to-right ones of 6 and 4, the edges are 6, 10, 15;
            // the caret after the last letter moves from 10 to 0.
            widths[i] = edge(int64_t(line.visual[start]) - 1);
            start = i + 1;
        }
    }
}

// The result is in reading order and need not increase. The direction corrections must come last,
// since they overwrite entries computed here.
std::vector<int32_t> visual_widths(const VisualLine& line) {
    std::vector<int32_t> out;
    for (std::size_t i = 0; i < line.visual.size(); ++i) {
        const uint32_t v = line.visual[i];
        out.push_back(line.right_to_left[i] ? (v ? line.edge[v - 1] : 0) : line.edge[v]);
    }
    correct_direction_changes(line, out);
    return out;
}

// Takes a visual position but answers with a character index in reading order; -1 means the edge
// of the line.
int32_t left_of(const VisualLine& line, uint32_t v) {
    return v == 0 ? -1 : static_cast<int32_t>(line.logical[v - 1]);
}
int32_t right_of(const VisualLine& line, uint32_t v) {
    return v + 1 >= line.logical.size() ? -1 : static_cast<int32_t>(line.logical[v + 1]);
}

// Counts each run with the set of its own font, so positions and indexes given by callers run on
// across the runs.
int32_t count_chars(yvContext* context, const std::vector<Run>& runs) {
    int32_t n = 0;
    for (const Run& run : runs) n += static_cast<int32_t>(char_offsets(context, run.text, run.font).size());
    return n;
}

// A caret position is a gap in reading order: 0 stands before the first character and n after the
// last, and both are valid. The outputs are the characters seen on either side of the caret, -1
// where there is none.
uiStatus caret_neighbours(yvContext* context, const std::vector<Run>& runs, uint16_t direction, int32_t position,
                          int32_t* left, int32_t* right) {
    int32_t n = count_chars(context, runs);
    if (position < 0 || position > n) return uiMissing;
    VisualLine line;
    uiStatus status = uiOk;
    if (n > 0 && right_to_left_app(context) && visual_line(context, runs, direction, &line, &status)) {
        // The caret belongs to the character before it in reading order; only position 0 has none
        // and uses the first character instead.
        const std::size_t c = position > 0 ? static_cast<std::size_t>(position - 1) : 0;
        const uint32_t v = line.visual[c];
        int32_t l, r;
        // After a right-to-left character the caret stands at its left edge, so that character is
        // on the right. For a left-to-right letter followed by two right-to-left ones, position 3
        // gives left 0 and right 2, and position 1 gives left 0 and right 2 as well.
        if (position > 0 && line.right_to_left[c]) {
            l = left_of(line, v), r = position - 1;
        } else if (position > 0) {
            l = position - 1, r = right_of(line, v);
        } else if (line.right_to_left[0]) {
            // Before the first character the sides swap: a right-to-left one has the caret at its
            // right edge and so lies to the left of it.
            l = 0, r = right_of(line, v);
        } else {
            l = left_of(line, v), r = 0;
        }
        if (left) *left = l;
        if (right) *right = r;
        return uiOk;
    }
    // Reached for empty text, for applications that are not right to left, and when the visual
    // layout fails. Position 0 yields -1 on the left by itself; the right side needs the test.
    if (left) *left = position - 1;
    if (right) *right = position == n ? -1 : position;
    return uiOk;
}

// Gives the caret positions on the left and right side of one character. For a right-to-left
// character the later position is on the left, so index 2 answers 3 and 2 instead of 2 and 3.
// Unlike a caret position, an index equal to the character count is refused.
uiStatus character_carets(yvContext* context, const std::vector<Run>& runs, uint16_t direction, int32_t index,
                          int32_t* before, int32_t* after) {
    int32_t n = count_chars(context, runs);
    if (index < 0 || index >= n) return uiMissing;
    VisualLine line;
    uiStatus status = uiOk;
    if (right_to_left_app(context) && visual_line(context, runs, direction, &line, &status) &&
        line.right_to_left[static_cast<std::size_t>(index)]) {
        if (before) *before = index + 1;
        if (after) *after = index;
        return uiOk;
    }
    if (before) *before = index;
    if (after) *after = index + 1;
    return uiOk;
}

// Each array given must hold one entry more than there are characters: entry 0 is the caret before
// the text, entry i + 1 the one after character i. The maps name the character to the left
// (`map_a`) and right (`map_b`) of each caret, by the same rules as caret_neighbours.
uiStatus visual_caret_maps(const VisualLine& line, int32_t* carets, int32_t* map_a, int32_t* map_b) {
    const std::size_t n = line.visual.size();
    std::vector<int32_t> widths = visual_widths(line);
    if (carets) {
        // A right-to-left paragraph starts at the right end of the line, which is the edge of the
        // last visual position.
        carets[0] = line.paragraph_right_to_left && n ? line.edge[n - 1] : 0;
        for (std::size_t i = 0; i < n; ++i) carets[i + 1] = widths[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t v = line.visual[i];
        if (map_a) map_a[i + 1] = line.right_to_left[i] ? left_of(line, v) : static_cast<int32_t>(i);
        if (map_b) map_b[i + 1] = line.right_to_left[i] ? static_cast<int32_t>(i) : right_of(line, v);
    }
    // Runs that hold no characters still have one caret, with nothing on either side; the lines
    // below would read `visual[0]`, which does not exist then.
    if (n == 0) {
        if (map_a) map_a[0] = -1;
        if (map_b) map_b[0] = -1;
        return uiOk;
    }
    const uint32_t first = line.visual[0];
    if (map_a) map_a[0] = line.right_to_left[0] ? 0 : left_of(line, first);
    if (map_b) map_b[0] = line.right_to_left[0] ? right_of(line, first) : 0;
    return uiOk;
}

uiStatus caret_maps(yvContext* context, const std::vector<Run>& runs, uint16_t direction, int32_t* carets,
                    int32_t* map_a, int32_t* map_b) {
    if (right_to_left_app(context)) {
        VisualLine line;
        uiStatus status = uiOk;
        if (visual_line(context, runs, direction, &line, &status)) return visual_caret_maps(line, carets, map_a, map_b);
    }
    // This path also serves right-to-left applications whose runs mix character sets, because each
    // run is measured by itself here and no common set is needed.
    std::vector<int32_t> widths, offsets;
    if (!prefix_widths(context, runs, &widths, &offsets)) return uiFailed;
    const std::size_t n = widths.size();
    if (carets) {
        carets[0] = 0;
        for (std::size_t i = 0; i < n; ++i) carets[i + 1] = widths[i];
    }
    // The two maps hold the same offsets, shifted by one entry. Three one-byte characters give -1,
    // 0, 1, 2 on the left and 0, 1, 2, -1 on the right; with two-byte characters the left map is
    // -1, 0, 2, 4.
    if (map_a) {
        map_a[0] = -1;
        for (std::size_t i = 0; i < n; ++i) map_a[i + 1] = offsets[i];
    }
    if (map_b) {
        for (std::size_t i = 0; i < n; ++i) map_b[i] = offsets[i];
        map_b[n] = -1;
    }
    return uiOk;
}

/// Runs a measurement; memory that runs out answers `out_of_memory` instead of an exception.
template <typename Result, typename Measure>
Result guarded(Result out_of_memory, Measure measure) {
    // Only exhausted memory becomes a result; other exceptions pass through. The vectors and
    // strings used in measuring allocate, so the work has to happen inside the callable.
    try {
        return measure();
    } catch (const std::bad_alloc&) {
        return out_of_memory;
    }
}

// Pins instead of wrapping: 70000 becomes 65535, where a bare cast would give 4464.
uint16_t clamp16(int32_t value) {
    return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, 0xFFFF));
}

}  // namespace

extern "C" {

// The parameters themselves serve as arrays of one element. They need to live only for this call,
// because nothing keeps their addresses.
VIEWKIT_API uint16_t _UITXMA(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t unused,
                             uint16_t direction) {
    return _UITXMC(context, &text, &length, &font, 1, unused, direction);
}

// The answer 0 is ambiguous: it stands for empty text, for a font that cannot be used and for
// memory that runs out.
VIEWKIT_API uint16_t _UITXMC(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
                             uint16_t count, uint16_t, uint16_t) {
    return guarded(uint16_t(0), [&]() -> uint16_t {
        int32_t width = 0;
        if (!total_width(context, runs_of(texts, lengths, fonts, count), &width, nullptr, nullptr)) return 0;
        return clamp16(width);
    });
}

VIEWKIT_API uiStatus _UITXME(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t, uint16_t,
                             int16_t width_override, uiTextRect* out_rect) {
    // An override of -1 means none. For text 40 wide and an override of 25, a right-to-left
    // application gets 40 and any other gets 25.
    return guarded(uiStatus(uiNoMemory), [&]() -> uiStatus {
        if (!out_rect) return uiMissing;
        int32_t width = 0, height = 0, top = 0;
        if (!total_width(context, runs_of(&text, &length, &font, 1), &width, &height, &top)) return uiFailed;
        out_rect->x = 0;
        // The top is the negated ascent, so the rectangle is relative to the baseline and its text
        // lies at negative y.
        out_rect->y = static_cast<int16_t>(top);
        // A right-to-left application measures through the compound text, where the override is only a minimum.
        if (width_override != -1)
            width = right_to_left_app(context) ? std::max<int32_t>(width, width_override) : width_override;
        // The field is 16 bits wide and signed, so a longer line stops at 32767 rather than
        // turning negative.
        out_rect->width = static_cast<int16_t>(std::min<int32_t>(width, 32767));
        out_rect->height = static_cast<int16_t>(height);
        return uiOk;
    });
}

VIEWKIT_API uiStatus _UITXMF(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
                             uint16_t count, uint16_t, uint16_t, int16_t minimum_width, uiTextRect* out_rect) {
    return guarded(uiStatus(uiNoMemory), [&]() -> uiStatus {
        // Stricter than the width-only call: a null text or font in the list fails instead of
        // being measured as empty. A count of 0 passes even without arrays and yields a rectangle
        // of zeros, widened by the minimum.
        if (!out_rect || (count && (!texts || !fonts))) return uiFailed;
        for (uint16_t r = 0; r < count; ++r)
            if (!texts[r] || !fonts[r]) return uiFailed;
        int32_t width = 0, height = 0, top = 0;
        if (!total_width(context, runs_of(texts, lengths, fonts, count), &width, &height, &top)) return uiFailed;
        // The width can only grow here, in any application: 40 with a minimum of 60 gives 60, and
        // with a minimum of 25 it stays 40.
        if (minimum_width != -1) width = std::max<int32_t>(width, minimum_width);
        *out_rect = uiTextRect{0, static_cast<int16_t>(top), static_cast<int16_t>(std::min<int32_t>(width, 32767)),
                               static_cast<int16_t>(height)};
        return uiOk;
    });
}

VIEWKIT_API uiStatus _UITXMB(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t unused,
                             uint16_t direction, int32_t* out_widths) {
    return _UITXMD(context, &text, &length, &font, 1, unused, direction, out_widths);
}

// `out_widths` needs one entry per character, without the leading caret that the map functions
// write. In a right-to-left application the entries are caret positions in reading order and may
// decrease.
VIEWKIT_API uiStatus _UITXMD(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
                             uint16_t count, uint16_t, uint16_t direction, int32_t* out_widths) {
    return guarded(uiStatus(uiNoMemory), [&]() -> uiStatus {
        if (right_to_left_app(context)) {
            VisualLine line;
            uiStatus status = uiOk;
            // A failed layout is not reported; the plain prefix widths below are tried first, and
            // only their failure reaches the caller.
            if (visual_line(context, runs_of(texts, lengths, fonts, count), direction, &line, &status)) {
                std::vector<int32_t> widths = visual_widths(line);
                if (out_widths && !widths.empty())
                    std::memcpy(out_widths, widths.data(), widths.size() * sizeof(int32_t));
                return uiOk;
            }
        }
        std::vector<int32_t> widths;
        if (!prefix_widths(context, runs_of(texts, lengths, fonts, count), &widths, nullptr)) return uiFailed;
        if (out_widths && !widths.empty()) std::memcpy(out_widths, widths.data(), widths.size() * sizeof(int32_t));
        return uiOk;
    });
}

// Each output array may be null; one that is given needs room for the character count plus one.
VIEWKIT_API uiStatus _UITXSA(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t,
                             uint16_t direction, int32_t* out_carets, int32_t* out_map_a, int32_t* out_map_b) {
    return guarded(uiStatus(uiNoMemory), [&]() -> uiStatus {
        return caret_maps(context, runs_of(&text, &length, &font, 1), direction, out_carets, out_map_a, out_map_b);
    });
}

// Character positions run on across the runs, so the arrays are sized by the total count plus one,
// not per run.
VIEWKIT_API uiStatus _UITXSB(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
                             uint16_t count, uint16_t, uint16_t direction, uint16_t, int32_t* out_carets,
                             int32_t* out_map_a, int32_t* out_map_b) {
    return guarded(uiStatus(uiNoMemory), [&]() -> uiStatus {
        return caret_maps(context, runs_of(texts, lengths, fonts, count), direction, out_carets, out_map_a, out_map_b);
    });
}

// `position` counts characters, not bytes, from 0 up to and including the character count;
// anything else answers uiMissing and leaves the outputs untouched.
VIEWKIT_API uiStatus _UITXSC(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t direction,
                             int32_t position, int32_t* out_left, int32_t* out_right) {
    return guarded(uiStatus(uiNoMemory), [&]() -> uiStatus {
        return caret_neighbours(context, runs_of(&text, &length, &font, 1), direction, position, out_left, out_right);
    });
}

VIEWKIT_API uiStatus _UITXSD(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
                             uint16_t count, uint16_t direction, int32_t position, int32_t* out_left,
                             int32_t* out_right) {
    return guarded(uiStatus(uiNoMemory), [&]() -> uiStatus {
        return caret_neighbours(context, runs_of(texts, lengths, fonts, count), direction, position, out_left,
                                out_right);
    });
}

VIEWKIT_API uiStatus _UITXSE(yvContext* context, const char* text, int32_t length, uiFont* font, uint16_t direction,
                             int32_t index, int32_t* out_before, int32_t* out_after) {
    return guarded(uiStatus(uiNoMemory), [&]() -> uiStatus {
        return character_carets(context, runs_of(&text, &length, &font, 1), direction, index, out_before, out_after);
    });
}

// `index` counts characters over all the runs together and must be below their total.
VIEWKIT_API uiStatus _UITXSM(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
                             uint16_t count, uint16_t direction, int32_t index, int32_t* out_before,
                             int32_t* out_after) {
    return guarded(uiStatus(uiNoMemory), [&]() -> uiStatus {
        return character_carets(context, runs_of(texts, lengths, fonts, count), direction, index, out_before,
                                out_after);
    });
}

// ---- character-set arithmetic

VIEWKIT_API int32_t _UITXCC(yvContext* context, const char* text, int32_t length, uint16_t charset) {
    if (!text) return 0;
    std::string_view s = run_text(text, length);
    const lang::Charset* set = charset_of(context, charset);
    // With an unknown set each byte counts as one character, as in char_offsets.
    return set ? static_cast<int32_t>(set->count_chars(s)) : static_cast<int32_t>(s.size());
}

// Gives the byte length of the first n characters of a NUL-terminated text. The set is looked at
// first, so with an unknown set the answer is n, one byte per character, even for a null text.
VIEWKIT_API int32_t _UITXSZ(yvContext* context, const char* text, uint16_t charset, int32_t n) {
    const lang::Charset* set = charset_of(context, charset);
    if (!set) return n;
    if (!text || n <= 0) return 0;
    return static_cast<int32_t>(set->prefix_bytes(std::string_view(text), static_cast<std::size_t>(n)));
}

VIEWKIT_API int32_t _UITXNC(yvContext* context, const char* text, uint16_t charset) {
    return _UITXSZ(context, text, charset, 1);
}

VIEWKIT_API uint16_t _UITXMS(yvContext* context, uint16_t charset) {
    const lang::Charset* set = charset_of(context, charset);
    // An unknown set is assumed to need up to two bytes per character, so buffers sized by this
    // answer are not too small for double-byte text.
    return set ? static_cast<uint16_t>(set->max_char_length()) : 2;
}

VIEWKIT_API uiStatus _UITXCH(yvContext* context, const char* text, uint16_t charset, int32_t count, const char** out) {
    const lang::Charset* set = charset_of(context, charset);
    if (!out || !set || !text) return uiFailed;
    std::string_view s(text);
    // A negative count becomes the byte length, which is the most characters the text can have.
    // `out` must then hold that many entries: three two-byte characters fill six, the last three
    // pointing at the terminator.
    if (count < 0) count = static_cast<int32_t>(s.size());
    std::size_t pos = 0;
    for (int32_t i = 0; i < count; ++i) {
        out[i] = text + pos;
        std::size_t n = set->char_length(s, pos);
        pos += n;  // at the end every further entry points at the terminator
    }
    return uiOk;
}

VIEWKIT_API uint16_t _UITXCZ(yvContext* context, uint32_t code, uint16_t charset) {
    if (!charset_of(context, charset)) return 1;
    // The code is the character's bytes packed into one number, so its size follows from the
    // magnitude: 0x41 takes one byte, 0x8140 two and 0xE282AC three. The set only has to be known;
    // whether the code is valid in it is not checked here.
    return code < 0x100 ? 1 : code < 0x10000 ? 2 : code <= 0xFFFFFF ? 3 : 4;
}

// Returns the number of bytes written, or 0 with the buffer untouched. No terminator is added, so
// the caller has to use the returned length.
VIEWKIT_API uint16_t _UITXPC(yvContext* context, char* buffer, uint16_t size, uint16_t charset, uint32_t code) {
    const lang::Charset* set = charset_of(context, charset);
    if (!set || !buffer) return 0;
    std::string bytes = lang::Charset::encode(code);
    // A character that does not fit is refused whole, since part of its bytes would be no
    // character at all.
    if (bytes.size() > size) return 0;
    // Only a whole character of the set is written.
    lang::Decoded decoded = set->decode(bytes);
    // The length test rejects a code whose first bytes already form a valid character and leave
    // others over; those bytes would read back as more than one character.
    if (!decoded.valid || decoded.length != bytes.size()) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<uint16_t>(bytes.size());
}

}  // extern "C"
