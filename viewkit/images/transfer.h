// The transfer engine behind _UIIMCP, rasters and the quantizer.
#pragma once

#include <viewkit/images.h>

namespace viewkit::images {

/// Copies from a source into a consumer, starting and ending both. With `keep_type` the rows reach the consumer
/// in the source's type (a bilevel image into a monochrome raster).
uiStatus transfer(yvContext* context, uiImageConsumer* consumer, uiImageSource* source, const uiImageOptions* options,
                  const uiImageRect* source_rectangle, const uiImageRect* destination_rectangle, bool keep_type);

/// A default table of n^3 colours for the largest n with n^3 <= count: n levels evenly spaced, red outermost.
/// Null for a count outside 8..256.
uiColorTable* make_default_table(yvContext* context, int count);

}  // namespace viewkit::images
