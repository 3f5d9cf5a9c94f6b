// The engines are modules of their own, loaded the first time a logon asks for one, so that a program maps only
// the client libraries (and all those under them) of the engines that it uses: a run on PostgreSQL alone never
// maps SQLite, one on SQLite alone neither libpq nor unixODBC.
#include <platform/base/library_path.h>
#include <platform/base/modules.h>

#include "engine.h"
#include "platform/dbclient/errors.h"

namespace dbclient {
namespace {

using OpenServer = Engine* (*)(const std::string*, std::string_view, std::string_view, Failure*);
using OpenFile = Engine* (*)(const std::string*, Failure*);

// The entry of the engine module beside this library; nullptr with the failure filled in when it cannot be had.
void* engine_entry(const char* module_file, const char* entry, Failure& failure) {
    // Process-wide, and never unloaded: the engines' client libraries keep state of their own until the end.
    static auto* const modules = new base::ModuleRegistry;
    std::optional<std::filesystem::path> folder = base::library_dir_of(reinterpret_cast<const void*>(&engine_entry));
    std::string error = "the folder of the database client library is unknown";
    if (folder) {
        const std::string path = (*folder / module_file).string();
        base::ModuleRegistry::Module* module = modules->find(path);
        if (!module) module = modules->open(path, &error);
        if (module) {
            if (void* found = modules->symbol(module, entry)) return found;
            error = path + " has no " + entry;
        }
    }
    failure = {error::cannot_open, "the database engine cannot be loaded: " + error, -1};
    return nullptr;
}

std::unique_ptr<Engine> open_server(const char* module_file, const char* entry, const std::string& where,
                                    std::string_view user, std::string_view password, Failure& failure) {
    auto open = reinterpret_cast<OpenServer>(engine_entry(module_file, entry, failure));
    if (!open) return nullptr;
    return std::unique_ptr<Engine>(open(&where, user, password, &failure));
}

}  // namespace

std::unique_ptr<Engine> open_sqlite(const std::string& path, Failure& failure) {
    auto open = reinterpret_cast<OpenFile>(engine_entry(DBCLIENT_SQLITE_MODULE, "dbclient_open_sqlite", failure));
    if (!open) return nullptr;
    return std::unique_ptr<Engine>(open(&path, &failure));
}

std::unique_ptr<Engine> open_postgres(const std::string& url, std::string_view user, std::string_view password,
                                      Failure& failure) {
    return open_server(DBCLIENT_POSTGRES_MODULE, "dbclient_open_postgres", url, user, password, failure);
}

std::unique_ptr<Engine> open_odbc(const std::string& data_source, std::string_view user, std::string_view password,
                                  Failure& failure) {
    return open_server(DBCLIENT_ODBC_MODULE, "dbclient_open_odbc", data_source, user, password, failure);
}

}  // namespace dbclient
