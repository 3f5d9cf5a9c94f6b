// The setters and getters behind the key-table walkers, one per node type.
#include "key_table.h"

#include <cstring>

namespace defkit::serial::detail {
namespace {

// The longest text form of a mnemonic. The buffers are one byte larger and start zeroed, so the
// text in them stays terminated.
constexpr size_t mnemonic_bytes = 4;

// Makes a view onto the same bytes and copies nothing, so the result must not outlive the text.
// The const_cast is there because yvString has a non-const pointer. The length comes from text_of,
// which also handles the length -1.
yvString yv_text(const uiString& text) {
    std::string_view view = text_of(&text);
    return yvString{const_cast<char*>(text.text), static_cast<uint16_t>(view.size()), text.charset};
}

}  // namespace

// Each value arrives widened to 32 bits, and its kind says how many of them count and whether they
// are signed. For S16, both 0xFFFD and 0xFFFFFFFD are written as -3. A null result means failure;
// code is set by the colour case alone.
kazNode* write_value(const Walk& walk, kazNode* node, const char* key, NodeKind kind, uint32_t value, int& code) {
    yvContext* context = walk.context;
    switch (kind) {
        case NodeKind::Bool:
            return _KAZNSBO(context, node, key, value ? 1 : 0);
        case NodeKind::U8:
            return _KAZNSU1(context, node, key, static_cast<uint16_t>(value & 0xFF));
        case NodeKind::S8:
            // The narrowing to int8_t brings back the sign that read_value dropped: 0xFE becomes
            // -2, and widening it to int16_t keeps it so.
            return _KAZNSS1(context, node, key, static_cast<int16_t>(static_cast<int8_t>(value)));
        case NodeKind::U16:
            return _KAZNSU2(context, node, key, static_cast<uint16_t>(value));
        case NodeKind::U32:
            return _KAZNSU4(context, node, key, value);
        case NodeKind::S16:
            return _KAZNSS2(context, node, key, static_cast<int16_t>(value));
        case NodeKind::S32:
            return _KAZNSS4(context, node, key, static_cast<int32_t>(value));
        case NodeKind::Word:
            return _KAZNSUW(context, node, key, static_cast<uint16_t>(value));
        case NodeKind::SignedWord:
            return _KAZNSSW(context, node, key, static_cast<int16_t>(value));
        case NodeKind::EnumWord:
            return _KAZNSEW(context, node, key, static_cast<int16_t>(value));
        case NodeKind::MeasureH:
            return _KAZGNSH(context, node, key, static_cast<int16_t>(value));
        case NodeKind::MeasureV:
            return _KAZGNSV(context, node, key, static_cast<int16_t>(value));
        case NodeKind::PixelsH:
        // Unlike MeasureH and MeasureV, which go through the current unit, these are stored as
        // plain pixels whatever the unit is. The second member is the axis, 0 for horizontal and 1
        // for vertical.
        case NodeKind::PixelsV: {
            kazMeasure measure{kazUnitPixels, static_cast<uint8_t>(kind == NodeKind::PixelsV ? 1 : 0),
                               static_cast<int16_t>(value)};
            return _KAZNSL(context, node, key, &measure);
        }
        case NodeKind::LengthH:
        case NodeKind::LengthV: {
            const auto pixels = static_cast<int16_t>(value);
            const bool vertical = kind == NodeKind::LengthV;
            if (pixels >= 0)
                return vertical ? _KAZGNSV(context, node, key, pixels) : _KAZGNSH(context, node, key, pixels);
            // A negative length is no distance to be converted, so its number is kept and merely
            // labelled with the current unit: -2 is stored as -2 in every unit. read_value returns
            // it unconverted as well.
            uint8_t unit = kazUnitPixels;
            _KAZUKGS(context, &unit);
            kazMeasure measure{unit, static_cast<uint8_t>(vertical ? 1 : 0), pixels};
            return _KAZNSL(context, node, key, &measure);
        }
        case NodeKind::Color:
            code = _KAZUCSV(context, walk.colormap, static_cast<int32_t>(value), node, key);
            // The colour serialiser returns a status and not a node, so the node it made is looked
            // up afterwards.
            return code == 0 ? _KAZNFD(context, node, key) : nullptr;
        case NodeKind::Mnemonic: {
            char bytes[mnemonic_bytes + 1] = {};
            uint16_t charset = _KAZUDCS(context);
            size_t count = _YVCSCTS(context, value, bytes, charset, sizeof bytes);
            // The length handed on must not exceed the text bytes in the buffer, whatever count
            // the conversion reports.
            if (count > mnemonic_bytes) count = mnemonic_bytes;
            yvString text{bytes, static_cast<uint16_t>(count), charset};
            return _KAZNSS(context, node, key, &text);
        }
        case NodeKind::Chars:
        case NodeKind::String:
        case NodeKind::Font:
            // These kinds do not fit in 32 bits and go through write_text and write_font. Here
            // they end in null with code unchanged.
            break;
    }
    return nullptr;
}

kazNode* write_text(const Walk& walk, kazNode* node, const char* key, NodeKind kind, const uiString& text) {
    // text_of gives a length and no promise of a NUL, so a terminated copy is made. The temporary
    // lasts until the call has returned. The charset is not stored for this kind; read_text fills
    // it in again from the context.
    if (kind == NodeKind::Chars) return _KAZNSC(walk.context, node, key, std::string(text_of(&text)).c_str());
    yvString value = yv_text(text);
    return _KAZNSS(walk.context, node, key, &value);
}

kazNode* write_font(const Walk& walk, kazNode* node, const char* key, uiFont* font, int& code) {
    code = _KAZUNSV(walk.context, font, node, key);
    return code == 0 ? _KAZNFD(walk.context, node, key) : nullptr;
}

// The value means something only when the result is true, since the word kinds store into it even
// after a failed read. Signed numbers of 8 and 16 bits come back with the upper bits zero.
bool read_value(const Walk& walk, kazNode* node, const char* key, NodeKind kind, uint32_t& value) {
    yvContext* context = walk.context;
    uint16_t word = 0;
    int status = 1;
    switch (kind) {
        case NodeKind::Bool:
            status = _KAZNGBO(context, node, key, &word);
            break;
        case NodeKind::U8: {
            uint8_t byte = 0;
            if (_KAZNGU1(context, node, key, &byte) != 0) return false;
            value = byte;
            return true;
        }
        case NodeKind::S8: {
            int8_t byte = 0;
            if (_KAZNGS1(context, node, key, &byte) != 0) return false;
            // Going through uint8_t keeps the sign out of the upper bits: -2 becomes 254, which
            // write_value turns back into -2.
            value = static_cast<uint8_t>(byte);
            return true;
        }
        case NodeKind::U16:
            status = _KAZNGU2(context, node, key, &word);
            break;
        case NodeKind::U32:
            return _KAZNGU4(context, node, key, &value) == 0;
        case NodeKind::S16:
        case NodeKind::SignedWord: {
            int16_t signed_word = 0;
            status = kind == NodeKind::S16 ? _KAZNGS2(context, node, key, &signed_word)
                                           : _KAZNGSW(context, node, key, &signed_word);
            word = static_cast<uint16_t>(signed_word);
            break;
        }
        case NodeKind::S32: {
            int32_t wide = 0;
            if (_KAZNGS4(context, node, key, &wide) != 0) return false;
            value = static_cast<uint32_t>(wide);
            return true;
        }
        case NodeKind::Word:
            status = _KAZNGUW(context, node, key, &word);
            break;
        case NodeKind::EnumWord:
            status = _KAZNGEW(context, node, key, &word);
            break;
        case NodeKind::LengthH:
        case NodeKind::LengthV: {
            kazMeasure measure{};
            if (_KAZNGL(context, node, key, &measure) != 0 || measure.axis > 1) return false;
            // Negative lengths skip the conversion to pixels, matching write_value: -2 comes back
            // as 0xFFFE, the 16-bit pattern of -2. A number below INT16_MIN is refused because the
            // cast would change it.
            if (measure.value < 0) {
                if (measure.value < INT16_MIN) return false;
                value = static_cast<uint16_t>(static_cast<int16_t>(measure.value));
                return true;
            }
            int16_t pixels = 0;
            if (_KAZGNGD(context, node, key, &pixels) != 0) return false;
            value = static_cast<uint16_t>(pixels);
            return true;
        }
        case NodeKind::MeasureH:
        case NodeKind::MeasureV:
        case NodeKind::PixelsH:
        case NodeKind::PixelsV: {
            int16_t pixels = 0;
            if (_KAZGNGD(context, node, key, &pixels) != 0) return false;
            value = static_cast<uint16_t>(pixels);
            return true;
        }
        case NodeKind::Color: {
            // An absent key ends here, before the colour serialiser is asked to load from it.
            if (!_KAZNFD(context, node, key)) return false;
            int32_t cell = 0;
            if (_KAZUCLD(context, walk.colormap, &cell, node, key) != 0) return false;
            value = static_cast<uint32_t>(cell);
            return true;
        }
        case NodeKind::Mnemonic: {
            uint32_t length = 0;
            // A mnemonic may be stored as a text of at most four bytes or as a 32-bit number. The
            // text form is tried first; a longer text falls through to the type test below and
            // fails there.
            if (_KAZNGSL(context, node, key, &length) == 0 && length <= mnemonic_bytes) {
                char bytes[mnemonic_bytes + 1] = {};
                yvString text{bytes, 0, 0};
                if (_KAZNLS(context, node, key, mnemonic_bytes, &text) != 0) return false;
                uint32_t code = 0;
                // The charset is the one read along with the text. If the conversion stores
                // nothing, the mnemonic is 0.
                _YVCSSTC(context, bytes, text.charset, &code);
                value = code;
                return true;
            }
            return _KAZNTY(context, node, key) == kazTypeU32 && _KAZNGU4(context, node, key, &value) == 0;
        }
        case NodeKind::Chars:
        case NodeKind::String:
        case NodeKind::Font:
            return false;
    }
    // The kinds that read into a 16-bit word meet here; the others have returned by now.
    value = word;
    return status == 0;
}

// The caller has to tell two failures apart: false alone means that the text is missing or
// unreadable, and no_memory set as well means that the allocation failed. On success the caller
// owns the text, which comes from the allocator that client_memory selects.
bool read_text(const Walk& walk, kazNode* node, const char* key, NodeKind kind, uiString& text, bool& no_memory) {
    yvContext* context = walk.context;
    // For this combination the resource library allocates the copy itself. The other cases measure
    // the text, allocate a buffer and copy into it.
    if (kind == NodeKind::Chars && !walk.client_memory) {
        yvString copy{};
        if (_KAZNGCS(context, node, key, &copy) != 0) return false;
        text = uiString{copy.text, static_cast<int16_t>(copy.length), copy.charset};
        return true;
    }
    uint32_t length = 0;
    if (kind == NodeKind::Chars) {
        // the stored length counts the NUL
        if (_KAZNGCL(context, node, key, &length) != 0 || length == 0) return false;
        // From here on length means the same for both kinds, the bytes without the NUL: "hello" is
        // stored with 6 and goes on as 5.
        --length;
    } else if (_KAZNGSL(context, node, key, &length) != 0) {
        return false;
    }
    // The length is widened before one is added, so that where size_t has 64 bits the largest
    // 32-bit length does not wrap to 0. The extra byte is for the NUL.
    auto* buffer = static_cast<char*>(walk.client_memory ? _UIAPCAL(context, size_t(length) + 1)
                                                         : _KAZCAL(context, size_t(length) + 1));
    if (!buffer) {
        fail(context, kazNoMemory);
        no_memory = true;
        return false;
    }
    yvString read{buffer, 0, 0};
    int copied;
    if (kind == NodeKind::Chars) {
        uint32_t stored = 0;
        copied = _KAZNLC(context, node, key, length + 1, &stored, buffer);
        // A Chars value has no charset of its own, so the context's is used; a String gets its
        // charset from _KAZNLS.
        read.charset = _KAZUDCS(context);
    } else {
        copied = _KAZNLS(context, node, key, length, &read);
    }
    if (copied != 0) {  // a text that could not be copied leaves its bit clear
        // The buffer has to go back to the allocator it came from, so this test mirrors the one at
        // the allocation.
        if (walk.client_memory)
            _UIAPCFR(context, buffer);
        else
            _KAZCFR(context, buffer);
        return false;
    }
    buffer[length] = '\0';
    // The length member has 16 signed bits, and -1 means "measure it", so a large length is capped
    // and not allowed to turn negative: 40000 is reported as 32767, while the buffer still holds
    // the whole text.
    text = uiString{buffer, static_cast<int16_t>(length > 0x7FFF ? 0x7FFF : length), read.charset};
    return true;
}

bool read_font(const Walk& walk, kazNode* node, const char* key, uiFont*& font) {
    // As with colours, an absent key is settled by a search before the font loader runs.
    if (!_KAZNFD(walk.context, node, key)) return false;
    return _KAZUNLD(walk.context, &font, node, key) == 0;
}

}  // namespace defkit::serial::detail
