// The resource text: a readable description of a resource file (its header, and each resource's name, type,
// description, serial and node tree with typed values and texts per language). defkit-rc compiles it into a
// resource file and dumps any resource file back into it; docs/defkit-rc.md describes the syntax.
#pragma once

#include <string>
#include <string_view>

#include <defkit/defkit.h>

namespace defkit::text {

/// Compiles `source` (read from `source_name`, whose folder resolves `blob file` names) into a new resource file
/// at `output`. False with `error` set to "name:line:column: message" or a message about the file.
bool compile(yvContext* context, std::string_view source, const std::string& source_name, const std::string& output,
             std::string& error);

/// Writes the resource text of the resource file at `path` into `out`; false with `error` set.
bool dump(yvContext* context, const std::string& path, std::string& out, std::string& error);

}  // namespace defkit::text
