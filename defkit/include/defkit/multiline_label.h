// The multi-line label (class "mlabel"): a read-only text shown over several lines in the view's font. It
// breaks the text into words, fills lines to the view's width (at spaces and after delimiter characters, at
// any character, or only at newlines), aligns each line, can collapse runs of spaces and split words that are
// too wide, answers geometry requests with its preferred size, reports its baseline and drives attached
// scroll bars. The family's shared rules are in <defkit/controls.h>.
#pragma once

#include <defkit/controls.h>

enum {
    wgmlAlignment = 0x001,
    wgmlLabel = 0x002,
    wgmlCharWidth = 0x004,
    wgmlLineHeight = 0x008,
    wgmlCompress = 0x010,
    wgmlWrap = 0x020,
    wgmlDelimiters = 0x040,
    wgmlInnerSpace = 0x080,
    wgmlForceWrap = 0x100,
    wgmlAll = 0x1FF,
};

enum { wgmlAlignCentre = 0, wgmlAlignLeft = 1, wgmlAlignRight = 2 };
enum { wgmlWrapNone = 0, wgmlWrapWords = 1, wgmlWrapCharacters = 2 };

typedef struct wgmlAttrs {
    uint32_t mask;
    uint16_t alignment;   // 0 centre, 1 left (the default), other values right
    uiString label;       // the text; newlines end lines
    uint16_t cwidth;      // inner width in average characters of the font
    uint16_t cheight;     // inner height in lines
    uint16_t compress;    // nonzero (the default): a run of spaces is one space wide, none at a line's start
    uint16_t wrap;        // 0 newlines only, 1 spaces and delimiters (the default), 2 any character
    uiString delimiters;  // characters after which a line may break without a space: "-" by default
    uint16_t innerspace;  // margin in pixels around the text
    uint16_t forcewrap;   // nonzero: a word wider than the line is split over lines
} wgmlAttrs;

DEFKIT_API uint16_t _WGMLSU(yvContext* context);
DEFKIT_API uiViewClass* _WGMLVC(yvContext* context);
/// A new label below the parent; the class record may have mask 0. Null on failure.
DEFKIT_API uiView* _WGMLC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgmlAttrs* attributes);
/// 0; 1 for a view that is no label, or for a text in a character set the toolkit does not know (the label then
/// shows nothing); 12 or 13 when memory fails; or the toolkit's code for the inner size.
DEFKIT_API uint16_t _WGMLS(yvContext* context, uiView* view, wgmlAttrs* attributes);
/// Fills the masked fields; texts are client copies that _WGMLF frees; width and height in characters and lines
/// are worked out from the inner size. 0, 1 or 13.
DEFKIT_API uint16_t _WGMLG(yvContext* context, uiView* view, wgmlAttrs* attributes);
DEFKIT_API void _WGMLF(yvContext* context, wgmlAttrs* attributes);
/// Does nothing.
DEFKIT_API void _WGMLU(yvContext* context, wgmlAttrs* attributes);
DEFKIT_API int _WGMLRSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _WGMLRSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _WGMLRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _WGMLRLA(yvContext* context, uiColormap* window, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _WGMLREG(yvContext* context);
