// The tree (class "tree"): a view that lays out and draws a tree of nodes owned by the application, with
// children to the right, below, or as an organisation chart whose first level spreads sideways and whose deeper
// levels are indented lists. Nodes are sized, drawn and joined to their parents by callbacks (the defaults give
// outlined 20 by 20 boxes and connectors). The user selects with the mouse and the arrow keys and may drag a
// node, shown as an outline; the tree reports to the view's callback with wgtrNotice events. Nodes are never
// saved: a loaded tree has its layout attributes only. The family's shared rules are in <defkit/controls.h>.
#pragma once

#include <string.h>

#include <defkit/controls.h>

typedef struct wgtrNode wgtrNode;
typedef struct wgtrAttrs wgtrAttrs;

typedef int (*wgtrSizeCallback)(yvContext* context, uiView* tree, wgtrNode* node, const wgtrAttrs* attributes,
                                uint8_t depth, int16_t* width, int16_t* height);
/// Mode 1 while a node is dragged (drawn in not-xor, so that drawing twice erases).
typedef int (*wgtrDrawCallback)(yvContext* context, uiView* tree, wgtrNode* node, const uiViewRect* box,
                                const wgtrAttrs* attributes, uint16_t highlighted, uint16_t mode);
typedef int (*wgtrLineCallback)(yvContext* context, uiView* tree, wgtrNode* node, const uiViewRect* parent_box,
                                const uiViewRect* node_box, const wgtrAttrs* attributes);
typedef void (*wgtrReleaseCallback)(yvContext* context, void* data);

enum {
    wgtrDirection = 0x00001,
    wgtrRootAlign = 0x00002,
    wgtrInverted = 0x00004,
    wgtrDisplayLevel = 0x00008,
    wgtrRoot = 0x00010,
    wgtrDisplayRoot = 0x00020,
    wgtrSelected = 0x00040,
    wgtrHighlightRecursive = 0x00080,
    wgtrSizeCb = 0x00100,
    wgtrDrawCb = 0x00200,
    wgtrLineCb = 0x00400,
    wgtrReleaseCb = 0x00800,
    wgtrSpacing = 0x01000,
    wgtrTopLeft = 0x02000,
    wgtrBottomRight = 0x04000,
    wgtrContentSize = 0x08000,  // get only
    wgtrDragOutline = 0x10000,
    wgtrScrollIncrements = 0x20000,
};

enum { wgtrRight = 1, wgtrDown = 2, wgtrChart = 3 };

struct wgtrAttrs {
    uint32_t mask;
    uint8_t direction;    // 1 children to the right, 2 below (the default), 3 organisation chart
    uint8_t rootalign;    // across the stacking direction: 1 top or left (the default), 2 centred, 3 bottom or right
    uint16_t inverted;    // nonzero: the parent after its children
    int8_t displaylevel;  // levels shown; -1 all
    wgtrNode* root;
    wgtrNode* displayroot;
    wgtrNode* selected;
    uint16_t hlrecursive;  // 1: the selection highlights the whole subtree
    wgtrSizeCallback size;
    wgtrDrawCallback draw;
    wgtrLineCallback line;
    wgtrReleaseCallback release;
    int16_t hspacing, vspacing;  // 10 and 20
    int16_t topleftx, toplefty;
    int16_t botrightx, botrighty;
    int16_t contentwd, contentht;
    uint16_t dragoutline;  // default 1
    uint16_t hsbincrement, vsbincrement;
};

enum { wgtrNodeData = 0x01, wgtrNodeSubtree = 0x02, wgtrNodeBox = 0x04, wgtrNodeExpanded = 0x10 };

typedef struct wgtrNodeAttrs {
    uint32_t mask;
    void* data;
    uiViewRect subtree;  // get only: the block that holds the children
    uiViewRect box;      // get only
    uint16_t expanded;
} wgtrNodeAttrs;

/// Where a new node goes relative to a reference node (note that 2 is before and 3 after).
enum { wgtrFirstChild = 0, wgtrLastChild = 1, wgtrBefore = 2, wgtrAfter = 3 };
enum { wgtrPrevious = 2, wgtrNext = 3 };

/// The tree's client events; their data is a wgtrNotice (wgtrNoticeOf).
enum { wgtrOpPressed = 0x8006, wgtrOpDragged = 0x8007, wgtrOpReleased = 0x8008, wgtrOpSelectionChanged = 0x8009 };

typedef struct wgtrNotice {
    wgtrNode* node;  // may be null
    uint16_t modifiers;
    int16_t x, y;  // 0, 0 for the keyboard and _WGTRNO
} wgtrNotice;

static inline wgtrNotice wgtrNoticeOf(const uiEvent* event) {
    wgtrNotice notice;
    memcpy(&notice, event->data.bytes, sizeof notice);
    return notice;
}

DEFKIT_API uint16_t _WGTRSU(yvContext* context);
DEFKIT_API uiViewClass* _WGTRVC(yvContext* context);
DEFKIT_API uiView* _WGTRC(yvContext* context, uiView* parent, uiViewAttrs* generic, wgtrAttrs* attributes);
/// 0 or the scroll bars' code; layout attributes lay the tree out again.
DEFKIT_API uint16_t _WGTRS(yvContext* context, uiView* view, wgtrAttrs* attributes);
DEFKIT_API uint16_t _WGTRG(yvContext* context, uiView* view, wgtrAttrs* attributes);
/// Do nothing: the tree's record holds no copies.
DEFKIT_API void _WGTRF(yvContext* context, wgtrAttrs* attributes);
DEFKIT_API void _WGTRU(yvContext* context, wgtrAttrs* attributes);
/// Passes wgtrOpSelectionChanged for the node to the view's callback at once.
DEFKIT_API int _WGTRNO(yvContext* context, uiView* view, wgtrNode* node);
/// Lays the tree out and redraws it: 0 or a code.
DEFKIT_API int _WGTRRF(yvContext* context, uiView* view);
DEFKIT_API wgtrNode* _WGTRGR(yvContext* context, uiView* view);
/// A new node at a position relative to the reference (none: a root); null when memory fails or the position
/// cannot be used (2 or 3 at a node without a parent).
DEFKIT_API wgtrNode* _WGTRNC(yvContext* context, uiView* view, wgtrNode* reference, uint16_t position,
                             const wgtrNodeAttrs* attributes);
/// Links an unattached node in: 0, or 1 for a bad position or node.
DEFKIT_API int _WGTRNAT(yvContext* context, uiView* view, wgtrNode* reference, uint16_t position, wgtrNode* node);
/// Unlinks a node with its subtree: 0 (also for null); 1 for a node without a parent.
DEFKIT_API int _WGTRNDT(yvContext* context, uiView* view, wgtrNode* node);
/// Unlinks and destroys a node and its subtree, calling the release callback for each.
DEFKIT_API void _WGTRND(yvContext* context, uiView* view, wgtrNode* node);
DEFKIT_API int _WGTRNSA(yvContext* context, uiView* view, wgtrNode* node, const wgtrNodeAttrs* attributes);
DEFKIT_API int _WGTRNGA(yvContext* context, uiView* view, wgtrNode* node, wgtrNodeAttrs* attributes);
DEFKIT_API wgtrNode* _WGTRNGP(yvContext* context, uiView* view, wgtrNode* node);
DEFKIT_API wgtrNode* _WGTRNGN(yvContext* context, uiView* view, wgtrNode* node, uint16_t relation);
DEFKIT_API void* _WGTRNGD(yvContext* context, uiView* view, wgtrNode* node);
DEFKIT_API void _WGTRNS(yvContext* context, uiView* view, wgtrNode* node);
/// Redraws the node's box, and its subtree unless `node_only`.
DEFKIT_API void _WGTRNAD(yvContext* context, uiView* view, wgtrNode* node, uint16_t node_only);
/// The node at the point (x in the low, y in the high half), or null.
DEFKIT_API wgtrNode* _WGTRFI(yvContext* context, uiView* view, uint32_t point);
DEFKIT_API int _WGTRDND(yvContext* context, uiView* view, wgtrNode* node, const uiViewRect* box,
                        const wgtrAttrs* attributes, uint16_t highlighted, uint16_t mode);
DEFKIT_API int _WGTRDLC(yvContext* context, uiView* view, wgtrNode* node, const uiViewRect* parent_box,
                        const uiViewRect* node_box, const wgtrAttrs* attributes);
DEFKIT_API int _WGTRDLS(yvContext* context, uiView* view, wgtrNode* node, const uiViewRect* parent_box,
                        const uiViewRect* node_box, const wgtrAttrs* attributes);
DEFKIT_API int _WGTRRSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _WGTRRSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _WGTRRLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _WGTRRLA(yvContext* context, uiColormap* window, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _WGTRRFA(yvContext* context, void* attributes);
DEFKIT_API int _WGTRRR(yvContext* context);
