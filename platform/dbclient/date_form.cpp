// The 7-byte date form of ExternalType::date.
#include <platform/dbclient/types.h>

namespace dbclient {

// Packs a DateTime into seven bytes and unpacks it, with no range check; the year takes two bytes,
// low one first, and the other fields one each.
void write_date(const DateTime& date, unsigned char* bytes) {
    const auto year = static_cast<uint16_t>(date.year);
    bytes[0] = static_cast<unsigned char>(year & 0xFF);
    bytes[1] = static_cast<unsigned char>(year >> 8);
    bytes[2] = date.month;
    bytes[3] = date.day;
    bytes[4] = date.hour;
    bytes[5] = date.minute;
    bytes[6] = date.second;
}

DateTime read_date(const unsigned char* bytes) {
    DateTime date;
    // 2024 is 0x07E8, stored as E8 07; the cast restores a negative year.
    date.year = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    date.month = bytes[2];
    date.day = bytes[3];
    date.hour = bytes[4];
    date.minute = bytes[5];
    date.second = bytes[6];
    return date;
}

}  // namespace dbclient
