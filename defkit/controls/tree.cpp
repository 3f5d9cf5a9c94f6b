// The tree: nodes in client memory, measured from the display root and placed into boxes; drawn on expose,
// with the selection change and the drag outline drawn between paint events into the window's retained image
// (the outline in not-xor, so that drawing it again takes it away exactly).
#include <defkit/tree.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "controls/create_in.h"
#include "controls/key_symbols.h"
#include "frame.h"

// Lays out, draws and operates a tree view whose nodes the application builds through the exported
// calls. refresh runs two passes over the nodes: measure works out sizes from the leaves up, then
// place hands out positions from the display root down. Painting, hit testing, scrolling and
// dragging read the boxes those passes left in the nodes, so after linking, detaching or
// destroying nodes the caller has to run _WGTRRF before the coordinates fit again. Events enter at
// event_method, attribute changes at apply, and both work on the one Tree kept for each view. The
// default drawing callbacks and the loading and saving of attributes as resources come last.
struct wgtrNode {
    wgtrNode* next;
    wgtrNode* previous;
    wgtrNode* parent;
    wgtrNode* first;
    wgtrNode* last;
    // Counted from the display root, which is 0, and written by measure; place and line_ends
    // choose the chart layout by it.
    uint16_t depth;
    void* data;
    // The block that holds the children, without the node's own box. It includes the gap between
    // the node and its children.
    uiViewRect subtree;
    // In canvas coordinates, the same ones that mouse positions and drawing use.
    uiViewRect box;
    uint16_t expanded;
    // False for a node at or below the display level; placing, painting and hit testing stop at
    // such a node and so skip its children too.
    bool measured;
};

namespace defkit::controls {
namespace {

// One press from button down to button up. The whole record is replaced at the press and emptied
// after the release notice.
struct Press {
    bool pressed;
    // A release counts only when it names this button.
    uint16_t button;
    // Copied into each notice that notify sends, so it has to be current before notify is called.
    uint16_t modifiers;
    // The node under the pointer at the press, or null for empty space; it stays the dragged node
    // while the pointer moves over others.
    wgtrNode* node;
    int16_t x, y;
    // Distance from the corner of the node's box to the pressed point, worked out at the first
    // motion that shows an outline.
    int16_t grab_x, grab_y;
    int16_t current_x, current_y;
    // True while an outline stands in the window, which means that drawing the stored box again
    // removes it.
    bool outline_shown;
    uiViewRect outline;
};

// The state of one view. Pointers to nodes in here and in press must be cleared in forget when the
// node is freed.
struct Tree {
    wgtrAttrs a;  // the attributes; the content size lives in contentwd and contentht
    Press press;
    wgtrNode* redraw;  // the node last drawn selected, to be drawn unselected
    // Either bar may be null; update_bar then does nothing, and scroll_into_view leaves that axis
    // alone.
    uiView* vertical_bar;
    uiView* horizontal_bar;
    uiView* view;
};

// Width and height of a node when no size callback is set, and the values the callback finds
// before it writes its own.
constexpr int16_t default_node_size = 20;
constexpr const char* selected_pattern = "gray25";
constexpr const char* solid_pattern = "solid";
constexpr uint16_t clear_function = uiFnStippleInverted;
constexpr uint16_t outline_function = uiFnEquivalent;
// The attribute bits that make apply measure and place the whole tree again.
constexpr uint32_t refresh_bits = 0x37BF;
// View attributes the tree keeps for itself: forced at creation and masked out of set and unset,
// because scrolling works by moving the canvas.
constexpr uint32_t tree_owned_bits = uiVwClearDamage | uiVwCanvasMovable | uiVwCanvas;

uiView* create_method(yvContext*, uiViewClass*, uiView*, const uiViewAttrs*, void*, uint16_t);
uiStatus set_method(yvContext*, uiView*, void*, const uiViewAttrs*);
uiStatus unset_method(yvContext*, uiViewAttrs*);
uiStatus event_method(yvContext*, uiView*, void*, uiEvent*);

const ClassSpec tree_class{
    .name = "tree",
    .methods = uiVcCreate | uiVcSet | uiVcUnset | uiVcEvent | uiVcScrolling | uiVcContainment,
    .create = create_method,
    .set = set_method,
    .unset = unset_method,
    .event = event_method,
    .scrolls_horizontally = 1,
    .scrolls_vertically = 1,
    .containment = 2,
};

// Gives null when the view holds no tree instance; the exported calls test for that before they
// touch anything.
Tree* tree_of(yvContext* context, uiView* view) {
    return instance_of<Tree>(context, view, tree_class);
}

// One pixel more on each side: {10, 20, 50, 20} becomes {9, 19, 52, 22}. Culling, clearing and
// damage share this margin, so they agree on what belongs to a node.
uiViewRect grown(const uiViewRect& r) {
    return {static_cast<int16_t>(r.x - 1), static_cast<int16_t>(r.y - 1), static_cast<int16_t>(r.width + 2),
            static_cast<int16_t>(r.height + 2)};
}

// The right and bottom edges lie outside: a box at x 10 with width 20 holds 10 to 29. Boxes that
// touch therefore do not both claim a point.
bool contains(const uiViewRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// The display root may be null, for instance after its node was destroyed; the real root then
// stands in. The result is null for an empty tree.
wgtrNode* display_root(const Tree& t) {
    return t.a.displayroot ? t.a.displayroot : t.a.root;
}

/// The record handed to the callbacks: direction, root alignment and inverted filled.
wgtrAttrs callback_record(const Tree& t) {
    wgtrAttrs r{};
    // The mask names the three fields that hold values; the rest of the record is zero, so a
    // callback cannot read spacing or selection from it.
    r.mask = wgtrDirection | wgtrRootAlign | wgtrInverted;
    r.direction = t.a.direction;
    r.rootalign = t.a.rootalign;
    r.inverted = t.a.inverted;
    return r;
}

// ---- measuring and placing

void measure(yvContext* context, Tree& t, wgtrNode* node, uint16_t depth, int& total_w, int& total_h) {
    // Computes the size of a node's box and children's block and returns the extent of both
    // together. With spacing 10 by 20 and 20 by 20 nodes, a downward root with two leaves gets a
    // block of 50 by 40 and a total of 50 by 60.
    total_w = total_h = 0;
    node->depth = depth;
    // Level -1 means no limit; level 2 shows depths 0 and 1. A node cut off here returns totals of
    // zero.
    node->measured = !(t.a.displaylevel != -1 && depth >= t.a.displaylevel);
    if (!node->measured) return;
    wgtrAttrs record = callback_record(t);
    int16_t w = default_node_size, h = default_node_size;
    // The callback takes the depth as one byte, so deeper nodes all report 255 instead of wrapping
    // round to 0.
    if (t.a.size) t.a.size(context, t.view, node, &record, static_cast<uint8_t>(std::min<int>(depth, 255)), &w, &h);
    node->box.width = w;
    node->box.height = h;
    const int hs = t.a.hspacing, vs = t.a.vspacing, dir = t.a.direction;
    // True when the children stand next to each other in a row; in the chart this holds for the
    // root's children only, and deeper levels are stacked.
    const bool rows = dir == wgtrDown || (dir == wgtrChart && depth == 0);
    int sw = 0, sh = 0;
    bool any = false;
    // A collapsed node is treated as a leaf, and its children are not measured.
    for (wgtrNode* child = node->expanded ? node->first : nullptr; child; child = child->next) {
        int cw = 0, ch = 0;
        measure(context, t, child, static_cast<uint16_t>(depth + 1), cw, ch);
        // A child beyond the display level must add neither size nor spacing.
        if (!child->measured) continue;
        any = true;
        // Each child brings one gap with it; the correction after the loop settles the surplus one
        // and adds the gap towards the parent.
        if (rows) {
            sw += hs + cw;
            sh = std::max(sh, ch);
        } else {
            sh += vs + ch;
            sw = std::max(sw, cw);
        }
    }
    if (any) {
        // Two children 20 wide with spacing 10 add up to 60, and taking one gap off leaves 50. The
        // vertical gap added here is the one between the node and its row.
        if (rows) {
            sw -= hs;
            sh += vs;
        } else if (!(dir == wgtrChart && depth == 1)) {
            sh -= vs;
            sw += hs;
        }
    }
    node->subtree.width = static_cast<int16_t>(sw);
    node->subtree.height = static_cast<int16_t>(sh);
    // Where the children's block stands to the right or left of the node, widths add up and the
    // larger height counts; where it stands above or below, the reverse.
    const bool beside = dir == wgtrRight || (dir == wgtrChart && depth >= 2);
    if (beside) {
        total_w = w + sw;
        total_h = std::max<int>(h, sh);
    } else {
        total_w = std::max<int>(w, sw);
        total_h = h + sh;
    }
}

// Puts a node and its children into the given rectangle. That rectangle includes the gap in front
// of the node, on the side towards its parent, so the sizes have to come from a measure run with
// the same attributes.
void place(Tree& t, wgtrNode* node, int x, int y, int width, int height) {
    if (!node->measured) return;
    const int hs = t.a.hspacing, vs = t.a.vspacing, nw = node->box.width, nh = node->box.height;
    const int depth = node->depth;
    // Places a size within a room: 2 centres, 3 goes to the far end, any other value to the start.
    // For start 10, room 50 and size 20 that gives 25, 40 and 10.
    auto aligned = [&](int start, int room, int size) {
        if (t.a.rootalign == 2) return start + (room - size) / 2;
        if (t.a.rootalign == 3) return start + room - size;
        return start;
    };
    int nx = x, ny = y, sx = x, sy = y;
    switch (t.a.direction) {
        case wgtrRight:
            sy = y;
            // Inverted puts the node at the right end and its children from the left edge on. For
            // a root and one child, each 20 wide with spacing 10, x is 0 and the width 60: the
            // root lands at 40 and the child at 0 + 30 - 20 = 10, which leaves the gap of 10
            // between them.
            if (!t.a.inverted)
                nx = x + hs, sx = x + hs + nw;
            else
                nx = x + width - nw, sx = x;
            ny = aligned(y, height, nh);
            break;
        case wgtrChart:
            // The chart pays no heed to alignment or inversion. Depths 0 and 1 have their children
            // below, depth 2 has its gap above but its children to the right, and deeper nodes
            // have both gap and children running to the right.
            if (depth <= 1)
                nx = x, ny = y + vs, sx = x, sy = y + vs + nh;
            else if (depth == 2)
                nx = x, ny = y + vs, sx = x + nw, sy = y + vs;
            else
                nx = x + hs, ny = y, sx = x + hs + nw, sy = y;
            break;
        default:
            sx = x;
            // The usual order is gap, node, children; inverted, the node sits at the bottom of the
            // rectangle and the children fill it from the top.
            if (!t.a.inverted)
                ny = y + vs, sy = ny + nh;
            else
                ny = y + height - nh, sy = y;
            nx = aligned(x, width, nw);
            break;
    }
    node->box.x = static_cast<int16_t>(nx);
    node->box.y = static_cast<int16_t>(ny);
    node->subtree.x = static_cast<int16_t>(sx);
    node->subtree.y = static_cast<int16_t>(sy);
    // The positions of nodes below a collapsed one are left as they were.
    if (!node->expanded) return;
    const bool rows = t.a.direction == wgtrDown || (t.a.direction == wgtrChart && depth == 0);
    int cx = node->subtree.x, cy = node->subtree.y;
    if (t.a.direction == wgtrChart && depth == 1) cx = node->box.x;
    for (wgtrNode* child = node->first; child; child = child->next) {
        // A skipped child must not move the running position, just as measure gave it no room.
        if (!child->measured) continue;
        if (rows) {
            // Yields the same width that measure added up for this child, since in a row each
            // child has its own children below it. The running position therefore ends exactly at
            // the edge of the block.
            const int cw = std::max<int>(child->subtree.width, child->box.width);
            // The child gets the full height of the block, not just its own, so that siblings line
            // up on the side of the parent even when inverted.
            place(t, child, cx, node->subtree.y, cw, node->subtree.height);
            cx += cw + hs;
        } else {
            // The counterpart for stacked children, whose own children stand beside them, so the
            // larger height is the one measure used.
            const int ch = std::max<int>(child->subtree.height, child->box.height);
            place(t, child, cx, cy, node->subtree.width, ch);
            cy += ch + vs;
        }
    }
}

// ---- scroll bars and scrolling

struct Axes {
    // The inner size of the view and the canvas point at its top left corner.
    int inner_w = 0, inner_h = 0, origin_x = 0, origin_y = 0;
};

// The canvas position moves against the scroll offset, hence the changed sign: a canvas at -30
// means the view is scrolled by 30.
Axes axes(yvContext* context, uiView* view) {
    uiViewAttrs a{};
    a.mask = uiVwInnerSize | uiVwCanvas;
    _UIVRG(context, view, &a);
    return {a.innerwd, a.innerht, -a.canvasx, -a.canvasy};
}

// What can be scrolled over is the laid out content plus both margins; a content width of 50 with
// margins of 10 gives 70. The sum is an int, so it may exceed what a 16-bit coordinate holds.
int content_length_x(const Tree& t) {
    return t.a.topleftx + t.a.botrightx + t.a.contentwd;
}
int content_length_y(const Tree& t) {
    return t.a.toplefty + t.a.botrighty + t.a.contentht;
}

// Brings one scroll bar in line with the view. For an inner size of 100, content of 250 and an
// offset of 180, the range is 0 to 250, the thumb 100 and the value 150.
uiStatus update_bar(yvContext* context, uiView* bar, int inner, int content, int offset, int16_t increment) {
    // A view without this bar is a normal case, not a failure.
    if (!bar) return uiOk;
    uiScrollValues values{};
    values.mask = uiSvValue | uiSvThumbSize | uiSvRange | uiSvLineIncrement | uiSvPageIncrement;
    // Content that just fits needs no scrolling, so the bar is disabled and its value goes to 0.
    const bool enabled = inner < content;
    values.value = static_cast<int16_t>(enabled ? offset : 0);
    // Scroll values are 16 bits wide, so larger contents are capped instead of turning negative.
    values.maximum = static_cast<int16_t>(std::min(enabled ? content : inner, 0x7FFF));
    values.thumbsize = values.pageincrement = static_cast<int16_t>(std::min(inner, 0x7FFF));
    values.minimum = 0;
    values.lineincrement = increment;
    // The value marks the start of the thumb, so it can reach at most the maximum less the thumb
    // size.
    values.value = static_cast<int16_t>(std::min<int>(values.value, std::max(values.maximum - values.thumbsize, 0)));
    uiViewAttrs state{};
    state.mask = uiVwEnabled;
    state.enabled = enabled ? 1 : 0;
    if (uiStatus code = _UIVWS(context, bar, &state)) return code;
    const uiStatus answer = _UIVWSRS(context, bar, &values);
    // A bar that leaves the request unanswered does not count as an error; other codes go back to
    // the caller.
    return answer == uiRequestUnanswered ? uiOk : answer;
}

uiStatus update_scroll_bars(yvContext* context, const Tree& t) {
    Axes now = axes(context, t.view);
    // A failure at the vertical bar returns at once and leaves the horizontal one as it was.
    if (uiStatus code =
            update_bar(context, t.vertical_bar, now.inner_h, content_length_y(t), now.origin_y, t.a.vsbincrement))
        return code;
    return update_bar(context, t.horizontal_bar, now.inner_w, content_length_x(t), now.origin_x, t.a.hsbincrement);
}

// Moves the canvas and nothing else; callers that scroll on their own account have to update the
// bars afterwards.
void set_origin(yvContext* context, uiView* view, int x, int y) {
    uiViewAttrs a{};
    a.mask = uiVwCanvas;
    a.canvasx = static_cast<int16_t>(-x);
    a.canvasy = static_cast<int16_t>(-y);
    _UIVRS(context, view, &a, nullptr);
}

/// One axis of scrolling a box into view: the new offset.
int into_view(int start, int end, int offset, int visible, int content, int spacing) {
    // The start edge is tested first. With start 40, offset 60 and spacing 10 the view goes to 35,
    // so half a gap stays visible before the box.
    if (start < offset && offset > 0) return std::max(start - spacing / 2, 0);
    // With end 230, offset 0, 100 visible and content 250 the new offset is 230 + 5 - 100 = 135.
    // The clamp keeps it from passing 150, where the content ends.
    if (end >= offset + visible && offset + visible < content)
        return std::clamp(end + spacing / 2 - visible, 0, std::max(content - visible, 0));
    return offset;
}

void scroll_into_view(yvContext* context, Tree& t, const uiViewRect& box) {
    Axes now = axes(context, t.view);
    int x = now.origin_x, y = now.origin_y;
    if (t.horizontal_bar) x = into_view(box.x, box.x + box.width, x, now.inner_w, content_length_x(t), t.a.hspacing);
    if (t.vertical_bar) y = into_view(box.y, box.y + box.height, y, now.inner_h, content_length_y(t), t.a.vspacing);
    // Nothing is sent when the box is already in view, which is the common case during a drag.
    if (x == now.origin_x && y == now.origin_y) return;
    set_origin(context, t.view, x, y);
    update_scroll_bars(context, t);
    _UIWSSY(context);
}

// Lays out the tree again from the display root and brings the damage and the scroll bars up to
// date. It is needed after changes to links, sizes or expansion, since boxes are not computed on
// demand.
uiStatus refresh(yvContext* context, Tree& t) {
    wgtrNode* root = display_root(t);
    int w = 0, h = 0;
    // An empty tree gets a content size of 0 by 0, and only the margins remain to scroll over.
    if (root) {
        measure(context, t, root, 0, w, h);
        int x = t.a.topleftx, y = t.a.toplefty, width = w, height = h;
        // place puts a gap in front of every node, the root included. Starting one gap early
        // cancels it: with a margin of 10 and vertical spacing of 20 the rectangle starts at -10
        // and the root lands at 10.
        if (t.a.direction == wgtrRight)
            x -= t.a.hspacing, width += t.a.hspacing;
        else
            y -= t.a.vspacing, height += t.a.vspacing;
        place(t, root, x, y, width, height);
    }
    // The stored content size is 16 bits wide, so it is capped at the largest positive value.
    t.a.contentwd = static_cast<int16_t>(std::min(w, 0x7FFF));
    t.a.contentht = static_cast<int16_t>(std::min(h, 0x7FFF));
    _UIVWAD(context, t.view, nullptr);
    // The bars come last because their range depends on the content size just stored.
    return update_scroll_bars(context, t);
}

void resize(yvContext* context, Tree& t) {
    Axes now = axes(context, t.view);
    // Keeps the view from looking past the end after it has grown. With content 200, offset 150
    // and 100 visible only 50 would be filled, so the offset drops to 100; content smaller than
    // the view goes back to 0.
    auto fit = [](int offset, int visible, int content) {
        if (content < visible) return 0;
        if (content - offset < visible) return content - visible;
        return offset;
    };
    set_origin(context, t.view, fit(now.origin_x, now.inner_w, content_length_x(t)),
               fit(now.origin_y, now.inner_h, content_length_y(t)));
    _UIVWAD(context, t.view, nullptr);
    update_scroll_bars(context, t);
}

// ---- drawing

void draw_node(yvContext* context, Tree& t, wgtrNode* node, bool highlighted) {
    wgtrAttrs record = callback_record(t);
    if (t.a.draw) t.a.draw(context, t.view, node, &node->box, &record, highlighted ? 1 : 0, 0);
    // The line to the parent is drawn with the child, so redrawing a single node restores its own
    // line but not the lines to its children.
    if (node->parent && node->parent->measured && t.a.line)
        t.a.line(context, t.view, node, &node->parent->box, &node->box, &record);
}

// Tells whether a node is shown selected: it is the selected node or, with recursive highlighting,
// lies somewhere below it.
bool highlighted(const Tree& t, const wgtrNode* node) {
    if (node == t.a.selected) return true;
    if (!t.a.hlrecursive) return false;
    for (const wgtrNode* up = node->parent; up; up = up->parent)
        if (up == t.a.selected) return true;
    return false;
}

void expose(yvContext* context, Tree& t, wgtrNode* node, const uiViewRect& area) {
    // A node beyond the display level ends the walk, since neither it nor its children have
    // current boxes.
    if (!node || !node->measured) return;
    uiViewRect meet{};
    const uiViewRect around = grown(node->box);
    // The grown box is tested, so damage that only touches the one-pixel rim still redraws the
    // node.
    if (_UIRTX(&meet, &around, &area)) draw_node(context, t, node, highlighted(t, node));
    if (!node->expanded) return;
    // the lines to the children run between the node and the children's block
    uiViewRect reach{};
    _UIRTUN(&reach, &node->subtree, &node->box);
    // Prunes the whole branch at once when neither the node nor its block meets the damaged area,
    // which keeps small exposes cheap in large trees.
    if (!_UIRTX(&meet, &reach, &area)) return;
    for (wgtrNode* child = node->first; child; child = child->next) expose(context, t, child, area);
}

/// Redraws a node in place between paint events: its box cleared, then drawn.
void redraw_node(yvContext* context, Tree& t, wgtrNode* node, bool selected) {
    if (!node || !node->measured) return;
    uiString solid{solid_pattern, uiLengthMeasured, uiCharsetDefault};
    uiGcAttrs fill{};
    fill.mask = uiGcPattern | uiGcFunction;
    fill.pattern = solid;
    fill.function = clear_function;
    _UIGRS(context, &fill);
    // The node is cleared with the same rim of one pixel that damage_node uses.
    uiViewRect r = grown(node->box);
    uiRect area{r.x, r.y, r.width, r.height};
    _UIOFRT(context, &area);
    uiGcAttrs plain{};
    plain.mask = uiGcPattern | uiGcFunction;
    plain.function = uiFnCopy;
    // The clearing function has to be undone before the callback draws, or the node would be drawn
    // with it as well.
    _UIGRS(context, &plain);
    draw_node(context, t, node, selected);
}

void draw_selection_change(yvContext* context, Tree& t) {
    // When drawing cannot begin, redraw stays set, so a later draw event can still take the old
    // highlight away.
    if (_UIVWDB(context, t.view) != uiOk) return;
    // The old node goes first. If the selection moved away and came back before this event, both
    // pointers name the same node, and this order leaves it highlighted.
    if (t.redraw) redraw_node(context, t, t.redraw, false);
    if (t.a.selected) redraw_node(context, t, t.a.selected, true);
    t.redraw = nullptr;
    _UIVWDE(context);
}

void damage_node(yvContext* context, const Tree& t, const wgtrNode* node, bool node_only) {
    // Null is allowed because select_node passes the old and the new selection without testing
    // them.
    if (!node) return;
    uiViewRect box = grown(node->box);
    _UIVWAD(context, t.view, &box);
    if (!node_only) {
        uiViewRect subtree = grown(node->subtree);
        _UIVWAD(context, t.view, &subtree);
    }
}

// Changes the selection and arranges for the redraw, but sends no notice; callers that want the
// application to know call notify themselves.
void select_node(yvContext* context, Tree& t, wgtrNode* node, bool synchronise) {
    if (node == t.a.selected) return;
    // With recursive highlighting the look of whole branches changes, so both are damaged and left
    // to expose.
    if (t.a.hlrecursive) {
        damage_node(context, t, t.a.selected, false);
        damage_node(context, t, node, false);
        t.a.selected = node;
    } else {
        // Only the first of several changes is remembered. Going from A to B to C before a draw
        // event, B has not been drawn highlighted, so A is the one to clear.
        if (!t.redraw) t.redraw = t.a.selected;
        t.a.selected = node;
        _UIVWUP(context, t.view);
    }
    if (synchronise) _UIWSSY(context);
}

// Looks up the node at a canvas point. A point in the gap between boxes gives null, and the
// children's block is tested before any child so that other branches are skipped.
wgtrNode* find(wgtrNode* node, int x, int y) {
    if (!node || !node->measured) return nullptr;
    if (contains(node->box, x, y)) return node;
    if (!node->expanded || !contains(node->subtree, x, y)) return nullptr;
    for (wgtrNode* child = node->first; child; child = child->next)
        if (wgtrNode* found = find(child, x, y)) return found;
    return nullptr;
}

// ---- nodes

void forget(Tree& t, wgtrNode* node) {
    // Drops each pointer the tree holds to a node that is about to be freed. A new node pointer in
    // Tree or Press needs its line here.
    if (t.a.selected == node) t.a.selected = nullptr;
    if (t.a.displayroot == node) t.a.displayroot = nullptr;
    if (t.redraw == node) t.redraw = nullptr;
    if (t.press.node == node) t.press.node = nullptr;
    if (t.a.root == node) t.a.root = nullptr;
}

// Frees the children before the node. It does not repair the links of the parent or siblings, so a
// node inside a tree has to go through unlink first.
void destroy_subtree(yvContext* context, Tree& t, wgtrNode* node) {
    for (wgtrNode* child = node->first; child;) {
        // Read before the call, because the child is freed by it.
        wgtrNode* next = child->next;
        destroy_subtree(context, t, child);
        child = next;
    }
    // The callback runs for each node, also when its data is null, and before the node's memory
    // goes.
    if (t.a.release) t.a.release(context, node->data);
    forget(t, node);
    _UIAPCFR(context, node);
}

// Takes a node out of its parent's list together with everything below it. A node without a parent
// has no siblings either, so there is nothing to do.
void unlink(wgtrNode* node) {
    wgtrNode* parent = node->parent;
    if (!parent) return;
    if (node->previous)
        node->previous->next = node->next;
    else
        parent->first = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        parent->last = node->previous;
    // The links must be null for a later attach, which writes only those its position needs; a
    // first child, for example, does not get its previous link set.
    node->parent = node->next = node->previous = nullptr;
}

// Links a node next to or under the reference. The node must not be linked anywhere at this point,
// as its old neighbours are not updated.
int attach(wgtrNode* reference, uint16_t position, wgtrNode* node) {
    if (!node || position > wgtrAfter) return wgFailed;
    // Without a reference the node stays loose; the application can make it the root through the
    // attributes.
    if (!reference) return wgOk;
    // Before and after need a parent whose list can take the new sibling, so the root cannot have
    // any.
    if ((position == wgtrBefore || position == wgtrAfter) && !reference->parent) return wgFailed;
    switch (position) {
        case wgtrFirstChild:
            node->parent = reference;
            node->next = reference->first;
            if (reference->first)
                reference->first->previous = node;
            else
                reference->last = node;
            reference->first = node;
            break;
        case wgtrLastChild:
            node->parent = reference;
            node->previous = reference->last;
            if (reference->last)
                reference->last->next = node;
            else
                reference->first = node;
            reference->last = node;
            break;
        case wgtrBefore:
            node->parent = reference->parent;
            node->next = reference;
            node->previous = reference->previous;
            if (reference->previous)
                reference->previous->next = node;
            else
                reference->parent->first = node;
            reference->previous = node;
            break;
        // Only the position after the reference is left here, because larger values were turned
        // away at the start.
        default:
            node->parent = reference->parent;
            node->previous = reference;
            node->next = reference->next;
            if (reference->next)
                reference->next->previous = node;
            else
                reference->parent->last = node;
            reference->next = node;
            break;
    }
    return wgOk;
}

// ---- notifications

void notify(yvContext* context, Tree& t, uint16_t op, wgtrNode* node, int x, int y) {
    // Wraps the notice in an event and sends it to the view's client. The node may be null, and
    // the modifiers are those of the current press.
    uiEvent event{};
    event.op = op;
    event.target = t.view;
    wgtrNotice notice{node, t.press.modifiers, static_cast<int16_t>(x), static_cast<int16_t>(y)};
    // The notice travels inside the event's own bytes, so it has to fit there and the receiver
    // must copy what it wants to keep.
    std::memcpy(event.data.bytes, &notice, sizeof notice);
    _UIVRCE(context, t.view, &event);
}

// ---- mouse and keys

uiViewRect outline_box(yvContext* context, const Tree& t) {
    // Callers make sure that a node is being dragged; the outline takes its size.
    const wgtrNode* node = t.press.node;
    Axes now = axes(context, t.view);
    // The outline may roam over the content or, when that is smaller, over the whole visible area.
    const int limit_w = std::max(content_length_x(t), now.inner_w),
              limit_h = std::max(content_length_y(t), now.inner_h);
    // Subtracting the grab offset keeps the outline under the pointer at the spot where it was
    // seized. A pointer at 5 with an offset of 8 gives -3, which is held at 0.
    int x = std::clamp(t.press.current_x - t.press.grab_x, 0, std::max(limit_w - node->box.width, 0));
    int y = std::clamp(t.press.current_y - t.press.grab_y, 0, std::max(limit_h - node->box.height, 0));
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), node->box.width, node->box.height};
}

// Shows or removes the outline, depending on whether it is already there. To remove it the box
// must be exactly the one it was drawn with, which is why the press record keeps it.
void draw_outline(yvContext* context, Tree& t, const uiViewRect& box) {
    if (_UIVWDB(context, t.view) != uiOk) return;
    uiGcAttrs before{};
    before.mask = uiGcFunction;
    _UIGRG(context, &before);
    _UIGRST(context, outline_function);
    wgtrAttrs record = callback_record(t);
    if (t.a.draw) t.a.draw(context, t.view, t.press.node, &box, &record, 0, 1);
    // A function of 0 is taken as none set, and copy is used in its place.
    _UIGRST(context, before.function ? before.function : uint16_t{uiFnCopy});
    _UIVWDE(context);
}

void pointer(yvContext* context, Tree& t, const uiEvent& event) {
    Press& p = t.press;
    switch (event.op) {
        case uiOpButtonPress: {
            _UIFST(context, t.view);
            // A second button pressed during a drag must not overwrite the record of the first.
            if (p.pressed) return;
            const int x = event.data.press.x, y = event.data.press.y;
            // Kept from before select_node, which overwrites the selection the later comparison
            // needs.
            wgtrNode* previous = t.a.selected;
            wgtrNode* node = find(display_root(t), x, y);
            // Filled in before any notice goes out, because notify takes the modifiers from it.
            p = Press{true,
                      event.data.press.button,
                      static_cast<uint16_t>(event.data.press.modifiers),
                      node,
                      static_cast<int16_t>(x),
                      static_cast<int16_t>(y),
                      0,
                      0,
                      static_cast<int16_t>(x),
                      static_cast<int16_t>(y),
                      false,
                      {}};
            select_node(context, t, node, true);
            notify(context, t, wgtrOpPressed, node, x, y);
            // A press on empty space clears the selection, and this notice then carries a null
            // node. Pressing the selected node again sends only the first notice.
            if (node != previous) notify(context, t, wgtrOpSelectionChanged, node, x, y);
            return;
        }
        case uiOpPointerMotion: {
            if (!p.pressed) return;
            // Dragging from empty space has nothing to outline.
            if (t.a.dragoutline && p.node) {
                // The old outline has to go before the position changes or the view scrolls, while
                // its box still matches what is in the window.
                if (p.outline_shown) {
                    draw_outline(context, t, p.outline);
                } else {
                    // For a node at x 40 pressed at x 48 the offset is 8. Nothing is erased on
                    // this first motion, since no outline is there yet.
                    p.grab_x = static_cast<int16_t>(p.x - p.node->box.x);
                    p.grab_y = static_cast<int16_t>(p.y - p.node->box.y);
                    p.outline_shown = true;
                }
                p.current_x = event.data.motion.x;
                p.current_y = event.data.motion.y;
                p.outline = outline_box(context, t);
                // Scrolls while no outline is in the window, so that no remains are moved along
                // with the image.
                scroll_into_view(context, t, p.outline);
                draw_outline(context, t, p.outline);
            } else {
                p.current_x = event.data.motion.x;
                p.current_y = event.data.motion.y;
            }
            // Reports the node now under the pointer, a possible drop target, and not the one
            // being dragged.
            notify(context, t, wgtrOpDragged, find(display_root(t), p.current_x, p.current_y), p.current_x,
                   p.current_y);
            return;
        }
        case uiOpButtonRelease: {
            if (!p.pressed || event.data.release.button != p.button) return;
            if (t.a.dragoutline && p.outline_shown) draw_outline(context, t, p.outline);
            p.current_x = event.data.release.x;
            p.current_y = event.data.release.y;
            notify(context, t, wgtrOpReleased, find(display_root(t), p.current_x, p.current_y), p.current_x,
                   p.current_y);
            // Cleared only after the notice, which still needs the modifiers.
            p = Press{};
            return;
        }
        default:
            return;
    }
}

// True when up and down lead to parent and child while left and right lead to siblings; false
// means the two pairs change places. In a chart this depends on how deep the node is.
bool vertical_rules(const Tree& t, const wgtrNode* q, uint16_t key) {
    if (t.a.direction == wgtrDown) return true;
    if (t.a.direction != wgtrChart) return false;
    const wgtrNode* root = t.a.root;
    if (q == root || q->parent == root) return true;
    // A first grandchild of the root hangs below its parent and has no sibling above, so for the
    // up key alone the parent is the way on.
    return q->parent && q->parent->parent == root && !q->previous && key == key_symbol::up;
}

void arrow_key(yvContext* context, Tree& t, uiEvent& event) {
    uint16_t key = _UIKYCTS(context, event.data.key.code);
    if (key != key_symbol::left && key != key_symbol::right && key != key_symbol::up && key != key_symbol::down) return;
    // Marked even when no node lies in that direction, so that event_method does not pass arrow
    // keys on to the client.
    uiSetKeyHandled(&event, 1);
    wgtrNode* q = t.a.selected;
    wgtrNode* target = nullptr;
    if (!q) {
        // With nothing selected, any arrow key starts at the root.
        target = t.a.root;
    } else {
        // Inverted, the children stand to the left of their parent. Swapping the keys makes the
        // left arrow lead to a child, as it looks on the screen.
        if (t.a.inverted && t.a.direction == wgtrRight) {
            if (key == key_symbol::left)
                key = key_symbol::right;
            else if (key == key_symbol::right)
                key = key_symbol::left;
        }
        if (t.a.inverted && t.a.direction == wgtrDown) {
            if (key == key_symbol::up)
                key = key_symbol::down;
            else if (key == key_symbol::down)
                key = key_symbol::up;
        }
        const bool vertical = vertical_rules(t, q, key);
        // The children of a collapsed node are not shown, so the keys must not lead to them.
        wgtrNode* child = q->expanded ? q->first : nullptr;
        switch (key) {
            case key_symbol::left:
                target = vertical ? q->previous : q->parent;
                break;
            case key_symbol::right:
                target = vertical ? q->next : child;
                break;
            case key_symbol::up:
                target = vertical ? q->parent : q->previous;
                break;
            default:
                target = vertical ? child : q->next;
                break;
        }
    }
    if (!target) return;
    // A selection by key carries no mouse modifiers, even when a button is held at the time.
    t.press.modifiers = 0;
    select_node(context, t, target, true);
    notify(context, t, wgtrOpSelectionChanged, target, 0, 0);
    scroll_into_view(context, t, target->box);
}

// ---- attributes

uint16_t apply(yvContext* context, Tree& t, const wgtrAttrs& a) {
    // Takes over the fields named in the mask, then updates the bars or the layout as needed. The
    // result is the code of the last update that ran, or wgOk when none was needed.
    const uint32_t m = a.mask;
    if (m & wgtrDirection) t.a.direction = a.direction;
    if (m & wgtrRootAlign) t.a.rootalign = a.rootalign;
    if (m & wgtrInverted) t.a.inverted = a.inverted;
    if (m & wgtrDisplayLevel) t.a.displaylevel = a.displaylevel;
    // A new root also becomes the display root. The next line comes later so that a display root
    // given in the same call wins; a null one falls back on the root.
    if (m & wgtrRoot) t.a.root = t.a.displayroot = a.root;
    if (m & wgtrDisplayRoot) t.a.displayroot = a.displayroot ? a.displayroot : t.a.root;
    if (m & wgtrHighlightRecursive) t.a.hlrecursive = a.hlrecursive;
    if (m & wgtrSizeCb) t.a.size = a.size;
    if (m & wgtrDrawCb) t.a.draw = a.draw;
    if (m & wgtrLineCb) t.a.line = a.line;
    if (m & wgtrReleaseCb) t.a.release = a.release;
    if (m & wgtrSpacing) t.a.hspacing = a.hspacing, t.a.vspacing = a.vspacing;
    if (m & wgtrTopLeft) t.a.topleftx = a.topleftx, t.a.toplefty = a.toplefty;
    if (m & wgtrBottomRight) t.a.botrightx = a.botrightx, t.a.botrighty = a.botrighty;
    if (m & wgtrDragOutline) t.a.dragoutline = a.dragoutline;
    if (m & wgtrScrollIncrements) t.a.hsbincrement = a.hsbincrement, t.a.vsbincrement = a.vsbincrement;
    // Comes after the highlighting mode, so that the change is drawn the way the new mode asks
    // for.
    if (m & wgtrSelected) select_node(context, t, a.selected, false);
    uint16_t code = wgOk;
    if (m & wgtrScrollIncrements) code = static_cast<uint16_t>(update_scroll_bars(context, t));
    if (m & refresh_bits) code = static_cast<uint16_t>(refresh(context, t));
    return code;
}

/// Fills exactly the fields the mask asks for.
void fill(const Tree& t, wgtrAttrs& a) {
    const uint32_t m = a.mask;
    if (m & wgtrDirection) a.direction = t.a.direction;
    if (m & wgtrRootAlign) a.rootalign = t.a.rootalign;
    if (m & wgtrInverted) a.inverted = t.a.inverted;
    if (m & wgtrDisplayLevel) a.displaylevel = t.a.displaylevel;
    if (m & wgtrRoot) a.root = t.a.root;
    if (m & wgtrDisplayRoot) a.displayroot = t.a.displayroot;
    if (m & wgtrSelected) a.selected = t.a.selected;
    if (m & wgtrHighlightRecursive) a.hlrecursive = t.a.hlrecursive;
    if (m & wgtrSizeCb) a.size = t.a.size;
    if (m & wgtrDrawCb) a.draw = t.a.draw;
    if (m & wgtrLineCb) a.line = t.a.line;
    if (m & wgtrReleaseCb) a.release = t.a.release;
    if (m & wgtrSpacing) a.hspacing = t.a.hspacing, a.vspacing = t.a.vspacing;
    if (m & wgtrTopLeft) a.topleftx = t.a.topleftx, a.toplefty = t.a.toplefty;
    if (m & wgtrBottomRight) a.botrightx = t.a.botrightx, a.botrighty = t.a.botrighty;
    // Can be read but not set: apply has no branch for it, because refresh computes it.
    if (m & wgtrContentSize) a.contentwd = t.a.contentwd, a.contentht = t.a.contentht;
    if (m & wgtrDragOutline) a.dragoutline = t.a.dragoutline;
    if (m & wgtrScrollIncrements) a.hsbincrement = t.a.hsbincrement, a.vsbincrement = t.a.vsbincrement;
}

// ---- class methods

void release(yvContext* context, Tree& t) {
    // Nodes below the root, and roots the application never linked, are the application's; the root's tree is ours.
    if (t.a.root) destroy_subtree(context, t, t.a.root);
}

int setup(yvContext* context, uiView* view, Tree& t, wgtrAttrs* attributes, const uiViewAttrs* generic, uint16_t) {
    // Must come first, since apply and refresh reach the window through it.
    t.view = view;
    // The defaults go in before the caller's attributes, so a field left out of the mask keeps the
    // value set here.
    t.a.direction = wgtrDown;
    t.a.rootalign = 1;
    t.a.displaylevel = -1;
    t.a.size = nullptr;
    t.a.draw = _WGTRDND;
    t.a.line = _WGTRDLC;
    t.a.hspacing = 10;
    t.a.vspacing = 20;
    t.a.topleftx = t.a.toplefty = t.a.botrightx = t.a.botrighty = 10;
    t.a.dragoutline = 1;
    t.a.hsbincrement = t.a.vsbincrement = 5;
    if (attributes) apply(context, t, *attributes);  // its result does not fail the creation
    // Lays out even when no attributes were given, because the size computed next rests on the
    // content size.
    refresh(context, t);
    // Without a size from the caller the view fits its content: 50 by 60 with margins of 10 on
    // each side makes 70 by 80.
    if (!generic || !(generic->mask & (uiVwInnerSize | uiVwOuterSize))) {
        uiViewAttrs size{};
        size.mask = uiVwInnerSize;
        size.innerwd = static_cast<int16_t>(std::min(t.a.contentwd + t.a.topleftx + t.a.botrightx, 0x7FFF));
        size.innerht = static_cast<int16_t>(std::min(t.a.contentht + t.a.toplefty + t.a.botrighty, 0x7FFF));
        _UIVRS(context, view, &size, nullptr);
    }
    return wgOk;
}

uiView* create_method(yvContext* context, uiViewClass* view_class, uiView* parent, const uiViewAttrs* generic,
                      void* attributes, uint16_t kind) {
    // Works on a copy so that the caller's record keeps its mask. The canvas starts at the origin
    // and movable, whatever the caller asked for.
    static const uiViewAttrs none{};
    uiViewAttrs copy = generic ? *generic : none;
    copy.mask |= tree_owned_bits;
    copy.cleardamage = copy.canvasmovable = 1;
    copy.canvasx = copy.canvasy = 0;
    return create_view<Tree, wgtrAttrs>(context, view_class, parent, &copy, static_cast<wgtrAttrs*>(attributes), kind,
                                        setup, release);
}

// Passes on the generic attributes without those the tree owns, so a caller cannot undo the scroll
// position behind the scroll bars.
uiStatus set_method(yvContext* context, uiView* view, void* instance, const uiViewAttrs* generic) {
    uiViewAttrs copy = *generic;
    copy.mask &= ~tree_owned_bits;
    return _UIVRS(context, view, &copy, nullptr);
}

// Hides the same bits from the caller that set_method refuses to take.
uiStatus unset_method(yvContext* context, uiViewAttrs* attributes) {
    _UIVRU(context, attributes);
    attributes->mask &= ~tree_owned_bits;
    return uiOk;
}

uiStatus event_method(yvContext* context, uiView* view, void* instance, uiEvent* event) {
    auto* t = static_cast<Tree*>(instance);
    // Events that arrive without an instance are accepted and ignored.
    if (!t || !event) return uiOk;
    switch (event->op) {
        case uiOpViewDestroy:
            // The bars are detached while the instance still exists; pass_on then gets release to
            // free the nodes.
            detach_bar(context, t->vertical_bar);
            detach_bar(context, t->horizontal_bar);
            return pass_on(context, view, t, event, release);
        case uiOpViewActivated:
            _UIFST(context, view);
            return uiOk;
        case uiOpFocusIn:
            _UISETA(context, view);
            _UITGTA(context, view);
            _UIVRCE(context, view, event);
            return uiOk;
        case uiOpDraw:
            // Reached after select_node asked for an update; damage from recursive highlighting
            // goes through expose instead.
            draw_selection_change(context, *t);
            return uiOk;
        case uiOpKey:
            arrow_key(context, *t, *event);
            // Keys other than the four arrows are left to the client.
            if (!uiKeyHandled(event)) _UIVRCE(context, view, event);
            return uiOk;
        case uiOpResize:
            resize(context, *t);
            return uiOk;
        case uiOpGeometryRequest:
            if (auto* g = static_cast<uiViewGeometry*>(event->data.request.record)) {
                // A request with no positive width or height is answered with the content size.
                // The client gets the event afterwards and sees the answer already filled in.
                const int16_t w = g->width > 0 ? g->width : t->a.contentwd;
                const int16_t h = g->height > 0 ? g->height : t->a.contentht;
                g->answer[0] = g->answer[2] = w;
                g->answer[1] = g->answer[3] = h;
            }
            _UIVRCE(context, view, event);
            return uiOk;
        case uiOpButtonPress:
        case uiOpButtonRelease:
        case uiOpPointerMotion:
            // The client sees the raw mouse event before the tree selects or drags, so it gets
            // this event ahead of the notices that follow from it.
            _UIVRCE(context, view, event);
            pointer(context, *t, *event);
            return uiOk;
        case uiOpExpose: {
            uiViewRect area{event->data.expose.x, event->data.expose.y, event->data.expose.width,
                            event->data.expose.height};
            // The nodes are drawn first, so whatever the client draws on the same event lies on
            // top.
            expose(context, *t, display_root(*t), area);
            _UIVRCE(context, view, event);
            return uiOk;
        }
        case uiOpScrollNotice1:
            keep_scroll_bar(*event, t->horizontal_bar, t->vertical_bar);
            // Follows at once so that the bar gets a range and value that fit the present content.
            update_scroll_bars(context, *t);
            return uiOk;
        case uiOpScrollNotice2: {
            Axes now = axes(context, view);
            // The event speaks for one axis only, so the other keeps its present offset.
            if (event->data.scroll.horizontal)
                set_origin(context, view, event->data.scroll.value, now.origin_y);
            else
                set_origin(context, view, now.origin_x, event->data.scroll.value);
            return uiOk;
        }
        default:
            _UIVRCE(context, view, event);
            return uiOk;
    }
}

// ---- resources

constexpr Key<wgtrAttrs> tree_keys[] = {
    {"direction", NodeKind::U8, wgtrDirection, &wgtrAttrs::direction},
    {"rootalign", NodeKind::U8, wgtrRootAlign, &wgtrAttrs::rootalign},
    {"inverted", NodeKind::Bool, wgtrInverted, &wgtrAttrs::inverted},
    {"displaylevel", NodeKind::S8, wgtrDisplayLevel, &wgtrAttrs::displaylevel},
    {"hlrecurive", NodeKind::Bool, wgtrHighlightRecursive, &wgtrAttrs::hlrecursive},
    {"inspwd", NodeKind::PixelsH, wgtrSpacing, &wgtrAttrs::hspacing},
    {"inspht", NodeKind::PixelsV, wgtrSpacing, &wgtrAttrs::vspacing},
    {"topleftx", NodeKind::PixelsH, wgtrTopLeft, &wgtrAttrs::topleftx},
    {"toplefty", NodeKind::PixelsV, wgtrTopLeft, &wgtrAttrs::toplefty},
    {"botrightx", NodeKind::PixelsH, wgtrBottomRight, &wgtrAttrs::botrightx},
    {"botrighty", NodeKind::PixelsV, wgtrBottomRight, &wgtrAttrs::botrighty},
    {"xordrag", NodeKind::Bool, wgtrDragOutline, &wgtrAttrs::dragoutline},
    {"hsbincrement", NodeKind::U16, wgtrScrollIncrements, &wgtrAttrs::hsbincrement},
    {"vsbincrement", NodeKind::U16, wgtrScrollIncrements, &wgtrAttrs::vsbincrement},
};

/// A pair of keys counts only when both were read.
int check_pairs(yvContext* context, wgtrAttrs& a, kazNode* attrs) {
    struct Pair {
        const char* first;
        const char* second;
        uint32_t bit;
    };
    constexpr Pair pairs[] = {{"inspwd", "inspht", wgtrSpacing},
                              {"topleftx", "toplefty", wgtrTopLeft},
                              {"botrightx", "botrighty", wgtrBottomRight},
                              {"hsbincrement", "vsbincrement", wgtrScrollIncrements}};
    // Two keys share one mask bit, and apply copies both fields for it. When only inspwd is there,
    // the bit is dropped and both spacings keep their defaults.
    for (const Pair& p : pairs)
        if (_KAZNTY(context, attrs, p.first) != _KAZNTY(context, attrs, p.second) || !_KAZNTY(context, attrs, p.first))
            a.mask &= ~p.bit;
    return wgOk;
}

// Declared here because the table below needs them, and defined at the end since they call the
// exported functions.
uiView* create_for_load(yvContext* context, uiView* parent, uiViewAttrs* generic, wgtrAttrs* attributes);
uint16_t get_for_save(yvContext* context, uiView* view, wgtrAttrs* attributes);
void free_nothing(yvContext*, wgtrAttrs*) {}
uiViewClass* view_class(yvContext* context) {
    return find_or_create_class(context, tree_class);
}

// Describes the class to the shared load and save code: which keys exist, which bits are saved,
// and how a view is made and read. The exported resource functions all work through it.
const Family<wgtrAttrs> tree_family{
    .spec = tree_class,
    .view_class = view_class,
    .keys = tree_keys,
    .save_mask = 0x3708F,
    .create = create_for_load,
    .get = get_for_save,
    .free = free_nothing,
    .load_more = check_pairs,
};

}  // namespace
}  // namespace defkit::controls

using namespace defkit::controls;

DEFKIT_API uint16_t _WGTRSU(yvContext* context) {
    return start_up(context, tree_class);
}

DEFKIT_API uiViewClass* _WGTRVC(yvContext* context) {
    return view_class(context);
}

DEFKIT_API uiView* _WGTRC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgtrAttrs* attributes) {
    return create_in(context, _WGTRVC(context), parent, generic, attributes);
}

DEFKIT_API uint16_t _WGTRS(yvContext* context, uiView* view, wgtrAttrs* attributes) {
    Tree* t = tree_of(context, view);
    if (!t || !attributes) return wgFailed;
    return apply(context, *t, *attributes);
}

DEFKIT_API uint16_t _WGTRG(yvContext* context, uiView* view, wgtrAttrs* attributes) {
    Tree* t = tree_of(context, view);
    if (!t || !attributes) return wgFailed;
    fill(*t, *attributes);
    return wgOk;
}

// Empty because attribute records are filled with plain copies of numbers and pointers, so there
// is nothing to give back.
DEFKIT_API void _WGTRF(yvContext*, wgtrAttrs*) {}
DEFKIT_API void _WGTRU(yvContext*, wgtrAttrs*) {}

// Sends the selection notice on request without changing the selection; the node is passed on as
// given.
DEFKIT_API int _WGTRNO(yvContext* context, uiView* view, wgtrNode* node) {
    Tree* t = tree_of(context, view);
    if (!t) return wgFailed;
    notify(context, *t, wgtrOpSelectionChanged, node, 0, 0);
    return wgOk;
}

// To be called after a batch of node changes, so that the layout runs once and not for each node.
DEFKIT_API int _WGTRRF(yvContext* context, uiView* view) {
    Tree* t = tree_of(context, view);
    return t ? refresh(context, *t) : int{wgFailed};
}

// Gives the real root, even when a node further down is the display root.
DEFKIT_API wgtrNode* _WGTRGR(yvContext* context, uiView* view) {
    Tree* t = tree_of(context, view);
    return t ? t->a.root : nullptr;
}

DEFKIT_API wgtrNode* _WGTRNC(yvContext* context, uiView* view, wgtrNode* reference, uint16_t position,
                             const wgtrNodeAttrs* attributes) {
    if (!tree_of(context, view)) return nullptr;
    // The same conditions as in attach, tested before any memory is taken, so that linking cannot
    // fail with the new node in hand.
    if (reference &&
        (position > wgtrAfter || ((position == wgtrBefore || position == wgtrAfter) && !reference->parent)))
        return nullptr;
    void* memory = _UIAPCAL(context, sizeof(wgtrNode));
    if (!memory) return nullptr;
    std::memset(memory, 0, sizeof(wgtrNode));
    auto* node = new (memory) wgtrNode{};
    // Nodes start expanded unless the attributes say otherwise.
    node->expanded = 1;
    if (attributes && (attributes->mask & wgtrNodeData)) node->data = attributes->data;
    if (attributes && (attributes->mask & wgtrNodeExpanded)) node->expanded = attributes->expanded;
    attach(reference, position, node);
    return node;
}

// Puts a loose node into the tree, such as one made without a reference or detached earlier. It
// does not lay out the tree.
DEFKIT_API int _WGTRNAT(yvContext* context, uiView* view, wgtrNode* reference, uint16_t position, wgtrNode* node) {
    if (!tree_of(context, view) || !node || node == reference) return wgFailed;
    return attach(reference, position, node);
}

// Detaches a node with its children and keeps them alive for another attach. A null node counts as
// done; a root or loose node fails, as it has no parent to leave.
DEFKIT_API int _WGTRNDT(yvContext* context, uiView* view, wgtrNode* node) {
    if (!node) return wgOk;
    if (!tree_of(context, view) || !node->parent) return wgFailed;
    unlink(node);
    return wgOk;
}

DEFKIT_API void _WGTRND(yvContext* context, uiView* view, wgtrNode* node) {
    Tree* t = tree_of(context, view);
    if (!t || !node) return;
    unlink(node);
    destroy_subtree(context, *t, node);
    // When the display root was among the freed nodes, forget has cleared it, and the view goes
    // back to the real root. If that is gone too, both stay null.
    if (!t->a.displayroot) t->a.displayroot = t->a.root;
}

DEFKIT_API int _WGTRNSA(yvContext* context, uiView* view, wgtrNode* node, const wgtrNodeAttrs* attributes) {
    Tree* t = tree_of(context, view);
    if (!t || !node || !attributes) return wgFailed;
    if (attributes->mask & wgtrNodeData) node->data = attributes->data;
    // Expanding or collapsing moves other nodes, so the tree is laid out at once; new data alone
    // does not touch the layout.
    if (attributes->mask & wgtrNodeExpanded) {
        node->expanded = attributes->expanded;
        refresh(context, *t);
    }
    return wgOk;
}

DEFKIT_API int _WGTRNGA(yvContext* context, uiView* view, wgtrNode* node, wgtrNodeAttrs* attributes) {
    if (!tree_of(context, view) || !node || !attributes) return wgFailed;
    if (attributes->mask & wgtrNodeData) attributes->data = node->data;
    if (attributes->mask & wgtrNodeSubtree) attributes->subtree = node->subtree;
    if (attributes->mask & wgtrNodeBox) attributes->box = node->box;
    if (attributes->mask & wgtrNodeExpanded) attributes->expanded = node->expanded;
    return wgOk;
}

DEFKIT_API wgtrNode* _WGTRNGP(yvContext*, uiView*, wgtrNode* node) {
    return node ? node->parent : nullptr;
}

DEFKIT_API wgtrNode* _WGTRNGN(yvContext*, uiView*, wgtrNode* node, uint16_t relation) {
    if (!node) return nullptr;
    switch (relation) {
        case wgtrFirstChild:
            return node->first;
        case wgtrLastChild:
            return node->last;
        case wgtrPrevious:
            return node->previous;
        case wgtrNext:
            return node->next;
        default:
            return nullptr;
    }
}

DEFKIT_API void* _WGTRNGD(yvContext*, uiView*, wgtrNode* node) {
    return node ? node->data : nullptr;
}

// Selects without a notice, so an application can call it while handling one without starting
// another. Null clears the selection.
DEFKIT_API void _WGTRNS(yvContext* context, uiView* view, wgtrNode* node) {
    if (Tree* t = tree_of(context, view)) select_node(context, *t, node, false);
}

DEFKIT_API void _WGTRNAD(yvContext* context, uiView* view, wgtrNode* node, uint16_t node_only) {
    Tree* t = tree_of(context, view);
    if (!t || !node) return;
    damage_node(context, *t, node, node_only != 0);
    _UIWSSY(context);
}

DEFKIT_API wgtrNode* _WGTRFI(yvContext* context, uiView* view, uint32_t point) {
    Tree* t = tree_of(context, view);
    if (!t) return nullptr;
    // The point holds x in the low and y in the high half: 0x00320014 is x 20, y 50. The casts
    // keep the sign, so a half of 0xFFF6 reads as -10.
    return find(display_root(*t), static_cast<int16_t>(point & 0xFFFF), static_cast<int16_t>(point >> 16));
}

// The default look of a node: a frame, on a gray fill when highlighted. For the drag outline
// highlighted is 0, so just the frame is drawn and later removed.
DEFKIT_API int _WGTRDND(yvContext* context, uiView*, wgtrNode*, const uiViewRect* box, const wgtrAttrs*,
                        uint16_t highlighted, uint16_t) {
    if (!box) return wgFailed;
    uiRect r{box->x, box->y, box->width, box->height};
    if (highlighted) {
        uiGcAttrs saved{};
        saved.mask = uiGcPattern;
        _UIGRG(context, &saved);
        uiString gray{selected_pattern, uiLengthMeasured, uiCharsetDefault};
        _UIGRSP(context, &gray);
        _UIOFRT(context, &r);
        // The caller's pattern is put back before the saved copy is freed, because the call still
        // reads it.
        _UIGRSP(context, &saved.pattern);
        _UIGRF(context, &saved);
    }
    _UIORT(context, &r);
    return wgOk;
}

namespace {

struct Ends {
    int x1, y1, x2, y2;
};

/// Where the line from the parent's box to the node's box starts and ends, by the direction; false for none.
bool line_ends(const wgtrAttrs* a, const wgtrNode* node, const uiViewRect& p, const uiViewRect& n, Ends& e) {
    const int dir = a ? int{a->direction} : int{wgtrDown};
    // Has to match place, which ignores inversion in a chart; otherwise the line would start on
    // the wrong side.
    const bool inverted = a && a->inverted && dir != wgtrChart;
    if (dir == wgtrChart && node && (node->depth <= 2)) return false;  // the root's children and grandchildren
    if (dir == wgtrDown) {
        // From the middle of the parent's lower edge to the middle of the node's upper edge. A
        // parent at {25, 10, 20, 20} and a node at {10, 50, 20, 20} give (35, 30) to (20, 50);
        // inverted, the opposite edges are used.
        e = {p.x + p.width / 2, inverted ? p.y : p.y + p.height, n.x + n.width / 2, inverted ? n.y + n.height : n.y};
    } else {
        e = {inverted ? p.x : p.x + p.width, p.y + p.height / 2, inverted ? n.x + n.width : n.x, n.y + n.height / 2};
    }
    return true;
}

}  // namespace

// The default line callback: three strokes with right angles that bend halfway between the two
// boxes.
DEFKIT_API int _WGTRDLC(yvContext* context, uiView*, wgtrNode* node, const uiViewRect* parent_box,
                        const uiViewRect* node_box, const wgtrAttrs* attributes) {
    if (!parent_box || !node_box) return wgFailed;
    Ends e{};
    // Having no line to draw is a success, as with the upper levels of a chart.
    if (!line_ends(attributes, node, *parent_box, *node_box, e)) return wgOk;
    auto s = [](int v) { return static_cast<int16_t>(v); };
    uiPoint points[4];
    if (attributes && attributes->direction == wgtrDown) {
        // Ends at y 30 and 50 bend at 40, giving (35, 30), (35, 40), (20, 40), (20, 50). Taking
        // the smaller end plus half the distance works in either direction, so inverted trees need
        // no case of their own.
        const int middle = std::min(e.y1, e.y2) + std::abs(e.y2 - e.y1) / 2;
        points[0] = {s(e.x1), s(e.y1)};
        points[1] = {s(e.x1), s(middle)};
        points[2] = {s(e.x2), s(middle)};
        points[3] = {s(e.x2), s(e.y2)};
    } else {
        const int middle = std::min(e.x1, e.x2) + std::abs(e.x2 - e.x1) / 2;
        points[0] = {s(e.x1), s(e.y1)};
        points[1] = {s(middle), s(e.y1)};
        points[2] = {s(middle), s(e.y2)};
        points[3] = {s(e.x2), s(e.y2)};
    }
    _UIOPLN(context, points, 4);
    return wgOk;
}

// Draws one straight, slanting line between the same two ends. It has the signature of a line
// callback, so it can be set in place of the default.
DEFKIT_API int _WGTRDLS(yvContext* context, uiView*, wgtrNode* node, const uiViewRect* parent_box,
                        const uiViewRect* node_box, const wgtrAttrs* attributes) {
    if (!parent_box || !node_box) return wgFailed;
    Ends e{};
    if (!line_ends(attributes, node, *parent_box, *node_box, e)) return wgOk;
    _UIOLIN(context, static_cast<int16_t>(e.x1), static_cast<int16_t>(e.y1), static_cast<int16_t>(e.x2),
            static_cast<int16_t>(e.y2));
    return wgOk;
}

namespace defkit::controls {
namespace {
// Fits the exported creation call to the signature the family table expects.
uiView* create_for_load(yvContext* context, uiView* parent, uiViewAttrs* generic, wgtrAttrs* attributes) {
    return _WGTRC(context, parent, generic, attributes);
}
uint16_t get_for_save(yvContext* context, uiView* view, wgtrAttrs* attributes) {
    return _WGTRG(context, view, attributes);
}
}  // namespace
}  // namespace defkit::controls

DEFKIT_API int _WGTRRSV(yvContext* context, uiView* view, kazNode* node, const char* name) {
    return save_view(context, tree_family, view, node, name);
}

// Saves a bare attribute record without a view; the record is only read.
DEFKIT_API int _WGTRRSA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    return save_attrs(context, tree_family, *static_cast<const wgtrAttrs*>(attributes), node, name);
}

DEFKIT_API int _WGTRRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name) {
    return load_view(context, tree_family, view, parent, node, name);
}

DEFKIT_API int _WGTRRLA(yvContext* context, uiColormap*, void* attributes, kazNode* node, const char* name) {
    if (!attributes) return wgFailed;
    return load_attrs(context, tree_family, *static_cast<wgtrAttrs*>(attributes), node, name);
}

// Frees nothing, like _WGTRF, and reports success for any record.
DEFKIT_API int _WGTRRFA(yvContext* context, void* attributes) {
    _WGTRF(context, static_cast<wgtrAttrs*>(attributes));
    return 0;
}

DEFKIT_API int _WGTRRR(yvContext* context) {
    // The positions in this table decide what each function is used for, so the order must be
    // kept.
    const kazClassOps ops{0, _WGTRRSV, _WGTRRSA, _WGTRRLV, nullptr, _WGTRRLA, 0, nullptr};
    return register_family<tree_family>(context, ops);
}
