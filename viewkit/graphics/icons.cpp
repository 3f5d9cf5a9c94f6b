// Icons: named pictures, each resolved once per application into a screen icon or a printer bitmap and kept
// in the application's icon cache. A name may point into a module the program has registered ("<module>name"),
// at an icon or a drawn "APIICON" of the application, at an icon file along the icon search path, at one of
// the system's icons, or at one of the toolkit's own icons. A name never loads a library.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <platform/window/api.h>
#include <platform/window/icons.h>
#include <platform/window/styles.h>

#include "../core/strings.h"
#include "graphics_state.h"

namespace viewkit::graphics {

namespace {

// Turns an icon name and a requested form into a cached handle, then draws or measures it. Both
// exported functions go through lookup, which finds or adds the name's entry in the cache held by
// the application's graphics records and calls load_icon when the entry lacks the requested form.
// load_icon tries its sources in a fixed order and hands back either a colour screen icon or a
// one-bit bitmap, whose handle the cache then owns. Drawing sends a screen icon straight to the
// surface in the plain copy case and otherwise goes through draw_scaled, which stretches a
// monochrome picture. release_icon_cache gives the handles, names and entries back.
constexpr int cache_buckets = 128;
// Resource type under which an application stores its drawn icons; load_drawn_icon describes the
// byte layout.
constexpr const char* drawn_icon_type = "APIICON";
constexpr const char* search_product = "VK";
constexpr const char* search_version = "10";
constexpr int icon_file_kind = 9;
constexpr std::size_t icon_path_size = 256;
// Upper limit for both sides of a drawn icon. The two sizes come from resource data, so the limit
// bounds the buffers worked out from them: at 256 x 256 the rows take 32 * 256 = 8192 bytes.
constexpr int largest_drawn_side = 256;
// Scale factors are whole percentages, so a size is multiplied by the factor first and divided by
// this last.
constexpr int percent = 100;

namespace form {
// The forms are bits: an entry collects the ones it has loaded, and a request names the ones that
// would do.
constexpr uint16_t screen = 0x1;
constexpr uint16_t printer = 0x2;
// As a request this means that one of the two forms is enough, not that both must be loaded.
constexpr uint16_t either = screen | printer;
// Records that the picture came from the system. The bit lies outside the two form bits, so it
// does not satisfy a request in lookup.
constexpr uint16_t system = 0x4;
}  // namespace form

// The names are compared without regard to ASCII case, and only after the application's own icons
// and the icon files have given nothing, so an application can put its own "stop" in front of the
// system's.
struct SystemIcon {
    const char* name;
    win::WORD id;
};
constexpr SystemIcon system_icons[] = {
    {"stop", win::IDI_HAND},     {"caution", win::IDI_EXCLAMATION},     {"question", win::IDI_QUESTION},
    {"note", win::IDI_ASTERISK}, {"application", win::IDI_APPLICATION},
};

// The toolkit's own icons, 16 x 16; standard icons and the large command icons are drawn at twice the size.
// Colours: '.' clear, k black, w white, g grey, l light grey, y yellow, o orange, b blue, c sky, r red, G green.
struct DrawnIcon {
    const char* name;
    // Sixteen rows of sixteen characters. icon_of_art indexes them without checking a length, so a
    // new picture must fill the whole square, with dots for its clear parts.
    const char* rows[16];
};
constexpr DrawnIcon toolkit_icons[] = {
    {"FILE",
     {"..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwklk....", "..kwwwwwwkllk...", "..kwwwwwwkkkkk..",
      "..kwwwwwwwwwwk..", "..kwgggggggwwk..", "..kwwwwwwwwwwk..", "..kwgggggggwwk..", "..kwwwwwwwwwwk..",
      "..kwgggggggwwk..", "..kwwwwwwwwwwk..", "..kwgggggwwwwk..", "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..",
      "................"}},
    {"DIRECTORY",
     {"................", "................", ".kkkkk..........", "kyyyyyk.........", "kyyyyyykkkkkkkk.",
      "kyyyyyyyyyyyyyk.", "kyoooooooooooyk.", "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.",
      "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.", "kkkkkkkkkkkkkkk.", "................",
      "................"}},
    {"SAMPLE",
     {"kkkkkkkkkkkkkkkk", "kccccccccccyyyck", "kcccccccccyyyyyk", "kccccccccccyyyck", "kcccccccccccccck",
      "kccccGccccccccck", "kcccGGGcccccGcck", "kccGGGGGcccGGGck", "kcGGGGGGGcGGGGGk", "kGGGGGGGGGGGGGGk",
      "kGGGoGGGGGGGoGGk", "kGGGGGGGGGGGGGGk", "kGGGGGGGGGGGGGGk", "kGGGGGGGGGGGGGGk", "kkkkkkkkkkkkkkkk",
      "................"}},
    {"NEWM",
     {"...kkkkkkk......", "...kwwwwwkk.....", "...kwwwwwkwk..y.", "...kwwwwwkkkk.y.", "...kwwwwwwwwkyyy",
      "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...",
      "...kwwwwwwwwk...", "...kwwwwwwwwk...", "...kkkkkkkkkk...", "................", "................",
      "................"}},
    {"OPENM",
     {"................", ".........bbb....", "..........bb....", ".kkkk....b.b....", "kyyyyk..b.......",
      "kyyyyykkkkkk....", "kyyyyyyyyyyk....", "kyykkkkkkkkkkkk.", "kyykooooooooook.", "kykooooooooook..",
      "kykoooooooooook.", "kkooooooooooook.", "kkkkkkkkkkkkkk..", "................", "................",
      "................"}},
    {"SAVEM",
     {".......bb.......", ".......bb.......", ".......bb.......", ".......bb.......", "....bbbbbbbb....",
      ".....bbbbbb.....", "......bbbb......", ".......bb.......", "..k...........k.", "..kk.........kk.",
      "..kllllllllllk..", "..kllgggggglllk.", "..kllllllllllk..", "..kkkkkkkkkkkkk.", "................",
      "................"}},
    {"BOLDM",
     {"................", "..kkkkkkkk......", "..kkkkkkkkkk....", "...kkk...kkk....", "...kkk...kkk....",
      "...kkk...kkk....", "...kkkkkkkk.....", "...kkkkkkkkk....", "...kkk....kkk...", "...kkk....kkk...",
      "...kkk....kkk...", "..kkkkkkkkkk....", "..kkkkkkkkk.....", "................", "................",
      "................"}},
    {"ITALICM",
     {"................", ".......kkkkkk...", ".........kk.....", ".........kk.....", "........kk......",
      "........kk......", ".......kk.......", ".......kk.......", "......kk........", "......kk........",
      ".....kk.........", ".....kk.........", "...kkkkkk.......", "................", "................",
      "................"}},
    {"UNDERLINEM",
     {"................", "...kkk....kkk...", "....k......k....", "....k......k....", "....k......k....",
      "....k......k....", "....k......k....", "....k......k....", "....k......k....", ".....k....k.....",
      "......kkkk......", "................", "..kkkkkkkkkkkk..", "................", "................",
      "................"}},
    {"HELPM",
     {".....bbbbbb.....", "...bbbbbbbbbb...", "..bbbwwwwwwbbb..", ".bbbwwbbbbwwbbb.", ".bbbbbbbbbwwbbb.",
      "bbbbbbbbbwwbbbbb", "bbbbbbbbwwbbbbbb", "bbbbbbbwwbbbbbbb", "bbbbbbbwwbbbbbbb", "bbbbbbbbbbbbbbbb",
      ".bbbbbbwwbbbbbb.", ".bbbbbbwwbbbbbb.", "..bbbbbbbbbbbb..", "...bbbbbbbbbb...", ".....bbbbbb.....",
      "................"}},
    {"ABOUTM",
     {".....bbbbbb.....", "...bbbbbbbbbb...", "..bbbbbwwbbbbb..", ".bbbbbbwwbbbbbb.", ".bbbbbbbbbbbbbb.",
      "bbbbbbwwwbbbbbbb", "bbbbbbbwwbbbbbbb", "bbbbbbbwwbbbbbbb", "bbbbbbbwwbbbbbbb", "bbbbbbbwwbbbbbbb",
      ".bbbbbbwwbbbbbb.", ".bbbbbwwwwbbbbb.", "..bbbbbbbbbbbb..", "...bbbbbbbbbb...", ".....bbbbbb.....",
      "................"}},
    {"CUTM",
     {"................", "...k.......k....", "...k.......k....", "...kk.....kk....", "....k.....k.....",
      "....kk...kk.....", ".....kk.kk......", "......kkk.......", ".......k........", "......kkk.......",
      "....rrr..rrr....", "...r...rr...r...", "...r...rr...r...", "...r...rr...r...", "....rrr..rrr....",
      "................"}},
    {"COPYM",
     {"kkkkkkkk........", "kwwwwwwk........", "kwggggwk........", "kwwwwwwk........", "kwggkkkkkkkk....",
      "kwwwkwwwwwwk....", "kwggkwggggwk....", "kwwwkwwwwwwk....", "kkkkkwggggwk....", "....kwwwwwwk....",
      "....kwggggwk....", "....kwwwwwwk....", "....kkkkkkkk....", "................", "................",
      "................"}},
    {"PASTEM",
     {".....kkkk.......", "..kkkkllkkkk....", "..koookkoook....", "..kooooooook....", "..kookkkkkkkkk..",
      "..kookwwwwwwwk..", "..kookwgggggwk..", "..kookwwwwwwwk..", "..kookwgggggwk..", "..kookwwwwwwwk..",
      "..kookwgggwwwk..", "..kkkkwwwwwwwk..", ".....kkkkkkkkk..", "................", "................",
      "................"}},
    {"CLEARM",
     {"................", "..rr.......rr...", "..rrr.....rrr...", "...rrr...rrr....", "....rrr.rrr.....",
      ".....rrrrr......", "......rrr.......", ".....rrrrr......", "....rrr.rrr.....", "...rrr...rrr....",
      "..rrr.....rrr...", "..rr.......rr...", "................", "................", "................",
      "................"}},
    {"FONTM",
     {"................", "......kk........", "......kk........", ".....kkkk.......", ".....k..k.......",
      "....kk..kk......", "....k....k......", "...kkkkkkkk.....", "...k......k.....", "..kk......kk....",
      ".kkkk....kkkk...", "............bb..", "..........bbbbb.", "..........b..bb.", "..........bbbbb.",
      "................"}},
    {"QUITM",
     {"................", "..kkkkkkkk......", "..kllllllk......", "..kllllllk......", "..kllllllk...r..",
      "..kllllllk...rr.", "..kllllkrrrrrrrr", "..kllllllk...rr.", "..kllllllk...r..", "..kllllllk......",
      "..kllllllk......", "..kllllllk......", "..kkkkkkkk......", "................", "................",
      "................"}},
    {"WNM",
     {"kkkkkkkkkk......", "kbbbbbbbbk......", "kwwwwwwwwk......", "kwwwwwwwwk......", "kwwwkkkkkkkkkk..",
      "kwwwkbbbbbbbbk..", "kwwwkwwwwwwwwk..", "kkkkkwwwwwwwwk..", "....kwwwwwwwwk..", "....kwwwwwwwwk..",
      "....kwwwwwwwwk..", "....kkkkkkkkkk..", "................", "................", "................",
      "................"}},
    {"CHSPRNTM",
     {"................", "....kkkkkkk.....", "....kwwwwwk.....", "....kwwwwwk.....", "..kkkkkkkkkkk...",
      ".kllllllllllk...", ".kllllllllGlk...", ".kllllllllllk...", ".kkkkkkkkkkkkk..", "..kwwwwwwwk..G..",
      "..kwwwwwwwk.GG..", "..kkkkkkkkk.GG.G", "...........GGGG.", "............GG..", "................",
      "................"}},
    {"PGSTPM",
     {"................", ".ggggggggggg....", ".gkkkkkkkkkg....", ".gkwwwwwwwwkk...", ".gkwbbbbbbwkwk..",
      ".gkwbwwwwbwkkkk.", ".gkwbwwwwbwwwk..", ".gkwbwwwwbwwwk..", ".gkwbwwwwbwwwk..", ".gkwbbbbbbwwwk..",
      ".gkwwwwwwwwwwk..", ".gkkkkkkkkkkkk..", ".ggggggggggg....", "................", "................",
      "................"}},
    {"PRINTM",
     {"................", "....kkkkkkk.....", "....kwwwwwk.....", "....kwwwwwk.....", "..kkkkkkkkkkk...",
      ".kllllllllllk...", ".kllllllllGlk...", ".kllllllllllk...", ".kkkkkkkkkkkkk..", "..kwwwwwwwk.....",
      "..kwgggggwk.....", "..kwwwwwwwk.....", "..kkkkkkkkk.....", "................", "................",
      "................"}},
    {"UNDOM",
     {"................", "................", "....b...........", "...bb...........", "..bbbbbbbbb.....",
      ".bbbbbbbbbbbb...", "..bbbbbbbbbbbb..", "...bb.......bbb.", "....b........bb.", ".............bb.",
      ".............bb.", "............bbb.", "..........bbbb..", ".........bbb....", "................",
      "................"}},
};
// Registered under their own name at 32 x 32 only; there is no small version of them.
constexpr const char* doubled_names[] = {"FILE", "DIRECTORY", "SAMPLE"};
// Base names, without the final M of the table above. A command listed here gets a second icon
// ending in L: "CUTM" yields CUTM at 16 x 16 and CUTL at 32 x 32, while "NEWM" yields only the
// small one.
constexpr const char* large_commands[] = {"HELP", "ABOUT", "CUT",     "COPY",  "PASTE", "CLEAR", "FONT",
                                          "QUIT", "WN",    "CHSPRNT", "PGSTP", "PRINT", "UNDO"};

// Pixels are laid out as alpha, red, green, blue from the top byte down. A character without a
// case, the dot included, gives alpha 0 and so a clear pixel.
uint32_t color_of(char c) {
    switch (c) {
        case 'k':
            return 0xFF000000;
        case 'w':
            return 0xFFFFFFFF;
        case 'g':
            return 0xFF808080;
        case 'l':
            return 0xFFC8C8C8;
        case 'y':
            return 0xFFF0D040;
        case 'o':
            return 0xFFE08828;
        case 'b':
            return 0xFF2858C0;
        case 'c':
            return 0xFF90C8F0;
        case 'r':
            return 0xFFC82828;
        case 'G':
            return 0xFF289848;
        default:
            return 0x00000000;
    }
}

// Enlarges by repeating pixels: dividing the target coordinates by the scale makes each drawn
// pixel a square block. At scale 2, target columns 6 and 7 both read column 3 of the row.
win::HICON icon_of_art(const DrawnIcon& art, int scale) {
    int side = 16 * scale;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixels[static_cast<std::size_t>(y) * side + x] = color_of(art.rows[y / scale][x / scale]);
    return win::CreateIconFromPixels(side, side, pixels.data(), true);
}

/// Registers the toolkit's icons in its module once per loaded toolkit.
win::HINSTANCE icon_module() {
    // The initialiser of a function-local static runs once, on the first call, even when several
    // threads arrive together. The icons are therefore registered a single time, and only when a
    // name has got as far as the toolkit's own icons.
    static win::HINSTANCE module = [] {
        win::HINSTANCE m = toolkit_module();
        for (const DrawnIcon& art : toolkit_icons) {
            std::string name = art.name;
            bool doubled = std::find_if(std::begin(doubled_names), std::end(doubled_names),
                                        [&](const char* n) { return name == n; }) != std::end(doubled_names);
            win::AddIconResource(m, name.c_str(), icon_of_art(art, doubled ? 2 : 1));
            std::string base = name.substr(0, name.size() - 1);
            // The test on the last letter comes first because the base was cut by one character
            // whatever that character was; for "FILE" it is "FIL" and means nothing.
            if (name.back() == 'M' &&
                std::find(std::begin(large_commands), std::end(large_commands), base) != std::end(large_commands))
                win::AddIconResource(m, (base + "L").c_str(), icon_of_art(art, 2));
        }
        return m;
    }();
    return module;
}

// Folds ASCII letters only, so the result does not depend on the locale; other bytes pass through
// unchanged.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes are compared first, which also keeps std::equal from reading past the end of the
// shorter name.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

/// The sum of the name's bytes from the third on, in 0 .. 127.
int bucket_of(std::string_view name) {
    unsigned sum = 0;
    // Names of one or two bytes, and the empty name, skip the loop and land in bucket 0. The cast
    // to unsigned keeps bytes above 127 from being added as negative numbers.
    for (std::size_t i = 2; i < name.size(); ++i) sum += static_cast<unsigned char>(name[i]);
    // The mask equals a remainder only while the bucket count is a power of two. For "FILE" the
    // sum is 76 + 69 = 145, and 145 & 127 gives bucket 17.
    return static_cast<int>(sum & (cache_buckets - 1));
}

}  // namespace

// One name with up to two pictures. Both can be present: a drawn icon first used for drawing is
// stored as a bitmap, and a later screen_icon call adds the icon to the same entry. The entry owns
// its name and both handles.
struct IconEntry {
    // Bits of the forms loaded so far. Zero means that nothing has been loaded yet, either because
    // loading failed or because the name stood for an empty picture, and the next lookup loads
    // again.
    uint16_t forms = 0;
    uiString name{};
    win::HBITMAP printer_bitmap = 0;
    win::HICON screen_icon = 0;
    int16_t printer_width = 0, printer_height = 0;
    // Set even without a screen icon when the name stands for an empty picture, so that the
    // picture can still be measured.
    int16_t screen_width = 0, screen_height = 0;
    IconEntry* next = nullptr;
};

struct IconCache {
    // Heads of singly linked chains; they start out null, which is how a search recognises the end
    // of a chain.
    IconEntry* buckets[cache_buckets] = {};
};

namespace {

// Makes the cache on the first lookup. Null means no graphics records or no memory; as nothing is
// stored in that case, a later call tries again.
IconCache* cache_of(yvContext* context) {
    Graphics* g = graphics_of(context);
    if (!g) return nullptr;
    if (!g->icons) g->icons = heap_new<IconCache>(context);
    return g->icons;
}

// What a loader hands over. At most one of the two handles is set, and it belongs to the receiver.
// Width 0 tells load_icon that the picture has not been measured yet.
struct Loaded {
    uint16_t forms = 0;
    win::HICON icon = 0;
    win::HBITMAP bitmap = 0;
    int width = 0, height = 0;
};

/// A screen icon from the rows of a drawn icon: the icon is 16, 32 or 64 pixels a side, the rows are cut or
/// padded to it, and only the columns past the drawn width are clear.
win::HICON icon_from_bits(win::HINSTANCE module, int width, int height, const uint8_t* rows, int* out_width,
                          int* out_height) {
    // Rounds a side up to 16, 32 or 64: 16 stays 16, 17 becomes 32, 33 becomes 64. Larger sides
    // also give 64, and the rest of the drawing is cut off.
    auto side = [](int n) { return n > 32 ? 64 : n > 16 ? 32 : 16; };
    int icon_width = side(width), icon_height = side(height);
    // Both row lengths are in bytes, and the smaller one limits the copy, so a wide drawing does
    // not overrun an icon row and a narrow one is not read past its end.
    int source_bytes = (width + 7) / 8, icon_bytes = icon_width / 8, copied = std::min(source_bytes, icon_bytes);
    std::vector<uint8_t> xor_plane(static_cast<std::size_t>(icon_bytes) * icon_height, 0);
    for (int y = 0; y < std::min(height, icon_height); ++y)
        std::memcpy(&xor_plane[static_cast<std::size_t>(y) * icon_bytes],
                    rows + static_cast<std::size_t>(y) * source_bytes, static_cast<std::size_t>(copied));
    // The mask depends on the width alone, so one row is built and then repeated. A 1 bit leaves
    // the screen visible and a 0 bit shows the picture. It starts out clear, and the copied bytes
    // are then made opaque.
    std::vector<uint8_t> and_row(static_cast<std::size_t>(icon_bytes), 0xFF);
    std::fill(and_row.begin(), and_row.begin() + copied, 0);
    // Clears the unused low bits of the last drawn byte. For width 20 the row has 3 bytes, and (1
    // << (24 - 20)) - 1 = 0x0F clears columns 20 to 23; the fourth byte is still 0xFF and clears
    // columns 24 to 31. When the row was cut, its last copied byte is fully drawn and keeps the
    // mask 0.
    if (copied > 0 && copied == source_bytes)
        and_row[copied - 1] = static_cast<uint8_t>((1u << (8 * source_bytes - width)) - 1);
    std::vector<uint8_t> and_plane;
    for (int y = 0; y < icon_height; ++y) and_plane.insert(and_plane.end(), and_row.begin(), and_row.end());
    *out_width = icon_width;
    *out_height = icon_height;
    // The AND mask goes before the XOR picture. Both planes need rows of whole 16-bit words, which
    // the three allowed widths give: 2, 4 or 8 bytes.
    return win::CreateIcon(module, icon_width, icon_height, 1, 1, and_plane.data(), xor_plane.data());
}

/// A drawn icon of the application's module; 0 when there is none, 4099 when it is bad or cannot be made.
uiStatus load_drawn_icon(win::HINSTANCE module, const std::string& name, uint16_t requested, Loaded& out, bool* found) {
    *found = false;
    win::HRSRC resource = module ? win::FindResource(module, name.c_str(), drawn_icon_type) : 0;
    // No such resource is not an error: found stays false and load_icon goes on to its next
    // source. Once the resource exists, a defect in it ends the search with a failure instead.
    if (!resource) return uiOk;
    *found = true;
    win::HGLOBAL block = win::LoadResource(module, resource);
    auto* bytes = block ? static_cast<const uint8_t*>(win::LockResource(block)) : nullptr;
    if (!bytes) {
        if (block) win::GlobalFree(block);
        return uiSystemCallFailed;
    }
    // The bytes are copied out because the locked pointer must not be used after the block is
    // unlocked and freed just below. From here on, the early returns have nothing left to release.
    std::vector<uint8_t> data(bytes, bytes + win::SizeofResource(module, resource));
    win::GlobalUnlock(block);
    win::GlobalFree(block);
    if (data.size() < 4) return uiSystemCallFailed;
    // The data starts with width and height, 16 bits each with the low byte first, followed by the
    // rows from the top, padded to whole bytes. The bytes 20, 0, 16, 0 mean 20 x 16 with 3 bytes a
    // row, so at least 4 + 48 = 52 bytes must be there; extra bytes at the end are ignored.
    int width = data[0] | (data[1] << 8), height = data[2] | (data[3] << 8);
    int row_bytes = (width + 7) / 8;
    if (width <= 0 || height <= 0 || width > largest_drawn_side || height > largest_drawn_side ||
        data.size() < 4 + static_cast<std::size_t>(row_bytes) * height)
        return uiSystemCallFailed;
    const uint8_t* rows = data.data() + 4;
    // A request for either form has the printer bit as well, so for drawing and measuring a drawn
    // icon becomes a bitmap of its exact size. Only a request for the screen form alone builds an
    // icon, with its sides rounded up.
    if (requested & form::printer) {
        // Bitmaps take rows padded to 16 bits.
        int padded = ((width + 15) / 16) * 2;
        std::vector<uint8_t> bits(static_cast<std::size_t>(padded) * height, 0);
        // Rows are copied one at a time because the two row lengths can differ: at width 20 the
        // source row has 3 bytes and the bitmap row 4, the last one staying 0.
        for (int y = 0; y < height; ++y)
            std::memcpy(&bits[static_cast<std::size_t>(y) * padded], rows + static_cast<std::size_t>(y) * row_bytes,
                        static_cast<std::size_t>(row_bytes));
        out.bitmap = win::CreateBitmap(width, height, 1, 1, bits.data());
        out.width = width, out.height = height;
        return out.bitmap ? uiOk : uiSystemCallFailed;
    }
    out.icon = icon_from_bits(module, width, height, rows, &out.width, &out.height);
    return out.icon ? uiOk : uiSystemCallFailed;
}

// Gives an empty string both when the search cannot be set up and when no file is found; load_icon
// treats the two alike and goes on to the system's icons. The search is disposed of only after it
// was set up, and the path remains valid because it is in a local buffer.
std::string icon_file(const std::string& name) {
    uiSearchStatus status{};
    uiFileSearch search{};
    if (!_SLFINDINIT(&status, &search)) return {};
    search.product = search_product;
    search.version = search_version;
    char path[icon_path_size] = {};
    int found = _SLFINDFILE(&status, &search, icon_file_kind, name.c_str(), 0, 0, path, sizeof path);
    _SLFINDDISPOSE(&search);
    return found ? std::string(path) : std::string();
}

/// A monochrome picture of an icon: white where it is clear.
win::HBITMAP printer_bitmap_of(yvContext* context, win::HICON icon, int width, int height) {
    // Relies on graphics records being there. lookup ensures this, since it has already fetched
    // the cache from them before anything is loaded.
    win::HDC dc = win::CreateCompatibleDC(graphics_of(context)->display_dc);
    if (!dc) return 0;
    win::HBITMAP bitmap = win::CreateBitmap(width, height, 1, 1, nullptr);
    if (bitmap) {
        win::HGDIOBJ previous = win::SelectObject(dc, bitmap);
        // A new bitmap has undefined contents and the clear parts of an icon draw nothing, so the
        // ground must be made white first.
        win::PatBlt(dc, 0, 0, width, height, win::WHITENESS);
        win::DrawIcon(dc, 0, 0, icon);
        // The bitmap has to leave this device context before it is handed on, because a bitmap can
        // be selected into only one device context at a time.
        win::SelectObject(dc, previous);
    }
    win::DeleteDC(dc);
    return bitmap;
}

// The first source that has the name wins: a registered module for "<module>name", else the
// application's icon, its drawn icon, an icon file, a system icon and last a toolkit icon. The
// result is written only on success, and its handle then belongs to the caller.
uiStatus load_icon(yvContext* context, const std::string& name, uint16_t requested, Loaded& out) {
    App* app = app_of(context);
    win::HINSTANCE module = app ? app->instance : 0;
    // The system's icon size serves until a picture has been measured, and it is the size given to
    // an empty picture.
    int width = win::GetSystemMetrics(win::SM_CXICON), height = win::GetSystemMetrics(win::SM_CYICON);
    uiStatus status = uiOk;
    Loaded found;
    if (!name.empty() && name[0] == '<') {
        // For "<tools>open" the bracket closes at position 6, so the module is "tools" and the
        // icon "open". A name without the closing bracket is a failure and is not looked up
        // elsewhere.
        std::size_t close = name.find('>');
        if (close == std::string::npos) return uiFailed;
        // Only a module that is already registered serves; none is loaded for a name. Without the module or
        // its icon the name stands for an empty picture of the icon size, tried again on the next lookup.
        win::HMODULE other = win::GetModuleHandle(name.substr(1, close - 1).c_str());
        if (other) found.icon = win::LoadIcon(other, name.substr(close + 1).c_str());
        if (!found.icon) {
            // Success without a form bit or a handle: lookup stores just the size, and because no
            // form is recorded the entry still counts as not loaded.
            out = Loaded{0, 0, 0, width, height};
            return uiOk;
        }
    } else if (module) {
        found.icon = win::LoadIcon(module, name.c_str());
    }
    if (!found.icon) {
        bool drawn = false;
        status = load_drawn_icon(module, name, requested, found, &drawn);
        if (status != uiOk) return status;
        if (!drawn) {
            std::string path = icon_file(name);
            if (!path.empty()) {
                found.icon = win::CreateIconFromFile(path.c_str());
                // A file that was found but cannot be read as an icon ends the search; system and
                // toolkit icons are tried only when there was no file.
                if (!found.icon) return uiUnknownFlag;
            } else {
                for (const SystemIcon& system : system_icons)
                    if (same_name(name, system.name)) {
                        found.icon = win::LoadIcon(0, win::MAKEINTRESOURCE(system.id));
                        found.forms |= form::system;
                    }
                if (!found.icon) found.icon = win::LoadIcon(icon_module(), name.c_str());
                if (!found.icon) return uiUnknownFlag;
            }
        }
    }
    // Only loaded icons need measuring. Drawn ones arrive with their size, which replaces the
    // default on the next line.
    if (found.icon && !found.width) win::GetIconSize(found.icon, &width, &height);
    if (found.width) width = found.width, height = found.height;

    // Tests for the printer form alone, not for its bit: when either form would do, a colour icon
    // is kept as it is. For a printer it is turned into a one-bit picture and the icon is given
    // up, so only the bitmap reaches the cache.
    if (requested == form::printer && !found.bitmap) {
        found.bitmap = printer_bitmap_of(context, found.icon, width, height);
        win::DestroyIcon(found.icon);  // shared and system icons stay
        found.icon = 0;
        if (!found.bitmap) return uiSystemCallFailed;
        out = Loaded{form::printer, 0, found.bitmap, width, height};
        return uiOk;
    }
    if (found.bitmap) {
        out = Loaded{static_cast<uint16_t>(found.forms | form::printer), 0, found.bitmap, width, height};
        return uiOk;
    }
    out = Loaded{static_cast<uint16_t>(found.forms | form::screen), found.icon, 0, width, height};
    return uiOk;
}

/// Finds or makes the entry of a name and loads the requested form when the entry lacks it.
uiStatus lookup(yvContext* context, const uiString& name, uint16_t requested, IconEntry** result) {
    IconCache* cache = cache_of(context);
    if (!cache) return uiNoMemory;
    std::string_view text = string_view_of(name);
    // A reference to the bucket itself, so that assigning to it further down puts the new entry at
    // the front of the chain.
    IconEntry*& head = cache->buckets[bucket_of(text)];
    IconEntry* entry = head;
    while (entry && !same_name(string_view_of(entry->name), text)) entry = entry->next;
    if (!entry) {
        entry = heap_new<IconEntry>(context);
        if (!entry) return uiNoMemory;
        // The entry is not linked yet, so on failure it can simply be deleted without touching the
        // chain.
        if (uiStatus status = string_from(context, &entry->name, text, name.charset)) {
            heap_delete(context, entry);
            return status;
        }
        // Linked before its picture is loaded. When loading fails the entry stays with no forms,
        // and a later lookup of the name finds it and tries the sources again without adding a
        // second entry.
        entry->next = head;
        head = entry;
    }
    *result = entry;
    // One common bit is enough: a request for either form is met by whichever picture is already
    // there, while a request for a single form may load a second picture into an entry that has
    // the other.
    if (entry->forms & requested) return uiOk;
    Loaded loaded;
    if (uiStatus status = load_icon(context, std::string(text), requested, loaded)) return status;
    entry->forms |= loaded.forms;
    if (loaded.forms & form::printer) {
        // An entry owns one bitmap, so one it already has is deleted before its handle is
        // overwritten.
        if (entry->printer_bitmap) win::DeleteObject(entry->printer_bitmap);
        entry->printer_bitmap = loaded.bitmap;
        entry->printer_width = static_cast<int16_t>(loaded.width);
        entry->printer_height = static_cast<int16_t>(loaded.height);
    } else {
        if (entry->screen_icon) win::DestroyIcon(entry->screen_icon);
        entry->screen_icon = loaded.icon;
        entry->screen_width = static_cast<int16_t>(loaded.width);
        entry->screen_height = static_cast<int16_t>(loaded.height);
    }
    return uiOk;
}

/// Percent factors of a printer's resolution over the screen's; 100 elsewhere.
void scale_factors(yvContext* context, uiSurface* surface, int* fx, int* fy) {
    *fx = *fy = percent;
    // Leaves both factors at 100, which makes the scaling in the callers an identity on displays,
    // on bitmaps and without a surface.
    if (!surface || surface->kind != uiSurfacePrinter) return;
    uiSurfaceAttrs printer{}, screen{};
    printer.mask = screen.mask = uiSfResolution;
    _UISFG(context, surface, &printer);
    _UISFG(context, nullptr, &screen);
    // The check avoids a division by zero and keeps 100 when no screen resolution is known. A
    // printer at 600 dots per inch and a screen at 96 give 600 * 100 / 96 = 625, so 32 pixels
    // become 200.
    if (screen.pixels_per_inch_x > 0) *fx = printer.pixels_per_inch_x * percent / screen.pixels_per_inch_x;
    if (screen.pixels_per_inch_y > 0) *fy = printer.pixels_per_inch_y * percent / screen.pixels_per_inch_y;
}

// Draws through a one-bit source in the shared memory device context. It uses the cached bitmap
// or, without one, a temporary picture of the screen icon. On a colour target the 0 bits take the
// device context's text colour and the 1 bits its background colour, and the stippled functions
// build on that.
uiStatus draw_scaled(yvContext* context, uiSurface* surface, win::HDC dc, int x, int y, IconEntry* entry) {
    Graphics* g = graphics_of(context);
    win::HDC memory = memory_dc(context);
    if (!memory) return uiFailed;
    // A handle in made marks a temporary bitmap that this call must delete; the cached bitmap
    // belongs to the entry and must stay.
    win::HBITMAP source = entry->printer_bitmap, made = 0;
    int width = entry->printer_width, height = entry->printer_height;
    if (!source) {
        width = entry->screen_width, height = entry->screen_height;
        // A side of 0 is raised to 1, so that a real bitmap of the wanted size is requested even
        // for an entry without a size.
        made = source = win::CreateBitmap(std::max(width, 1), std::max(height, 1), 1, 1, nullptr);
        if (!made) return uiFailed;
    }
    win::HGDIOBJ previous = win::SelectObject(memory, source);
    if (made) {
        // White stands for the clear parts, as in printer_bitmap_of. An entry without a screen
        // icon stays a plain white picture.
        win::PatBlt(memory, 0, 0, width, height, win::WHITENESS);
        if (entry->screen_icon) win::DrawIcon(memory, 0, 0, entry->screen_icon);
    }
    int fx = percent, fy = percent;
    scale_factors(context, surface, &fx, &fy);
    int target_width = width * fx / percent, target_height = height * fy / percent;
    // The graphic state describes drawing on the current surface, so it is consulted only while
    // there is one.
    uint16_t function = g->current ? g->gc.function : uint16_t{uiFnCopy};
    bool drawn = true;
    auto stretch = [&](win::DWORD rop) {
        // The call stands to the left of the && so that a second pass still runs after a failed
        // first one, while a single failure is enough to make the result false.
        drawn = win::StretchBlt(dc, x, y, target_width, target_height, memory, 0, 0, width, height, rop) && drawn;
    };
    if (!g->current) {
        stretch(win::SRCCOPY);
    } else if (is_stippled(function)) {
        win::COLORREF text = win::GetTextColor(dc), background = win::GetBkColor(dc);
        int mode = win::SetBkMode(dc, win::TRANSPARENT);
        // Chooses which bits are painted: with plain the 0 bits, otherwise the 1 bits. The other
        // bits must leave the surface as it was.
        bool plain = function == uiFnStipple || function == uiFnStippleInverted;
        win::SetTextColor(dc, plain ? 0xFFFFFF : 0);
        win::SetBkColor(dc, plain ? 0 : 0xFFFFFF);
        // First pass: the painted bits are white and the others black, so the OR turns the painted
        // pixels white and leaves the rest alone. A painted pixel of 0x123456 becomes 0xFFFFFF.
        stretch(win::SRCPAINT);
        win::COLORREF fg = _UICPZCOLORREF(context, g->gc.colormap, g->gc.foreground);
        win::COLORREF bg = _UICPZCOLORREF(context, g->gc.colormap, g->gc.background);
        win::COLORREF ink = (function == uiFnStipple || function == uiFnStippleTransparent) ? fg : bg;
        win::SetTextColor(dc, plain ? ink : 0xFFFFFF);
        win::SetBkColor(dc, plain ? 0xFFFFFF : ink);
        // Second pass: the painted bits are the ink and the others white. White AND an ink of
        // 0x0000FF gives 0x0000FF, while an unpainted 0x123456 AND white stays 0x123456. Without
        // the first pass the ink would mix with what was there.
        stretch(win::SRCAND);
        // The device context belongs to the surface and is used by later drawing, so its colours
        // and background mode are put back.
        win::SetTextColor(dc, text);
        win::SetBkColor(dc, background);
        win::SetBkMode(dc, mode);
    } else {
        // The raster operation not (destination xor source), for which the platform has no named
        // constant: a pixel bit becomes 1 where surface and source agree.
        constexpr win::DWORD not_xor_source = 0x00990066;
        stretch(function == uiFnEquivalent ? not_xor_source : function == uiFnXor ? win::SRCINVERT : win::SRCCOPY);
    }
    // The memory device context outlives this call, and a bitmap cannot be deleted while it is
    // selected, so the previous object goes back in before the deletion.
    win::SelectObject(memory, previous);
    if (made) win::DeleteObject(made);
    return drawn ? uiOk : uiFailed;
}

}  // namespace

// The handle belongs to the graphics records: a caller must not delete it and should put back what
// it selected, as draw_scaled does. A failed creation leaves 0 stored, so the next call tries
// again.
win::HDC memory_dc(yvContext* context) {
    Graphics* g = graphics_of(context);
    if (!g) return 0;
    if (!g->memory_dc) g->memory_dc = win::CreateCompatibleDC(g->display_dc);
    return g->memory_dc;
}

// The icon still belongs to the cache, so the caller must not destroy it. A 0 can also come with
// uiOk, when the name points into a module that is not registered or lacks the icon.
win::HICON screen_icon(yvContext* context, const uiString& name, uiStatus* status) {
    IconEntry* entry = nullptr;
    *status = lookup(context, name, form::screen, &entry);
    return *status == uiOk ? entry->screen_icon : win::HICON{0};
}

void release_icon_cache(yvContext* context) {
    Graphics* g = graphics_of(context);
    if (!g || !g->icons) return;
    for (IconEntry*& head : g->icons->buckets)
        while (IconEntry* entry = head) {
            // The bucket moves on before the entry is deleted, since the next pointer is inside
            // the entry; at the end of the loop the bucket is null.
            head = entry->next;
            if (entry->printer_bitmap) win::DeleteObject(entry->printer_bitmap);
            if (entry->screen_icon) win::DestroyIcon(entry->screen_icon);
            _UIZUTSTRINGFREEINTERNAL(context, &entry->name);
            heap_delete(context, entry);
        }
    heap_delete(context, g->icons);
    // Clearing the pointer makes a second release do nothing and lets cache_of start a new cache.
    g->icons = nullptr;
}

}  // namespace viewkit::graphics

using namespace viewkit;
using namespace viewkit::graphics;

// Draws at a point on the current surface. Without records, a current surface or a name it does
// nothing and answers uiOk; running out of memory during the lookup is the one failure it reports.
VIEWKIT_API uiStatus _UIOIC(yvContext* context, const uiString* name, uint32_t point) {
    Graphics* g = graphics_of(context);
    if (!g || !g->current || !name) return uiOk;
    uiSurface* surface = g->current;
    bool printer = surface->kind == uiSurfacePrinter;
    IconEntry* entry = nullptr;
    uiStatus status = lookup(context, *name, printer ? form::printer : form::either, &entry);
    if (status == uiNoMemory) return status;
    if (status != uiOk) return uiOk;  // an icon that exists nowhere draws nothing
    // The low half is x and the high half y, both signed, so positions left of or above the origin
    // work: 0xFFF60005 means x = 5 and y = -10.
    int x = static_cast<int16_t>(point & 0xFFFF), y = static_cast<int16_t>(point >> 16);
    // Only this path keeps the icon's colours and transparency. Printers, other drawing functions
    // and entries that have just a bitmap take the monochrome path, where a display's scale
    // factors are 100.
    if (entry->screen_icon && !printer && g->gc.function == uiFnCopy) {
        win::DrawIcon(surface->dc, x, y, entry->screen_icon);
        return uiOk;
    }
    draw_scaled(context, surface, surface->dc, x, y, entry);
    return uiOk;
}

// Answers the size in the surface's own pixels. Unlike drawing, it passes on the status of a
// failed lookup, and it leaves both results untouched in that case.
VIEWKIT_API uiStatus _UIICGS(yvContext* context, uiSurface* surface, const uiString* name, int16_t* width,
                             int16_t* height) {
    if (!name) return uiMissing;
    Graphics* g = graphics_of(context);
    if (!g) return uiWrongState;
    // Null stands for the current surface. When there is none either, the size is the unscaled
    // one.
    if (!surface) surface = g->current;
    bool printer = surface && surface->kind == uiSurfacePrinter;
    IconEntry* entry = nullptr;
    if (uiStatus status = lookup(context, *name, printer ? form::printer : form::either, &entry)) return status;
    int fx = percent, fy = percent;
    scale_factors(context, surface, &fx, &fy);
    // The bitmap goes before the screen icon, the same preference as in draw_scaled. Its size can
    // differ from the icon's: a drawn icon 20 wide has a bitmap of 20 and an icon of 32.
    int w = entry->printer_bitmap ? entry->printer_width : entry->screen_width;
    int h = entry->printer_bitmap ? entry->printer_height : entry->screen_height;
    // Rounds down twice, once in the factor and once here: 300 over 96 dots per inch gives 312,
    // and 32 * 312 / 100 gives 99. draw_scaled uses the same arithmetic, so change the two
    // together. Either result pointer may be null.
    if (width) *width = static_cast<int16_t>(w * fx / percent);
    if (height) *height = static_cast<int16_t>(h * fy / percent);
    return uiOk;
}
