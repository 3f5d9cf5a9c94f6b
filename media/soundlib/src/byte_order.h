// Reading and writing the fixed-width fields of sound-file headers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace soundlib {

inline std::uint16_t get_le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t get_le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
inline std::uint16_t get_be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t get_be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}
inline bool same_id(const std::uint8_t* p, std::string_view id) {
    return std::memcmp(p, id.data(), 4) == 0;
}

/// Builds a header field by field.
class HeaderWriter {
  public:
    HeaderWriter& id(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.begin() + 4);
        return *this;
    }
    HeaderWriter& le16(std::uint32_t v) { return raw({v & 0xFF, (v >> 8) & 0xFF}); }
    HeaderWriter& le32(std::uint32_t v) { return raw({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24}); }
    HeaderWriter& be16(std::uint32_t v) { return raw({(v >> 8) & 0xFF, v & 0xFF}); }
    HeaderWriter& be32(std::uint32_t v) { return raw({v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF}); }
    HeaderWriter& bytes(const void* data, std::size_t count) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + count);
        return *this;
    }
    /// `text` and a NUL in an area of `size` zero bytes, cut to leave room for the NUL.
    HeaderWriter& text_area(std::string_view text, std::size_t size) {
        std::size_t start = bytes_.size();
        bytes_.resize(start + size, 0);
        std::memcpy(bytes_.data() + start, text.data(), std::min(text.size(), size ? size - 1 : 0));
        return *this;
    }
    HeaderWriter& zeros(std::size_t count) {
        bytes_.resize(bytes_.size() + count, 0);
        return *this;
    }
    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    HeaderWriter& raw(std::initializer_list<std::uint32_t> values) {
        for (std::uint32_t v : values) bytes_.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    std::vector<std::uint8_t> bytes_;
};

/// The 80-bit extended sampling rate of AIFF and AIFC for a rate code's rate; zeros for rate code -1.
std::vector<std::uint8_t> extended_rate(std::int32_t rate_code);
/// The rate code of an 80-bit extended rate, or 0.
std::int32_t rate_code_of_extended(const std::uint8_t* ten_bytes);

}  // namespace soundlib
