// VIEWKIT: Fields, text edits, display-only fields, the edit text services and the pop-up list's edit field.
//
// A field ("field") is one line of text, a text edit ("tedit") several lines separated by a bare line feed.
// Both keep their text in a native edit window; their interface counts characters, never bytes: a character
// of up to four bytes and a line break each count one, and the pair (0, -1) stands for the whole text. A
// maximum length (maxlen, 0 = none) holds for what is typed, pasted, replaced and set. A secure field always
// shows a mask character and gives its text to no Copy, Cut or selection request.
#pragma once

#include <viewkit/types.h>
#include <viewkit/viewkit.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Events

enum {
    uiOpFieldTextChanged = 0x1069,  // the user changed a field's text (no data; read it with _UIFIG)
    uiOpTextEditChanged = 0x106A,   // the user changed a text edit's text (no data; read it with _UITEG)
};

/// Alignments of fields and text edits.
enum {
    uiAlignCentre = 0,
    uiAlignLeft = 1,
    uiAlignRight = 2,
    uiAlignLeading = 3,   // right in a right-to-left view, else left
    uiAlignTrailing = 4,  // left in a right-to-left view, else right
};

/// Case folding of typed text.
enum { uiCaseUpper = 1, uiCaseLower = 2, uiCaseAsTyped = 3 };

// ---------------------------------------------------------------------------------------------------------------
// Field

enum {
    uiFiAlignment = 0x1,
    uiFiCwidth = 0x2,
    uiFiCursorPos = 0x4,
    uiFiEditable = 0x8,
    uiFiMaxLen = 0x10,
    uiFiValue = 0x20,
    uiFiSelection = 0x40,  // fselect and lselect
    uiFiAlwaysHome = 0x80,
    uiFiSecure = 0x100,    // creation only
    uiFiAutoSkip = 0x200,  // accepted and ignored
    uiFiCaseFold = 0x400,  // creation only
    uiFiTypeOverMode = 0x800,  // accepted and ignored
    uiFiRendered = 0x1000,     // at creation, 1 asks for a display field (left-aligned by default); reported as 0
};

typedef struct uiFiAttrs {
    uint32_t mask;
    int16_t alignment;  // default uiAlignLeading (drawn fields: uiAlignLeft)
    int16_t cwidth;     // width in average characters; default 20
    int32_t cursorpos;  // caret, in characters
    int16_t editable;   // default 1
    int32_t maxlen;     // characters; 0 = no limit
    uiString value;
    int32_t fselect;  // first selected character
    int32_t lselect;  // the character after the last selected one
    int16_t alwayshome;  // default 1: the selection is forgotten at focus loss, the whole text selected at focus
    int16_t secure;      // creation only: the text is shown masked and never given out
    int16_t autoskip;
    int16_t casefold;  // creation only: uiCase...; default uiCaseAsTyped
    int16_t typeovermode;
    int16_t rendered;
} uiFiAttrs;

VIEWKIT_API uiViewClass* _UIFIVC(yvContext* context);
/// A field below `parent` (either record may be null). Null on failure.
VIEWKIT_API uiView* _UIFIC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiFiAttrs* field);
/// Fills the fields the mask names; the value is client memory (_UIFIF). uiNoClientMemory when it cannot be had.
/// The application gets its secure field's text here; nothing else gives it out.
VIEWKIT_API uiStatus _UIFIG(yvContext* context, uiView* view, uiFiAttrs* field);
VIEWKIT_API void _UIFIF(yvContext* context, uiFiAttrs* field);
/// uiCreationOnly for secure or casefold; uiConflicting when the value or maxlen would break the maximum length
/// (nothing changes); uiNoRoom for an alignment outside 0..4.
VIEWKIT_API uiStatus _UIFIS(yvContext* context, uiView* view, uiFiAttrs* field);
/// Cuts the mask to what _UIFIG reports (0x15FF); returns it.
VIEWKIT_API uint32_t _UIFIU(yvContext* context, uiFiAttrs* field);
/// Replaces the characters first to last - 1 by `text`: uiMissing for a bad range or when the result would pass
/// the maximum length; uiNoMemory. Posts no change event.
VIEWKIT_API uiStatus _UIFIRE(yvContext* context, uiView* view, int32_t first, int32_t last, const uiString* text);
/// Posts uiOpFieldTextChanged to the view.
VIEWKIT_API uiStatus _UIFINO(yvContext* context, uiView* view);

// ---------------------------------------------------------------------------------------------------------------
// Text edit

enum {
    uiTeAlignment = 0x1,
    uiTeCwidth = 0x2,
    uiTeCursorPos = 0x4,
    uiTeEditable = 0x8,
    uiTeMaxLen = 0x10,
    uiTeValue = 0x20,
    uiTeSelection = 0x40,
    uiTeAlwaysHome = 0x80,
    uiTeCheight = 0x100,
    uiTeWrapStyle = 0x200,  // creation only
    uiTeCaseFold = 0x400,   // creation only
    uiTeTypeOverMode = 0x800,  // accepted; reported as 0
};

typedef struct uiTeAttrs {
    uint32_t mask;
    int16_t alignment;  // default uiAlignLeading
    int16_t cwidth;     // default 20
    int16_t cheight;    // lines; default 1
    int32_t cursorpos;
    int16_t editable;
    int32_t maxlen;  // characters, a line break counting one; 0 = no limit
    uiString value;  // lines separated by a line feed
    int32_t fselect;
    int32_t lselect;
    int16_t alwayshome;  // default 1: the caret goes home at focus loss
    int16_t wrapstyle;   // creation only: 1 no wrapping (long lines scroll), else words wrap; default 3
    int16_t casefold;
    int16_t typeovermode;
} uiTeAttrs;

VIEWKIT_API uiViewClass* _UITEVC(yvContext* context);
VIEWKIT_API uiView* _UITEC(yvContext* context, uiView* parent, uiViewAttrs* attributes, uiTeAttrs* edit);
VIEWKIT_API uiStatus _UITEG(yvContext* context, uiView* view, uiTeAttrs* edit);
VIEWKIT_API void _UITEF(yvContext* context, uiTeAttrs* edit);
/// uiCreationOnly for wrapstyle or casefold; uiConflicting for the maximum length; uiNoRoom for an alignment
/// outside 0..4.
VIEWKIT_API uiStatus _UITES(yvContext* context, uiView* view, uiTeAttrs* edit);
/// Cuts the mask to 0x07FF; returns it.
VIEWKIT_API uint32_t _UITEU(yvContext* context, uiTeAttrs* edit);
VIEWKIT_API uiStatus _UITERE(yvContext* context, uiView* view, int32_t first, int32_t last, const uiString* text);
VIEWKIT_API uiStatus _UITENO(yvContext* context, uiView* view);

#ifdef __cplusplus
}
#endif
