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
#else
#define VBAPI VBXHOST_CONTROL_EXTERN_C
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
typedef int32_t (*VBCTLPROC)(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam);

/* Model flags the host reads. */
#define VB_MODEL_INIT_WITHOUT_WINDOW 0x0010u /* send 0x1002 to the procedure before the window messages */
#define VB_MODEL_PALETTE_IN_DESIGN 0x0080u   /* paint the palette bitmap in design mode */
#define VB_MODEL_PAINTS_ITSELF 0x0100u       /* receives 0x1014 with a device context when painted */

/* Entries of a model's property and event lists: a negative entry -n names standard property or event n,
 * any other nonzero entry is the address of the control's own information record; 0 ends the list. */
typedef intptr_t VBLISTENTRY;

/* A model, registered by VBINITCC through VBREGISTERMODEL. The host keeps the pointer: the record and all
 * it points to must live as long as the control file stays loaded. */
typedef struct VBMODEL {
    uint32_t flags;                     /* VB_MODEL_... */
    VBCTLPROC control_proc;             /* required */
    uint32_t window_style;              /* added to the window's style when a parent class is named */
    uint16_t extra_bytes;               /* size of the control's own bytes in its control block */
    const char* class_name;             /* the model's class name, NUL-terminated */
    const char* parent_class_name;      /* a window class to build on, or null */
    const VBLISTENTRY* properties;      /* 0-terminated */
    const VBLISTENTRY* events;          /* 0-terminated */
    uint8_t value_property;             /* index in the property list of the value property */
    const unsigned char* palette_bmp;   /* a BMP file's bytes shown in design mode, or null */
    size_t palette_bmp_size;
} VBMODEL;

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

#ifdef __cplusplus
}
#endif

#endif
