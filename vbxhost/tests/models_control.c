/* A small control file for the host's tests: three models, and a log of its entry calls in the file named by
 * VBXTEST_LOG. VBXTEST_FAIL=1 makes VBINITCC fail after registering the first model. */
#include <vbxhost/control.h>

#include <platform/window/c_calls.h>

#include <stdio.h>
#include <stdlib.h>

static intptr_t control_proc(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam) {
    return VBDEFCONTROLPROC(control, window, message, wparam, lparam);
}

static const VBLISTENTRY no_entries[] = {0};

static void note(const char* what);

/* "Meter" saves one property itself; its save and load exercise the form file and log what it answered. */
static VBPROPINFO data_property = {"Data", VB_TYPE_LONG | VB_PROP_SAVED, 0, 0, NULL, 0};
static const VBLISTENTRY meter_properties[] = {(VBLISTENTRY)&data_property, 0};
static const uint16_t reading_types[] = {VB_PARAM_DOUBLE, VB_PARAM_STRING, VB_PARAM_INTEGER};
static VBEVENTINFO reading_event = {"Reading", 3, 7, reading_types, "Level As Double,Unit As String,Count As Integer",
                                    0};
static const VBLISTENTRY meter_events[] = {(VBLISTENTRY)&reading_event, -7, 0};

static void note_number(const char* what, long value) {
    char line[64];
    snprintf(line, sizeof line, "%s %ld", what, value);
    note(line);
}

static intptr_t meter_proc(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam) {
    HFORMFILE form = (HFORMFILE)lparam;
    unsigned char bytes[300];
    if (message == VB_MSG_SAVE_PROPERTY) {
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = (unsigned char)i;
        note_number("write", VBWRITEFORMFILE(form, bytes, sizeof bytes));
        note_number("seek far", VBSEEKFORMFILE(form, 1000));
        note_number("seek back", VBRELSEEKFORMFILE(form, -300));
        note_number("overwrite", VBWRITEFORMFILE(form, "abc", 3));
        return 0;
    }
    if (message == VB_MSG_LOAD_PROPERTY) {
        note_number("seek", VBSEEKFORMFILE(form, 296));
        note_number("read", VBREADFORMFILE(form, bytes, 10));
        note_number("last byte", bytes[3]);
        note_number("read at end", VBREADFORMFILE(form, bytes, 1));
        return 0;
    }
    return VBDEFCONTROLPROC(control, window, message, wparam, lparam);
}

/* "Painter" paints itself through the host: it notes the plain paint message and the one with a device context. */
static intptr_t painter_proc(HCTL control, VBHWND window, uint16_t message, uintptr_t wparam, intptr_t lparam) {
    if (message == wlMsgPaint) note("paint");
    if (message == VB_MSG_PAINT) note(wparam && lparam ? "paint with a device context" : "paint without one");
    return VBDEFCONTROLPROC(control, window, message, wparam, lparam);
}

/* "DialSmall" shows a palette bitmap in design mode: 2 x 2 pixels of pure red. */
static unsigned char palette_bmp[54 + 2 * 8];

static void make_palette_bmp(void) {
    unsigned char* b = palette_bmp;
    b[0] = 'B', b[1] = 'M', b[2] = sizeof palette_bmp, b[10] = 54, b[14] = 40, b[18] = 2, b[22] = 2, b[26] = 1;
    b[28] = 24;
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 2; ++x) b[54 + row * 8 + x * 3 + 2] = 0xFF;
}

static const VBMODEL models[] = {
    {0, control_proc, 0, 0, "Dial", NULL, no_entries, no_entries, 0, NULL, 0},
    {VB_MODEL_PALETTE_IN_DESIGN, control_proc, 0, 0, "DialSmall", NULL, no_entries, no_entries, 0, palette_bmp,
     sizeof palette_bmp},
    {0, meter_proc, 0, 0, "Meter", NULL, meter_properties, meter_events, 0, NULL, 0},
    {VB_MODEL_PAINTS_ITSELF, painter_proc, 0, 0, "Painter", NULL, no_entries, no_entries, 0, NULL, 0},
};

static void note(const char* what) {
    const char* log = getenv("VBXTEST_LOG");
    if (!log) return;
    FILE* out = fopen(log, "a");
    if (!out) return;
    fprintf(out, "%s\n", what);
    fclose(out);
}

int VBINITCC(uint16_t version, int runtime) {
    note(version == VB_HOST_VERSION && runtime == 1 ? "init" : "init with wrong arguments");
    make_palette_bmp();
    const char* fail = getenv("VBXTEST_FAIL");
    size_t count = fail && fail[0] == '1' ? 1 : sizeof models / sizeof models[0];
    for (size_t i = 0; i < count; ++i)
        if (!VBREGISTERMODEL(0, &models[i])) return 0;
    return count == sizeof models / sizeof models[0];
}

void VBTERMCC(void) { note("term"); }
