// The font-name mapper's record and the alias tables it reads from the site's alias file.
//
// A table belongs to an output device ("Display", "Printer", "Printer:<driver>", "Printer:<driver>:<device>",
// or "Global", which every other table falls back to); its aliases are chained by the face they rename
// ("*" for aliases that name no face), in file order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <viewkit/viewkit.h>

namespace viewkit {

/// Face and table names compared without case: keys are folded to lower case.
std::string fold_key(std::string_view name);

struct AliasEntry {
    uiFontSpec left{};   // faces are toolkit copies owned by the entry
    uiFontSpec right{};
};

struct AliasChain {
    std::string key;  // as written
    std::vector<AliasEntry> entries;
};

struct AliasTable {
    std::string name;
    std::unordered_map<std::string, AliasChain> chains;  // by folded face
    uint16_t entry_count = 0;
    AliasTable* parent = nullptr;
};

enum class MapperState : uint16_t { not_read = 0, failed = 1, read = 2 };

constexpr char default_chain_key[] = "*";
constexpr char fallback_table[] = "Global";
constexpr char display_table[] = "Display";
constexpr char printer_table[] = "Printer";
constexpr std::size_t diagnostic_size = 1024;

}  // namespace viewkit

struct uiFontMapper {
    yvContext* context = nullptr;
    uint16_t use_count = 0;
    viewkit::MapperState state = viewkit::MapperState::not_read;
    uint16_t options = 0;
    uint16_t charset = 0;  // the alias file's
    char separator = ':';
    std::unordered_map<std::string, std::unique_ptr<viewkit::AliasTable>> tables;  // by folded name
    std::string diagnostics;  // reserved while a diagnostic option is on
};

namespace viewkit {

/// The application's mapper, or null when it is not started.
uiFontMapper* mapper_of(yvContext* context);
/// Frees every table (and the faces of its entries).
void free_tables(uiFontMapper* mapper);
/// Reads the alias file into the mapper's tables: 0, 1 after any error, 13 when memory fails at the start.
uiStatus parse_alias_file(uiFontMapper* mapper, const char* file_name);
/// The table of a name, or null.
AliasTable* find_table(uiFontMapper* mapper, std::string_view name);

}  // namespace viewkit
