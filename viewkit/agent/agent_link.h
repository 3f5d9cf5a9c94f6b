// The loaded test agent: its module, its entries and the applications that use it. Process-wide, because
// the agent is one module serving the whole process.
#pragma once

#include <vector>

#include <platform/base/modules.h>

#include <viewkit/viewkit.h>

namespace viewkit {

struct AgentEntries {
    uiQaInitialize initialize = nullptr;
    uiQaTerminate terminate = nullptr;
    uiQaInitWinInfo init_info = nullptr;
    uiQaSetChildWinInfo set_child = nullptr;
    uiQaGetNextService next_service = nullptr;
    uiQaSubclassService subclass_service = nullptr;
    uiQaCopyWinInfo copy_info = nullptr;
};

struct AgentLink {
    base::ModuleRegistry registry;
    base::ModuleRegistry::Module* module = nullptr;
    AgentEntries entries;
    bool bound = false;  // every entry is there and the handlers are installed
    std::vector<yvContext*> contexts;
};

AgentLink& agent_link();
/// Puts the toolkit's query handlers in front of the agent's services.
void install_query_handlers(AgentLink& link);

}  // namespace viewkit
