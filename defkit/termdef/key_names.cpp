// The key-name tables of binding strings and the platform names.
#include <defkit/termdef.h>

// Standard key names with the toolkit's standard key numbers, in ascending byte order for binary search.
DEFKIT_API const yvtKeyName _YVTKSKP[] = {
    {"BACKSPACE", 6},
    {"BACKTAB", 3},
    {"COPY", 60},
    {"CUT", 59},
    {"DELETE", 17},
    {"DELRUBOUT", 5},
    {"DOWNARROW", 11},
    {"END", 13},
    {"ENTER", 7},
    {"ESCAPE", 4},
    {"F1", 18},
    {"F10", 27},
    {"F11", 28},
    {"F12", 29},
    {"F13", 30},
    {"F14", 31},
    {"F15", 32},
    {"F16", 33},
    {"F17", 34},
    {"F18", 35},
    {"F19", 36},
    {"F2", 19},
    {"F20", 37},
    {"F21", 38},
    {"F22", 39},
    {"F23", 40},
    {"F24", 41},
    {"F3", 20},
    {"F4", 21},
    {"F5", 22},
    {"F6", 23},
    {"F7", 24},
    {"F8", 25},
    {"F9", 26},
    {"HOME", 12},
    {"INSERT", 16},
    {"KP0", 46},
    {"KP1", 47},
    {"KP2", 48},
    {"KP3", 49},
    {"KP4", 50},
    {"KP5", 51},
    {"KP6", 52},
    {"KP7", 53},
    {"KP8", 54},
    {"KP9", 55},
    {"KPDECIMAL", 56},
    {"KPMINUS", 58},
    {"KPSEPARATOR", 57},
    {"LEFTARROW", 8},
    {"PAGEDOWN", 15},
    {"PAGEUP", 14},
    {"PASTE", 61},
    {"PF1", 42},
    {"PF2", 43},
    {"PF3", 44},
    {"PF4", 45},
    {"RETURN", 1},
    {"RIGHTARROW", 9},
    {"TAB", 2},
    {"UPARROW", 10},
    {nullptr, 0},
};

// Modifier names with their masks, in ascending byte order.
DEFKIT_API const yvtModifierName _YVTKMDP[] = {
    {"ALT", 0x8},
    {"CAPSLOCK", 0x2},
    {"COMMAND", 0x10},
    {"CONTROL", 0x4},
    {"HYPER", 0x40},
    {"MODIFIER10", 0x200},
    {"MODIFIER11", 0x400},
    {"MODIFIER12", 0x800},
    {"MODIFIER13", 0x1000},
    {"MODIFIER14", 0x2000},
    {"MODIFIER15", 0x4000},
    {"MODIFIER16", 0x8000},
    {"MODIFIER17", 0x10000},
    {"MODIFIER18", 0x20000},
    {"MODIFIER19", 0x40000},
    {"MODIFIER20", 0x80000},
    {"MODIFIER21", 0x100000},
    {"MODIFIER22", 0x200000},
    {"MODIFIER23", 0x400000},
    {"MODIFIER24", 0x800000},
    {"MODIFIER25", 0x1000000},
    {"MODIFIER26", 0x2000000},
    {"MODIFIER27", 0x4000000},
    {"MODIFIER28", 0x8000000},
    {"MODIFIER8", 0x80},
    {"MODIFIER9", 0x100},
    {"SHIFT", 0x1},
    {"SUPER", 0x20},
    {nullptr, 0},
};

namespace {

// One row pairs a toolkit platform code with the name used for it in resource paths; _YVTPFGN
// scans the rows in order.
struct PlatformName {
    uint16_t code;
    // A null name marks the end of the table, so a real row must carry a name or the rows after it
    // are never reached.
    const char* name;
};

// The scan takes the first row whose code matches, so the order of rows has no effect while the
// codes differ. A new platform goes before the {0, nullptr} row.
constexpr PlatformName platform_names[] = {
    {yvtPlatformMotif, "motif"},       {yvtPlatformMacintosh, "macintosh"}, {yvtPlatformWindows, "windows"},
    {yvtPlatformPm, "pm"},             {yvtPlatformCharmode, "charmode"},   {yvtPlatformBlockmode, "blockmode"},
    {yvtPlatformX, "x"},               {yvtPlatformOpenlook, "openlook"},   {0, nullptr},
};

}  // namespace

// Returns 0 and the name for a known platform code, 1 for another. The name is a string literal of
// the table, so the caller must not free it. For yvtPlatformWindows the scan passes "motif" and
// "macintosh" and stops at "windows".
DEFKIT_API int _YVTPFGN(yvContext*, uint16_t platform, const char** out_name) {
    // The loop ends on the null name and not on code 0, so the closing row itself is never
    // compared with the code asked for.
    for (const PlatformName* row = platform_names; row->name; ++row) {
        if (row->code != platform) continue;
        // With a null out_name the call just tests whether the code is known.
        if (out_name) *out_name = row->name;
        return 0;
    }
    // No row matched: *out_name keeps whatever the caller had in it, so the result must be checked
    // before the name is used.
    return 1;
}
