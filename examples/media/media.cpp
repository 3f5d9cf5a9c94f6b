// example_media [FILE...]: a small media application. Its window's File menu opens an image in an image view,
// a sound in the sound dialog and a video in the video player, each in a window of its own, through the media
// widgets' import dialogs, and saves the sound opened last in another file or format through the sound export
// dialog. An image window's Edit menu undoes, cuts, copies, pastes and clears its selection, and its File menu
// exports the picture as edited through the picture export dialog. Files named on the command line are opened
// directly, chosen by their extension.
// Quit (or closing the main window) closes everything and stops the libraries in the reverse order of their
// start.
#include <defkit/defkit.h>
#include <imagelib/imagelib.h>
#include <mediawid/io_dialogs.h>
#include <mediawid/mediawid.h>
#include <segmem/segmem.h>
#include <soundlib/soundlib.h>
#include <videolib/videolib.h>
#include <viewkit/viewkit.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>

namespace {

// Commands of the main window's File menu, and its title.
constexpr uint16_t cmd_open_image = 0x101, cmd_open_sound = 0x102, cmd_open_video = 0x103, cmd_quit = 0x104,
                   cmd_save_sound = 0x105, title_file = 0x100;
// Commands of an image window's menus (besides the standard edit commands), and their titles.
constexpr uint16_t cmd_export_image = 0x201, cmd_close_image = 0x202, cmd_select_all = 0x203, title_image_file = 0x200,
                   title_image_edit = 0x210;

// An image window is as large as its picture, up to this size, with the image view's tool bar beside it (as
// wide, and at least as high, as the view makes it); a larger picture scrolls.
constexpr int16_t largest_image_width = 800, largest_image_height = 600, tool_bar_width = 34,
                  tool_bar_least_height = 130;

// Where the windows go on the screen: the main window at the top left, each media window below it a step
// down and to the right of the one before.
constexpr int16_t main_x = 40, main_y = 40, first_media_x = 60, first_media_y = 200, media_step = 28;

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
    std::string type;  // the format chosen in the import dialog; empty: recognised
    uiView* view = nullptr;
    // The view's output consumer, which allows editing: it would write the picture as edited into a memory
    // buffer as PNG, but the picture is handed on only to the consumer of an export.
    mmmmBuffer* edited = nullptr;
    uiImageConsumer* output = nullptr;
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

/// Runs one of the media widgets' import or export dialogs modally: true when the user confirmed it, and then
/// `attributes` holds its result (to be freed with the kind's free call).
template <typename Attributes>
bool run_dialog(mmmwIoDialog* (*create)(yvContext*, const mmmwWinAttr*, const Attributes*),
                mmStatus (*run)(yvContext*, mmmwIoDialog*, uint16_t*),
                mmStatus (*get)(yvContext*, mmmwIoDialog*, Attributes*), void (*destroy)(yvContext*, mmmwIoDialog*),
                Attributes& attributes) {
    mmmwIoDialog* dialog = create(app.context, nullptr, nullptr);
    if (!dialog) {
        tell("The dialog could not be made.");
        return false;
    }
    uint16_t cancelled = 1;
    bool chosen = false;
    if (run(app.context, dialog, &cancelled) == mmOk && !cancelled) {
        attributes.mask = mmmwIoResult;
        chosen = get(app.context, dialog, &attributes) == mmOk;
    }
    destroy(app.context, dialog);
    return chosen;
}

/// The file a dialog's result names; empty for another kind of reference.
std::string file_of(const mmrpRef& reference) {
    if (reference.kind != mmrpKindFile || !reference.file.text) return {};
    return reference.file.length < 0 ? std::string(reference.file.text)
                                     : std::string(reference.file.text, std::size_t(reference.file.length));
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

/// A drop-down menu of the bar: its title item with the items (whose records must outlive the title's use).
uiMenuItemAttrs submenu(const char* label, uint16_t id, char mnemonic, uiMenuItemAttrs** items, std::size_t count) {
    uiMenuItemAttrs title = item(label, id, mnemonic);
    title.mask |= uiMiSubmenu;
    title.submenu = uiMenuDesc{static_cast<uint16_t>(count), items};
    return title;
}

/// A standard command: the toolkit gives it its text, mnemonic and keys, and routes the edit commands.
uiMenuItemAttrs standard(uint16_t id) {
    uiMenuItemAttrs a{};
    a.mask = uiMiId;
    a.id = id;
    return a;
}

// ---------------------------------------------------------------------------------------------------------------
// Images: an image source read by the image library, shown by an image view that is a window's content

void close_image(ImageWindow* shown) {
    _UIWND(app.context, shown->window);  // the view goes with its window; the source is ours to destroy
    _UIIMSD(app.context, shown->source);
    if (shown->output) _UIIMKD(app.context, shown->output);
    if (shown->edited) _MMMMSF(app.context, shown->edited);
    app.images.remove_if([shown](const ImageWindow& w) { return &w == shown; });
}

/// Writes the picture as the view shows it (edits included) where and as the export dialog says.
void export_image(ImageWindow& shown) {
    mmieAttr chosen{};
    if (!run_dialog(_MMIEC, _MMIERU, _MMIEG, _MMIED, chosen)) return;
    mmilMediaRecord target{};
    target.mask = mmilMediaReference | mmilMediaType | mmilMediaCodec | mmilMediaDataType;
    target.reference = chosen.result.reference;
    std::memcpy(target.type, chosen.result.type, std::min(sizeof target.type, sizeof chosen.result.type));
    target.type[sizeof target.type - 1] = '\0';
    target.codec = chosen.result.codec;
    target.data_type = chosen.result.data_type;
    if (chosen.result.mask & mmieResultQuality) {
        target.mask |= mmilMediaQuality;
        target.quality = chosen.result.quality;
    }
    const std::string where = file_of(chosen.result.reference);
    uiImageConsumer* consumer = _MMILKC(app.context, &target);
    mmStatus status = mmFailed;
    if (consumer) {
        mmivAttr output{};
        output.mask = mmivOutput;
        output.output = consumer;
        status = _MMIVS(app.context, shown.view, &output);
        if (status == mmOk) status = _MMIVKN(app.context, shown.view);
        output.output = shown.output;  // editing goes on with the view's own consumer
        _MMIVS(app.context, shown.view, &output);
        _UIIMKD(app.context, consumer);
    }
    _MMIEF(app.context, &chosen);
    if (status != mmOk)
        tell("The picture could not be exported" + (where.empty() ? "" : " to \"" + base_name(where) + "\"") +
             " (error " + std::to_string(status) + ").");
}

void on_image_window(yvContext*, uiEvent* event, uintptr_t user_data) {
    auto* shown = reinterpret_cast<ImageWindow*>(user_data);
    if (event->op == uiOpCloseRequest) close_image(shown);
    if (event->op != uiOpWindowCommand) return;
    switch (event->data.command.item) {
        case cmd_export_image:
            export_image(*shown);
            break;
        case cmd_close_image:
            close_image(shown);
            break;
        case cmd_select_all:
            _MMIVSA(app.context, shown->view);
            break;
        case uiCmdUndo:
            _MMIVUN(app.context, shown->view);
            break;
        default:
            break;
    }
}

void open_image(const std::string& path, const std::string& type = {}) {
    ImageWindow& shown = app.images.emplace_back(ImageWindow{nullptr, nullptr, path, type});
    // The image library reads the file now, in the chosen format or the one it recognises.
    mmilMediaRecord file{};
    file.mask = mmilMediaReference;
    file.reference.kind = mmrpKindFile;
    file.reference.file = text(shown.path);
    if (!shown.type.empty()) {
        file.mask |= mmilMediaType;
        std::snprintf(file.type, sizeof file.type, "%s", shown.type.c_str());
    }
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
    // With an output consumer the picture can be edited, with one level of undo.
    shown.edited = _MMMMSA(app.context, 0, nullptr);
    if (shown.edited) {
        mmilMediaRecord memory{};
        memory.mask = mmilMediaReference | mmilMediaType;
        memory.reference.kind = mmrpKindMemory;
        memory.reference.buffer = shown.edited;
        std::snprintf(memory.type, sizeof memory.type, "%s", "PNGF");
        shown.output = _MMILKC(app.context, &memory);
    }
    mmivAttr picture{};
    picture.mask = mmivImage | mmivScrollBars | mmivToolBar | mmivUndo;
    picture.image = shown.source;
    picture.scroll_bars = 3;  // both
    picture.tool_bar = 1;
    picture.undo = 1;
    if (shown.output) {
        picture.mask |= mmivOutput;
        picture.output = shown.output;
    }
    // The window's menus: File exports the picture and closes the window; Edit holds the standard edit
    // commands, which the toolkit sends to the image view once it has the focus.
    uiMenuItemAttrs file_items[] = {item("Export Picture...", cmd_export_image, 'E'), item("", 0, 0),
                                    item("Close", cmd_close_image, 'C', "Control+W")};
    uiMenuItemAttrs edit_items[] = {standard(uiCmdUndo),  item("", 0, 0),
                                    standard(uiCmdCut),   standard(uiCmdCopy),
                                    standard(uiCmdPaste), standard(uiCmdClear),
                                    item("", 0, 0),       item("Select All", cmd_select_all, 'A', "Control+A")};
    uiMenuItemAttrs* file_list[std::size(file_items)];
    for (std::size_t i = 0; i < std::size(file_items); ++i) file_list[i] = &file_items[i];
    uiMenuItemAttrs* edit_list[std::size(edit_items)];
    for (std::size_t i = 0; i < std::size(edit_items); ++i) edit_list[i] = &edit_items[i];
    uiMenuItemAttrs menus[] = {submenu("File", title_image_file, 'F', file_list, std::size(file_list)),
                               submenu("Edit", title_image_edit, 'E', edit_list, std::size(edit_list))};
    uiMenuItemAttrs* bar[] = {&menus[0], &menus[1]};
    const uiString image_view_class{"ImageView", -1, 0};
    uiWindowAttrs window{};
    window.mask = uiWnTitle | uiWnPosition | uiWnSize | uiWnCallback | uiWnContent | uiWnVerticalScrollType |
                  uiWnHorizontalScrollType | uiWnMenu;
    window.menu = uiMenuDesc{static_cast<uint16_t>(std::size(bar)), bar};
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
        if (shown.output) _UIIMKD(app.context, shown.output);
        if (shown.edited) _MMMMSF(app.context, shown.edited);
        app.images.pop_back();
        tell("No window could be made for \"" + title + "\".");
        return;
    }
    shown.view = _UIWNGC(app.context, shown.window);
    _UIWNSH(app.context, shown.window);
    _UIFST(app.context, shown.view);  // the view takes the edit commands from the start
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

/// Opens a sound: the file of the path, in the format the import dialog chose when it named one.
void open_sound(const std::string& path, const mmosObjAttrs* chosen = nullptr) {
    SoundWindow& shown = app.sounds.emplace_back(SoundWindow{nullptr, nullptr, path});
    // Without a type the sound library recognises the file's format; the object opens it for reading.
    mmosObjAttrs file{};
    file.flags = mmosAttrReference;
    if (chosen && (chosen->flags & mmosAttrType)) {
        file.flags |= mmosAttrType;
        std::memcpy(file.type, chosen->type, sizeof file.type);
    }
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

/// Writes the sound opened last into a new file, of the format, rate and sample form the export dialog says.
void save_sound() {
    if (app.sounds.empty()) {
        tell("Open a sound first: Save Sound As... writes the sound opened last.");
        return;
    }
    SoundWindow& shown = app.sounds.back();
    mmseAttr chosen{};
    if (!run_dialog(_MMSEC, _MMSERU, _MMSEG, _MMSED, chosen)) return;
    const std::string where = file_of(chosen.result.reference);
    mmStatus status = mmFailed;
    std::error_code unknown;
    if (!where.empty() && std::filesystem::equivalent(where, shown.path, unknown)) {
        tell("\"" + base_name(where) + "\" is the sound itself: choose another file.");
        _MMSEF(app.context, &chosen);
        return;
    }
    if (mmosObject* copy = _MMOSOC(app.context, &chosen.result)) {
        status = _MMOSCP(app.context, copy, shown.sound, 0, uint32_t(-1), 0);
        _MMOSOD(app.context, copy);
    }
    _MMSEF(app.context, &chosen);
    if (status != mmOk)
        tell("\"" + base_name(shown.path) + "\" could not be saved" +
             (where.empty() ? "" : " as \"" + base_name(where) + "\"") + " (error " + std::to_string(status) + ").");
}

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

void choose_image() {
    mmiiAttr chosen{};
    if (!run_dialog(_MMIIC, _MMIIRU, _MMIIG, _MMIID, chosen)) return;
    const std::string path = file_of(chosen.result.reference);
    const std::string type = (chosen.result.mask & mmmwResultFormat) ? chosen.result.type : "";
    _MMIIF(app.context, &chosen);
    if (!path.empty()) open_image(path, type);
}

void choose_sound() {
    mmsiAttr chosen{};
    if (!run_dialog(_MMSIC, _MMSIRU, _MMSIG, _MMSID, chosen)) return;
    const std::string path = file_of(chosen.result.reference);
    if (!path.empty()) open_sound(path, &chosen.result);
    _MMSIF(app.context, &chosen);
}

void choose_video() {
    mmviAttr chosen{};
    if (!run_dialog(_MMVIC, _MMVIRU, _MMVIG, _MMVID, chosen)) return;
    const std::string path = file_of(chosen.result.reference);
    _MMVIF(app.context, &chosen);
    if (!path.empty()) open_video(path);
}

void on_main_window(yvContext*, uiEvent* event, uintptr_t) {
    if (event->op == uiOpCloseRequest) quit();
    if (event->op != uiOpWindowCommand) return;
    switch (event->data.command.item) {
        case cmd_open_image:
            choose_image();
            return;
        case cmd_open_sound:
            choose_sound();
            return;
        case cmd_open_video:
            choose_video();
            return;
        case cmd_save_sound:
            save_sound();
            return;
        case cmd_quit:
            quit();
            return;
        default:
            return;
    }
}

bool make_main_window() {
    // The File menu: the window's own menu bar holds one drop-down. The records need only live until the
    // window is made; the toolkit copies them.
    uiMenuItemAttrs file_items[] = {
        item("Open Image...", cmd_open_image, 'I'),    item("Open Sound...", cmd_open_sound, 'S'),
        item("Open Video...", cmd_open_video, 'V'),    item("", 0, 0),
        item("Save Sound As...", cmd_save_sound, 'A'), item("", 0, 0),
        item("Quit", cmd_quit, 'Q', "Control+Q")};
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
