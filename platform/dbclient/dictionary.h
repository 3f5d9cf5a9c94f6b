#pragma once
// The dictionary views that the system's own statements read, as subqueries over each engine's catalog.
#include <optional>
#include <string>
#include <string_view>

#include <platform/dbclient/types.h>

namespace dbclient {

class Session;

/// The subquery (without parentheses) that stands for a dictionary view on this engine; nullopt when the
/// name is no dictionary view. `name` is upper case, with "SYSTEM." for the system's own tables.
std::optional<std::string> dictionary_view(std::string_view name, Session& session);

/// The owner the dictionary shows for the user's own objects.
std::string dictionary_owner(Session& session);

}  // namespace dbclient
