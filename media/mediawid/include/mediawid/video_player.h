// The video player: a window that plays the file of one video object through the video device commands, with
// the picture in a drawn view and below it a Play/Stop button, a Mute/Sound button and a position bar. It
// reports to the application through the notification callback of its window attributes (mmmwWinAttr):
// mmmwNoticeError with the result code of a failed device command, mmmwNoticeClosing when the user asks for
// help (F1), mmmwNoticeAccept when the user closes the window. Results are the media libraries' codes.
#pragma once

#include <mediawid/mediawid.h>
#include <videolib/videolib.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Mask bits of mmvpAttr.
enum {
    mmvpAttrVideo = 0x1,  // given at creation only
};

typedef struct mmvpAttr {
    uint32_t mask;
    mmovObject* video;  // the application's; the player keeps its own copy of the file's reference
} mmvpAttr;

/// A player: it begins with mmmwInstance (tag "MMVP"), so _MMMWS, _MMMWG and _MMMWF take it.
typedef struct mmvpPlayer mmvpPlayer;

/// A new player of the record's video, its window built but hidden (show it with _MMVPSH); null when the video
/// file cannot be opened (after an mmmwNoticeError with 4117 for a missing file, 100 for one that is not a video,
/// 14 or 12), when the library is not started or memory, the window or its views fail. The video's reference
/// must name a file. Destroy the player with _MMVPD.
MEDIAWID_API mmvpPlayer* _MMVPC(yvContext* context, const mmmwWinAttr* window, const mmvpAttr* attributes);
/// Stops and closes the video and destroys the window; the player is freed when the window's destroy event is
/// served by the event loop. mmOk; mmMissing for no player.
MEDIAWID_API mmStatus _MMVPD(yvContext* context, mmvpPlayer* player);
/// Shows and raises the window: the toolkit's result of the raise, mmMissing for no player.
MEDIAWID_API mmStatus _MMVPSH(yvContext* context, mmvpPlayer* player);
/// Hides the window: mmOk, mmMissing for no player.
MEDIAWID_API mmStatus _MMVPHI(yvContext* context, mmvpPlayer* player);
/// Copies the player's record into `attributes`, whose mask stays: mmOk; mmUnsupportedBit when the mask lacks
/// mmvpAttrVideo; mmMissing for null arguments.
MEDIAWID_API mmStatus _MMVPG(yvContext* context, mmvpPlayer* player, mmvpAttr* attributes);
/// The record owns no memory: releases nothing.
MEDIAWID_API void _MMVPF(yvContext* context, mmvpPlayer* player, mmvpAttr* attributes);
/// The video cannot change: mmCreationOnly with mmvpAttrVideo, mmUnsupportedBit for any other mask; mmMissing
/// for null arguments.
MEDIAWID_API mmStatus _MMVPS(yvContext* context, mmvpPlayer* player, const mmvpAttr* attributes);

#ifdef __cplusplus
}
#endif
