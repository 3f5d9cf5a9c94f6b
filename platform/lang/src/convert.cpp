#include "charset_data.h"

#include <platform/lang/convert.h>

#include <cstring>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

namespace lang {

namespace {

bool all_ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

char single_byte_substitute(const Charset& to) {
  const auto& map = to.data()->from_unicode;
  const auto it = map.find(U'?');
  return it == map.end() ? '?' : static_cast<char>(it->second);
}

// Into a multibyte set through ICU: the whole text at once, with '?' for what the set cannot show.
std::string encode_multibyte(std::string_view text, const Charset& from, const Charset& to) {
  std::u16string pivot;
  pivot.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const UnicodeStep step = unicode_at(from, text, pos);
    pos += step.length;
    if (step.c < 0x10000) {
      pivot += static_cast<char16_t>(step.c);
    } else {
      pivot += static_cast<char16_t>(U16_LEAD(step.c));
      pivot += static_cast<char16_t>(U16_TRAIL(step.c));
    }
  }
  UConverter* converter = to.data()->lenient;
  std::string result(UCNV_GET_MAX_BYTES_FOR_STRING(pivot.size(), to.max_char_length()) + 1, '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t written =
      ucnv_fromUChars(converter, result.data(), static_cast<int32_t>(result.size()),
                      reinterpret_cast<const UChar*>(pivot.data()), static_cast<int32_t>(pivot.size()), &status);
  if (U_FAILURE(status)) return std::string(text.size(), '?');
  result.resize(static_cast<std::size_t>(written));
  return result;
}

}  // namespace

std::string convert(std::string_view text, const Charset& from, const Charset& to) {
  if (from.id() == to.id()) return std::string(text);
  if (from.ascii_based() && to.ascii_based() && all_ascii(text)) return std::string(text);
  if (to.kind() == Charset::Kind::multibyte) return encode_multibyte(text, from, to);

  std::string result;
  result.reserve(to.kind() == Charset::Kind::utf8 ? text.size() * 2 : text.size());
  const char substitute = to.single_byte() ? single_byte_substitute(to) : '?';
  for (std::size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80 && from.ascii_based() && to.ascii_based()) {
      result += static_cast<char>(lead);
      ++pos;
      continue;
    }
    const UnicodeStep step = unicode_at(from, text, pos);
    pos += step.length;
    if (to.kind() == Charset::Kind::utf8) {
      utf8_append(result, step.c);
      continue;
    }
    const auto& map = to.data()->from_unicode;
    const auto it = map.find(step.c);
    result += it == map.end() ? substitute : static_cast<char>(it->second);
  }
  return result;
}

bool converts_in_place(const Charset& from, const Charset& to) {
  return from.id() == to.id() || (from.single_byte() && to.single_byte());
}

bool convert_in_place(std::span<char> text, const Charset& from, const Charset& to) {
  if (!converts_in_place(from, to)) return false;
  const std::string converted = convert(std::string_view(text.data(), text.size()), from, to);
  std::memcpy(text.data(), converted.data(), std::min(converted.size(), text.size()));
  return true;
}

int size_factor(const Charset& from, const Charset& to) {
  if (converts_in_place(from, to)) return 1;
  return std::max(1, to.max_char_length());
}

}  // namespace lang
