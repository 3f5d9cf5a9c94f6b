// Between the toolkit's character-set ids and the window layer's font character sets, and the faces that
// decide a font's character set by their name.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace viewkit {

namespace win_charset {
constexpr uint8_t ansi = 0;
constexpr uint8_t symbol = 2;
constexpr uint8_t shift_jis = 128;
constexpr uint8_t hangeul = 129;
constexpr uint8_t chinese_big5 = 136;
constexpr uint8_t greek = 161;
constexpr uint8_t turkish = 162;
constexpr uint8_t arabic = 178;
constexpr uint8_t arabic_traditional = 179;
constexpr uint8_t arabic_user = 180;
constexpr uint8_t hebrew = 181;
constexpr uint8_t east_europe = 238;
constexpr uint8_t oem = 255;
}  // namespace win_charset

/// The window-layer character set for a toolkit id.
uint8_t charset_to_win(uint16_t charset);
/// The toolkit id for a window-layer character set; `application` is the application's id.
uint16_t charset_from_win(uint8_t win, uint16_t application);
/// The character set a face name implies ("Symbol", "Terminal", ...), if any.
std::optional<uint8_t> face_charset(std::string_view face);
/// The character set of a right-to-left face, if it is one.
std::optional<uint8_t> right_to_left_face_charset(std::string_view face);
/// ASCII letters compared without case.
bool equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace viewkit
