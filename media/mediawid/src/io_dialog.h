// What the five import and export dialogs share inside the library: the dialog record, its choice lists and
// the table of members through which the common code reaches what each kind adds.
#pragma once

#include "core.h"

#include <mediawid/io_dialogs.h>

#include <defkit/box.h>
#include <viewkit/dialogs.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct mmmwIoDialog;

namespace mediawid::io {

using Dialog = ::mmmwIoDialog;

/// One pop-up list of a dialog: its items (texts in toolkit client memory), the value behind each position and
/// the current value.
struct ChoiceList {
    uiView* view = nullptr;
    std::vector<uiString> items;
    std::vector<int32_t> values;
    int32_t current = 0;

    void clear(yvContext* context);
};

/// A candidate item: the message that names it, the text used when that message is missing (null leaves the
/// candidate out) and its value.
struct Candidate {
    const char* message;
    const char* fallback;
    int32_t value;
};

constexpr std::size_t middle_item = SIZE_MAX;
/// As set_list's `fewest`: every number of items is set but exactly one, which is left as it was.
constexpr std::size_t all_but_one = SIZE_MAX;

/// The lists of all kinds; a kind looks up only its own.
enum ListId : std::size_t {
    format_list,
    quality_list,
    codec_list,
    data_type_list,
    rate_list,
    encoding_list,
    list_count
};

/// What one run of a kind keeps: the tables it took from the libraries (handed back by the destructor) and the
/// current choices behind the lists.
class KindRun {
  public:
    virtual ~KindRun() = default;
    /// Fills the lists at the start of the run: 0 or a code.
    virtual mmStatus fill(Dialog& dialog) = 0;
    /// The user chose `position` of the list: 0 or a code.
    virtual mmStatus changed(Dialog& dialog, ListId list, int32_t position) = 0;
    /// Adds the kind's choices to the result record (its mask already holds the reference bit).
    virtual void confirm(Dialog& dialog, void* result) = 0;
};

/// Where the fields lie in a kind's attribute record.
struct AttributeLayout {
    std::size_t size;
    std::size_t result;
    std::size_t result_size;
    std::size_t reference;  // within the result
    std::size_t client;
    std::size_t selectable;
};

template <typename Attr>
constexpr AttributeLayout layout_of() {
    using Result = decltype(Attr::result);
    return {sizeof(Attr),           offsetof(Attr, result),           sizeof(Result), offsetof(Result, reference),
            offsetof(Attr, client), offsetof(Attr, client_selectable)};
}

/// A member of the family: its tag, window, filter and lists, and how a run of it starts.
struct Kind {
    const char* tag;
    const char* window;
    const char* filter_message;
    bool video_file_type;  // platform 2 filters by the file type "MooV"
    AttributeLayout layout;
    std::span<const ListId> lists;
    /// Takes the kind's tables and allocates its maps: a run, or null with the code in *status.
    std::unique_ptr<KindRun> (*start)(Dialog& dialog, mmStatus* status);
};

extern const Kind image_import;
extern const Kind image_export;
extern const Kind sound_import;
extern const Kind sound_export;
extern const Kind video_import;

constexpr std::size_t largest_attributes =
    std::max({sizeof(mmiiAttr), sizeof(mmieAttr), sizeof(mmsiAttr), sizeof(mmseAttr), sizeof(mmviAttr)});

constexpr int32_t automatic = -1;
/// The codec library's list of every codec, as the export dialogs ask for it.
constexpr uint16_t codec_list_kind = 75, codec_list_first = 0, codec_list_last = 1;
constexpr std::size_t most_table_index = 255;  // list values are 8-bit table indexes

/// The candidates made by `make` (code, description) of the table entries for which `offered` holds, each
/// valued by its index; entries past index 255 are not listed.
template <typename Entries, typename Offered, typename Make>
std::vector<Candidate> entry_candidates(const Entries& entries, Offered offered, Make make) {
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < entries.size() && i <= most_table_index; ++i) {
        if (!offered(entries[i])) continue;
        Candidate candidate = make(entries[i]);
        candidate.value = static_cast<int32_t>(i);
        candidates.push_back(candidate);
    }
    return candidates;
}

/// Copies a format's code into a result's field of `size` bytes, NUL-terminated and cut to fit.
void copy_code(char* field, std::size_t size, const char* code);

/// The format list of the import dialogs: the automatic item (message "AUTO") and the offered formats, left
/// unset when that makes one item; position 0 always means automatic.
class ImportFormats {
  public:
    /// Fills the list unless the table is empty; the current format becomes automatic.
    mmStatus fill(Dialog& dialog, std::size_t table_size, std::vector<Candidate> offered);
    /// Takes a change of the format list: true when `list` is that list.
    bool changed(Dialog& dialog, ListId list, int32_t position);
    /// The chosen entry's index, or automatic.
    int32_t current() const { return current_; }
    /// Sets the format flag and copies the code (NUL-terminated, cut to `size`) unless automatic.
    void confirm(uint32_t& mask, char* type, std::size_t size, const char* code) const;

  private:
    int32_t current_ = automatic;
};

/// The text of a message as a NUL-terminated client copy, or null when it is missing or empty.
char* message_copy(yvContext* context, const char* name);

}  // namespace mediawid::io

/// The dialog behind a mmmwIoDialog handle.
struct mmmwIoDialog {
    yvContext* context() const { return context_; }
    mediawid::io::ChoiceList& list(mediawid::io::ListId id) { return lists_[id]; }

    /// Replaces the list's items by the candidates that have a text, at most 255, selects `selected` (clamped
    /// to the items; middle_item selects the middle one) and makes its value current. With fewer than `fewest`
    /// items (with all_but_one: with exactly one) the list is left as it was. 0, mmNoMemory, or 1 when the toolkit
    /// refuses the list; *was_set (may be null) tells whether the list was replaced.
    mmStatus set_list(mediawid::io::ListId id, std::span<const mediawid::io::Candidate> candidates,
                      std::size_t selected = 0, std::size_t fewest = 0, bool* was_set = nullptr);
    /// Enables or disables a view: the toolkit's code.
    mmStatus enable(uiView* view, bool enabled);

    mmmwInstance head{};  // tag, window and notification; first, so that _MMMWS finds the tag
    const mediawid::io::Kind* kind = nullptr;
    yvContext* context_ = nullptr;
    alignas(std::max_align_t) unsigned char kept[mediawid::io::largest_attributes] =
        {};  // the kind's attribute record as last set
    uiFileDialog* file_dialog = nullptr;
    wgbxStack* source_stack = nullptr;
    int16_t file_radio_width = 0, file_radio_height = 0;
    mmStatus callback_error = 0;
    uint16_t cancelled = 0;
    uint16_t from_file = 1;
    uint16_t client_chosen = 0;
    uiView* file_fi = nullptr;
    uiView* file_pb = nullptr;
    uiView* file_rd = nullptr;
    uiView* file_lb = nullptr;
    uiView* client_rd = nullptr;
    uiView* client_pb = nullptr;
    uiView* ok_pb = nullptr;
    uiView* cancel_pb = nullptr;
    mediawid::io::ChoiceList lists_[mediawid::io::list_count];
    std::unique_ptr<mediawid::io::KindRun> run;
};
