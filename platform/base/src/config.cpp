#include <platform/base/config.h>

#include <cctype>
#include <cstdlib>

namespace base {

std::optional<std::string> config_value(std::string_view key) {
    const std::string name(key);
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

NlsSetting parse_nls_setting(std::string_view text) {
    NlsSetting setting;
    const auto dot = text.find('.');
    if (dot != std::string_view::npos) {
        setting.charset = std::string(text.substr(dot + 1));
        text = text.substr(0, dot);
    }
    const auto underscore = text.find('_');
    setting.language = std::string(text.substr(0, underscore));
    if (underscore != std::string_view::npos) setting.territory = std::string(text.substr(underscore + 1));
    return setting;
}

NlsSetting nls_setting() {
    const auto value = config_value("NLS_LANG");
    return value ? parse_nls_setting(*value) : NlsSetting{};
}

std::string message_language() {
    constexpr std::string_view default_language = "us";
    std::string language = nls_setting().language;
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (language.empty() || language == "american") return std::string(default_language);
    return language;
}

}  // namespace base
