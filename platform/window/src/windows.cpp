// The window tree: classes, creation and destruction, placement, z-order, text and window words.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include <platform/base/notice.h>

#include "qt/host.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {

// Handles at or above this number are not given out. The limit also keeps a handle within 16 bits,
// which is the room it has in the lParam of WM_PARENTNOTIFY.
constexpr HWND first_reserved_handle = 0xFFF0;

State& state() {
    static State* instance = new State();  // lives to the end of the process: windows may outlive main's locals
    return *instance;
}

// A handle is the index of its slot, and a destroyed window leaves the slot empty, so an old
// handle gives null until its number is used again. The pointer lasts as long as the window: after
// sending a message, look the handle up again.
Window* window(HWND hwnd) {
    auto& s = state();
    if (hwnd == 0 || hwnd >= s.windows.size()) return nullptr;
    return s.windows[hwnd].get();
}

Window& window_or_throw(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w) throw std::invalid_argument("no such window");
    return *w;
}

// Climbs the parent links, not the owner links, so an owned pop-up is its own top level. A dead
// handle gives 0.
HWND top_level_of(HWND hwnd) {
    Window* w = window(hwnd);
    while (w && w->parent) w = window(w->parent);
    return w ? w->handle : 0;
}

std::string lower(std::string_view text) {
    std::string result(text);
    // The cast matters: std::tolower takes values of unsigned char, and a byte above 127 may be
    // negative as a plain char.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// A child's rectangle is relative to its parent's client area, a top-level window's to the screen.
// This and client_origin_on_screen call each other up the tree: with a top level at (100, 50)
// whose client area starts at (4, 24), a child at (10, 10) lies at (114, 84) on the screen.
RECT window_rect_on_screen(const Window& w) {
    RECT r = w.rect;
    if (w.parent) {
        POINT origin = client_origin_on_screen(window_or_throw(w.parent));
        r.left += origin.x;
        r.right += origin.x;
        r.top += origin.y;
        r.bottom += origin.y;
    }
    return r;
}

// The client rectangle is kept relative to the window's own top-left corner, frame included.
POINT client_origin_on_screen(const Window& w) {
    RECT r = window_rect_on_screen(w);
    return POINT{r.left + w.client.left, r.top + w.client.top};
}

// Gives a place relative to the top-left corner of the top-level window's frame, the coordinates
// in which visible_region works. With client set the answer is the corner of the client area
// instead of the frame.
POINT offset_in_top(HWND hwnd, bool client) {
    Window& w = window_or_throw(hwnd);
    HWND top = top_level_of(hwnd);
    RECT top_rect = window_or_throw(top).rect;
    RECT r = window_rect_on_screen(w);
    POINT p{r.left - top_rect.left, r.top - top_rect.top};
    if (client) {
        p.x += w.client.left;
        p.y += w.client.top;
    }
    return p;
}

bool outside_ancestors(const Window& w) {
    // The window's rectangle in its parent's client coordinates, then in each ancestor's in turn.
    QRect area(w.rect.left, w.rect.top, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top);
    for (const Window* cur = &w; cur->parent;) {
        const Window* parent = window(cur->parent);
        if (!parent) return false;
        // The rectangle shrinks to what each client area leaves of it, so a window may be outside
        // although it touches its direct parent's area.
        area &= QRect(0, 0, parent->client.right - parent->client.left, parent->client.bottom - parent->client.top);
        if (area.isEmpty()) return true;
        if (!parent->parent) return false;
        // Moves the remaining part from the parent's client coordinates into those of the
        // grandparent's client area for the next round.
        area.translate(parent->rect.left + parent->client.left, parent->rect.top + parent->client.top);
        cur = parent;
    }
    return false;
}

// A window's own WS_VISIBLE is not enough: one hidden ancestor hides the whole branch below it.
static bool is_shown(const Window& w) {
    const Window* p = &w;
    while (p) {
        if (!(p->style & WS_VISIBLE)) return false;
        if (!p->parent) return p->has_native || true;
        p = window(p->parent);
    }
    return true;
}

// A transparent window (a group box) is painted under its siblings: it does not hide them, and draws
// around every sibling that overlaps it.
static bool transparent(const Window& w) {
    return w.ex_style & WS_EX_TRANSPARENT;
}

namespace {

/// The rectangles that a window's visible part loses to windows above it, gathered so that they leave the
/// region in one step: taking a thousand controls out of their parent one by one costs the square of it.
class Cutouts {
  public:
    /// `bounds` is in top-level coordinates; the rectangles given come in those of the client area at `origin`.
    Cutouts(const QRect& bounds, POINT origin) : origin_(origin), none_(bounds.isEmpty()) {
        // The bounds are moved into client coordinates once, so that add can compare siblings
        // without translating them. QRect::right() is the last column inside, hence the 1 that
        // makes the edges exclusive.
        area_ = RECT{bounds.left() - origin.x, bounds.top() - origin.y, bounds.right() + 1 - origin.x,
                     bounds.bottom() + 1 - origin.y};
    }
    /// Notes the visible siblings above `child` (and, for a transparent child, also those below it).
    void add_above(const std::vector<ChildPlace>& siblings, HWND child, bool transparent_child) {
        if (none_) return;
        for (const ChildPlace& sibling : siblings) {
            // The list runs from the top down, so for an ordinary child what follows it lies below
            // and the walk ends. A transparent child is painted under its siblings and goes on to
            // those below as well.
            if (sibling.handle == child) {
                if (transparent_child) continue;
                break;
            }
            // A transparent sibling hides nothing from an ordinary child, but two transparent ones
            // do leave each other out.
            if (!sibling.transparent || transparent_child) add(sibling.rect);
        }
    }
    void add_all(const std::vector<ChildPlace>& children) {
        if (none_) return;
        for (const ChildPlace& c : children) add(c.rect);
    }
    void take_from(QRegion& region) {
        if (rects_.empty()) return;
        // Pairs are merged level by level, so that every rectangle takes part in a few small unions only.
        std::vector<QRegion> parts(rects_.begin(), rects_.end());
        while (parts.size() > 1) {
            std::size_t kept = 0;
            // Five regions become three, then two, then one; an odd one out moves on unmerged. The
            // write index stays at or behind the read index, so no region is overwritten before it
            // is used.
            for (std::size_t i = 0; i < parts.size(); i += 2)
                parts[kept++] = i + 1 < parts.size() ? parts[i].united(parts[i + 1]) : std::move(parts[i]);
            parts.resize(kept);
        }
        region -= parts.front();
    }

  private:
    /// Notes a window rectangle when it can take anything away. Asked of every sibling, so kept in the loop.
    [[gnu::always_inline]] void add(const RECT& r) {
        // Edges are exclusive, so a rectangle that merely touches the bounds is left out, as is an
        // empty one.
        if (r.left >= area_.right || r.right <= area_.left || r.top >= area_.bottom || r.bottom <= area_.top ||
            r.right <= r.left || r.bottom <= r.top)
            return;
        rects_.emplace_back(r.left + origin_.x, r.top + origin_.y, r.right - r.left, r.bottom - r.top);
    }

    POINT origin_;
    // True when there is nothing left to cut from; the siblings are then not looked at.
    bool none_;
    // The bounds in client coordinates, right and bottom exclusive.
    RECT area_;
    // The rectangles noted so far, in top-level coordinates and not trimmed to the bounds.
    std::vector<QRect> rects_;
};

}  // namespace

/// The visible children of a window, topmost first, made again after any change of the layout.
static const std::vector<ChildPlace>& visible_children(Window& w) {
    auto& s = state();
    // The list holds for one layout generation. Code that changes a child list, a rectangle, a
    // style bit or the stacking must call layout_changed, or painting goes on with the old places.
    if (w.places_made == s.layout_generation) return w.places;
    w.places.clear();
    for (HWND c : w.children) {
        const Window* cw = window(c);
        if (cw && (cw->style & WS_VISIBLE)) w.places.push_back(ChildPlace{c, cw->rect, transparent(*cw)});
    }
    w.places_made = s.layout_generation;
    return w.places;
}

/// Whether no two visible children of a window overlap: then none takes anything from another, and a child's
/// visible part need not be cut against its siblings. Worked out once per layout, when first asked.
static bool children_apart(Window& w) {
    const std::vector<ChildPlace>& places = visible_children(w);
    auto& s = state();
    if (w.apart_made == s.layout_generation) return w.places_apart;
    // Empty rectangles overlap nothing and would only lengthen the sweep.
    std::vector<RECT> rects;
    rects.reserve(places.size());
    for (const ChildPlace& p : places)
        if (p.rect.right > p.rect.left && p.rect.bottom > p.rect.top) rects.push_back(p.rect);
    std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    // Swept from left to right: only rectangles still open where one begins can overlap it.
    bool apart = true;
    std::vector<RECT> open;
    for (const RECT& r : rects) {
        // A rectangle that ends where the next begins is closed first: touching side by side is
        // not overlapping.
        std::erase_if(open, [&](const RECT& o) { return o.right <= r.left; });
        for (const RECT& o : open)
            if (o.top < r.bottom && r.top < o.bottom) apart = false;
        if (!apart) break;
        open.push_back(r);
    }
    w.places_apart = apart;
    w.apart_made = s.layout_generation;
    return apart;
}

// The part of a window, or of its client area, that can be seen, in top-level coordinates: its
// rectangle, cut to the ancestors' client areas, less what lies above it or above an ancestor.
// With clip_children its own visible children are left out too. A window that is not shown gives
// an empty region.
QRegion visible_region(HWND hwnd, bool client, bool clip_children) {
    Window& w = window_or_throw(hwnd);
    if (!is_shown(w)) return QRegion();
    POINT offset = offset_in_top(hwnd, false);
    QRect own(offset.x, offset.y, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top);
    if (client)
        own = QRect(offset.x + w.client.left, offset.y + w.client.top, w.client.right - w.client.left,
                    w.client.bottom - w.client.top);
    QRegion region(own);
    // Clip to every ancestor's client area, and leave out siblings above this window and above each ancestor.
    HWND child = hwnd;
    Window* cur = &w;
    while (cur->parent) {
        Window& parent = window_or_throw(cur->parent);
        POINT po = offset_in_top(parent.handle, true);
        region &=
            QRegion(po.x, po.y, parent.client.right - parent.client.left, parent.client.bottom - parent.client.top);
        // The rule for transparent windows concerns the window asked about; on the way up, its
        // ancestors are treated as ordinary children.
        bool self = child == hwnd && transparent(w);
        // Siblings lie in the parent's client area, so their places follow from its offset; only those that
        // overlap what is left can take anything away (a window of many controls has many siblings). Siblings
        // that overlap none of each other take nothing from what lies inside this window.
        QRect in_parent(po.x + cur->rect.left, po.y + cur->rect.top, cur->rect.right - cur->rect.left,
                        cur->rect.bottom - cur->rect.top);
        if (!children_apart(parent) || !in_parent.contains(region.boundingRect())) {
            Cutouts above(region.boundingRect(), po);
            above.add_above(visible_children(parent), child, self);  // a shown window is among them
            above.take_from(region);
        }
        // One level up the parent takes the child's part, so that windows above the parent are cut
        // out as well.
        child = parent.handle;
        cur = &parent;
    }
    if (clip_children && !w.children.empty()) {
        // Children are placed from the client corner even when the region asked for includes the
        // frame.
        Cutouts children(region.boundingRect(), offset_in_top(hwnd, true));
        children.add_all(visible_children(w));
        children.take_from(region);
    }
    return region;
}

void recompute_client(Window& w) {
    RECT r{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    NCCALCSIZE_PARAMS params;
    params.rgrc[0] = w.rect;
    // Until created is set the default calculation is used and the window's own procedure is not
    // asked. That is why CreateWindowEx works the client area out twice, before and after
    // WM_NCCREATE.
    if (w.proc && w.created) {
        send(w.handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params.rgrc[0]));
    } else {
        DefWindowProc(w.handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params.rgrc[0]));
    }
    RECT c = params.rgrc[0];
    r.left = c.left - w.rect.left;
    r.top = c.top - w.rect.top;
    // A window smaller than its frame gets an empty client area, not a negative one: with a height
    // of 10 and a client top at 20, the bottom becomes 20.
    r.right = std::max(r.left, c.right - w.rect.left);
    r.bottom = std::max(r.top, c.bottom - w.rect.top);
    w.client = r;
}

// The window a dialog belongs above: its owner's top-level window, else the window that was active when it
// came up.
static HWND transient_owner(const Window& w) {
    if (w.owner) return top_level_of(w.owner);
    // The active window serves when it is another window, still exists and is a top-level one;
    // otherwise there is no owner to name.
    HWND active = state().active;
    return active != w.handle && window(active) && !window(active)->parent ? active : 0;
}

static HWND allocate_handle() {
    auto& s = state();
    // 0 is no window and 1 is HWND_BOTTOM, so windows are numbered from 2.
    if (s.windows.empty()) s.windows.resize(2);
    // A freed number is used again when more than 64 are waiting or the range is used up, and the
    // oldest goes first. So a handle kept after its window died goes unrecognised for a while
    // instead of naming a new window at once.
    if (!s.free_handles.empty() && (s.windows.size() >= first_reserved_handle || s.free_handles.size() > 64)) {
        HWND h = s.free_handles.front();
        s.free_handles.erase(s.free_handles.begin());
        return h;
    }
    // 0 tells CreateWindowEx that no number is left.
    if (s.windows.size() >= first_reserved_handle) return 0;
    s.windows.emplace_back();
    return static_cast<HWND>(s.windows.size() - 1);
}

// Destroys the Window object, so pointers and references to it end here; free_window does this as
// its last step.
static void release_handle(HWND hwnd) {
    auto& s = state();
    s.windows[hwnd].reset();
    s.free_handles.push_back(hwnd);
}

static void resize_backing(Window& w) {
    // An image needs at least one pixel each way, even when the window has been sized to nothing.
    int width = std::max<LONG>(1, w.rect.right - w.rect.left);
    int height = std::max<LONG>(1, w.rect.bottom - w.rect.top);
    if (w.backing.width() == width && w.backing.height() == height) return;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The old picture stays at the top-left and new area is white until it is painted. Rows are
    // copied one at a time because the row lengths differ; an RGB32 pixel takes four bytes.
    if (!w.backing.isNull()) {
        for (int y = 0; y < std::min(height, w.backing.height()); ++y)
            std::memcpy(image.scanLine(y), w.backing.constScanLine(y),
                        static_cast<size_t>(std::min(width, w.backing.width())) * 4);
    }
    w.backing = std::move(image);
}

static RECT default_top_rect(int x, int y, int cx, int cy) {
    QRect screen = host::screen_rect();
    static int cascade = 0;
    // CW_USEDEFAULT for the width settles the height too, whatever was passed for it; x does the
    // same for y. The size is capped at three quarters of the screen.
    if (cx == CW_USEDEFAULT) {
        cx = std::min(720, screen.width() * 3 / 4);
        cy = std::min(520, screen.height() * 3 / 4);
    }
    if (x == CW_USEDEFAULT) {
        // New windows step down and right by 24 pixels: offsets of 40, 64 and so on to 208, and
        // the ninth starts at 40 again.
        x = screen.x() + 40 + (cascade % 8) * 24;
        y = screen.y() + 40 + (cascade % 8) * 24;
        ++cascade;
    }
    return RECT{x, y, x + cx, y + cy};
}

}  // namespace detail

using namespace detail;

namespace {

/// Stop notices of the libraries below the window layer, shown as task-modal message boxes once it runs.
void show_notice_box(std::string_view caption, std::string_view text) {
    MessageBox(0, std::string(text).c_str(), std::string(caption).c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace

bool Startup() {
    // The first attempt decides for the whole run: a failed start is not tried again, and later
    // calls return the same answer.
    static bool tried = false;
    static bool ok = false;
    if (tried) return ok;
    // Set before the host starts, so a call that comes back here meanwhile returns at once instead
    // of starting a second time.
    tried = true;
    std::string error;
    ok = host::start(&error);
    if (!ok) {
        // StartupError owns the string and hands it out as const; the cause is written into it
        // here, so references taken earlier see it too.
        const_cast<std::string&>(StartupError()) = error;
        std::fprintf(stderr, "window layer: %s\n", error.c_str());
        return false;
    }
    register_system_classes();
    base::set_notice_hook(show_notice_box);
    return true;
}

const std::string& StartupError() {
    static std::string error;
    return error;
}

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || !Startup()) return 0;
    auto& s = state();
    std::string key = lower(wc->lpszClassName);
    auto found = s.classes.find(key);
    // Names are compared without regard to case. A program may put its own class in place of a
    // system class, but not register its own name twice.
    if (found != s.classes.end() && !found->second->system) return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->info = *wc;
    // The caller's string may be gone after the call, so the name is kept as a copy and the
    // pointer dropped; GetClassInfo fills in a pointer to that copy.
    cls->info.lpszClassName = nullptr;
    cls->extra.resize(static_cast<size_t>(std::max(0, wc->cbClsExtra)));
    s.classes[key] = std::move(cls);
    return static_cast<ATOM>(0xC000 + s.classes.size());
}

BOOL UnregisterClass(const char* class_name, HINSTANCE) {
    if (!class_name) return FALSE;
    auto& s = state();
    auto found = s.classes.find(lower(class_name));
    if (found == s.classes.end() || found->second->system) return FALSE;
    // Windows point straight at their class, so it must stay while one of them is left.
    for (auto& w : s.windows)
        if (w && w->cls == found->second.get()) return FALSE;
    s.classes.erase(found);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* class_name, WNDCLASS* wc) {
    if (!class_name || !wc || !Startup()) return FALSE;
    auto& s = state();
    auto found = s.classes.find(lower(class_name));
    if (found == s.classes.end()) return FALSE;
    *wc = found->second->info;
    // The pointer leads into the class's own string and lasts as long as the class stays
    // registered.
    wc->lpszClassName = found->second->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, char* buffer, int size) {
    Window* w = window(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    std::string name = w->cls->name;
    int n = std::min<int>(size - 1, static_cast<int>(name.size()));
    std::memcpy(buffer, name.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

LONG_PTR GetClassLong(HWND hwnd, int index) {
    Window* w = window(hwnd);
    if (!w) return 0;
    const WNDCLASS& c = w->cls->info;
    switch (index) {
        case GCL_HBRBACKGROUND:
            return c.hbrBackground;
        case GCL_HCURSOR:
            return c.hCursor;
        case GCL_HICON:
            return c.hIcon;
        case GCL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(c.lpfnWndProc);
        case GCL_STYLE:
            return c.style;
        case GCL_CBWNDEXTRA:
            return c.cbWndExtra;
        case GCL_CBCLSEXTRA:
            return c.cbClsExtra;
        case GCL_HMODULE:
            return c.hInstance;
        default:
            // A non-negative index is a byte offset into the class's extra bytes, and the whole
            // value must fit: with 16 extra bytes and 8-byte values the last valid offset is 8.
            // The bytes are copied because such an offset need not be aligned.
            if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->cls->extra.size()) {
                LONG_PTR v;
                std::memcpy(&v, w->cls->extra.data() + index, sizeof v);
                return v;
            }
    }
    return 0;
}

LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = window(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetClassLong(hwnd, index);
    WNDCLASS& c = w->cls->info;
    switch (index) {
        case GCL_HBRBACKGROUND:
            c.hbrBackground = static_cast<HBRUSH>(value);
            break;
        case GCL_HCURSOR:
            c.hCursor = static_cast<HCURSOR>(value);
            break;
        case GCL_HICON:
            c.hIcon = static_cast<HICON>(value);
            break;
        case GCL_WNDPROC:
            // Windows take their procedure from the class when they are created, so this reaches
            // later windows and not those already there.
            c.lpfnWndProc = reinterpret_cast<WNDPROC>(value);
            break;
        case GCL_STYLE:
            c.style = static_cast<UINT>(value);
            break;
        default:
            // The extra sizes and the module have no case above: their indices are negative, so
            // they fall through here and stay unchanged.
            if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->cls->extra.size())
                std::memcpy(w->cls->extra.data() + index, &value, sizeof value);
    }
    return old;
}

HWND CreateWindowEx(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU menu_or_id, HINSTANCE instance, void* param) {
    if (!class_name || !Startup()) return 0;
    auto& s = state();
    auto found = s.classes.find(lower(class_name));
    if (found == s.classes.end()) return 0;
    // A child needs a living parent; for other windows the parent merely names the owner and may
    // be absent.
    if ((style & WS_CHILD) && !window(parent)) return 0;
    HWND hwnd = allocate_handle();
    if (!hwnd) return 0;
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    // The vector owns the window through a pointer, so w stays valid when handlers create more
    // windows and the vector grows. It does not survive the window's own destruction.
    s.windows[hwnd] = std::move(owned);
    w.handle = hwnd;
    w.cls = found->second.get();
    w.proc = w.cls->info.lpfnWndProc;
    // The window stays hidden while it is being set up; ShowWindow sets the bit at the end, so
    // that the showing runs its full course.
    w.style = style & ~WS_VISIBLE;
    w.ex_style = ex_style;
    w.text = title && !IS_INTRESOURCE(title) ? title : "";
    w.instance = instance;
    w.extra.resize(static_cast<size_t>(std::max(0, w.cls->info.cbWndExtra)));
    bool child = style & WS_CHILD;
    if (child) {
        w.parent = parent;
        // The same argument carries the identifier of a child and the menu of a top-level window.
        w.id = static_cast<LONG_PTR>(menu_or_id);
        if (x == CW_USEDEFAULT) x = y = 0;
        if (cx == CW_USEDEFAULT) cx = cy = 0;
        w.rect = RECT{x, y, x + cx, y + cy};
        // Child lists run from the top down, so a new child starts below its siblings. A new
        // top-level window goes to the front instead.
        window_or_throw(parent).children.push_back(hwnd);
        layout_changed();
    } else {
        // The owner is raised to its top-level window, so naming a control as parent gives the
        // window it lies in.
        w.owner = top_level_of(parent);
        w.menu = menu_or_id;
        // A menu passed in wins over the one that the class names.
        if (!w.menu && w.cls->info.lpszMenuName) w.menu = LoadMenu(w.cls->info.hInstance, w.cls->info.lpszMenuName);
        w.rect = default_top_rect(x, y, cx, cy);
        s.top_levels.insert(s.top_levels.begin(), hwnd);
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu_or_id;
    cs.hwndParent = parent;
    cs.x = w.rect.left;
    cs.y = w.rect.top;
    cs.cx = w.rect.right - w.rect.left;
    cs.cy = w.rect.bottom - w.rect.top;
    // The program sees the style it asked for, WS_VISIBLE included, although the window does not
    // carry that bit yet.
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = class_name;
    cs.dwExStyle = ex_style;

    if (!child) {
        MINMAXINFO mm;
        QRect screen = host::screen_rect();
        mm.ptMaxSize = POINT{screen.width(), screen.height()};
        mm.ptMaxTrackSize = mm.ptMaxSize;
        // Asked before the native window exists; the minimum here holds unless the window's
        // procedure answers with another.
        mm.ptMinTrackSize = POINT{100, 60};
        send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
        // WS_CAPTION is made of two style bits, so both must be present to count as a caption;
        // WS_BORDER alone shares one of them.
        bool popup_kind = (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
        w.own_frame = !popup_kind && (style & WS_CAPTION) == WS_CAPTION && !host::window_manager_present();
        // A pop-up with a caption is a dialog: the window manager keeps it above the window it belongs to.
        host::create_native(hwnd, popup_kind, dialog_kind(style));
        w.has_native = true;
        // The tracking minimum limits what a user drags; a bare pop-up (a tip, a list, a menu) has no frame to
        // drag and may be as small as its program makes it.
        if (!popup_kind) host::set_minimum_size(hwnd, mm.ptMinTrackSize.x, mm.ptMinTrackSize.y);
        host::set_title(hwnd, w.text);
        if (w.cls->info.hIcon) {
            QImage icon = icon_of(w.cls->info.hIcon);
            if (!icon.isNull()) host::set_icon(hwnd, icon);
        }
        resize_backing(w);
    }
    recompute_client(w);
    // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. By then it is in the lists
    // and may have a native window, so DestroyWindow takes it down in the ordinary way.
    if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return 0;
    }
    w.created = true;
    recompute_client(w);
    if (send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    // A handler may have destroyed the window in the meantime; w would then refer to freed
    // storage, so creation ends before using it.
    if (!window(hwnd)) return 0;
    if (child && !(ex_style & WS_EX_NOPARENTNOTIFY))
        send(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(hwnd, static_cast<WORD>(w.id)));
    if (!window(hwnd)) return 0;
    RECT c;
    GetClientRect(hwnd, &c);
    send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
    send(hwnd, WM_MOVE, 0,
         MAKELPARAM(static_cast<WORD>(w.rect.left + w.client.left), static_cast<WORD>(w.rect.top + w.client.top)));
    if (!window(hwnd)) return 0;
    // Showing comes last, after the program has had its creation, size and move messages.
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

HWND CreateWindow(const char* class_name, const char* title, DWORD style, int x, int y, int cx, int cy, HWND parent,
                  HMENU menu_or_id, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, class_name, title, style, x, y, cx, cy, parent, menu_or_id, instance, param);
}

// Tells a window before its children that it is going, while the whole tree still exists. The
// handler may change or destroy things, hence the second lookup and the copied list.
static void send_destroy(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w) return;
    send(hwnd, WM_DESTROY, 0, 0);
    w = window(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) send_destroy(c);
}

static void free_window(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    // Here the order is the reverse of send_destroy: children go first, so a window's storage
    // outlasts those that name it as parent.
    for (HWND c : children) free_window(c);
    send(hwnd, WM_NCDESTROY, 0, 0);
    auto& s = state();
    w = window(hwnd);
    if (!w) return;
    // From here on nothing in the shared state may name the window, because its number can be
    // given to another: timers, caret, focus, capture and activation are cleared one after the
    // other.
    std::erase_if(s.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
    if (s.caret.owner == hwnd) s.caret = Caret{};
    if (s.focus == hwnd) s.focus = 0;
    if (s.capture == hwnd) s.capture = 0;
    if (s.active == hwnd) s.active = 0;
    if (s.last_mouse_window == hwnd) s.last_mouse_window = 0;
    // Messages still waiting are blanked in place and the queue keeps its length; otherwise they
    // could reach a later window with the same number. Raw input is left as it is.
    for (auto& q : s.queue)
        if (!q.raw && q.msg.hwnd == hwnd) q.msg = MSG{};
    if (w->parent) {
        if (Window* p = window(w->parent)) std::erase(p->children, hwnd);
        layout_changed();
    } else {
        std::erase(s.top_levels, hwnd);
        if (w->has_native) host::destroy_native(hwnd);
    }
    destroy_window_menus(hwnd);
    release_handle(hwnd);
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = window(hwnd);
    // The flag stops a second DestroyWindow from a handler of the first, which would free the
    // window under the running call.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    auto& s = state();
    // Owned pop-ups go first.
    std::vector<HWND> owned;
    // Gathered before the first is destroyed, since destroying takes windows out of the list being
    // walked.
    for (HWND t : s.top_levels)
        if (Window* o = window(t); o && o->owner == hwnd) owned.push_back(t);
    for (HWND o : owned) DestroyWindow(o);
    // Noted before the hiding below, which clears the active window in the shared state.
    bool was_active = s.active == hwnd;
    bool was_top = !w->parent;
    HWND owner = w->owner;
    if (w->style & WS_VISIBLE)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) s.focus = 0;
    // The parent hears of it while the child still exists and can be asked about.
    if (w->parent && !(w->ex_style & WS_EX_NOPARENTNOTIFY))
        send(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd, static_cast<WORD>(w->id)));
    send_destroy(hwnd);
    free_window(hwnd);
    if (was_top && was_active) {
        s.active = 0;
        HWND next = 0;
        // Activation goes to the owner if it can take it, else to the topmost window that is
        // visible, enabled and activatable. Without such a window none is active.
        if (window(owner) && IsWindowVisible(owner) && IsWindowEnabled(owner)) next = owner;
        for (HWND t : s.top_levels) {
            if (next) break;
            Window* c = window(t);
            if (c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && activatable(*c)) next = t;
        }
        if (next) activate(next, false);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return window(hwnd) != nullptr;
}

// True for descendants at whatever depth, but not for the window itself; callers that mean both
// test equality as well.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = window(hwnd);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = window(w->parent);
    }
    return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = window(hwnd);
    return w && is_shown(*w);
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = window(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
    Window* w = window(hwnd);
    return w && w->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = window(hwnd);
    return w && w->maximized;
}

// Minimised children lie side by side along the bottom of their parent's client area, one slot each.
namespace {

constexpr int minimized_width = 160;

SIZE minimized_size() {
    return SIZE{minimized_width, GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME)};
}

// Slots run from left to right, and further rows are stacked upwards from the bottom edge. In a
// client area 500 wide there are 3 columns, so slot 4 lies in column 1 of the second row, 160 from
// the left. A narrow parent still has one column.
RECT minimized_slot(HWND parent, int slot) {
    RECT client;
    GetClientRect(parent, &client);
    const SIZE size = minimized_size();
    const int columns = std::max(1, static_cast<int>(client.right) / static_cast<int>(size.cx));
    const int column = slot % columns, row = slot / columns;
    const int left = column * size.cx, top = client.bottom - (row + 1) * size.cy;
    return RECT{left, top, left + size.cx, top + size.cy};
}

bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The first slot that no other minimised sibling takes.
int free_slot(const Window& w) {
    // Siblings are finite in number and slots are distinct, so the search ends. A slot counts as
    // taken only when a sibling lies exactly on it: one that has been moved away frees its slot.
    for (int slot = 0;; ++slot) {
        const RECT r = minimized_slot(w.parent, slot);
        bool taken = false;
        for (HWND c : window_or_throw(w.parent).children) {
            const Window* sibling = window(c);
            if (sibling && c != w.handle && sibling->minimized && same_rect(sibling->rect, r)) taken = true;
        }
        if (!taken) return slot;
    }
}

void minimize_child(Window& w) {
    if (w.minimized) return;
    // A maximized window already holds its normal place in restore_rect; saving now would replace
    // it with the maximized one.
    if (!w.maximized) w.restore_rect = w.rect;
    w.maximized = false;
    // The state changes before SetWindowPos, so that handlers of its messages already see a
    // minimised window.
    w.minimized = true;
    const RECT r = minimized_slot(w.parent, free_slot(w));
    SetWindowPos(w.handle, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

void detail::arrange_minimized(HWND parent) {
    Window* p = window(parent);
    if (!p) return;
    int slot = 0;
    // A copy is walked because SetWindowPos sends messages, whose handlers may change the child
    // list.
    for (HWND c : std::vector<HWND>(p->children)) {
        const Window* child = window(c);
        // Hidden ones take no slot, so the visible ones close up without gaps, in stacking order.
        if (!child || !child->minimized || !(child->style & WS_VISIBLE)) continue;
        const RECT r = minimized_slot(parent, slot++);
        SetWindowPos(c, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

namespace {
// Of the documents of one multiple-document client only one is maximized at a time.
void restore_maximized_siblings(const Window& document) {
    Window* client = window(document.parent);
    if (!client) return;
    const std::vector<HWND> siblings = client->children;
    for (HWND sibling : siblings) {
        Window* other = window(sibling);
        if (other && other != &document && other->maximized && (other->ex_style & WS_EX_MDICHILD))
            ShowWindow(sibling, SW_RESTORE);
    }
}
}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    // The result tells whether the window was visible before, not whether the call succeeded.
    BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (command) {
        case SW_HIDE:
            if (was_visible) SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            if (w->parent) {
                minimize_child(*w);
                break;
            }
            // The native window is iconified by the host and the rectangle stays as it is, so
            // restoring needs no saved place.
            w->minimized = true;
            if (w->has_native) host::minimize_native(hwnd, true);
            send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SW_SHOWMAXIMIZED: {
            if (w->parent && (w->ex_style & WS_EX_MDICHILD)) restore_maximized_siblings(*w);
            // Saved from the normal state alone: going from minimised to maximized keeps the place
            // that was stored earlier.
            if (!w->maximized && !w->minimized) w->restore_rect = w->rect;
            w->maximized = true;
            w->minimized = false;
            RECT r;
            if (w->parent) {
                GetClientRect(w->parent, &r);
            } else {
                QRect sr = host::screen_rect();
                r = RECT{sr.left(), sr.top(), sr.right() + 1, sr.bottom() + 1};
            }
            SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_SHOWWINDOW | SWP_FRAMECHANGED);
            break;
        }
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            if (w->maximized || w->minimized) {
                bool was_max = w->maximized;
                if (w->minimized && !w->parent && w->has_native) host::minimize_native(hwnd, false);
                bool was_min_child = w->minimized && w->parent;
                // Both flags are cleared before the window is placed, so handlers see a normal
                // window; what it was is kept in the two local flags.
                w->maximized = w->minimized = false;
                if (was_max || was_min_child) {
                    RECT r = w->restore_rect;
                    SetWindowPos(hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                 SWP_SHOWWINDOW | SWP_NOZORDER | SWP_FRAMECHANGED);
                    break;
                }
                // A top-level window that was merely minimised kept its rectangle, so it needs no
                // placing, just the size message; it then goes on to be shown or activated below.
                RECT c;
                GetClientRect(hwnd, &c);
                send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(c.right), static_cast<WORD>(c.bottom)));
            }
            [[fallthrough]];
        default: {
            // SW_SHOWNOACTIVATE and SW_SHOWNA show the window without taking activation from the
            // present one.
            bool activate = command != SW_SHOWNOACTIVATE && command != SW_SHOWNA;
            if (!was_visible)
                SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE));
            else if (activate && !w->parent)
                detail::activate(hwnd, false);
        }
    }
    return was_visible;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Messages go out on a real change alone; disabling a disabled window does nothing but report
    // its state.
    if (enable && was_disabled) {
        w->style &= ~WS_DISABLED;
        if (!w->parent) host::set_modal_blocked(hwnd, false);
        send(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !was_disabled) {
        w->style |= WS_DISABLED;
        auto& s = state();
        // Focus inside the window goes with it, so that keys do not go on reaching a disabled
        // part.
        if (s.focus == hwnd || IsChild(hwnd, s.focus)) SetFocus(0);
        if (s.capture == hwnd) ReleaseCapture();
        if (!w->parent) host::set_modal_blocked(hwnd, true);
        send(hwnd, WM_ENABLE, FALSE, 0);
    }
    return was_disabled;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
    return SetWindowPos(hwnd, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

static void reorder(Window& w, HWND insert_after) {
    auto& s = state();
    layout_changed();
    std::vector<HWND>* list = nullptr;
    if (w.parent)
        list = &window_or_throw(w.parent).children;
    else
        list = &s.top_levels;
    // Taken out before the new place is searched for, so the position found is right for the list
    // without it.
    std::erase(*list, w.handle);
    // The topmost variants are treated as plain top: no separate layer is kept in the list.
    if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
        list->insert(list->begin(), w.handle);
    } else if (insert_after == HWND_BOTTOM) {
        list->push_back(w.handle);
    } else {
        // Goes directly below the given window; if that is not in the same list, to the very
        // bottom.
        auto at = std::find(list->begin(), list->end(), insert_after);
        list->insert(at == list->end() ? list->end() : at + 1, w.handle);
    }
}

/// After a restacking the siblings a child overlaps show their part of the overlap again: whichever of them is
/// now on top paints it.
static void invalidate_overlapping_siblings(const Window& w) {
    const QRegion area(w.rect.left, w.rect.top, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top);
    for (HWND c : window_or_throw(w.parent).children) {
        Window* sibling = window(c);
        if (!sibling || c == w.handle || !(sibling->style & WS_VISIBLE)) continue;
        // Worked out relative to the sibling's frame and shifted by its client corner further on,
        // since invalidate takes client coordinates.
        QRegion overlap =
            area.translated(-sibling->rect.left, -sibling->rect.top) &
            QRegion(0, 0, sibling->rect.right - sibling->rect.left, sibling->rect.bottom - sibling->rect.top);
        if (overlap.isEmpty()) continue;
        invalidate_frame(c);
        invalidate(c, overlap.translated(-sibling->client.left, -sibling->client.top), true, true);
    }
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = window(hwnd);
    if (!w) return FALSE;
    WINDOWPOS pos{hwnd, insert_after, x, y, cx, cy, flags};
    // The parts left alone are filled with their present values, so WM_WINDOWPOSCHANGING shows a
    // complete place that a handler can adjust.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->rect.right - w->rect.left;
        pos.cy = w->rect.bottom - w->rect.top;
    }
    send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // A handler can destroy the window; the lookup is repeated after the messages below for the
    // same reason.
    if (!(w = window(hwnd))) return FALSE;
    // The handler's flags replace the caller's from here on.
    flags = pos.flags;
    bool was_shown = IsWindowVisible(hwnd);
    HWND parent = w->parent;
    // The area the window leaves is repainted by what lies beneath.
    QRegion old_area;
    POINT parent_origin{0, 0};
    if (parent && was_shown) {
        RECT before = w->rect;
        // In the parent's client coordinates, and taken before the rectangle changes.
        old_area = QRegion(before.left, before.top, before.right - before.left, before.bottom - before.top);
    }
    // Negative sizes become zero, so right and bottom do not fall before left and top.
    RECT new_rect{pos.x, pos.y, pos.x + std::max(0, pos.cx), pos.y + std::max(0, pos.cy)};
    bool moved = new_rect.left != w->rect.left || new_rect.top != w->rect.top;
    bool sized = (new_rect.right - new_rect.left) != (w->rect.right - w->rect.left) ||
                 (new_rect.bottom - new_rect.top) != (w->rect.bottom - w->rect.top);
    w->rect = new_rect;
    if (moved || sized) layout_changed();
    if (!(flags & SWP_NOZORDER)) reorder(*w, insert_after);
    if (flags & SWP_SHOWWINDOW && !(w->style & WS_VISIBLE)) {
        // Sent before the style bit changes, so a handler still finds the former state; hiding
        // keeps the same order.
        send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = window(hwnd))) return FALSE;
        w->style |= WS_VISIBLE;
        layout_changed();
    }
    if (flags & SWP_HIDEWINDOW && (w->style & WS_VISIBLE)) {
        send(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = window(hwnd))) return FALSE;
        w->style &= ~WS_VISIBLE;
        layout_changed();
        auto& s = state();
        // Focus within a hidden child passes to the parent, where keys can still be seen.
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) {
            if (parent) SetFocus(parent);
        }
        if (s.caret.owner && (s.caret.owner == hwnd || IsChild(hwnd, s.caret.owner))) s.caret.on = false;
    }
    // The client rectangle is relative to the window, so a mere move leaves it right; a new size
    // or an announced frame change does not.
    if (sized || (flags & SWP_FRAMECHANGED)) recompute_client(*w);
    if (!parent) {
        // The backing follows the size before the host is given the new geometry.
        if (sized) resize_backing(*w);
        host::set_geometry(hwnd, w->rect);
        if (flags & SWP_SHOWWINDOW) {
            bool act = !(flags & SWP_NOACTIVATE) && activatable(*w);
            if (activatable(*w)) {
                // A window with a caption that belongs to another is a dialog to the window manager, kept above
                // the window it belongs to; one that belongs to none is an ordinary window again.
                const bool dialog = dialog_kind(w->style) || w->owner;
                host::set_dialog(hwnd, dialog);
                host::set_transient_for(hwnd, dialog ? transient_owner(*w) : 0);
            } else if (w->owner) {
                host::set_transient_for(hwnd, transient_owner(*w));
            }
            host::show_native(hwnd, true, act);
            if (act) activate(hwnd, false);
        }
        if (flags & SWP_HIDEWINDOW) {
            host::show_native(hwnd, false, false);
            auto& s = state();
            // The hidden window gives up activation, and a visible, enabled owner takes it over.
            if (s.active == hwnd) {
                s.active = 0;
                if (w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner)) activate(w->owner, false);
            }
        }
    }
    bool shown_now = IsWindowVisible(hwnd);
    if (!(flags & SWP_NOREDRAW)) {
        if (parent && (was_shown || shown_now)) {
            RECT after = w->rect;
            QRegion new_area = shown_now
                                   ? QRegion(after.left, after.top, after.right - after.left, after.bottom - after.top)
                                   : QRegion();
            // The parent repaints just what the window no longer covers: moving a 100 by 50 child
            // right by 20 leaves a strip of 20 by 50.
            QRegion exposed = old_area - new_area;
            if (!exposed.isEmpty()) {
                Window& p = window_or_throw(parent);
                invalidate(parent, exposed.translated(-p.client.left * 0, 0), true, true);
            }
        }
        // A new place, size or frame, or coming into view, repaints the whole window. A change of
        // stacking alone is handled below, where overlapped siblings are repainted too.
        if (shown_now && (sized || moved || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || !was_shown)) {
            invalidate_frame(hwnd);
            invalidate(hwnd, QRegion(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top), true,
                       true);
        } else if (!(flags & SWP_NOZORDER) && shown_now) {
            invalidate_frame(hwnd);
            invalidate(hwnd, QRegion(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top), true,
                       true);
            if (parent) invalidate_overlapping_siblings(*w);
        }
    }
    (void)parent_origin;
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = w->rect.right - w->rect.left;
    pos.cy = w->rect.bottom - w->rect.top;
    // The final message carries the real place, with SWP_NOMOVE or SWP_NOSIZE added where nothing
    // changed, so handlers can skip needless work.
    pos.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
    send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND GetParent(HWND hwnd) {
    Window* w = window(hwnd);
    if (!w) return 0;
    // A top-level window answers with its owner, so a result does not prove that the window is a
    // child.
    return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND parent) {
    Window* w = window(hwnd);
    // Works for children alone: a top-level window has a native window and cannot become a child
    // this way.
    if (!w || !w->parent || !window(parent)) return 0;
    HWND old = w->parent;
    bool shown = w->style & WS_VISIBLE;
    // Hidden under the old parent and shown again under the new one, so that both repaint what
    // changes. The rectangle keeps its numbers, now counted from the new parent's client area, and
    // the child comes out on top.
    if (shown) ShowWindow(hwnd, SW_HIDE);
    std::erase(window_or_throw(old).children, hwnd);
    w->parent = parent;
    layout_changed();
    window_or_throw(parent).children.insert(window_or_throw(parent).children.begin(), hwnd);
    if (shown) ShowWindow(hwnd, SW_SHOWNA);
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = window(hwnd);
    if (!w) return 0;
    auto& s = state();
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    // Siblings are the parent's children, or the top-level windows for a window without a parent;
    // both lists run from the top down, so next means below.
    const std::vector<HWND>& list = w->parent ? window_or_throw(w->parent).children : s.top_levels;
    if (list.empty()) return 0;
    auto at = std::find(list.begin(), list.end(), hwnd);
    switch (relation) {
        case GW_HWNDFIRST:
            return list.front();
        case GW_HWNDLAST:
            return list.back();
        case GW_HWNDNEXT:
            return (at == list.end() || at + 1 == list.end()) ? 0 : *(at + 1);
        case GW_HWNDPREV:
            return (at == list.begin() || at == list.end()) ? 0 : *(at - 1);
    }
    return 0;
}

HWND GetTopWindow(HWND hwnd) {
    // 0 stands for the desktop, whose children are the top-level windows.
    if (!hwnd) return state().top_levels.empty() ? 0 : state().top_levels.front();
    return GetWindow(hwnd, GW_CHILD);
}

// The desktop has no window object; 0 fits MapWindowPoints, where it means screen coordinates.
HWND GetDesktopWindow() {
    return 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = window(dialog);
    if (!w) return 0;
    // Looks at direct children alone; of several with the same identifier the topmost is found.
    for (HWND c : w->children)
        if (Window* cw = window(c); cw && static_cast<int>(cw->id) == id) return c;
    return 0;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = window(hwnd);
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

HWND FindWindow(const char* class_name, const char* title) {
    for (HWND t : state().top_levels) {
        Window* w = window(t);
        if (!w) continue;
        // The class name is compared without regard to case, the title exactly; a null argument
        // matches whatever the window has.
        if (class_name && lower(w->cls->name) != lower(class_name)) continue;
        if (title && w->text != title) continue;
        return t;
    }
    return 0;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM data) {
    Window* w = window(parent);
    if (!w || !proc) return FALSE;
    // A copy, because the callback may create or destroy windows; those gone by their turn are
    // passed over.
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (!window(c)) continue;
        if (!proc(c, data)) return FALSE;
        // The inner call also answers FALSE when the callback has destroyed c. Checking that c
        // still exists and has children tells that case from a callback that wants to stop.
        if (!EnumChildWindows(c, proc, data) && window(c) && !window(c)->children.empty()) return FALSE;
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data) {
    if (!proc) return FALSE;
    std::vector<HWND> tops = state().top_levels;
    for (HWND t : tops)
        if (window(t) && !proc(t, data)) return FALSE;
    return TRUE;
}

static HWND deepest_child_at(HWND hwnd, POINT screen) {
    Window* w = window(hwnd);
    for (HWND c : w->children) {
        Window* cw = window(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        RECT r = window_rect_on_screen(*cw);
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
            // A disabled child is the answer itself: its own children are not searched.
            if (cw->style & WS_DISABLED) return c;
            return deepest_child_at(c, screen);
        }
    }
    // No visible child lies under the point, so it belongs to the window itself, perhaps to its
    // frame.
    return hwnd;
}

HWND WindowFromPoint(POINT screen) {
    for (HWND t : state().top_levels) {
        Window* w = window(t);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        RECT r = w->rect;
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
            return deepest_child_at(t, screen);
    }
    return 0;
}

HWND ChildWindowFromPoint(HWND parent, POINT client) {
    Window* w = window(parent);
    if (!w) return 0;
    // Outside the client area the answer is 0, while a point inside it that hits no child gives
    // the parent. The search goes one level deep, and disabled children count.
    if (client.x < 0 || client.y < 0 || client.x >= w->client.right - w->client.left ||
        client.y >= w->client.bottom - w->client.top)
        return 0;
    for (HWND c : w->children) {
        Window* cw = window(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        if (client.x >= cw->rect.left && client.x < cw->rect.right && client.y >= cw->rect.top &&
            client.y < cw->rect.bottom)
            return c;
    }
    return parent;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = window(hwnd);
    if (!w || !rect) return FALSE;
    *rect = window_rect_on_screen(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = window(hwnd);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = window(hwnd);
    if (!w || !point) return FALSE;
    POINT o = client_origin_on_screen(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = window(hwnd);
    if (!w || !point) return FALSE;
    POINT o = client_origin_on_screen(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    // A handle that names no window, 0 among them, keeps the origin (0, 0), so its coordinates are
    // those of the screen. Mapping from a client area at (100, 50) to 0 adds 100 and 50.
    POINT a{0, 0}, b{0, 0};
    if (Window* w = window(from)) a = client_origin_on_screen(*w);
    if (Window* w = window(to)) b = client_origin_on_screen(*w);
    for (UINT i = 0; i < count; ++i) {
        points[i].x += a.x - b.x;
        points[i].y += a.y - b.y;
    }
    return MAKELONG(static_cast<WORD>(a.x - b.x), static_cast<WORD>(a.y - b.y));
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    if (!rect) return FALSE;
    // Caption and border are added for child windows alone. A thick frame adds 4 on each side, so
    // the rectangle grows by 8 in width and in height; menu and scroll bars are added for both
    // kinds.
    if (style & WS_CHILD) {
        int border = (style & WS_THICKFRAME) ? 4 : (style & WS_BORDER) ? 1 : 0;
        if ((style & WS_CAPTION) == WS_CAPTION) rect->top -= GetSystemMetrics(SM_CYCAPTION);
        InflateRect(rect, border, border);
    }
    if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
    if (style & WS_VSCROLL) rect->right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) rect->bottom += GetSystemMetrics(SM_CYHSCROLL);
    return TRUE;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    // Text goes through messages, so a control can keep it in its own form; the same holds for
    // reading it and asking for its length.
    return window(hwnd) ? static_cast<BOOL>(send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")))
                        : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    if (!window(hwnd) || !buffer || size <= 0) return 0;
    return static_cast<int>(send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return window(hwnd) ? static_cast<int>(send(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

std::string GetWindowTextString(HWND hwnd) {
    int length = GetWindowTextLength(hwnd);
    // One byte more than the length makes room for the terminator; the string is then cut to the
    // count that was really delivered.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(0, got)));
    return text;
}

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Window* w = window(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(w->ex_style);
        case GWL_ID:
            return w->id;
        case GWL_USERDATA:
            return w->user_data;
        case GWL_HINSTANCE:
            return w->instance;
        case GWL_HWNDPARENT:
            return GetParent(hwnd);
    }
    // Other indices are byte offsets into the window's extra bytes, and the whole value must lie
    // inside them; otherwise the answer is 0.
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    return 0;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = window(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLong(hwnd, index);
    switch (index) {
        case GWL_WNDPROC:
            // The former procedure is handed back, so that a program can pass on the messages it
            // does not handle itself.
            w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_STYLE:
            w->style = static_cast<DWORD>(value);
            // Visibility and transparency are style bits that the cached child lists depend on.
            // The bits alone change here: no message is sent and nothing is repainted.
            layout_changed();
            return old;
        case GWL_EXSTYLE:
            w->ex_style = static_cast<DWORD>(value);
            layout_changed();
            return old;
        case GWL_ID:
            w->id = value;
            return old;
        case GWL_USERDATA:
            w->user_data = value;
            return old;
        case GWL_HINSTANCE:
            w->instance = static_cast<HINSTANCE>(value);
            return old;
        case GWL_HWNDPARENT:
            // A top-level window changes its owner; a child keeps its parent.
            if (!w->parent) {
                HWND owner = window(static_cast<HWND>(value)) ? top_level_of(static_cast<HWND>(value)) : 0;
                // A window must not own itself, or DestroyWindow would count it among its own
                // pop-ups.
                w->owner = owner != hwnd ? owner : 0;
            }
            return old;
    }
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size())
        std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

// Reads two bytes from the same extra storage as GetWindowLong, so values written with one size
// can be read in parts with the other.
WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = window(hwnd);
    if (!w || index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) return 0;
    WORD v;
    std::memcpy(&v, w->extra.data() + index, 2);
    return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = window(hwnd);
    if (!w || index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) return 0;
    WORD old = GetWindowWord(hwnd, index);
    std::memcpy(w->extra.data() + index, &value, 2);
    return old;
}

namespace {

constexpr std::uintptr_t first_string_atom = 0xC000;
// The rest of the 16-bit range: 0x10000 - 0xC000 leaves room for 16384 names.
constexpr std::size_t string_atoms = 0x10000 - first_string_atom;

// Looks at the letters A to Z alone and lets atom_of do without a lowered copy.
bool is_lower_case(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

/// "#n" names the integer atom n (1 to 0xBFFF); 0 for any other text.
ATOM integer_atom_of_text(std::string_view text) {
    // At most five digits, so the value cannot overflow. "#49151" is the highest accepted;
    // "#49152" is well formed but out of range and gives 0.
    if (text.size() < 2 || text.size() > 6 || text[0] != '#') return 0;
    std::uintptr_t value = 0;
    for (char c : text.substr(1)) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uintptr_t>(c - '0');
    }
    return value > 0 && value < first_string_atom ? static_cast<ATOM>(value) : 0;
}

/// The atom that a name stands for: an integer atom as it is, a string atom when it exists, "#n" as the
/// integer atom n, and a text as the atom of its lower-case form, made when `add` is set; 0 for none.
/// Controls look their properties up on every message: a text already in lower case is found as it stands.
ATOM atom_of(const char* name, bool add) {
    auto& s = state();
    if (IS_INTRESOURCE(name)) {
        const auto value = reinterpret_cast<std::uintptr_t>(name);
        if (value < first_string_atom) return static_cast<ATOM>(value);
        // A string atom is its base plus its index in the list of names, so it exists exactly when
        // the index lies within that list.
        return value - first_string_atom < s.atom_names.size() ? static_cast<ATOM>(value) : 0;
    }
    std::string_view text(name);
    if (ATOM integer = integer_atom_of_text(text)) return integer;
    auto found = is_lower_case(text) ? s.atom_ids.find(text) : s.atom_ids.find(lower(text));
    if (found != s.atom_ids.end()) return found->second;
    // An unknown name stays unknown unless it may be added, and a full table adds no more.
    if (!add || s.atom_names.size() >= string_atoms) return 0;
    // The number comes from the length before the name is appended, so it is the index the name is
    // about to get. Taking a name out of the middle would shift the atoms after it.
    const auto atom = static_cast<ATOM>(first_string_atom + s.atom_names.size());
    s.atom_names.push_back(lower(text));
    s.atom_ids.emplace(s.atom_names.back(), atom);
    return atom;
}

std::vector<std::pair<ATOM, HANDLE>>::iterator find_prop(Window& w, ATOM atom) {
    return std::find_if(w.props.begin(), w.props.end(), [atom](const auto& p) { return p.first == atom; });
}

}  // namespace

ATOM GlobalAddAtom(const char* name) {
    return name ? atom_of(name, true) : 0;
}

BOOL SetProp(HWND hwnd, const char* name, HANDLE value) {
    Window* w = window(hwnd);
    if (!w || !name) return FALSE;
    ATOM atom = atom_of(name, true);
    if (!atom) return FALSE;
    // One entry per atom: setting a property again replaces its value.
    if (auto found = find_prop(*w, atom); found != w->props.end())
        found->second = value;
    else
        w->props.emplace_back(atom, value);
    return TRUE;
}

/// The key of a property to look up: an atom given as such is taken as it is, since only names with atoms
/// were ever set.
static ATOM lookup_key(const char* name) {
    return IS_INTRESOURCE(name) ? static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name)) : atom_of(name, false);
}

HANDLE GetProp(HWND hwnd, const char* name) {
    Window* w = window(hwnd);
    if (!w || !name) return 0;
    ATOM atom = lookup_key(name);
    if (!atom) return 0;
    auto found = find_prop(*w, atom);
    // 0 means that the property is not there, but also that 0 was stored.
    return found == w->props.end() ? 0 : found->second;
}

HANDLE RemoveProp(HWND hwnd, const char* name) {
    Window* w = window(hwnd);
    if (!w || !name) return 0;
    ATOM atom = lookup_key(name);
    if (!atom) return 0;
    auto found = find_prop(*w, atom);
    if (found == w->props.end()) return 0;
    // The value goes back to the caller and is not freed here; whatever it refers to stays the
    // caller's concern.
    HANDLE v = found->second;
    w->props.erase(found);
    return v;
}

}  // namespace win
