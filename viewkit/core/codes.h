// Character codes as key records, key events and menu mnemonics carry them: a character's bytes in its
// character set read as one big-endian number (in UTF-8 'é' is 0xC3A9), so that every code compares with
// codes of the same set.
#pragma once

#include <cstdint>

#include <platform/lang/charset.h>
#include <viewkit/viewkit.h>

namespace viewkit {

/// The application's character set (UTF-8 when it names none the system knows).
const lang::Charset& application_set(yvContext* context);
/// The set with this id, 0 being the application's; the application's set for an id the system does not know.
const lang::Charset& set_or_application(yvContext* context, uint16_t id);
/// A typed character (a Unicode scalar value, as the window layer gives it) as a code of the set; 0 when the
/// set has no such character.
uint32_t code_in_set(const lang::Charset& set, uint32_t typed);
/// The Unicode scalar value of a code of the set; 0 when the code is no character of it.
uint32_t unicode_of(const lang::Charset& set, uint32_t code);

}  // namespace viewkit
