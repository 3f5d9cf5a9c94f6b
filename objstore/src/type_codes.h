// Type codes: the top five bits of a field's type word (qzsType), as records and descriptors carry them.
#pragma once

#include <objstore/objstore.h>

namespace objstore::codes {

enum Code : int {
    bool1,
    bool2,
    bool4,
    ub1,
    ub2,
    ub4,
    sb1,
    sb2,
    sb4,
    real4,
    real8,
    number,
    textchr,
    textarr,
    textp,
    binp,
    varchr,
    datep,
    lfid,
    tfid,
    ltextp,
    lbinp,
    object,
    objid,
    objkey,
    objp,
    objarrp,
    varcbin,
    vsmdate,
    count  // codes from here to 31 never occur
};

constexpr int of(uint16_t type) {
    return type >> 11;
}
static_assert(of(qzsTextP) == textp && of(qzsLTextP) == ltextp && of(qzsVsmDate) == vsmdate);

}  // namespace objstore::codes
