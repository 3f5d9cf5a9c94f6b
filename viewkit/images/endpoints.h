// Image sources and consumers: the records of operations that the toolkit keeps for their makers, their state
// machines, and the rules that default and validate an image description.
#pragma once

#include <viewkit/images.h>

#include <cstddef>

struct uiImageSource {
    uiImOp initialise = nullptr;
    uiImDescOp start = nullptr;
    uiImTagsOp gettags = nullptr;
    uiImRectOp limit = nullptr;
    uiImRowOp read = nullptr;
    uiImOp end = nullptr;
    uiImTagsOp releasetags = nullptr;
    uiImDescOp describe = nullptr;
    uiImOp destroy = nullptr;
    void* userdata = nullptr;
    uint8_t state = uiImIdle;
    uint16_t kind = 0;
    uiImNegotiateOp negotiate = nullptr;
    uiImDescOp filter = nullptr;
    uiImDirectOp rows = nullptr;
    uiImOp beginrows = nullptr;
};

struct uiImageConsumer {
    uiImOp initialise = nullptr;
    uiImStartOp start = nullptr;
    uiImTagsOp puttags = nullptr;
    uiImConstRowOp output = nullptr;
    uiImOp end = nullptr;
    uiImOp destroy = nullptr;
    void* userdata = nullptr;
    uint8_t state = uiImIdle;
    uint16_t kind = 0;
    uiImNegotiateOp negotiate = nullptr;
    uiImDescOp filter = nullptr;
    uiImLineOp writeline = nullptr;
    uiImDirectOp directrows = nullptr;
    uiImOp beginrows = nullptr;
};

namespace viewkit::images {

/// Who made a source or consumer: an application through the public creators, or the toolkit itself.
enum class MakerKind : uint16_t { toolkit = 0, application = 1 };

/// The builders behind every creator; null when the table names a read-only field (sources), memory fails or
/// the initialise operation answers non-zero. Nothing is left allocated then.
uiImageSource* new_source(yvContext* context, const uiImageSourceAttrs& attributes, MakerKind kind);
uiImageConsumer* new_consumer(yvContext* context, const uiImageConsumerAttrs& attributes, MakerKind kind);

/// The description's defaults for the fields that `asked` names but `given` does not, then its validity.
void apply_defaults(uiImageDesc& description, uint32_t asked, uint32_t given);
bool valid(const uiImageDesc& description);

/// Bytes of one row of `width` pixels of an image type; 0 for an unknown type.
std::size_t row_bytes(uint16_t type, int width);

}  // namespace viewkit::images
