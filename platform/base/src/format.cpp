#include <platform/base/catalogue.h>

#include <fmt/args.h>
#include <fmt/format.h>

namespace base {

namespace {

template <class Visitor>
auto visit(const FormatArg& arg, Visitor&& visitor) {
    switch (arg.kind()) {
        case FormatArg::Kind::signed_integer:
            return visitor(arg.as_signed());
        case FormatArg::Kind::unsigned_integer:
            return visitor(arg.as_unsigned());
        case FormatArg::Kind::floating:
            return visitor(arg.as_double());
        case FormatArg::Kind::text:
            return visitor(fmt::string_view(arg.as_text().data(), arg.as_text().size()));
        case FormatArg::Kind::character:
            return visitor(arg.as_char());
        case FormatArg::Kind::boolean:
            return visitor(arg.as_bool());
        case FormatArg::Kind::pointer:
            return visitor(arg.as_pointer());
    }
    return visitor(arg.as_bool());
}

// The text and its arguments shown side by side, for a text that cannot be formatted.
std::string plain(std::string_view pattern, std::span<const FormatArg> args) {
    std::string text(pattern);
    for (const FormatArg& arg : args) {
        text += ' ';
        visit(arg, [&](const auto& value) { fmt::format_to(std::back_inserter(text), "{}", value); });
    }
    return text;
}

}  // namespace

std::string format_message(std::string_view pattern, std::span<const FormatArg> args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    store.reserve(args.size(), 0);
    for (const FormatArg& arg : args) visit(arg, [&](const auto& value) { store.push_back(value); });
    try {
        return fmt::vformat(fmt::string_view(pattern.data(), pattern.size()), store);
    } catch (const fmt::format_error&) {
        return plain(pattern, args);
    }
}

}  // namespace base
