// The sound dialog: a small tape recorder for one sound object of the sound library. Five drawn buttons (play,
// stop, rewind, fast forward, record), a position bar, the position and length in seconds, OK, Cancel and
// Settings, which opens a modal panel for the wave devices, the volume and the sample form of the sound.
// Its window is "m_mmmw_snd_dlg" (modal) or "nm_mmmw_snd_dlg" (modeless) of "mmmw.res".
//
// The dialog reports through the callback of its mmmwWinAttr (set it with mask bit 0x1): mmmwNoticeError with
// the code, mmmwNoticeClosing, mmmwNoticeCancel, mmmwNoticeAccept and, before a recording starts,
// mmmwNoticeRecording with value 1, which the callback may clear to refuse the recording. The sound object stays
// the application's; while the dialog plays or records it the dialog's completion callback stands in for the
// object's own, which it calls and puts back when the play or recording ends.
#pragma once

#include <mediawid/mediawid.h>
#include <soundlib/soundlib.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mmsdDialog mmsdDialog;

enum { mmsdAttrObject = 0x1 };

typedef struct mmsdAttr {
    uint32_t mask;
    mmosObject* object;  // mmsdAttrObject; null detaches
} mmsdAttr;

/// A new sound dialog from the window attributes (bit 0x100 with the value 1 asks for the modeless window, any
/// other modality or none for the modal one) and the dialog's record, or null: no wave output device, recording
/// asked for (0x20 with 1) without an input device, the library not started, the window missing, memory. The
/// dialog is not shown; destroy it with _MMSDD.
MEDIAWID_API mmsdDialog* _MMSDC(yvContext* context, const mmmwWinAttr* window, const mmsdAttr* attributes);
/// Stops a play or recording of the dialog, gives the sound object back its own completion callback, destroys
/// the window and frees the dialog.
MEDIAWID_API void _MMSDD(yvContext* context, mmsdDialog* dialog);
/// Shows or hides the window: the toolkit's result.
MEDIAWID_API uiStatus _MMSDSH(yvContext* context, mmsdDialog* dialog);
MEDIAWID_API uiStatus _MMSDHI(yvContext* context, mmsdDialog* dialog);
/// Attaches the record's sound object (bit 0x1), rewinding it to 0: mmOk or the sound library's first error.
MEDIAWID_API mmStatus _MMSDS(yvContext* context, mmsdDialog* dialog, const mmsdAttr* attributes);
/// Copies the dialog's record into the caller's, keeping the caller's mask: mmOk.
MEDIAWID_API mmStatus _MMSDG(yvContext* context, mmsdDialog* dialog, mmsdAttr* attributes);
/// Nothing to free or to clean.
MEDIAWID_API void _MMSDF(yvContext* context, mmsdDialog* dialog, mmsdAttr* attributes);
MEDIAWID_API void _MMSDU(yvContext* context, mmsdDialog* dialog, mmsdAttr* attributes);

#ifdef __cplusplus
}
#endif
