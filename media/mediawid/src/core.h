// What the widgets share inside the library: the running library's block, its resource file and its messages.
#pragma once

#include <mediawid/mediawid.h>

#include <cstddef>

namespace mediawid {

/// The library's block of a started context, or null.
mmmwAppBlock* app_block(yvContext* context);

/// Writes the full path of the library's resource file `file_name` into `buffer` (of `size` bytes), NUL-
/// terminated; an empty string when none is found or it does not fit.
void find_resource_file(yvContext* context, char* buffer, std::size_t size, const char* file_name);

/// A message read by name from the library's resource file: a record from _UIAPCAL whose text the resource
/// manager allocated. Null when the library is not started, the name is longer than 58 characters, or the
/// message is not there. Free with free_message.
uiString* get_message(yvContext* context, const char* name);
void free_message(yvContext* context, uiString* message);

/// Registers the widgets' icons and cursors of the resource file with the window layer, under their names in
/// the application's module, unless they are there already. Pictures missing from the file are skipped.
void register_pictures(yvContext* context, kazFile* file);

}  // namespace mediawid

namespace mediawid {

/// The common window-attribute setter of the kinds: stores the callback (arming notifications), keeps the
/// record's non-string fields in the instance and applies the window fields with one toolkit set. Only the bits
/// in `honoured` count.
mmStatus set_window_attributes(yvContext* context, mmmwInstance* instance, const mmmwWinAttr* record,
                               uint32_t honoured);

/// The sound dialog's window-attribute setter: the common one, then the Cancel button shown or hidden and the
/// controls refreshed.
mmStatus set_sound_dialog_attributes(yvContext* context, mmmwInstance* instance, const mmmwWinAttr* record);

}  // namespace mediawid
