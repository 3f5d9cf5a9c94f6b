// example_media [FILE...]: a small media application. Its window's File menu opens an image in an image view,
// a sound in the sound dialog and a video in the video player, each in a window of its own, through the
// toolkit's file dialog. Files named on the command line are opened the same way, chosen by their extension.
// Quit (or closing the main window) closes everything and stops the libraries in the reverse order of their
// start.
#include <defkit/defkit.h>
#include <imagelib/imagelib.h>
#include <mediawid/mediawid.h>
#include <soundlib/soundlib.h>
#include <videolib/videolib.h>
#include <viewkit/viewkit.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <string_view>

namespace {

// Commands of the File menu, and its title.
constexpr uint16_t cmd_open_image = 0x101, cmd_open_sound = 0x102, cmd_open_video = 0x103, cmd_quit = 0x104,
                   title_file = 0x100;

// An image window is as large as its picture, up to this size, with the image view's tool bar beside it (as
// wide, and at least as high, as the view makes it); a larger picture scrolls.
constexpr int16_t largest_image_width = 800, largest_image_height = 600, tool_bar_width = 34,
                  tool_bar_least_height = 130;

// Where the windows go on the screen: the main window at the top left, each media window below it a step
// down and to the right of the one before.
constexpr int16_t main_x = 40, main_y = 40, first_media_x = 60, first_media_y = 200, media_step = 28;

// What the toolkit's file dialog lists for each kind: a description and its patterns, each ended by '!'.
constexpr const char* image_files =
    "Images (*.png, *.jpg, *.bmp, *.tif)!*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff!"
    "All files!*!";
constexpr const char* sound_files =
    "Sounds (*.wav, *.au, *.aiff, *.aifc)!*.wav;*.au;*.snd;*.aff;*.aiff;*.afc;*.aifc!"
    "All files!*!";
constexpr const char* video_files = "Videos (*.avi)!*.avi!All files!*!";

enum class Kind { none, image, sound, video };

/// The kind of media a file holds, judged by its extension.
Kind kind_of(std::string_view path) {
    struct Extension {
        std::string_view suffix;
        Kind kind;
    };
    constexpr Extension extensions[] = {{".png", Kind::image},  {".jpg", Kind::image},  {".jpeg", Kind::image},
                                        {".bmp", Kind::image},  {".tif", Kind::image},  {".tiff", Kind::image},
                                        {".wav", Kind::sound},  {".au", Kind::sound},   {".snd", Kind::sound},
                                        {".aff", Kind::sound},  {".aiff", Kind::sound}, {".afc", Kind::sound},
                                        {".aifc", Kind::sound}, {".avi", Kind::video}};
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const Extension& e : extensions)
        if (lower.size() > e.suffix.size() && lower.ends_with(e.suffix)) return e.kind;
    return Kind::none;
}

std::string base_name(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

uiString text(const std::string& s) {
    return uiString{s.c_str(), -1, 0};
}

/// An image on show: the window whose content is the image view, and the image source the view paints.
struct ImageWindow {
    uiWindow* window;
    uiImageSource* source;
    std::string path;  // the image library reads the file through this text
};

/// A sound on show: the sound dialog and the sound object it plays.
struct SoundWindow {
    mmsdDialog* dialog;
    mmosObject* sound;
    std::string path;
};

/// A video on show: the player and the video object it was made from.
struct VideoWindow {
    mmvpPlayer* player;
    mmovObject* video;
    std::string path;
};

struct App {
    yvContext* context = nullptr;
    uiWindow* main_window = nullptr;
    std::list<ImageWindow> images;  // a list, so that the windows' callbacks can hold a pointer to their entry
    std::list<SoundWindow> sounds;
    std::list<VideoWindow> videos;
    int opened = 0;  // media windows opened so far
} app;

struct Position {
    int16_t x, y;
};

/// Where the next media window goes; after ten the steps begin again.
Position next_position() {
    const int step = app.opened++ % 10;
    return {static_cast<int16_t>(first_media_x + media_step * step),
            static_cast<int16_t>(first_media_y + media_step * step)};
}

/// The window attributes of a media library window at the next place: its title (which must outlive the
/// attributes) and the callback that hears its reports.
mmmwWinAttr media_window(const std::string& title, mmmwNotify callback, void* client_data) {
    mmmwWinAttr window{};
    window.mask = mmmwAttrCallback | mmmwAttrTitle | mmmwAttrPosition;
    const Position at = next_position();
    window.x = at.x;
    window.y = at.y;
    window.callback = callback;
    window.client_data = client_data;
    window.title = text(title);
    return window;
}

// ---------------------------------------------------------------------------------------------------------------
// Talking to the user

/// Tells the user something in a modal alert with an OK button.
void tell(const std::string& message) {
    uiAlAttrs attributes{};
    attributes.mask = uiAlIcon | uiAlButtons | uiAlDefaultButton | uiAlYesLabel | uiAlMessage | uiAlTitle;
    attributes.icon = uiAlertExclamation;
    attributes.buttons = uiAlertYes;  // one button, labelled OK
    attributes.defaultbutton = uiAlertYes;
    attributes.yeslabel = uiString{"OK", -1, 0};
    attributes.message = text(message);
    attributes.title = uiString{"Media", -1, 0};
    uiAlert* alert = _UIALC(app.context, &attributes);
    if (!alert) {
        std::fprintf(stderr, "example_media: %s\n", message.c_str());
        return;
    }
    _UIALRU(app.context, alert, nullptr);
    _UIALD(app.context, alert);
}

/// Runs the toolkit's file dialog for a file to open, listing the given types: the chosen path, or an empty
/// text when the user cancelled.
std::string choose_file(const char* title, const char* file_types) {
    uiFdAttrs attributes{};
    attributes.mask = uiFdType | uiFdSelectFile | uiFdTitle | uiFdFileType;
    attributes.type = uiFileOpen;
    attributes.selectfile = 1;
    attributes.title = uiString{title, -1, 0};
    attributes.filetype = uiString{file_types, -1, 0};
    uiFileDialog* dialog = _UIFDC(app.context, &attributes);
    if (!dialog) return {};
    std::string path;
    uint16_t cancelled = 0;
    if (_UIFDRU(app.context, dialog, &cancelled) == uiOk && !cancelled) {
        uiFdAttrs chosen{};
        chosen.mask = uiFdPath;
        if (_UIFDG(app.context, dialog, &chosen) == uiOk && chosen.path.text) path = chosen.path.text;
        _UIFDF(app.context, &chosen);  // the get hands out a copy of the path
    }
    _UIFDD(app.context, dialog);
    return path;
}

// ---------------------------------------------------------------------------------------------------------------
// Images: an image source read by the image library, shown by an image view that is a window's content

void close_image(ImageWindow* shown) {
    _UIWND(app.context, shown->window);  // the view goes with its window; the source is ours to destroy
    _UIIMSD(app.context, shown->source);
    app.images.remove_if([shown](const ImageWindow& w) { return &w == shown; });
}

void on_image_window(yvContext*, uiEvent* event, uintptr_t user_data) {
    if (event->op == uiOpCloseRequest) close_image(reinterpret_cast<ImageWindow*>(user_data));
}

void open_image(const std::string& path) {
    ImageWindow& shown = app.images.emplace_back(ImageWindow{nullptr, nullptr, path});
    // The image library reads the file now and recognises its format.
    mmilMediaRecord file{};
    file.mask = mmilMediaReference;
    file.reference.kind = mmrpKindFile;
    file.reference.file = text(shown.path);
    shown.source = _MMILSRC(app.context, &file);
    mmilInfo size{};
    size.mask = mmilInfoSize;
    if (!shown.source || _MMILIG(app.context, shown.source, &size) != mmOk) {
        if (shown.source) _UIIMSD(app.context, shown.source);
        app.images.pop_back();
        tell("\"" + base_name(path) + "\" could not be opened as an image.");
        return;
    }
    // The window's content is an image view of the source, with its tool bar; as a window's content view it
    // scrolls with the window's scroll bars. Its pixels are screen pixels, so the window fits a picture of
    // ordinary size exactly.
    mmivAttr picture{};
    picture.mask = mmivImage | mmivScrollBars | mmivToolBar;
    picture.image = shown.source;
    picture.scroll_bars = 3;  // both
    picture.tool_bar = 1;
    const uiString image_view_class{"ImageView", -1, 0};
    uiWindowAttrs window{};
    window.mask = uiWnTitle | uiWnPosition | uiWnSize | uiWnCallback | uiWnContent | uiWnVerticalScrollType |
                  uiWnHorizontalScrollType;
    window.vsatype = window.hsatype = 2;  // the toolkit's scroll bars, shown when the picture is larger
    const std::string title = base_name(path);
    const Position at = next_position();
    window.x = at.x;
    window.y = at.y;
    window.title = text(title);
    window.wd = static_cast<int16_t>(tool_bar_width + std::min<int32_t>(size.width, largest_image_width));
    window.ht = static_cast<int16_t>(std::clamp<int32_t>(size.height, tool_bar_least_height, largest_image_height));
    window.callback = on_image_window;
    window.userdata = reinterpret_cast<uintptr_t>(&shown);
    window.content = uiWindowPart{_UIVCFD(app.context, &image_view_class), nullptr, &picture};
    shown.window = _UIWNC(app.context, &window);
    if (!shown.window) {
        _UIIMSD(app.context, shown.source);
        app.images.pop_back();
        tell("No window could be made for \"" + title + "\".");
        return;
    }
    _UIWNSH(app.context, shown.window);
}

// ---------------------------------------------------------------------------------------------------------------
// Sounds: a sound object of the sound library over the file, played in a modeless sound dialog

void close_sound(SoundWindow* shown) {
    _MMSDD(app.context, shown->dialog);  // stops a play first and gives the object back its own callback
    _MMOSOD(app.context, shown->sound);
    app.sounds.remove_if([shown](const SoundWindow& w) { return &w == shown; });
}

/// The dialog's reports: OK, Cancel and closing its window end it; errors of the sound library are told.
uint16_t on_sound_dialog(yvContext*, mmmwEvent* event, void* client_data) {
    auto* shown = static_cast<SoundWindow*>(client_data);
    if (event->code == mmmwNoticeAccept || event->code == mmmwNoticeCancel)
        close_sound(shown);
    else if (event->code == mmmwNoticeError && shown->dialog)  // before creation ends, open_sound reports it
        tell("The sound dialog reports error " + std::to_string(event->value) + ".");
    return 0;
}

void open_sound(const std::string& path) {
    SoundWindow& shown = app.sounds.emplace_back(SoundWindow{nullptr, nullptr, path});
    // Without a type the sound library recognises the file's format; the object opens it for reading.
    mmosObjAttrs file{};
    file.flags = mmosAttrReference;
    file.reference.kind = mmrpKindFile;
    file.reference.file = text(shown.path);
    shown.sound = _MMOSOC(app.context, &file);
    // Modeless, so that the other windows go on working while it is open.
    const std::string title = base_name(path);
    mmmwWinAttr window = media_window(title, on_sound_dialog, &shown);
    window.mask |= mmmwAttrModality | mmmwAttrCancel;
    window.modality = uiModeless;
    window.cancel_shown = 1;  // Cancel usable: it ends the dialog as OK does
    mmsdAttr dialog{};
    dialog.mask = mmsdAttrObject;
    dialog.object = shown.sound;
    if (shown.sound) shown.dialog = _MMSDC(app.context, &window, &dialog);
    if (!shown.dialog) {
        if (shown.sound) _MMOSOD(app.context, shown.sound);
        app.sounds.pop_back();
        tell(shown.sound ? "The sound dialog for \"" + title + "\" could not be made: is there a sound device?"
                         : "\"" + title +
                               "\" could not be opened as a sound: the sound library reads WAV, AIFF, AIFC "
                               "and AU files of 8-bit or 16-bit samples.");
        return;
    }
    _MMSDSH(app.context, shown.dialog);
}

// ---------------------------------------------------------------------------------------------------------------
// Videos: a video object of the video library, played by a video player in its own window

void close_video(VideoWindow* shown) {
    _MMVPD(app.context, shown->player);  // the player frees itself once its window's destroy event is served
    _MMOVOD(app.context, shown->video);
    app.videos.remove_if([shown](const VideoWindow& w) { return &w == shown; });
}

/// The player's reports: closing its window is the user's "done with it"; errors of the video device are told.
uint16_t on_player(yvContext*, mmmwEvent* event, void* client_data) {
    auto* shown = static_cast<VideoWindow*>(client_data);
    if (event->code == mmmwNoticeAccept) close_video(shown);
    if (event->code == mmmwNoticeError && shown->player)  // before creation ends, open_video reports the failure
        tell("The video player reports error " + std::to_string(event->value) + ".");
    return 0;
}

void open_video(const std::string& path) {
    VideoWindow& shown = app.videos.emplace_back(VideoWindow{nullptr, nullptr, path});
    mmovObjAttrs file{};
    file.mask = mmovAttrReference;
    file.reference.kind = mmrpKindFile;
    file.reference.file = text(shown.path);
    shown.video = _MMOVOC(app.context, &file);
    // The player's window takes its title, place and callback from the window attributes; it keeps its own
    // copy of the video's file reference.
    const std::string title = base_name(path);
    const mmmwWinAttr window = media_window(title, on_player, &shown);
    mmvpAttr player{};
    player.mask = mmvpAttrVideo;
    player.video = shown.video;
    if (shown.video) shown.player = _MMVPC(app.context, &window, &player);
    if (!shown.player) {
        if (shown.video) _MMOVOD(app.context, shown.video);
        app.videos.pop_back();
        tell("\"" + title + "\" could not be opened as a video.");
        return;
    }
    _MMVPSH(app.context, shown.player);
}

// ---------------------------------------------------------------------------------------------------------------
// The main window

void open_file(const std::string& path) {
    switch (kind_of(path)) {
        case Kind::image:
            open_image(path);
            break;
        case Kind::sound:
            open_sound(path);
            break;
        case Kind::video:
            open_video(path);
            break;
        case Kind::none:
            tell("\"" + base_name(path) + "\" is not an image, a sound or a video.");
            break;
    }
}

/// Closes every media window that is still open.
void close_all() {
    while (!app.images.empty()) close_image(&app.images.front());
    while (!app.sounds.empty()) close_sound(&app.sounds.front());
    while (!app.videos.empty()) close_video(&app.videos.front());
}

/// Closes every media window and ends the main loop.
void quit() {
    close_all();
    _UIWSQU(app.context);
}

void on_main_window(yvContext*, uiEvent* event, uintptr_t) {
    if (event->op == uiOpCloseRequest) quit();
    if (event->op != uiOpWindowCommand) return;
    std::string path;
    switch (event->data.command.item) {
        case cmd_open_image:
            path = choose_file("Open Image", image_files);
            break;
        case cmd_open_sound:
            path = choose_file("Open Sound", sound_files);
            break;
        case cmd_open_video:
            path = choose_file("Open Video", video_files);
            break;
        case cmd_quit:
            quit();
            return;
        default:
            return;
    }
    if (!path.empty()) open_file(path);
}

/// A menu item record with its mnemonic letter and, when named, its accelerator; a label of "" makes a separator.
uiMenuItemAttrs item(const char* label, uint16_t id, char mnemonic, const char* accelerator = nullptr) {
    uiMenuItemAttrs a{};
    if (!*label) {
        a.mask = uiMiType;
        a.type = uiItemSeparator;
        return a;
    }
    a.mask = uiMiId | uiMiLabel | uiMiMnemonic;
    a.id = id;
    a.label = uiString{label, -1, 0};
    a.mnemonic = static_cast<unsigned char>(mnemonic);
    if (accelerator) {
        uiString name{accelerator, -1, 0};
        if (_UIKYFN(app.context, &name, &a.accelerator) == uiOk) a.mask |= uiMiAccelerator;
    }
    return a;
}

bool make_main_window() {
    // The File menu: the window's own menu bar holds one drop-down. The records need only live until the
    // window is made; the toolkit copies them.
    uiMenuItemAttrs file_items[] = {
        item("Open Image...", cmd_open_image, 'I'), item("Open Sound...", cmd_open_sound, 'S'),
        item("Open Video...", cmd_open_video, 'V'), item("", 0, 0), item("Quit", cmd_quit, 'Q', "Control+Q")};
    uiMenuItemAttrs* file_list[std::size(file_items)];
    for (std::size_t i = 0; i < std::size(file_items); ++i) file_list[i] = &file_items[i];
    uiMenuItemAttrs file = item("File", title_file, 'F');
    file.mask |= uiMiSubmenu;
    file.submenu = uiMenuDesc{static_cast<uint16_t>(std::size(file_list)), file_list};
    uiMenuItemAttrs* bar[] = {&file};

    uiWindowAttrs window{};
    window.mask = uiWnTitle | uiWnPosition | uiWnSize | uiWnCallback | uiWnMenu;
    window.title = uiString{"Media", -1, 0};
    window.x = main_x;
    window.y = main_y;
    window.wd = 400;
    window.ht = 80;
    window.callback = on_main_window;
    window.menu = uiMenuDesc{1, bar};
    app.main_window = _UIWNC(app.context, &window);
    if (!app.main_window) return false;

    uiViewAttrs place{};
    place.mask = uiVwPosition;
    place.x = 16;
    place.y = 28;
    uiLbAttrs hint{};
    hint.mask = uiLbLabel;
    hint.label = uiString{"Open an image, a sound or a video from the File menu.", -1, 0};
    uiView* label = _UILBC(app.context, _UIWNGC(app.context, app.main_window), &place, &hint);
    if (!label) return false;
    _UIVWMP(app.context, label);  // a view starts hidden
    _UIWNSH(app.context, app.main_window);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Start and stop

/// Starts what the widgets stand on, in order: the toolkit and its window system, the resource manager, the
/// media libraries' shared record, the image, sound and video libraries, and last the widget library, which opens its
/// resource file and registers the image view's class.
bool start() {
    if (_SSUIAPST(7, 0, 1) != uiOk) return false;  // the media libraries keep their record in context slot 7
    app.context = _SSYVCNC();
    if (!app.context) return false;
    uiWsAttrs ws{};
    ws.mask = uiWsTopLevelDocs;
    ws.top_level_documents = 1;  // each document a top-level window of its own
    return _UIAPST(app.context, nullptr) == uiOk && _UIWSST(app.context, &ws) == uiOk &&
           _KAZSU(app.context, nullptr) == 0 && _MMLSC(app.context) == mmOk && _MMILST(app.context) == mmOk &&
           _MMOSST(app.context, nullptr) == mmOk && _MMOVST(app.context, nullptr) == mmOk &&
           _MMMWST(app.context) == mmOk;
}

void stop() {
    // A player that was closed is freed by its window's destroy event: serve what is still queued.
    uint16_t stopped = 0;
    _UIWSRNB(app.context, &stopped);
    _MMMWSD(app.context);
    _MMOVSD(app.context);
    _MMOSSD(app.context);
    _MMILSD(app.context);
    _MMLSD(app.context);
    _KAZSD(app.context);
    _UIWSSH(app.context);
    _UIAPSH(app.context);
    _SSYVCND(app.context);
}

}  // namespace

int main(int argc, char** argv) {
    if (!start()) {
        std::fprintf(stderr, "example_media: the toolkit or the media libraries do not start\n");
        return 1;
    }
    int status = 0;
    if (make_main_window()) {
        for (int i = 1; i < argc; ++i) open_file(argv[i]);
        _UIWSRU(app.context);
        // The loop also ends when the program is asked to from outside (SIGTERM, SIGINT), with windows open.
        close_all();
    } else {
        std::fprintf(stderr, "example_media: the main window could not be made\n");
        status = 1;
    }
    if (app.main_window) _UIWND(app.context, app.main_window);
    stop();
    return status;
}
