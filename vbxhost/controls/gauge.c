/* A painted gauge in three models: "Gauge" (a bar filling from the left), "VGauge" (a bar filling from the
 * bottom) and "Dial" (a needle over a round face). A click sets the value from where it lands and fires Click;
 * every change of the value fires Change with the new value. Value and BarColor are saved by the control
 * itself through the form file. */
#include <vbxhost/control.h>

#include <platform/window/c_calls.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

/* Three models share one control procedure, one block of control bytes and one paint routine, and
   differ only in the kind stored at creation. The host writes property values straight into those
   bytes and then sends VB_MSG_PROPERTY_SET, where the bounds and the value are brought back into
   order before the repaint. A press takes the other way in: its position becomes a value, Click
   fires, and a differing value is stored and announced through Change. Painting only reads the
   bytes, so whatever alters them must also invalidate the window. */
enum { kind_bar, kind_column, kind_dial };

/* The control's own bytes. */
typedef struct Gauge {
    /* The host reads and writes this field through its offset, so its width must stay that of
       VB_TYPE_INTEGER, 16 bits. The same width goes to the form file. */
    int16_t value;
    int16_t minimum;
    int16_t maximum;
    uint32_t bar_colour;
    uint8_t kind;
} Gauge;

/* With both flags the host moves values to and from the control's bytes itself, so the procedure
   needs no VB_MSG_GET_PROPERTY case. */
#define OWN (VB_PROP_STORE_DATA | VB_PROP_READ_DATA)

static VBPROPINFO value_property = {
    "Value", VB_TYPE_INTEGER | OWN | VB_PROP_SAVED | VB_PROP_NOTIFY_SET, offsetof(Gauge, value), 0, NULL, 0};
static VBPROPINFO minimum_property = {
    "Min", VB_TYPE_INTEGER | OWN | VB_PROP_NOTIFY_SET, offsetof(Gauge, minimum), 0, NULL, 0};
static VBPROPINFO maximum_property = {
    "Max", VB_TYPE_INTEGER | OWN | VB_PROP_NOTIFY_SET, offsetof(Gauge, maximum), 0, NULL, 0};
static VBPROPINFO colour_property = {
    "BarColor", VB_TYPE_COLOUR | OWN | VB_PROP_SAVED | VB_PROP_NOTIFY_SET, offsetof(Gauge, bar_colour), 0, NULL, 0};

/* The standard properties the gauge lists: Name, BackColor, Caption, Left, Top, Width, Height. */
#define STANDARD_NAME (-1)
#define STANDARD_BACKCOLOR (-4)
#define STANDARD_CAPTION (-13)
#define STANDARD_LEFT (-6)
#define STANDARD_TOP (-7)
#define STANDARD_WIDTH (-8)
#define STANDARD_HEIGHT (-9)
/* The same number as STANDARD_NAME does not clash, since properties and events stand in separate
   lists. */
#define STANDARD_CLICK (-1)

/* Indices into the properties list below. The host passes them in wparam, so both must keep the
   same order. */
enum { property_value, property_minimum, property_maximum, property_colour };

static const VBLISTENTRY properties[] = {(VBLISTENTRY)&value_property,
                                         (VBLISTENTRY)&minimum_property,
                                         (VBLISTENTRY)&maximum_property,
                                         (VBLISTENTRY)&colour_property,
                                         STANDARD_NAME,
                                         STANDARD_BACKCOLOR,
                                         STANDARD_CAPTION,
                                         STANDARD_LEFT,
                                         STANDARD_TOP,
                                         STANDARD_WIDTH,
                                         STANDARD_HEIGHT,
                                         0};

static const uint16_t change_parameters[] = {VB_PARAM_INTEGER};
static VBEVENTINFO change_event = {"Change", 1, 1, change_parameters, "Value As Integer", 0};

/* Positions in the events list, used as event numbers by VBFIREEVENT. Reordering one without the
   other would fire the wrong event. */
enum { event_click, event_change };
static const VBLISTENTRY events[] = {STANDARD_CLICK, (VBLISTENTRY)&change_event, 0};

static intptr_t gauge_proc(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam);

#define GAUGE_MODEL(name) \
    { 0, gauge_proc, 0, sizeof(Gauge), name, NULL, properties, events, property_value, NULL, 0 }

/* The order must match the kind enum, because creation derives the kind from a model's position
   here. The array is static since the host keeps pointers to its records. */
static const VBMODEL models[] = {GAUGE_MODEL("Gauge"), GAUGE_MODEL("VGauge"), GAUGE_MODEL("Dial")};

static const wlColour face_colour = 0x00F0F0F0;
static const wlColour frame_colour = 0x00404040;
static const wlColour text_colour = 0x00000000;
static const wlColour default_bar = 0x00C07830;

/* Answers 1 when the bounds are equal, which keeps the division in paint defined. The value then
   equals the minimum, so the share is 0. */
static int range_of(const Gauge* gauge) {
    return gauge->maximum > gauge->minimum ? gauge->maximum - gauge->minimum : 1;
}

/* Takes a long so that a sum beyond 16 bits is compared with the bounds before it is narrowed. */
static int16_t clamp_value(const Gauge* gauge, long value) {
    if (value < gauge->minimum) return gauge->minimum;
    if (value > gauge->maximum) return gauge->maximum;
    return (int16_t)value;
}

static void paint(Gauge* gauge, VBHWND window) {
    wlPaint paint_state;
    wlDC dc = wlBeginPaint(window, &paint_state);
    if (!dc) return;
    wlRect client;
    wlGetClientRect(window, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    /* The share filled, 0 to 1 while the value lies within its bounds: value 40 in 0..100 gives
       0.4. */
    const double share = (double)(gauge->value - gauge->minimum) / range_of(gauge);
    wlFillRect(dc, &client, face_colour);
    if (gauge->kind == kind_dial) {
        wlRect face = {2, 2, width - 2, height - 2};
        wlEllipse(dc, &face, 0x00FFFFFF, frame_colour);
        /* The needle sweeps from the lower left (minimum) over the top to the lower right (maximum). */
        const double pi = 3.14159265358979323846;
        /* Angles run counterclockwise from the right: share 0 gives 225 degrees, 0.5 gives 90
           (straight up) and 1 gives -45. */
        const double angle = pi * 1.25 - share * pi * 1.5;
        const int cx = width / 2, cy = height / 2;
        const double radius = (width < height ? width : height) / 2.0 - 6;
        /* The sine is subtracted because window y grows downwards. */
        wlLine(dc, cx, cy, cx + (int)(cos(angle) * radius), cy - (int)(sin(angle) * radius), gauge->bar_colour);
        wlRect hub = {cx - 3, cy - 3, cx + 4, cy + 4};
        wlEllipse(dc, &hub, gauge->bar_colour, gauge->bar_colour);
    } else {
        wlRect bar = client;
        /* Adding 0.5 before the cast rounds to the nearest pixel. At share 0.4 a bar 200 wide ends
           80 from the left, while a column 50 high starts at 30 and reaches down to the bottom. */
        if (gauge->kind == kind_bar)
            bar.right = client.left + (int)(share * width + 0.5);
        else
            bar.top = client.bottom - (int)(share * height + 0.5);
        wlFillRect(dc, &bar, gauge->bar_colour);
        wlFrameRect(dc, &client, frame_colour);
    }
    char label[16];
    snprintf(label, sizeof label, "%d%%", (int)(share * 100 + 0.5));
    wlRect text_place = client;
    if (gauge->kind == kind_dial) text_place.top = height * 2 / 3;
    wlDrawText(dc, label, &text_place, wlTextCentre | wlTextMiddle | wlTextOneLine, text_colour);
    wlEndPaint(window, &paint_state);
}

/* The value a click at (x, y) stands for. */
static int16_t value_at(const Gauge* gauge, VBHWND window, int x, int y) {
    wlRect client;
    wlGetClientRect(window, &client);
    const int width = client.right > 0 ? client.right : 1, height = client.bottom > 0 ? client.bottom : 1;
    /* Only the column measures upwards from the bottom; the dial, like the bar, goes by the
       horizontal position and not by the needle's angle. With bounds 0..100, x 50 in a width of
       200 gives 25, and y 20 in a height of 100 gives 80 on a column. */
    double share = gauge->kind == kind_column ? (double)(height - y) / height : (double)x / width;
    if (share < 0) share = 0;
    if (share > 1) share = 1;
    return clamp_value(gauge, gauge->minimum + (long)(share * range_of(gauge) + 0.5));
}

/* Expects the new value to be stored already. The event receives a pointer to a local copy, and
   without a window the repaint is skipped. */
static void value_changed(HCTL control, Gauge* gauge, VBHWND window) {
    int16_t value = gauge->value;
    void* parameters[] = {&value};
    VBFIREEVENT(control, event_change, parameters);
    if (window) VBINVALIDATERECT(control, NULL, 1);
}

static int16_t save_property(Gauge* gauge, uint16_t property, HFORMFILE form) {
    if (property == property_value) return VBWRITEFORMFILE(form, &gauge->value, sizeof gauge->value);
    if (property == property_colour) return VBWRITEFORMFILE(form, &gauge->bar_colour, sizeof gauge->bar_colour);
    return 0;
}

static int16_t load_property(HCTL control, Gauge* gauge, uint16_t property, HFORMFILE form) {
    if (property == property_value) {
        int16_t value;
        /* Reading into a local first leaves the field as it was when the read fails. */
        if (VBREADFORMFILE(form, &value, sizeof value) != 0) return -1;
        /* The stored number is held to the bounds in force at this moment. No Change is fired for
           a load. */
        gauge->value = clamp_value(gauge, value);
    } else if (property == property_colour) {
        uint32_t colour;
        if (VBREADFORMFILE(form, &colour, sizeof colour) != 0) return -1;
        /* Keeps the three colour bytes and drops the top one, whose bit 31 would mark a system
           colour. */
        gauge->bar_colour = colour & 0x00FFFFFF;
    }
    VBINVALIDATERECT(control, NULL, 1);
    return 0;
}

static intptr_t gauge_proc(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam) {
    Gauge* gauge = (Gauge*)VBDEREFCONTROL(control);
    switch (message) {
        case VB_MSG_CREATED: {
            const VBMODEL* model = VBGETCONTROLMODEL((uintptr_t)control);
            /* The host hands back the address registered in VBINITCC, so the subtraction gives the
               index: the "Dial" record gives 2, kind_dial. */
            gauge->kind = (uint8_t)(model - models);
            gauge->minimum = 0;
            gauge->maximum = 100;
            gauge->value = 40;
            gauge->bar_colour = default_bar;
            return 0;
        }
        case wlMsgPaint:
            paint(gauge, window);
            return 0;
        case wlMsgLeftButtonDown: {
            /* The casts to int16_t keep the sign of coordinates left of or above the window. */
            const int x = (int16_t)(lparam & 0xFFFF), y = (int16_t)((lparam >> 16) & 0xFFFF);
            const int16_t value = value_at(gauge, window, x, y);
            /* Click fires before the new value is stored, so a handler reading Value still sees
               the old one. */
            VBFIREEVENT(control, event_click, NULL);
            if (value != gauge->value) {
                gauge->value = value;
                value_changed(control, gauge, window);
            }
            return 0;
        }
        case VB_MSG_PROPERTY_SET:
            if (wparam == property_value || wparam == property_minimum || wparam == property_maximum) {
                /* The host has already stored the new number. Setting Min to 120 over a Max of 100
                   raises Max to 120, and the value follows to 120. Raising Max must come first, as
                   clamp_value relies on ordered bounds. */
                if (gauge->maximum < gauge->minimum) gauge->maximum = gauge->minimum;
                gauge->value = clamp_value(gauge, gauge->value);
                if (wparam == property_value) value_changed(control, gauge, window);
            }
            VBINVALIDATERECT(control, NULL, 1);
            return 0;
        case VB_MSG_SAVE_PROPERTY:
            return save_property(gauge, (uint16_t)wparam, (HFORMFILE)lparam);
        case VB_MSG_LOAD_PROPERTY:
            return load_property(control, gauge, (uint16_t)wparam, (HFORMFILE)lparam);
        default:
            return VBDEFCONTROLPROC(control, window, message, wparam, lparam);
    }
}

int VBINITCC(uint16_t version, int runtime) {
    (void)runtime;
    if (version < VB_HOST_VERSION) return 0;
    /* One refused model makes the whole call report failure. */
    for (size_t i = 0; i < sizeof models / sizeof models[0]; ++i)
        if (!VBREGISTERMODEL(0, &models[i])) return 0;
    return 1;
}

void VBTERMCC(void) {}
