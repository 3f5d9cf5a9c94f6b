#pragma once
// Dates between the engines' exchange text ("YYYY-MM-DD HH:MM:SS") and the session's date format.
#include <optional>
#include <string>
#include <string_view>

#include <platform/dbclient/types.h>

namespace dbclient {

inline constexpr std::string_view default_date_format = "YYYY-MM-DD";

/// Exchange text of a date text that an engine returned ("YYYY-MM-DD", with an optional whole-second time);
/// nullopt for anything else (fractions of seconds, time zones).
std::optional<std::string> canonical_date(std::string_view engine_text);
/// Formats an exchange text through a format model; nullopt for a bad model.
std::optional<std::string> format_date_text(std::string_view exchange_text, std::string_view model);
/// Reads a text through a model into an exchange text; nullopt when it does not match.
std::optional<std::string> parse_date_text(std::string_view text, std::string_view model);
bool valid_date_format(std::string_view model);

/// The fields of a date text that an engine returned, as canonical_date reads it; nullopt where it refuses.
std::optional<DateTime> engine_date_fields(std::string_view engine_text);
DateTime date_from_exchange(std::string_view exchange_text);
/// The exchange text of a date's fields; empty when they make no date.
std::string exchange_from_date(const DateTime& date);
/// The same into `text`, which keeps its memory for the next one.
void write_exchange_date(const DateTime& date, std::string& text);

}  // namespace dbclient
