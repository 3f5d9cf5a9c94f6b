// The image view's transitions: the shown image slides out of the view or is wiped away in strips while the next
// image takes its place, in timed steps. The view's attributes do not offer them (the effect and speed fields
// are refused); this internal entry starts one.
#pragma once

#include <mediawid/image_view.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Effect codes.
enum {
    mmivEffectCut = 1,
    mmivEffectWipeCorner = 16,      // a vertical and a horizontal strip from the left and top edges
    mmivEffectWipeCentre = 32,      // both strips from the centre outward
    mmivEffectSlideRight = 64,      // the shown image leaves to the right, the next enters from the left
    mmivEffectSlideLeft = 128,
    mmivEffectSlideDown = 256,
    mmivEffectSlideUp = 512,
    mmivEffectWipeAcross = 1024,    // a vertical strip runs from the left
    mmivEffectWipeFromMiddle = 2048,  // a vertical strip from the middle, running left
    mmivEffectWipeDown = 4096,      // a horizontal strip runs from the top
    mmivEffectWipeUpFromMiddle = 8192,  // a horizontal strip from the middle, running up
};

/// Starts replacing the view's image by `next` (the application's source, which the view then shows) with an
/// effect at a speed of 0 (slowest) to 4; the steps run from a toolkit timer. While it runs, the view refuses
/// sets, destroy and the get of its image with mmWrongState. mmOk with nothing done for effect 0; mmWrongState
/// without a next source, for an unknown effect or while one runs; mmFailed for no image view; a toolkit or
/// image-library code (nothing is scheduled then).
MEDIAWID_API mmStatus _MMIVZTRANSITION(yvContext* context, uiView* view, uint32_t effect, uint8_t speed,
                                       uiImageSource* next);

#ifdef __cplusplus
}
#endif
