// Video devices behind text commands: a table of verbs, each with its own handler, over the open devices.
#include <platform/media/video_commands.h>

#include <platform/media/video.h>
#include <platform/window/api.h>
#include <platform/window/gdi.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "video_sound.h"

namespace media {

namespace {

using win::HWND;

// Runs text commands against a list of open video files. send_video_command splits the line, takes
// out the words notify and wait, looks the device up by alias and calls the handler from the verbs
// table, which returns a status code and may fill in the answer. A play does not block: it starts
// a timer, and on_timer calls advance, which derives the frame from the clock. Whatever ends a
// play goes through stop_playing, which stops the sound and the timer and posts the outcome to the
// waiting window. Handlers check their words before they change a device.
constexpr std::string_view device_type = "avivideo";
constexpr double fallback_frame_rate = 15.0;
constexpr std::size_t palette_entries = 256;

bool same_word(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Splits a command into words; nullopt for an unterminated quote.
std::optional<std::vector<std::string>> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (text[i] == '"') {
            // Inside quotes a doubled quote stands for one, so "a ""b""" becomes a "b". A lone
            // quote ends the word, and text right after it starts the next one.
            for (++i;; ++i) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        word += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                word += text[i];
            }
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<std::int64_t> number(std::string_view word) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The second test makes the whole word count, so 12a is refused. An empty word and a value
    // outside 64 bits are refused too, as from_chars reports them as errors.
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// A request for messages during play, which advance posts: one at frame at and one at every
// further step of every frames. return_position puts the frame number in the message in place of
// uid.
struct Signal {
    bool active = false;
    std::int64_t at = 0, every = 1;
    bool return_position = false;
    std::int64_t uid = 0;
    HWND window = 0;
};

// One open file with its position, play state and target window. timer and play_notify are 0 when
// there is nothing to cancel or to tell, and stop_playing resets both.
struct Device {
    std::uint32_t id = 0;
    std::string alias;
    std::unique_ptr<VideoFile> file;
    std::filesystem::path path;
    std::unique_ptr<VideoSound> sound;  // made at the first play with the sound on
    // Tells a file whose sound failed to open from one not tried yet, so the attempt is not
    // repeated at each play.
    bool sound_looked_for = false;
    std::int64_t position = 0;
    bool audio = true;
    bool playing = false;
    std::int64_t play_from = 0, play_to = 0;
    win::DWORD play_started = 0;
    win::UINT timer = 0;
    HWND play_notify = 0;  // waits for the end of the running play
    Signal signal;
    HWND window = 0;
    win::RECT destination{};
    std::int64_t shown = -1;  // the frame held in `picture`
    std::vector<std::uint8_t> picture;

    // A file with no frames gives 0 rather than -1, because std::clamp in step_command needs an
    // upper bound that is not below 0.
    std::int64_t last() const { return std::max<std::int64_t>(file->frame_count() - 1, 0); }
    double rate() const { return file->frame_rate() > 0 ? file->frame_rate() : fallback_frame_rate; }

    void start_sound() {
        if (!audio) return;
        if (!sound_looked_for) {
            sound = VideoSound::open(path);
            sound_looked_for = true;
        }
        // The sound starts from the current frame's time: frame 30 at 15 frames a second is 2.0
        // seconds.
        if (sound) sound->start(static_cast<double>(position) / rate());
    }
    void stop_sound() {
        if (sound) sound->stop();
    }
};

// Devices are named by alias across the whole program, like window classes, so they are kept process-wide.
std::vector<std::unique_ptr<Device>>& devices() {
    // unique_ptr keeps each Device at one address while the list grows, so a pointer from
    // find_device stays valid until that device is closed.
    static std::vector<std::unique_ptr<Device>> open;
    return open;
}

Device* find_device(std::string_view alias) {
    for (auto& d : devices())
        if (same_word(d->alias, alias)) return d.get();
    return nullptr;
}

Device* device_of_timer(win::UINT timer) {
    for (auto& d : devices())
        if (d->timer == timer) return d.get();
    return nullptr;
}

void notify(HWND window, win::WPARAM outcome, const Device& device) {
    if (window) win::PostMessage(window, video_notify_message, outcome, static_cast<win::LPARAM>(device.id));
}

void draw_frame(Device& device, win::HDC dc) {
    // The decoded frame is reused for repaints. shown moves only after a successful read, so a
    // failed frame is tried again at the next draw.
    if (device.shown != device.position) {
        std::optional<std::vector<std::uint8_t>> dib = device.file->frame(device.position);
        if (!dib) return;
        device.picture = std::move(*dib);
        device.shown = device.position;
    }
    auto layout = dib_layout(device.picture.data(), device.picture.size());
    if (!layout || layout->color_table_size > palette_entries * 4) return;
    win::BITMAPINFO info;
    std::memcpy(&info, device.picture.data(), layout->header_size + layout->color_table_size);
    const std::uint8_t* bits = device.picture.data() + layout->header_size + layout->color_table_size;
    const win::RECT& d = device.destination;
    win::StretchDIBits(dc, d.left, d.top, d.right - d.left, d.bottom - d.top, 0, 0, device.file->width(),
                       device.file->height(), bits, &info, win::DIB_RGB_COLORS, win::SRCCOPY);
}

void show_frame(Device& device) {
    // Having no window, or one since destroyed, is not an error: the position still moves, and an
    // update command can draw the frame later.
    if (device.window == 0 || !win::IsWindow(device.window)) return;
    win::HDC dc = win::GetDC(device.window);
    if (dc == 0) return;
    draw_frame(device, dc);
    win::ReleaseDC(device.window, dc);
}

void stop_playing(Device& device, win::WPARAM outcome) {
    if (device.playing) device.stop_sound();
    if (device.timer) win::KillTimer(0, device.timer);
    device.timer = 0;
    device.playing = false;
    // The window is cleared as it is read, so a play reports at most one outcome.
    HWND waiting = std::exchange(device.play_notify, HWND{0});
    notify(waiting, outcome, device);
}

// Moves a playing device to the frame that the clock has reached, signalling each frame passed on the way.
void advance(Device& device) {
    // Unsigned subtraction gives the right span even when the tick count wraps to 0 during a play.
    win::DWORD elapsed = win::GetTickCount() - device.play_started;
    // Counting from the start of the play avoids drift; a late tick skips frames instead. From
    // frame 0 at 15 frames a second, 500 ms gives 7.5, so frame 7.
    std::int64_t reached = device.play_from + static_cast<std::int64_t>(elapsed * device.rate() / 1000.0);
    reached = std::min(reached, device.play_to);
    const Signal& s = device.signal;
    // Frames skipped on screen are still signalled. With at 10 and every 5, a jump from 9 to 20
    // posts for 10, 15 and 20.
    for (std::int64_t p = device.position + 1; p <= reached; ++p)
        if (s.active && s.window && p >= s.at && (p - s.at) % s.every == 0)
            win::PostMessage(s.window, video_signal_message, device.id,
                             static_cast<win::LPARAM>(s.return_position ? p : s.uid));
    if (reached != device.position) {
        device.position = reached;
        show_frame(device);
    }
    if (device.audio && device.sound) device.sound->feed();
    if (device.position >= device.play_to) stop_playing(device, video_notify_successful);
}

void on_timer(HWND, win::UINT, win::UINT timer, win::DWORD) {
    if (Device* device = device_of_timer(timer)) advance(*device);
}

// One command as its handler sees it: the words after the verb and the device name, without "notify" and
// "wait", which apply to every command.
struct Request {
    std::vector<std::string> words;
    std::string name;
    Device* device = nullptr;
    std::string* answer = nullptr;
    HWND callback = 0;
    bool notify = false;

    // An index past the end is just false, so handlers may look ahead without a size test.
    bool word_is(std::size_t i, std::string_view w) const { return i < words.size() && same_word(words[i], w); }
    void reply(std::string text) const {
        if (answer) *answer = std::move(text);
    }
};

// Accepts start, end or a frame number and returns a status. Callers test it as a condition, which
// relies on video_ok being 0. out is written even when the number is out of range, so callers pass
// a local and not the device's own field.
std::uint32_t position_word(const Device& device, std::string_view word, std::int64_t& out) {
    if (same_word(word, "start")) {
        out = 0;
    } else if (same_word(word, "end")) {
        out = device.last();
    } else {
        std::optional<std::int64_t> n = number(word);
        if (!n) return video_bad_number;
        out = *n;
    }
    return out < 0 || out > device.last() ? video_out_of_range : video_ok;
}

std::uint32_t open_file(const std::filesystem::path& file, std::string_view alias) {
    if (alias.empty()) return video_bad_command;
    // The name all is reserved, since close takes it to mean the whole list.
    if (find_device(alias) || same_word(alias, "all")) return video_alias_in_use;
    VideoFile::OpenError error = VideoFile::OpenError::none;
    std::unique_ptr<VideoFile> video = VideoFile::open(file, &error);
    if (!video) return error == VideoFile::OpenError::file_missing ? video_file_not_found : video_invalid_file;
    auto device = std::make_unique<Device>();
    static std::uint32_t next_id = 1;
    device->id = next_id++;
    device->alias = std::string(alias);
    // This must precede the move below, which leaves video empty.
    device->destination = win::RECT{0, 0, video->width(), video->height()};
    device->file = std::move(video);
    device->path = file;
    devices().push_back(std::move(device));
    return video_ok;
}

std::uint32_t open_command(Request& r) {
    // Without an alias the file name as given serves as one.
    std::string alias = r.name;
    bool typed = false;
    for (std::size_t i = 0; i < r.words.size(); i += 2) {
        if (i + 1 >= r.words.size()) return video_bad_command;
        if (same_word(r.words[i], "type")) {
            if (!same_word(r.words[i + 1], device_type)) return video_unsupported;
            typed = true;
        } else if (same_word(r.words[i], "alias")) {
            alias = r.words[i + 1];
        } else {
            return video_bad_command;
        }
    }
    if (!typed) return video_unsupported;
    std::uint32_t result = open_file(r.name, alias);
    if (result == video_ok && r.notify) notify(r.callback, video_notify_successful, *find_device(alias));
    return result;
}

void close_device(Device* device) {
    // This comes before the erase, while the device still has its id for the message and its timer
    // can be killed.
    stop_playing(*device, video_notify_aborted);
    auto& open = devices();
    open.erase(std::remove_if(open.begin(), open.end(), [&](auto& d) { return d.get() == device; }), open.end());
}

std::uint32_t close_command(Request& r) {
    if (!r.words.empty()) return video_bad_command;
    // Tested before the device, as all is never an alias. For an unknown name the device is null
    // here, unlike in the handlers that need one.
    if (same_word(r.name, "all")) {
        while (!devices().empty()) close_device(devices().back().get());
        return video_ok;
    }
    if (!r.device) return video_unknown_alias;
    close_device(r.device);
    return video_ok;
}

std::uint32_t status_command(Request& r) {
    Device& d = *r.device;
    if (r.words.size() == 1 && r.word_is(0, "length")) return r.reply(std::to_string(d.file->frame_count())), video_ok;
    if (r.words.size() == 1 && r.word_is(0, "position")) return r.reply(std::to_string(d.position)), video_ok;
    if (r.words.size() == 2 && r.word_is(0, "start") && r.word_is(1, "position")) return r.reply("0"), video_ok;
    if (r.words.size() == 1 && r.word_is(0, "mode")) return r.reply(d.playing ? "playing" : "stopped"), video_ok;
    if (r.words.size() == 1 && r.word_is(0, "ready")) return r.reply("true"), video_ok;
    if (r.words.size() == 1 && r.word_is(0, "audio")) return r.reply(d.audio ? "on" : "off"), video_ok;
    return video_unsupported;
}

// Gives left, top, width and height, the order that put takes: edges 10, 20, 330 and 260 read 10
// 20 320 240.
std::string rectangle_text(const win::RECT& rect) {
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left) +
           " " + std::to_string(rect.bottom - rect.top);
}

std::uint32_t where_command(Request& r) {
    Device& d = *r.device;
    if (r.words.size() != 1) return video_bad_command;
    if (r.word_is(0, "source")) return r.reply(rectangle_text({0, 0, d.file->width(), d.file->height()})), video_ok;
    if (r.word_is(0, "destination")) return r.reply(rectangle_text(d.destination)), video_ok;
    return video_unsupported;
}

std::optional<win::WORD> handle_word(const Request& r, std::size_t i) {
    if (i >= r.words.size()) return std::nullopt;
    std::optional<std::int64_t> n = number(r.words[i]);
    // Handles are 16 bits here; a larger number is refused rather than cut down to a different
    // handle.
    if (!n || *n < 0 || *n > 0xFFFF) return std::nullopt;
    return static_cast<win::WORD>(*n);
}

std::uint32_t window_command(Request& r) {
    if (r.words.size() != 2 || !r.word_is(0, "handle")) return video_bad_command;
    std::optional<win::WORD> window = handle_word(r, 1);
    if (!window) return video_bad_number;
    // The handle is not checked here, as show_frame tests it at each draw; 0 detaches the window.
    r.device->window = *window;
    show_frame(*r.device);
    return video_ok;
}

std::uint32_t put_command(Request& r) {
    Device& d = *r.device;
    if (!r.word_is(0, "destination")) return video_bad_command;
    // destination alone restores the video's own size, without a redraw.
    if (r.words.size() == 1) {
        d.destination = win::RECT{0, 0, d.file->width(), d.file->height()};
        return video_ok;
    }
    if (r.words.size() != 6 || !r.word_is(1, "at")) return video_bad_command;
    std::int64_t v[4];
    for (int i = 0; i < 4; ++i) {
        std::optional<std::int64_t> n = number(r.words[2 + i]);
        // The 16-bit range keeps the sums below within LONG: 32767 + 32767 is 65534.
        if (!n || *n < -32768 || *n > 32767) return video_bad_number;
        v[i] = *n;
    }
    d.destination = win::RECT{static_cast<win::LONG>(v[0]), static_cast<win::LONG>(v[1]),
                              static_cast<win::LONG>(v[0] + v[2]), static_cast<win::LONG>(v[1] + v[3])};
    show_frame(d);
    return video_ok;
}

std::uint32_t update_command(Request& r) {
    if (r.words.size() != 2 || !r.word_is(0, "hdc")) return video_bad_command;
    std::optional<win::WORD> dc = handle_word(r, 1);
    if (!dc) return video_bad_number;
    draw_frame(*r.device, *dc);
    return video_ok;
}

std::uint32_t realize_command(Request& r) {
    // Frames are drawn in true colour, so there is no palette to realise in either case.
    if (r.words.size() != 1 || !(r.word_is(0, "normal") || r.word_is(0, "background"))) return video_bad_command;
    return video_ok;
}

std::uint32_t setaudio_command(Request& r) {
    if (r.words.size() != 1 || !(r.word_is(0, "on") || r.word_is(0, "off"))) return video_bad_command;
    Device& d = *r.device;
    bool on = r.word_is(0, "on");
    // Repeating the current setting must not restart a running sound. On a change, audio is set
    // before start_sound, which returns at once while it is false.
    if (on == d.audio) return video_ok;
    d.audio = on;
    if (d.playing && on) d.start_sound();
    if (d.playing && !on) d.stop_sound();
    return video_ok;
}

void move_to(Device& device, std::int64_t position) {
    // The play ends before the position changes, or its next tick would pull the device back to
    // the clock's frame.
    stop_playing(device, video_notify_aborted);
    device.position = position;
    show_frame(device);
}

std::uint32_t seek_command(Request& r) {
    if (r.words.size() != 2 || !r.word_is(0, "to")) return video_bad_command;
    std::int64_t target = 0;
    if (std::uint32_t e = position_word(*r.device, r.words[1], target)) return e;
    move_to(*r.device, target);
    if (r.notify) notify(r.callback, video_notify_successful, *r.device);
    return video_ok;
}

std::uint32_t step_command(Request& r) {
    std::int64_t by = 1;
    if (r.words.size() == 2 && r.word_is(0, "by")) {
        std::optional<std::int64_t> n = number(r.words[1]);
        if (!n) return video_bad_number;
        by = *n;
    } else if (!r.words.empty()) {
        return video_bad_command;
    }
    Device& d = *r.device;
    // A step past either end stops there: from frame 3, by -5 gives 0.
    move_to(d, std::clamp<std::int64_t>(d.position + by, 0, d.last()));
    if (r.notify) notify(r.callback, video_notify_successful, d);
    return video_ok;
}

std::uint32_t play_command(Request& r) {
    Device& d = *r.device;
    // Without words it plays from the current frame to the end, so a device already on its last
    // frame finishes at once.
    std::int64_t from = d.position, to = d.last();
    for (std::size_t i = 0; i < r.words.size(); i += 2) {
        if (i + 1 >= r.words.size()) return video_bad_command;
        std::int64_t* target = r.word_is(i, "from") ? &from : r.word_is(i, "to") ? &to : nullptr;
        if (!target) return video_bad_command;
        if (std::uint32_t e = position_word(d, r.words[i + 1], *target)) return e;
    }
    if (to < from) return video_out_of_range;
    // The old play must report before play_notify is replaced, or the new caller would get its
    // outcome.
    stop_playing(d, video_notify_superseded);
    d.position = from;
    d.play_from = from;
    d.play_to = to;
    d.play_started = win::GetTickCount();
    d.play_notify = r.notify ? r.callback : HWND{0};
    show_frame(d);
    if (from == to) {
        stop_playing(d, video_notify_successful);
        return video_ok;
    }
    // At 15 frames a second this is 66 ms; the floor of 1 keeps very high rates from giving 0.
    auto interval = static_cast<win::UINT>(std::max(1.0, 1000.0 / d.rate()));
    d.timer = win::SetTimer(0, 0, interval, on_timer);
    if (d.timer == 0) return video_out_of_memory;
    d.playing = true;
    d.start_sound();
    return video_ok;
}

std::uint32_t stop_command(Request& r) {
    if (!r.words.empty()) return video_bad_command;
    // The window waiting on the play hears of the abort first, then this command's own caller gets
    // its success.
    stop_playing(*r.device, video_notify_aborted);
    if (r.notify) notify(r.callback, video_notify_successful, *r.device);
    return video_ok;
}

std::uint32_t signal_command(Request& r) {
    // Built apart and stored at the end, so a bad word leaves the old signal in force and a good
    // command replaces all of it.
    Signal s;
    s.active = true;
    s.window = r.callback;
    for (std::size_t i = 0; i < r.words.size();) {
        if (r.word_is(i, "return") && r.word_is(i + 1, "position")) {
            s.return_position = true;
            i += 2;
            continue;
        }
        if (i + 1 >= r.words.size()) return video_bad_command;
        std::optional<std::int64_t> n = number(r.words[i + 1]);
        if (!n) return video_bad_number;
        if (r.word_is(i, "at")) {
            if (*n < 0 || *n > r.device->last()) return video_out_of_range;
            s.at = *n;
        } else if (r.word_is(i, "every")) {
            // advance takes a remainder by every, so 0 must not get in.
            if (*n < 1) return video_out_of_range;
            s.every = *n;
        } else if (r.word_is(i, "uid")) {
            s.uid = *n;
        } else {
            return video_bad_command;
        }
        i += 2;
    }
    r.device->signal = s;
    return video_ok;
}

// needs_device promises the handler a non-null device; open and close run without that promise.
struct Verb {
    std::string_view name;
    std::uint32_t (*run)(Request&);
    bool needs_device;
};

constexpr Verb verbs[] = {
    {"open", open_command, false},    {"close", close_command, false},    {"status", status_command, true},
    {"where", where_command, true},   {"window", window_command, true},   {"put", put_command, true},
    {"update", update_command, true}, {"realize", realize_command, true}, {"setaudio", setaudio_command, true},
    {"seek", seek_command, true},     {"step", step_command, true},       {"play", play_command, true},
    {"stop", stop_command, true},     {"signal", signal_command, true},
};

}  // namespace

std::uint32_t send_video_command(std::string_view command, std::string* answer, win::HWND callback) {
    // Cleared first, so a failed command does not leave an earlier answer behind.
    if (answer) answer->clear();
    std::optional<std::vector<std::string>> words = split_words(command);
    if (!words || words->size() < 2) return video_bad_command;
    const Verb* verb = nullptr;
    for (const Verb& v : verbs)
        if (same_word(v.name, (*words)[0])) verb = &v;
    if (!verb) return video_bad_command;
    Request request;
    request.name = (*words)[1];
    request.answer = answer;
    request.callback = callback;
    for (std::size_t i = 2; i < words->size(); ++i) {
        // Both words are taken out wherever they stand after the name, so the handlers can count
        // and pair what is left.
        if (same_word((*words)[i], "notify"))
            request.notify = true;
        else if (!same_word((*words)[i], "wait"))  // every command completes before it returns
            request.words.push_back((*words)[i]);
    }
    if (verb->needs_device) {
        request.device = find_device(request.name);
        if (!request.device) return video_unknown_alias;
    } else {
        request.device = find_device(request.name);
    }
    return verb->run(request);
}

// Takes the path directly, so it needs no quoting, type word or callback.
std::uint32_t open_video(const std::filesystem::path& file, std::string_view alias) {
    return open_file(file, alias);
}

std::string quote_word(std::string_view text) {
    // The reverse of split_words: a "b" becomes "a ""b""". Empty text needs quotes too, or the
    // word would vanish from the command.
    bool plain = !text.empty() && text.find_first_of(" \t\"") == std::string_view::npos;
    if (plain) return std::string(text);
    std::string word = "\"";
    for (char c : text) word += c == '"' ? std::string("\"\"") : std::string(1, c);
    return word + "\"";
}

}  // namespace media
