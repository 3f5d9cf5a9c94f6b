// The image view: a toolkit view of class "ImageView" that shows an image source scaled by a zoom and by the
// ratio of the image's resolution to the screen's, centred when it is smaller than the view, and hands the
// shown image to an output consumer. Results are the media libraries' codes.
#pragma once

#include <mediawid/mediawid.h>
#include <viewkit/images.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Mask bits of mmivAttr.
enum {
    mmivScrollBars = 0x1,  // creation only
    mmivZoom = 0x2,
    mmivSelection = 0x8,
    mmivColormapMode = 0x10,  // creation only
    mmivQuantizer = 0x20,     // creation only
    mmivImage = 0x40,
    mmivTransfer = 0x80,
    mmivForceIndex = 0x100,
    mmivColourReduction = 0x200,
    mmivRotation = 0x800,
    mmivEffect = 0x2000,  // refused by this build
    mmivSpeed = 0x4000,   // refused by this build (the speed is stored)
    mmivUndo = 0x8000,
    mmivScreenResolution = 0x10000,
    mmivColourShare = 0x20000,  // creation only
    mmivOutput = 0x40000,
    mmivCropQuarterTurns = 0x80000,
    mmivToolBar = 0x100000,
};

enum { mmivZoomLeast = 12, mmivZoomMost = 800 };

/// Client events the view sends itself (so that its callback receives them), with the view as target and a
/// 16-bit value in the first two bytes of the event's data (read it with mmivEventValue): an error of event
/// handling with its code, and the request before a cut, paste or clear, whose value 1 the application sets to
/// 0 to refuse the edit.
enum { mmivEventError = 0x800A, mmivEventEditRequest = 0x800B };

static inline uint16_t* mmivEventValue(uiEvent* event) {
    return (uint16_t*)(void*)event->data.bytes;
}

typedef struct mmivAttr {
    uint32_t mask;
    uiImageSource* image;      // shown; the application's, never destroyed by the view
    uiImageConsumer* output;   // receives the shown image (_MMIVKN); also allows editing
    int16_t scroll_bars;       // 0 none, 1 horizontal, 2 vertical, 3 both
    int16_t tool_bar;          // 1 shows the tool bar
    uint16_t zoom;             // per cent, kept within 12..800
    int16_t rotation;          // degrees; not reported by get
    int16_t undo;              // 1 keeps an undo copy of each edit
    int16_t selection[4];      // x, y, width, height in screen pixels from the shown image's corner
    int16_t colormap_mode;     // 1 the window's colormap, 2 the default one quantized, 3 the window's quantized
    int16_t quantizer;         // 0, 1 or 2
    uint16_t colour_share;     // per cent of the palette the view may fill
    int16_t transfer_method;   // method of the painting options
    int16_t force_index;       // non-zero forces conversion to image type 1
    int16_t colour_reduction;  // dither flag of the painting options
    int16_t crop_quarter_turns;
    int16_t screen_resolution;  // 1 treats the image's pixels as screen pixels
    uint32_t effect;
    uint8_t speed;
} mmivAttr;

/// Registers the class "ImageView" unless it exists: mmOk, or mmFailed when the toolkit refuses.
MEDIAWID_API mmStatus _MMIVST(yvContext* context);
/// Destroys the class: the toolkit's result.
MEDIAWID_API mmStatus _MMIVSD(yvContext* context);
/// A new image view below the parent (the class registered when missing), or null; nothing is left on failure.
MEDIAWID_API uiView* _MMIVC(yvContext* context, uiView* parent, uiViewAttrs* generic, mmivAttr* attributes);
/// Applies the record: mmOk; mmFailed for no image view; mmCreationOnly; mmBadArgument for the transition
/// fields; mmWrongState while a transition runs, or for a rotation without output consumer or image; a toolkit
/// or image-library code.
MEDIAWID_API mmStatus _MMIVS(yvContext* context, uiView* view, mmivAttr* attributes);
/// Fills the masked fields: mmOk; mmFailed for no image view; mmNotReportable for the effect.
MEDIAWID_API mmStatus _MMIVG(yvContext* context, uiView* view, mmivAttr* attributes);
/// The record owns no memory: releases nothing.
MEDIAWID_API void _MMIVF(yvContext* context, mmivAttr* attributes);
/// The toolkit's generic unset of the view record.
MEDIAWID_API mmStatus _MMIVU(yvContext* context, uiViewAttrs* generic);
/// Destroys the view through the toolkit: mmFailed for no image view, else the toolkit's result.
MEDIAWID_API mmStatus _MMIVD(yvContext* context, uiView* view);
/// Undoes the last clear, paste or rotation: mmOk (also with nothing to undo); mmWrongState without raster,
/// output or the undo flag; the image library's or toolkit's code.
MEDIAWID_API mmStatus _MMIVUN(yvContext* context, uiView* view);
/// Copies the selected part of the image to the clipboard, at screen resolution: mmWrongState without image or
/// selection; mmFailed or the transfer's code.
MEDIAWID_API mmStatus _MMIVCP(yvContext* context, uiView* view);
/// Copies the selection to the clipboard and then fills it with white (not when the copy failed).
MEDIAWID_API mmStatus _MMIVCT(yvContext* context, uiView* view);
/// Fills the selection with white, keeping its former pixels for undo when the undo flag is 1: mmWrongState
/// without image, output consumer or selection; the first failure's code.
MEDIAWID_API mmStatus _MMIVCL(yvContext* context, uiView* view);
/// Pastes the clipboard's image at the selection (into an empty view: as the whole image): mmOk without doing
/// anything when the clipboard holds no image; mmWrongState without output consumer or selection.
MEDIAWID_API mmStatus _MMIVPS(yvContext* context, uiView* view);
/// Selects the whole shown image and draws its outline: mmOk (also for a view that is not an image view).
MEDIAWID_API mmStatus _MMIVSA(yvContext* context, uiView* view);
/// Copies the shown image into the output consumer (and, for the application's source, its resolution):
/// mmWrongState without output or image; mmFailed when the image cannot be read; the copy's code.
MEDIAWID_API mmStatus _MMIVKN(yvContext* context, uiView* view);

#ifdef __cplusplus
}
#endif
