#pragma once
// The text-command interface of video devices. A program opens an AVI file under an alias and drives it with
// commands such as "play clip to 99 notify"; the device draws its frames into a window of the window layer,
// reports finished commands and reached positions to a callback window as messages, and keeps time with the
// layer's timers, so that everything happens on the one thread of the window layer.
//
// Commands (words are case-insensitive; n is a frame number, 0 the first):
//   open FILE type AVIVideo alias NAME       status NAME length | position | start position | mode | ready | audio
//   close NAME | all                         where NAME source | destination
//   play NAME [from n] [to n]                window NAME handle HWND
//   stop NAME                                put NAME destination [at x y width height]
//   seek NAME to n | start | end             update NAME hdc HDC
//   step NAME [by [-]n]                      realize NAME normal | background
//   setaudio NAME on | off                   signal NAME at n every k [uid u] [return position]
// Any command may add "notify": when it completes (for play: when the last frame is reached) the callback
// window receives video_notify_message with the outcome in wParam and the device id in lParam. A signal posts
// video_signal_message (device id, position or uid) for every k-th frame from n that playing reaches.
//
// FILE is a word: text without blanks, or text in double quotes in which two double quotes stand for one;
// quote_word() makes one from any name. open_video() takes the name as a value and never parses it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <platform/window/types.h>

namespace media {

/// The outcome of a command: 0 done, else one of these.
enum VideoCommandError : std::uint32_t {
    video_ok = 0,
    video_bad_command = 257,    // unknown verb or keyword, or a word missing
    video_unknown_alias = 263,  // no device is open under that name
    video_out_of_memory = 264,
    video_bad_number = 273,   // a number that is not one
    video_unsupported = 274,  // a device type other than AVIVideo, or an item this device does not have
    video_file_not_found = 275,
    video_out_of_range = 282,  // a frame outside the video
    video_alias_in_use = 289,
    video_invalid_file = 296,  // not an AVI file with a video stream
};

/// Messages posted to callback windows.
inline constexpr win::UINT video_notify_message = 0x03B9;
inline constexpr win::UINT video_signal_message = 0x03CB;

/// The outcome carried by video_notify_message.
enum VideoNotifyCode : win::WPARAM {
    video_notify_successful = 1,
    video_notify_superseded = 2,  // a later command of the same kind took its place
    video_notify_aborted = 4,     // stopped, sought or closed before it completed
    video_notify_failure = 8,
};

/// Carries out one command. Query answers go to `answer` (cleared first), when given. `callback` receives the
/// notification of a "notify" command and the signals that a "signal" command sets up.
std::uint32_t send_video_command(std::string_view command, std::string* answer = nullptr, win::HWND callback = 0);

/// Opens `file` under `alias`, the name taken as it is.
std::uint32_t open_video(const std::filesystem::path& file, std::string_view alias);

/// The text as one command word: quoted when it holds a blank or a quote, or is empty.
std::string quote_word(std::string_view text);

}  // namespace media
