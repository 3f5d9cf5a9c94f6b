// A fuzz entry point in the usual form for one format reader, the one whose type code SOUND_READER_TYPE names when
// this file is compiled: the input is a sound file, opened from memory as that format, read through, renamed and
// closed. Every step must answer a code; nothing may crash, hang or leak. An input that does not open is answered
// with -1, which keeps it out of a fuzzer's corpus.
#include <imagelib/imagelib.h>
#include <soundlib/soundlib.h>
#include <viewkit/viewkit.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t frames_a_fetch = 1000;
constexpr std::uint32_t largest_frame = 4;
constexpr int most_fetches = 8;
constexpr std::size_t largest_piece = 65000;
constexpr char renamed[] = "renamed after damage";

/// The toolkit and the sound library, started once: a fuzzer calls the entry point many times in one process.
yvContext* started_context() {
    static yvContext* context = []() -> yvContext* {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (_SSUIAPST(7, 0, 1) != uiOk) return nullptr;
        yvContext* started = _YVCNC();
        if (!started || _UIAPST(started, nullptr) != uiOk || _MMLSC(started) != mmOk ||
            _MMOSST(started, nullptr) != mmOk)
            return nullptr;
        return started;
    }();
    return context;
}

void exercise(yvContext* context, mmosObject* object) {
    mmosExtraInfo extra{};
    extra.flags = mmosExtraLength | mmosExtraText;
    if (_MMOSOTG(context, object, &extra) == mmOk) _MMOSOTF(context, object, &extra);
    mmosStreamFormat format{};
    if (_MMOSOST(context, object, &format, 0, mmosReadMode) == mmOk) {
        std::vector<std::uint8_t> piece(frames_a_fetch * largest_frame);
        for (int i = 0; i < most_fetches && _MMOSOFT(context, object, frames_a_fetch, piece.data()) == mmOk; ++i) {
        }
        _MMOSOFS(context, object);
    }
    mmosExtraInfo name{};
    name.flags = mmosExtraText;
    name.text = uiString{const_cast<char*>(renamed), -1, 0};
    _MMOSOTS(context, object, &name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    yvContext* context = started_context();
    if (!context) std::abort();  // nothing could be tested
    mmmmBuffer* buffer = _MMMMSA(context, static_cast<std::uint32_t>(size), nullptr);
    if (!buffer) return 0;
    for (std::size_t at = 0; at < size; at += largest_piece) {
        const auto piece = static_cast<std::uint16_t>(std::min(size - at, largest_piece));
        _MMMMSS(context, buffer, data + at, static_cast<std::uint32_t>(at), piece);
    }
    mmosObjAttrs attributes{};
    attributes.flags = mmosAttrReference | mmosAttrType;
    attributes.reference.kind = mmrpKindMemory;
    attributes.reference.buffer = buffer;
    std::memcpy(attributes.type, SOUND_READER_TYPE, 4);
    mmosObject* object = _MMOSOC(context, &attributes);
    if (object) {
        exercise(context, object);
        _MMOSOD(context, object);
    }
    _MMMMSF(context, buffer);
    return object ? 0 : -1;
}
