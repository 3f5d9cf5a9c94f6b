// Coordinate units: the context's current unit kind, the device factors, and the measures that every
// serialiser saves and loads coordinates through.
#include "internal.h"
#include "unit_math.h"

namespace defkit::serial {
namespace {

uiFont* fixed_pitch_font(yvContext* context) {
    uiString face{};
    if (_UISFMFF(context, nullptr, 0, &face) != uiOk || !face.text) return nullptr;
    uiFontSpec spec{};
    spec.mask = uiFnFace;
    spec.face = face;
    uiFont* font = _UIFNLK(context, &spec);
    _UIAPCFR(context, const_cast<char*>(face.text));
    return font;
}

/// Brings the factors up to date for a kind, which becomes the current kind. They are kept while the same
/// kind is asked for, even when the screen or the fonts change.
UnitState* factors(yvContext* context, uint8_t kind) {
    SerState* ser = ser_state(context);
    if (!ser) return nullptr;
    UnitState& units = ser->units;
    if (units.valid && units.kind == kind) return &units;
    units.kind = kind;

    uiSurfaceAttrs surface{};
    surface.mask = uiSfResolution;
    _UISFG(context, nullptr, &surface);
    units.ppi_x = surface.pixels_per_inch_x;
    units.ppi_y = surface.pixels_per_inch_y;

    uiFont* font = nullptr;
    if (kind == kazUnitCellFractions) {
        font = _UISFGA(context, nullptr, 0);
        if (!font) font = _UISFGS(context, nullptr, 0);
    }
    if (!font) font = fixed_pitch_font(context);
    units.font = font;
    units.cell_width = units::default_cell_width;
    units.cell_height = units::default_cell_height;
    if (font) {
        uiFontMetrics metrics{};
        metrics.mask = uiFmAverageWidth | uiFmLineSpacing;
        _UIFNGM(context, font, &metrics);
        units.cell_width = metrics.average_width;
        units.cell_height = metrics.line_spacing;
    }
    units.valid = true;
    return &units;
}

/// An unknown kind is reported differently on the two axes.
int unit_status(bool known, bool vertical) {
    if (known) return 0;
    return vertical ? 1 : int(kazSerUnits);
}

units::Axis axis_of(const UnitState* state, bool vertical) {
    if (!state) return {0, 0, vertical};
    return vertical ? units::Axis{state->ppi_y, state->cell_height, true}
                    : units::Axis{state->ppi_x, state->cell_width, false};
}

int from_pixels(yvContext* context, int16_t pixels, uint8_t kind, int32_t* value, bool vertical) {
    UnitState* state = factors(context, kind);
    int32_t result = pixels;
    bool known = units::to_unit(pixels, kind, axis_of(state, vertical), result);
    if (value) *value = result;
    return unit_status(known, vertical);
}

int to_pixels(yvContext* context, int32_t value, uint8_t kind, int16_t* pixels, bool vertical) {
    UnitState* state = factors(context, kind);
    int16_t result = 0;
    bool known = units::to_pixels(value, kind, axis_of(state, vertical), result);
    if (pixels) *pixels = result;
    return unit_status(known, vertical);
}

kazNode* store_measure(yvContext* context, kazNode* start, const char* path, int16_t pixels, bool vertical) {
    SerState* ser = ser_state(context);
    uint8_t kind = ser ? ser->units.kind : uint8_t(kazUnitPixels);
    kazMeasure measure{kind, static_cast<uint8_t>(vertical ? 1 : 0), pixels};
    from_pixels(context, pixels, kind, &measure.value, vertical);
    return _KAZNSL(context, start, path, &measure);
}

}  // namespace
}  // namespace defkit::serial

using namespace defkit;
using namespace defkit::serial;

DEFKIT_API int _KAZUKSS(yvContext* context, uint8_t kind) {
    // The factors stay as they are: a later conversion of this kind finds it current and uses them.
    if (SerState* ser = ser_state(context)) ser->units.kind = kind;
    return 0;
}

DEFKIT_API int _KAZUKGS(yvContext* context, uint8_t* kind) {
    SerState* ser = ser_state(context);
    if (kind) *kind = ser ? ser->units.kind : uint8_t(kazUnitPixels);
    return 0;
}

DEFKIT_API int _KAZUKFH(yvContext* context, int16_t pixels, uint8_t kind, int32_t* value) {
    return from_pixels(context, pixels, kind, value, false);
}

DEFKIT_API int _KAZUKFV(yvContext* context, int16_t pixels, uint8_t kind, int32_t* value) {
    return from_pixels(context, pixels, kind, value, true);
}

DEFKIT_API int _KAZUKTH(yvContext* context, int32_t value, uint8_t kind, int16_t* pixels) {
    return to_pixels(context, value, kind, pixels, false);
}

DEFKIT_API int _KAZUKTV(yvContext* context, int32_t value, uint8_t kind, int16_t* pixels) {
    return to_pixels(context, value, kind, pixels, true);
}

DEFKIT_API kazNode* _KAZGNSH(yvContext* context, kazNode* start, const char* path, int16_t pixels) {
    return store_measure(context, start, path, pixels, false);
}

DEFKIT_API kazNode* _KAZGNSV(yvContext* context, kazNode* start, const char* path, int16_t pixels) {
    return store_measure(context, start, path, pixels, true);
}

DEFKIT_API int _KAZGNGD(yvContext* context, kazNode* start, const char* path, int16_t* pixels) {
    kazMeasure measure{};
    if (int status = _KAZNGL(context, start, path, &measure)) return status;
    if (measure.axis > 1) return kazSerUnits;
    return to_pixels(context, measure.value, measure.unit, pixels, measure.axis == 1);
}
