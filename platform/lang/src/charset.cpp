#include <platform/lang/charset.h>
#include <platform/lang/convert.h>

namespace lang {

const Charset* find_charset(CharsetId) { return nullptr; }
const Charset* find_charset(std::string_view) { return nullptr; }

}  // namespace lang
