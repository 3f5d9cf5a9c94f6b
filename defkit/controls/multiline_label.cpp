// The multi-line label: the text is split into words when it (or the delimiters) change, and the words are laid
// out into runs (a word, or a piece of a word split to fit) whenever the size, the font or a layout setting
// changes. Texts are stepped a character at a time as UTF-8, so a split never cuts a character.
#include <defkit/multiline_label.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "controls/counted_string.h"
#include "controls/create_in.h"
#include "controls/view_font.h"
#include "frame.h"

namespace defkit::controls {
namespace {

// What ends a word. `lay_out` acts on two of the values: after `newline` it closes the line, and
// after `delimiter` it sets the next word without a gap. `split` marks the one-character words of
// character wrapping.
enum class Break : uint8_t { spaces = 0, newline = 1, delimiter = 2, split = 3 };

/// A word of the label: bytes [offset, offset + length) of the text.
struct Word {
    // Byte positions in `Label::text`, so the words go stale as soon as that text is replaced. A
    // length of 0 is allowed: it stands for a newline or an empty line that takes up a line but
    // draws nothing.
    int32_t offset, length;
    // Stays 0 after splitting until `measure` fills it in; `lay_out` must not run between the two.
    int32_t width;
    // White space before the word, counted in characters. A newline in front of the word restarts
    // the count, so after one it is the indentation of the new line.
    uint16_t leading_spaces;
    Break kind;
};

/// A word, or a piece of it, as placed on a line.
struct Run {
    int32_t word;  // index of the word the run comes from
    // Counted from the start of the label's text, not of the word, as `draw` and `bytes_that_fit`
    // expect.
    int32_t offset, length;
    int32_t width;
    // The top left corner within the canvas. `draw` adds the ascent to y to reach the baseline,
    // and the scroll position is not part of either value.
    int32_t x, y;
    // When a word is split, its first part keeps false here and the parts after it get true. The
    // flag stops `lay_out` from putting the word's leading gap before a later part, and makes
    // `answer_geometry` pass over it.
    bool piece;  // a rest of a word split to fit
};

/// A growing array in client memory (the instance record lives there too, so it holds no owning C++ types).
template <typename T>
struct Array {
    // Moved as raw bytes when the array grows, so T must be trivially copyable, and a pointer to
    // an element does not outlive the next `reserve`.
    T* items;
    int32_t count, capacity;
};

// Makes room for `wanted` elements in total, not for that many more, and leaves `count` to the
// caller. Capacity at least doubles and starts at 8, so adding one at a time rarely reallocates:
// with 8 in use, asking for 9 gives 16. When the allocation answers null, the array keeps its
// pointer and capacity and false is returned.
template <typename T>
bool reserve(yvContext* context, Array<T>& array, int32_t wanted) {
    if (wanted <= array.capacity) return true;
    int32_t capacity = std::max(wanted, std::max(array.capacity * 2, 8));
    void* grown = _UIAPCRL(context, array.items, sizeof(T) * static_cast<size_t>(capacity));
    if (!grown) return false;
    array.items = static_cast<T*>(grown);
    array.capacity = capacity;
    return true;
}

// Clears the array after freeing it, so releasing it a second time does nothing and it can be
// filled again.
template <typename T>
void release_array(yvContext* context, Array<T>& array) {
    if (array.items) _UIAPCFR(context, array.items);
    array = {};
}

// The state of one label. It is derived in a fixed order: `text` and `delimiters` give `words`,
// the font gives the widths and measures, and those with the inner size give `runs`, `lines` and
// `content_width`. A change at one stage calls for the later ones to be redone.
struct Label {
    uiString text;
    uiString delimiters;
    Array<Word> words;
    Array<Run> runs;
    uint16_t alignment;
    // Pixel measures from the last `measure`. They serve as divisors in the scroll bar and size
    // calculations, so they must not be 0.
    int16_t line_spacing, ascent, space_width, average_width;
    uint16_t innerspace;
    int32_t lines;
    // The right edge of the longest line plus one inner space; it gives the horizontal bar its
    // range when nothing wraps.
    int32_t content_width;
    // The bars are not the label's to free: it notes them on a scroll notice and detaches them
    // when the view is destroyed.
    uiView* vertical_bar;
    uiView* horizontal_bar;
    uint16_t compress, wrap, forcewrap;
};

// Taken out of the mask both when generic attributes are set and when they are unset, so a caller
// cannot change these on a label.
constexpr uint32_t unsettable_bits = 0x1FE0 | uiVwHighlightFocus;
// A change to one of these asks for the view to be drawn again. The font among them also calls for
// new measures and a new layout, which `set_method` does separately.
constexpr uint32_t redraw_bits = uiVwFgColor | uiVwBgColor | uiVwBgPattern | uiVwFont | uiVwDeviceAttribute;
constexpr const char* default_delimiters = "-";
constexpr uint16_t default_delimiters_charset = 1;
// Told to the horizontal bar as both total and visible part while the text wraps, so the bar shows
// everything in view and has nowhere to scroll.
constexpr int16_t wide_scroll_range = 100;

uiView* create_method(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus set_method(yvContext*, uiView*, void*, const uiViewAttrs*);
uiStatus get_method(yvContext*, uiView*, void*, uiViewAttrs*);
uiStatus unset_method(yvContext*, uiViewAttrs*);
uiStatus event_method(yvContext*, uiView*, void*, uiEvent*);
int init_method(yvContext*, uiViewClass*) {
    return 0;
}

// The release slot has no work to do: what a label owns is given back by `release`, which is
// handed to `create_view` and `pass_on` instead.
const ClassSpec label_class{
    .name = "mlabel",
    .methods = uiVcRelease | uiVcCreate | uiVcSet | uiVcGet | uiVcUnset | uiVcEvent | uiVcScrolling | uiVcContainment,
    .release = init_method,
    .create = create_method,
    .set = set_method,
    .get = get_method,
    .unset = unset_method,
    .event = event_method,
    .scrolls_horizontally = 1,
    .scrolls_vertically = 1,
    .containment = 0,
};

Label* label_of(yvContext* context, uiView* view) {
    return instance_of<Label>(context, view, label_class);
}

// ---- characters

bool is_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

/// Where the characters of a NUL-terminated text start, in the text's character set as the toolkit steps it.
/// `known` is false for a set the toolkit does not know, whose text is then stepped a byte at a time.
class Characters {
  public:
    // Begins with every byte marked as a start, which is the byte-at-a-time stepping that an
    // unknown set falls back to. The extra last entry stands for the end of the text, so even an
    // empty text has a valid table.
    Characters(yvContext* context, std::string_view text, uint16_t charset) : starts_(text.size() + 1, true) {
        if (text.empty()) return;
        // One pointer per byte is enough room, as a character takes at least one byte.
        std::vector<const char*> at(text.size());
        known_ = _UITXCH(context, text.data(), charset, static_cast<int32_t>(text.size()), at.data()) == uiOk;
        if (!known_) return;
        std::fill(starts_.begin(), starts_.end() - 1, false);
        size_t walked = 0;
        for (const char* p : at) {
            walked = static_cast<size_t>(p - text.data());
            if (walked >= text.size()) break;
            starts_[walked] = true;
        }
        // A NUL inside the text ends the toolkit's walk: what follows it counts a byte a character.
        for (size_t i = walked; i < text.size(); ++i) starts_[i] = true;
    }
    bool known() const { return known_; }
    /// The byte length of the character that starts at `at` (at least 1, never past the end).
    int32_t length(int32_t at) const {
        // Starting from 1 guarantees that a loop stepping by this length moves on. For "é"
        // followed by "a" in UTF-8 the marks are true, false, true, so the length at 0 is 2 and at
        // 2 it is 1.
        int32_t n = 1;
        while (static_cast<size_t>(at + n) < starts_.size() - 1 && !starts_[static_cast<size_t>(at + n)]) ++n;
        return n;
    }

  private:
    std::vector<bool> starts_;
    bool known_ = true;
};

/// The label's text and delimiters stepped in the label's character set.
struct Stepping {
    // Both are stepped in the character set of the text, because `is_delimiter` compares their
    // characters byte for byte. The tables describe the strings as they were on construction and
    // must not be used after either one changes.
    Characters text, delimiters;
    Stepping(yvContext* context, const Label& label)
        : text(context, string_view(label.text), label.text.charset),
          delimiters(context, string_view(label.delimiters), label.text.charset) {}
};

// Compares whole characters, so a delimiter cannot match a byte in the middle of a longer
// character. With no delimiters the answer is false and words end at white space alone.
bool is_delimiter(const Label& label, const Stepping& steps, std::string_view text, int32_t at, int32_t length) {
    std::string_view delimiters = string_view(label.delimiters);
    std::string_view character = text.substr(at, length);
    for (size_t i = 0; i < delimiters.size();) {
        int32_t n = steps.delimiters.length(static_cast<int32_t>(i));
        if (delimiters.substr(i, n) == character) return true;
        i += n;
    }
    return false;
}

// ---- splitting into words

bool add_word(yvContext* context, Label& label, const Word& word) {
    if (!reserve(context, label.words, label.words.count + 1)) return false;
    label.words.items[label.words.count++] = word;
    return true;
}

// Makes each character a word of its own, spaces included, which is why `lay_out` adds no gaps in
// this mode. "a\nb" becomes a word at 0, an empty newline word at 1 and a word at 2.
bool split_characters(yvContext* context, Label& label, const Stepping& steps, std::string_view text) {
    for (int32_t at = 0; at < static_cast<int32_t>(text.size());) {
        int32_t n = steps.text.length(at);
        Word word{at, n, 0, 0, Break::split};
        // Length 0 keeps the newline from being measured or drawn, while `at` still steps over its
        // byte.
        if (text[at] == '\n') word = {at, 0, 0, 0, Break::newline};
        if (!add_word(context, label, word)) return false;
        at += n;
    }
    return true;
}

// Splits at white space and after delimiters. In "a b\n\nc" the word "a" is followed by "b" with
// one leading space; the first newline turns the kind of "b" into `newline`, the second is counted
// as an empty line, and an empty word is added for it just before "c".
bool split_words(yvContext* context, Label& label, const Stepping& steps, std::string_view text) {
    const auto size = static_cast<int32_t>(text.size());
    int32_t at = 0;
    uint16_t spaces = 0;
    int32_t empty_lines = 0;  // newlines after the first in a run of spaces: empty lines, if a word follows
    auto skip_spaces = [&](Word* previous) {
        spaces = 0;
        while (at < size && is_space(static_cast<unsigned char>(text[at]))) {
            // With no word before it, at the start of the text, a newline falls to the next branch
            // and counts as a space.
            if (text[at] == '\n' && previous) {
                // A newline ends the word before it; each further one makes an empty line.
                if (previous->kind == Break::newline) ++empty_lines;
                previous->kind = Break::newline;
                // Spaces before a newline are dropped, so they do not indent the word on the next
                // line.
                spaces = 0;
            } else if (text[at] != '\r') {
                // Stops at 65535 instead of wrapping round to 0. A carriage return is not counted,
                // so the line ending "\r\n" adds no space.
                spaces = static_cast<uint16_t>(std::min<int>(spaces + 1, std::numeric_limits<uint16_t>::max()));
            }
            ++at;
        }
        return true;
    };
    if (!skip_spaces(nullptr)) return false;
    while (at < size) {
        for (; empty_lines > 0; --empty_lines)
            if (!add_word(context, label, Word{at, 0, 0, 0, Break::newline})) return false;
        Word word{at, 0, 0, spaces, Break::spaces};
        while (at < size && !is_space(static_cast<unsigned char>(text[at]))) {
            int32_t n = steps.text.length(at);
            bool delimiter = is_delimiter(label, steps, text, at, n);
            at += n;
            if (delimiter) {
                // The delimiter stays at the end of the word it closes: "well-known" gives "well-"
                // with 5 bytes and then "known", with no gap between them if they share a line.
                word.kind = Break::delimiter;
                break;
            }
        }
        word.length = at - word.offset;
        if (!add_word(context, label, word)) return false;
        // Taken from the array after the word is added, since adding may have moved it.
        // `skip_spaces` changes the kind through this pointer, and nothing is added while it is in
        // use.
        Word* last = &label.words.items[label.words.count - 1];
        if (last->kind == Break::delimiter) {
            spaces = 0;
            // Spaces right after a delimiter make the break an ordinary one.
            if (at < size && is_space(static_cast<unsigned char>(text[at])))
                last->kind = Break::spaces;
            else
                continue;
        }
        if (!skip_spaces(last)) return false;
    }
    return true;
}

/// 0, wgFailed for a character set the toolkit does not know (the text is then left without words), or
/// wgNoMemory.
uint16_t split(yvContext* context, Label& label) {
    // Only the count is reset, so the memory serves the next split. The new words have width 0, so
    // `measure` and then `lay_out` must follow, also after a failure: running out of memory leaves
    // the words added so far.
    label.words.count = 0;
    std::string_view text = string_view(label.text);
    const Stepping steps(context, label);
    if (!steps.text.known()) return wgFailed;
    bool done = label.wrap == wgmlWrapCharacters ? split_characters(context, label, steps, text)
                                                 : split_words(context, label, steps, text);
    return done ? wgOk : wgNoMemory;
}

// ---- measuring

int32_t text_width(yvContext* context, uiFont* font, std::string_view text) {
    // An empty text is 0 wide without asking the toolkit; newline words rely on this.
    if (text.empty()) return 0;
    return _UITXMA(context, text.data(), static_cast<int32_t>(text.size()), font, 0, uiTextLeftToRight);
}

uiFont* font_of(yvContext* context, uiView* view) {
    return view_font(context, view);
}

// Takes the font's measures and the width of each word. Call it after a split or a font change and
// before `lay_out`; the words must belong to the text now held.
void measure(yvContext* context, uiView* view, Label& label) {
    uiFont* font = font_of(context, view);
    FontMeasures measures = measure_font(context, font);
    label.line_spacing = measures.line_spacing;
    label.ascent = measures.ascent;
    label.average_width = measures.average_width;
    // At least 1, because scroll positions are divided by it.
    label.space_width = static_cast<int16_t>(std::max(text_width(context, font, " "), 1));
    std::string_view text = string_view(label.text);
    for (int32_t i = 0; i < label.words.count; ++i) {
        Word& word = label.words.items[i];
        word.width = text_width(context, font, text.substr(word.offset, word.length));
    }
}

// ---- layout

struct InnerSize {
    int16_t width = 0, height = 0;
};

InnerSize inner_size(yvContext* context, uiView* view) {
    uiViewAttrs a{};
    a.mask = uiVwInnerSize;
    // A view whose size cannot be read counts as 0 by 0. With wrapping on, `lay_out` then finds
    // that nothing fits and gives each word its own line, without trying to split it.
    if (_UIVWG(context, view, &a) != uiOk) return {};
    return {a.innerwd, a.innerht};
}

/// How many bytes of the word's text, bytes [offset, offset + length) of the label's, fit in `room` pixels: at
/// least one character.
int32_t bytes_that_fit(yvContext* context, uiFont* font, const Characters& steps, std::string_view label_text,
                       int32_t offset, int32_t length, int32_t room) {
    std::string_view text = label_text.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
    int32_t characters = 0;
    // `steps` covers the whole label text, so positions in it are `offset + at`, not `at` alone.
    for (int32_t at = 0; at < length; at += steps.length(offset + at)) ++characters;
    if (characters == 0) return 0;
    // The toolkit measures one width per character as it counts them; a byte each is room for any count.
    auto* widths = static_cast<int32_t*>(_UIAPCAL(context, sizeof(int32_t) * text.size()));
    // One character is taken even if it is too wide or the widths cannot be had. Without that,
    // `lay_out` would split off 0 bytes again and again and not end.
    int32_t fitting = 1;
    if (widths) {
        // An entry the toolkit does not fill in stays larger than any room, so it cannot count as
        // fitting.
        std::fill(widths, widths + text.size(), std::numeric_limits<int32_t>::max());
        if (_UITXMB(context, text.data(), static_cast<int32_t>(text.size()), font, 0, uiTextLeftToRight, widths) ==
            uiOk)
            while (fitting < characters && widths[fitting] <= room) ++fitting;
        _UIAPCFR(context, widths);
    }
    int32_t bytes = 0;
    for (int32_t i = 0; i < fitting; ++i) bytes += steps.length(offset + bytes);
    return bytes;
}

void update_scroll_bars(yvContext* context, uiView* view, Label& label);

// Places the words from left to right and starts a new line when one would pass the right margin.
// With an inner space of 2, a space width of 4, a right margin of 98 and words 30, 40 and 30 wide,
// the first two run from 2 to 32 and from 36 to 76; the third would end at 110, so it opens the
// next line at 2. It needs a `measure` that matches the current words and font.
uint16_t lay_out(yvContext* context, uiView* view, Label& label) {
    const InnerSize inner = inner_size(context, view);
    const int32_t space = label.innerspace;
    const int32_t right = inner.width - space;
    uiFont* font = font_of(context, view);
    std::string_view text = string_view(label.text);
    // Characters are stepped only when words may be cut, so without forced wrapping an empty text
    // is enough and the walk over the label is saved.
    const Characters steps(context, label.forcewrap ? text : std::string_view(), label.text.charset);
    label.runs.count = 0;
    label.lines = 0;
    label.content_width = 0;
    int32_t x = space, y = space;
    int32_t line_start = 0;  // the first run of the current line
    bool line_has_runs = false;
    // True at the start so that the first word keeps its indentation, as a word after a real
    // newline does. A line begun by wrapping sets it to false and starts flush with the margin.
    bool after_newline = true;
    Break previous = Break::spaces;

    // Relies on the last run being the rightmost of its line, so `content_width` is raised from
    // that run alone.
    auto end_line = [&] {
        if (line_has_runs) {
            const Run& last = label.runs.items[label.runs.count - 1];
            label.content_width = std::max(label.content_width, last.x + last.width);
        }
        x = space;
        y += label.line_spacing;
        ++label.lines;
        line_start = label.runs.count;
        line_has_runs = false;
    };

    for (int32_t i = 0; i < label.words.count; ++i) {
        const Word& word = label.words.items[i];
        Run run{i, word.offset, word.length, word.width, 0, 0, false};
        Break kind = word.kind;
        // Goes round again for the same word when it moves to the next line or when a part has
        // been cut off. Both cases make progress: the first leaves an empty line, on which it
        // cannot happen again, and the second leaves a shorter run.
        for (;;) {
            if (label.wrap != wgmlWrapCharacters && !run.piece) {
                if (!line_has_runs && after_newline)
                    x += label.compress ? 0 : word.leading_spaces * label.space_width;
                else if (line_has_runs && previous != Break::delimiter)
                    x += label.compress ? label.space_width : word.leading_spaces * label.space_width;
            }
            run.x = x;
            run.y = y;
            // Without wrapping everything fits by definition, so only a newline ends a line.
            const bool fits = label.wrap == wgmlWrapNone || run.x + run.width <= right;
            if (!fits && line_has_runs) {
                end_line();
                after_newline = false;
                continue;  // the same run starts the next line, with no gap before it
            }
            // Reached with the run alone on its line. It is cut only if it is wider than a full
            // line, not if just its indentation pushes it over. The test for positive room keeps a
            // view narrower than its margins from being cut into single characters.
            if (!fits && label.forcewrap && run.width > right - space && right - space > 0 && run.length > 0) {
                // For ten characters of 6 pixels each, an inner space of 2 and a right margin of
                // 26, the room is 24: four characters go on the first line, four on the second and
                // the last two on the third.
                int32_t bytes = bytes_that_fit(context, font, steps, text, run.offset, run.length, right - run.x);
                if (bytes < run.length) {
                    Run first = run;
                    first.length = bytes;
                    first.width = text_width(context, font, text.substr(first.offset, bytes));
                    if (!reserve(context, label.runs, label.runs.count + 1)) return wgNoMemory;
                    label.runs.items[label.runs.count++] = first;
                    line_has_runs = true;
                    end_line();
                    after_newline = false;
                    run.offset += bytes;
                    run.length -= bytes;
                    // The rest is measured afresh, since the width of the word covers the part
                    // already placed.
                    run.width = text_width(context, font, text.substr(run.offset, run.length));
                    run.piece = true;
                    continue;
                }
            }
            if (!reserve(context, label.runs, label.runs.count + 1)) return wgNoMemory;
            label.runs.items[label.runs.count++] = run;
            line_has_runs = true;
            x = run.x + run.width;
            break;
        }
        previous = kind;
        after_newline = kind == Break::newline;
        // The word goes on its line first and the line ends after it, so a newline at the very end
        // of the text adds no further empty line.
        if (kind == Break::newline) end_line();
    }
    if (line_has_runs) end_line();
    (void)line_start;

    label.content_width += space;
    if (label.runs.count > 0 && label.alignment != wgmlAlignLeft) {
        int32_t width = right;
        // Text wider than the view is aligned within its own width, which keeps the shift from
        // going negative and pushing lines off to the left.
        if (label.wrap == wgmlWrapNone && label.content_width > width) width = label.content_width;
        for (int32_t first = 0; first < label.runs.count;) {
            int32_t last = first;
            while (last + 1 < label.runs.count && label.runs.items[last + 1].y == label.runs.items[first].y) ++last;
            const Run& end = label.runs.items[last];
            // The whole line moves by the space left after its last run: with a width of 98 and a
            // line ending at 76 that is 22, or 11 when centred.
            int32_t shift = width - (end.x + end.width);
            if (label.alignment == wgmlAlignCentre) shift /= 2;
            for (int32_t i = first; i <= last; ++i) label.runs.items[i].x += shift;
            first = last + 1;
        }
    }
    // An empty label still counts as one line, which `update_scroll_bars` needs as a valid upper
    // bound for its visible lines.
    label.lines = std::max<int32_t>(label.lines, 1);
    update_scroll_bars(context, view, label);
    return wgOk;
}

// ---- scroll bars

void tell_bar(yvContext* context, uiView* bar, int32_t first, int32_t visible, int32_t total) {
    uiScrollValues values{};
    values.mask = uiSvValue | uiSvThumbSize | uiSvRange | uiSvLineIncrement | uiSvPageIncrement;
    values.value = static_cast<int16_t>(first);
    values.thumbsize = static_cast<int16_t>(visible);
    values.minimum = 0;
    values.maximum = static_cast<int16_t>(std::min<int32_t>(total, std::numeric_limits<int16_t>::max()));
    values.lineincrement = 1;
    values.pageincrement = static_cast<int16_t>(visible);
    _UIVWSRS(context, bar, &values);
    _UIVWSRN(context, bar);
}

// Scrolls by moving the canvas: scrolling down or right makes y or x negative. Both are set
// together, so a caller changing one must pass the current value of the other.
void set_canvas(yvContext* context, uiView* view, int32_t x, int32_t y) {
    uiViewAttrs a{};
    a.mask = uiVwCanvas;
    a.canvasx = static_cast<int16_t>(x);
    a.canvasy = static_cast<int16_t>(y);
    _UIVRS(context, view, &a, nullptr);
}

// Turns the canvas offset into steps and pulls it back if the text has become too short for it.
// With 15 pixels a line, a height of 50 and an offset of -30, the first line is 2 and 3 are
// visible; if there are 4 lines, the first becomes 1 and the offset -15.
void update_scroll_bars(yvContext* context, uiView* view, Label& label) {
    if (!label.vertical_bar && !label.horizontal_bar) return;
    const InnerSize inner = inner_size(context, view);
    uiViewAttrs canvas{};
    canvas.mask = uiVwCanvas;
    _UIVWG(context, view, &canvas);
    if (label.vertical_bar) {
        int32_t visible = std::clamp<int32_t>(inner.height / label.line_spacing, 1, label.lines);
        int32_t first = -(canvas.canvasy / label.line_spacing);
        if (first + visible > label.lines) {
            first = label.lines - visible;
            set_canvas(context, view, canvas.canvasx, -(label.line_spacing * first));
            // Kept in step because the horizontal part below passes this y on, and the old value
            // would undo the correction.
            canvas.canvasy = static_cast<int16_t>(-(label.line_spacing * first));
        }
        tell_bar(context, label.vertical_bar, first, visible, label.lines);
    }
    if (label.horizontal_bar) {
        int32_t total = wide_scroll_range, visible = wide_scroll_range, first = 0;
        if (label.wrap == wgmlWrapNone) {
            // Rounded up so that a partly filled last step can be reached: 101 pixels at 4 a step
            // make 26.
            total = (label.content_width + label.space_width - 1) / label.space_width;
            visible = std::min<int32_t>(inner.width / label.space_width, total);
            first = -(canvas.canvasx / label.space_width);
            if (first + visible > total) {
                first = std::max(total - visible, 0);
                set_canvas(context, view, -(label.space_width * first), canvas.canvasy);
            }
        }
        tell_bar(context, label.horizontal_bar, first, visible, total);
    }
}

// ---- attributes

uint16_t set_text(yvContext* context, uiString& target, const uiString& source) {
    clear_string(context, target);
    return static_cast<uint16_t>(copy_string(context, target, source));
}

/// The first failure is answered, but the words and their layout always follow the texts the label holds, so that
/// nothing is drawn from a text that has gone.
uint16_t apply(yvContext* context, uiView* view, Label& label, const wgmlAttrs& a) {
    bool resplit = false, relayout = false, texts_kept = true;
    uint16_t result = wgOk;
    auto first_failure = [&result](uint16_t code) {
        if (result == wgOk) result = code;
    };
    if (a.mask & wgmlAlignment) label.alignment = a.alignment, relayout = true;
    if (a.mask & wgmlLabel) {
        first_failure(set_text(context, label.text, a.label));
        // No other failure can have been recorded by now, so the result tells whether the text was
        // copied. If it was not, the delimiters and the size are left as they are.
        texts_kept = result == wgOk;
        resplit = true;
    }
    if ((a.mask & wgmlDelimiters) && texts_kept) {
        first_failure(set_text(context, label.delimiters, a.delimiters));
        texts_kept = result == wgOk;
        resplit = true;
    }
    if (a.mask & wgmlCompress) label.compress = a.compress, relayout = true;
    // A new wrap mode lays the words out again; they are split by it when the text is next set.
    if (a.mask & wgmlWrap) label.wrap = a.wrap, relayout = true;
    if (a.mask & wgmlInnerSpace) label.innerspace = a.innerspace, relayout = true;
    if (a.mask & wgmlForceWrap) label.forcewrap = a.forcewrap, relayout = true;
    // The size is given in average characters and in lines and turned into pixels: 20 characters
    // at an average of 7 make 140. The side not asked for keeps its present inner size.
    if ((a.mask & (wgmlCharWidth | wgmlLineHeight)) && texts_kept) {
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        InnerSize inner = inner_size(context, view);
        size.innerwd = a.mask & wgmlCharWidth ? static_cast<int16_t>(a.cwidth * label.average_width) : inner.width;
        size.innerht = a.mask & wgmlLineHeight ? static_cast<int16_t>(a.cheight * label.line_spacing) : inner.height;
        first_failure(static_cast<uint16_t>(_UIVRS(context, view, &size, nullptr)));
        relayout = true;
    }
    if (resplit) {
        // A text that could not be copied leaves no words; a character set the toolkit does not know leaves the
        // text without words too (1).
        if (texts_kept)
            first_failure(split(context, label));
        else
            label.words.count = 0;
        // Runs after a failed split too, so that whatever words remain have widths before they are
        // laid out.
        measure(context, view, label);
    }
    if (resplit || relayout) {
        first_failure(lay_out(context, view, label));
        _UIVWAD(context, view, nullptr);
    }
    return result;
}

// Fills in only the fields the mask asks for. The strings are copies that belong to the caller,
// who gives them back with `_WGMLF`; whatever the string fields held before is overwritten, not
// freed.
uint16_t fill(yvContext* context, uiView* view, const Label& label, wgmlAttrs& a) {
    const InnerSize inner = inner_size(context, view);
    if (a.mask & wgmlAlignment) a.alignment = label.alignment;
    if (a.mask & wgmlCharWidth)
        a.cwidth = static_cast<uint16_t>(std::max(inner.width, int16_t{0}) / label.average_width);
    if (a.mask & wgmlLineHeight) a.cheight = static_cast<uint16_t>(std::max(inner.height / label.line_spacing, 1));
    if (a.mask & wgmlCompress) a.compress = label.compress;
    if (a.mask & wgmlWrap) a.wrap = label.wrap;
    if (a.mask & wgmlInnerSpace) a.innerspace = label.innerspace;
    if (a.mask & wgmlForceWrap) a.forcewrap = label.forcewrap;
    // Both strings are emptied before either is copied. If the first copy fails, the second field
    // is then not left with an old pointer that `free_attributes` would go on to clear.
    if (a.mask & wgmlLabel) a.label = {};
    if (a.mask & wgmlDelimiters) a.delimiters = {};
    if ((a.mask & wgmlLabel) && copy_string(context, a.label, label.text) != 0) return wgStrNoMemory;
    if ((a.mask & wgmlDelimiters) && copy_string(context, a.delimiters, label.delimiters) != 0) return wgStrNoMemory;
    return wgOk;
}

// Goes by the mask, so it must be the same one the record was filled with.
void free_attributes(yvContext* context, wgmlAttrs& a) {
    if (a.mask & wgmlLabel) clear_string(context, a.label);
    if (a.mask & wgmlDelimiters) clear_string(context, a.delimiters);
}

// ---- class methods

void release(yvContext* context, Label& label) {
    clear_string(context, label.text);
    clear_string(context, label.delimiters);
    release_array(context, label.words);
    release_array(context, label.runs);
}

int setup(yvContext* context, uiView* view, Label& label, wgmlAttrs* attributes, const uiViewAttrs*, uint16_t) {
    label.alignment = wgmlAlignLeft;
    label.compress = 1;
    label.wrap = wgmlWrapWords;
    label.line_spacing = label.average_width = label.space_width = 1;
    // Comes before the attributes are applied, because a size given in characters or lines is
    // multiplied by these measures.
    measure(context, view, label);
    // Asks whether delimiters were given, not whether they are empty: a caller who sets an empty
    // string gets a label that breaks only at white space.
    if (!attributes || !(attributes->mask & wgmlDelimiters)) {
        uiString dash{default_delimiters, uiLengthMeasured, default_delimiters_charset};
        if (copy_string(context, label.delimiters, dash) != 0) return wgFailed;
    }
    if (attributes) apply(context, view, label, *attributes);  // its result does not fail the creation
    return wgOk;
}

// Works on a copy of the caller's attributes. The values set here replace the caller's own, since
// their mask bits are forced on; the canvas starts at 0, 0, so a new label is not scrolled.
uiView* create_method(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                      void* attributes, uint16_t kind) {
    static const uiViewAttrs none{};
    uiViewAttrs copy = generic ? *generic : none;
    copy.mask |= uiVwClearDamage | uiVwCanvasMovable | uiVwEnabled | uiVwCanvas | uiVwNavigable | uiVwTabStop |
                 uiVwGroup | uiVwMnemonic | uiVwHighlightFocus;
    copy.cleardamage = copy.canvasmovable = copy.enabled = 1;
    copy.canvasx = copy.canvasy = 0;
    copy.navigable = copy.tabstop = copy.group = 0;
    copy.mnemonic = 0;
    copy.highlightfocus = 0;
    return create_view<Label, wgmlAttrs>(context, view_class, parent, &copy, static_cast<wgmlAttrs*>(attributes), kind,
                                         setup, release);
}

uiStatus set_method(yvContext* context, uiView* view, void* instance, const uiViewAttrs* generic) {
    uiViewAttrs copy = *generic;
    // The baseline is worked out in `get_method` from the font and the margins, so it cannot be
    // set.
    copy.mask &= ~(unsettable_bits | uiVwBaseline);
    uiStatus code = _UIVRS(context, view, &copy, nullptr);
    auto* label = static_cast<Label*>(instance);
    if (code != uiOk || !label) return code;
    if (generic->mask & redraw_bits) _UIVWAD(context, view, nullptr);
    // The split does not depend on the font, so the words stay and only their widths and places
    // are redone.
    if (generic->mask & uiVwFont) {
        measure(context, view, *label);
        lay_out(context, view, *label);
    }
    return code;
}

// Adds the baseline to what the toolkit answers: half the difference between outer and inner
// height, then the ascent and the inner space. Heights of 40 and 30, an ascent of 11 and an inner
// space of 2 give 5 + 11 + 2 = 18.
uiStatus get_method(yvContext* context, uiView* view, void* instance, uiViewAttrs* attributes) {
    uiStatus code = _UIVRG(context, view, attributes);
    auto* label = static_cast<Label*>(instance);
    if (code == uiOk && label && (attributes->mask & uiVwBaseline)) {
        uiViewAttrs sizes{};
        sizes.mask = uiVwInnerSize | uiVwOuterSize;
        _UIVRG(context, view, &sizes);
        attributes->baseline =
            static_cast<int16_t>((sizes.outerht - sizes.innerht) / 2 + label->ascent + label->innerspace);
    }
    return code;
}

uiStatus unset_method(yvContext* context, uiViewAttrs* attributes) {
    _UIVRU(context, attributes);
    attributes->mask &= ~unsettable_bits;
    return uiOk;
}

// Answers from the runs as last laid out; nothing is laid out for the width in the request, so the
// height is that of the present lines. Subtracting the leftmost x takes out the shift of centred
// or right-aligned text. With an inner space of 2, a leftmost x of 2 and a widest run of 40, the
// first answer is 42.
void answer_geometry(const Label& label, uiViewGeometry& geometry) {
    const int32_t space = label.innerspace;
    int32_t widest = 0, rightmost = 0, leftmost = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < label.runs.count; ++i) {
        const Run& run = label.runs.items[i];
        if (run.piece) continue;
        widest = std::max(widest, run.width);
        rightmost = std::max(rightmost, run.x + run.width);
        leftmost = std::min(leftmost, run.x);
    }
    if (leftmost == std::numeric_limits<int32_t>::max()) leftmost = space;  // no words: only the margins count
    auto clamp16 = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, 0, 0x7FFF)); };
    geometry.answer[0] = clamp16(widest + 2 * space - leftmost);
    geometry.answer[1] = clamp16(label.line_spacing + space);
    geometry.answer[2] =
        clamp16(std::max<int32_t>(std::max<int32_t>(geometry.width, rightmost) + 2 * space - leftmost, space));
    int32_t height = label.line_spacing + space;
    if (label.runs.count > 0) height = label.runs.items[label.runs.count - 1].y + label.line_spacing + space;
    geometry.answer[3] = clamp16(height);
}

// Draws from byte positions in the current text, which is why `apply` lays out again after each
// change of text. Runs outside the area to be redrawn are skipped.
void draw(yvContext* context, uiView* view, const Label& label) {
    std::string_view text = string_view(label.text);
    for (int32_t i = 0; i < label.runs.count; ++i) {
        const Run& run = label.runs.items[i];
        if (run.length == 0) continue;
        uiViewRect box{static_cast<int16_t>(run.x), static_cast<int16_t>(run.y), static_cast<int16_t>(run.width),
                       label.line_spacing};
        if (!_UIVWRD(context, view, &box)) continue;
        _UIOTXS(context, text.data() + run.offset, run.length, box.x, static_cast<int16_t>(run.y + label.ascent));
    }
}

uiStatus event_method(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    auto* label = static_cast<Label*>(instance);
    if (!label || !event) return uiOk;
    switch (event->op) {
        case uiOpViewCreated:
            return pass_on(context, view, label, event, release);
        case uiOpViewDestroy:
            // Done before the event is passed on, because `release` goes along with it and the
            // label must not be used afterwards.
            detach_bar(context, label->vertical_bar);
            detach_bar(context, label->horizontal_bar);
            return pass_on(context, view, label, event, release);
        case uiOpGeometryRequest:
            if (auto* geometry = static_cast<uiViewGeometry*>(event->data.request.record))
                answer_geometry(*label, *geometry);
            return pass_on(context, view, label, event, release);
        case uiOpExpose:
            draw(context, view, *label);
            return uiOk;
        case uiOpResize:
            // Splitting sets the widths back to 0, so the measuring has to come after it and
            // before the layout.
            if (label->forcewrap && label->wrap != wgmlWrapCharacters) split(context, *label);
            measure(context, view, *label);
            lay_out(context, view, *label);
            _UIVWAD(context, view, nullptr);
            return uiOk;
        case uiOpScrollNotice1:
            // The bar has to be noted first, so that the update can tell it the range and
            // position.
            keep_scroll_bar(*event, label->horizontal_bar, label->vertical_bar);
            update_scroll_bars(context, view, *label);
            return uiOk;
        case uiOpScrollNotice2: {
            uiViewAttrs canvas{};
            canvas.mask = uiVwCanvas;
            _UIVWG(context, view, &canvas);
            if (event->data.scroll.horizontal)
                set_canvas(context, view, -(event->data.scroll.value * label->space_width), canvas.canvasy);
            else
                set_canvas(context, view, canvas.canvasx, -(event->data.scroll.value * label->line_spacing));
            return uiOk;
        }
        default:
            // Client events go on to `pass_on`; other events not handled above end here as done.
            if (event->op >= uiOpClient) return pass_on(context, view, label, event, release);
            return uiOk;
    }
}

// ---- resources

constexpr Key<wgmlAttrs> label_keys[] = {
    {"alignment", NodeKind::EnumWord, wgmlAlignment, &wgmlAttrs::alignment},
    {"label", NodeKind::String, wgmlLabel, &wgmlAttrs::label},
    {"delimiters", NodeKind::String, wgmlDelimiters, &wgmlAttrs::delimiters},
    {"cwidth", NodeKind::EnumWord, wgmlCharWidth, &wgmlAttrs::cwidth},
    {"cheight", NodeKind::EnumWord, wgmlLineHeight, &wgmlAttrs::cheight},
    {"compress", NodeKind::Bool, wgmlCompress, &wgmlAttrs::compress},
    {"wrap", NodeKind::EnumWord, wgmlWrap, &wgmlAttrs::wrap},
    {"innerspace", NodeKind::Word, wgmlInnerSpace, &wgmlAttrs::innerspace},
    {"forcewrap", NodeKind::Bool, wgmlForceWrap, &wgmlAttrs::forcewrap},
};

/// Older files keep "wrap" as a flag.
int load_wrap_flag(yvContext* context, wgmlAttrs& attributes, kazNode* attrs) {
    if (attributes.mask & wgmlWrap) return wgOk;
    uint16_t flag = 0;
    if (_KAZNTY(context, attrs, "wrap") == kazTypeBool && _KAZNGBO(context, attrs, "wrap", &flag) == 0) {
        attributes.wrap = flag ? wgmlWrapWords : wgmlWrapNone;
        attributes.mask |= wgmlWrap;
    }
    return wgOk;
}

uiView* create_for_load(yvContext* context, uiView* parent, uiViewAttrs* generic, wgmlAttrs* attributes);
uint16_t get_for_save(yvContext* context, uiView* view, wgmlAttrs* attributes);
void free_for_load(yvContext* context, wgmlAttrs* attributes) {
    if (attributes) free_attributes(context, *attributes);
}

uiViewClass* view_class(yvContext* context) {
    return find_or_create_class(context, label_class);
}

// Joins the key table to the calls that create, read and free a label's attributes. Saving covers
// every attribute, and the strings `get_for_save` copies are given back through `free_for_load`.
const Family<wgmlAttrs> label_family{
    .spec = label_class,
    .view_class = view_class,
    .keys = label_keys,
    .save_mask = wgmlAll,
    .create = create_for_load,
    .get = get_for_save,
    .free = free_for_load,
    .ops_mask = kazOpSaveView | kazOpSaveAttrs | kazOpLoadView | kazOpLoadAttrs | kazOpRecordSize | kazOpFreeAttrs,
    .load_more = load_wrap_flag,
};

}  // namespace
}  // namespace defkit::controls

using namespace defkit::controls;

DEFKIT_API uint16_t _WGMLSU(yvContext* context) {
    return start_up(context, label_class);
}

DEFKIT_API uiViewClass* _WGMLVC(yvContext* context) {
    return view_class(context);
}

// The attributes may be null: `setup` then leaves the label without text, wrapping by words and
// with the default delimiter.
DEFKIT_API uiView* _WGMLC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgmlAttrs* attributes) {
    return create_in(context, _WGMLVC(context), parent, generic, attributes);
}

// Fails if no label record is found for the view. Otherwise it answers the first failure, but
// attributes that could be applied stay applied.
DEFKIT_API uint16_t _WGMLS(yvContext* context, uiView* view, wgmlAttrs* attributes) {
    Label* label = label_of(context, view);
    if (!label || !attributes) return wgFailed;
    return apply(context, view, *label, *attributes);
}

DEFKIT_API uint16_t _WGMLG(yvContext* context, uiView* view, wgmlAttrs* attributes) {
    Label* label = label_of(context, view);
    if (!label || !attributes) return wgFailed;
    return fill(context, view, *label, *attributes);
}

DEFKIT_API void _WGMLF(yvContext* context, wgmlAttrs* attributes) {
    if (attributes) free_attributes(context, *attributes);
}

DEFKIT_API void _WGMLU(yvContext*, wgmlAttrs*) {}

namespace defkit::controls {
namespace {
uiView* create_for_load(yvContext* context, uiView* parent, uiViewAttrs* generic, wgmlAttrs* attributes) {
    return _WGMLC(context, parent, generic, attributes);
}
uint16_t get_for_save(yvContext* context, uiView* view, wgmlAttrs* attributes) {
    return _WGMLG(context, view, attributes);
}
}  // namespace
}  // namespace defkit::controls

DEFKIT_API int _WGMLRSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_view(context, label_family, view, node, name);
}

DEFKIT_API int _WGMLRSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    return save_attrs(context, label_family, *static_cast<const wgmlAttrs*>(attributes), node, name);
}

DEFKIT_API int _WGMLRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_view(context, label_family, view, parent, node, name);
}

DEFKIT_API int _WGMLRLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    return load_attrs(context, label_family, *static_cast<wgmlAttrs*>(attributes), node, name);
}

DEFKIT_API int _WGMLREG(yvContext* context) {
    const kazClassOps ops{0, _WGMLRSV, _WGMLRSA, _WGMLRLV, nullptr, _WGMLRLA, 0, nullptr};
    return register_family<label_family>(context, ops);
}
