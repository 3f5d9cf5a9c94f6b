// The registration of the toolkit's built-in control classes with the application and the class registry.
#include <defkit/serial_controls.h>

#include "internal.h"

namespace {

// Makes the built-in controls known in two places: the toolkit, which gets the view class, and the
// class registry, which gets the functions that save, load and free its attributes. Each row pairs
// the registry name with a function returning the toolkit's class and with the operations.
// _KAZUCSI walks the rows once, and the registry later finds the operations by that name. The name
// must therefore equal the one the toolkit reports for the class, or lookups through the class
// will miss.
struct BuiltIn {
    const char* name;
    uiViewClass* (*toolkit_class)(yvContext*);
    kazClassOps ops;
};

// The fix-up bit is left out, so registering a row leaves that slot of the registry entry as it
// was. The free bit is present even for "drawn" and "scrollbar", whose null function is stored and
// has to be tested before a call.
constexpr uint32_t built_in_mask =
    kazOpSaveView | kazOpSaveAttrs | kazOpLoadView | kazOpLoadAttrs | kazOpRecordSize | kazOpFreeAttrs;

/// In the order they are registered; no class needs a fix-up after its sub-views are loaded.
const BuiltIn built_in_classes[] = {
    {"checkbox",
     _UICBVC,
     {built_in_mask, _KAZUXSV, _KAZUXSA, _KAZUXLV, nullptr, _KAZUXLA, sizeof(uiCbAttrs), _KAZUXFR}},
    {"drawn", _UIDNVC, {built_in_mask, _KAZUDSV, _KAZUDSA, _KAZUDLV, nullptr, _KAZUDLA, sizeof(uiDnAttrs), nullptr}},
    {"field", _UIFIVC, {built_in_mask, _KAZUFSV, _KAZUFSA, _KAZUFLV, nullptr, _KAZUFLA, sizeof(uiFiAttrs), _KAZUFFR}},
    {"label", _UILBVC, {built_in_mask, _KAZULSV, _KAZULSA, _KAZULLV, nullptr, _KAZULLA, sizeof(uiLbAttrs), _KAZULFR}},
    {"poplist", _UIPLVC, {built_in_mask, _KAZUOSV, _KAZUOSA, _KAZUOLV, nullptr, _KAZUOLA, sizeof(uiPlAttrs), _KAZUOFR}},
    {"pushb", _UIPBVC, {built_in_mask, _KAZUBSV, _KAZUBSA, _KAZUBLV, nullptr, _KAZUBLA, sizeof(uiPbAttrs), _KAZUBFR}},
    {"radio", _UIRDVC, {built_in_mask, _KAZURSV, _KAZURSA, _KAZURLV, nullptr, _KAZURLA, sizeof(uiRdAttrs), _KAZURFR}},
    {"scrollbar",
     _UISBVC,
     {built_in_mask, _KAZUSSV, _KAZUSSA, _KAZUSLV, nullptr, _KAZUSLA, sizeof(uiSbAttrs), nullptr}},
    {"scrollbox",
     _UISXVC,
     {built_in_mask, _KAZUZSV, _KAZUZSA, _KAZUZLV, nullptr, _KAZUZLA, sizeof(uiSxAttrs), _KAZUZFR}},
    {"tedit", _UITEVC, {built_in_mask, _KAZUHSV, _KAZUHSA, _KAZUHLV, nullptr, _KAZUHLA, sizeof(uiTeAttrs), _KAZUHFR}},
    {"tlist", _UITLVC, {built_in_mask, _KAZUTSV, _KAZUTSA, _KAZUTLV, nullptr, _KAZUTLA, sizeof(uiTlAttrs), _KAZUTFR}},
    {"toolbar", _UITBVC, {built_in_mask, _KAZUQSV, _KAZUQSA, _KAZUQLV, nullptr, _KAZUQLA, sizeof(uiTbAttrs), _KAZUQFR}},
};

}  // namespace

DEFKIT_API int _KAZUCSI(yvContext* context) {
    for (const BuiltIn& entry : built_in_classes) {
        // The first failure ends the walk and nothing is rolled back: if "label", the fourth row,
        // fails here, the three rows before it stay registered in both places.
        if (_UIVCRG(context, entry.toolkit_class(context)) != uiOk) return defkit::serial::toolkit_failed(context, 1);
        uiString name{entry.name, uiLengthMeasured, 0};
        if (_KAZUCSS(context, &name, &entry.ops) != 0) return 1;
    }
    return 0;
}
