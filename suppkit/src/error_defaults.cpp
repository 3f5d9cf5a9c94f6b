// The callbacks a facility gets when its definition brings none: the packed form (little-endian: facility, code,
// count, then per parameter its length, bytes and character set), the library's own messages, and a formatter
// that fills a message template's @ marks with the parameters.
#include "decimal.h"
#include "error_stack.h"
#include "heap.h"
#include "little_endian.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace suppkit::errors {
namespace {

// Supplies the behaviour of facilities that bring no callbacks of their own. The packer flattens a
// record into bytes, and the unpacker rebuilds it with heap copies that the freer later releases,
// so these three must agree on layout and ownership. The formatter asks the facility's lookup for
// a template, or builds one from name and code, and lets expand copy it into an Output, which
// tracks the room left and the character set of each stretch.
constexpr std::size_t packed_head = 6;              // facility, code, count
constexpr std::size_t parameter_overhead = 4;       // length and character set around each parameter's bytes
constexpr std::size_t max_parameter_mark = 0xFFFF;  // beyond any parameter count
constexpr char missing_message[] = ": (no message)";

struct LibraryMessage {
    std::uint16_t code;
    std::string_view text;
};

constexpr std::array library_messages{
    LibraryMessage{yvErrCodeInvalidArgument, "invalid argument"},
    LibraryMessage{yvErrCodeOutOfMemory, "out of memory"},
    LibraryMessage{yvErrCodeOutOfRange, "out of range"},
    LibraryMessage{yvErrCodeUnregistered, "unregistered error @1-@2"},
};

/// Writes into the caller's buffer and records where each character set's stretch begins and ends.
class Output {
  public:
    Output(char* buffer, std::size_t size, yvRun* runs, std::size_t max_runs, std::uint16_t charset)
        : buffer_(buffer), size_(size), runs_(runs), max_runs_(runs ? max_runs : 0), charset_(charset) {}

    /// False when the buffer is full.
    bool put(std::string_view text) {
        std::size_t room = size_ - length_;
        // A text that does not fit is cut rather than refused: with 3 bytes of room, "invalid"
        // leaves "inv" and the answer is false.
        std::size_t count = std::min(room, text.size());
        std::memcpy(buffer_ + length_, text.data(), count);
        length_ += count;
        return count == text.size();
    }

    void switch_to(std::uint16_t charset) {
        if (charset == charset_) return;
        close_run();
        run_start_ = length_;
        charset_ = charset;
    }

    std::size_t finish() {
        close_run();
        return length_;
    }

    std::size_t runs_used() const { return runs_used_; }

  private:
    void close_run() {
        // Empty stretches, such as the one before a template's leading parameter, give no run.
        // Once the array is full, further runs are lost but the text is still written.
        if (length_ == run_start_ || runs_used_ == max_runs_) return;
        runs_[runs_used_++] = yvRun{buffer_ + run_start_, length_ - run_start_, charset_};
    }

    char* buffer_;
    std::size_t size_;
    std::size_t length_ = 0;
    yvRun* runs_;
    std::size_t max_runs_;
    std::size_t runs_used_ = 0;
    std::size_t run_start_ = 0;
    std::uint16_t charset_;
};

// A parameter ends at its first NUL even when its stated length goes further.
std::string_view parameter_text(const yvString& parameter) {
    std::string_view text(parameter.text ? parameter.text : "", text_length(parameter));
    return text.substr(0, text.find('\0'));
}

/// Copies the template, replacing @N by the N-th parameter and @@ by @; false when the buffer filled first.
bool expand(std::string_view pattern, std::uint16_t charset, const yvErrRecord& error, Output& out) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '@') {
            if (!out.put({&c, 1})) return false;
            continue;
        }
        if (++i == pattern.size()) break;
        char next = pattern[i];
        // Serves @@ and every other non-digit alike: the mark vanishes and the character after it
        // is kept, so @x gives x.
        if (next < '0' || next > '9') {
            if (!out.put({&next, 1})) return false;
            continue;
        }
        // All digits that follow belong to the mark, so @12 is parameter 12, not parameter 1
        // before a 2. The number stops growing once it passes the limit, so a long row of digits
        // cannot overflow it.
        std::size_t number = 0;
        for (; i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9'; ++i)
            number = number > max_parameter_mark ? number : number * 10 + static_cast<std::size_t>(pattern[i] - '0');
        // The digit loop stops one past the mark and the outer loop steps on again; without this
        // the character after the mark would be lost.
        --i;
        // A mark without a matching parameter vanishes from the text; marks count from 1, so @0
        // matches none.
        if (number == 0 || number > error.count || !error.params) continue;
        const yvString& parameter = error.params[number - 1];
        out.switch_to(parameter.charset);
        bool fitted = out.put(parameter_text(parameter));
        out.switch_to(charset);
        if (!fitted) return false;
    }
    return true;
}

}  // namespace

std::size_t text_length(const yvString& text) {
    if (!text.text) return 0;
    return text.length == yvMeasured ? std::strlen(text.text) : text.length;
}

// Returns 1 when the text was cut and 0 otherwise, also when there is nothing to format. The
// result has no NUL: out_length alone says where it ends, and translate adds the terminator.
int default_formatter(yvContext* context, const yvErrRecord* error, char* buffer, std::size_t size, yvRun* runs,
                      std::size_t max_runs, std::uintptr_t, std::size_t* out_length, std::size_t* out_runs) {
    if (out_length) *out_length = 0;
    if (out_runs) *out_runs = 0;
    const ErrStack* stack = stack_of(context);
    if (!error || !buffer || !stack) return 0;

    const Facility* facility = find_first_facility(*stack, error->facility);
    char pattern_buffer[template_capacity];
    yvString found{};
    std::string_view pattern;
    std::uint16_t charset = yvCharsetLiteral;
    // A lookup counts only when it answers 1 and also sets a text. That text may lie in
    // pattern_buffer, which therefore has to outlive expand.
    if (facility &&
        facility->lookup(context, error, pattern_buffer, sizeof pattern_buffer, facility->user_data, &found) == 1 &&
        found.text) {
        pattern = {found.text, text_length(found)};
        charset = found.charset;
    } else {
        // A facility named NET with code 9 gives "NET-9: (no message)", an unregistered one "-9:
        // (no message)". At most 31 + 1 + 5 + 14 = 51 bytes are used.
        std::string_view name = facility ? std::string_view(facility->name) : std::string_view();
        if (facility) charset = facility->name_charset;
        char* at = std::copy(name.begin(), name.end(), pattern_buffer);
        *at++ = '-';
        at = write_decimal(at, error->code);
        at = std::copy(std::begin(missing_message), std::end(missing_message) - 1, at);
        pattern = {pattern_buffer, static_cast<std::size_t>(at - pattern_buffer)};
    }

    Output out(buffer, size, runs, max_runs, charset);
    bool complete = expand(pattern, charset, *error, out);
    std::size_t length = out.finish();
    if (out_length) *out_length = length;
    if (out_runs) *out_runs = out.runs_used();
    return complete ? 0 : 1;
}

// Parameters are kept all or none: if the record exceeds the capacity or yvErrPackedLimit, only
// facility and code survive, with a count of 0. One parameter "abc" takes 6 + 4 + 3 = 13 bytes.
void default_packer(yvContext*, const yvErrRecord* error, unsigned char* buffer, std::size_t capacity, std::uintptr_t,
                    std::size_t* out_size) {
    *out_size = 0;
    if (!error || capacity < packed_head) return;
    std::size_t count = error->params ? error->count : 0;
    std::size_t total = packed_head;
    for (std::size_t i = 0; i < count; ++i) total += parameter_overhead + text_length(error->params[i]);
    if (total > std::min<std::size_t>(capacity, yvErrPackedLimit)) {
        count = 0;
        total = packed_head;
    }
    put16(buffer, error->facility);
    put16(buffer + 2, error->code);
    put16(buffer + 4, static_cast<std::uint16_t>(count));
    unsigned char* at = buffer + packed_head;
    for (std::size_t i = 0; i < count; ++i) {
        const yvString& parameter = error->params[i];
        std::size_t length = text_length(parameter);
        put16(at, static_cast<std::uint16_t>(length));
        if (length) std::memcpy(at + 2, parameter.text, length);
        put16(at + 2 + length, parameter.charset);
        at += parameter_overhead + length;
    }
    *out_size = total;
}

// Releases the texts and the array but not the record, which is the caller's. Clearing params and
// count leaves a second call nothing to release.
void default_freer(yvContext* context, yvErrRecord* error, std::uintptr_t) {
    if (!error) return;
    if (error->params)
        for (std::size_t i = 0; i < error->count; ++i) heap::release(context, error->params[i].text);
    heap::release(context, error->params);
    error->params = nullptr;
    error->count = 0;
}

// On success the caller owns the parameters and returns them through the freer. Input shorter than
// the head leaves a zeroed record; damage or lack of memory further on leaves facility and code
// without parameters.
void default_unpacker(yvContext* context, yvErrRecord* out_error, const unsigned char* packed, std::size_t length,
                      std::uintptr_t) {
    if (!out_error) return;
    *out_error = {};
    if (!packed || length < packed_head) return;
    out_error->facility = get16(packed);
    out_error->code = get16(packed + 2);
    std::size_t count = get16(packed + 4);
    if (count == 0) return;
    // The failure path below releases all `count` texts, also those not reached, so make_array has
    // to deliver them null.
    auto* params = heap::make_array<yvString>(context, count);
    if (!params) return;
    out_error->params = params;
    out_error->count = static_cast<std::uint16_t>(count);
    std::size_t at = packed_head;
    for (std::size_t i = 0; i < count; ++i) {
        // A missing length field becomes SIZE_MAX, which the next test rejects before `length - at
        // - 2` could wrap. The text and the 2 bytes of its character set must both lie inside the
        // input.
        std::size_t text_size = at + 2 <= length ? get16(packed + at) : SIZE_MAX;
        if (text_size > length || length - at - 2 < text_size + 2) break;
        params[i].text = heap::copy_text(context, reinterpret_cast<const char*>(packed + at + 2), text_size);
        if (!params[i].text) break;
        params[i].length = static_cast<std::uint16_t>(text_size);
        params[i].charset = get16(packed + at + 2 + text_size);
        at += parameter_overhead + text_size;
        if (i + 1 == count) return;
    }
    default_freer(context, out_error, 0);
}

// Answers for the library's own facility alone, so another facility that relies on this default
// gets the formatter's substitute text. A message longer than size - 1 is cut to keep room for the
// NUL.
int default_lookup(yvContext*, const yvErrRecord* error, char* buffer, std::size_t size, std::uintptr_t,
                   yvString* out) {
    if (!error || !buffer || size == 0 || error->facility != yvErrFacility) return 0;
    auto message = std::find_if(library_messages.begin(), library_messages.end(),
                                [&](const LibraryMessage& m) { return m.code == error->code; });
    if (message == library_messages.end()) return 0;
    std::size_t length = std::min(message->text.size(), size - 1);
    std::memcpy(buffer, message->text.data(), length);
    buffer[length] = '\0';
    if (out) *out = yvString{buffer, static_cast<std::uint16_t>(length), yvCharsetLiteral};
    return 1;
}

}  // namespace suppkit::errors
