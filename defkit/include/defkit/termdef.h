// Terminal definitions: the layer that keeps the device's terminal definition, logical attributes and bind
// tables per context; bind tables and their packed form; logical attributes and product definitions; the
// bind-table generator and its reports; binding strings with their key-name tables. docs/defkit-termdef.md
// describes the resources and how to write them.
#pragma once

#include <defkit/api.h>
#include <suppkit/suppkit.h>
#include <viewkit/types.h>

#include <stddef.h>
#include <stdint.h>

/// A standard key name and its toolkit key number; rows in ascending byte order, closed by {NULL, 0}.
typedef struct yvtKeyName {
    const char* name;
    uint16_t number;
} yvtKeyName;

/// A modifier name and its mask; rows in ascending byte order, closed by {NULL, 0}.
typedef struct yvtModifierName {
    const char* name;
    uint32_t mask;
} yvtModifierName;

enum {
    yvtOk = 0,
    yvtNoMemory = 1,
    yvtNoKey = 2000,   // the binding string names no key at all
    yvtBadKey = 2001,  // a word that is no key, or keys joined by "+"
    yvtBadArgument = 2002,
};

enum {
    yvtPlatformMotif = 1,
    yvtPlatformMacintosh,
    yvtPlatformWindows,
    yvtPlatformPm,
    yvtPlatformCharmode,
    yvtPlatformBlockmode,
    yvtPlatformX,
    yvtPlatformOpenlook,
};

DEFKIT_DATA const yvtKeyName _YVTKSKP[];
DEFKIT_DATA const yvtModifierName _YVTKMDP[];

/// Parses a binding string ("CONTROL+X", "SHIFT F3 F4", "'a'", "\"Num Lock\"") into binding->keys (a new
/// array, free with _KAZCFR) and binding->key_count; binding->mask is left alone. On failure keys is null and
/// `message` (when given with a size above 0) holds the word that failed, cut to size - 1 characters; on
/// success it holds an empty text. Answers yvtOk, yvtNoMemory, yvtNoKey, yvtBadKey or yvtBadArgument.
DEFKIT_API int _YVTPRS(yvContext* context, const uiString* text, yvBinding* binding, char* message, size_t size);
/// The platform's short name for a platform code: 0, or 1 when the code is unknown (out untouched).
DEFKIT_API int _YVTPFGN(yvContext* context, uint16_t platform, const char** out_name);
/// first-second into `buffer`, or into a new block (free with free()) when buffer is null. The buffer must hold
/// both words, the hyphen and the NUL.
DEFKIT_API char* _YVTUBSN(const char* first, const char* second, char* buffer);
/// first-second-third, as _YVTUBSN.
DEFKIT_API char* _YVTUBTN(const char* first, const char* second, const char* third, char* buffer);

// ---------------------------------------------------------------------------------------------------------------
// The terminal-definition layer: per context (slot 3) the device name, the loaded terminal definition, the
// device's bind-table list and logical-attribute list. Started and stopped with counted calls.

typedef struct kazFile kazFile;
typedef struct kazNode kazNode;
typedef struct uiColormap uiColormap;
typedef struct uiFont uiFont;

enum {
    yvtNameSize = 32,      // name fields: at most 31 characters and a NUL
    yvtEncodingSize = 16,  // encoding fields: at most 15 characters and a NUL
    yvtBoxSize = 11,       // box_screen and box_print: 11 characters, no NUL
    yvtModifierKeys = 4,   // keys of one modifier binding
    yvtFirstUserKey = 64,  // key code of the first user key; codes stop at 255
};

/// A text with a 16-bit length; -1 means NUL-terminated.
typedef struct yvtDeviceName {
    const char* text;
    int16_t length;
} yvtDeviceName;

typedef struct yvtDeviceAttribute {
    char name[yvtNameSize];
    char encoding[yvtEncodingSize];
} yvtDeviceAttribute;

typedef struct yvtTermKey {
    char name[yvtNameSize];
    char encoding[yvtEncodingSize];
    uint8_t code;
} yvtTermKey;

typedef struct yvtModifier {
    char binding[yvtNameSize];  // the first 31 characters of the binding text
    yvKey keys[yvtModifierKeys];
    uint16_t key_count;
    uint32_t mask;  // the modifier's mask from _YVTKMDP
} yvtModifier;

typedef struct yvtAttributeSummary {
    char name[yvtNameSize];
    uint16_t device_attribute;
} yvtAttributeSummary;

typedef struct yvtKeyHashNode yvtKeyHashNode;

enum { yvtKeyBuckets = 16 };

/// A loaded terminal definition. Texts have their escapes decoded ("\e" is ESC, "^A" is control-A). The layer
/// owns every pointer in it; callers only read.
typedef struct yvtTermDef {
    uint32_t reserved;  // always 0
    uint8_t version, ncolumns, nlines, cooffset, costyle;
    uint16_t cotx_count;
    char** cotx;
    uint16_t coty_count;
    char** coty;
    char *termset, *termreset, *clear_screen, *clear_to_eol, *cursor_left, *cursor_right, *cursor_up, *cursor_down,
        *goto_xy, *scroll_rg, *scroll_up, *scroll_down, *graph_on, *graph_off;
    uint8_t win_top, win_bot, goto_xy_x, goto_xy_y;  // positions of the "#" in scroll_rg and goto_xy
    uint8_t box_scrnsup;
    char box_screen[yvtBoxSize];
    char box_print[yvtBoxSize];
    uint8_t persist;
    char *screen_toleft, *screen_toright, *native_kbd, *roman_kbd, *native_space, *roman_space;
    uint16_t bidirectional, contextual_layout, contextual_shaping, logical_order, visual_order, multibyte;
    uint8_t* charsets;  // bit n (byte n / 8, bit n % 8) set for character set n
    uint16_t highest_charset;
    yvtDeviceAttribute* attributes;
    uint16_t attribute_count;
    yvtTermKey* keys;
    uint16_t key_count;
    yvtModifier* modifiers;
    uint16_t modifier_count;
    yvtAttributeSummary* summary;  // built by the first _YVTTDFG
    uint16_t summary_count;
    yvtKeyHashNode* buckets[yvtKeyBuckets];
} yvtTermDef;

struct yvtLogicalAttr;

/// Named tables: the compiled tables of a bind-table list or logical attributes (one record per name). Give a
/// zeroed record to the loaders; names come from _KAZCAL, the arrays from client memory (_UIAPCAL), or from the
/// context's heap when `heap` is set (the layer's own lists).
typedef struct yvtNameList {
    uint16_t count;
    char** names;
    union {
        yvBindTable** tables;
        struct yvtLogicalAttr* attributes;
    };
    uint16_t heap;
} yvtNameList;

enum {
    yvtUserKeyReused = 2002,  // a user key named like a standard key
};

/// Starts the layer from the window system's settings: the file named by its second string (uiWsSecondString)
/// gives the terminal definition, device class, "cm_logicals" and the bind-table list windows-vk2-vk2. Without
/// that setting the layer starts with the device name "windows" and nothing loaded. 0, or 1 with nothing left.
DEFKIT_API int _YVTSU(yvContext* context);
/// Starts the layer with a device name (null: the file's "devicename" resource) and, when a file is given, its
/// terminal definition. The file stays the caller's. 0, or 1 with slot 3 empty and nothing left behind.
DEFKIT_API int _YVTISU(yvContext* context, kazFile* file, const yvtDeviceName* device);
/// Drops a start; the last frees everything the layer holds. 0.
DEFKIT_API int _YVTSD(yvContext* context);
/// Stores 2, 1, 4, 5, 0, 4 through the pointers that are not null.
DEFKIT_API void _YVTQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                       uint16_t* v6);
/// The device's bind-table list, or null.
DEFKIT_API yvtNameList* _YVTKBTL(yvContext* context);
/// The device's table of that name (exact match): 0, or 1 (out null) when absent or no list is loaded.
DEFKIT_API int _YVTKBT(yvContext* context, const char* name, yvBindTable** out_table);
/// The device's logical-attribute list, or null.
DEFKIT_API yvtNameList* _YVTCLAL(yvContext* context);
/// As _YVTLALI on the device's list; 1 when none is loaded.
DEFKIT_API int _YVTCLA(yvContext* context, const char* name, struct yvtLogicalAttr* out);
/// Loads the "termdef" resource named by the device name into the layer, replacing any loaded one. 0; 1 for a
/// missing resource, node or text, a name or encoding too long for its field, or no memory; yvtUserKeyReused.
/// A failure leaves the layer without a terminal definition.
DEFKIT_API int _YVTTITL(yvContext* context, kazFile* file);
/// Frees the loaded terminal definition, if any. 0.
DEFKIT_API int _YVTTITF(yvContext* context);
/// Copies the device name with its NUL into `buffer` of `size` bytes: 0, or 1 (buffer untouched) when the layer
/// is not started, has no device name or the name does not fit.
DEFKIT_API int _YVTTDNG(yvContext* context, char* buffer, size_t size);
/// The loaded terminal definition (null when none); the first call builds its logical-attribute summary.
DEFKIT_API yvtTermDef* _YVTTDFG(yvContext* context);
/// The names of the device attributes as a new array of client strings (length -1, charset 0); array and texts
/// are the caller's (_UIAPCFR). Null with count 0 when no definition is loaded or it has no attributes.
DEFKIT_API uiString* _YVTCPNL(yvContext* context, uint16_t* out_count);
/// The 0-based index of the device attribute of exactly that name: 0, or 1.
DEFKIT_API int _YVTCPND(yvContext* context, const char* name, uint16_t* out_index);

// ---------------------------------------------------------------------------------------------------------------
// Bind tables ("bindtable") and bind-table lists ("btlist"), named device-family-component, compiled into the
// support layer's key-binding tables. The packed form "bindblob" is big-endian: a 32-bit count, then per binding
// a 16-bit command value (0xFFFF: none), the binding string and the command name as counted strings {32-bit
// length, 32-bit charset, the bytes, the length again}.

/// Loads and compiles the bind table device-family-component: 0 with the table (free with _YVBNTD), or 1 with
/// out null. The layer must be started.
DEFKIT_API int _YVTBTL(yvContext* context, kazFile* file, const char* family, const char* component,
                       yvBindTable** out_table);
/// Loads the bind-table list device-family-component into `list` (which must be empty): 0, also for an empty
/// list; 1 with the list left empty. Free with _YVTBTLF.
DEFKIT_API int _YVTBTLL(yvContext* context, kazFile* file, const char* family, const char* component,
                        yvtNameList* list);
/// The table of the first entry of exactly that name: 0, or 1 with out null. A name may stand with a null table.
DEFKIT_API int _YVTBTLI(yvContext* context, const yvtNameList* list, const char* name, yvBindTable** out_table);
/// Destroys every table and frees every name and both arrays; the list record stays, with count 0. 0.
DEFKIT_API int _YVTBTLF(yvContext* context, yvtNameList* list);

// ---------------------------------------------------------------------------------------------------------------
// Logical attributes ("logicalattr", "lalist"): named display styles resolved for the device class, and product
// definitions ("productdef").

enum {
    yvtLaFont = 0x1,
    yvtLaDeviceAttribute = 0x2,
    yvtLaForeground = 0x4,
    yvtLaBackground = 0x8,
    yvtLaPattern = 0x10,
};

/// A resolved logical attribute; a mask bit is set for each value found. The pattern text belongs to the
/// record (_YVTLAF frees it); colours are cells of the colormap given to the loader.
typedef struct yvtLogicalAttr {
    uint32_t mask;
    uiFont* font;
    uint16_t device_attribute;  // index into the terminal definition's attributes; character-mode only
    int32_t foreground;
    int32_t background;
    uiString pattern;
} yvtLogicalAttr;

/// Reads the "logicalattr" resource of that name and resolves it for the device class: 0 or 1. A failed
/// resolution keeps the values found so far.
DEFKIT_API int _YVTLAL(yvContext* context, uiColormap* colormap, kazFile* file, const char* name, yvtLogicalAttr* out);
/// Reads the "lalist" resource of that name into `list` (empty, arrays in client memory): 0 or 1.
DEFKIT_API int _YVTLALL(yvContext* context, uiColormap* colormap, kazFile* file, const char* name, yvtNameList* list);
/// A copy of the record of the first entry whose name equals `name` in any case: 0, or 1. The copy shares the
/// pattern text with the list.
DEFKIT_API int _YVTLALI(yvContext* context, const yvtNameList* list, const char* name, yvtLogicalAttr* out);
/// Frees every pattern text, every name and both arrays; count 0. 0.
DEFKIT_API int _YVTLALF(yvContext* context, yvtNameList* list);
/// Frees the record's pattern text. 0.
DEFKIT_API int _YVTLAF(yvContext* context, yvtLogicalAttr* attribute);

enum {
    yvtPdDescription = 0x1,
    yvtPdFamily = 0x2,
    yvtPdBindTableLists = 0x4,
    yvtPdBindTables = 0x8,
    yvtPdAttributeLists = 0x10,
    yvtPdAttributes = 0x20,
};

/// A counted array of names (heap blocks).
typedef struct yvtNames {
    uint16_t count;
    char** names;
} yvtNames;

/// A product definition: its component family and the resources it uses. Every block in it comes from the
/// context's heap; _YVTPDCF frees the parts that the mask names.
typedef struct yvtProductDef {
    uint32_t mask;
    char name[yvtNameSize];
    char* description;  // at most 31 characters
    char* family;       // at most 32 characters
    yvtNames bind_table_lists;
    yvtNames bind_tables;
    yvtNames attribute_lists;
    yvtNames attributes;
} yvtProductDef;

/// Reads the parts that the mask names of the product definition of that name: 0 or 1.
DEFKIT_API int _YVTPDCG(yvContext* context, kazFile* file, yvtProductDef* product);
/// Writes the parts that the mask names, creating the resource when needed: 0 or 1. The file must be writable;
/// the change reaches the disk at the file's commit.
DEFKIT_API int _YVTPDCS(yvContext* context, kazFile* file, const yvtProductDef* product);
/// Frees the parts that the mask names.
DEFKIT_API void _YVTPDCF(yvContext* context, yvtProductDef* product);
/// Every product definition of the file, read with `mask`, as a new heap array (free with _YVTPDF): 0, or 1.
DEFKIT_API int _YVTPDG(yvContext* context, kazFile* file, uint32_t mask, uint16_t* out_count,
                       yvtProductDef** out_array);
DEFKIT_API void _YVTPDF(yvContext* context, uint16_t count, yvtProductDef* array);

// ---------------------------------------------------------------------------------------------------------------
// The bind-table generator: a component family ("componentfamily") and a bindings tree ("bindings") of one
// shape give the bind tables of a component and of every component below it.

enum {
    yvtGenStackMemory = 101,
    yvtMsgBindNoCommon = 1000,
    yvtMsgFamilyNoCommon = 1001,
    yvtMsgNoFamilyComponent = 1002,
    yvtMsgMismatch = 1003,
    yvtMsgFamilyLeaf = 1004,
    yvtMsgBindAction = 1005,
    yvtMsgBindString = 1006,
    yvtMsgUnknownAction = 1007,
    yvtMsgBadBinding = 1008,
    yvtMsgFamilyAction = 1009,
    yvtMsgFamilyCode = 1010,
    yvtMsgNoComponent = 1011,
    yvtMsgNameTooLong = 1012,
};

enum {
    yvtGenBindTables = 0,  // one "bindtable" resource per table; other modes write one "btlist"
    yvtReportSize = 1024,
};

typedef struct yvtGenRequest {
    yvContext* context;
    kazFile* file;  // writable
    const char* device;
    const char* family;
    const char* component;  // the family's name stands for the whole family
    uint16_t mode;
    kazNode* output;  // where the generator keeps its temporary nodes
    kazNode* family_tree;
    kazNode* bindings_tree;
} yvtGenRequest;

/// What went wrong, as lines of text; writers cut the text to fit and keep it NUL-terminated.
typedef struct yvtReport {
    uint16_t flag;  // 1 once a message is in the text
    char text[yvtReportSize];
} yvtReport;

/// Generates and writes the bind tables of the requested component: 0; 1 (a failing resource operation, a
/// malformed action element or a leaf without counterpart), 12, 101, or a message code with its text in the
/// report. Resources written before a failure stay written.
DEFKIT_API int _YVTGEN(const yvtGenRequest* request, yvtReport* report);
/// Collects the bindings of the requested component and writes them as a list of binding records at
/// node.name, writing no resource. Codes as _YVTGEN.
DEFKIT_API int _YVTGBI(const yvtGenRequest* request, yvtReport* report, kazNode* node, const char* name);
/// Shows a flagged report in a stop alert titled "YVT Error", each line marked "   ***   "; nothing when the
/// flag is 0. Returns once the alert is answered.
DEFKIT_API void _YVTGEPR(yvContext* context, const yvtReport* report);
/// The text of a message, from the message file (null: vz_x.res found by the toolkit's file search) or else
/// `default_text`: 0 from the file (with the stored text's character set), 1 for the default (character set 1).
/// The text is a new _KAZCAL block (free with _KAZCFR).
DEFKIT_API int _YVTUMSG(yvContext* context, kazFile* file, const char* name, uiString* out, const char* default_text);
