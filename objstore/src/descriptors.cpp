// Type codes: names, stored sizes, sizes in memory, and conversion between numeric codes.
#include <cstring>

#include "bytes.h"
#include "records.h"

namespace objstore {

namespace {
// Indexed by the top five bits of a type word, so all 32 values need an entry. Names are padded
// with blanks to seven characters.
constexpr const char* type_names[32] = {"bool1  ", "bool2  ", "bool4  ", "ub1    ", "ub2    ", "ub4    ", "sb1    ",
                                        "sb2    ", "sb4    ", "float  ", "double ", "number ", "textchr", "textarr",
                                        "textP  ", "binP   ", "varchr ", "dateP  ", "lfid   ", "tfid   ", "ltextP ",
                                        "lbinP  ", "object ", "objid  ", "objkey ", "objP   ", "objarrP", "varcbin",
                                        "vsmdate", "unused ", "unused ", "unused "};

using namespace codes;
}  // namespace

// Gives the size a value takes in memory, where the pointer kinds follow the platform: textp is 8
// bytes on a 64-bit machine, though _QZRSIZEMAP says 4. Codes at or past codes::count give 0 and
// never index the table.
size_t native_size(uint16_t type) {
    switch (type_code(type)) {
        case textp:
        case binp:
        case varchr:
        case datep:
        case ltextp:
        case lbinp:
        case objp:
        case objarrp:
        case varcbin:
            return sizeof(void*);
        default:
            return type_code(type) < codes::count ? _QZRSIZEMAP[type_code(type)] : 0;
    }
}

// Widens the source to a 64-bit integer or a double, then narrows that to the target's type. False
// means one of the two codes has no conversion here, and the target is then untouched. Neither
// address needs alignment.
bool convert_value(int from, const void* source, int to, void* target) {
    bool floating = false;
    int64_t integer = 0;
    double real = 0;
    switch (from) {
        case bool1:
        case sb1:
            integer = load<int8_t>(source);
            break;
        case bool2:
        case sb2:
            integer = load<int16_t>(source);
            break;
        case bool4:
        case sb4:
        case lfid:
        case tfid:
            integer = load<int32_t>(source);
            break;
        // Read unsigned, so 4294967295 stays positive on its way to a double instead of becoming
        // -1.
        case ub4:
            integer = load<uint32_t>(source);
            break;
        case ub1:
        case textchr:
            integer = load<uint8_t>(source);
            break;
        case ub2:
            integer = load<uint16_t>(source);
            break;
        case real4:
            real = load<float>(source);
            floating = true;
            break;
        case real8:
            real = load<double>(source);
            floating = true;
            break;
        default:
            return false;
    }
    // Truncated toward zero; a value no 64-bit integer holds (NaN, infinities, huge ones from a damaged record)
    // gives 0, as the hardware's conversion does in the low 32 bits, and is never undefined.
    constexpr double integer_limit = 9223372036854775808.0;  // 2^63
    // The comparisons are strict, so exactly -2^63 also gives 0, which matches its low 32 bits.
    // Floating targets skip this step because they are stored from `real`.
    if (floating && to != real4 && to != real8)
        integer = real > -integer_limit && real < integer_limit ? static_cast<int64_t>(real) : 0;
    if (!floating) real = static_cast<double>(integer);
    switch (to) {
        case bool1:
        case ub1:
        case sb1:
        case textchr:
            // Narrowing keeps the low bits whatever the target's sign: 300 is stored as 44, and -1
            // as 0xFF.
            store(target, static_cast<uint8_t>(integer));
            return true;
        case bool2:
        case ub2:
        case sb2:
            store(target, static_cast<uint16_t>(integer));
            return true;
        case bool4:
        case ub4:
        case sb4:
        case lfid:
        case tfid:
            store(target, static_cast<uint32_t>(integer));
            return true;
        case real4:
            store(target, static_cast<float>(real));
            return true;
        case real8:
            store(target, real);
            return true;
        default:
            return false;
    }
}

}  // namespace objstore

using namespace objstore;

// Stored sizes by type code, in the order of type_names. Pointer kinds count 4 on every platform,
// unlike in native_size; entries 13, 22 and 24 are 0.
OBJSTORE_API const uint8_t _QZRSIZEMAP[29] = {1, 2, 4, 1, 2, 4, 1, 2, 4, 4, 8, 8, 1, 0, 4,
                                              4, 4, 4, 4, 4, 4, 4, 0, 4, 0, 4, 4, 4, 7};

// A 16-bit type shifted right by 11 is at most 31, so every value finds a name: 0x2800 gives entry
// 5, "ub4".
OBJSTORE_API const char* _QZRTNM(yvContext* context, uint16_t type) {
    return type_names[type >> 11];
}

// Fills predicate n, counted from 1, and answers 0 without writing when n is outside the query's
// count. The column and value pointers are stored as given, so what they point to must outlive the
// query's use of them.
OBJSTORE_API int _QZRQDS(yvContext* context, qzsQDesc* query, int n, const char* column, uint8_t op, const void* value,
                         uint16_t type, uint8_t boolop) {
    if (!query || n <= 0 || n > query->qdnpreds || !query->qdpredP) return 0;
    qzsQPred& p = query->qdpredP[n - 1];
    p.qdcolnmP = column;
    p.qdcompop = op;
    p.qdvalueP = value;
    p.qdvtype = type;
    p.qdboolop = boolop;
    p.reserved = 0;
    int code = type_code(type);
    // Text counts its NUL, so "abc" gives 4. A varchr or varcbin begins with a 16-bit count that
    // leaves out its own two bytes, so a count of 10 gives 12. A null value of these types gives
    // 0.
    if (code == textarr || code == textp)
        p.qdvlen = value ? static_cast<uint16_t>(std::strlen(static_cast<const char*>(value)) + 1) : 0;
    else if (code == varchr || code == varcbin)
        p.qdvlen = value ? static_cast<uint16_t>(load<uint16_t>(value) + 2) : 0;
    else
        p.qdvlen = code < codes::count ? _QZRSIZEMAP[code] : 0;
    return 1;
}

namespace {

/// The integer of an integer-typed field at `at`, widened; 0 for any other type.
int32_t integer_at(uint16_t type, const uint8_t* at) {
    switch (type_code(type)) {
        case 3:
            return load<uint8_t>(at);
        case 4:
            return load<uint16_t>(at);
        case 5:
            // Values from 2^31 up come out negative: 4294967295 gives -1.
            return static_cast<int32_t>(load<uint32_t>(at));
        case 6:
            return load<int8_t>(at);
        case 7:
            return load<int16_t>(at);
        case 8:
            return load<int32_t>(at);
        default:
            return 0;
    }
}

}  // namespace

// The field's fdmaxl is the index of another field in the same structure, and that field's integer
// is the answer. Bad arguments or an index out of range also give 0, which a caller cannot tell
// from a stored 0.
OBJSTORE_API int32_t _QZRBFL(yvContext* context, const qzsStrcD* desc, const void* structure, int field) {
    if (!desc || !structure || field < 0 || field >= desc->sdnflds) return 0;
    int index = desc->sdfldP[field].fdmaxl;
    if (index < 0 || index >= desc->sdnflds) return 0;
    const qzsFieldD& length = desc->sdfldP[index];
    const uint8_t* at = static_cast<const uint8_t*>(structure) + length.fdoffs;
    return integer_at(length.fdtype, at);
}

// Reads value `index`, counted from 0, of a packed record in memory order. No record length comes
// in, so the caller must pass a record whose directory already holds together.
OBJSTORE_API int32_t _QZRGRF(yvContext* context, const uint8_t* record, int index) {
    if (!record || index < 0 || index >= record[1]) return 0;
    uint16_t word = load<uint16_t>(record + 2 + 2 * index);
    const uint8_t* at = record + (word & 0x7FF);
    // The whole word serves as the type, since integer_at takes the code out of it: 0x2810 is type
    // 5 at byte 16 of the record.
    return integer_at(word, at);
}
