// Loading the test agent at application start. It is loaded only when configuration value VK10_AGENT is
// "TRUE" (in any case), and only from the toolkit's own library folder: no other path is ever tried.
#include <platform/base/config.h>
#include <platform/base/library_path.h>

#include "agent_link.h"
#include "core/app.h"
#include "fonts/font_charsets.h"

namespace viewkit {

namespace {

constexpr char agent_setting[] = "VK10_AGENT";
constexpr char agent_enabled[] = "TRUE";
constexpr char agent_module[] = "libviewkit_agent.so";

template <class Entry>
bool bind(AgentLink& link, const char* name, Entry* entry) {
    *entry = reinterpret_cast<Entry>(link.registry.symbol(link.module, name));
    return *entry != nullptr;
}

bool open_agent(AgentLink& link) {
    std::optional<std::filesystem::path> directory = base::library_dir_of(reinterpret_cast<const void*>(&_UIAPQAP));
    if (!directory) return false;
    link.module = link.registry.open((*directory / agent_module).string());
    if (!link.module) return false;
    AgentEntries& e = link.entries;
    if (!bind(link, "_ASST_Initialize", &e.initialize) || !e.initialize()) {
        link.registry.release(link.module);
        link.module = nullptr;
        link.entries = AgentEntries{};
        return false;
    }
    bind(link, "_ASST_Terminate", &e.terminate);
    link.bound = bind(link, "_ASST_InitWinInfo", &e.init_info) && bind(link, "_ASST_SetChildWinInfo", &e.set_child) &&
                 bind(link, "__ASST_GetNextGuiService", &e.next_service) &&
                 bind(link, "__ASST_SubclassGuiService", &e.subclass_service) &&
                 bind(link, "_ASST_CopyWinInfo", &e.copy_info);
    if (link.bound) install_query_handlers(link);
    return true;
}

}  // namespace

AgentLink& agent_link() {
    static AgentLink link;
    return link;
}

void load_agent(yvContext* context) {
    App* app = app_of(context);
    std::optional<std::string> setting = base::config_value(agent_setting);
    if (!app || !setting || !equal_ignoring_case(*setting, agent_enabled)) return;
    AgentLink& link = agent_link();
    if (!link.module && !open_agent(link)) return;
    link.contexts.push_back(context);
    app->flags |= app_flag::agent_loaded;
}

void unload_agent(yvContext* context) {
    App* app = app_of(context);
    if (!app || !(app->flags & app_flag::agent_loaded)) return;
    app->flags &= ~app_flag::agent_loaded;
    AgentLink& link = agent_link();
    std::erase(link.contexts, context);
    if (!link.contexts.empty() || !link.module) return;
    if (link.entries.terminate) link.entries.terminate();
    link.registry.release(link.module);
    link.module = nullptr;
    link.entries = AgentEntries{};
    link.bound = false;
}

}  // namespace viewkit
