#pragma once
// Configuration values. Every setting of the system is an environment variable; nothing is cached,
// so a value changed by the process (setenv) is seen at the next call.

#include <optional>
#include <string>
#include <string_view>

namespace base {

/// The value of configuration value `key`, or nullopt when it is not set. An empty value is returned as
/// an empty string: callers that treat "empty" like "missing" test for it themselves.
std::optional<std::string> config_value(std::string_view key);

/// The parts of NLS_LANG, which has the form `language_territory.charset` (each part optional,
/// e.g. "AMERICAN_AMERICA.UTF8", ".UTF8", "AMERICAN"). Parts are returned as written.
struct NlsSetting {
    std::string language;
    std::string territory;
    std::string charset;
};

/// NLS_LANG split into its parts; all parts empty when it is not set.
NlsSetting nls_setting();

/// Splits a text of the NLS_LANG form into its parts.
NlsSetting parse_nls_setting(std::string_view text);

/// The language code that names message catalogues (`<facility><code>.cat`): "us" for an unset or
/// empty language part and for AMERICAN; otherwise the language part in lower case.
std::string message_language();

}  // namespace base
