// System metrics and colours, icons and themed edges, memory blocks, modules and resources.
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QStyle>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "qt/host.h"
#include "qt/render.h"
#include "qt/style.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {

// Icons share the GDI object table with the other objects. This type number tells them apart, so a
// handle to a bitmap or pen passed as an icon is turned down by the lookups below.
constexpr int obj_icon_internal = 100;

std::u32string utf8_to_u32(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size())).toStdU32String();
}
std::string u32_to_utf8(std::u32string_view text) {
    return QString::fromStdU32String(std::u32string(text)).toStdString();
}
std::string utf8_of(char32_t c) {
    return u32_to_utf8(std::u32string_view(&c, 1));
}

// Brings a name to the form used for comparing: an integer name becomes "#" and its decimal
// number, so 5 gives "#5", and text is lowered. Text "#5" therefore meets the integer 5. Null
// counts as an integer and gives "#0", so callers for whom null means no name must test before
// calling.
std::string resource_key(const char* name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    std::string key = name;
    // The cast through unsigned char is needed because tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Maps the predefined type numbers to the words that the Add...Resource functions store, so an
// icon added by number and one added through AddIconResource are found alike. Other numbers become
// "#n" and text types are lowered.
static std::string type_key(const char* type) {
    if (!IS_INTRESOURCE(type)) return resource_key(type);
    switch (reinterpret_cast<std::uintptr_t>(type)) {
        case RT_DIALOG:
            return "dialog";
        case RT_MENU:
            return "menu";
        case RT_ACCELERATOR:
            return "accelerator";
        case RT_STRING:
            return "string";
        case RT_ICON:
            return "icon";
        case RT_BITMAP:
            return "bitmap";
        case RT_CURSOR:
            return "cursor";
    }
    return resource_key(type);
}

// An entry of the asked module wins; failing that, the first entry of another module with the same
// type and name is returned. `type` must already be in the form type_key gives. The pointer leads
// into the resources vector, so adding resources or releasing a module can make it stale.
const Resource* find_resource(HINSTANCE module, std::string_view type, const char* name) {
    if (!name) return nullptr;
    std::string key = resource_key(name);
    const Resource* any = nullptr;
    for (const Resource& r : state().resources) {
        if (r.type != type || r.name != key) continue;
        if (r.module == module) return &r;
        if (!any) any = &r;
    }
    return any;
}

// Returns the image by value. QImage shares its pixels until one side writes, so a caller may
// alter the result without changing the stored icon.
static QImage icon_image(HICON icon) {
    GdiObject* o = gdi(icon);
    if (!o || o->type != obj_icon_internal) return QImage();
    return o->bitmap->image;
}

// Icons made here are marked as stock, which DestroyIcon takes as shared and leaves alone. The
// conversion to ARGB32 gives them an alpha channel and lets DrawIcon write plain colour values
// with setPixel.
static HICON new_icon(QImage image) {
    GdiObject o;
    o.type = obj_icon_internal;
    o.stock = true;
    o.bitmap = std::make_shared<Bitmap>();
    o.bitmap->image = image.convertToFormat(QImage::Format_ARGB32);
    return gdi_new(std::move(o));
}

QImage icon_of(HICON icon) {
    return icon_image(icon);
}

}  // namespace detail

using namespace detail;

// Works out a percentage from the number of window handles in use, against a table of 65520. With
// 6552 in use the user kind gives 90; other kinds count half as many and give 95.
UINT GetFreeSystemResources(UINT kind) {
    constexpr double capacity = 0xFFF0;
    auto& s = state();
    std::size_t windows = s.windows.size() - s.free_handles.size();
    std::size_t used = kind == GFSR_USERRESOURCES ? windows : windows / 2;
    return static_cast<UINT>(std::clamp(100.0 - 100.0 * static_cast<double>(used) / capacity, 0.0, 100.0));
}

// Ignores both arguments and ends nothing; FALSE tells the caller that the session goes on.
BOOL ExitWindows(DWORD, UINT) {
    return FALSE;
}

// Screen sizes come from the host and scroll bar sizes from the style; the rest are fixed numbers.
// An index not listed gives 0, the same as a failed start.
int GetSystemMetrics(int index) {
    if (!Startup()) return 0;
    QStyle* style = host::style();
    QRect screen = host::screen_rect();
    int scroll = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    switch (index) {
        case SM_CXSCREEN:
            return screen.width();
        case SM_CYSCREEN:
            return screen.height();
        case SM_CXVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
            return scroll;
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return scroll;
        case SM_CYCAPTION:
            return 22;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 3;
        case SM_CXFRAME:
        case SM_CYFRAME:
            return 4;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CYMENU:
            return 22;
        case SM_CXFULLSCREEN:
            return screen.width();
        case SM_CYFULLSCREEN:
            // The screen less one caption, so 1080 gives 1058. The 22 must stay in step with
            // SM_CYCAPTION above.
            return screen.height() - 22;
        case SM_CXMIN:
            return 100;
        case SM_CYMIN:
            return 30;
        case SM_CXSIZE:
        case SM_CYSIZE:
            return 18;
        case SM_CXMINTRACK:
            return 100;
        case SM_CYMINTRACK:
            return 30;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 8;
        case SM_SWAPBUTTON:
            return 0;
        case SM_DBCSENABLED:
            return 0;
        case SM_CMOUSEBUTTONS:
            return 3;
    }
    return 0;
}

// The palette is read afresh on each call, so a change of palette shows at the next one. An
// unknown index or a failed start gives 0, which is also plain black, so the result alone does not
// reveal a failure.
COLORREF GetSysColor(int index) {
    if (!Startup()) return 0;
    QPalette p = QApplication::palette();
    auto c = [](const QColor& q) {
        return RGB(static_cast<BYTE>(q.red()), static_cast<BYTE>(q.green()), static_cast<BYTE>(q.blue()));
    };
    switch (index) {
        case COLOR_SCROLLBAR:
            return c(p.color(QPalette::Window).darker(104));
        case COLOR_BACKGROUND:
            return RGB(58, 110, 165);
        case COLOR_ACTIVECAPTION:
            return c(p.color(QPalette::Highlight));
        case COLOR_INACTIVECAPTION:
            return c(p.color(QPalette::Mid));
        case COLOR_MENU:
            return c(p.color(QPalette::Window));
        case COLOR_WINDOW:
            return c(p.color(QPalette::Base));
        case COLOR_WINDOWFRAME:
            return c(p.color(QPalette::Shadow));
        case COLOR_MENUTEXT:
            return c(p.color(QPalette::WindowText));
        case COLOR_WINDOWTEXT:
            return c(p.color(QPalette::Text));
        case COLOR_CAPTIONTEXT:
            return c(p.color(QPalette::HighlightedText));
        case COLOR_ACTIVEBORDER:
        case COLOR_INACTIVEBORDER:
            return c(p.color(QPalette::Window));
        case COLOR_APPWORKSPACE:
            return c(p.color(QPalette::Dark));
        case COLOR_HIGHLIGHT:
            return c(p.color(QPalette::Highlight));
        case COLOR_HIGHLIGHTTEXT:
            return c(p.color(QPalette::HighlightedText));
        case COLOR_BTNFACE:
            return c(p.color(QPalette::Button));
        case COLOR_BTNSHADOW:
            return c(p.color(QPalette::Dark));
        case COLOR_GRAYTEXT:
            return c(p.color(QPalette::Disabled, QPalette::Text));
        case COLOR_BTNTEXT:
            return c(p.color(QPalette::ButtonText));
        case COLOR_INACTIVECAPTIONTEXT:
            return c(p.color(QPalette::Light));
        case COLOR_BTNHIGHLIGHT:
            return c(p.color(QPalette::Light));
    }
    return 0;
}

// No brush is made: the handle is the index plus one, the customary way to name a system colour,
// which keeps index 0 apart from the null handle. The white stock brush is asked for only as a
// test, and a null there makes this fail too.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= COLOR_COUNT || !GetStockObject(WHITE_BRUSH)) return 0;
    return static_cast<HBRUSH>(index + 1);
}

// An integer name means a system icon when no module is given or when no icon resource answers to
// it. A text name goes to the resources in either case.
HICON LoadIcon(HINSTANCE instance, const char* name) {
    if (!Startup()) return 0;
    if (IS_INTRESOURCE(name) && (instance == 0 || !find_resource(instance, "icon", name))) {
        // One handle per number for the life of the process. This relies on DestroyIcon leaving
        // stock icons in place, or a later call would hand out a dead handle. Numbers not listed
        // below get the desktop picture, each under its own entry.
        static std::map<WORD, HICON> stock;
        WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
        if (auto found = stock.find(id); found != stock.end()) return found->second;
        QStyle::StandardPixmap pixmap = QStyle::SP_DesktopIcon;
        switch (id) {
            case IDI_HAND:
                pixmap = QStyle::SP_MessageBoxCritical;
                break;
            case IDI_QUESTION:
                pixmap = QStyle::SP_MessageBoxQuestion;
                break;
            case IDI_EXCLAMATION:
                pixmap = QStyle::SP_MessageBoxWarning;
                break;
            case IDI_ASTERISK:
                pixmap = QStyle::SP_MessageBoxInformation;
                break;
            case IDI_APPLICATION:
                pixmap = QStyle::SP_ComputerIcon;
                break;
            default:
                break;
        }
        // A theme may have the picture only smaller than an icon: it is enlarged to the icon size.
        const int side = GetSystemMetrics(SM_CXICON);
        QImage image = host::style()->standardIcon(pixmap).pixmap(side, side).toImage();
        // A picture of 16 by 16 becomes 32 by 32; one of 32 by 24 already fills the box on one
        // side and keeps its size.
        if (!image.isNull() && (image.width() < side || image.height() < side))
            image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        HICON icon = new_icon(image);
        stock[id] = icon;
        return icon;
    }
    const Resource* r = find_resource(instance, "icon", name);
    // An icon resource holds the bytes of a handle, as AddIconResource stored them, not a picture.
    // An entry too short for a handle fails here, and memcpy avoids any demand on the alignment of
    // the data.
    if (!r || r->data.size() < sizeof(HICON)) return 0;
    HICON icon;
    std::memcpy(&icon, r->data.data(), sizeof icon);
    return icon;
}

HICON LoadIconFromFile(const char* path) {
    if (!path || !Startup()) return 0;
    QImage image = QImageReader(QString::fromUtf8(path)).read();
    if (image.isNull()) return 0;
    // Pictures up to 64 on both sides keep their own size. A larger one is fitted into 32 by 32
    // with its proportions kept: 128 by 64 becomes 32 by 16.
    if (image.width() > 64 || image.height() > 64)
        image = image.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return new_icon(image);
}

// Shared icons (resources, the system's, image files) stay; icons a program made itself go.
BOOL DestroyIcon(HICON icon) {
    GdiObject* o = gdi(icon);
    if (!o || o->type != obj_icon_internal) return FALSE;
    // A shared icon reports success though nothing is freed, so a program may destroy what it
    // loaded while other holders go on using it.
    return o->stock ? TRUE : DeleteObject(icon);
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    Dc* d = dc(hdc);
    QImage image = icon_image(icon);
    if (!d || image.isNull()) return FALSE;
    // The loops change only this call's copy of the image. Their x and y hide the parameters,
    // which hold the target position again once the loops end.
    if (dc_mono(*d)) {
        // A one-bit target takes each opaque pixel as black or white.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QRgb c = image.pixel(x, y);
                // Less than half opaque becomes fully transparent, so the target shows through;
                // the rest becomes fully opaque black or white.
                if (qAlpha(c) < 128) {
                    image.setPixel(x, y, 0x00000000u);
                    continue;
                }
                // The weights add up to 100, so the result stays within 0 to 255. Pure red gives
                // 76 and turns black, pure green gives 150 and turns white.
                int luminance = (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100;
                image.setPixel(x, y, luminance >= 128 ? 0xFFFFFFFFu : 0xFF000000u);
            }
    }
    auto p = render::painter(*d);
    if (!p) return FALSE;
    p->drawImage(QPoint(x, y), image);
    // The painter takes the DC's coordinates but the touched area is reported in those of the
    // surface, hence the conversion.
    POINT s = dc_to_surface(*d, x, y);
    dc_touched(*d, QRect(s.x, s.y, image.width(), image.height()));
    return TRUE;
}

// Of `edge` only one bit counts, and of `flags` only BF_ADJUST; flags that pick single sides have
// no effect on what is passed to the drawing.
BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags) {
    Dc* d = dc(hdc);
    if (!d || !rect) return FALSE;
    auto p = render::painter(*d);
    if (!p) return FALSE;
    QRect r(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    style::draw_edge(*p, r, (edge & 0x8) != 0);  // the inner sunken bit, as in EDGE_SUNKEN
    POINT s = dc_to_surface(*d, rect->left, rect->top);
    dc_touched(*d, QRect(s.x, s.y, r.width(), r.height()));
    // Comes last because the lines above still read the outer rectangle. The caller gets the space
    // inside the edge: 0,0,100,20 becomes 2,2,98,18.
    if (flags & BF_ADJUST) InflateRect(rect, -2, -2);
    return TRUE;
}

// A handle is an index into the block table. The bytes are zeroed whatever the flags say, and a
// request above 2 GiB or one that memory cannot meet gives 0.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    auto& s = state();
    if (bytes > (std::size_t{1} << 31)) return 0;
    // Slot 0 is never given out, so that handle 0 can mean failure.
    if (s.blocks.empty()) s.blocks.resize(1);
    auto block = std::make_unique<MemoryBlock>();
    try {
        block->bytes.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    (void)flags;
    // Freed slots are used before the table grows, so a full table can serve again after a
    // GlobalFree, and an old handle number may come to name a new block.
    for (std::size_t i = 1; i < s.blocks.size(); ++i)
        if (!s.blocks[i]) {
            s.blocks[i] = std::move(block);
            return static_cast<HGLOBAL>(i);
        }
    // The highest handle is 0xFFEF.
    if (s.blocks.size() >= 0xFFF0) return 0;
    s.blocks.push_back(std::move(block));
    return static_cast<HGLOBAL>(s.blocks.size() - 1);
}

// Null for handle 0, for one past the end of the table and for a freed block, so callers need only
// this one test.
static MemoryBlock* block_of(HGLOBAL block) {
    auto& s = state();
    return block && block < s.blocks.size() ? s.blocks[block].get() : nullptr;
}

// A locked block is refused because resizing may move the bytes and leave the pointers from
// GlobalLock dangling. The handle stays the same, and added bytes are zero.
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT) {
    MemoryBlock* b = block_of(block);
    if (!b || b->locks) return 0;
    b->bytes.resize(bytes, 0);
    return block;
}

void* GlobalLock(HGLOBAL block) {
    MemoryBlock* b = block_of(block);
    if (!b) return nullptr;
    ++b->locks;
    // An empty block has no bytes to point to, and null would read as failure, so the address of a
    // spare byte stands for it.
    static std::uint8_t empty = 0;
    return b->bytes.empty() ? &empty : b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
    MemoryBlock* b = block_of(block);
    if (!b || b->locks == 0) return FALSE;
    // TRUE means still locked: after two locks the first unlock gives TRUE and the second FALSE.
    // FALSE also answers a bad handle or a block that was not locked.
    return --b->locks > 0;
}

// Success gives 0, and failure gives the handle back. The lock count is not consulted, so pointers
// from GlobalLock end here even if locks remain.
HGLOBAL GlobalFree(HGLOBAL block) {
    MemoryBlock* b = block_of(block);
    if (!b) return block;
    state().blocks[block].reset();
    return 0;
}

std::size_t GlobalSize(HGLOBAL block) {
    MemoryBlock* b = block_of(block);
    return b ? b->bytes.size() : 0;
}

// The instance is an index into the module table, with slot 0 kept unused so that 0 means failure.
// A name already there, in any case of letters, gains a use and keeps its number, even if its uses
// had dropped to zero.
HINSTANCE RegisterModule(const char* name) {
    if (!name) return 0;
    auto& s = state();
    if (s.modules.empty()) s.modules.resize(1);
    std::string key = resource_key(name);
    for (std::size_t i = 1; i < s.modules.size(); ++i)
        if (s.modules[i].name == key) {
            ++s.modules[i].usage;
            return static_cast<HINSTANCE>(i);
        }
    s.modules.push_back(Module{key, 1});
    return static_cast<HINSTANCE>(s.modules.size() - 1);
}

HINSTANCE RegisterLibraryModule(const char* name, const void* own_address) {
    HINSTANCE module = RegisterModule(name);
    Module* record = module ? &state().modules[module] : nullptr;
    // The first library found for a module is kept, so registering again adds a use without
    // opening a second reference that FreeLibrary would not close.
    if (!record || record->library || !own_address) return module;
    Dl_info info{};
    // The library holds the address, so it is loaded: this open only takes a reference, never loads.
    if (::dladdr(own_address, &info) && info.dli_fname)
        record->library = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    return module;
}

// Finds exports only for a module in use that RegisterLibraryModule gave a library; one registered
// by name alone gives null.
void* GetProcAddress(HMODULE module, const char* name) {
    auto& s = state();
    if (!name || !module || module >= s.modules.size() || s.modules[module].usage <= 0) return nullptr;
    void* library = s.modules[module].library;
    return library ? ::dlsym(library, name) : nullptr;
}

HMODULE GetModuleHandle(const char* name) {
    auto& s = state();
    // No name stands for the program itself, taken to be the first module registered, and its use
    // count is not looked at.
    if (!name) return s.modules.size() > 1 ? 1 : 0;
    std::string key = resource_key(name);
    for (std::size_t i = 1; i < s.modules.size(); ++i)
        if (s.modules[i].name == key && s.modules[i].usage > 0) return static_cast<HMODULE>(i);
    return 0;
}

// Reads nothing from disk: it only adds a use to a module already registered and in use, and gives
// 0 for others. Each success needs its own FreeLibrary.
HINSTANCE LoadLibrary(const char* name) {
    HMODULE m = GetModuleHandle(name);
    if (!m) return 0;
    ++state().modules[m].usage;
    return m;
}

BOOL FreeLibrary(HINSTANCE module) {
    auto& s = state();
    if (!module || module >= s.modules.size() || s.modules[module].usage <= 0) return FALSE;
    // The last use takes the module's resources and library with it, but the record stays, so
    // other modules keep their numbers. Erasing shifts the remaining resources, so HRSRC values
    // found earlier may now name other entries.
    if (--s.modules[module].usage == 0) {
        std::erase_if(s.resources, [&](const Resource& r) { return r.module == module; });
        // The pointer is cleared as it is taken, so registering the module again opens the library
        // anew.
        if (void* library = std::exchange(s.modules[module].library, nullptr)) ::dlclose(library);
    }
    return TRUE;
}

int GetModuleUsage(HINSTANCE module) {
    auto& s = state();
    return module && module < s.modules.size() ? s.modules[module].usage : 0;
}

// Adding under the same module, type and name replaces the old entry. The new one goes to the end,
// and entries behind the old one move up. Plain resources fill `data`; templates fill `object` and
// leave `data` empty.
static BOOL add_resource(HINSTANCE module, std::string type, const char* name, std::vector<std::uint8_t> data,
                         std::shared_ptr<void> object) {
    if (!name) return FALSE;
    auto& s = state();
    std::string key = resource_key(name);
    // Must run before the push below, which moves `type` away.
    std::erase_if(s.resources,
                  [&](const Resource& r) { return r.module == module && r.type == type && r.name == key; });
    s.resources.push_back(Resource{module, std::move(type), key, std::move(data), std::move(object)});
    return TRUE;
}

BOOL AddResource(HINSTANCE module, const char* type, const char* name, const void* data, std::size_t size) {
    // Null data is accepted with size 0, which makes an empty resource.
    if (!type || (!data && size)) return FALSE;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return add_resource(module, type_key(type), name, std::vector<std::uint8_t>(bytes, bytes + size), nullptr);
}

BOOL AddDialogResource(HINSTANCE module, const char* name, const DialogTemplate& tmpl) {
    // The template is copied, so the caller's may go afterwards. The shared pointer to void still
    // destroys it as its real type, but whoever reads it must cast back to exactly that type.
    return add_resource(module, "dialog", name, {}, std::make_shared<DialogTemplate>(tmpl));
}

BOOL AddMenuResource(HINSTANCE module, const char* name, const std::vector<MenuTemplateItem>& items) {
    return add_resource(module, "menu", name, {}, std::make_shared<std::vector<MenuTemplateItem>>(items));
}

BOOL AddAcceleratorResource(HINSTANCE module, const char* name, const std::vector<ACCEL>& entries) {
    return add_resource(module, "accelerator", name, {}, std::make_shared<std::vector<ACCEL>>(entries));
}

BOOL AddStringResource(HINSTANCE module, UINT id, const char* text) {
    if (!text) return FALSE;
    std::string t = text;
    // The number is cut to 16 bits here and in LoadString alike, so 65537 is stored and found as
    // 1. The text is kept without a closing zero, which LoadString adds.
    return add_resource(module, "string", MAKEINTRESOURCE(static_cast<WORD>(id)),
                        std::vector<std::uint8_t>(t.begin(), t.end()), nullptr);
}

// Stores the handle itself, so LoadIcon gives back this same icon and not a copy.
BOOL AddIconResource(HINSTANCE module, const char* name, HICON icon) {
    std::vector<std::uint8_t> data(sizeof icon);
    std::memcpy(data.data(), &icon, sizeof icon);
    return add_resource(module, "icon", name, std::move(data), nullptr);
}

BOOL AddCursorResource(HINSTANCE module, const char* name, HCURSOR cursor) {
    // Only cursors that is_made_cursor accepts can be stored; others, and null, are refused.
    if (!cursor || !is_made_cursor(cursor)) return FALSE;
    std::vector<std::uint8_t> data(sizeof cursor);
    std::memcpy(data.data(), &cursor, sizeof cursor);
    return add_resource(module, "cursor", name, std::move(data), nullptr);
}

HRSRC FindResource(HINSTANCE module, const char* name, const char* type) {
    if (!type) return 0;
    const Resource* r = find_resource(module, type_key(type), name);
    if (!r) return 0;
    // The position in the list plus one, so the first entry gives 1 and 0 stays free for not
    // found. It holds only until resources are added or removed.
    return static_cast<HRSRC>(r - state().resources.data() + 1);
}

// Each call copies the bytes into a new block, which the caller frees with GlobalFree. The copy no
// longer depends on the resource list, so it outlasts the module.
HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
    auto& s = state();
    if (!resource || resource > s.resources.size()) return 0;
    const Resource& r = s.resources[resource - 1];
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, r.data.size());
    if (!block) return 0;
    // The lock is held only for the copy. An empty resource is not locked at all, and the unlock
    // below then finds no lock and changes nothing.
    if (!r.data.empty()) std::memcpy(GlobalLock(block), r.data.data(), r.data.size());
    GlobalUnlock(block);
    return block;
}

// Takes the block from LoadResource, not the HRSRC. It adds a lock, so GlobalReAlloc refuses the
// block until GlobalUnlock.
void* LockResource(HGLOBAL resource) {
    return GlobalLock(resource);
}

// Dialog, menu and accelerator templates added in their C++ form give 0, because their content is
// not in `data`.
DWORD SizeofResource(HINSTANCE, HRSRC resource) {
    auto& s = state();
    if (!resource || resource > s.resources.size()) return 0;
    return static_cast<DWORD>(s.resources[resource - 1].data.size());
}

int LoadString(HINSTANCE module, UINT id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const Resource* r = find_resource(module, "string", MAKEINTRESOURCE(static_cast<WORD>(id)));
    if (!r) {
        buffer[0] = 0;
        return 0;
    }
    // Leaves room for the closing zero: "Hello!" into a buffer of 5 gives "Hell" and returns 4. A
    // missing string gives an empty buffer and 0, the same as a stored empty one.
    int n = std::min<int>(size - 1, static_cast<int>(r->data.size()));
    std::memcpy(buffer, r->data.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

}  // namespace win
