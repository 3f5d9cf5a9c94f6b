/* "PictureHolder": shows its Picture property scaled to its window, on its background colour when it has no
 * picture. The picture is the control's own: setting another releases the old one. */
#include <vbxhost/control.h>

#include <platform/window/c_calls.h>

/* Keeps a picture number and a stretch choice in the control's bytes, where the host stores them
   directly, and draws from them on each paint message. A property change therefore only has to
   invalidate the window. The bytes start zeroed, which means no picture and natural size. When the
   window is destroyed, the control gives up its hold on the picture before default handling runs. */
typedef struct Holder {
    HPIC picture;
    uint8_t stretch;
} Holder;

#define OWN (VB_PROP_STORE_DATA | VB_PROP_READ_DATA)

/* Each name ends with a NUL, and the literal's own closing NUL forms the empty name that ends the
   list. A further name also needs the maximum in stretch_property raised. */
static const char stretch_names[] =
    "0 - Natural size\0"
    "1 - Fill the window\0";
static VBPROPINFO picture_property = {
    "Picture", VB_TYPE_PICTURE | OWN | VB_PROP_NOTIFY_SET, offsetof(Holder, picture), 0, NULL, 0};
static VBPROPINFO stretch_property = {
    "Stretch", VB_TYPE_ENUM | OWN | VB_PROP_NOTIFY_SET, offsetof(Holder, stretch), 0, stretch_names, 1};

/* The order must match the properties list, whose indices the host uses as property numbers. */
enum { property_picture, property_stretch };
/* BackColor, Left, Top, Width and Height beside its own. */
static const VBLISTENTRY properties[] = {
    (VBLISTENTRY)&picture_property, (VBLISTENTRY)&stretch_property, -4, -6, -7, -8, -9, 0};
static const VBLISTENTRY events[] = {-1, 0};

static intptr_t holder_proc(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam);

static const VBMODEL model = {
    0, holder_proc, 0, sizeof(Holder), "PictureHolder", NULL, properties, events, property_picture, NULL, 0};

static const wlColour empty_colour = 0x00E0E0E0;

static void paint(const Holder* holder, VBHWND window) {
    wlPaint state;
    wlDC dc = wlBeginPaint(window, &state);
    if (!dc) return;
    wlRect client;
    wlGetClientRect(window, &client);
    wlFillRect(dc, &client, empty_colour);
    VBPIC picture;
    /* The order of the tests matters: the record's type is read only after VBGETPIC has filled it.
       Metafiles and icons leave just the background. */
    if (holder->picture && VBGETPIC(holder->picture, &picture) && picture.type == VB_PIC_BITMAP) {
        wlRect place = client;
        int32_t width = 0, height = 0;
        /* At natural size a 32 by 16 bitmap takes 32 by 16 pixels from the top left corner. If its
           size cannot be read, it fills the window as with Stretch 1. */
        if (!holder->stretch && wlBitmapSize(picture.u.bmp.bitmap, &width, &height)) {
            place.right = place.left + width;
            place.bottom = place.top + height;
        }
        wlDrawBitmap(dc, picture.u.bmp.bitmap, &place);
    }
    wlEndPaint(window, &state);
}

static intptr_t holder_proc(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam) {
    Holder* holder = (Holder*)VBDEREFCONTROL(control);
    switch (message) {
        case wlMsgPaint:
            paint(holder, window);
            return 0;
        case wlMsgLeftButtonDown:
            VBFIREEVENT(control, 0, NULL);
            return 0;
        case VB_MSG_PROPERTY_SET:
            VBINVALIDATERECT(control, NULL, 1);
            return 0;
        case wlMsgDestroy:
            /* The host releases a picture kept in the control's bytes only for its standard properties. */
            if (holder->picture) VBFREEPIC(holder->picture);
            /* Clearing the number keeps a later message from drawing or freeing a picture already
               given up. */
            holder->picture = 0;
            return VBDEFCONTROLPROC(control, window, message, wparam, lparam);
        default:
            return VBDEFCONTROLPROC(control, window, message, wparam, lparam);
    }
}

int VBINITCC(uint16_t version, int runtime) {
    (void)runtime;
    return version >= VB_HOST_VERSION && VBREGISTERMODEL(0, &model);
}
