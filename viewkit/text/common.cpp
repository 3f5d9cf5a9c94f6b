// The text area's shared pieces: character sets, a font's device context, the bidirectional pieces, and the
// conversions and helpers that controls and menus use.
#include <algorithm>
#include <cstring>

#include <platform/lang/bidi.h>
#include <platform/lang/convert.h>

#include "../core/app.h"
#include "../core/strings.h"
#include "../fonts/font_objects.h"
#include "internal.h"

namespace viewkit::text {

const lang::Charset* charset_of(yvContext* context, uint16_t id) {
    if (id == 0) id = app_of(context) ? default_charset(context) : static_cast<uint16_t>(yvCharsetUtf8);
    return lang::find_charset(id);
}

std::string_view run_text(const char* text, int32_t length) {
    if (!text || length == 0) return {};
    return length < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(length));
}

uint16_t font_charset(yvContext* context, uiFont* font) {
    uint16_t id = font ? _UIFNGC(context, font) : 0;
    // The layer's faces draw every character; a font that reports Latin-1, which is what a face made without a
    // set of its own reports, draws the application's text in the application's set.
    if (id == 0xFFFF || id == 31 || !lang::find_charset(id)) id = 0;
    return id;
}

bool right_to_left_app(yvContext* context) {
    App* app = app_of(context);
    return app && (app->text_order == uiOrderRightToLeft || app->layout_order == uiOrderRightToLeft);
}

bool has_right_to_left(yvContext* context, std::string_view text, uint16_t charset) {
    // Plain ASCII, what most lines are, has no right-to-left character in any set.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;
    const lang::Charset* set = charset_of(context, charset);
    lang::BidiLayout layout;
    if (text.empty() || !set || !lang::bidi_layout(text, *set, false, &layout)) return false;
    return std::any_of(layout.levels.begin(), layout.levels.end(), [](uint8_t level) { return level & 1; });
}

FontDc::FontDc(yvContext* context, uiFont* font) : context_(context) {
    if (!font) return;
    uiFontSpec spec{};
    spec.mask = uiFnDevice;
    if (_UIFNG(context, font, &spec) != uiOk) return;
    if (spec.device) {
        SurfaceFacts facts;
        if (describe_surface(context, spec.device, &facts)) dc_ = facts.dc;
    }
    if (!dc_) {
        FontState* state = font_state(context);
        if (state && !state->screen_dc) state->screen_dc = win::GetDC(0);
        dc_ = state ? state->screen_dc : 0;
    }
    font_ = font_handle(context, font);
    if (!dc_ || !font_) return;
    charset_ = font_charset(context, font);
    previous_ = win::SelectObject(dc_, font_);
    win::GetTextMetrics(dc_, &metrics_);
}

FontDc::~FontDc() {
    if (dc_ && font_ && previous_) win::SelectObject(dc_, previous_);
}

win::SIZE FontDc::extent(std::string_view text) const {
    win::SIZE size{};
    if (!ok()) return size;
    std::string layer = layer_text(context_, text, charset_);
    win::GetTextExtentPoint(dc_, layer.data(), static_cast<int>(layer.size()), &size);
    if (text.empty()) size.cx = 0;
    return size;
}

namespace {

/// The pieces of one laid-out paragraph: stretches of visual positions whose characters read the same way and
/// belong to the same run (`run_of` gives each character's run), in visual order.
void visual_stretches(const lang::BidiLayout& layout, std::string_view text, const std::vector<uint16_t>& run_of,
                      const std::vector<uint16_t>& charsets, uiFont* const* fonts, std::vector<Piece>* out) {
    const std::size_t n = layout.levels.size();
    auto bytes_of = [&](uint32_t c) { return layout.offsets[c + 1] - layout.offsets[c]; };
    std::size_t visual_byte = 0;
    for (std::size_t v = 0; v < n;) {
        const uint32_t head = layout.visual_to_logical[v];
        const bool rtl = layout.levels[head] & 1;
        const uint16_t run = run_of[head];
        std::size_t end = v, size = 0;
        uint32_t first = head, last = head;
        while (end < n) {
            const uint32_t c = layout.visual_to_logical[end];
            if (static_cast<bool>(layout.levels[c] & 1) != rtl || run_of[c] != run) break;
            // Only neighbours in reading order: numbers inside a right-to-left stretch stand apart.
            const uint32_t previous = end > v ? layout.visual_to_logical[end - 1] : c;
            if (end > v && (rtl ? c + 1 != previous : previous + 1 != c)) break;
            first = std::min(first, c);
            last = std::max(last, c);
            size += bytes_of(c);
            ++end;
        }
        // The visual text holds each character once, in visual order, at the same byte sizes; a stretch of one
        // direction is a contiguous range of the run's characters.
        std::string logical(text.substr(layout.offsets[first], layout.offsets[last + 1] - layout.offsets[first]));
        out->push_back(
            Piece{layout.visual.substr(visual_byte, size), std::move(logical), charsets[run], fonts[run], rtl, run});
        visual_byte += size;
        v = end;
    }
}

}  // namespace

bool bidi_pieces(yvContext* context, const char* const* texts, const int32_t* lengths, uiFont* const* fonts,
                 uint16_t count, bool right_to_left, std::vector<Piece>* out) {
    out->clear();
    // The runs are laid out as one paragraph, so that a blank between two runs reads with its neighbours; runs in
    // sets of their own are laid out one by one.
    std::vector<uint16_t> charsets;
    for (uint16_t r = 0; r < count; ++r) charsets.push_back(font_charset(context, fonts[r]));
    const bool one_set = std::all_of(charsets.begin(), charsets.end(), [&](uint16_t c) { return c == charsets[0]; });
    auto set_for = [&](uint16_t charset) {
        const lang::Charset* set = charset_of(context, charset);
        return set ? set : &lang::utf8();
    };
    if (one_set && count > 1) {
        std::string joined;
        std::vector<std::size_t> starts;
        for (uint16_t r = 0; r < count; ++r) {
            starts.push_back(joined.size());
            joined.append(run_text(texts[r], lengths ? lengths[r] : -1));
        }
        lang::BidiLayout layout;
        if (!lang::bidi_layout(joined, *set_for(charsets[0]), right_to_left, &layout)) return false;
        std::vector<uint16_t> run_of;
        uint16_t run = 0;
        for (std::size_t c = 0; c + 1 < layout.offsets.size(); ++c) {
            while (run + 1 < count && layout.offsets[c] >= starts[run + 1]) ++run;
            run_of.push_back(run);
        }
        visual_stretches(layout, joined, run_of, charsets, fonts, out);
        // A run without characters still has its piece, where the run stands.
        for (uint16_t r = 0; r < count; ++r) {
            if (std::any_of(run_of.begin(), run_of.end(), [&](uint16_t x) { return x == r; })) continue;
            auto at = std::find_if(out->begin(), out->end(), [&](const Piece& p) { return p.run > r; });
            if (right_to_left) at = std::find_if(out->begin(), out->end(), [&](const Piece& p) { return p.run < r; });
            out->insert(at, Piece{std::string(), std::string(), charsets[r], fonts[r], right_to_left, r});
        }
        return true;
    }
    // One run at a time: each laid out alone, the runs then ordered as the characters of a line are.
    std::vector<Piece> logical;
    for (uint16_t r = 0; r < count; ++r) {
        std::string_view text = run_text(texts[r], lengths ? lengths[r] : -1);
        lang::BidiLayout layout;
        if (!lang::bidi_layout(text, *set_for(charsets[r]), right_to_left, &layout)) return false;
        if (layout.levels.empty()) {
            logical.push_back(Piece{std::string(), std::string(), charsets[r], fonts[r], right_to_left, r});
            continue;
        }
        std::vector<Piece> visual_pieces;
        visual_stretches(layout, text, std::vector<uint16_t>(layout.levels.size(), 0), {charsets[r]}, fonts + r,
                         &visual_pieces);
        // Back to the run's logical order of pieces, so that runs are ordered the same way as characters.
        if (right_to_left) std::reverse(visual_pieces.begin(), visual_pieces.end());
        for (Piece& p : visual_pieces) {
            p.run = r;
            logical.push_back(std::move(p));
        }
    }
    // Runs in visual order: stretches against the paragraph's direction are reversed, and the whole line too in a
    // right-to-left paragraph.
    std::size_t i = 0;
    while (i < logical.size()) {
        if (logical[i].right_to_left == right_to_left) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < logical.size() && logical[end].right_to_left != right_to_left) ++end;
        std::reverse(logical.begin() + static_cast<std::ptrdiff_t>(i),
                     logical.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    if (right_to_left) std::reverse(logical.begin(), logical.end());
    *out = std::move(logical);
    return true;
}

int32_t count_missing_returns(yvContext* context, const uiString& text, int32_t* out_length) {
    std::string_view s = run_text(text.text, text.length);
    if (out_length) *out_length = static_cast<int32_t>(s.size());
    const lang::Charset* set = charset_of(context, 0);
    int32_t missing = 0;
    bool after_return = false;
    for (std::size_t pos = 0; pos < s.size();) {
        std::size_t n = set ? set->char_length(s, pos) : 1;
        if (n == 0) break;
        bool single = n == 1;
        if (single && s[pos] == '\n' && !after_return) ++missing;
        after_return = single && s[pos] == '\r';
        pos += n;
    }
    return missing;
}

int to_windows_text(yvContext* context, const uiString& text, WindowsText* out, bool force_copy) {
    int32_t length = 0;
    int32_t missing = count_missing_returns(context, text, &length);
    out->charset = text.charset ? text.charset : default_charset(context);
    out->length = length + missing;
    if (missing == 0 && !force_copy) {
        out->text = text.text;
        return 0;
    }
    auto* copy = static_cast<char*>(_SYVMMAL(context, static_cast<std::size_t>(length + missing + 1)));
    if (!copy) return -1;
    std::string_view s = run_text(text.text, text.length);
    std::size_t at = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r') && missing > 0) copy[at++] = '\r';
        copy[at++] = s[i];
    }
    copy[at] = 0;
    out->text = copy;
    return 1;
}

uint32_t get_mnemonic(yvContext* context, const uiString& label) {
    std::string_view s = run_text(label.text, label.length);
    const lang::Charset* set = charset_of(context, label.charset);
    for (std::size_t pos = 0; pos < s.size();) {
        std::size_t n = set ? set->char_length(s, pos) : 1;
        if (n == 0) break;
        if (n == 1 && s[pos] == '&') {
            std::size_t next = pos + 1;
            if (next >= s.size()) return 0;
            std::size_t m = set ? set->char_length(s, next) : 1;
            if (m == 1) return static_cast<unsigned char>(s[next]);
            lang::Decoded d = set->decode(s.substr(next));
            return d.code;
        }
        pos += n;
    }
    return 0;
}

std::string strip_mnemonic(std::string_view label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&') {
            if (++i >= label.size()) break;
        }
        out.push_back(label[i]);
    }
    return out;
}

int32_t convert_case(yvContext* context, const char* text, int32_t length, uint16_t charset, char* buffer, int32_t size,
                     bool upper) {
    const lang::Charset* set = charset_of(context, charset);
    if (!set || !buffer || size <= 0 || !text) return 0;
    std::string_view s = run_text(text, length);
    std::string done = upper ? set->to_upper(s) : set->to_lower(s);
    // Whole characters only.
    std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(size), done.size());
    std::size_t at = 0;
    while (at < limit) {
        std::size_t n = set->char_length(done, at);
        if (n == 0 || at + n > limit) break;
        at += n;
    }
    std::memcpy(buffer, done.data(), at);
    return static_cast<int32_t>(at);
}

}  // namespace viewkit::text
