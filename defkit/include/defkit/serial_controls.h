// The serialisers of the toolkit's controls beyond push buttons and labels, of views that host custom
// controls and of document-container views. Each class follows the pattern of serial.h: save view (SV), save
// attributes (SA), load view (LV), load attributes (LA) and free attributes (FR), with the kazClassOps
// signatures; a view is saved as node.name with "genattrs" and "attrs". Load view makes the view only after
// both records were read, leaves nothing behind when it fails, and sets the out view to null then. What LA
// allocates inside a record is freed by the class's FR (_KAZCFR for every text and array).
#pragma once

#include <defkit/serial.h>

// ---------------------------------------------------------------------------------------------------------------
// Field ("field", kazSerField) and text edit ("tedit", kazSerTextEdit). The caret position is saved and,
// when not negative, applied after loading, which gives the view the keyboard focus. A secure field never has
// its text or selection saved. A selection loads only when 0 <= fselect < lselect. The field's SV passes the
// generic serialiser's code on; the text edit's answers kazSerTextEdit instead.

DEFKIT_API int _KAZUFSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUFSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUFLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUFLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUFFR(yvContext* context, void* attributes);
DEFKIT_API int _KAZUHSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUHSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUHLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUHLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUHFR(yvContext* context, void* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Drawn view ("drawn", kazSerDrawn): the canvas size is saved as measures in the current unit. Its record owns
// nothing, so there is no free operation. A failed generic save answers kazSerDrawn.

DEFKIT_API int _KAZUDSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUDSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUDLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUDLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);

// ---------------------------------------------------------------------------------------------------------------
// Check box ("checkbox", kazSerCheckBox; a value saved as a flag by older files still loads) and radio button
// ("radio", kazSerRadio).

DEFKIT_API int _KAZUXSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUXSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUXLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUXLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUXFR(yvContext* context, void* attributes);
DEFKIT_API int _KAZURSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZURSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZURLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZURLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZURFR(yvContext* context, void* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Text list ("tlist", kazSerTextList) and pop list ("poplist", kazSerPopList). Items are saved as a count and
// a list of texts, a text list's selection as a count and a list of indexes; loading reads at most the count
// and sets the count to what the list held.

DEFKIT_API int _KAZUTSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUTSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUTLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUTLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUTFR(yvContext* context, void* attributes);
DEFKIT_API int _KAZUOSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUOSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUOLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUOLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUOFR(yvContext* context, void* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Tool bar ("toolbar", kazSerToolBar): its buttons are menu items, saved with the menu serialiser as the record
// "menu" inside "attrs"; icon size, label display and bevel width beside it. A tool bar without "attrs" does not
// load (kazSerToolBar).

DEFKIT_API int _KAZUQSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUQSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUQLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUQLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUQFR(yvContext* context, void* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Scroll bar ("scrollbar", kazSerScrollBar): the scrollee is saved by its resource name. Loading binds the bar to
// the view of that name in the parent's window (its content, then its scroll areas that hold views), or, when
// none is loaded yet, to the next view loaded under that name in this context. There is no free operation.
//
// Scroll box ("scrollbox", kazSerScrollBox): its content view is saved as the view record "content" beside
// "attrs", with its class name in "contentclass". A record without "content" loads the toolkit's default
// content. SA and LA use their colormap for the content's colours.

DEFKIT_API int _KAZUSSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUSSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUSLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUSLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUZSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUZSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUZLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUZLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUZFR(yvContext* context, void* attributes);

// ---------------------------------------------------------------------------------------------------------------
// Views of libraries that DEFKIT does not link. Their serialisers reach the library only when the application
// has loaded it: the custom-control host registers itself as the module "VBXHOST" of the window layer, the
// document-container library as "DOCCNTR", and each exports its entries under lower-case names. Nothing
// registers these classes: an application that uses them registers the operations with _KAZUCSS under the
// library's view-class name. SA, LA and FR work without the library. When the resource manager's last stop
// holds the last reference to a library, the library's view class is unregistered from the application first.

/// The custom-control host's attribute record of a hosted control, laid out as the host's own. Only the
/// control file name, the value-property index and the run mode are saved.
enum {
    kazVbFileName = 0x1,
    kazVbProperties = 0x2,
    kazVbEvents = 0x4,
    kazVbValueProperty = 0x8,
    kazVbClassName = 0x10,
    kazVbRunMode = 0x20,
};

typedef struct kazVbAttrs {
    uint32_t mask;
    uiString filename;  // "vbxname"
    uint16_t nproperties;
    void* properties;
    uint16_t nevents;
    void* events;
    uint16_t valprop;  // "valprop"
    uiString classname;
    uint16_t runmode;  // "isrunmode"
} kazVbAttrs;

/// Hosted control (kazSerCustomControl). SV fails without the host after "genattrs" was written; LV and LA
/// fail without "attrs", LV also without the host, and then make nothing.
DEFKIT_API int _KAZUUSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUUSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUULV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUULA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUUFR(yvContext* context, void* attributes);

/// One menu item of a document container.
enum { kazDcItemType = 0x1, kazDcItemId = 0x2, kazDcItemHidden = 0x4, kazDcItemEnabled = 0x8 };

typedef struct kazDcMenuItem {
    uint32_t mask;
    int16_t type;
    uint16_t id;
    uint16_t hidden;
    uint16_t enabled;
} kazDcMenuItem;

/// A document-container view's attribute record, filled and taken by the document-container library.
enum {
    kazDcLibraryOwn = 0x1,  // the library's own, never saved
    kazDcActivationStyle = 0x2,
    kazDcResizeStyle = 0x4,
    kazDcTenantTypes = 0x8,
    kazDcShowPopup = 0x10,
    kazDcMenuItems = 0x20,
    kazDcHostAppName = 0x40,
    kazDcClientDocName = 0x80,
    kazDcShowTenantType = 0x100,
    kazDcClasses = 0x200,
    kazDcDoInPlace = 0x400,
    kazDcDoInOut = 0x800,
    kazDcDeactivationStyle = 0x1000,
    kazDcInPlaceStyle = 0x2000,
    kazDcAspect = 0x4000,
};

typedef struct kazDcAttrs {
    uint32_t mask;
    uintptr_t library_own;
    uint16_t activationstyle;
    uint16_t resizestyle;
    uint16_t tenanttypes;
    uint16_t showpopup;
    uint16_t nmenuitems;
    kazDcMenuItem* menuitems;
    uiString hostappname;
    uiString clientdocname;
    uint16_t showtenanttype;
    uint16_t nclasses;
    uiString* classes;
    uint16_t doinplace;
    uint16_t doinout;
    uint16_t deactivationstyle;
    uint16_t inplacestyle;
    uint16_t aspect;
} kazDcAttrs;

/// The property record of a container object: its container views and its update title.
enum { kazDcPropLibraryOwn = 0x1, kazDcPropViews = 0x2, kazDcPropUpdateTitle = 0x4 };

typedef struct kazDcProps {
    uint32_t mask;
    uintptr_t library_own;
    uint16_t nviews;
    uiView** views;
    uiString updatetitle;
} kazDcProps;

/// The record of one embedded object (a tenant); its size is saved as measures.
enum {
    kazDcTenantType = 0x1,
    kazDcTenantClassName = 0x4,
    kazDcTenantFileName = 0x8,
    kazDcTenantAspect = 0x20,
    kazDcTenantReload = 0x80,
    kazDcTenantEditable = 0x100,
    kazDcTenantSize = 0x800,
};

typedef struct kazDcTenant {
    uint32_t mask;
    uint16_t tenanttype;
    uiString classname;
    uiString filename;
    uint16_t aspect;
    uint16_t reload;
    uint16_t editable;
    int16_t wd;
    int16_t ht;
} kazDcTenant;

/// Document-container view (kazSerDocument): as the hosted control, with the document-container library.
DEFKIT_API int _KAZUYSV(yvContext* context, uiView* view, kazNode* node, const char* name);
DEFKIT_API int _KAZUYSA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUYLV(yvContext* context, uiView** view, uiView* parent, kazNode* node, const char* name);
DEFKIT_API int _KAZUYLA(yvContext* context, uiColormap* colormap, void* attributes, kazNode* node, const char* name);
DEFKIT_API int _KAZUYFA(yvContext* context, void* attributes);

/// Writes a property record, each of its container views as a view record: 0 or kazSerDocument.
DEFKIT_API int _KAZUYSQ(yvContext* context, uiColormap* colormap, kazDcProps* properties, kazNode* node,
                        const char* name);
/// Asks the library for an object's property record and writes it: 0 or kazSerDocument.
DEFKIT_API int _KAZUYSP(yvContext* context, uintptr_t object, kazNode* node, const char* name);
/// Reads a property record, creating its container views (they belong to the caller; without the library
/// none is made): 0 or kazSerDocument. _KAZUYFP frees the record and leaves the views.
DEFKIT_API int _KAZUYLQ(yvContext* context, uiColormap* colormap, kazDcProps* properties, kazNode* node,
                        const char* name);
/// Reads a property record and has the library apply it to the object: 0 or kazSerDocument.
DEFKIT_API int _KAZUYLP(yvContext* context, uintptr_t object, uint32_t unused, kazNode* node, const char* name);
DEFKIT_API int _KAZUYFP(yvContext* context, kazDcProps* properties);

/// A tenant record: 0 or kazSerDocument. _KAZUYLT needs "attrs"; _KAZUYFT frees the texts it read.
DEFKIT_API int _KAZUYST(yvContext* context, uiColormap* colormap, kazDcTenant* tenant, kazNode* node, const char* name);
DEFKIT_API int _KAZUYLT(yvContext* context, uiColormap* colormap, kazDcTenant* tenant, kazNode* node, const char* name);
DEFKIT_API int _KAZUYFT(yvContext* context, kazDcTenant* tenant);
