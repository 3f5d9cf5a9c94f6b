/* The interface between the custom-control host and a control file.
 *
 * A control file is a shared object, conventionally named with the suffix ".VBX", built against this header
 * and linked with libvbxhost. It exports
 *     int VBINITCC(uint16_t version, int runtime);   registers its models, nonzero on success
 *     void VBTERMCC(void);                            optional, called once when its last user goes
 * The host calls VBINITCC each time it takes a use of the file, with version VB_HOST_VERSION and runtime 1;
 * VBTERMCC runs once, when the last use is released. Plain C; no other header is needed. */
#ifndef VBXHOST_CONTROL_H
#define VBXHOST_CONTROL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define VBXHOST_CONTROL_EXTERN_C extern "C"
#else
#define VBXHOST_CONTROL_EXTERN_C
#endif

#if defined(VBXHOST_BUILDING)
#define VBAPI VBXHOST_CONTROL_EXTERN_C __attribute__((visibility("default")))
#define VBDATA VBXHOST_CONTROL_EXTERN_C __attribute__((visibility("default")))
#else
#define VBAPI VBXHOST_CONTROL_EXTERN_C
#define VBDATA extern
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The interface version that VBGETVERSION answers and VBINITCC receives. */
#define VB_HOST_VERSION 0x0300

/* A native window of the window layer. */
typedef uint16_t VBHWND;

/* The control handle: the host's block for one hosted control, followed by the control's own bytes
 * (VBDEREFCONTROL). Opaque to the control. */
typedef struct VBControlBlock* HCTL;

/* The control procedure of a model: (control, window or 0, message, wParam, lParam) -> result. */
typedef intptr_t (*VBCTLPROC)(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam);

/* Model flags the host reads. */
#define VB_MODEL_INIT_WITHOUT_WINDOW 0x0010u /* send VB_MSG_INITIALIZE to the procedure before the window messages */
#define VB_MODEL_PALETTE_IN_DESIGN 0x0080u   /* paint the palette bitmap in design mode */
#define VB_MODEL_PAINTS_ITSELF 0x0100u       /* after WM_PAINT also receives VB_MSG_PAINT with the window DC */

/* Entries of a model's property and event lists: a negative entry -n names standard property or event n,
 * any other nonzero entry is the address of the control's own information record; 0 ends the list. */
typedef intptr_t VBLISTENTRY;

/* Property types (the low byte of a property's flags). A type-1 value is an HSZ, a type-13 value an HLSTR;
 * both take a pointer's room in a control's bytes. */
#define VB_TYPE_STRING 1
#define VB_TYPE_INTEGER 2 /* 16 bits */
#define VB_TYPE_LONG 3    /* 32 bits */
#define VB_TYPE_BOOLEAN 4 /* 16 bits */
#define VB_TYPE_COLOUR 5  /* 32 bits, 0x00BBGGRR */
#define VB_TYPE_ENUM 6    /* 8 bits */
#define VB_TYPE_REAL 7    /* single real */
#define VB_TYPE_XPOS 8
#define VB_TYPE_YPOS 9
#define VB_TYPE_XSIZE 10
#define VB_TYPE_YSIZE 11
#define VB_TYPE_PICTURE 12 /* a 16-bit picture number */
#define VB_TYPE_COUNTED 13
#define VB_TYPE_HANDLE 32

/* Property flags, beside the type in the low byte. */
#define VB_PROP_ARRAY 0x00000100u      /* the host neither reads nor writes its values */
#define VB_PROP_STORE_DATA 0x00000200u /* a set value is stored in the control's bytes at the data offset */
#define VB_PROP_NOTIFY_SET 0x00000400u /* after storing, VB_MSG_PROPERTY_SET tells the control */
#define VB_PROP_NO_RUNTIME_SET 0x00001000u
#define VB_PROP_READ_DATA 0x00002000u    /* a read value comes from the control's bytes at the data offset */
#define VB_PROP_READ_MESSAGE 0x00004000u /* a read value comes from VB_MSG_GET_PROPERTY */
#define VB_PROP_CHECK_SET 0x00008000u    /* before storing, VB_MSG_CHECK_PROPERTY may refuse the value */
#define VB_PROP_NOT_SHOWN 0x00000800u
#define VB_PROP_SAVED 0x00020000u    /* saved and loaded through the form file by VB_MSG_SAVE/LOAD_PROPERTY */
#define VB_PROP_READ_HSZ 0x00040000u /* with type 1, reads come from VB_MSG_GET_PROPERTY_HSZ */
#define VB_PROP_NO_RUNTIME_READ 0x02000000u

/* A control's own property. The default is stored in the host's value store when the control is made. */
typedef struct VBPROPINFO {
    const char* name;
    uint32_t flags;       /* type in the low byte, VB_PROP_... */
    uint16_t data_offset; /* where VB_PROP_STORE_DATA and VB_PROP_READ_DATA find the value in the control's bytes */
    intptr_t default_value;
    const char* enum_list; /* type 6: NUL-terminated names, ended by an empty one; or null */
    uint8_t enum_maximum;  /* the highest value a type-6 property takes */
} VBPROPINFO;

/* Published parameter types of events: how VBFIREEVENT copies each parameter. */
#define VB_PARAM_INTEGER 1  /* 16 bits */
#define VB_PARAM_LONG 2     /* 32 bits */
#define VB_PARAM_SINGLE 3   /* single real */
#define VB_PARAM_DOUBLE 4   /* double real, handed on as a single real */
#define VB_PARAM_CURRENCY 5 /* 8-byte fixed point with four decimals, handed on as a single real */
#define VB_PARAM_COUNTED 6  /* an HLSTR */
#define VB_PARAM_STRING 7   /* an HSZ */

/* A control's own event. */
typedef struct VBEVENTINFO {
    const char* name;
    uint16_t parameter_count;
    uint16_t parameter_words;        /* not read: the host sizes the copies from the types */
    const uint16_t* parameter_types; /* VB_PARAM_..., one per parameter */
    const char* profile;             /* "Name As Type,..." with one entry per parameter */
    uint16_t flags;
} VBEVENTINFO;

/* A model, registered by VBINITCC through VBREGISTERMODEL. The host keeps the pointer: the record and all
 * it points to must live as long as the control file stays loaded. */
typedef struct VBMODEL {
    uint32_t flags;                     /* VB_MODEL_... */
    VBCTLPROC control_proc;             /* required */
    uint32_t window_style;              /* added to the window's style when a parent class is named */
    uint16_t extra_bytes;               /* size of the control's own bytes in its control block */
    const char* class_name;             /* the model's class name, NUL-terminated */
    const char* parent_class_name;      /* a window class to build on (such as "listbox"), or null */
    const VBLISTENTRY* properties;      /* 0-terminated */
    const VBLISTENTRY* events;          /* 0-terminated */
    uint8_t value_property;             /* index in the property list of the value property */
    const unsigned char* palette_bmp;   /* a BMP file's bytes shown in design mode, or null */
    size_t palette_bmp_size;
} VBMODEL;

/* Messages the host sends to a control procedure, beside the window layer's own. */
#define VB_MSG_CREATED 0x1000        /* after the window messages of creation */
#define VB_MSG_LOADED 0x1001         /* posted once the application's loop runs */
#define VB_MSG_INITIALIZE 0x1002     /* before the window exists, for VB_MODEL_INIT_WITHOUT_WINDOW */
#define VB_MSG_GET_PROPERTY 0x1003   /* wParam the property, lParam the caller's value cell */
#define VB_MSG_CHECK_PROPERTY 0x1004 /* wParam the property, lParam the new value; nonzero refuses it */
#define VB_MSG_PROPERTY_SET 0x1005   /* wParam the property, lParam the new value */
#define VB_MSG_SAVE_PROPERTY 0x1006  /* wParam the property, lParam the form handle to write it to */
#define VB_MSG_LOAD_PROPERTY 0x1007  /* wParam the property, lParam the form handle to read it from */
#define VB_MSG_GET_PROPERTY_HSZ 0x1008
#define VB_MSG_PROPERTY_POPUP 0x1009 /* wParam the property, lParam the owner window */
#define VB_MSG_METHOD 0x1011         /* wParam the method, lParam a VB_METHOD_BLOCK or null */
#define VB_MSG_PAINT 0x1014          /* wParam the device context, lParam the window's screen rectangle */
#define VB_MSG_PALETTE_CHANGED 0x101B
#define VB_MSG_GET_PALETTE 0x101C
#define VB_MSG_SETUP 0x1028 /* the last message of creation */

/* Methods: the number in wParam of VB_MSG_METHOD. */
#define VB_METHOD_ADDITEM 1
#define VB_METHOD_REMOVEITEM 2
#define VB_METHOD_REFRESH 3
#define VB_METHOD_MOVE 4
#define VB_METHOD_DRAG 5
#define VB_METHOD_LINKSEND 6
#define VB_METHOD_ZORDER 7
#define VB_METHOD_CLEAR 10
#define VB_METHOD_LINKEXECUTE 16
#define VB_METHOD_LINKPOKE 17
#define VB_METHOD_LINKREQUEST 18
#define VB_METHOD_SETFOCUS 19
/* A method's arguments: words[0] is the number of words, itself included; for "additem" words[1] is the item
 * (an HSZ) and words[2] the index. */
typedef struct VB_METHOD_BLOCK {
    intptr_t words[1];
} VB_METHOD_BLOCK;

/* A picture: type 0 none, 1 bitmap, 2 metafile, 3 icon. Metafile bytes are opaque to the host. */
#define VB_PIC_NONE 0
#define VB_PIC_BITMAP 1
#define VB_PIC_METAFILE 2
#define VB_PIC_ICON 3
typedef struct VBPIC {
    uint8_t type;
    union {
        struct {
            uint16_t bitmap;
            uint16_t palette;
        } bmp;
        struct {
            uint16_t metafile;
            int16_t x_extent, y_extent;
        } wmf;
        struct {
            uint16_t icon;
        } ico;
    } u;
} VBPIC;
typedef uint16_t HPIC;

/* A form handle: the stream through which VB_MSG_SAVE_PROPERTY and VB_MSG_LOAD_PROPERTY move a property. */
typedef uintptr_t HFORMFILE;

/* Signatures of the two entries a control file exports. */
typedef int (*VBINITCCPROC)(uint16_t version, int runtime);
typedef void (*VBTERMCCPROC)(void);

/* The interface version, VB_HOST_VERSION. */
VBAPI uint16_t VBGETVERSION(void);
/* Registers a model while VBINITCC runs; 1 when the host accepts it, 0 when it could not keep it. The module
 * argument is not used and may be 0. */
VBAPI int16_t VBREGISTERMODEL(uint16_t module, const VBMODEL* model);

/* Result codes of the interface functions. */
#define VB_ERR_NO_MEMORY 7

/* A string handle: text kept by the host until VBDESTROYHSZ. The lock functions also accept a plain text
 * pointer in its place and hand it back unchanged. */
typedef struct VBHszRecord* HSZ;
/* A counted string: bytes with a 16-bit length, always followed by a NUL. */
typedef struct VBHlstrRecord* HLSTR;

/* A copy of `text` (null counts as empty); null when memory fails. The segment argument is not used. */
VBAPI HSZ VBCREATEHSZ(uint16_t segment, const char* text);
/* Frees a string handle; a null value or one that is not a live handle is ignored. Returns 0. */
VBAPI int32_t VBDESTROYHSZ(HSZ string);
/* The text of a handle, valid until VBUNLOCKHSZ; null gives null, a plain text pointer comes back as it is. */
VBAPI char* VBLOCKHSZ(HSZ string);
VBAPI void VBUNLOCKHSZ(HSZ string);
/* The text of a handle, as VBLOCKHSZ but without keeping it locked. */
VBAPI char* VBDEREFHSZ(HSZ string);

/* A counted string holding `length` bytes copied from `bytes`; null for null bytes or when memory fails. */
VBAPI HLSTR VBCREATEHLSTR(const void* bytes, uint16_t length);
/* As VBCREATEHLSTR, for a string that the first VBGETHLSTR destroys. */
VBAPI HLSTR VBCREATETEMPHLSTR(const void* bytes, uint16_t length);
VBAPI void VBDESTROYHLSTR(HLSTR string);
/* The bytes of a counted string (followed by a NUL), or null. */
VBAPI char* VBDEREFHLSTR(HLSTR string);
VBAPI char* VBDEREFZEROTERMHLSTR(HLSTR string);
/* The bytes, with their number in *length (0 and null for a null string). */
VBAPI char* VBDEREFHLSTRLEN(HLSTR string, uint16_t* length);
VBAPI uint16_t VBGETHLSTRLEN(HLSTR string);
/* Copies at most `size` bytes (stopping at a NUL, padding with NULs) and a NUL behind them, so the buffer
 * must hold size + 1 bytes; answers the count. A temporary string is destroyed. */
VBAPI uint16_t VBGETHLSTR(HLSTR string, void* buffer, uint16_t size);
/* Stores `length` bytes into the string in *cell, making one when the cell is null. 0, or VB_ERR_NO_MEMORY
 * (also for null bytes with an empty cell). */
VBAPI int16_t VBSETHLSTR(HLSTR* cell, const void* bytes, uint16_t length);
/* Gives the string `length` bytes, keeping the first ones. 0, or VB_ERR_NO_MEMORY with the string left empty. */
VBAPI int16_t VBRESIZEHLSTR(HLSTR string, uint16_t length);

/* Units: a twip is one pixel on this host. Pixels widen with their sign; twips keep their low 16 bits. */
VBAPI int32_t VBXPIXELSTOTWIPS(int16_t pixels);
VBAPI int32_t VBYPIXELSTOTWIPS(int16_t pixels);
VBAPI int16_t VBXTWIPSTOPIXELS(int32_t twips);
VBAPI int16_t VBYTWIPSTOPIXELS(int32_t twips);

/* The bytes VBCBSAVEFPSTATE needs. */
#define VB_FP_STATE_SIZE 108
/* Saves the floating-point state and resets it: 0, or VB_FP_STATE_SIZE (saving nothing) for a smaller buffer. */
VBAPI int16_t VBCBSAVEFPSTATE(void* buffer, uint16_t size);
VBAPI void VBRESTOREFPSTATE(const void* buffer);

/* Keeps a text of at most 255 characters for an error code, replacing an earlier one: 0 or VB_ERR_NO_MEMORY. */
VBAPI int16_t VBSETERRORMESSAGE(uint16_t code, const char* text);
/* The program's name into `buffer`: at most size - 1 characters and a NUL. Nothing for a null buffer or size 0. */
VBAPI void VBGETAPPTITLE(char* buffer, uint16_t size);

/* A rectangle and a point in window coordinates. */
typedef struct VBRECT {
    int32_t left, top, right, bottom;
} VBRECT;
typedef struct VBPOINT {
    int32_t x, y;
} VBPOINT;

/* ---- The control, its model and its messages. A control handle that is not live is refused (null, 0). */

/* The control's own bytes (the model's extra_bytes of them, zeroed at creation). */
VBAPI void* VBDEREFCONTROL(HCTL control);
/* The model of a control, or of the control hosted in a window (`value` a window handle); null when none. */
VBAPI const VBMODEL* VBGETCONTROLMODEL(uintptr_t control_or_window);
/* Copies the control file name the control was made from into `buffer` (at most 128 characters and a NUL). */
VBAPI char* VBGETCONTROLNAME(HCTL control, char* buffer);
/* The control hosted in a window, or null. */
VBAPI HCTL VBGETHWNDCONTROL(VBHWND window);
/* The control's window, or the window of a window value; 0 when none. */
VBAPI VBHWND VBGETCONTROLHWND(uintptr_t control_or_window);
/* The default handling of a message: the window class the control is built on, else the host's own handling
 * (painting, and the methods refresh, move, zorder and setfocus). */
VBAPI intptr_t VBDEFCONTROLPROC(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam);
/* Sends a message along the host's whole path (window procedure, then control procedure). */
VBAPI intptr_t VBSENDCONTROLMSG(HCTL control, uint16_t message, uintptr_t wparam, intptr_t lparam);
/* The procedure of the window class named by the model's parent_class_name, else the default procedure. */
VBAPI intptr_t VBSUPERCONTROLPROC(HCTL control, uint16_t message, uintptr_t wparam, intptr_t lparam);
/* Makes the control's window anew (keeping text, place and size): 0, or 1 when it could not be made. */
VBAPI int16_t VBRECREATECONTROLHWND(HCTL control);
/* Tells the application that the control's saved state changed (event 0x106F, reason 2). 0. */
VBAPI int16_t VBDIRTYFORM(HCTL control);

/* ---- Geometry, Z order, visibility and painting of the control's window. */
VBAPI int16_t VBMOVECONTROL(HCTL control, const VBRECT* rect, int16_t repaint);
VBAPI void VBGETCONTROLRECT(HCTL control, VBRECT* rect);     /* screen coordinates */
VBAPI void VBGETRECTINCONTAINER(HCTL control, VBRECT* rect); /* the parent's client coordinates */
VBAPI void VBGETCLIENTRECT(HCTL control, VBRECT* rect);
VBAPI void VBCLIENTTOSCREEN(HCTL control, VBPOINT* point);
VBAPI void VBSCREENTOCLIENT(HCTL control, VBPOINT* point);
VBAPI int16_t VBISCONTROLVISIBLE(HCTL control);
VBAPI int16_t VBISCONTROLENABLED(HCTL control);
VBAPI void VBINVALIDATERECT(HCTL control, const VBRECT* rect, int16_t erase); /* null rect: all */
VBAPI void VBUPDATECONTROL(HCTL control);
/* Position 0 the top, 1 the bottom of the Z order; anything else does nothing. */
VBAPI void VBZORDER(HCTL control, int16_t position);
/* Related controls and windows: 0 first, 1 last, 2 next, 3 previous sibling control, 5 first child control;
 * 0x1000 the parent window and 0x1001 the top-level window (as window values); 0x1002 the first control of
 * the top-level window; 0x1003 the next control in depth-first order. 0 when there is none. */
VBAPI uintptr_t VBGETCONTROL(uintptr_t control_or_window, uint16_t code);

/* ---- Mouse capture. */
VBAPI VBHWND VBSETCAPTURE(HCTL control);
VBAPI HCTL VBGETCAPTURE(void);
VBAPI void VBRELEASECAPTURE(void);

/* ---- Flags: bits 0x01 and 0x02 make the control palette-aware; 0x20 locks 0x10. Answers the new flags. */
VBAPI uint32_t VBSETCONTROLFLAGS(HCTL control, uint32_t mask, uint32_t value);
/* Runs a dialog modally (the module instance is not used); its result. */
typedef int (*VBDLGPROC)(VBHWND dialog, unsigned message, uintptr_t wparam, intptr_t lparam);
VBAPI int16_t VBDIALOGBOXPARAM(uint16_t instance, const char* template_name, VBDLGPROC procedure, intptr_t init);

/* ---- Properties and events. */

/* Reads property `number` into *cell (its type's width; a string property gives a new HSZ that the caller
 * destroys). 0, -1 for a number the control does not have, or the control's own refusal. */
VBAPI int16_t VBGETCONTROLPROPERTY(HCTL control, uint16_t number, void* cell);
/* Sets property `number` (a string property takes a text pointer, a picture its number, which it keeps).
 * 0, -1 for a number the control does not have, or the control's refusal. The application hears of it. */
VBAPI int16_t VBSETCONTROLPROPERTY(HCTL control, uint16_t number, intptr_t value);
/* Delivers event `number` to the application: `parameters` holds one pointer per parameter, the last
 * parameter first, each addressing the value (an HLSTR or HSZ is given itself). 0, or -1 when memory fails. */
VBAPI int16_t VBFIREEVENT(HCTL control, uint16_t number, void* const* parameters);

/* ---- Pictures: numbers from 1, counted; the last VBFREEPIC of a referenced picture frees it. */
VBAPI HPIC VBALLOCPIC(const VBPIC* picture);
VBAPI HPIC VBALLOCPICEX(const VBPIC* picture, uint16_t version);
VBAPI void VBFREEPIC(HPIC picture);
VBAPI HPIC VBREFPIC(HPIC picture);
VBAPI HPIC VBGETPIC(HPIC picture, VBPIC* out);
VBAPI HPIC VBGETPICEX(HPIC picture, VBPIC* out, uint16_t version);
/* A picture made from clipboard data (2 bitmap, 3 metafile, 8 DIB, 9 palette) in a global block: 0, 7 for
 * bad data or no memory, 13 for another format; *cell gets the picture or 0. */
VBAPI int16_t VBPICFROMCF(HPIC* cell, uint16_t data, uint16_t format);
VBAPI void VBPALETTECHANGED(HCTL control);
/* A colour with bit 31 set is a system colour; palette-aware controls get the nearest colour of theirs. */
VBAPI uint32_t VBTRANSLATECOLOR(HCTL control, uint32_t colour);

/* ---- The form file, through which a control saves and loads the properties it saves itself. */
VBAPI int16_t VBREADFORMFILE(HFORMFILE form, void* buffer, uint16_t count);        /* 0, or -1 at the end */
VBAPI int16_t VBWRITEFORMFILE(HFORMFILE form, const void* buffer, uint16_t count); /* 0, -1 or 7 */
VBAPI int32_t VBSEEKFORMFILE(HFORMFILE form, int32_t position);                    /* the new position, 0..length */
VBAPI int32_t VBRELSEEKFORMFILE(HFORMFILE form, int32_t distance);

/* ---- Plain files (open file descriptors). */
VBAPI int16_t VBREADBASICFILE(int16_t file, void* buffer, uint16_t count);        /* 0, or 57 */
VBAPI int16_t VBWRITEBASICFILE(int16_t file, const void* buffer, uint16_t count); /* 0, or 61 */
VBAPI int32_t VBSEEKBASICFILE(int16_t file, int32_t position);
VBAPI int32_t VBRELSEEKBASICFILE(int16_t file, int32_t distance);

/* ---- Answers this host gives whatever the arguments: no variants, arrays, links or data sources. */
VBAPI int16_t VBCOERCEVARIANT(void* variant, int16_t type, void* data);                            /* -1 */
VBAPI int16_t VBGETVARIANTTYPE(void* variant);                                                     /* -1 */
VBAPI int16_t VBGETVARIANTVALUE(void* variant, void* value);                                       /* -1 */
VBAPI int16_t VBSETVARIANTVALUE(void* variant, int16_t type, void* data);                          /* -1 */
VBAPI void* VBARRAYELEMENT(void* array, int16_t index_count, int16_t* indices);                    /* null */
VBAPI int32_t VBARRAYBOUNDS(void* array, int16_t dimension);                                       /* 1 */
VBAPI int16_t VBARRAYELEMSIZE(void* array);                                                        /* 0 */
VBAPI void* VBARRAYFIRSTELEM(void* array);                                                         /* null */
VBAPI int16_t VBARRAYINDEXCOUNT(void* array);                                                      /* 0 */
VBAPI int16_t VBLINKPOSTADVISE(HCTL control);                                                      /* 0 */
VBAPI int16_t VBPASTELINKOK(uint16_t* handle, HCTL control);                                       /* 0 */
VBAPI HCTL VBGETDATASOURCECONTROL(HCTL control, int16_t* flag);                                    /* null */
VBAPI int16_t VBFORMAT(int16_t type, void* data, const char* format, char* buffer, uint16_t size); /* -1 */
/* Copies the control file name into `buffer`, as VBGETCONTROLNAME. */
VBAPI void VBLINKMAKEITEMNAME(HCTL control, char* buffer);

/* ---- Reaching the interface without names: entry n of the interface table (94 entries; 43 to 46 empty). */
#define VB_API_ENTRIES 94
VBDATA void* const uivbApiTable[VB_API_ENTRIES];
/* The entry whose byte offset in the table is `offset` (4 times its number), or null. */
VBAPI void* _UIVBZCALLVBXEMULATOR(uint16_t offset);

#ifdef __cplusplus
}
#endif

#endif
