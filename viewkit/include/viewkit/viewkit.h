// VIEWKIT, the toolkit: applications, their event queues and loop, timers, the window system, windows, views and
// their classes, strings and the support layer's operations under the toolkit's own names.
//
// Every operation takes the application's context block first unless its declaration says otherwise. Results
// are uiStatus codes (types.h) unless stated. Texts handed to the application live in client memory and are
// released with the matching free operation or _UIZUTSTRINGFREECLIENT. No exception leaves the library.
#pragma once

#include <viewkit/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Task registration (before the first start; no context)

/// Registers the calling task with its module instance, previous instance and show command; 1 when the
/// table of 255 tasks is full.
VIEWKIT_API uiStatus _SSUIAPST(uint16_t instance, uint16_t previous, uint16_t show);
/// The registered values of the calling task; 0 when it has registered none.
VIEWKIT_API uint16_t _SSUIAPHI(void);
VIEWKIT_API uint16_t _SSUIAPHP(void);
VIEWKIT_API uint16_t _SSUIAPCS(void);
/// Does nothing; registrations stay.
VIEWKIT_API void _SSUIAPCL(void);

// ---------------------------------------------------------------------------------------------------------------
// Application start, stop and attributes

/// Starts the toolkit for this context (or counts a further start); the task must be registered.
VIEWKIT_API uiStatus _UIAPST(yvContext* context, const uiAppAttrs* attributes);
/// The record-building part of the start, with the application's own client memory callbacks.
VIEWKIT_API uiStatus _UIAPZST(yvContext* context, const uiAppAttrs* attributes, uint16_t instance, uint16_t previous,
                              uintptr_t client_user_data, uiClientAllocate allocate, uiClientReallocate reallocate,
                              uiClientFree free);
/// Counts a start down; the last releases everything. uiWrongState while the window system is started.
VIEWKIT_API uiStatus _UIAPSH(yvContext* context);
/// Applies the attributes that may change after the start.
VIEWKIT_API uiStatus _UIAPS(yvContext* context, const uiAppAttrs* attributes);
/// Fills the fields named by the mask; copies are in client memory (release the arguments and the two names with
/// _UIAPF, the language name with _UIAPCFR). Out of client memory: uiNoClientMemory, with nothing left copied.
VIEWKIT_API uiStatus _UIAPG(yvContext* context, uiAppAttrs* attributes);
/// Frees the argument list and the two names that _UIAPG returned; the language name is the caller's to free.
VIEWKIT_API void _UIAPF(yvContext* context, uiAppAttrs* attributes);
/// Cuts the mask to what _UIAPG reports and returns its new low word.
VIEWKIT_API uint16_t _UIAPU(yvContext* context, uiAppAttrs* attributes);

/// Client memory through the application's callbacks. Size 0 gives null.
VIEWKIT_API void* _UIAPCAL(yvContext* context, size_t size);
/// Frees what _UIAPCAL gave, also through a pointer to const (such as a client string's text).
VIEWKIT_API void _UIAPCFR(yvContext* context, const void* pointer);
/// Size 0 frees and gives null.
VIEWKIT_API void* _UIAPCRL(yvContext* context, void* pointer, size_t size);

VIEWKIT_API uintptr_t _UIAPGC(yvContext* context);
/// 1 when the test agent is loaded.
VIEWKIT_API int _UIAPQAP(yvContext* context);
VIEWKIT_API int _UIAPQP(void);
/// The toolkit's version words, each written when its pointer is not null; returns the first.
VIEWKIT_API int _UIAPQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                        uint16_t* v6);
/// The toolkit's product name as a client copy.
VIEWKIT_API uiStatus _UIAPQN(yvContext* context, uiString* out_name);
VIEWKIT_API uiStatus _UIAPRS(yvContext* context);
VIEWKIT_API uiStatus _SSUIAPSF_SETFLAG(yvContext* context, uint16_t flag, uint16_t on);
VIEWKIT_API uiStatus _SSUIAPGF_GETFLAG(yvContext* context, uint16_t flag, uint16_t* out_on);
/// The window on top of the modal stack, or null.
VIEWKIT_API uiWindow* _SSUIAPTM_TOPMODAL(yvContext* context);
/// Not supported here: each answers uiNotSupported.
VIEWKIT_API uiStatus _UIHPIN(yvContext* context);
VIEWKIT_API uiStatus _UIFLGT(yvContext* context);
VIEWKIT_API uiStatus _UIFLST(yvContext* context);
VIEWKIT_API uiStatus _UIFLGC(yvContext* context);
VIEWKIT_API uiStatus _UIFLSC(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// Path records: lists of arcs and lines

typedef struct uiPathElement {
    uint16_t kind;  // uiPathArc or uiPathLine
    struct uiPathElement* next;
    void* data;  // 12 bytes of arc description, or two 32-bit points
} uiPathElement;

typedef struct uiPath {
    uiPathElement* first;
    uiPathElement* last;
} uiPath;

enum { uiPathArc = 1, uiPathLine = 2, uiArcDescriptionSize = 12 };

VIEWKIT_API uiPath* _UIPAC(yvContext* context);
VIEWKIT_API uiStatus _UIPAAA(yvContext* context, uiPath* path, const void* arc);
VIEWKIT_API uiStatus _UIPAAL(yvContext* context, uiPath* path, uint32_t first, uint32_t second);
VIEWKIT_API void _UIPACL(yvContext* context, uiPath* path);
VIEWKIT_API void _UIPAD(yvContext* context, uiPath* path);

// ---------------------------------------------------------------------------------------------------------------
// Strings

VIEWKIT_API void _UIZUTSTRINGCLEAR(uiString* string);
/// Copies the descriptor; the characters are shared.
VIEWKIT_API void _UIZUTSTRINGSET(uiString* destination, const uiString* source);
/// A toolkit-owned copy of a client string; a null source gives an empty string and uiNoMemory.
VIEWKIT_API uiStatus _UIZUTSTRINGIMPORT(yvContext* context, uiString* destination, const uiString* source);
/// A client-owned copy of a toolkit string; uiMissing for a null source.
VIEWKIT_API uiStatus _UIZUTSTRINGEXPORT(yvContext* context, uiString* destination, const uiString* source);
VIEWKIT_API void _UIZUTSTRINGFREEINTERNAL(yvContext* context, uiString* string);
VIEWKIT_API uiStatus _UIZUTSTRINGFREECLIENT(yvContext* context, uiString* string);
/// 1 when the length is 0 (length -1 is not null).
VIEWKIT_API int _UIZUTSTRINGISNULL(const uiString* string);
VIEWKIT_API uiStatus _UIZUTSTRINGSETNULL(yvContext* context, uiString* string);
/// A toolkit-owned copy of a NUL-terminated text; what the descriptor held before is not freed.
VIEWKIT_API uiStatus _UIZUTSTRINGSETTEXTALLOC(yvContext* context, uiString* string, const char* text);

/// Native window handles of the window layer.
typedef uint16_t uiNativeWindow;
/// Links a native window to its toolkit record (null removes the link); 1 when the window refuses it.
VIEWKIT_API uiStatus _UIZUTSETPARAMPROP(uiNativeWindow window, void* record);
/// The record linked to a native window, or null.
VIEWKIT_API void* _UIZUTGETPARAMPROP(uiNativeWindow window);

// ---------------------------------------------------------------------------------------------------------------
// Events: posting, delivery and the loop

/// Posts a copy of an application event (op uiOpClient or above, else uiNoRoom) of `size` bytes to the first
/// queue; the D forms post to the queue that only the outermost loop serves.
VIEWKIT_API uiStatus _UIEQVW(yvContext* context, uiView* view, const uiEvent* event, size_t size);
VIEWKIT_API uiStatus _UIEQWN(yvContext* context, uiWindow* window, const uiEvent* event, size_t size);
VIEWKIT_API uiStatus _UIEQWS(yvContext* context, const uiEvent* event, size_t size);
VIEWKIT_API uiStatus _UIEQVWD(yvContext* context, uiView* view, const uiEvent* event, size_t size);
VIEWKIT_API uiStatus _UIEQWND(yvContext* context, uiWindow* window, const uiEvent* event, size_t size);
VIEWKIT_API uiStatus _UIEQWSD(yvContext* context, const uiEvent* event, size_t size);
/// Delivers an event at once to a view's class or callback, a view's own callback, a window, the window system.
VIEWKIT_API void _UIEDVW(yvContext* context, uiView* view, uiEvent* event);
VIEWKIT_API void _UIEZCALLVWINSTANCE(yvContext* context, uiEvent* event, uiView* view);
VIEWKIT_API void _UIEDWN(yvContext* context, uiWindow* window, uiEvent* event);
VIEWKIT_API void _UIEDWS(yvContext* context, uiEvent* event);

/// Runs the main loop until _UIWSQU. uiWrongState unless the window system is started and no main loop runs.
VIEWKIT_API uiStatus _UIWSRU(yvContext* context);
/// Serves everything waiting without blocking; `out_stopped` is 1 when a stop was requested meanwhile.
VIEWKIT_API uiStatus _UIWSRNB(yvContext* context, uint16_t* out_stopped);
/// Asks the running loops to stop; uiWrongState when none runs.
VIEWKIT_API uiStatus _UIWSQU(yvContext* context);
/// Updates every window and delivers every pending view update.
VIEWKIT_API uiStatus _UIWSSY(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// Timers: one-shot callbacks through the event loop

VIEWKIT_API uiTimer* _UITMC(yvContext* context, const uiTimerAttrs* attributes);
/// Schedules (or re-schedules) the timer `delay` milliseconds from now.
VIEWKIT_API uiStatus _UITMSC(yvContext* context, uiTimer* timer, uint32_t delay);
/// Cancels the timer and removes its queued expiry.
VIEWKIT_API uiStatus _UITMCA(yvContext* context, uiTimer* timer);
VIEWKIT_API uiStatus _UITMD(yvContext* context, uiTimer* timer);
/// Milliseconds since the due time (negative before it); uiTimerNeverScheduled.
VIEWKIT_API int32_t _UITMEX(yvContext* context, uiTimer* timer);
VIEWKIT_API uiStatus _UITMS(yvContext* context, uiTimer* timer, const uiTimerAttrs* attributes);
VIEWKIT_API uiStatus _UITMG(yvContext* context, uiTimer* timer, uiTimerAttrs* attributes);
VIEWKIT_API void _UITMF(yvContext* context, uiTimerAttrs* attributes);
VIEWKIT_API void _UITMU(yvContext* context, uiTimerAttrs* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Window system

VIEWKIT_API uiStatus _UIWSST(yvContext* context, const uiWsAttrs* attributes);
/// uiWrongState when not started or while a main loop runs.
VIEWKIT_API uiStatus _UIWSSH(yvContext* context);
VIEWKIT_API uiStatus _UIWSS(yvContext* context, const uiWsAttrs* attributes);
VIEWKIT_API uiStatus _UIWSG(yvContext* context, uiWsAttrs* attributes);
VIEWKIT_API void _UIWSF(yvContext* context, uiWsAttrs* attributes);
VIEWKIT_API uint32_t _UIWSU(yvContext* context, uiWsAttrs* attributes);
VIEWKIT_API void _UIWSFL(yvContext* context, uiWsAttrs* attributes);
VIEWKIT_API uiWindow* _UIWSGA(yvContext* context);
VIEWKIT_API uiStatus _UIWSGR(yvContext* context, uiWindow** out_root);
/// Writes 1 into the record's first 32-bit field and 1 into the following 16-bit field.
VIEWKIT_API uiStatus _UIWSQH(yvContext* context, void* out_record);
VIEWKIT_API int _UIWSQS(yvContext* context);
VIEWKIT_API int _UIWSQA(yvContext* context);
VIEWKIT_API int _UIWSQQA(yvContext* context);
/// Shows the busy cursor (on) or the arrow.
VIEWKIT_API uiStatus _UIWSBS(yvContext* context, int on);
VIEWKIT_API void _UIWSBL(yvContext* context);
VIEWKIT_API uiStatus _UIWSRE(yvContext* context);
VIEWKIT_API uiStatus _UIWSSU(yvContext* context);
VIEWKIT_API uiStatus _UIWSWC(yvContext* context);
VIEWKIT_API uiStatus _UIWSRC(yvContext* context);
VIEWKIT_API uiStatus _UIWSRS(yvContext* context);
VIEWKIT_API uiStatus _UIWSGTM(yvContext* context);

// ---------------------------------------------------------------------------------------------------------------
// Windows. Destruction is two-phase: _UIWND hides the window, marks it and queues its destroy event for the
// outermost loop; the callback sees that event once and then the window, its views and its native window go.

/// A window configured by `attributes` (null: a document with the defaults); null on any failure.
VIEWKIT_API uiWindow* _UIWNC(yvContext* context, uiWindowAttrs* attributes);
/// uiWrongState for the root frame or a window already being destroyed.
VIEWKIT_API uiStatus _UIWND(yvContext* context, uiWindow* window);
VIEWKIT_API int _UIWNID(yvContext* context, uiWindow* window);
/// uiCreationOnly for an attribute only creation may give, uiConflicting for maximized with a position or size.
VIEWKIT_API uiStatus _UIWNS(yvContext* context, uiWindow* window, uiWindowAttrs* attributes);
VIEWKIT_API uiStatus _UIWNG(yvContext* context, uiWindow* window, uiWindowAttrs* attributes);
/// Frees the strings a get returned.
VIEWKIT_API void _UIWNF(yvContext* context, uiWindowAttrs* attributes);
/// Removes the bits that are never applied; with a kind, also those the kind cannot take.
VIEWKIT_API uint32_t _UIWNU(yvContext* context, uiWindowAttrs* attributes);
VIEWKIT_API uint32_t _UIWNSU(yvContext* context, uint16_t kind, uiWindowAttrs* attributes);
/// uiModalStackFull when a modal window would be the 17th.
VIEWKIT_API uiStatus _UIWNSH(yvContext* context, uiWindow* window);
VIEWKIT_API uiStatus _UIWNHI(yvContext* context, uiWindow* window);
VIEWKIT_API uiStatus _UIWNRA(yvContext* context, uiWindow* window);
/// A window's special views (null window: those of the root frame when documents are top-level windows).
VIEWKIT_API uiView* _UIWNGC(yvContext* context, uiWindow* window);
VIEWKIT_API uiView* _UIWNGV(yvContext* context, uiWindow* window);
VIEWKIT_API uiView* _UIWNGH(yvContext* context, uiWindow* window);
VIEWKIT_API uiView* _UIWNGVT(yvContext* context, uiWindow* window);
VIEWKIT_API uiView* _UIWNGHT(yvContext* context, uiWindow* window);
VIEWKIT_API uiView* _UIWNGST(yvContext* context, uiWindow* window);
VIEWKIT_API uiColormap* _UIWNGP(yvContext* context, uiWindow* window);
VIEWKIT_API yvContext* _UIWNGCN(yvContext* context, uiWindow* window);
/// Scroll-bar metrics: 0, 0, 1, the system's horizontal bar height (vertical bar width), 0; each out optional.
VIEWKIT_API uiStatus _UIWNQH(yvContext* context, int16_t* a, int16_t* b, int16_t* c, int16_t* size, int16_t* e);
VIEWKIT_API uiStatus _UIWNQV(yvContext* context, int16_t* a, int16_t* b, int16_t* c, int16_t* size, int16_t* e);
/// The native window of a window or a view; 0 for null.
VIEWKIT_API uiNativeWindow _UI0MGWH(yvContext* context, uiWindow* window);
VIEWKIT_API uiNativeWindow _UI0MGVH(yvContext* context, uiView* view);

// ---------------------------------------------------------------------------------------------------------------
// Views. Destruction is two-phase: _UIVWD marks the subtree and queues its destroy events; each record is freed
// when the outermost loop serves its destroy event, so a handler may destroy its own view and go on using it.

/// A plain view of `view_class` (null: generic) below `parent`; null on failure.
VIEWKIT_API uiView* _UIVWC(yvContext* context, uiViewClass* view_class, uiView* parent, uiViewAttrs* attributes,
                           void* class_attributes);
/// A new view record linked as the parent's last child; for the create operations of classes.
VIEWKIT_API uiView* _UIVWZNEW(yvContext* context, uiWindow* window, uiView* parent, uiViewAttrs* attributes,
                              uiViewClass* view_class);
/// Releases a view's record and its subtree at once.
VIEWKIT_API void _UIVWZFREE(yvContext* context, uiView* view, int free_record);
/// Destroys a plain view and its subtree; uiNoRoom for a window's special view.
VIEWKIT_API uiStatus _UIVWD(yvContext* context, uiView* view);
VIEWKIT_API int _UIVWID(yvContext* context, uiView* view);
VIEWKIT_API uiView* _UIVWGP(yvContext* context, uiView* view);
VIEWKIT_API uiView* _UIVWGZ(yvContext* context, uiView* view);
VIEWKIT_API uiView* _UIVWGT(yvContext* context, uiView* view);
VIEWKIT_API uiView* _UIVWGA(yvContext* context, uiView* view);
VIEWKIT_API uiView* _UIVWGB(yvContext* context, uiView* view);
VIEWKIT_API uiWindow* _UIVWGW(yvContext* context, uiView* view);
VIEWKIT_API uiViewClass* _UIVWGC(yvContext* context, uiView* view);
/// Restacks a plain view right above `other` (lowest without one), or right below it (highest); 16 when
/// either is not a plain view of the same parent.
VIEWKIT_API uiStatus _UIVWIA(yvContext* context, uiView* view, uiView* other);
VIEWKIT_API uiStatus _UIVWIB(yvContext* context, uiView* view, uiView* other);
/// Shows and hides a view, or a subtree (private views are passed over).
VIEWKIT_API void _UIVWMP(yvContext* context, uiView* view);
VIEWKIT_API void _UIVWUN(yvContext* context, uiView* view);
VIEWKIT_API void _UIVWMT(yvContext* context, uiView* view);
VIEWKIT_API void _UIVWUT(yvContext* context, uiView* view);
/// Attributes through the view's class (or the generic operations).
VIEWKIT_API uiStatus _UIVWS(yvContext* context, uiView* view, uiViewAttrs* attributes);
VIEWKIT_API uiStatus _UIVWG(yvContext* context, uiView* view, uiViewAttrs* attributes);
VIEWKIT_API uiStatus _UIVWU(yvContext* context, uiViewClass* view_class, uiViewAttrs* attributes);
VIEWKIT_API void _UIVWF(yvContext* context, uiViewAttrs* attributes);
/// Synchronous requests; each returns the answer word (uiRequestUnanswered when nobody answered).
VIEWKIT_API uiStatus _UIVWSRG(yvContext* context, uiView* view, void* data);
VIEWKIT_API uiStatus _UIVWSRS(yvContext* context, uiView* view, void* data);
VIEWKIT_API uiStatus _UIVWSRN(yvContext* context, uiView* view);
VIEWKIT_API uiStatus _UIVWCS(yvContext* context);
VIEWKIT_API uiStatus _UIVWCH(yvContext* context);
VIEWKIT_API uiStatus _UIVWCG(yvContext* context);
/// Queues a resize event for the view unless one waits or its class takes none.
VIEWKIT_API uiStatus _UIEZENQUEUERESIZE(yvContext* context, uiView* view);

/// The generic class operations.
VIEWKIT_API uiView* _UIVRC(yvContext* context, uiViewClass* view_class, void* instance, uiView* parent,
                           const uiViewAttrs* attributes);
VIEWKIT_API uiStatus _UIVRS(yvContext* context, uiView* view, const uiViewAttrs* attributes,
                            const uiViewAttrs* mask_source);
VIEWKIT_API uiStatus _UIVRG(yvContext* context, uiView* view, uiViewAttrs* attributes);
VIEWKIT_API uiStatus _UIVRU(yvContext* context, uiViewAttrs* attributes);
VIEWKIT_API void* _UIVRGI(yvContext* context, uiView* view);
VIEWKIT_API void _UIVRCE(yvContext* context, uiView* view, uiEvent* event);
/// Hands input to the view's callback when its event mask selects it and, unless `unconditional` is 0, the
/// view is in event mode 2.
VIEWKIT_API void _UIVRCEP(yvContext* context, uiView* view, uiEvent* event, int unconditional);

/// View classes of the application.
VIEWKIT_API uiStatus _UIVCRG(yvContext* context, uiViewClass* view_class);
VIEWKIT_API uiStatus _SSUIVCUNREGISTER(yvContext* context, uiViewClass* view_class);
VIEWKIT_API uiViewClass* _UIVCFD(yvContext* context, const uiString* name);
VIEWKIT_API uiViewClass* _UIVCC(yvContext* context, const uiVcAttrs* attributes);
VIEWKIT_API uiStatus _UIVCD(yvContext* context, uiViewClass* view_class);
VIEWKIT_API uiStatus _UIVCG(yvContext* context, uiViewClass* view_class, uiVcAttrs* attributes);
VIEWKIT_API void _UIVCF(yvContext* context, uiVcAttrs* attributes);

/// Adds a logical display attribute's parts to a view attribute record, or sets them on a view.
VIEWKIT_API uiStatus _YVLGAA(yvContext* context, const uiLogicalAttr* logical, uiViewAttrs* attributes);
VIEWKIT_API uiStatus _YVLGAV(yvContext* context, const uiLogicalAttr* logical, uiView* view);

// ---------------------------------------------------------------------------------------------------------------
// Toolkit messages and file search

/// The text of toolkit message `number`, or null; `application` is not read.
VIEWKIT_API const char* _UIZLMGT(void* application, int number);

/// The result of a file search: 0 found, -1 bad arguments, -2 no room, -3 not found, -4 no memory.
typedef struct uiSearchStatus {
    int16_t code;
    int16_t reserved1, reserved2;
} uiSearchStatus;

/// A file search: files named base name + language code + prefix + the extension of their kind, looked for
/// along the directories of the configuration value named product + version (";" or ":" between them) and
/// then in the current directory. Base names never hold a "/".
typedef struct uiFileSearch {
    uint32_t reserved;
    const char* product;
    const char* version;
    const char* prefix;
    void* language;
    void* state;
} uiFileSearch;

VIEWKIT_API int _SLFINDINIT(uiSearchStatus* status, uiFileSearch* search);
VIEWKIT_API int _SLFINDNINIT(uiSearchStatus* status, uiFileSearch* search);
/// Copies the full path into `buffer` and returns its length + 1; 0 with the status set otherwise.
VIEWKIT_API int _SLFINDFILE(uiSearchStatus* status, uiFileSearch* search, int kind, const char* base_name,
                            int language_flag, int prefix_flag, char* buffer, size_t size);
VIEWKIT_API void _SLFINDDISPOSE(uiFileSearch* search);

// ---------------------------------------------------------------------------------------------------------------
// Key names ("Control+Shift+F5", "Alt+x") and the standard key codes of the key-binding tables

VIEWKIT_API uint16_t _UIKYCTS(yvContext* context, uint32_t virtual_key);
VIEWKIT_API uint32_t _UIKYCFS(yvContext* context, uint16_t standard_code);
VIEWKIT_API uiStatus _UIKYCTN(yvContext* context, uint32_t virtual_key, uiString* out_name);
VIEWKIT_API uiStatus _UIKYCFN(yvContext* context, const uiString* name, uint32_t* out_virtual_key);
/// The names of the modifiers present, each followed by "+".
VIEWKIT_API uiStatus _UIKYMTN(yvContext* context, uint32_t modifiers, uiString* out_text);
/// Adds the modifiers named in the text to the caller's mask.
VIEWKIT_API uiStatus _UIKYMFN(yvContext* context, const uiString* names, uint32_t* in_out_modifiers);
VIEWKIT_API uiStatus _UIKYTN(yvContext* context, const uiKey* key, uiString* out_text);
VIEWKIT_API uiStatus _UIKYFN(yvContext* context, const uiString* name, uiKey* out_key);
VIEWKIT_API void _UIKYNML(yvContext* context, const uiKey* source, uiKey* destination);

// ---------------------------------------------------------------------------------------------------------------
// Native window classes of run-time loaded controls, and raw-message hooks

typedef intptr_t (*uiWindowProcedure)(uint16_t window, unsigned message, uintptr_t wparam, intptr_t lparam);

/// One native window class registered for a run-time loaded control; entries stay where they are.
typedef struct uiDynClassEntry {
    uint16_t registered;
    const char* name;  // null marks a free entry
    uint16_t instance;
} uiDynClassEntry;

/// The entry of that class name, or a fresh one; null for a null name.
VIEWKIT_API uiDynClassEntry* _UIZDLGETDYNCLASS(yvContext* context, const char* name);
/// Registers a native class derived from `base_name` (null: a plain one) with `procedure`; the base
/// class's procedure goes to `out_base_procedure`. 2 when the base is unknown or registration fails.
VIEWKIT_API uiStatus _UIZDLREGISTERCLASS(const char* base_name, const char* class_name, uiDynClassEntry* entry,
                                         uiWindowProcedure procedure, uiWindowProcedure* out_base_procedure);

/// Sees a window-layer message (a pointer to its message record) before it is dispatched; nonzero consumes it.
typedef int (*uiMessageHook)(yvContext* context, const void* message, uintptr_t user_data);
/// Registers a hook for messages range[0] to range[2] (all without a range); returns its handle.
VIEWKIT_API void* _UI0MCBR(yvContext* context, uiMessageHook callback, uintptr_t user_data, const uint16_t* range);
/// 1 when the handle is not registered.
VIEWKIT_API uiStatus _UI0MCBU(yvContext* context, void* handle);

// ---------------------------------------------------------------------------------------------------------------
// Menu descriptions returned by get operations

/// Frees every item of a description (as _UIMNIF, then the record) and the array; count and array become 0.
VIEWKIT_API void _UIMNF(yvContext* context, uiMenuDesc* menu);
/// Frees what an item record holds: its submenu, label, icon name and font copy.
VIEWKIT_API void _UIMNIF(yvContext* context, uiMenuItemAttrs* item);
/// Cuts the mask to what a get reports.
VIEWKIT_API void _UIMNIU(yvContext* context, uiMenuItemAttrs* item);

// ---------------------------------------------------------------------------------------------------------------
// The support layer under the toolkit's names: each passes its arguments to the operation of the same name
// (without the prefix) and returns its result.

VIEWKIT_API yvContext* _SSYVCNC(void);
VIEWKIT_API int _SSYVCND(yvContext* context);
VIEWKIT_API int _SS_SYVMMST(yvContext* context);
VIEWKIT_API int _SS_SYVMMSH(yvContext* context);
VIEWKIT_API void* _SS_SYVMMAL(yvContext* context, size_t size);
VIEWKIT_API void* _SS_SYVMMRL(yvContext* context, void* old, size_t size);
VIEWKIT_API int _SS_SYVMMFR(yvContext* context, void* pointer);
VIEWKIT_API void* _SS_SYVMMLA(yvContext* context, size_t size, const char* label, int line);
VIEWKIT_API void* _SS_SYVMMLR(yvContext* context, void* old, size_t size, const char* label, int line);
VIEWKIT_API int _SS_SYVMMLF(yvContext* context, void* pointer, const char* label, int line);
VIEWKIT_API int _SSYVERST(yvContext* context);
VIEWKIT_API int _SSYVERSH(yvContext* context);
VIEWKIT_API int _SSYVERRE(yvContext* context, const yvFacilityDef* const* definitions, size_t count);
VIEWKIT_API int _SSYVERS(yvContext* context, const yvErrRecord* error);
VIEWKIT_API int _SSYVERPU(yvContext* context, const yvErrRecord* error);
VIEWKIT_API int _SSYVERG(yvContext* context, yvErrRecord* out_error, size_t index);
VIEWKIT_API void _SSYVERFR(yvContext* context, yvErrRecord* error);
VIEWKIT_API size_t _SSYVERDE(yvContext* context);
VIEWKIT_API void _SSYVERTR(yvContext* context, size_t index, char* buffer, size_t size, yvRun* runs, size_t max_runs,
                           size_t* out_length, size_t* out_runs, int* out_truncated);
VIEWKIT_API void _SSYVERCL(yvContext* context);
VIEWKIT_API int _SSYVERSS(yvContext* context, int value);
VIEWKIT_API int _SSYVERMS(yvContext* context, int value);
VIEWKIT_API int _SSYVERGPD(yvContext* context);
VIEWKIT_API int _SSYVERGCD(yvContext* context);
VIEWKIT_API int _SSYVERGSV(yvContext* context);
VIEWKIT_API yvHashTable* _SSYVHAC(yvContext* context, size_t buckets, size_t link_offset, yvHashFunction hash,
                                  yvHashCompare compare);
VIEWKIT_API void _SSYVHAD(yvContext* context, yvHashTable* table);
VIEWKIT_API void _SSYVHAIN(yvContext* context, yvHashTable* table, const void* key, void* entry);
VIEWKIT_API void* _SSYVHALK(yvContext* context, yvHashTable* table, const void* key);
VIEWKIT_API void _SSYVHARE(yvContext* context, yvHashTable* table, const void* key);
VIEWKIT_API size_t _SSYVHASZ(yvContext* context, yvHashTable* table);
VIEWKIT_API void* _SSYVHAGFT(yvContext* context, yvHashTable* table);
VIEWKIT_API void* _SSYVHAGNX(yvContext* context, yvHashTable* table, const void* entry, const void* key);
VIEWKIT_API yvBindTable* _SSYVBNTC(yvContext* context, const yvBindAttrs* attributes);
VIEWKIT_API void _SSYVBNTD(yvContext* context, yvBindTable* table);
VIEWKIT_API void _SSYVBNTF(yvContext* context, yvBindAttrs* attributes);
VIEWKIT_API int _SSYVBNTG(yvContext* context, yvBindTable* table, yvBindAttrs* attributes);
VIEWKIT_API int _SSYVBNTS(yvContext* context, yvBindTable* table, const yvBindAttrs* attributes);
VIEWKIT_API uint32_t _SSYVBNTU(yvContext* context, yvBindAttrs* attributes);
VIEWKIT_API int _SSYVBNSAP(yvContext* context, yvBindState* state, const yvKey* key, uint16_t* out_value);
VIEWKIT_API yvBindState* _SSYVBNSC(yvContext* context, yvBindTable* table);
VIEWKIT_API void _SSYVBNSD(yvContext* context, yvBindState* state);
VIEWKIT_API void _SSYVBNSRE(yvContext* context, yvBindState* state);
VIEWKIT_API size_t _SSYVBNSPC(yvContext* context, yvBindState* state);
VIEWKIT_API int _SSYVBNSPF(yvContext* context, yvBindState* state, size_t n, yvKey* out_key);
VIEWKIT_API int _SSYVCSSU(yvContext* context, const yvCharsetAttrs* attributes);
VIEWKIT_API int _SSYVCSSH(yvContext* context);
VIEWKIT_API int _SSYVCSCV(yvContext* context, yvString* text, yvConverted* result);
VIEWKIT_API int _SSYVCSCVD(yvContext* context, yvString* text, yvString* target);
VIEWKIT_API int _SSYVCSSTC(yvContext* context, const char* bytes, uint16_t charset, uint32_t* out_code);
VIEWKIT_API size_t _SSYVCSCTS(yvContext* context, uint32_t code, char* buffer, uint16_t charset, size_t size);

#ifdef __cplusplus
}
#endif

// The toolkit's further areas.
#include <viewkit/windows.h>
#include <viewkit/views.h>
#include <viewkit/menus.h>
#include <viewkit/controls.h>
#include <viewkit/graphics.h>
#include <viewkit/fonts.h>
#include <viewkit/agent.h>
#include <viewkit/images.h>
#include <viewkit/text.h>
#include <viewkit/buttons.h>
#include <viewkit/fields.h>
#include <viewkit/lists.h>
#include <viewkit/toolbar.h>
#include <viewkit/dialogs.h>
#include <viewkit/printing.h>
