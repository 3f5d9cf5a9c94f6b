// The arithmetic of the coordinate units, apart from the device factors it is given, so that a table of
// cases can check it at any resolution and cell size.
#pragma once

#include <cmath>
#include <cstdint>

namespace defkit::serial::units {

constexpr int16_t default_resolution = 96;  // pixels per inch when the device reports none
constexpr int16_t default_cell_width = 8;   // the cell when no font is available
constexpr int16_t default_cell_height = 12;

/// What a conversion needs of the device along one axis.
struct Axis {
    int16_t resolution;  // logical pixels per inch
    int16_t cell;        // character width or height
    bool vertical;
};

/// Half away from zero, so that a value and its negation convert alike.
inline int32_t rounded(double exact) {
    double magnitude = std::floor(std::fabs(exact) + 0.5);
    return static_cast<int32_t>(exact < 0 ? -magnitude : magnitude);
}

inline int32_t resolution_of(const Axis& axis) { return axis.resolution > 0 ? axis.resolution : default_resolution; }
inline int32_t cell_of(const Axis& axis) {
    if (axis.cell > 0) return axis.cell;
    return axis.vertical ? default_cell_height : default_cell_width;
}

/// Pixels into a unit; false for an unknown kind, whose value passes unchanged.
inline bool to_unit(int16_t pixels, uint8_t kind, const Axis& axis, int32_t& value) {
    const int32_t p = pixels;
    switch (kind) {
        case 0:
            value = p;
            return true;
        case 1:
            value = rounded(p * 100.0 / resolution_of(axis));
            return true;
        case 2: {
            int32_t magnitude = (p < 0 ? -p : p) / cell_of(axis);
            value = p < 0 ? -magnitude : magnitude;
            return true;
        }
        case 3: {
            const int32_t cell = cell_of(axis);
            const int32_t parts = axis.vertical ? 16 : 8;
            int32_t magnitude = (parts * (p < 0 ? -p : p) + (cell >> 1)) / cell;
            value = p < 0 ? -magnitude : magnitude;
            return true;
        }
        default:
            value = p;
            return false;
    }
}

/// A value in a unit into pixels, kept to the low 16 bits; false for an unknown kind.
inline bool to_pixels(int32_t value, uint8_t kind, const Axis& axis, int16_t& pixels) {
    int32_t p = value;
    bool known = true;
    switch (kind) {
        case 0:
            break;
        case 1:
            p = rounded(value * static_cast<double>(resolution_of(axis)) / 100.0);
            break;
        case 2:
            p = static_cast<int32_t>(static_cast<int64_t>(value) * cell_of(axis));
            break;
        case 3: {
            const int shift = axis.vertical ? 4 : 3;
            const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
            const int64_t scaled = (magnitude * cell_of(axis) + (int64_t(1) << (shift - 1))) >> shift;
            p = static_cast<int32_t>(value < 0 ? -scaled : scaled);
            break;
        }
        default:
            known = false;
    }
    pixels = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(p)));
    return known;
}

}  // namespace defkit::serial::units
