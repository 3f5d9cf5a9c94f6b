// The sound import and export dialogs: the sound library's formats and, for the export, the encoding, data
// type, codec and rate that the chosen format can write. Both fill a sound object attribute record, which the
// application hands to _MMOSOC unchanged.
#include "io_dialog.h"

#include <codeclib/codeclib.h>
#include <soundlib/soundlib.h>

#include <array>
#include <cstring>

namespace mediawid::io {
namespace {

// Supplies the sound-specific half of two dialogs: a start function obtains the library tables,
// and the run it returns holds them until its destructor gives them back. A run's fill builds the
// lists, changed follows the user's selections, and confirm writes the outcome into the record. In
// the export run a choice cascades downwards: format to encodings and rates, encoding to data
// types, data type to codecs. Format and codec choices are kept as indices into the tables, while
// encodings, data types and rates are kept as the library's own values.
constexpr std::array<Candidate, 2> encodings = {{
    {"ENCODING_ULAW", nullptr, mmosMuLaw},
    {"ENCODING_TWOS", nullptr, mmosLinear},
}};

constexpr std::array<Candidate, 4> data_types = {{
    {"DATATYPE_8BITMONOAUDIO", nullptr, mmosMono8},
    {"DATATYPE_8BITSTEREOAUDIO", nullptr, mmosStereo8},
    {"DATATYPE_16BITMONOAUDIO", nullptr, mmosMono16},
    {"DATATYPE_16BITSTEREOAUDIO", nullptr, mmosStereo16},
}};

constexpr std::array<Candidate, 10> rates = {{
    {"RATE_4KHZ", nullptr, mmosRate4000},
    {"RATE_5KHZ", nullptr, mmosRate5563},
    {"RATE_7KHZ", nullptr, mmosRate7418},
    {"RATE_8KHZ", nullptr, mmosRate8000},
    {"RATE_11KHZ", nullptr, mmosRate11025},
    {"RATE_16KHZ", nullptr, mmosRate16000},
    {"RATE_22KHZ", nullptr, mmosRate22050},
    {"RATE_32KHZ", nullptr, mmosRate32000},
    {"RATE_44KHZ", nullptr, mmosRate44100},
    {"RATE_48KHZ", nullptr, mmosRate48000},
}};

constexpr ListId import_lists[] = {format_list};
constexpr ListId export_lists[] = {format_list, encoding_list, data_type_list, codec_list, rate_list};
constexpr uint32_t sixteen_bit_types = mmosMono16 | mmosStereo16;
constexpr uint32_t registry_copy_tag = 7;
constexpr uint16_t create_mode = 1;
constexpr std::size_t compression_code_size = 4;
constexpr const char* uncompressed = "NONE";

// The span borrows the table's entries, so it must not be used after _MMOSFTD has been called on
// that table.
std::span<const mmosFormatEntry> entries_of(const mmosFormatTable* table) {
    return {table->entries, table->count};
}

// The 0 is not what the runs work with: they use the values read back from the format list as
// indices into formats_->entries.
Candidate format_candidate(const mmosFormatEntry& entry) {
    return {entry.type, entry.description, 0};
}

/// The automatic item (value -1) and the candidates whose value is a bit of `mask`.
template <std::size_t N>
std::vector<Candidate> masked(const char* automatic_message, const std::array<Candidate, N>& table, uint32_t mask) {
    // Automatic goes in before the table is scanned, so it is offered whatever the mask holds.
    // With mmosMono8 | mmosStereo16 and the data type table, the result is automatic, 8-bit mono
    // and 16-bit stereo, in table order.
    std::vector<Candidate> candidates{{automatic_message, nullptr, automatic}};
    for (const Candidate& candidate : table)
        if (mask & uint32_t(candidate.value)) candidates.push_back(candidate);
    return candidates;
}

class SoundImportRun : public KindRun {
  public:
    SoundImportRun(yvContext* context, mmosFormatTable* formats) : context_(context), formats_(formats) {}
    ~SoundImportRun() override { _MMOSFTD(context_, formats_); }

    mmStatus fill(Dialog& d) override {
        auto entries = entries_of(formats_);
        // Only formats with an open operation can be imported; the export tests for put instead.
        auto opens = [](const mmosFormatEntry& e) { return e.ops.open != nullptr; };
        return formats.fill(d, entries.size(), entry_candidates(entries, opens, format_candidate));
    }
    mmStatus changed(Dialog& d, ListId list, int32_t position) override {
        formats.changed(d, list, position);
        return mmOk;
    }
    void confirm(Dialog&, void* record) override {
        auto& result = *static_cast<mmosObjAttrs*>(record);
        // The index may be automatic (-1), which must not reach entries[], hence the null type
        // passed in that case.
        int32_t chosen = formats.current();
        formats.confirm(result.flags, result.type, sizeof result.type,
                        chosen == automatic ? nullptr : formats_->entries[chosen].type);
    }

  private:
    yvContext* context_;
    mmosFormatTable* formats_;
    ImportFormats formats;
};

class SoundExportRun : public KindRun {
  public:
    SoundExportRun(yvContext* context, mmosFormatTable* formats, mmclCodecList* codecs)
        : context_(context), formats_(formats), codecs_(codecs) {}
    ~SoundExportRun() override {
        _MMOSFTD(context_, formats_);
        _MMCLLD(context_, codecs_);
    }

    mmStatus fill(Dialog& d) override {
        auto writes = [](const mmosFormatEntry& e) { return e.ops.put != nullptr; };
        // If no format list was set, format_ stays automatic and the cascade must not start,
        // because the refill steps dereference format().
        bool set = false;
        if (mmStatus status =
                d.set_list(format_list, entry_candidates(entries_of(formats_), writes, format_candidate), 0, 1, &set);
            status != mmOk || !set)
            return status;
        return format_chosen(d, d.list(format_list).current);
    }

    mmStatus changed(Dialog& d, ListId list, int32_t position) override {
        ChoiceList& changed = d.list(list);
        switch (list) {
            case format_list:
                // The value is an index into formats_->entries; format_chosen stores it in
                // format_, which confirm reads instead of the list's current.
                return format_chosen(d, changed.values[position]);
            case encoding_list:
                changed.current = changed.values[position];
                // The new encoding has to be in current before this call, since refill_data_types
                // reads it from there.
                return refill_data_types(d);
            case data_type_list:
                changed.current = changed.values[position];
                return refill_codecs(d);
            case codec_list:
                // Holds a position in codecs_->entries, not a codec id; confirm translates it.
                codec_ = changed.values[position];
                return mmOk;
            case rate_list:
                changed.current = changed.values[position];
                return mmOk;
            default:
                return mmOk;
        }
    }

    void confirm(Dialog& d, void* record) override {
        auto& result = *static_cast<mmosObjAttrs*>(record);
        // Without a chosen format the type and its flag are left alone, which also keeps -1 from
        // being used as an index.
        if (format_ != automatic) {
            result.flags |= mmosAttrType;
            copy_code(result.type, sizeof result.type, formats_->entries[format_].type);
        }
        if (codec_ != automatic) {
            result.flags |= mmosAttrCompression;
            // Entries whose id is -1 never become candidates, so this narrowing cannot turn that
            // marker into 65535.
            result.compression = static_cast<uint16_t>(codecs_->entries[codec_].id);
        }
        // These fields are flagged even when the user left them on automatic; the record then
        // carries the value -1.
        result.flags |= mmosAttrEncoding | mmosAttrDataType | mmosAttrRate | mmosAttrMode;
        result.encoding = d.list(encoding_list).current;
        result.data_type = d.list(data_type_list).current;
        result.rate = d.list(rate_list).current;
        result.mode = create_mode;
    }

  private:
    // Null while no format is chosen. Of the refill steps only refill_data_types checks for that;
    // the others rely on format_ being set first.
    const mmosFormatEntry* format() const { return format_ == automatic ? nullptr : &formats_->entries[format_]; }

    mmStatus format_chosen(Dialog& d, int32_t index) {
        format_ = index;
        // format_ must already hold the new index here, as both refills read the format through
        // it. Rates depend on the format alone, so they are refilled separately from the encoding
        // chain.
        if (mmStatus status = refill_encodings(d); status != mmOk) return status;
        return refill_rates(d);
    }

    mmStatus refill_encodings(Dialog& d) {
        if (format()->encodings == 0) return mmOk;
        if (mmStatus status = d.set_list(encoding_list, masked("ENCODING_AUTOMATIC", encodings, format()->encodings));
            status != mmOk)
            return status;
        return refill_data_types(d);
    }

    mmStatus refill_data_types(Dialog& d) {
        // Automatic is -1 and so differs from mmosMuLaw, which leaves the 16-bit types on offer.
        // With mu-law chosen, a format that supports mmosMono8 | mmosMono16 is reduced to
        // mmosMono8.
        const int32_t encoding = d.list(encoding_list).current;
        if (!format() || format()->types == 0 || encoding == 0) return mmOk;
        uint32_t held = format()->types;
        if (encoding == mmosMuLaw) held &= ~sixteen_bit_types;  // mu-law codes 8-bit samples only
        if (held == 0) return mmOk;
        if (mmStatus status = d.set_list(data_type_list, masked("DATATYPE_AUTOMATIC", data_types, held));
            status != mmOk)
            return status;
        return refill_codecs(d);
    }

    mmStatus refill_codecs(Dialog& d) {
        const mmosFormatEntry& f = *format();
        // Automatic becomes 0xFFFFFFFF in this cast, so the mask test below accepts a codec that
        // supports at least one data type. A specific type, such as mmosMono16, admits only codecs
        // with that bit.
        const uint32_t data_type = static_cast<uint32_t>(d.list(data_type_list).current);
        std::vector<Candidate> candidates;
        for (uint16_t c = 0; c < codecs_->count && c <= most_table_index; ++c) {
            const mmclCodecEntry& codec = codecs_->entries[c];
            if (codec.id == -1) continue;
            // The uncompressed entry is kept even when the library does not mark it as offered;
            // the comparison covers four bytes, without the terminator.
            const bool offerable =
                codec.offered != 0 || std::memcmp(codec.code, uncompressed, compression_code_size) == 0;
            if (!offerable || !(codec.data_types & data_type)) continue;
            // The format's compressions are four-byte codes packed end to end: k = 2 compares
            // bytes 8 to 11. The candidate carries the codec's table index c as its value, so that
            // confirm can find the entry again.
            for (uint16_t k = 0; k < f.compression_count; ++k)
                if (std::memcmp(codec.code, f.compressions + k * compression_code_size, compression_code_size) == 0)
                    candidates.push_back({codec.code, codec.description, c});
        }
        bool set = false;
        if (mmStatus status = d.set_list(codec_list, candidates, 0, 1, &set); status != mmOk || !set) return status;
        // codec_ follows the list only when the list was really set; it must match what the dialog
        // shows, because confirm reads codec_ alone.
        codec_ = d.list(codec_list).current;
        return mmOk;
    }

    mmStatus refill_rates(Dialog& d) {
        if (format()->rates == 0) return mmOk;
        return d.set_list(rate_list, masked("RATE_AUTOMATIC", rates, format()->rates));
    }

    yvContext* context_;
    mmosFormatTable* formats_;
    mmclCodecList* codecs_;
    int32_t format_ = automatic;  // automatic until the list offers one
    int32_t codec_ = automatic;
};

// The status is preset for the null return and is not changed on success, so it says something
// only when no run comes back.
std::unique_ptr<KindRun> start_import(Dialog& d, mmStatus* status) {
    *status = mmNoMemory;
    mmosFormatTable* formats = _MMOSFTC(d.context(), registry_copy_tag);
    if (!formats) return nullptr;
    return std::make_unique<SoundImportRun>(d.context(), formats);
}

std::unique_ptr<KindRun> start_export(Dialog& d, mmStatus* status) {
    *status = mmNoMemory;
    mmosFormatTable* formats = _MMOSFTC(d.context(), registry_copy_tag);
    mmclCodecList* codecs = _MMCLLC(d.context(), codec_list_kind, codec_list_first, codec_list_last);
    // The maps of an empty list cannot be allocated: a run without formats or codecs has nothing to offer.
    if (!formats || !codecs || formats->count == 0 || codecs->count == 0) {
        // No run exists yet whose destructor would give the tables back, so it has to happen here
        // before returning.
        _MMOSFTD(d.context(), formats);
        _MMCLLD(d.context(), codecs);
        return nullptr;
    }
    return std::make_unique<SoundExportRun>(d.context(), formats, codecs);
}

}  // namespace

// The two kinds have different attribute layouts, yet both runs cast the record given to confirm
// to mmosObjAttrs, so that is what the dialog must pass for either. The lists named here have to
// cover those the run fills: one for import, five for export.
const Kind sound_import = {MMMW_TAG_SOUND_IMPORT, "mmmw_snd_imp_dlg", "MSWINSIFILETYPE", false,
                           layout_of<mmsiAttr>(), import_lists,       start_import};
const Kind sound_export = {MMMW_TAG_SOUND_EXPORT, "mmmw_snd_exp_dlg", "MSWINSEFILETYPE", false,
                           layout_of<mmseAttr>(), export_lists,       start_export};

}  // namespace mediawid::io
