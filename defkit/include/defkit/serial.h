// The serialisers: live toolkit windows and views turned into node trees and back. A per-context class registry
// maps a view class's name to its save and load operations; name registries find loaded windows and views by
// their resource names; event procedures and arguments are saved by registered names; coordinates are saved as
// measures in a chosen unit; colours and fonts are saved as descriptions. docs/defkit.md describes the calls.
//
// The serialisers are started after _KAZSU and stopped before the last _KAZSD of the same context.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <defkit/api.h>
#include <defkit/resmgr.h>
#include <viewkit/viewkit.h>

// ---------------------------------------------------------------------------------------------------------------
// Codes of the serialiser families (facility 31415)

enum kazSerError {
    kazSerColor = 2300,
    kazSerPalette = 2301,
    kazSerFont = 2302,
    kazSerAlert = 2303,
    kazSerFileDialog = 2304,
    kazSerMenu = 2305,
    kazSerGeneric = 2306,
    kazSerViewTree = 2307,
    kazSerNoClass = 2308,  // a view class without a serialiser entry
    kazSerLabel = 2309,
    kazSerPushButton = 2310,
    kazSerCheckBox = 2311,
    kazSerRadio = 2312,
    kazSerTextList = 2313,
    kazSerPopList = 2314,
    kazSerScrollBox = 2315,
    kazSerField = 2316,
    kazSerTextEdit = 2317,
    kazSerScrollBar = 2318,
    kazSerDrawn = 2319,
    kazSerWindow = 2320,
    kazSerUnits = 2321,
    kazSerDocument = 2322,
    kazSerCustomControl = 2323,
    kazSerToolBar = 2324,
    kazSerPopupMenu = 2325,
};

// ---------------------------------------------------------------------------------------------------------------
// Start, stop and the class registry

/// Saves a live view of the class under node.name.
typedef int (*kazSaveView)(yvContext* context, uiView* view, kazNode* node, const char* name);
/// Saves an attribute record of the class.
typedef int (*kazSaveAttrs)(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node,
                            const char* name);
/// Makes a view of the class from node.name below the parent; the out view is null on failure.
typedef int (*kazLoadView)(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
/// Called after the view's sub-views are loaded.
typedef int (*kazLoadFixUp)(yvContext* context, uiView* view, kazNode* node, const char* name);
/// Fills an attribute record of the class; colours are allocated in the colormap.
typedef int (*kazLoadAttrs)(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node,
                            const char* name);
/// Frees what the load-attributes operation allocated inside the record.
typedef int (*kazFreeAttrs)(yvContext* context, void* attributes);

enum {
    kazOpSaveView = 0x1,
    kazOpSaveAttrs = 0x2,
    kazOpLoadView = 0x4,
    kazOpLoadFixUp = 0x8,
    kazOpLoadAttrs = 0x10,
    kazOpRecordSize = 0x20,
    kazOpFreeAttrs = 0x40,
};

/// The operations of one view class; the mask names the fields that a call reads or fills.
typedef struct kazClassOps {
    uint32_t mask;
    kazSaveView save_view;
    kazSaveAttrs save_attributes;
    kazLoadView load_view;
    kazLoadFixUp load_fix_up;
    kazLoadAttrs load_attributes;
    uint16_t record_size;
    kazFreeAttrs free_attributes;
} kazClassOps;

/// Starts the serialisers of a started resource manager, or adds a reference: 0, or 1 when the character-set
/// names cannot start (nothing pushed) or memory fails (kazNoMemory pushed).
DEFKIT_API int _KAZUSU(yvContext* context);
/// Drops a reference; the last frees the registries and destroys the info trees still registered.
DEFKIT_API void _KAZUSD(yvContext* context);
/// Registers a class or completes its entry: the fields whose mask bits are set replace the entry's. 0 or
/// kazNoMemory. Names match over the stored name's length.
DEFKIT_API int _KAZUCSS(yvContext* context, const uiString* name, const kazClassOps* ops);
/// Copies the entry's fields named by the mask into `ops`: 0, or kazSerNoClass (pushed) with every field but
/// the mask cleared.
DEFKIT_API int _KAZUCSG(yvContext* context, const uiString* name, kazClassOps* ops);
/// Registers the built-in toolkit control classes with the application and their serialisers with the class
/// registry: 0, or 1 at the first failure (kazToolkitFailed or kazNoMemory pushed); those before it stay.
DEFKIT_API int _KAZUCSI(yvContext* context);
/// The name of a view class as a new copy (_KAZCFR) with its NUL: 0, 1 (kazNoMemory) or kazToolkitFailed.
DEFKIT_API int _KAZUVCN(yvContext* context, uiViewClass* view_class, uiString* name);
/// Frees an attribute record of a view class through its class's free-attributes operation, when it has one.
DEFKIT_API void _KAZUVWFR(yvContext* context, uiViewClass* view_class, void* attributes);
/// The application's character set, or the current language's when the toolkit does not report one.
DEFKIT_API uint16_t _KAZUDCS(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// Name registries. Windows and views loaded from resources keep their saved names (at most 33 characters) and
// an info tree of the application's; the registries keep info trees by reference and destroy those still held
// when the serialisers stop. Applications forget a window or view (_KAZUWDP, _KAZUVDP) before destroying it.

enum { kazResourceNameSize = 34 };

/// The window's info node becomes the node at the path: 0, or 1 when there is none.
DEFKIT_API int _KAZUWSI(yvContext* context, uiWindow* window, kazNode* start, const char* path);
DEFKIT_API kazNode* _KAZUWGI(yvContext* context, uiWindow* window);
/// Names the window; the name's earlier holder loses it.
DEFKIT_API void _KAZUWSN(yvContext* context, uiWindow* window, const char* name);
/// The window's name into a buffer of kazResourceNameSize bytes (empty when unnamed); returns the buffer.
DEFKIT_API char* _KAZUWGN(yvContext* context, uiWindow* window, char* buffer);
/// The window that holds the name, or null.
DEFKIT_API uiWindow* _KAZUWFD(yvContext* context, const char* name);
/// Forgets the window, its area views and all their descendants.
DEFKIT_API void _KAZUWDP(yvContext* context, uiWindow* window);
/// Sets the window's event procedure and argument, and with `recursive` those of its area views and their
/// descendants (private views below the first level keep theirs): 0, or 1 when a view cannot be read.
DEFKIT_API int _KAZUWSE(yvContext* context, uiWindow* window, uint16_t recursive, uiEventCallback procedure,
                        uintptr_t argument);
DEFKIT_API int _KAZUVSI(yvContext* context, uiView* view, kazNode* start, const char* path);
DEFKIT_API kazNode* _KAZUVGI(yvContext* context, uiView* view);
/// Names the view within its parent and window; returns the view's window.
DEFKIT_API uiWindow* _KAZUVSN(yvContext* context, uiView* view, const char* name);
DEFKIT_API char* _KAZUVGN(yvContext* context, uiView* view, char* buffer);
/// The view of that name at or below the scope view (null: the first such view that belongs to no window).
DEFKIT_API uiView* _KAZUVF(yvContext* context, uiView* scope, const char* name);
/// Forgets the view and its descendants; a child being destroyed is skipped.
DEFKIT_API void _KAZUVDP(yvContext* context, uiView* view);
DEFKIT_API int _KAZUVSE(yvContext* context, uiView* view, uint16_t recursive, uiEventCallback procedure,
                        uintptr_t argument);

// ---------------------------------------------------------------------------------------------------------------
// Event names: the procedures and arguments that saved views and windows name

typedef struct kazEventProcPair {
    const char* name;
    uiEventCallback procedure;
} kazEventProcPair;

typedef struct kazEventArgPair {
    const char* name;
    uintptr_t argument;
} kazEventArgPair;

/// Registers each pair (a name registered again takes the new value; a value gives the name registered last
/// with it); returns count. Names are kept to 33 characters.
DEFKIT_API uint16_t _KAZUER(yvContext* context, const kazEventProcPair* pairs, uint16_t count);
DEFKIT_API uint16_t _KAZUEAR(yvContext* context, const kazEventArgPair* pairs, uint16_t count);

// ---------------------------------------------------------------------------------------------------------------
// Units. Coordinates are saved as measures in the current unit kind; every conversion makes its kind current.
// Character cells are those of the fixed-pitch system font (fractions: of the default font), 8 x 12 without one;
// an unset or zero resolution counts as 96 pixels per inch.

enum kazUnitKind {
    kazUnitPixels = 0,
    kazUnitHundredthsInch = 1,
    kazUnitCells = 2,
    kazUnitCellFractions = 3,  // eighths of the width, sixteenths of the height
};

DEFKIT_API int _KAZUKSS(yvContext* context, uint8_t kind);
DEFKIT_API int _KAZUKGS(yvContext* context, uint8_t* kind);
/// Pixels into a unit: 0, or kazSerUnits (horizontal) and 1 (vertical) for an unknown kind, value unchanged.
DEFKIT_API int _KAZUKFH(yvContext* context, int16_t pixels, uint8_t kind, int32_t* value);
DEFKIT_API int _KAZUKFV(yvContext* context, int16_t pixels, uint8_t kind, int32_t* value);
/// A value in a unit into pixels (the low 16 bits): as above.
DEFKIT_API int _KAZUKTH(yvContext* context, int32_t value, uint8_t kind, int16_t* pixels);
DEFKIT_API int _KAZUKTV(yvContext* context, int32_t value, uint8_t kind, int16_t* pixels);
/// Stores pixels as a measure in the current unit; null when the node cannot be stored.
DEFKIT_API kazNode* _KAZGNSH(yvContext* context, kazNode* start, const char* path, int16_t pixels);
DEFKIT_API kazNode* _KAZGNSV(yvContext* context, kazNode* start, const char* path, int16_t pixels);
/// Reads a measure back into pixels: the getter's code (1 absent, kazWrongType), kazSerUnits (not pushed) for
/// an unknown axis, else the converter's.
DEFKIT_API int _KAZGNGD(yvContext* context, kazNode* start, const char* path, int16_t* pixels);

// ---------------------------------------------------------------------------------------------------------------
// Colours: saved as descriptions, allocated again in the colormap of whatever loads them. All give 0 or
// kazSerColor.

DEFKIT_API int _KAZUCSA(yvContext* context, const uiColorDesc* color, kazNode* node, const char* name);
DEFKIT_API int _KAZUCLA(yvContext* context, uiColorDesc* color, kazNode* node, const char* name);
/// Saves the colour of a colormap cell.
DEFKIT_API int _KAZUCSV(yvContext* context, uiColormap* colormap, int32_t cell, kazNode* node, const char* name);
/// Loads a colour and allocates it in the colormap; nothing is pushed when there is no colour record.
DEFKIT_API int _KAZUCLD(yvContext* context, uiColormap* colormap, int32_t* cell, kazNode* node, const char* name);

// ---------------------------------------------------------------------------------------------------------------
// Fonts: saved as the attributes of a font specification. All give 0 or kazSerFont.

DEFKIT_API int _KAZUNSA(yvContext* context, const uiFontSpec* spec, kazNode* node, const char* name);
DEFKIT_API int _KAZUNSV(yvContext* context, uiFont* font, kazNode* node, const char* name);
/// Fills the font description (uiFontSpec) from a saved font record; the face is a new copy that _KAZUNFR frees.
DEFKIT_API int _KAZUNLA(yvContext* context, uiFontSpec* spec, kazNode* node, const char* name);
/// Looks up the font that a record describes; a record that sets nothing is refused.
DEFKIT_API int _KAZUNLD(yvContext* context, uiFont** font, kazNode* node, const char* name);
DEFKIT_API void _KAZUNFR(yvContext* context, uiFontSpec* spec);

// ---------------------------------------------------------------------------------------------------------------
// Generic view attributes: what every view has, saved in the record "genattrs" below the view's record. A null
// colormap is the window system's default one.

/// Writes the keys of the bits set in the record's masks: 0, kazSerGeneric, or the colour or font code.
DEFKIT_API int _KAZUGSA(yvContext* context, uiColormap* colormap, const uiViewAttrs* attributes, kazNode* node,
                        const char* name);
/// Saves a live view's generic attributes (position and inner size only for a view with a parent).
DEFKIT_API int _KAZUGSV(yvContext* context, uiView* view, kazNode* node, const char* name);
/// Fills the record and its masks from what is saved; the mapped flag is 1 unless the record says otherwise.
/// 0, or kazSerGeneric when there is no "genattrs". The background pattern is a copy that _KAZUGFR frees.
DEFKIT_API int _KAZUGLA(yvContext* context, uiColormap* colormap, uiViewAttrs* attributes, kazNode* node,
                        const char* name);
DEFKIT_API int _KAZUGFR(yvContext* context, uiViewAttrs* attributes);

// ---------------------------------------------------------------------------------------------------------------
// View classes. Each class has five operations of the kazClassOps types: save view (SV), save attributes (SA),
// load view (LV), load attributes (LA) and free attributes (FR). A view is saved as node.name with its generic
// attributes in "genattrs" and its class attributes in "attrs". Load view makes the view only after both were
// read and sets the out view to null on failure; texts that LA allocates are freed by FR.

/// Push button ("pushb"): 0 or kazSerPushButton, or the generic serialiser's code.
DEFKIT_API int _KAZUBSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUBSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUBLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUBLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUBFR(yvContext* context, void* attributes);
/// Label ("label"): 0 or kazSerLabel, or the generic serialiser's code. A width of 0 is not loaded.
DEFKIT_API int _KAZULSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZULSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZULLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZULLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZULFR(yvContext* context, void* attributes);

// ---------------------------------------------------------------------------------------------------------------
// View trees. A view record holds "eventprocname", "eventargname", "name", "info", "type", the class's own keys
// and "subviews", a list of the records of the children that are not private (for classes whose children
// belong to them).

/// Saves the view and what is below it into node.path, which is emptied first: 0, kazSerViewTree (also for a
/// class without a serialiser, with kazSerNoClass pushed), or a class's code.
DEFKIT_API int _KAZUVSV(yvContext* context, uiView* view, kazNode* node, const char* path);
/// Makes a view under the parent from the record at node.path: 0 (also, making nothing, for a class without a
/// load operation), kazSerNoClass for an unregistered class, kazSerViewTree, or a class's code. A child of an
/// unregistered class is skipped. On failure nothing made stays, nor its names or waiting bindings, and the out
/// view is null.
DEFKIT_API int _KAZUVLD(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* path);
