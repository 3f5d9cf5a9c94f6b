// Size and resolution of the images that the library's sources read and its consumers write.
#include "image_endpoints.h"

using namespace imagelib;

// Answers from the decoded picture in the source's state, so the file is not read again.
IMAGELIB_API mmStatus _MMILIG(yvContext* context, uiImageSource* source, mmilInfo* info) {
    if (!source || !info) return mmMissing;
    const std::uint32_t asked = info->mask;
    const SourceState* state = source_state(context, source);
    if (!state) return mmBadArgument;
    bool known = false;
    if (asked & mmilInfoSize) {
        info->width = state->picture.width;
        info->height = state->picture.height;
        known = true;
    }
    // A file without a resolution gives inches and zeros. That alone is mmBadArgument, but asked
    // together with the size the call still returns mmOk, so callers should look for 0.
    if (asked & mmilInfoResolution) {
        const std::optional<media::Resolution>& r = state->picture.resolution;
        info->unit = r && r->unit == media::Resolution::Unit::centimetre ? mmilUnitCentimetre : mmilUnitInch;
        info->x_resolution = r ? r->x : 0;
        info->y_resolution = r ? r->y : 0;
        known = known || r.has_value();
    }
    return known ? mmOk : mmBadArgument;
}

// Works before or after the copy: consumer_start keeps a resolution that was set earlier.
IMAGELIB_API mmStatus _MMILIP(yvContext* context, uiImageConsumer* consumer, const mmilInfo* info) {
    if (!consumer || !info) return mmMissing;
    ConsumerState* state = consumer_state(context, consumer);
    if (!state || !(info->mask & mmilInfoResolution)) return mmBadArgument;
    if (info->x_resolution == 0 || info->y_resolution == 0 || info->unit > mmilUnitCentimetre) return mmBadArgument;
    state->picture.resolution = media::Resolution{
        info->unit == mmilUnitCentimetre ? media::Resolution::Unit::centimetre : media::Resolution::Unit::inch,
        info->x_resolution, info->y_resolution};
    // Before the file is written the value just waits in the picture for consumer_end. Afterwards
    // the kept pixels are encoded again with it.
    return state->written ? write_picture(*state) : mmOk;
}

IMAGELIB_API void _MMILIF(yvContext*, mmilInfo*) {}
