// MEDIAWID, the media widget library: the widgets an application puts into its windows (the image view, the
// video player, the sound dialog and the import and export dialogs), the library's start and stop with its
// resource file "mmmw.res", and one set, get and free of the window attributes of any dialog or player.
//
// Results are the media libraries' codes (segmem.h). Every operation takes the application's context block
// first. No exception leaves the library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <defkit/resmgr.h>
#include <segmem/segmem.h>
#include <viewkit/types.h>

#ifdef __cplusplus
#define MEDIAWID_EXTERN_C extern "C"
#else
#define MEDIAWID_EXTERN_C
#endif

#if defined(MEDIAWID_BUILDING)
#define MEDIAWID_API MEDIAWID_EXTERN_C __attribute__((visibility("default")))
#else
#define MEDIAWID_API MEDIAWID_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------------------------------------------
// The library's block, kept in the widget field of the media libraries' shared record (imagelib.h)

enum { mmmwLeftToRight = 1, mmmwRightToLeft = 2 };

typedef struct mmmwAppBlock {
    uint8_t use_count;   // nested starts, at most 255
    kazFile* resources;  // "mmmw.res", open while the library runs
    uint16_t direction;  // mmmwLeftToRight or mmmwRightToLeft, read from the message "DIRECTION"
} mmmwAppBlock;

// ---------------------------------------------------------------------------------------------------------------
// Kind tags, window attributes and notifications of the dialogs and the player

/// Four capital letters and a NUL at the start of every dialog and player instance.
typedef struct mmmwKindTag {
    char letters[5];
} mmmwKindTag;

#define MMMW_TAG_IMAGE_IMPORT "MMII"
#define MMMW_TAG_IMAGE_EXPORT "MMIE"
#define MMMW_TAG_SOUND_IMPORT "MMSI"
#define MMMW_TAG_SOUND_EXPORT "MMSE"
#define MMMW_TAG_VIDEO_IMPORT "MMVI"
#define MMMW_TAG_SOUND_DIALOG "MMSD"
#define MMMW_TAG_VIDEO_PLAYER "MMVP"

/// Notification codes of mmmwEvent.
enum {
    mmmwNoticeError = 0x8001,      // value: the result code
    mmmwNoticeClosing = 0x8002,    // the window asks to close
    mmmwNoticeCancel = 0x8003,     // Cancel, or no to the save question
    mmmwNoticeAccept = 0x8004,     // OK, or yes to the save question
    mmmwNoticeRecording = 0x8005,  // value 1; the callback sets it to 0 to refuse the recording
};

typedef struct mmmwEvent {
    uint16_t code;
    void* instance;
    uint16_t value;
} mmmwEvent;

/// The notification callback; its result is ignored.
typedef uint16_t (*mmmwNotify)(yvContext* context, mmmwEvent* event, void* client_data);

/// Mask bits of mmmwWinAttr.
enum {
    mmmwAttrCallback = 0x1,    // callback and client data
    mmmwAttrPosition = 0x2,    // x, y
    mmmwAttrSize = 0x4,        // width, height
    mmmwAttrTitle = 0x8,       // title
    mmmwAttrIcon = 0x10,       // icon name and icon image name
    mmmwAttrRecording = 0x20,  // sound dialog only
    mmmwAttrCancel = 0x40,     // sound dialog only
    mmmwAttrKind = 0x80,       // get only
    mmmwAttrModality = 0x100,  // get only
    mmmwAttrAppMenu = 0x200,
};

typedef struct mmmwWinAttr {
    uint32_t mask;
    mmmwNotify callback;
    void* client_data;
    uint16_t kind;
    uint16_t modality;
    uint16_t app_menu;
    int16_t x, y;
    int16_t width, height;
    uiString title;
    uiString icon_name;
    uiString icon_image;
    uint16_t recording_allowed;
    uint16_t cancel_shown;
} mmmwWinAttr;

/// The start of every dialog and player instance: its tag, its window and what the last set gave it. The sound
/// dialog keeps the whole record of the last set (its strings left out) and reports all but the title and icons
/// from that copy.
typedef struct mmmwInstance {
    mmmwKindTag tag;
    uiWindow* window;
    mmmwNotify callback;
    void* client_data;
    uint16_t notify;  // 1 once a callback was set
    mmmwWinAttr kept;
} mmmwInstance;

// ---------------------------------------------------------------------------------------------------------------
// Start, stop, version

/// Starts the library for the context, counted: the first start registers the image view class (when the
/// image library runs), starts the serialisers and the box container, opens "mmmw.res" and reads its text
/// direction. mmOk; mmFailed when a service or the resource file fails; mmNoMemory; mmNotThere when the file
/// has no "DIRECTION". A failed start leaves nothing behind. The shared record (_MMLSC) must exist.
MEDIAWID_API mmStatus _MMMWST(yvContext* context);
/// Counts a start down; the last closes the resource file and frees the block. Always mmOk.
MEDIAWID_API mmStatus _MMMWSD(yvContext* context);
/// Writes the media libraries' version numbers 2, 0, 5, 7, 0 and 4 through the pointers that are not null.
MEDIAWID_API void _MMMWQV(yvContext* context, uint16_t* v1, uint16_t* v2, uint16_t* v3, uint16_t* v4, uint16_t* v5,
                          uint16_t* v6);

// ---------------------------------------------------------------------------------------------------------------
// Window attributes of any dialog or player

/// Applies the record to the instance's window (bits its kind does not honour are ignored): mmOk, mmFailed when
/// the toolkit refuses, a string copy's code, or mmNotThere when the instance carries none of the seven tags.
MEDIAWID_API mmStatus _MMMWS(yvContext* context, void* instance, const mmmwWinAttr* record);
/// Fills the fields of the record's mask (the mask stays). Strings are new copies: free them with _MMMWF. mmOk,
/// mmFailed when the window cannot be read, a string copy's code (nothing left allocated), or mmNotThere.
MEDIAWID_API mmStatus _MMMWG(yvContext* context, void* instance, mmmwWinAttr* record);
/// Frees the strings that _MMMWG put into the record (title for 0x8, icon names for 0x10).
MEDIAWID_API void _MMMWF(yvContext* context, mmmwWinAttr* record);

#ifdef __cplusplus
}
#endif

#include <mediawid/helpers.h>
#include <mediawid/image_view.h>
#include <mediawid/video_player.h>
#include <mediawid/io_dialogs.h>
#include <mediawid/sound_dialog.h>
