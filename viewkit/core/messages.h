// The toolkit's own numbered texts, from its message catalogue (facility "uiw").
#pragma once

#include <string>
#include <string_view>

#include <viewkit/viewkit.h>

namespace viewkit {

enum class Msg : int {
    no = 1,
    yes = 2,
    cancel = 3,
    colour = 19,
    select_directory = 24,
    save_as = 25,
    all_files_filter = 26,
    files_in_directory = 27,
    file = 28,
    file_exists = 35,
    file_types_label = 36,
    file_name_invalid = 37,
    save = 38,
    product_name = 40,
    printing = 41,
    more_windows = 100,
    tile = 101,
    cascade = 102,
    arrange_icons = 103,
    close_all = 104,
    assertion_title = 120,
    assertion_text = 121,
    colour_component_invalid = 130,
};

/// The text of a toolkit message; empty when the catalogue lacks it. Texts are never formats for the
/// arguments the caller inserts: those go through the catalogue's own placeholders.
std::string_view message_text(Msg number);

}  // namespace viewkit
