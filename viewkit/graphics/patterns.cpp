// Fill patterns: the toolkit's 126 tiles of 8 x 8 pixels, their name list, the application's own lists, and
// the brushes the graphic context fills with. In a tile '#' is a 0 bit, drawn in the text colour, and '.' a
// 1 bit, drawn in the background colour. The tiles are registered as resources of the toolkit's module on
// first use, so that an application's own patterns are found the same way.
#include <array>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <platform/window/api.h>

#include "../core/strings.h"
#include "graphics_state.h"

namespace viewkit::graphics {

namespace {

constexpr const char* toolkit_module_name = "viewkit";
// Resource type of a single pattern, used for the toolkit's tiles and for an application's
// patterns alike.
constexpr const char* pattern_type = "APIPATTERN";
constexpr const char* name_list_type = "NAMELIST";
constexpr const char* standard_list = "STANDARDPATTERNLIST";
// The order is fixed by the numbering of names: _UIPNL places the names of the first list directly
// after the toolkit's and those of the second after them, and read_client_counts counts them in
// the same order.
constexpr const char* client_lists[] = {"ApiPatternList", "MswPatternList"};
constexpr std::string_view solid_name = "solid";
constexpr std::string_view transparent_name = "transparent";
constexpr int tile_side = 8;
// Here the header takes 4 bytes and the rows 16, so 12 zero bytes follow.
constexpr std::size_t pattern_bytes = 32;  // width, height, 8 rows of two bytes, then zeros
// Written as the count at the head of the standard list. It has to agree with the table's order,
// because the names beyond it are stored in the list but not read: weave2, weave3 and wicker.
constexpr std::size_t listed_patterns = 123;
constexpr std::size_t list_padding = 8;
// Upper limit for the sides read from a pattern resource, which may come from the application and
// be larger than the toolkit's own tiles.
constexpr int largest_pattern_side = 256;

// One tile as text, rows from top to bottom and pixels from left to right. All eight rows must be
// present with eight characters each, since row_byte reads exactly that many without looking for
// an end.
struct Tile {
    const char* name;
    std::array<const char*, tile_side> rows;
};

// In list order: the first 123 are listed by name, the last three exist only as resources.
constexpr Tile tiles[] = {
    {"transparent",
     {"........", "........", "........", "........", "........", "........", "........", "........"}},
    {"solid",
     {"########", "########", "########", "########", "########", "########", "########", "########"}},
    {"gray3.3",
     {".......#", "........", "........", "........", "...#....", "........", "........", "........"}},
    {"gray6.6",
     {"...#...#", "........", "........", "........", "...#...#", "........", "........", "........"}},
    {"gray10",
     {"...#...#", "........", ".#......", "........", "...#...#", "........", ".....#..", "........"}},
    {"gray13.3",
     {".#.#...#", "........", ".#...#..", "........", "...#...#", "........", ".#...#..", "........"}},
    {"gray16.6",
     {".#.#.#.#", "........", ".#...#..", "........", "...#.#.#", "........", ".#...#..", "........"}},
    {"gray20",
     {".#.#.#.#", "........", ".#...#.#", "........", ".#.#.#.#", "........", ".#...#..", "........"}},
    {"gray23.3",
     {".#.#.#.#", "........", ".#.#.#.#", "........", ".#.#.#.#", "........", ".#.#.#..", "........"}},
    {"gray25",
     {".#.#.#.#", "........", ".#.#.#.#", "........", ".#.#.#.#", "........", ".#.#.#.#", "........"}},
    {"gray26.6",
     {".#.#.#.#", "#.......", ".#.#.#.#", "........", ".#.#.#.#", "........", ".#.#.#.#", "........"}},
    {"gray30",
     {".#.#.#.#", "#...#...", ".#.#.#.#", "........", ".#.#.#.#", "....#...", ".#.#.#.#", "........"}},
    {"gray33.3",
     {".#.#.#.#", "#...#...", ".#.#.#.#", "..#.....", ".#.#.#.#", "#...#...", ".#.#.#.#", "........"}},
    {"gray36.6",
     {".#.#.#.#", "#...#...", ".#.#.#.#", "..#...#.", ".#.#.#.#", "#...#...", ".#.#.#.#", "......#."}},
    {"gray40",
     {".#.#.#.#", "#.#.#...", ".#.#.#.#", "..#...#.", ".#.#.#.#", "#...#.#.", ".#.#.#.#", "..#...#."}},
    {"gray43.3",
     {".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "..#...#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "..#...#."}},
    {"gray46.6",
     {".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#...#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "..#.#.#."}},
    {"gray50",
     {".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#."}},
    {"gray53.3",
     {"##.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.###.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#."}},
    {"gray56.6",
     {"##.###.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", "##.###.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#."}},
    {"gray60",
     {"##.###.#", "#.#.#.#.", ".###.#.#", "#.#.#.#.", "##.###.#", "#.#.#.#.", ".#.#.###", "#.#.#.#."}},
    {"gray63.3",
     {"######.#", "#.#.#.#.", ".###.###", "#.#.#.#.", "##.###.#", "#.#.#.#.", ".###.###", "#.#.#.#."}},
    {"gray66.6",
     {"########", "#.#.#.#.", ".###.###", "#.#.#.#.", "##.#####", "#.#.#.#.", ".###.###", "#.#.#.#."}},
    {"gray70",
     {"########", "#.#.#.#.", "####.###", "#.#.#.#.", "########", "#.#.#.#.", ".###.###", "#.#.#.#."}},
    {"gray73.3",
     {"########", "#.#.#.#.", "########", "#.#.#.#.", "########", "#.#.#.#.", ".#######", "#.#.#.#."}},
    {"gray75",
     {"########", "#.#.#.#.", "########", "#.#.#.#.", "########", "#.#.#.#.", "########", "#.#.#.#."}},
    {"gray76.6",
     {"########", "#.#.#.##", "########", "#.#.#.#.", "########", "#.#.#.#.", "########", "#.#.#.#."}},
    {"gray80",
     {"########", "#.###.##", "########", "#.#.#.#.", "########", "#.###.#.", "########", "#.#.#.#."}},
    {"gray83.3",
     {"########", "#.###.##", "########", "###.#.#.", "########", "#.###.##", "########", "#.#.#.#."}},
    {"gray86.6",
     {"########", "#.###.##", "########", "###.###.", "########", "#.###.##", "########", "#.#.###."}},
    {"gray90",
     {"########", "#####.##", "########", "###.###.", "########", "#.######", "########", "###.###."}},
    {"gray93.3",
     {"########", "########", "########", "###.###.", "########", "########", "########", "###.###."}},
    {"gray96.6",
     {"########", "########", "########", "###.####", "########", "########", "########", "#######."}},
    {"hlines1",
     {"########", "........", "........", "........", "........", "........", "........", "........"}},
    {"hlines2",
     {"########", "........", "........", "........", "########", "........", "........", "........"}},
    {"hlines3",
     {"########", "........", "########", "........", "########", "........", "########", "........"}},
    {"hlines4",
     {"########", "########", "........", "........", "........", "........", "........", "........"}},
    {"hlines5",
     {"########", "########", "........", "........", "########", "########", "........", "........"}},
    {"hlines6",
     {"########", "########", "########", "########", "........", "........", "........", "........"}},
    {"hlines7",
     {"########", "########", "########", "########", "########", "########", "........", "........"}},
    {"vlines1",
     {"#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
    {"vlines2",
     {"#...#...", "#...#...", "#...#...", "#...#...", "#...#...", "#...#...", "#...#...", "#...#..."}},
    {"vlines3",
     {"#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#."}},
    {"vlines4",
     {"##......", "##......", "##......", "##......", "##......", "##......", "##......", "##......"}},
    {"vlines5",
     {"##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "##..##.."}},
    {"vlines6",
     {"####....", "####....", "####....", "####....", "####....", "####....", "####....", "####...."}},
    {"vlines7",
     {"######..", "######..", "######..", "######..", "######..", "######..", "######..", "######.."}},
    {"thinline45",
     {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#......."}},
    {"medline45",
     {"......##", ".....##.", "....##..", "...##...", "..##....", ".##.....", "##......", "#......#"}},
    {"thickline45",
     {"....####", "...####.", "..####..", ".####...", "####....", "###....#", "##....##", "#....###"}},
    {"multithin45",
     {"...#...#", "..#...#.", ".#...#..", "#...#...", "...#...#", "..#...#.", ".#...#..", "#...#..."}},
    {"multimed45",
     {"..##..##", ".##..##.", "##..##..", "#..##..#", "..##..##", ".##..##.", "##..##..", "#..##..#"}},
    {"wave45",
     {"......##", "........", "....#...", "....#...", "..##....", "........", "#.......", "#......."}},
    {"thinline135",
     {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"}},
    {"medline135",
     {"##......", ".##.....", "..##....", "...##...", "....##..", ".....##.", "......##", "#......#"}},
    {"thickline135",
     {"####....", ".####...", "..####..", "...####.", "....####", "#....###", "##....##", "###....#"}},
    {"multithin135",
     {"#...#...", ".#...#..", "..#...#.", "...#...#", "#...#...", ".#...#..", "..#...#.", "...#...#"}},
    {"multimed135",
     {"##..##..", ".##..##.", "..##..##", "#..##..#", "##..##..", ".##..##.", "..##..##", "#..##..#"}},
    {"arrows",
     {"...#....", "..###...", ".#.#.#..", "...#....", "...#....", "...#....", "........", "........"}},
    {"balls",
     {".##.....", "####....", "####....", ".##.....", ".....##.", "....####", "....####", ".....##."}},
    {"bamboo",
     {"..#...#.", "..#...#.", ".###..#.", "..#...#.", "..#..###", "..#...#.", "..#...#.", "..#...#."}},
    {"bats",
     {"........", "#.....#.", "##.#.##.", "#######.", ".#####..", "..#.#...", "........", "........"}},
    {"brick",
     {"########", "#.......", "#.......", "#.......", "########", "....#...", "....#...", "....#..."}},
    {"brickrev",
     {"........", ".#######", ".#######", ".#######", "........", "####.###", "####.###", "####.###"}},
    {"brickside",
     {"########", "#.......", ".#......", "..#.....", "########", "....#...", ".....#..", "......#."}},
    {"brickside2",
     {"########", "..#.....", ".#......", "#.......", "########", "......#.", ".....#..", "....#..."}},
    {"bricksideways",
     {"#...#...", "#...#...", "#...#...", "#...####", "#...#...", "#...#...", "#...#...", "#####..."}},
    {"bumps",
     {"........", "...##...", "..#..#..", ".#....#.", "#......#", "........", "........", "........"}},
    {"carrot",
     {"..#.#...", "...#....", "..###...", "..###...", "...#....", "...#....", "........", "........"}},
    {"carrot2",
     {"#......#", ".#....#.", "..#..#..", "...##...", "#......#", ".#....#.", "..#..#..", "...##..."}},
    {"chair",
     {".#......", ".#......", ".#......", ".####...", ".#..#...", ".#..#...", "........", "........"}},
    {"checker",
     {"####....", "####....", "####....", "####....", "....####", "....####", "....####", "....####"}},
    {"checker2",
     {"##..##..", "##..##..", "..##..##", "..##..##", "##..##..", "##..##..", "..##..##", "..##..##"}},
    {"corn",
     {".##..##.", ".##..##.", "........", "........", "#..##..#", "#..##..#", "........", "........"}},
    {"crisscross",
     {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"}},
    {"crisscrossthin",
     {"#..##..#", ".##..##.", ".##..##.", "#..##..#", "#..##..#", ".##..##.", ".##..##.", "#..##..#"}},
    {"crisscrossthick",
     {"##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###", "##....##"}},
    {"revcrissthin",
     {".##..##.", "#..##..#", "#..##..#", ".##..##.", ".##..##.", "#..##..#", "#..##..#", ".##..##."}},
    {"revcrissthick",
     {"..####..", "...##...", "#......#", "##....##", "##....##", "#......#", "...##...", "..####.."}},
    {"curves1",
     {"###.....", "...#....", "....#...", "....#...", ".....###", "........", "........", "........"}},
    {"dashhline",
     {"####....", "........", "........", "........", "....####", "........", "........", "........"}},
    {"diamond",
     {"...#....", "..#.#...", ".#...#..", "#.....#.", ".#...#..", "..#.#...", "...#....", "........"}},
    {"diamonddark",
     {"...#....", "..###...", ".#####..", "#######.", ".#####..", "..###...", "...#....", "........"}},
    {"diamonds",
     {".#...#..", "#.#.#.#.", ".#...#..", "........", ".#...#..", "#.#.#.#.", ".#...#..", "........"}},
    {"fans",
     {"...#....", "..###...", ".#.#.#..", "#..#..#.", "########", "........", "........", "........"}},
    {"fence",
     {"#...#...", "#...#...", "########", "#...#...", "#...#...", "#...#...", "########", "#...#..."}},
    {"fish",
     {"........", "..###..#", ".#...###", "#.#...##", ".#...###", "..###..#", "........", "........"}},
    {"flowers",
     {"..#.....", ".#.#....", "..#.....", "..#.....", "......#.", ".....#.#", "......#.", "......#."}},
    {"flowers2",
     {".#.#....", "..#.....", ".#.#....", "........", ".....#.#", "......#.", ".....#.#", "........"}},
    {"goldchain",
     {"..##....", ".#..#...", "#....###", ".#..#...", "..##....", "........", "........", "........"}},
    {"grid",
     {"########", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
    {"revgrid",
     {"........", ".#######", ".#######", ".#######", ".#######", ".#######", ".#######", ".#######"}},
    {"gridthin",
     {"########", "#...#...", "#...#...", "#...#...", "########", "#...#...", "#...#...", "#...#..."}},
    {"hopi",
     {"###.....", "..#.....", "..###...", "....#...", "....###.", "......#.", "#.....##", "#......."}},
    {"kangaroo",
     {"......#.", ".....##.", ".....##.", "...####.", "..#####.", ".#..##..", "#...#.#.", "...#..#."}},
    {"linoleum1",
     {"#..#....", ".....#..", "..#....#", "#....#..", "...#....", ".#....#.", ".....#..", "#.#....."}},
    {"linoleum2",
     {"##...#..", "#..#....", "....##..", ".#....#.", ".##....#", "....#...", "#.....##", "..#..#.."}},
    {"linoleum3",
     {".#.##...", "##...#.#", "...#.##.", "#.#....#", ".##.#...", "...##.#.", "#....#.#", ".#.#..#."}},
    {"loops",
     {"..###...", ".#...#..", "#.....#.", "#.....#.", "#.....#.", ".#...#..", "..###...", "........"}},
    {"medbox",
     {"######..", "#....#..", "#....#..", "#....#..", "#....#..", "######..", "........", "........"}},
    {"pagodas",
     {"...#....", "..###...", ".#####..", "...#....", "..###...", ".#####..", "#######.", "...#...."}},
    {"plaid",
     {"##.#.##.", "##.#.##.", "........", "##.#.##.", "........", "##.#.##.", "##.#.##.", "........"}},
    {"powder",
     {"#.......", "....#...", "..#.....", "......#.", ".#......", ".....#..", "...#....", ".......#"}},
    {"sandpaper",
     {"#.#..#..", "..#.#..#", "#...#.#.", ".#.#...#", "#..#.#..", ".#...#.#", "..#.#.#.", "#...#..#"}},
    {"schmooze",
     {"#......#", ".#....#.", "..####..", "........", "...##...", "..#..#..", "##....##", "........"}},
    {"shingles",
     {"########", "#.......", "#.......", ".#.....#", "..#...#.", "...###..", "........", "........"}},
    {"specs",
     {"........", "..#.....", "........", "........", "........", "......#.", "........", "........"}},
    {"spikes",
     {"#...#...", "#...#...", "##..##..", "##..##..", "###.###.", "###.###.", "########", "########"}},
    {"squares",
     {"##..##..", "##..##..", "........", "........", "##..##..", "##..##..", "........", "........"}},
    {"revsquares",
     {"..##..##", "..##..##", "########", "########", "..##..##", "..##..##", "########", "########"}},
    {"stitching",
     {"##......", "........", "..##....", "........", "....##..", "........", "......##", "........"}},
    {"sweaterpattern",
     {"#...#...", ".#.#.#.#", "..#...#.", "........", "#...#...", ".#.#.#.#", "..#...#.", "........"}},
    {"thickbox",
     {"########", "########", "##....##", "##....##", "##....##", "##....##", "########", "########"}},
    {"thinbox",
     {"########", "#......#", "#......#", "#......#", "#......#", "#......#", "#......#", "########"}},
    {"tile1",
     {"########", "#..##..#", "#.#..#.#", "##....##", "##....##", "#.#..#.#", "#..##..#", "########"}},
    {"tile2",
     {"...##...", "...##...", "...##...", "########", "########", "...##...", "...##...", "...##..."}},
    {"v45waves",
     {"#...#...", ".#...#..", "..#...#.", "...#...#", "#...#...", "...#...#", "..#...#.", ".#...#.."}},
    {"vdashline",
     {"#.......", "#.......", "#.......", "#.......", "....#...", "....#...", "....#...", "....#..."}},
    {"walker",
     {"..#.....", ".###....", "#.#.#...", "..#.....", ".#.#....", "#...#...", "........", "........"}},
    {"waves",
     {"........", ".##.....", "#..#...#", "....#.#.", ".....#..", "........", "........", "........"}},
    {"wavy",
     {".###....", "##.##..#", "#...####", "........", ".###....", "##.##..#", "#...####", "........"}},
    {"wavy2",
     {"..#.....", ".#......", ".#......", "..#.....", "...#....", "....#...", "...#....", "..#....."}},
    {"weave1",
     {"#####.#.", "....#.#.", "#####.#.", "....#.#.", "#.#.####", "#.#.....", "#.#.####", "#.#....."}},
    {"weave2",
     {"#######.", "#######.", "#######.", "....###.", "###.####", "###.####", "###.####", "###....."}},
    {"weave3",
     {"##....##", "#..#.##.", "..####..", ".##.#..#", "..####..", ".##.#..#", "##....##", "#..#.##."}},
    {"wicker",
     {"###.#...", "#.....##", ".#..###.", "..###...", "###...#.", "#.....##", "...#####", "..###..."}},
};
// 123 listed names and 3 unlisted ones. A tile added or removed stops the build here, as a
// reminder that `listed_patterns` and the order of the table belong together.
static_assert(std::size(tiles) == 126);

// Packs a row with its leftmost pixel in the highest bit, as monochrome bitmaps expect. For
// "...#...#" the dots at positions 0, 1, 2, 4, 5 and 6 set 0x80, 0x40, 0x20, 0x08, 0x04 and 0x02,
// which gives 0xEE. Any character other than a dot leaves its bit 0.
uint8_t row_byte(const char* row) {
    uint8_t byte = 0;
    for (int x = 0; x < tile_side; ++x)
        if (row[x] == '.') byte |= static_cast<uint8_t>(0x80 >> x);
    return byte;
}

// Changes the letters a to z and nothing else, whatever the locale; all other bytes, accented
// letters included, pass through unchanged.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// Compares upper-case copies, so "Solid" equals "solid", while names of different length are never
// equal.
bool equal_ignoring_case(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

/// Registers the tiles and the standard list once per loaded toolkit.
win::HINSTANCE registered_module() {
    // A local static is initialised by the first caller while concurrent callers wait for it to
    // finish, so the resources are added a single time and nobody sees a half-filled module.
    static win::HINSTANCE module = [] {
        win::HINSTANCE m = win::RegisterModule(toolkit_module_name);
        std::vector<char> list;
        // The count goes in low byte first, matching the way read_list puts it together: 123 is
        // stored as 0x7B, 0x00.
        list.push_back(static_cast<char>(listed_patterns & 0xFF));
        list.push_back(static_cast<char>(listed_patterns >> 8));
        // All tiles become resources and all their names enter the list. It is the count of 123
        // written above that makes a reader stop before the last three, which can still be found
        // by name.
        for (const Tile& tile : tiles) {
            std::array<uint8_t, pattern_bytes> bytes{};
            bytes[0] = tile_side, bytes[2] = tile_side;
            // Rows of a device-dependent bitmap are padded to 16 bits, so an 8-pixel row takes two
            // bytes, of which the first holds the pixels; the second repeats it. Row 0 lands in
            // bytes 4 and 5, row 7 in bytes 18 and 19.
            for (int y = 0; y < tile_side; ++y) bytes[4 + 2 * y] = bytes[5 + 2 * y] = row_byte(tile.rows[y]);
            // The resource is registered under the upper-case name, while the list keeps the
            // spelling of the table, which is what _UIPNL hands out.
            win::AddResource(m, pattern_type, upper(tile.name).c_str(), bytes.data(), bytes.size());
            // The extra 1 copies the terminating zero too. read_list depends on it to tell where
            // one name ends and the next begins.
            list.insert(list.end(), tile.name, tile.name + std::strlen(tile.name) + 1);
        }
        list.insert(list.end(), list_padding, '\0');
        win::AddResource(m, name_list_type, standard_list, list.data(), list.size());
        return m;
    }();
    return module;
}

/// A resource's bytes, copied out of its memory block; empty when it is not there.
std::vector<uint8_t> load_resource(win::HINSTANCE module, const char* name, const char* type, bool* failed) {
    *failed = false;
    win::HRSRC found = win::FindResource(module, name, type);
    // Not finding the resource is no failure: `failed` stays false and the result is empty.
    // Callers can thus tell an unknown name from a resource that exists but cannot be read.
    if (!found) return {};
    win::HGLOBAL block = win::LoadResource(module, found);
    auto* bytes = block ? static_cast<const uint8_t*>(win::LockResource(block)) : nullptr;
    if (!bytes) {
        *failed = true;
        // The block may have been loaded even though locking it failed, so it still has to be
        // released.
        if (block) win::GlobalFree(block);
        return {};
    }
    // The copy must be made before the block is unlocked and freed, because `bytes` points into
    // that block.
    std::vector<uint8_t> copy(bytes, bytes + win::SizeofResource(module, found));
    win::GlobalUnlock(block);
    win::GlobalFree(block);
    return copy;
}

/// The names of a list resource, the counted ones first; the count as stored.
struct NameList {
    // Equals names.size() once read_list returns; the number stored in the resource just limits
    // how many names are read.
    uint16_t count = 0;
    std::vector<std::string> names;
};

// Parses the format that registered_module writes: a 16-bit count, then names each ended by a zero
// byte. The same code reads the application's lists, so neither the count nor the terminators are
// taken for granted.
NameList read_list(win::HINSTANCE module, const char* list_name) {
    bool failed = false;
    std::vector<uint8_t> bytes = load_resource(module, list_name, name_list_type, &failed);
    NameList list;
    // Covers a list that is absent or unreadable as well as one too short for its count; all of
    // them give an empty list with count 0.
    if (bytes.size() < 2) return list;
    list.count = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    std::size_t at = 2;
    // Ends at the stored count or at the end of the data, whichever comes first. The zero padding
    // behind the standard list is not read as empty names, since the count is used up before it.
    while (at < bytes.size() && list.names.size() < list.count) {
        std::size_t end = at;
        while (end < bytes.size() && bytes[end]) ++end;
        if (end == bytes.size()) break;  // an unterminated name is not taken
        list.names.emplace_back(reinterpret_cast<const char*>(bytes.data() + at), end - at);
        at = end + 1;
    }
    // With a stored count of 3 but the data "a", zero, "b", zero, two names are read and the count
    // becomes 2. The numbering in _UIPNL relies on this, as each counted index must have a name
    // behind it.
    list.count = static_cast<uint16_t>(list.names.size());  // never more than the list holds
    return list;
}

uint16_t standard_count() {
    static std::mutex lock;
    static uint16_t count = 0;
    std::lock_guard guard(lock);
    // Zero means not read yet, so the list is parsed on the first call and the result reused; a
    // read that came back empty is tried again next time. The lock covers both the test and the
    // assignment. Calling registered_module while holding it cannot deadlock, as the registration
    // does not come back here.
    if (!count) count = read_list(registered_module(), standard_list).count;
    return count;
}

win::HINSTANCE client_module(yvContext* context) {
    App* app = app_of(context);
    // A context without an application gives 0, which callers test before looking anything up.
    return app ? app->instance : 0;
}

void read_client_counts(yvContext* context, Graphics& g) {
    // The counts are read once for each Graphics and then kept, so the positions of the
    // application's names do not shift between calls.
    if (g.client_pattern_counts_read) return;
    win::HINSTANCE module = client_module(context);
    // Lists are looked up in the application's own module only.
    auto count_of = [&](const char* name) -> uint16_t {
        // Without a module, or without a list of this name, the count is simply 0; having no
        // patterns of its own is normal for an application.
        if (!module || !win::FindResource(module, name, name_list_type)) return 0;
        return read_list(module, name).count;
    };
    g.api_pattern_count = count_of(client_lists[0]);
    g.msw_pattern_count = count_of(client_lists[1]);
    // Set even when nothing was found, so that the search is not repeated on each call.
    g.client_pattern_counts_read = true;
}

/// A monochrome bitmap from a pattern resource; 0 with `status` 4099 when the resource is bad or GDI fails.
win::HBITMAP bitmap_of_pattern(const std::vector<uint8_t>& bytes, uiStatus* status) {
    *status = uiSystemCallFailed;
    // The first four bytes hold width and height and must exist before they are read.
    if (bytes.size() < 4) return 0;
    // Both sides are stored low byte first and are 0 to 65535 when put together, so the test below
    // mainly rejects 0 and values above 256.
    int width = bytes[0] | (bytes[1] << 8), height = bytes[2] | (bytes[3] << 8);
    if (width <= 0 || height <= 0 || width > largest_pattern_side || height > largest_pattern_side) return 0;
    // Bytes in a row rounded up to whole 16-bit words: a width of 8 gives 2, 16 also gives 2, and
    // 17 gives 4.
    std::size_t row_bytes = static_cast<std::size_t>((width + 15) / 16) * 2;
    // CreateBitmap reads as many bytes as the dimensions call for and knows nothing of the
    // vector's length, so a truncated resource has to be refused here. An 8 x 8 tile needs 4 + 2 *
    // 8 = 20 bytes; the largest pattern, 256 x 256, needs 4 + 32 * 256 = 8196.
    if (bytes.size() < 4 + row_bytes * static_cast<std::size_t>(height)) return 0;
    // One plane with one bit per pixel. The bits are copied into the bitmap, so the vector may go
    // away afterwards.
    win::HBITMAP bitmap = win::CreateBitmap(width, height, 1, 1, bytes.data() + 4);
    if (bitmap) *status = uiOk;
    return bitmap;
}

}  // namespace

// The first call registers the tiles if nothing else has done so yet.
win::HINSTANCE toolkit_module() { return registered_module(); }

// Looks for the name in a fixed order: the two plain fills, the toolkit's patterns, the
// application's patterns, and last an ordinary bitmap resource of the application. On success the
// caller owns the brush and must delete it; on failure `*brush` is 0, provided `brush` itself was
// not null.
uiStatus create_pattern_brush(yvContext* context, const uiString& name, win::HBRUSH* brush, win::COLORREF text,
                              win::COLORREF background) {
    if (!brush) return uiMissing;
    *brush = 0;
    std::string_view text_name = string_view_of(name);
    // Decided before any resource is looked up, so the tiles of these two names, or an
    // application's pattern called the same, are not used here. The result matches the tiles:
    // "solid" is all 0 bits and so all text colour, "transparent" all 1 bits and so all
    // background. `text` and `background` matter for this case alone, because a monochrome pattern
    // brush takes its colours from the device context when it fills.
    if (equal_ignoring_case(text_name, solid_name) || equal_ignoring_case(text_name, transparent_name)) {
        *brush = win::CreateSolidBrush(equal_ignoring_case(text_name, solid_name) ? text : background);
        return *brush ? uiOk : uiSystemCallFailed;
    }
    // The view need not end in a zero byte, but the resource calls take C strings, hence the copy.
    std::string key(text_name);
    win::HINSTANCE toolkit = registered_module();
    win::HINSTANCE client = client_module(context);
    win::HBITMAP bitmap = 0;
    uiStatus status = uiOk;
    bool failed = false;
    std::vector<uint8_t> bytes;
    // The toolkit comes first, so an application cannot replace one of its patterns by using the
    // same name.
    if (win::FindResource(toolkit, key.c_str(), pattern_type))
        bytes = load_resource(toolkit, key.c_str(), pattern_type, &failed);
    else if (client && win::FindResource(client, key.c_str(), pattern_type))
        bytes = load_resource(client, key.c_str(), pattern_type, &failed);
    // A pattern that exists but cannot be loaded ends the search; the name is not tried as an
    // ordinary bitmap.
    if (failed) return uiSystemCallFailed;
    // Bytes that are present but malformed also end the search, with the status from
    // bitmap_of_pattern. An empty vector means that no pattern had this name, or that its resource
    // held no data.
    if (!bytes.empty()) {
        bitmap = bitmap_of_pattern(bytes, &status);
        if (!bitmap) return status;
    } else {
        bitmap = client ? win::LoadBitmap(client, key.c_str()) : 0;
        // Nothing was found under this name, which callers can tell from a failing system call by
        // the status.
        if (!bitmap) return uiWrongState;
    }
    *brush = win::CreatePatternBrush(bitmap);
    // The brush does not need the bitmap once it is made, so the bitmap is deleted whether or not
    // the brush was created.
    win::DeleteObject(bitmap);
    return *brush ? uiOk : uiSystemCallFailed;
}

}  // namespace viewkit::graphics

using namespace viewkit;
using namespace viewkit::graphics;

VIEWKIT_API uint16_t _UIPNC(yvContext* context) {
    Graphics* g = graphics_of(context);
    // Without graphics state there is nowhere to keep the application's counts, so the toolkit's
    // names alone are counted.
    if (!g) return standard_count();
    read_client_counts(context, *g);
    return static_cast<uint16_t>(standard_count() + g->api_pattern_count + g->msw_pattern_count);
}

// Indices run through the three lists as if they were one. With 123 toolkit names, 2 in the first
// application list and 3 in the second, index 122 is the last toolkit name, 124 becomes 1 in the
// first list, 125 becomes 2 and then 0 in the second, and 128 is out of range.
VIEWKIT_API uiStatus _UIPNL(yvContext* context, uint16_t index, uiString* name) {
    if (!name) return uiFailed;
    Graphics* g = graphics_of(context);
    if (!g) return uiWrongState;
    // This call does more than check the range: it also makes sure the application's counts have
    // been read into `g`, and the steps below subtract them.
    if (index >= _UIPNC(context)) return uiNoRoom;
    win::HINSTANCE module = registered_module();
    const char* list_name = standard_list;
    uint16_t within = index;
    // `within` is reduced by the length of each list that is passed over, while `module` and
    // `list_name` follow it. The second application list needs no test of its own, because the
    // range check has already excluded anything beyond it.
    if (within >= standard_count()) {
        within = static_cast<uint16_t>(within - standard_count());
        module = client_module(context);
        list_name = client_lists[0];
        if (within >= g->api_pattern_count) {
            within = static_cast<uint16_t>(within - g->api_pattern_count);
            list_name = client_lists[1];
        }
    }
    // The list is parsed afresh on each call, so walking through all the names reads it once for
    // each name.
    NameList list = read_list(module, list_name);
    // The range check used counts kept from an earlier read, so the position is tested again
    // against the list just read before it is used as a subscript.
    if (within >= list.names.size()) return uiNoRoom;
    // The status of building the caller's string is passed on, so a failure there reaches the
    // caller as well.
    return client_string_from(context, name, list.names[within]);
}
