// The icons and cursors of the widgets: pixel art kept in the library's resource file as rows of colour letters,
// made into window-layer icons and cursors and registered under their names in the application's module, where
// the toolkit's named icons and window cursors look first.
#include "core.h"

#include <defkit/resmgr.h>
#include <platform/window/api.h>
#include <platform/window/icons.h>
#include <viewkit/windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace mediawid {
namespace {

constexpr int side = 32;
constexpr const char* palette_name = "mmPALETTE";
constexpr const char* palette_type = "mm_palette";
constexpr const char* icon_type = "mm_icon";
constexpr const char* cursor_type = "mm_cursor";
constexpr const char* content_path = "picture";
constexpr uint32_t opaque = 0xFF000000u;
constexpr std::size_t palette_text_size = 1024;

constexpr const char* icon_names[] = {"mmplay",     "mmstop",     "mmrewind",     "mmffwd",     "mmrecord",
                                      "mmplaydown", "mmstopdown", "mmrewinddown", "mmffwddown", "mmrecorddown",
                                      "mmrect",     "mmzoom",     "mmpan",        "mmrotate"};
constexpr const char* cursor_names[] = {"mmmagcur", "mmhandcur"};

/// Colours by letter: "." and letters not in the palette are clear.
using Palette = std::array<uint32_t, 256>;

/// The palette text is words of a letter and six hexadecimal digits of red, green and blue.
bool read_palette(yvContext* context, kazFile* file, Palette& palette) {
    palette.fill(0);
    kazNode* root = _KAZNCR(context);
    if (!root) return false;
    char text[palette_text_size] = {};
    uint32_t length = 0;
    bool read = _KAZRGC(context, file, palette_name, palette_type, root, content_path) == 0 &&
                _KAZNLC(context, root, content_path, sizeof text - 1, &length, text) == 0;
    _KAZNDY(context, root, nullptr);
    if (!read) return false;
    for (const char* word = text; *word;) {
        while (*word == ' ') ++word;
        unsigned rgb = 0;
        int used = 0;
        if (word[0] && std::sscanf(word + 1, "%6x%n", &rgb, &used) == 1 && used == 6)
            palette[static_cast<unsigned char>(word[0])] = opaque | rgb;
        while (*word && *word != ' ') ++word;
    }
    return true;
}

/// The 32 x 32 pixels of a picture resource; false when it is missing or not 32 rows of 32 letters.
bool read_pixels(yvContext* context, kazFile* file, const char* name, const char* type, const Palette& palette,
                 std::vector<uint32_t>& pixels, uint16_t* hot_x, uint16_t* hot_y) {
    kazNode* root = _KAZNCR(context);
    if (!root) return false;
    bool good = _KAZRGC(context, file, name, type, root, content_path) == 0;
    std::string path = std::string(content_path) + ".rows";
    good = good && _KAZNNC(context, root, path.c_str()) == side;
    pixels.assign(static_cast<std::size_t>(side) * side, 0);
    int y = 0;
    for (kazNode* row = good ? _KAZNFD(context, root, (path + ".@first").c_str()) : nullptr; good && row;
         row = _KAZNFD(context, row, "@next"), ++y) {
        char letters[side + 1] = {};
        uint32_t length = 0;
        good = y < side && _KAZNLC(context, row, "", sizeof letters, &length, letters) == 0 && length == side + 1;
        for (int x = 0; good && x < side; ++x)
            pixels[static_cast<std::size_t>(y) * side + x] = palette[static_cast<unsigned char>(letters[x])];
    }
    good = good && y == side;
    if (good && hot_x && hot_y)
        good = _KAZNGU2(context, root, (std::string(content_path) + ".hot_x").c_str(), hot_x) == 0 &&
               _KAZNGU2(context, root, (std::string(content_path) + ".hot_y").c_str(), hot_y) == 0;
    _KAZNDY(context, root, nullptr);
    return good;
}

}  // namespace

void register_pictures(yvContext* context, kazFile* file) {
    uiNativeSystem native{};
    if (!file || _UI0MGNS(context, &native) != uiOk) return;
    Palette palette;
    if (!read_palette(context, file, palette)) return;
    const win::HINSTANCE module = native.instance;
    std::vector<uint32_t> pixels;
    for (const char* name : icon_names) {
        // Icons are kept for the life of the program: a later start of the library finds them registered.
        if (win::LoadIcon(module, name)) continue;
        if (!read_pixels(context, file, name, icon_type, palette, pixels, nullptr, nullptr)) continue;
        if (win::HICON icon = win::CreateIconFromPixels(side, side, pixels.data(), true))
            win::AddIconResource(module, name, icon);
    }
    for (const char* name : cursor_names) {
        if (win::LoadCursor(module, name)) continue;
        uint16_t hot_x = 0, hot_y = 0;
        if (!read_pixels(context, file, name, cursor_type, palette, pixels, &hot_x, &hot_y)) continue;
        if (win::HCURSOR cursor = win::CreateCursorFromPixels(side, side, pixels.data(), hot_x, hot_y))
            win::AddCursorResource(module, name, cursor);
    }
}

}  // namespace mediawid
