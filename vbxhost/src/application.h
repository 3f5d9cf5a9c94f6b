// The application's side of hosted controls, behind the exported names of <vbxhost/vbxhost.h>.
#pragma once

#include "host.h"

namespace vbxhost {

uivbStatus set_values(yvContext* context, ControlInfo* info, uint16_t count, const uint16_t* indices,
                      const uint16_t* kinds, void* const* values);
uivbStatus get_values(yvContext* context, ControlInfo* info, uint16_t count, const uint16_t* indices, uint16_t* kinds,
                      void** values);
uivbStatus free_values(yvContext* context, uint16_t count, const uint16_t* kinds, void** values);
uivbStatus describe_property(yvContext* context, ControlInfo* info, uint16_t index, uivbPropInfo* out);
uivbStatus free_property(yvContext* context, uivbPropInfo* info);
uivbStatus find_property(ControlInfo* info, const uiString* name, int16_t* index);
uivbStatus invoke_method(ControlInfo* info, const uiString* method, uint16_t count, const uiString* arguments);
uivbStatus property_popup(ControlInfo* info, uint16_t index, uiView* owner, uint16_t* state);

}  // namespace vbxhost
