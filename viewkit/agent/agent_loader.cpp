#include "core/app.h"
namespace viewkit {
void load_agent(yvContext*) {}
void unload_agent(yvContext*) {}
}
