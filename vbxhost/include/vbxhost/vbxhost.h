// VBXHOST, the custom-control host: custom controls kept in separately built control files (shared objects
// with the suffix ".VBX", see <vbxhost/control.h>) live inside toolkit windows. This header is the application's
// side. Every operation takes the application's context block first; no exception leaves the library.
#pragma once

#include <stdint.h>

#include <viewkit/viewkit.h>
#include <vbxhost/control.h>

#ifdef __cplusplus
#define VBXHOST_EXTERN_C extern "C"
#else
#define VBXHOST_EXTERN_C
#endif

#if defined(VBXHOST_BUILDING)
#define VBXHOST_API VBXHOST_EXTERN_C __attribute__((visibility("default")))
#else
#define VBXHOST_API VBXHOST_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int uivbStatus;

enum {
    uivbOk = 0,
    uivbNoMemory = 12,
    uivbNoClientMemory = 13,
    uivbPropertyNotFound = 4176,
    uivbValueRefused = 4177,  // no such property, or the control refused the value
    uivbEventNotFound = 4178,
    uivbEventOutOfRange = 4179,
    uivbFileUnusable = 4180,    // the control file's name is unusable, or the file is not a loadable control
    uivbNoSuchMethod = 4180,    // also: a parameter type the host does not know
    uivbNotConvertible = 4181,  // no conversion between the two kinds
    uivbBadKind = 4182,         // a value kind above 8
    uivbHalfValue = 4183,       // only one of the value bits uivbPiValue and uivbPiValueKind
    uivbBadProfile = 4184,      // an event's parameter profile is shorter than its parameters
    uivbNoFileName = 4185,      // no control file was named
    uivbNoModelOfClass = 4192,
    uivbNoModel = 4193,
    uivbLoadFailed = 4194,  // a control failed to load a saved property
    uivbSaveFailed = 4195,  // a control failed to save a property
    uivbWrongArgumentCount = 4197,
    uivbMethodRefused = 4198,
};

/// Toolkit events that a hosted control's view delivers to its callback.
enum {
    uivbOpPropertyChanged = 0x106F,  // a uivbChangeEvent
    uivbOpControlEvent = 0x1070,     // a uivbControlEvent
};

/// Why a property changed: the value property while the control handled a message, the control marked its
/// saved state changed, a property the control saves itself was set, another property was set.
enum { uivbChangedValue = 1, uivbChangedDirty = 2, uivbChangedSaved = 3, uivbChangedProperty = 4 };

/// The event record of uivbOpPropertyChanged; `index` and `value` only for uivbChangedProperty.
typedef struct uivbChangeEvent {
    uint16_t op;
    uiView* view;
    uint16_t reason;
    uint16_t index;
    intptr_t value;
} uivbChangeEvent;

/// The event record of uivbOpControlEvent: the control's event number and its parameters, each with a type
/// word (the property type in the high byte) and a pointer to its value. The arrays live only while the
/// callback runs; both are null for an event without parameters.
typedef struct uivbControlEvent {
    uint16_t op;
    uiView* view;
    uint16_t index;
    uint16_t count;
    const uint16_t* types;
    void* const* values;
} uivbControlEvent;

/// A property as the application sees it (_UIVBG, _UIVBPG).
enum {
    uivbPiName = 0x1,
    uivbPiIndex = 0x2,
    uivbPiValue = 0x4,
    uivbPiValueKind = 0x8,
    uivbPiEnumList = 0x10,
    uivbPiFlags = 0x20,
};
enum { uivbPropNotShown = 0x1 };
typedef struct uivbPropInfo {
    uint32_t mask;
    uiString name;
    uint16_t index;
    uint16_t kind;
    void* value;  // kind 1: a uiString; kinds 2 to 8: a cell (see _UIVBCV)
    uint16_t enum_count;
    uiString* enum_entries;
    uint32_t flags;
} uivbPropInfo;

/// An event's parameter: its name, position and kind (2 a number, 1 a string).
typedef struct uivbParamInfo {
    uint32_t mask;
    uiString name;
    uint16_t position;
    uint16_t kind;
} uivbParamInfo;

enum { uivbEiName = 0x1, uivbEiIndex = 0x2, uivbEiParams = 0x4 };
typedef struct uivbEventInfo {
    uint32_t mask;
    uiString name;
    uint16_t index;
    uint16_t param_count;
    uivbParamInfo* params;
} uivbEventInfo;

/// The attributes of a hosted control: the create data of "VBXControl" and the record of _UIVBS, _UIVBG,
/// _UIVBF and _UIVBU.
enum {
    uivbFile = 0x1,
    uivbProperties = 0x2,
    uivbEvents = 0x4,
    uivbValueProperty = 0x8,
    uivbClassName = 0x10,
    uivbRunMode = 0x20,
};
typedef struct uivbAttrs {
    uint32_t mask;
    uiString file;
    uint16_t prop_count;
    uivbPropInfo* props;
    uint16_t event_count;
    uivbEventInfo* events;
    uint16_t value_property;
    uiString class_name;
    uint16_t run_mode;  // 1 run mode, anything else design mode
} uivbAttrs;

/// The view class "VBXControl" (no context is needed).
VBXHOST_API uiViewClass* _UIVBVC(void);
/// A view hosting the model `attributes->class_name` (any when empty) of the control file
/// `attributes->file`, below `parent`, 100 x 100 unless `generic` gives a size; null when the file cannot be
/// loaded, has no such model, or the control fails to start. A name without '.' gets ".VBX"; a name without
/// '/' is looked for as _uivbc looks for it, then in the current directory.
VBXHOST_API uiView* _UIVBC(yvContext* context, uiView* parent, uiViewAttrs* generic, uivbAttrs* attributes);
/// As _UIVBC for a control file named by a resource: the name must be a base name (no '/', no "..") of at
/// most 128 characters, found along the directories of the configuration value VBXHOST_PATH and then the
/// current directory; anything else is refused (null).
VBXHOST_API uiView* _uivbc(yvContext* context, uiView* parent, uiViewAttrs* generic, uivbAttrs* attributes);
/// Sets property values (uivbProperties), the value property (uivbValueProperty) and the run mode.
VBXHOST_API uivbStatus _UIVBS(yvContext* context, uiView* view, uivbAttrs* attributes);
/// Reads the masked attributes; strings go to client memory, property and event arrays to the context's
/// heap. 0, uivbNoMemory or the first error of _UIVBPG/_UIVBEG (nothing is left then). Free with _UIVBF.
VBXHOST_API uivbStatus _UIVBG(yvContext* context, uiView* view, uivbAttrs* attributes);
VBXHOST_API void _UIVBF(yvContext* context, uivbAttrs* attributes);
/// No attribute can be unset: clears the mask.
VBXHOST_API void _UIVBU(yvContext* context, uivbAttrs* attributes);
/// The same five under the lower-case names that run-time lookups use.
VBXHOST_API uiViewClass* _uivbvc(yvContext* context);
VBXHOST_API uivbStatus _uivbg(yvContext* context, uiView* view, uivbAttrs* attributes);
VBXHOST_API void _uivbf(yvContext* context, uivbAttrs* attributes);
VBXHOST_API void _uivbu(yvContext* context, uivbAttrs* attributes);

/// The window procedure of every hosted control's window.
VBXHOST_API intptr_t UIVBZMSWWNDPROC(uint16_t window, unsigned message, uintptr_t wparam, intptr_t lparam);

/// Properties by index: their number (0 for a view that hosts no control), the index of a name (case
/// matters; uivbPropertyNotFound and -1), a description (uivbValueRefused for an index out of range or a
/// value the control refuses). Free a description with _UIVBPF.
VBXHOST_API uint16_t _UIVBPC(yvContext* context, uiView* view);
VBXHOST_API uivbStatus _UIVBPGI(yvContext* context, uiView* view, const uiString* name, int16_t* index);
VBXHOST_API uivbStatus _UIVBPG(yvContext* context, uiView* view, uint16_t index, uivbPropInfo* info);
VBXHOST_API uivbStatus _UIVBPF(yvContext* context, uivbPropInfo* info);
/// Values of several properties, each converted to its default kind: kinds[i] and values[i] (as the value of
/// uivbPropInfo). Free with _UIVBPVF.
VBXHOST_API uivbStatus _UIVBPVG(yvContext* context, uiView* view, uint16_t count, const uint16_t* indices,
                                uint16_t* kinds, void** values);
/// Sets several properties from values of the given kinds (1 a uiString, 2 to 8 a cell); stops at the first
/// error, keeping what was set. A value equal to the current one is not set again.
VBXHOST_API uivbStatus _UIVBPVS(yvContext* context, uiView* view, uint16_t count, const uint16_t* indices,
                                const uint16_t* kinds, void* const* values);
VBXHOST_API uivbStatus _UIVBPVF(yvContext* context, uiView* view, uint16_t count, const uint16_t* indices,
                                const uint16_t* kinds, void** values);
/// Asks the control for a pop-up editor of a property: *state 0 none, 1 the control handles it in the owner
/// window, 2 the control has a pop-up window, which _UIVBPPS shows.
VBXHOST_API uivbStatus _UIVBPPI(yvContext* context, uiView* view, uint16_t index, uiView* owner, uint16_t* state);
VBXHOST_API uivbStatus _UIVBPPS(yvContext* context, uiView* view);
/// Saves the properties that the control saves itself: *data (owned by the view until the next save or load)
/// holds a header of three 32-bit words (length, capacity, position) and the bytes; *length is the data
/// length. uivbSaveFailed when the control refused one (the others are still saved).
VBXHOST_API uivbStatus _UIVBPP(yvContext* context, uiView* view, void** data, uint32_t* length);
/// Loads such a block back (null: clears the saved data): uivbNoClientMemory, uivbLoadFailed, or
/// uivbValueRefused for a block whose length word exceeds its capacity or the 64 KB limit.
VBXHOST_API uivbStatus _UIVBPU(yvContext* context, uiView* view, const void* data);

/// Events: their number, the index of a name (uivbEventNotFound), a description with its parameters
/// (uivbEventOutOfRange, uivbBadProfile, uivbNoSuchMethod for an unknown parameter type). Free with _UIVBEF.
VBXHOST_API uint16_t _UIVBEC(yvContext* context, uiView* view);
VBXHOST_API uivbStatus _UIVBEGI(yvContext* context, uiView* view, const uiString* name, int16_t* index);
VBXHOST_API uivbStatus _UIVBEG(yvContext* context, uiView* view, uint16_t index, uivbEventInfo* info);
VBXHOST_API uivbStatus _UIVBEF(yvContext* context, uivbEventInfo* info);
/// Delivers a toolkit event to the view at once. Always 0.
VBXHOST_API uivbStatus _UIVBFE(yvContext* context, uiView* view, uiEvent* event);

/// Calls a method by name (case does not matter, a prefix selects the first method it starts): "additem"
/// takes the item and its index, "removeitem" an index, "move" up to four numbers, "zorder" a position, "drag"
/// an optional action; the others ignore their arguments. uivbNoSuchMethod, uivbWrongArgumentCount, or
/// uivbMethodRefused when the control answered nonzero.
VBXHOST_API uivbStatus _UIVBIM(yvContext* context, uiView* view, const uiString* method, uint16_t count,
                               const uiString* arguments);

/// Lists the class names of the models that the control file `file` registers, in registration order: the
/// names go to `*array` (toolkit strings in an array of the context's heap) and their number to `*count`.
/// A name without '.' gets ".VBX" appended; a bare name is looked for as _UIVBC looks for it. A file that
/// cannot be used as a control (not this machine's shared object, unloadable, name longer than 128
/// characters) gives uivbFileUnusable with the outputs zeroed. Free the result with _UIVBCNF.
VBXHOST_API uivbStatus _UIVBCNE(yvContext* context, const uiString* file, int16_t* count, uiString** array);
/// Frees a result of _UIVBCNE: each string, then the array. Always uivbOk.
VBXHOST_API uivbStatus _UIVBCNF(yvContext* context, int16_t count, uiString* array);

/// Value kinds: 1 text, 2 integer, 3 boolean, 4 handle, 5 enumeration, 6 real, 7 colour, 8 picture; kind 0
/// names a property value of the property type in the high byte of the type word.
/// Converts the value at `source` (kind 1: the address of a text pointer; kinds 2 to 5 and 7: a 32-bit
/// integer; 6: a single real; 0: the property's own storage) to the kind in *kind_cell, or to the type's
/// default kind when that is 0 (written back). The result, on the context's heap, goes to *value: for text a
/// toolkit string, else a pointer-sized cell holding the integer, real or picture. uivbBadKind for a source
/// kind above 8, uivbNotConvertible where no conversion exists (a wanted kind above 8 too). Free it with
/// _UIVBCVF.
VBXHOST_API uivbStatus _UIVBCV(yvContext* context, uiView* view, uint16_t type_word, const void* source,
                               uint16_t* kind_cell, void** value);
/// Frees a result of _UIVBCV of the given kind and clears *value; other kinds are ignored. Always uivbOk.
VBXHOST_API uivbStatus _UIVBCVF(yvContext* context, uint16_t kind, void** value);

/// The text that a control stored for an error code with VBSETERRORMESSAGE, or an empty text. It stays valid
/// while the library is loaded.
VBXHOST_API const char* _UIVBZGETERRORMESSAGE(uint16_t code);

#ifdef __cplusplus
}
#endif
