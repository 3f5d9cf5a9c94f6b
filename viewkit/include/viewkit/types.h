// The records and named codes of the toolkit's interface: statuses, string descriptors, the event record,
// attribute records of the application, the window system and timers, and the callback types.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <suppkit/suppkit.h>

#ifdef __cplusplus
#define VIEWKIT_EXTERN_C extern "C"
#else
#define VIEWKIT_EXTERN_C
#endif

#if defined(VIEWKIT_BUILDING)
#define VIEWKIT_API VIEWKIT_EXTERN_C __attribute__((visibility("default")))
#else
#define VIEWKIT_API VIEWKIT_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// Results

typedef int uiStatus;

enum {
    uiOk = 0,
    uiFailed = 1,
    uiModalStackFull = 2,
    uiClassNotRegistered = 2,  // a native class whose base is unknown or that could not be registered
    uiCreationOnly = 4,        // an attribute that may only be given when the object is made
    uiConflicting = 7,
    uiNoRoom = 8,  // also: a bad option value, a client event without the client bit
    uiWrongState = 9,
    uiNoMemory = 12,
    uiNoClientMemory = 13,
    uiNotSupported = 14,
    uiMissing = 17,  // a missing output record, a wrong event group or no such menu item
    uiNotEnabled = 18,
    uiSystemCallFailed = 4099,
    uiNoClipboardData = 4114,
    uiUnknownClipboardFormat = 4115,
    uiUnknownFlag = 4117,
    uiNotForMenuBar = 4118,
};

// ---------------------------------------------------------------------------------------------------------------
// Strings: a text tagged with its character set. Length -1 means up to the terminating NUL.

typedef struct uiString {
    const char* text;
    int16_t length;
    uint16_t charset;
} uiString;

enum {
    uiLengthMeasured = -1,
    uiCharsetDefault = 0,  // the application's default character set
    uiCharsetLiteral = 31,
};

// ---------------------------------------------------------------------------------------------------------------
// Objects the toolkit owns; applications see them only through pointers.

typedef struct uiView uiView;
typedef struct uiWindow uiWindow;
typedef struct uiTimer uiTimer;
typedef struct uiViewClass uiViewClass;

// ---------------------------------------------------------------------------------------------------------------
// Events. Bits 12 to 14 of an op name the kind of target; op values from uiOpClient up are the application's
// own events, which may be of any size and start with this record's op field.

enum {
    uiOpGroupMask = 0x7000,
    uiOpGroupWindowSystem = 0x0000,
    uiOpGroupView = 0x1000,
    uiOpGroupWindow = 0x2000,
    uiOpGroupTimer = 0x3000,
    uiOpClient = 0x8000,

    // window system
    uiOpLoopStart = 0x0001,
    uiOpLoopEnd = 0x0002,
    uiOpAbout = 0x0003,
    uiOpHelpUnhandled = 0x0004,
    uiOpQuitRequest = 0x0005,
    uiOpAppCommand = 0x0007,
    uiOpKeyUnhandled = 0x0008,
    uiOpAppFontChosen = 0x000B,
    uiOpAppItemHelp = 0x000C,
    uiOpWindowSystemStarted = 0x0010,
    uiOpAppItemHighlight = 0x0011,
    uiOpAppItemUnhighlight = 0x0012,
    uiOpTypeOverSwitched = 0x0013,

    // views
    uiOpViewCreated = 0x1001,
    uiOpViewDestroy = 0x1002,
    uiOpViewActivated = 0x1003,
    uiOpViewDeactivated = 0x1004,
    uiOpViewMapped = 0x1005,
    uiOpViewUnmapped = 0x1006,
    uiOpSelectionLost = 0x1007,
    uiOpFocusIn = 0x1008,
    uiOpFocusOut = 0x1009,
    uiOpViewEnabled = 0x100A,
    uiOpViewDisabled = 0x100B,
    uiOpPointerEnter = 0x100C,
    uiOpPointerLeave = 0x100D,
    uiOpDraw = 0x100E,
    uiOpCut = 0x100F,
    uiOpCopy = 0x1010,
    uiOpPaste = 0x1011,
    uiOpClear = 0x1012,
    uiOpHelpRequest = 0x1013,
    uiOpKey = 0x1014,
    uiOpControlNotice1 = 0x1015,
    uiOpControlNotice2 = 0x1016,
    uiOpConvertSelection = 0x1017,
    uiOpResize = 0x1018,
    uiOpGeometryRequest = 0x1019,
    uiOpButtonPress = 0x101A,
    uiOpButtonRelease = 0x101B,
    uiOpPointerMotion = 0x101C,
    uiOpExpose = 0x101D,
    uiOpScrollNotice1 = 0x101E,
    uiOpScrollNotice2 = 0x101F,
    uiOpMayLoseFocus = 0x1020,
    uiOpRequestFirst = 0x1021,
    uiOpRequestLast = 0x1023,
    uiOpControlNotice3 = 0x1025,
    uiOpSelectionFormats = 0x1026,
    uiOpMenuCommand = 0x1029,
    uiOpRightButtonPress = 0x102A,
    uiOpItemHighlight = 0x102B,
    uiOpItemUnhighlight = 0x102C,
    uiOpRequestUnanswered = 0x1030,
    uiOpClassFirst = 0x1065,
    uiOpButtonActivated = 0x1066,
    uiOpFieldChanged = 0x1069,
    uiOpClassLast = 0x106E,
    uiOpOutsidePress = 0x106F,  // a press outside the drop-down owner view

    // windows
    uiOpWindowCreated = 0x2001,
    uiOpWindowDestroy = 0x2002,
    uiOpWindowIconified = 0x2003,
    uiOpWindowDeiconified = 0x2004,
    uiOpWindowActivated = 0x2005,
    uiOpWindowDeactivated = 0x2006,
    uiOpCloseRequest = 0x2007,
    uiOpWindowShown = 0x2008,
    uiOpWindowHidden = 0x2009,
    uiOpWindowHelp = 0x200A,
    uiOpWindowKey = 0x200B,
    uiOpWindowCommand = 0x200D,
    uiOpWindowFontChosen = 0x200E,
    uiOpWindowItemHelp = 0x200F,
    uiOpWindowItemHighlight = 0x2011,
    uiOpWindowItemUnhighlight = 0x2012,

    // timers
    uiOpTimerExpired = 0x3001,
};

/// A key: a named key's virtual key, or a character code; modifiers uiMod...; the character's set.
typedef yvKey uiKey;

enum { uiButtonLeft = 1, uiButtonMiddle = 2, uiButtonRight = 4 };
enum { uiModShift = 0x1, uiModCapsLock = 0x2, uiModControl = 0x4, uiModAlt = 0x8 };

/// The event record. `target` is the view, window or timer the event is for (unused for window-system
/// events); `data` is read through the member that the op names.
typedef struct uiEvent {
    uint16_t op;
    void* target;
    union {
        struct {
            uint16_t handled;  // set nonzero by the handler that takes a help request
        } help;
        struct {
            uint32_t code;  // virtual key, or above 0xFFFF a character
            uint32_t modifiers;
            uint16_t charset;
            uint16_t consumed;  // set to 1 by a handler that acted on the key
        } key;
        struct {
            int16_t width, height;
        } resize;
        struct {
            int16_t x, y;
            uint16_t button;
            uint16_t clicks;  // 2 for a double click
            uint32_t modifiers;
            uint16_t others_held;
        } press;
        struct {
            int16_t x, y;
            uint16_t button;
            uint32_t modifiers;
            uint16_t still_held;
        } release;
        struct {
            int16_t x, y;
            uint32_t modifiers;
            uint16_t held;
        } motion;
        struct {
            int16_t x, y, width, height;  // view coordinates
        } expose;
        struct {
            uint16_t item;
            uint16_t checked;
            uint32_t user_value;
        } command;
        struct {
            void* record;  // the request's own record, answered in place
            uint16_t answered;
        } request;
        struct {
            int16_t minimum, maximum;
            int16_t thumbsize;  // the page the thumb covers
            uint16_t reason;
            int16_t value;
            uint16_t horizontal;
        } scroll;  // laid out as the window's own bars' scroll data (uiScrollData)
        struct {
            uint16_t horizontal;
            uiView* bar;  // null when the bar lets go
        } scrollee;
        struct {
            uint32_t mask;  // the generic attribute mask that was set
        } changed;
        struct {
            struct uiWindowFont* record;  // the font record the FONT command edited
        } font;
        unsigned char bytes[20];
    } data;
} uiEvent;

/// Callback of the window system, a window, a view or a timer.
typedef void (*uiEventCallback)(yvContext* context, uiEvent* event, uintptr_t user_data);

// ---------------------------------------------------------------------------------------------------------------
// Application

typedef void* (*uiClientAllocate)(uintptr_t user_data, size_t size);
typedef void* (*uiClientReallocate)(uintptr_t user_data, void* old, size_t size);
typedef void (*uiClientFree)(uintptr_t user_data, void* pointer);

enum {
    uiAppUserValue = 0x1,
    uiAppArguments = 0x2,  // start only
    uiAppName = 0x4,       // start only
    uiAppUnused1 = 0x8,
    uiAppUnused2 = 0x10,
    uiAppClientMemory = 0x20,
    uiAppDefaultCharset = 0x40,  // start only; 0 is refused
    uiAppSecondName = 0x1000,
    uiAppTextOrder = 0x2000,
    uiAppLayoutOrder = 0x4000,
    uiAppLanguage = 0x8000,  // start only
};

enum { uiOrderLeftToRight = 1, uiOrderRightToLeft = 2 };

typedef struct uiAppAttrs {
    uint32_t mask;
    uintptr_t user_value;
    uint16_t argument_count;
    char** arguments;
    uiString name;
    uint16_t unused_word1;
    uint32_t unused_value1;
    uint16_t unused_word2;
    uint32_t unused_value2;
    uintptr_t client_user_data;
    uiClientAllocate allocate;
    uiClientReallocate reallocate;
    uiClientFree free;
    uint16_t default_charset;
    uiString second_name;
    uint16_t text_order;
    uint16_t layout_order;
    const char* language;
} uiAppAttrs;

/// Flag numbers of _SSUIAPSF_SETFLAG and _SSUIAPGF_GETFLAG.
/// Help mode: the pointer shows the help cursor and the next menu command chosen is first reported as a
/// request for help on its item (uiOpAppItemHelp, uiOpWindowItemHelp); choosing it ends the mode.
enum { uiFlagExposeAtOnce = 1, uiFlagHelpMode = 2 };

// ---------------------------------------------------------------------------------------------------------------
// Window system

enum {
    uiWsCallback = 0x1,
    uiWsCursor = 0x2,
    uiWsMenuBar = 0x4,
    uiWsRootFrame = 0x8,      // start only
    uiWsTopLevelDocs = 0x10,  // start only
    uiWsOption = 0x20,        // start only
    uiWsReserved = 0x40,
    uiWsTypeOver = 0x80,
    uiWsDefaultCharset = 0x100,  // get only
    uiWsCharset = 0x200,
    uiWsOrder = 0x400,
    uiWsSystemName = 0x800,  // get only
    uiWsSecondString = 0x1000,
    uiWsLoopDepth = 0x2000,  // get only
    uiWsAutoSubclass = 0x4000,
    uiWsRightToLeftKind = 0x8000,  // get only
};

typedef struct uiWindowAttrs uiWindowAttrs;
typedef struct uiMenuDesc uiMenuDesc;

typedef struct uiWsAttrs {
    uint32_t mask;
    uiEventCallback callback;
    uintptr_t user_data;
    uint16_t top_level_documents;
    uint16_t option;
    uiString cursor;
    uiMenuDesc* menu_bar;
    uiWindowAttrs* root_frame;
    uint32_t reserved;
    uint16_t type_over;
    uint16_t default_charset;
    uint16_t charset;
    uint16_t order;
    uiString system_name;
    uiString second_string;
    uint16_t loop_depth;
    uint16_t auto_subclass;
    uint32_t right_to_left_kind;
} uiWsAttrs;

// ---------------------------------------------------------------------------------------------------------------
// Timers

enum { uiTimerCallback = 0x1 };
/// _UITMEX's answer for a timer that was never scheduled.
#define uiTimerNeverScheduled ((int32_t)0x80000001)

typedef struct uiTimerAttrs {
    uint32_t mask;
    uiEventCallback callback;
    uintptr_t user_data;
} uiTimerAttrs;

// ---------------------------------------------------------------------------------------------------------------
// Views

/// Node kinds: a window's special views and the plain views below them.
enum {
    uiKindContent = 1,
    uiKindVerticalScrollBar = 2,
    uiKindHorizontalScrollBar = 3,
    uiKindPlain = 4,
    uiKindVerticalFrameBar = 8,
    uiKindHorizontalFrameBar = 9,
    uiKindStatusBar = 10,
};

enum {
    uiVwCallback = 0x1,
    uiVwParent = 0x2,  // get only
    uiVwPosition = 0x4,
    uiVwInnerSize = 0x8,
    uiVwOuterSize = 0x10,
    uiVwClearDamage = 0x20,
    uiVwCanvasMovable = 0x40,  // creation only
    uiVwCanvas = 0x80,
    uiVwMnemonic = 0x100,
    uiVwNavigable = 0x200,
    uiVwTabStop = 0x400,
    uiVwGroup = 0x800,
    uiVwEnabled = 0x1000,
    uiVwEventMode = 0x2000,
    uiVwFgColor = 0x4000,
    uiVwBgColor = 0x8000,
    uiVwBgPattern = 0x10000,
    uiVwFont = 0x20000,
    uiVwBorderUse = 0x40000,  // creation only
    uiVwBorderWidth = 0x80000,
    uiVwBorderBevel = 0x100000,
    uiVwViewport = 0x200000,   // get only
    uiVwIsMapped = 0x400000,   // get only
    uiVwMapped = 0x800000,     // get only
    uiVwKind = 0x1000000,      // get only
    uiVwBaseline = 0x2000000,  // get only
    uiVwDeviceAttribute = 0x4000000,
    uiVwPrivate = 0x8000000,  // creation only
    uiVwHighlightFocus = 0x10000000,
    uiVwEventMask = 0x40000000,
    uiVwExtension = 0x80000000u,

    uiVwExtMapRequest = 0x1,
    uiVwExtDirection = 0x2,
    uiVwExtDirChange = 0x4,
    uiVwExtValidKeys = 0x8,
    uiVwExtDefaultKeys = 0x10,
};

/// Event modes: events go to the class first; only to the view's callback; to the callback and the control.
enum { uiEventModeClass = 0, uiEventModeCallback = 1, uiEventModeBoth = 2 };

typedef struct uiFont uiFont;

/// The generic view attributes; the mask names the fields present.
typedef struct uiViewAttrs {
    uint32_t mask;
    uiEventCallback callback;
    uintptr_t userdata;
    uiView* parent;
    int16_t x, y;
    int16_t innerwd, innerht;
    int16_t outerwd, outerht;
    uint16_t cleardamage;
    uint16_t canvasmovable;
    int16_t canvasx, canvasy;
    uint32_t mnemonic;
    uint16_t navigable;
    uint16_t tabstop;
    uint16_t group;
    uint16_t enabled;
    uint16_t eventmode;
    uint32_t fgcolor;
    uint32_t bgcolor;
    uiString bgpattern;
    uiFont* font;
    uint16_t borderuse;
    uint16_t borderwd;
    uint16_t borderbevel;
    int16_t viewport[4];
    uint16_t ismapped;
    uint16_t mapped;
    uint16_t private_view;
    uint16_t kind;
    /// The y of the text baseline in the view, border included: filled by the classes that show text (fields,
    /// text edits, lists, pop-up lists); the generic operations copy it only.
    int16_t baseline;
    uint16_t cmdevat;
    uint16_t highlightfocus;
    uint32_t eventmask;
    uint16_t extension_mask;
    uint16_t cleared;
    uint16_t maprequest;
    uint16_t direction;
    uint32_t dirchange;
    uint32_t validkeys;
    uint32_t defaultkeys;
} uiViewAttrs;

/// The answer word of a synchronous request that nobody answered.
enum { uiRequestUnanswered = 0x1030 };

// ---------------------------------------------------------------------------------------------------------------
// View classes. An empty slot gets the generic behaviour.

typedef int (*uiClassRelease)(yvContext* context, uiViewClass* view_class);
typedef uiView* (*uiClassCreate)(yvContext* context, uiViewClass* view_class, uiView* parent,
                                 const uiViewAttrs* attributes, void* class_attributes, uint16_t kind);
typedef uiStatus (*uiClassSet)(yvContext* context, uiView* view, void* instance, const uiViewAttrs* attributes);
typedef uiStatus (*uiClassGet)(yvContext* context, uiView* view, void* instance, uiViewAttrs* attributes);
typedef uiStatus (*uiClassUnset)(yvContext* context, uiViewAttrs* attributes);
typedef uiStatus (*uiClassEvent)(yvContext* context, uiView* view, void* instance, uiEvent* event);

enum {
    uiClassBuiltIn = 0x1,  // frees its own views on the destroy event
    uiClassClipsChildren = 0x2,
    uiClassScrollsHorizontally = 0x4,
    uiClassScrollsVertically = 0x8,
    uiClassNoResizeEvents = 0x10,
    uiClassNoMapEvents = 0x20,
    uiClassGetsActivation = 0x40,
    uiClassClient = 0x80,
    uiClassFramed = 0x100,
};

struct uiViewClass {
    uiString name;
    uiClassRelease release;
    uiClassCreate create;
    uiClassSet set;
    uiClassGet get;
    uiClassUnset unset;
    uiClassEvent event;
    uint16_t containment;  // 0: no children
    uint32_t event_mask;
    uint32_t attribute_mask;
    uint16_t flags;
};

enum {
    uiVcName = 0x1,
    uiVcRelease = 0x2,
    uiVcCreate = 0x4,
    uiVcSet = 0x8,
    uiVcGet = 0x10,
    uiVcUnset = 0x20,
    uiVcEvent = 0x40,
    uiVcScrolling = 0x80,
    uiVcContainment = 0x100,
    uiVcEventMask = 0x200,
    uiVcAttributeMask = 0x400,
};

typedef struct uiVcAttrs {
    uint32_t mask;
    uiString name;
    uiClassRelease release;
    uiClassCreate create;
    uiClassSet set;
    uiClassGet get;
    uiClassUnset unset;
    uiClassEvent event;
    uint16_t scrolls_horizontally;
    uint16_t scrolls_vertically;
    uint16_t containment;
    uint32_t event_mask;
    uint32_t attribute_mask;
} uiVcAttrs;

/// A display attribute of the terminal definitions, applied to views.
enum { uiLgFont = 0x1, uiLgDeviceAttribute = 0x2, uiLgForeground = 0x4, uiLgBackground = 0x8, uiLgPattern = 0x10 };

typedef struct uiLogicalAttr {
    uint16_t mask;
    uiFont* font;
    uint16_t device_attribute;
    uint32_t foreground;
    uint32_t background;
    uiString pattern;
} uiLogicalAttr;

// ---------------------------------------------------------------------------------------------------------------
// Menus: a description is a counted list of item records, each of which may carry a submenu of its own.

enum { uiItemCommand = 0, uiItemCheck = 1, uiItemRadio = 2, uiItemSeparator = 3 };

enum {
    uiMiType = 0x1,
    uiMiId = 0x2,
    uiMiFont = 0x4,
    uiMiLabel = 0x8,
    uiMiIcon = 0x10,
    uiMiMnemonic = 0x20,
    uiMiAccelerator = 0x40,
    uiMiHidden = 0x80,
    uiMiEnabled = 0x100,
    uiMiState = 0x200,
    uiMiStartGroup = 0x400,
    uiMiTearOff = 0x800,  // stored, never reported
    uiMiSubmenu = 0x1000,
    uiMiOleClientGroup = 0x2000,
    uiMiHelp = 0x4000,
};

/// Standard command ids: items with these ids take the toolkit's own text, mnemonic and accelerator.
enum {
    uiCmdHelp = 0x8001,
    uiCmdAbout = 0x8002,
    uiCmdCut = 0x8003,
    uiCmdCopy = 0x8004,
    uiCmdPaste = 0x8005,
    uiCmdClear = 0x8006,
    uiCmdFont1 = 0x8007,
    uiCmdFont2 = 0x8008,
    uiCmdFont3 = 0x8009,
    uiCmdFont4 = 0x800A,
    uiCmdExit = 0x800B,
    uiCmdPrintSetup = 0x800C,
    uiCmdPageSetup = 0x800D,
    uiCmdPrint = 0x800E,
    uiCmdWindow = 0x800F,
    uiCmdUndo = 0x8010,
};

typedef struct uiMenuItemAttrs uiMenuItemAttrs;

struct uiMenuDesc {
    uint16_t nitems;
    uiMenuItemAttrs** items;
};

struct uiMenuItemAttrs {
    uint32_t mask;
    uint16_t type;
    uint16_t id;
    uiFont* font;
    uiString label;
    uiString icon;
    uint32_t mnemonic;
    uiKey accelerator;
    uint16_t hidden;
    uint16_t enabled;
    uint16_t state;
    uint16_t startgroup;
    uint16_t tearoff;
    uiMenuDesc submenu;
    uint16_t oleclientgroup;
    uiString help;
};

// ---------------------------------------------------------------------------------------------------------------
// Windows

enum {
    uiWindowRootFrame = 1,
    uiWindowDocument = 2,  // the default kind
    uiModeless = 1,
    uiModal = 2,
};

enum {
    uiWnType = 0x1,
    uiWnCallback = 0x2,
    uiWnModality = 0x4,
    uiWnMouseRelative = 0x8,  // accepted and ignored
    uiWnPosition = 0x10,
    uiWnSize = 0x20,
    uiWnMinimum = 0x40,
    uiWnMaximum = 0x80,
    uiWnIncrements = 0x100,  // reported only
    uiWnTitle = 0x200,
    uiWnCanResize = 0x400,
    uiWnCanClose = 0x800,
    uiWnCanMove = 0x1000,
    uiWnCanMinimize = 0x2000,
    uiWnCanMaximize = 0x4000,
    uiWnCanTitle = 0x8000,
    uiWnIcon = 0x10000,
    uiWnAppMenu = 0x20000,
    uiWnNavigation = 0x40000,
    uiWnCursor = 0x80000,
    uiWnColormap = 0x100000,
    uiWnColormapRedraw = 0x200000,
    uiWnMenu = 0x400000,
    uiWnVerticalScrollType = 0x800000,
    uiWnHorizontalScrollType = 0x1000000,
    uiWnContent = 0x2000000,
    uiWnVerticalScrollClass = 0x4000000,
    uiWnHorizontalScrollClass = 0x8000000,
    uiWnFgColor = 0x10000000,
    uiWnBgColor = 0x20000000,
    uiWnBgPattern = 0x40000000,
    uiWnExtension = 0x80000000u,

    uiWnExtVerticalToolbarType = 0x4,
    uiWnExtHorizontalToolbarType = 0x8,
    uiWnExtStatusType = 0x10,
    uiWnExtVerticalToolbarClass = 0x20,
    uiWnExtHorizontalToolbarClass = 0x40,
    uiWnExtStatusClass = 0x80,
    uiWnExtMaximized = 0x100,
    uiWnExtIconified = 0x200,
    uiWnExtDirection = 0x400,
    uiWnExtDirChange = 0x800,  // reported only
    uiWnExtUse3D = 0x1000,
};

/// A class for one of a window's views, with the generic and the class's own attributes.
typedef struct uiWindowPart {
    uiViewClass* view_class;
    uiViewAttrs* attributes;
    void* class_attributes;
} uiWindowPart;

typedef struct uiColormap uiColormap;

struct uiWindowAttrs {
    uint32_t mask;
    uiEventCallback callback;
    uintptr_t userdata;
    uint16_t type;
    uint16_t modality;
    uint16_t mouserelative;
    int16_t x, y;
    int16_t wd, ht;
    int16_t minwd, maxwd, minht, maxht;
    int16_t incwd, incht;
    uiString title;
    uint32_t fgcolor, bgcolor;
    uiString bgpattern;
    uint16_t canresize, canclose, canmove, canminimize, canmaximize, cantitle;
    uiString iconname, iconimage;
    uint16_t appmenu;
    uint16_t navigation;
    uiString cursor;
    uiColormap* colormap;
    uint16_t colormapredraw;
    uiMenuDesc menu;
    uiWindowPart content;
    uint16_t vsatype, hsatype;
    uiWindowPart vsaclass, hsaclass;
    uint32_t extension_mask;
    uint16_t vtatype, htatype, statustype;
    uiWindowPart vtaclass, htaclass, statusclass;
    uint16_t maximized, iconified;
    uint16_t direction;
    uint32_t dirchange;
    uint16_t use3D;
};

/// The platform code answered by _UIAPQP.
enum { uiPlatformCode = 3 };

#ifdef __cplusplus
}
#endif
