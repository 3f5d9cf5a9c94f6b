// Drawing objects, device contexts and their attributes, regions, rectangles, palettes and the display
// profiles.
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "qt/host.h"
#include "qt/render.h"
#include "src/gdi_state.h"
#include "src/print_queues.h"
#include "src/state.h"

namespace win {
namespace detail {

namespace {

// A handle is an index into this table, and slot 0 stays empty so that 0 can mean no object. The
// objects are held by pointer, so their addresses stay put when the table grows. The table is
// never destroyed and so remains usable during exit.
std::vector<std::unique_ptr<GdiObject>>& table() {
    static auto* objects = new std::vector<std::unique_ptr<GdiObject>>();
    return *objects;
}
// Freed handles wait here, oldest first, until gdi_new gives them out again.
std::vector<HGDIOBJ>& free_list() {
    static auto* list = new std::vector<HGDIOBJ>();
    return *list;
}
// Indexed by the stock constants; an index without an object holds 0.
HGDIOBJ stock[DEFAULT_GUI_FONT + 1] = {};
// What a new memory DC holds until a bitmap is selected into it.
HBITMAP default_bitmap = 0;

// The environment is read once, at first use; any text but "mono" and "palette" gives true colour.
// The reference lets SetDisplayProfile replace the value.
DisplayProfile& profile_value() {
    static DisplayProfile value = [] {
        const char* text = std::getenv("WIN_DISPLAY_PROFILE");
        if (text && std::strcmp(text, "mono") == 0) return DisplayProfile::Monochrome;
        if (text && std::strcmp(text, "palette") == 0) return DisplayProfile::Palette;
        return DisplayProfile::TrueColor;
    }();
    return value;
}

// The `stock` mark on this and the other stock objects makes DeleteObject refuse them.
HGDIOBJ make_stock_brush(COLORREF color, UINT style = BS_SOLID) {
    GdiObject o;
    o.type = OBJ_BRUSH;
    o.stock = true;
    o.brush.style = style;
    o.brush.color = color;
    return gdi_new(std::move(o));
}

HGDIOBJ make_stock_pen(COLORREF color, int style = PS_SOLID) {
    GdiObject o;
    o.type = OBJ_PEN;
    o.stock = true;
    o.pen.style = style;
    o.pen.color = color;
    return gdi_new(std::move(o));
}

HGDIOBJ make_stock_font(const char* face, int height, bool fixed) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    GdiObject o;
    o.type = OBJ_FONT;
    o.stock = true;
    o.font = render::make_font(lf);
    return gdi_new(std::move(o));
}

void make_stock_objects() {
    static bool made = false;
    if (made) return;
    // Set before the first object is made, because gdi_new calls this function again and would
    // otherwise recurse without end.
    made = true;
    // Takes up slot 0, so that the first brush made below gets handle 1.
    if (table().empty()) table().resize(1);
    // Handles 1 to COLOR_COUNT are the system colours' brushes, so that a colour index + 1 is a brush.
    for (int i = 0; i < COLOR_COUNT; ++i) make_stock_brush(GetSysColor(i));
    stock[WHITE_BRUSH] = make_stock_brush(RGB(255, 255, 255));
    stock[LTGRAY_BRUSH] = make_stock_brush(RGB(192, 192, 192));
    stock[GRAY_BRUSH] = make_stock_brush(RGB(128, 128, 128));
    stock[DKGRAY_BRUSH] = make_stock_brush(RGB(64, 64, 64));
    stock[BLACK_BRUSH] = make_stock_brush(RGB(0, 0, 0));
    stock[NULL_BRUSH] = make_stock_brush(0, BS_NULL);
    stock[WHITE_PEN] = make_stock_pen(RGB(255, 255, 255));
    stock[BLACK_PEN] = make_stock_pen(RGB(0, 0, 0));
    stock[NULL_PEN] = make_stock_pen(0, PS_NULL);
    stock[OEM_FIXED_FONT] = make_stock_font("Terminal", -13, true);
    stock[ANSI_FIXED_FONT] = make_stock_font("Courier", -13, true);
    stock[ANSI_VAR_FONT] = make_stock_font("MS Sans Serif", -12, false);
    stock[SYSTEM_FONT] = make_stock_font("System", -13, false);
    // Both names share one object, so the two handles compare equal.
    stock[DEVICE_DEFAULT_FONT] = stock[SYSTEM_FONT];
    stock[SYSTEM_FIXED_FONT] = make_stock_font("Fixedsys", -13, true);
    stock[DEFAULT_GUI_FONT] = make_stock_font("MS Sans Serif", -12, false);
    GdiObject palette;
    palette.type = OBJ_PAL;
    palette.stock = true;
    // GetDeviceCaps gives the same 20 as NUMCOLORS and NUMRESERVED on the palette profile; the
    // numbers must agree.
    for (int i = 0; i < 20; ++i) {
        static const BYTE colors[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                           {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                           {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                           {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                           {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        palette.palette.entries.push_back(PALETTEENTRY{colors[i][0], colors[i][1], colors[i][2], 0});
    }
    stock[DEFAULT_PALETTE] = gdi_new(std::move(palette));
    // Many memory DCs hold this one black pixel at the same time, which SelectObject allows
    // because it is a stock object.
    GdiObject bitmap;
    bitmap.type = OBJ_BITMAP;
    bitmap.stock = true;
    bitmap.bitmap = std::make_shared<Bitmap>();
    bitmap.bitmap->image = QImage(1, 1, QImage::Format_RGB32);
    bitmap.bitmap->image.fill(Qt::black);
    bitmap.bitmap->mono = true;
    default_bitmap = gdi_new(std::move(bitmap));
}

// Replaces the attributes as a whole, so it belongs before any of them is set. The stock objects
// are made first, since their handles would still be 0 otherwise.
void set_defaults(Dc& d) {
    make_stock_objects();
    d.attrs = DcAttributes{};
    d.attrs.pen = stock[BLACK_PEN];
    d.attrs.brush = stock[WHITE_BRUSH];
    d.attrs.font = stock[SYSTEM_FONT];
    d.attrs.palette = stock[DEFAULT_PALETTE];
}

// The object's type is taken from the kind, which must therefore be set before this call. Gives 0
// when the handle table is full.
HDC new_dc(std::shared_ptr<Dc> d) {
    GdiObject o;
    o.type = d->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    o.dc = std::move(d);
    return gdi_new(std::move(o));
}

// The answer that the clipping and region functions return. An empty region is NULLREGION, and one
// that takes more than one rectangle is COMPLEXREGION.
int region_kind(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Points into the table's object, so it holds until that region is deleted. Null stands for a
// handle that is not a region.
QRegion* region_of(HRGN handle) {
    GdiObject* o = gdi_of_type(handle, OBJ_REGION);
    return o ? &o->region.region : nullptr;
}

HRGN new_region(QRegion region) {
    GdiObject o;
    o.type = OBJ_REGION;
    o.region.region = std::move(region);
    return gdi_new(std::move(o));
}

// Turns edges into position and size. Edges in the wrong order give an empty rectangle, not a
// turned one: left 10 and right 4 give width 0.
QRect qrect(int left, int top, int right, int bottom) {
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

}  // namespace

// Null for 0, for a number past the table and for a freed slot, so callers can test any handle
// this way.
GdiObject* gdi(HGDIOBJ handle) {
    auto& t = table();
    if (handle == 0 || handle >= t.size()) return nullptr;
    return t[handle].get();
}

// Asking for OBJ_DC also accepts a memory DC, but asking for OBJ_MEMDC does not accept the other
// kinds.
GdiObject* gdi_of_type(HGDIOBJ handle, int type) {
    GdiObject* o = gdi(handle);
    if (!o) return nullptr;
    if (o->type == type || (type == OBJ_DC && o->type == OBJ_MEMDC)) return o;
    return nullptr;
}

// Takes over the object and returns its handle, or 0 when no number is left.
HGDIOBJ gdi_new(GdiObject object) {
    make_stock_objects();
    auto& t = table();
    if (t.empty()) t.resize(1);
    auto owned = std::make_unique<GdiObject>(std::move(object));
    auto& free = free_list();
    // A freed handle is not reused at once, so that a stale one does not soon name a new object.
    // Reuse starts when more than 256 wait, or when the table has reached 0xFFF0 entries, a bound
    // that keeps handles within 16 bits.
    if (!free.empty() && (t.size() >= 0xFFF0 || free.size() > 256)) {
        HGDIOBJ h = free.front();
        free.erase(free.begin());
        t[h] = std::move(owned);
        return h;
    }
    if (t.size() >= 0xFFF0) return 0;
    t.push_back(std::move(owned));
    return static_cast<HGDIOBJ>(t.size() - 1);
}

Dc* dc(HDC handle) {
    GdiObject* o = gdi_of_type(handle, OBJ_DC);
    return o ? o->dc.get() : nullptr;
}

// A handle that is no font, such as one already deleted, falls back to the system font, so callers
// get a font without testing.
Font& font_of(HFONT handle) {
    GdiObject* o = gdi_of_type(handle, OBJ_FONT);
    if (!o) o = gdi(GetStockObject(SYSTEM_FONT));
    return *o->font;
}

Font& dc_font(Dc& d) {
    return font_of(d.attrs.font);
}

HFONT system_font() {
    return GetStockObject(SYSTEM_FONT);
}

// The image that drawing goes to, or null if there is none. Windows share the backing image of
// their top-level window, which is why a DC needs `surface_origin`. A printer has an image between
// StartPage and EndPage, and the screen has none.
QImage* dc_surface(Dc& d) {
    switch (d.kind) {
        case DcKind::Window: {
            Window* w = window(top_level_of(d.hwnd));
            return w ? &w->backing : nullptr;
        }
        case DcKind::Memory: {
            GdiObject* o = gdi_of_type(d.bitmap, OBJ_BITMAP);
            return o ? &o->bitmap->image : nullptr;
        }
        case DcKind::Printer:
            return d.page_started ? &d.page : nullptr;
        default:
            return nullptr;
    }
}

// For a memory DC the selected bitmap decides, whatever the display profile; for windows and the
// screen the profile does. A printer is not monochrome.
bool dc_mono(const Dc& d) {
    if (d.kind == DcKind::Memory) {
        GdiObject* o = gdi_of_type(d.bitmap, OBJ_BITMAP);
        return o && o->bitmap->mono;
    }
    if (d.kind == DcKind::Window || d.kind == DcKind::Screen) return profile_value() == DisplayProfile::Monochrome;
    return false;
}

// In surface coordinates. The user's clip region is kept in device coordinates and has to be moved
// first; it can narrow the visible region but not widen it.
QRegion dc_clip(Dc& d) {
    QRegion r = d.visible;
    if (d.attrs.clip) r &= d.attrs.clip->translated(d.surface_origin.x, d.surface_origin.y);
    return r;
}

// Goes from logical to device to surface coordinates. With x 10, window origin 2, viewport origin
// 5 and surface origin 100 the result is 10 - 2 + 5 + 100 = 113.
POINT dc_to_surface(const Dc& d, int x, int y) {
    const DcAttributes& a = d.attrs;
    return POINT{x - a.window_origin.x + a.viewport_origin.x + d.surface_origin.x,
                 y - a.window_origin.y + a.viewport_origin.y + d.surface_origin.y};
}

// Reports a changed rectangle, given in surface coordinates: a window's is marked for repainting,
// a printer's is kept as a patch of the page. The other kinds need no report.
void dc_touched(Dc& d, const QRect& r) {
    if (d.kind == DcKind::Window) mark_dirty(top_level_of(d.hwnd), QRegion(r));
    if (d.kind == DcKind::Printer) mark_patch(d, r);
}

static std::uint32_t nearest_palette(BYTE r, BYTE g, BYTE b) {
    // The palette profile shows a 6 x 6 x 6 colour cube and the system's grey steps.
    auto step = [](BYTE v) { return static_cast<BYTE>(((v + 25) / 51) * 51); };
    // Nearly equal channels count as grey, and red alone picks the step: 100 goes to 128, since 64
    // is farther away. On a tie the darker step stays, so 32 goes to 0.
    if (std::abs(r - g) < 12 && std::abs(g - b) < 12) {
        static const BYTE greys[] = {0, 64, 128, 160, 192, 224, 255};
        BYTE best = 0;
        for (BYTE grey : greys)
            if (std::abs(grey - r) < std::abs(best - r)) best = grey;
        return 0xFF000000u | (best << 16) | (best << 8) | best;
    }
    return 0xFF000000u | (step(r) << 16) | (step(g) << 8) | step(b);
}

std::uint32_t pixel_of(const Dc& d, COLORREF color) {
    BYTE r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    // A top byte of 1 marks a palette index: the low 16 bits choose an entry of the DC's palette
    // in place of a colour.
    if ((color >> 24) == 1) {
        GdiObject* p = gdi_of_type(d.attrs.palette, OBJ_PAL);
        WORD index = static_cast<WORD>(color & 0xFFFF);
        if (p && index < p->palette.entries.size()) {
            const PALETTEENTRY& e = p->palette.entries[index];
            r = e.peRed;
            g = e.peGreen;
            b = e.peBlue;
        }
    }
    if (dc_mono(d)) {
        // The weights add up to 100. Full green gives 150 and turns white, while full red gives 76
        // and turns black.
        int luminance = (r * 30 + g * 59 + b * 11) / 100;
        return luminance >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
    }
    // Memory bitmaps are left out and keep their full colours, whatever the profile.
    if ((d.kind == DcKind::Window || d.kind == DcKind::Screen) && profile_value() == DisplayProfile::Palette)
        return nearest_palette(r, g, b);
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

// A pixel has red in its third byte, a COLORREF has it in the lowest, so the channels change
// places and the alpha is dropped.
COLORREF colorref_of(std::uint32_t pixel) {
    return RGB(static_cast<BYTE>((pixel >> 16) & 0xFF), static_cast<BYTE>((pixel >> 8) & 0xFF),
               static_cast<BYTE>(pixel & 0xFF));
}

}  // namespace detail

using namespace detail;

// Acts on colours looked up from now on; pixels already drawn keep their values.
void SetDisplayProfile(DisplayProfile profile) {
    profile_value() = profile;
}
DisplayProfile GetDisplayProfile() {
    return profile_value();
}

// Every call makes a new DC with default attributes, to be given back with ReleaseDC. Handle 0
// means the whole screen. For a window, the origin and visible region are those of its client area
// within the top-level window.
HDC GetDC(HWND hwnd) {
    if (!Startup()) return 0;
    auto d = std::make_shared<Dc>();
    set_defaults(*d);
    if (hwnd == 0) {
        d->kind = DcKind::Screen;
        return new_dc(std::move(d));
    }
    Window* w = window(hwnd);
    if (!w) return 0;
    d->kind = DcKind::Window;
    d->hwnd = hwnd;
    d->client = true;
    d->visible = visible_region(hwnd, true, true);
    d->surface_origin = offset_in_top(hwnd, true);
    return new_dc(std::move(d));
}

// Like GetDC, but the origin and the region are those of the whole window, frame included.
HDC GetWindowDC(HWND hwnd) {
    if (!Startup()) return 0;
    Window* w = window(hwnd);
    if (!w) return 0;
    auto d = std::make_shared<Dc>();
    set_defaults(*d);
    d->kind = DcKind::Window;
    d->hwnd = hwnd;
    d->client = false;
    d->visible = visible_region(hwnd, false, true);
    d->surface_origin = offset_in_top(hwnd, false);
    return new_dc(std::move(d));
}

static void free_dc_handle(HDC hdc) {
    GdiObject* o = gdi_of_type(hdc, OBJ_DC);
    if (!o) return;
    // Lets go of the bitmap, so that it can be deleted or selected into another DC. This must
    // precede the reset, which destroys the object `o` points to.
    if (o->dc->kind == DcKind::Memory)
        if (GdiObject* b = gdi_of_type(o->dc->bitmap, OBJ_BITMAP)) b->bitmap->selected_into = 0;
    table()[hdc].reset();
    free_list().push_back(hdc);
}

// The window argument is not used. Memory and printer DCs are refused; those are ended with
// DeleteDC.
int ReleaseDC(HWND, HDC hdc) {
    Dc* d = dc(hdc);
    if (!d || (d->kind != DcKind::Window && d->kind != DcKind::Screen)) return 0;
    free_dc_handle(hdc);
    return 1;
}

// The DC passed in is not looked at. The new one can draw on a single pixel until SelectObject
// gives it a bitmap.
HDC CreateCompatibleDC(HDC) {
    if (!Startup()) return 0;
    auto d = std::make_shared<Dc>();
    set_defaults(*d);
    d->kind = DcKind::Memory;
    d->bitmap = default_bitmap;
    d->visible = QRegion(0, 0, 1, 1);
    return new_dc(std::move(d));
}

namespace {

constexpr const char* file_port = "FILE:";
constexpr const char* pdf_port = "PDF:";
constexpr const char* pdf_printer = "PDF";

// A printer has as many pixels to the inch as the display's logical inch, so that what is laid out for the
// screen prints at its size; its pages are vectors where they can be, so the number costs no sharpness. A
// quarter of an inch all round the paper is not printed.
constexpr int printer_dpi = 96;
// 96 / 4 = 24 pixels on each side.
constexpr int printer_margin = printer_dpi / 4;
// In per cent. CreateDC clamps the scale to these bounds, which also keeps it from being 0 where
// it is a divisor.
constexpr int least_scale = 10, most_scale = 400, full_scale = 100;

struct PaperSize {
    short paper;
    QPageSize::PageSizeId id;
};
// A paper that is not listed is treated as Letter by paper_of, so a further size needs a row here.
constexpr PaperSize paper_sizes[] = {
    {DMPAPER_LETTER, QPageSize::Letter},
    {DMPAPER_LEGAL, QPageSize::Legal},
    {DMPAPER_A4, QPageSize::A4},
    {DMPAPER_A5, QPageSize::A5},
};

QPageSize paper_of(const Dc& d) {
    for (const PaperSize& row : paper_sizes)
        if (row.paper == d.paper) return QPageSize(row.id);
    return QPageSize(QPageSize::Letter);
}

/// The paper in the device's pixels: a scale below 100 per cent gives more of them, since each prints smaller.
QSize physical_page_of(const Dc& d) {
    // Letter is 8.5 by 11 inches: 816 by 1056 pixels at 100 per cent, and 1632 by 2112 at 50.
    // Adding 0.5 rounds to the nearest pixel.
    QSizeF inches = paper_of(d).size(QPageSize::Inch);
    auto pixels = [&](double length) { return static_cast<int>(length * printer_dpi * full_scale / d.scale + 0.5); };
    QSize size(pixels(inches.width()), pixels(inches.height()));
    return d.landscape ? size.transposed() : size;
}

// The margin in device pixels: 24 at 100 per cent and 48 at 50. Printed at that scale, both are
// the same quarter of an inch.
int printing_offset_of(const Dc& d) {
    return printer_margin * full_scale / d.scale;
}

// The casts to unsigned char are needed, since tolower is undefined for negative char values.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

/// A printer's own port "<printer>:" names its queue; the PDF printer has none.
bool is_queue_port(const std::string& printer, const std::string& output) {
    // Printer "Laser" with output "Laser:" is a queue, and the port must match in case. The length
    // test comes before `back`, so that an empty output is not read.
    return !printer.empty() && !same_ignoring_case(printer, pdf_printer) && output.size() == printer.size() + 1 &&
           output.back() == ':' && output.compare(0, printer.size(), printer) == 0;
}

}  // namespace

// Driver "DISPLAY", in any case, gives a screen DC; everything else gives a printer. For a printer
// the output decides between a queue, the default PDF file and a file named by the caller.
HDC CreateDC(const char* driver, const char* device, const char* output, const void* init) {
    if (!Startup()) return 0;
    auto d = std::make_shared<Dc>();
    set_defaults(*d);
    std::string drv = driver ? driver : "";
    for (char& c : drv) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (drv == "DISPLAY") {
        d->kind = DcKind::Screen;
        return new_dc(std::move(d));
    }
    d->kind = DcKind::Printer;
    std::string out = output ? output : "";
    std::string printer = device ? device : "";
    if (is_queue_port(printer, out)) {
        d->queue = printer;
    } else if (out.empty() || out == file_port || out == pdf_port) {
        // The generic ports name no file, so the environment does, or else "printout.pdf" in the
        // current directory.
        const char* file = std::getenv("WIN_PRINT_FILE");
        d->output = file && *file ? file : "printout.pdf";
    } else {
        d->output = out;
    }
    // `init` is read as a DEVMODE, and a field counts if its bit in dmFields is set; the others
    // keep the DC's defaults.
    if (const auto* settings = static_cast<const DEVMODE*>(init)) {
        d->landscape = (settings->dmFields & DM_ORIENTATION) && settings->dmOrientation == DMORIENT_LANDSCAPE;
        if (settings->dmFields & DM_COPIES) d->copies = settings->dmCopies;
        if (settings->dmFields & DM_PAPERSIZE) d->paper = settings->dmPaperSize;
        if (settings->dmFields & DM_SCALE) d->scale = std::clamp<int>(settings->dmScale, least_scale, most_scale);
    }
    return new_dc(std::move(d));
}

BOOL DeleteDC(HDC hdc) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    // A document left open is finished into its file, but one for a queue is not sent without its EndDoc.
    if (d->kind == DcKind::Printer && d->pdf_painter) d->document_to_queue ? AbortDoc(hdc) : EndDoc(hdc);
    free_dc_handle(hdc);
    return TRUE;
}

// Saves the attributes alone: the selected bitmap and the visible region are not part of it. The
// answer is the level to give to RestoreDC, counted from 1.
int SaveDC(HDC hdc) {
    Dc* d = dc(hdc);
    if (!d) return 0;
    d->saved.push_back(d->attrs);
    return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    Dc* d = dc(hdc);
    if (!d || d->saved.empty()) return FALSE;
    // A positive number is a level from SaveDC, a negative one counts back from the latest. With
    // three saved, -1 gives index 2 and 1 gives index 0. Both 0 and -4 wrap to a huge index, which
    // the next test refuses.
    std::size_t index =
        saved < 0 ? d->saved.size() + static_cast<std::size_t>(saved) : static_cast<std::size_t>(saved - 1);
    if (index >= d->saved.size()) return FALSE;
    d->attrs = d->saved[index];
    // Drops the restored level together with those saved after it.
    d->saved.resize(index);
    return TRUE;
}

// The printable width, without the margins on both sides: for upright Letter at 100 per cent 816 -
// 48 = 768.
int page_width_of(const Dc& d) {
    return physical_page_of(d).width() - 2 * printing_offset_of(d);
}
int page_height_of(const Dc& d) {
    return physical_page_of(d).height() - 2 * printing_offset_of(d);
}

int GetDeviceCaps(HDC hdc, int index) {
    Dc* d = dc(hdc);
    if (!d) return 0;
    bool printer = d->kind == DcKind::Printer;
    bool mono = dc_mono(*d);
    // True for window and screen DCs alone; a memory DC reports 24 bits even on the palette
    // profile.
    bool palette = !printer && d->kind != DcKind::Memory && profile_value() == DisplayProfile::Palette;
    QRect screen = host::screen_rect();
    switch (index) {
        case DRIVERVERSION:
            return 0x300;
        case TECHNOLOGY:
            return printer ? DT_RASPRINTER : DT_RASDISPLAY;
        case HORZRES:
            return printer ? page_width_of(*d) : screen.width();
        case VERTRES:
            return printer ? page_height_of(*d) : screen.height();
        case HORZSIZE:
            // Millimetres on the paper, with the scale taken out again: 768 pixels at 100 per cent
            // give 203, and so do the 1536 pixels at 50 per cent.
            return printer ? page_width_of(*d) * d->scale * 254 / (printer_dpi * full_scale * 10)
                           : screen.width() * 254 / 960;
        case VERTSIZE:
            return printer ? page_height_of(*d) * d->scale * 254 / (printer_dpi * full_scale * 10)
                           : screen.height() * 254 / 960;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return printer ? printer_dpi : 96;
        case BITSPIXEL:
            return mono ? 1 : palette ? 8 : 24;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return mono ? 2 : palette ? 20 : -1;
        case NUMBRUSHES:
        case NUMPENS:
            return -1;
        case NUMFONTS:
            return 3;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | (palette ? RC_PALETTE : 0);
        case SIZEPALETTE:
            return palette ? 256 : 0;
        case NUMRESERVED:
            return palette ? 20 : 0;
        case COLORRES:
            return palette ? 18 : 24;
    }
    return 0;
}

HWND WindowFromDC(HDC hdc) {
    Dc* d = dc(hdc);
    return d && d->kind == DcKind::Window ? d->hwnd : 0;
}

HGDIOBJ GetStockObject(int index) {
    if (!Startup()) return 0;
    make_stock_objects();
    if (index < 0 || index > DEFAULT_GUI_FONT) return 0;
    return stock[index];
}

// Notes the handle in the DC and returns the one it replaces, so that the caller can put it back.
// The DC does not own what is selected. A type without a case here, such as a palette, gives 0.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    Dc* d = dc(hdc);
    GdiObject* o = gdi(object);
    if (!d || !o) return 0;
    HGDIOBJ old = 0;
    switch (o->type) {
        case OBJ_PEN:
            old = d->attrs.pen;
            d->attrs.pen = object;
            break;
        case OBJ_BRUSH:
            old = d->attrs.brush;
            d->attrs.brush = object;
            break;
        case OBJ_FONT:
            old = d->attrs.font;
            d->attrs.font = object;
            break;
        case OBJ_BITMAP: {
            if (d->kind != DcKind::Memory) return 0;
            // A bitmap can be in one DC at a time. The stock bitmap is exempt, and selecting a
            // bitmap again into its own DC is allowed.
            if (o->bitmap->selected_into && o->bitmap->selected_into != hdc && !o->stock) return 0;
            old = d->bitmap;
            // The old bitmap is released before the new one is marked; the other way round,
            // reselecting the same bitmap would leave it unmarked.
            if (GdiObject* b = gdi_of_type(old, OBJ_BITMAP)) b->bitmap->selected_into = 0;
            d->bitmap = object;
            o->bitmap->selected_into = hdc;
            // The drawable area follows the size of the new bitmap.
            d->visible = QRegion(0, 0, o->bitmap->image.width(), o->bitmap->image.height());
            break;
        }
        case OBJ_REGION: {
            SelectClipRgn(hdc, object);
            // For a region the answer is its kind, not an earlier handle. The DC keeps a copy, so
            // the region stays the caller's.
            return static_cast<HGDIOBJ>(region_kind(o->region.region));
        }
        default:
            return 0;
    }
    return old;
}

// Stock objects, DCs and a bitmap that is still selected into a DC are refused. The freed handle
// joins the waiting list.
BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = gdi(object);
    if (!o || o->stock || o->type == OBJ_DC || o->type == OBJ_MEMDC) return FALSE;
    if (o->type == OBJ_BITMAP && o->bitmap->selected_into) return FALSE;
    table()[object].reset();
    free_list().push_back(object);
    return TRUE;
}

// Without a buffer the answer is the size needed, except that a palette gives 2 in either case.
// With one, at most `size` bytes are copied and their number is returned.
int GetObject(HGDIOBJ object, int size, void* buffer) {
    GdiObject* o = gdi(object);
    if (!o) return 0;
    switch (o->type) {
        case OBJ_PEN: {
            if (!buffer) return sizeof(LOGPEN);
            LOGPEN p;
            p.lopnStyle = static_cast<UINT>(o->pen.style);
            p.lopnWidth = POINT{o->pen.width, 0};
            p.lopnColor = o->pen.color;
            std::memcpy(buffer, &p, std::min<size_t>(size, sizeof p));
            return std::min<int>(size, sizeof p);
        }
        case OBJ_BRUSH: {
            if (!buffer) return sizeof(LOGBRUSH);
            LOGBRUSH b;
            b.lbStyle = o->brush.style;
            b.lbColor = o->brush.color;
            b.lbHatch = o->brush.hatch;
            std::memcpy(buffer, &b, std::min<size_t>(size, sizeof b));
            return std::min<int>(size, sizeof b);
        }
        case OBJ_FONT: {
            if (!buffer) return sizeof(LOGFONT);
            std::memcpy(buffer, &o->font->logical, std::min<size_t>(size, sizeof(LOGFONT)));
            return std::min<int>(size, sizeof(LOGFONT));
        }
        case OBJ_BITMAP: {
            if (!buffer) return sizeof(BITMAP);
            BITMAP b;
            b.bmWidth = o->bitmap->image.width();
            b.bmHeight = o->bitmap->image.height();
            b.bmBitsPixel = o->bitmap->mono ? 1 : 32;
            // Rows of a monochrome bitmap are rounded up to 16 bits: 17 pixels take 4 bytes.
            // Others take 4 bytes a pixel.
            b.bmWidthBytes = o->bitmap->mono ? ((b.bmWidth + 15) / 16) * 2 : b.bmWidth * 4;
            std::memcpy(buffer, &b, std::min<size_t>(size, sizeof b));
            return std::min<int>(size, sizeof b);
        }
        case OBJ_PAL: {
            if (size >= 2 && buffer) {
                // For a palette the answer is the number of entries as a WORD, not the entries
                // themselves.
                WORD n = static_cast<WORD>(o->palette.entries.size());
                std::memcpy(buffer, &n, 2);
                return 2;
            }
            return 2;
        }
    }
    return 0;
}

int GetObjectType(HGDIOBJ object) {
    GdiObject* o = gdi(object);
    return o ? o->type : 0;
}

// There is no realized state to reset, so this just tells whether the handle is valid.
BOOL UnrealizeObject(HGDIOBJ object) {
    return gdi(object) ? TRUE : FALSE;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    Dc* d = dc(hdc);
    if (!d) return 0;
    switch (type) {
        case OBJ_PEN:
            return d->attrs.pen;
        case OBJ_BRUSH:
            return d->attrs.brush;
        case OBJ_FONT:
            return d->attrs.font;
        case OBJ_BITMAP:
            return d->bitmap;
        case OBJ_PAL:
            return d->attrs.palette;
    }
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (!Startup()) return 0;
    GdiObject o;
    o.type = OBJ_PEN;
    // A width of 0 or less becomes one pixel.
    o.pen = Pen{style, std::max(1, width), color};
    return gdi_new(std::move(o));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : 0;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    if (!Startup()) return 0;
    GdiObject o;
    o.type = OBJ_BRUSH;
    o.brush.style = BS_SOLID;
    o.brush.color = color;
    return gdi_new(std::move(o));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (!Startup() || hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
    GdiObject o;
    o.type = OBJ_BRUSH;
    o.brush.style = BS_HATCHED;
    o.brush.color = color;
    o.brush.hatch = hatch;
    return gdi_new(std::move(o));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    GdiObject* b = gdi_of_type(bitmap, OBJ_BITMAP);
    if (!b) return 0;
    GdiObject o;
    o.type = OBJ_BRUSH;
    o.brush.style = BS_PATTERN;
    // A copy of the pixels, so the bitmap can be redrawn or deleted afterwards without changing
    // the brush.
    o.brush.pattern = b->bitmap->image.copy();
    o.brush.pattern_mono = b->bitmap->mono;
    return gdi_new(std::move(o));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return 0;
    switch (brush->lbStyle) {
        case BS_SOLID:
            return CreateSolidBrush(brush->lbColor);
        case BS_NULL:
            // This is the shared stock brush, which DeleteObject refuses to delete.
            return GetStockObject(NULL_BRUSH);
        case BS_HATCHED:
            return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
        case BS_PATTERN:
            // For a pattern brush lbHatch carries the bitmap's handle, not a hatch style.
            return CreatePatternBrush(static_cast<HBITMAP>(brush->lbHatch));
    }
    return 0;
}

// Each setter returns the earlier value, or 0 for a bad handle; 0 can also be a real earlier
// value, such as the colour black. The fields are in `attrs`, so SaveDC and RestoreDC cover them.
#define DC_SETTER(name, type, field) \
    type name(HDC hdc, type value) { \
        Dc* d = dc(hdc);             \
        if (!d) return 0;            \
        type old = d->attrs.field;   \
        d->attrs.field = value;      \
        return old;                  \
    }
#define DC_GETTER(name, type, field)   \
    type name(HDC hdc) {               \
        Dc* d = dc(hdc);               \
        return d ? d->attrs.field : 0; \
    }
DC_SETTER(SetTextColor, COLORREF, text_color)
DC_GETTER(GetTextColor, COLORREF, text_color)
DC_SETTER(SetBkColor, COLORREF, bk_color)
DC_GETTER(GetBkColor, COLORREF, bk_color)
DC_SETTER(SetBkMode, int, bk_mode)
DC_GETTER(GetBkMode, int, bk_mode)
DC_SETTER(SetROP2, int, rop2)
DC_GETTER(GetROP2, int, rop2)
DC_SETTER(SetPolyFillMode, int, fill_mode)
DC_SETTER(SetTextAlign, UINT, text_align)
DC_GETTER(GetTextAlign, UINT, text_align)
DC_SETTER(SetTextCharacterExtra, int, char_extra)
#undef DC_SETTER
#undef DC_GETTER

int SetStretchBltMode(HDC hdc, int mode) {
    // No mode is stored; a valid DC gets its own argument back.
    return dc(hdc) ? mode : 0;
}

int SetTextJustification(HDC hdc, int extra, int breaks) {
    Dc* d = dc(hdc);
    if (!d) return 0;
    d->attrs.justify_extra = extra;
    d->attrs.justify_breaks = breaks;
    // The spread starts again from 0 with each setting, so nothing is carried over from the text
    // justified before.
    d->attrs.justify_spread = 0;
    return 1;
}

// The earlier origin is packed as two 16-bit halves. A result of 0 means either a failure or an
// earlier origin of 0, 0.
DWORD SetBrushOrg(HDC hdc, int x, int y) {
    POINT old;
    if (!SetBrushOrgEx(hdc, x, y, &old)) return 0;
    return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* old) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    if (old) *old = d->attrs.brush_origin;
    d->attrs.brush_origin = POINT{x, y};
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    if (old) *old = d->attrs.viewport_origin;
    d->attrs.viewport_origin = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* origin) {
    Dc* d = dc(hdc);
    if (!d || !origin) return FALSE;
    *origin = d->attrs.viewport_origin;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    if (old) *old = d->attrs.viewport_origin;
    d->attrs.viewport_origin.x += dx;
    d->attrs.viewport_origin.y += dy;
    return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    if (old) *old = d->attrs.window_origin;
    d->attrs.window_origin = POINT{x, y};
    return TRUE;
}

// The reverse of LPtoDP. With window origin 10 and viewport origin 3, device 5 becomes logical 12,
// and LPtoDP turns 12 back into 5. There is no scaling, and `surface_origin` plays no part.
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    for (int i = 0; i < count; ++i) {
        points[i].x += d->attrs.window_origin.x - d->attrs.viewport_origin.x;
        points[i].y += d->attrs.window_origin.y - d->attrs.viewport_origin.y;
    }
    return TRUE;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    for (int i = 0; i < count; ++i) {
        points[i].x += d->attrs.viewport_origin.x - d->attrs.window_origin.x;
        points[i].y += d->attrs.viewport_origin.y - d->attrs.window_origin.y;
    }
    return TRUE;
}

// ---- Clipping. User clip regions are kept in device coordinates.
int SelectClipRgn(HDC hdc, HRGN region) {
    Dc* d = dc(hdc);
    if (!d) return ERROR;
    // A handle that is no region, 0 included, removes the clip. Otherwise the region is copied, so
    // later changes to it do not reach the DC.
    QRegion* r = region_of(region);
    if (r)
        d->attrs.clip = *r;
    else
        d->attrs.clip.reset();
    return region_kind(dc_clip(*d));
}

int GetClipBox(HDC hdc, RECT* rect) {
    Dc* d = dc(hdc);
    if (!d || !rect) return ERROR;
    // Back from surface to device coordinates; `shift` below then leads on to logical ones.
    QRegion c = dc_clip(*d).translated(-d->surface_origin.x, -d->surface_origin.y);
    // Screen and printer DCs answer with their whole area, whatever clip is set.
    if (d->kind == DcKind::Screen) c = QRegion(host::screen_rect());
    if (d->kind == DcKind::Printer) c = QRegion(0, 0, page_width_of(*d), page_height_of(*d));
    // QRect's right and bottom are the last pixels inside, while a RECT's lie just outside, hence
    // the + 1 below. A box 10 wide from 0 has right() 9.
    QRect b = c.boundingRect();
    POINT shift{d->attrs.window_origin.x - d->attrs.viewport_origin.x,
                d->attrs.window_origin.y - d->attrs.viewport_origin.y};
    *rect = c.isEmpty()
                ? RECT{}
                : RECT{b.left() + shift.x, b.top() + shift.y, b.right() + 1 + shift.x, b.bottom() + 1 + shift.y};
    return region_kind(c);
}

// The region that the next clip change starts from: the user's clip, or without one the visible
// region brought into device coordinates.
static QRegion current_clip_device(Dc& d) {
    if (d.attrs.clip) return *d.attrs.clip;
    return d.visible.translated(-d.surface_origin.x, -d.surface_origin.y);
}

static QRect logical_to_device(const Dc& d, int left, int top, int right, int bottom) {
    int ox = d.attrs.viewport_origin.x - d.attrs.window_origin.x,
        oy = d.attrs.viewport_origin.y - d.attrs.window_origin.y;
    return qrect(left + ox, top + oy, right + ox, bottom + oy);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* d = dc(hdc);
    if (!d) return ERROR;
    // The result becomes the user's clip even if none was set before. dc_clip goes on intersecting
    // it with the visible region.
    d->attrs.clip = current_clip_device(*d) & QRegion(logical_to_device(*d, left, top, right, bottom));
    return region_kind(dc_clip(*d));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* d = dc(hdc);
    if (!d) return ERROR;
    d->attrs.clip = current_clip_device(*d) - QRegion(logical_to_device(*d, left, top, right, bottom));
    return region_kind(dc_clip(*d));
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    Dc* d = dc(hdc);
    if (!d) return ERROR;
    // Without a user clip there is nothing to move; the visible region itself stays where it is.
    if (d->attrs.clip) d->attrs.clip = d->attrs.clip->translated(dx, dy);
    return region_kind(dc_clip(*d));
}

BOOL PtVisible(HDC hdc, int x, int y) {
    Dc* d = dc(hdc);
    if (!d) return FALSE;
    POINT p = dc_to_surface(*d, x, y);
    return dc_clip(*d).contains(QPoint(p.x, p.y));
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    Dc* d = dc(hdc);
    if (!d || !rect) return FALSE;
    // One corner is enough, because the mapping shifts without scaling and the width and height
    // stay the same.
    POINT p = dc_to_surface(*d, rect->left, rect->top);
    return dc_clip(*d).intersects(QRect(p.x, p.y, rect->right - rect->left, rect->bottom - rect->top));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // The corners may come in any order here; elsewhere in the region functions, reversed edges
    // give an empty region.
    return new_region(
        QRegion(qrect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom))));
}
HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : 0;
}
HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return new_region(QRegion(qrect(left, top, right, bottom), QRegion::Ellipse));
}
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
    return new_region(render::round_rect_region(qrect(left, top, right, bottom), width, height));
}
HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode) {
    // Too few points give a valid handle to an empty region, which the caller still has to delete.
    if (!points || count < 3) return new_region(QRegion());
    return new_region(render::polygon_region(points, count, fill_mode == WINDING));
}

// `dest` must already be a region; its content is replaced and its handle stays. `b` is not needed
// for RGN_COPY.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    QRegion* d = region_of(dest);
    QRegion* ra = region_of(a);
    QRegion* rb = region_of(b);
    if (!d || !ra) return ERROR;
    // Worked out in a local, so that `dest` may be the same region as `a` or `b`.
    QRegion result;
    switch (mode) {
        case RGN_COPY:
            result = *ra;
            break;
        case RGN_AND:
            if (!rb) return ERROR;
            result = *ra & *rb;
            break;
        case RGN_OR:
            if (!rb) return ERROR;
            result = *ra | *rb;
            break;
        case RGN_XOR:
            if (!rb) return ERROR;
            result = *ra ^ *rb;
            break;
        case RGN_DIFF:
            if (!rb) return ERROR;
            result = *ra - *rb;
            break;
        default:
            return ERROR;
    }
    *d = result;
    return region_kind(*d);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    QRegion* ra = region_of(a);
    QRegion* rb = region_of(b);
    return ra && rb && *ra == *rb;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    QRegion* r = region_of(region);
    if (!r) return ERROR;
    r->translate(dx, dy);
    return region_kind(*r);
}

int GetRgnBox(HRGN region, RECT* rect) {
    QRegion* r = region_of(region);
    if (!r || !rect) return ERROR;
    QRect b = r->boundingRect();
    *rect = r->isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return region_kind(*r);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    QRegion* r = region_of(region);
    return r && r->contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    QRegion* r = region_of(region);
    return r && rect && r->intersects(qrect(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    QRegion* r = region_of(region);
    if (!r) return FALSE;
    *r = QRegion(qrect(left, top, right, bottom));
    return TRUE;
}

// ---- Rectangles.
BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(RECT* r) {
    return SetRect(r, 0, 0, 0, 0);
}
BOOL CopyRect(RECT* d, const RECT* s) {
    if (!d || !s) return FALSE;
    *d = *s;
    return TRUE;
}
// Each side moves by the given amount, so the width grows by twice dx. Negative amounts shrink,
// and can shrink a rectangle past empty.
BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
// Right and bottom lie outside the rectangle, so equal edges mean empty. Null counts as empty too.
BOOL IsRectEmpty(const RECT* r) {
    return !r || r->right <= r->left || r->bottom <= r->top;
}
BOOL IntersectRect(RECT* d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    // A local, so that `d` may be `a` or `b`. (0,0,10,10) and (5,5,20,20) give (5,5,10,10);
    // rectangles that just touch give an empty one and FALSE.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *d = RECT{};
        return FALSE;
    }
    *d = r;
    return TRUE;
}
BOOL UnionRect(RECT* d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    // An empty rectangle is left out, since its position would otherwise stretch the result. If
    // both are empty, `d` gets `b` and the answer is FALSE.
    if (IsRectEmpty(a)) return CopyRect(d, b) && !IsRectEmpty(b);
    if (IsRectEmpty(b)) return CopyRect(d, a);
    *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
    return TRUE;
}
BOOL SubtractRect(RECT* d, const RECT* a, const RECT* b) {
    if (!d || !a || !b) return FALSE;
    QRegion r =
        QRegion(qrect(a->left, a->top, a->right, a->bottom)) - QRegion(qrect(b->left, b->top, b->right, b->bottom));
    // The difference counts if it is still one rectangle: (0,0,10,10) less (0,0,4,10) leaves
    // (4,0,10,10). If just a corner is cut off, `d` gets the whole of `a`. If nothing is left, it
    // is zeroed and the answer is FALSE.
    if (r.rectCount() > 1) {
        *d = *a;
        return TRUE;
    }
    QRect q = r.boundingRect();
    *d = r.isEmpty() ? RECT{} : RECT{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
    return !r.isEmpty();
}
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
BOOL PtInRect(const RECT* r, POINT p) {
    // The left and top edges are inside, the right and bottom ones outside, so a point on a shared
    // edge belongs to one of two neighbours.
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

// ---- Colours: on the palette profile, drawing maps colours to the nearest colour the display shows.
COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    Dc* d = dc(hdc);
    // Goes through the same mapping as drawing does. Without a valid DC the colour comes back
    // unchanged.
    return d ? colorref_of(pixel_of(*d, color)) : color;
}

// ---- Printing: each page is drawn into an image of its printable area and keeps its marks; when it ends, the
// marks are written as a PDF page (see page_marks.h).
int StartDoc(HDC hdc, const DOCINFO* info) {
    Dc* d = dc(hdc);
    if (!d || d->kind != DcKind::Printer) return -1;
    if (d->pdf_painter) return -1;  // a document is under way
    d->document_to_queue = false;
    // A file named by the caller wins over the queue, and the DC's own output comes last. A
    // document for a queue is first written to a spool file.
    if (info && info->lpszOutput && *info->lpszOutput) {
        d->document_file = info->lpszOutput;
    } else if (!d->queue.empty()) {
        std::optional<std::string> spool = make_spool_file();
        if (!spool) return -1;
        d->document_file = *spool;
        d->document_to_queue = true;
    } else {
        d->document_file = d->output;
    }
    d->document_name = info && info->lpszDocName ? info->lpszDocName : "";
    d->pdf = std::make_shared<QPdfWriter>(QString::fromStdString(d->document_file));
    // Makes one painter unit equal to one device pixel.
    d->pdf->setResolution(printer_dpi);
    d->pdf->setPageSize(paper_of(*d));
    // The writer gets no margins because EndPage moves the drawing in by the printing offset
    // itself.
    d->pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    d->pdf->setPageOrientation(d->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (info && info->lpszDocName) d->pdf->setTitle(QString::fromUtf8(info->lpszDocName));
    d->pdf_painter = std::make_shared<QPainter>();
    if (!d->pdf_painter->begin(d->pdf.get())) {
        // A painter that is set means that a document is under way, so a failed start must clear
        // it, or later calls would take the document as open. The spool file goes too.
        d->pdf_painter.reset();
        d->pdf.reset();
        if (d->document_to_queue) QFile::remove(QString::fromStdString(d->document_file));
        d->document_to_queue = false;
        return -1;
    }
    d->pages_done = 0;
    return 1;
}

int StartPage(HDC hdc) {
    Dc* d = dc(hdc);
    if (!d || !d->pdf_painter) return -1;
    // The writer starts out with its first page, so a new one is asked for from the second page
    // on.
    if (d->pages_done > 0) d->pdf->newPage();
    d->page = QImage(page_width_of(*d), page_height_of(*d), QImage::Format_RGB32);
    d->marks.clear();
    d->page.fill(Qt::white);
    d->page_started = true;
    // The printable area becomes the visible region, which drawing and the clip functions work
    // within.
    d->visible = QRegion(0, 0, page_width_of(*d), page_height_of(*d));
    return 1;
}

int EndPage(HDC hdc) {
    Dc* d = dc(hdc);
    if (!d || !d->pdf_painter || !d->page_started) return -1;
    QPainter& painter = *d->pdf_painter;
    painter.save();
    // The scale comes before the offset, which is in device pixels and must shrink with the page:
    // at 50 per cent, 48 pixels become 24, a quarter of an inch. Saving and restoring the painter
    // keeps both from adding up over the pages.
    painter.scale(d->scale / double(full_scale), d->scale / double(full_scale));
    painter.translate(printing_offset_of(*d), printing_offset_of(*d));
    paint_marks(*d, painter);
    painter.restore();
    d->marks.clear();
    d->page_started = false;
    ++d->pages_done;
    return 1;
}

int EndDoc(HDC hdc) {
    Dc* d = dc(hdc);
    if (!d || !d->pdf_painter) return -1;
    // A page still open is written first, or its marks would be lost.
    if (d->page_started) EndPage(hdc);
    // The painter ends before its writer is destroyed, and destroying the writer completes the
    // file. Both must be done before the file is handed to the queue.
    d->pdf_painter->end();
    d->pdf_painter.reset();
    d->pdf.reset();
    if (!d->document_to_queue) return 1;
    d->document_to_queue = false;
    QueueJob job{d->queue, d->document_file, d->document_name, d->copies, media_of_paper(d->paper)};
    bool taken = hand_to_queue(job);
    // The spool file goes whether or not the queue took the job; the answer tells which it was.
    QFile::remove(QString::fromStdString(d->document_file));
    return taken ? 1 : -1;
}

// An abandoned document leaves no file: what was printed of it is thrown away.
int AbortDoc(HDC hdc) {
    Dc* d = dc(hdc);
    if (!d || !d->pdf_painter) return -1;
    // The file is closed before it is removed below. The marks of an open page are dropped without
    // being written.
    d->pdf_painter->end();
    d->pdf_painter.reset();
    d->pdf.reset();
    d->page_started = false;
    d->marks.clear();
    d->document_to_queue = false;
    QFile::remove(QString::fromStdString(d->document_file));
    return 1;
}

int Escape(HDC hdc, int escape, int, const void* in, void* out) {
    Dc* d = dc(hdc);
    if (!d) return 0;
    switch (escape) {
        case QUERYESCSUPPORT: {
            // `in` points to the number of the escape asked about. The list in the next line must
            // match the cases of this switch.
            int asked = in ? *static_cast<const int*>(in) : 0;
            return asked == GETPHYSPAGESIZE || asked == GETPRINTINGOFFSET || asked == QUERYESCSUPPORT;
        }
        case GETPHYSPAGESIZE:
            // The whole paper, margins included, in device pixels: 816 by 1056 for upright Letter
            // at 100 per cent. GETPRINTINGOFFSET gives where the printable area starts on it, here
            // 24, 24.
            if (out) *static_cast<POINT*>(out) = POINT{physical_page_of(*d).width(), physical_page_of(*d).height()};
            return 1;
        case GETPRINTINGOFFSET:
            if (out) *static_cast<POINT*>(out) = POINT{printing_offset_of(*d), printing_offset_of(*d)};
            return 1;
    }
    return 0;
}

}  // namespace win
