/* Custom controls: three control files that come with the host, each a shared object loaded when its first
 * control is made. A gauge and a dial (two models of one file) show a value that a click moves; a list built
 * on the standard list box takes its items through the "additem" method; a picture holder shows a picture
 * handed to it as BMP data. The control files lie in "controls" beside the folder of this program. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <segmem/segmem.h>
#include <vbxhost/vbxhost.h>
#include <viewkit/viewkit.h>

static char folder[4096];

static uiString text(const char* value) {
    return (uiString){value, -1, 0};
}

/* The control file `name` in the controls folder beside this program's folder. */
static const char* control_file(const char* name, char* buffer, size_t size) {
    snprintf(buffer, size, "%s/../controls/%s", folder, name);
    return buffer;
}

static uiView* host(yvContext* context, uiView* parent, const char* file, const char* model, int16_t x, int16_t y,
                    int16_t width, int16_t height) {
    char path[4200];
    uivbAttrs control = {0};
    control.mask = uivbFile | uivbClassName;
    control.file = text(control_file(file, path, sizeof path));
    control.class_name = text(model);
    uiViewAttrs place = {0};
    place.mask = uiVwPosition | (width ? uiVwInnerSize : 0);
    place.x = x, place.y = y, place.innerwd = width, place.innerht = height;
    uiView* view = _UIVBC(context, parent, &place, &control);
    if (view)
        _UIVWMP(context, view);
    else
        fprintf(stderr, "custom_controls: %s (%s) could not be hosted\n", file, model);
    return view;
}

static void add_item(yvContext* context, uiView* list, const char* item) {
    uiString method = text("additem");
    uiString arguments[2] = {text(item), text("-1")};
    _UIVBIM(context, list, &method, 2, arguments);
}

/* A 64 x 64 picture of colour bands, as a BMP file in a segmented buffer. */
static mmmmBuffer* band_picture(yvContext* context) {
    enum { side = 64, row = side * 3, size = 54 + row * side };
    static unsigned char bmp[size];
    memset(bmp, 0, sizeof bmp);
    bmp[0] = 'B', bmp[1] = 'M';
    bmp[2] = size & 0xFF, bmp[3] = (size >> 8) & 0xFF, bmp[4] = (size >> 16) & 0xFF;
    bmp[10] = 54, bmp[14] = 40, bmp[18] = side, bmp[22] = side, bmp[26] = 1, bmp[28] = 24;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            unsigned char* pixel = bmp + 54 + y * row + x * 3;
            pixel[0] = (unsigned char)(x * 4); /* blue grows to the right */
            pixel[1] = (unsigned char)(y * 4); /* green grows upwards */
            pixel[2] = (unsigned char)((x + y) % 32 < 16 ? 220 : 60);
        }
    mmmmBuffer* buffer = _MMMMSA(context, size, NULL);
    if (buffer) _MMMMSS(context, buffer, bmp, 0, size);
    return buffer;
}

static void on_window(yvContext* context, uiEvent* event, uintptr_t user_data) {
    (void)user_data;
    if (event->op == uiOpCloseRequest) _UIWSQU(context);
}

int main(int argc, char** argv) {
    (void)argc;
    snprintf(folder, sizeof folder, "%s", argv[0]);
    char* slash = strrchr(folder, '/');
    if (slash)
        *slash = '\0';
    else
        snprintf(folder, sizeof folder, ".");

    if (_SSUIAPST(1, 0, 1) != uiOk) return 1;
    yvContext* context = _SSYVCNC();
    uiWsAttrs ws = {0};
    ws.mask = uiWsTopLevelDocs;
    ws.top_level_documents = 1;
    if (_UIAPST(context, NULL) != uiOk || _UIWSST(context, &ws) != uiOk) return 1;

    uiWindowAttrs w = {0};
    w.mask = uiWnTitle | uiWnSize | uiWnCallback;
    w.title = text("Custom controls");
    w.wd = 420, w.ht = 250;
    w.callback = on_window;
    uiWindow* window = _UIWNC(context, &w);
    uiView* content = _UIWNGC(context, window);

    uiView* gauge = host(context, content, "gauge.VBX", "Gauge", 10, 10, 0, 0);
    uiView* dial = host(context, content, "gauge.VBX", "Dial", 120, 10, 0, 0);
    uiView* list = host(context, content, "itemlist.VBX", "ItemList", 230, 10, 170, 120);
    uiView* holder = host(context, content, "picture.VBX", "PictureHolder", 10, 130, 100, 100);
    if (!gauge || !dial || !list || !holder) return 1;

    add_item(context, list, "Gauge: click to set");
    add_item(context, list, "Dial: the same file");
    add_item(context, list, "Picture: BMP data");

    int16_t index = -1;
    uiString name = text("Picture");
    mmmmBuffer* picture = band_picture(context);
    if (picture && _UIVBPGI(context, holder, &name, &index) == uivbOk) {
        uint16_t indices[1] = {(uint16_t)index}, kinds[1] = {8};
        void* values[1] = {&picture};
        _UIVBPVS(context, holder, 1, indices, kinds, values);
    }

    _UIWNSH(context, window);
    _UIWSRU(context);
    _UIWSSH(context);
    /* The picture showed this buffer's image; with the controls gone it can go. */
    _MMMMSF(context, picture);
    _UIAPSH(context);
    _SSYVCND(context);
    return 0;
}
