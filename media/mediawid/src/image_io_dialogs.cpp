// The image import and export dialogs: the image library's formats, a quality factor and, for the export, the
// data type and codec that the chosen format accepts.
#include "io_dialog.h"

#include <codeclib/codeclib.h>
#include <imagelib/imagelib.h>

#include <array>
#include <cstring>

namespace mediawid::io {
namespace {

// The third field is the number the dialog returns as its quality. Both confirm methods narrow it
// to eight bits, so no entry may go above 255.
constexpr std::array<Candidate, 5> qualities = {{
    {"QUALITY_EXCELLENT", nullptr, 255},
    {"QUALITY_VERYGOOD", nullptr, 191},
    {"QUALITY_GOOD", nullptr, 127},
    {"QUALITY_FAIR", nullptr, 63},
    {"QUALITY_POOR", nullptr, 0},
}};

/// In the order the list shows them: 4-bit grey comes before 8-bit grey, whatever their values.
constexpr std::array<Candidate, 10> data_types = {{
    {"DATATYPE_RAW", nullptr, mmilDataRaw},
    {"DATATYPE_MONOCHROME", nullptr, mmilDataMonochrome},
    {"DATATYPE_4BITGRAYSCALE", nullptr, mmilDataGrey4},
    {"DATATYPE_8BITGRAYSCALE", nullptr, mmilDataGrey8},
    {"DATATYPE_2BITLUT", nullptr, mmilDataTable2},
    {"DATATYPE_4BITLUT", nullptr, mmilDataTable4},
    {"DATATYPE_8BITLUT", nullptr, mmilDataTable8},
    {"DATATYPE_16BITRGB", nullptr, mmilDataRgb16},
    {"DATATYPE_24BITRGB", nullptr, mmilDataRgb24},
    {"DATATYPE_24BITPLANAR", nullptr, mmilDataRgb24Planar},
}};

constexpr ListId import_lists[] = {format_list, quality_list};
constexpr ListId export_lists[] = {format_list, data_type_list, codec_list, quality_list};
// The value of a codec's quality field that makes the quality list matter: with any other value
// the export disables the list and leaves the quality out of the result.
constexpr uint16_t quality_flag = 1;

std::span<const mmilFormatEntry> entries_of(const mmilFormatList* list) {
    return {list->entries, list->count};
}

// The 0 is no choice in itself: the runs use the values of a format list as indices into the
// library's entries.
Candidate format_candidate(const mmilFormatEntry& entry) {
    return {entry.code, entry.description, 0};
}

// Owns the format list it is constructed with and returns it to the image library at the end. The
// list has to live as long as the run, since confirm still reads the chosen code out of its
// entries.
class ImageImportRun : public KindRun {
  public:
    ImageImportRun(yvContext* context, mmilFormatList* formats) : context_(context), formats_(formats) {}
    ~ImageImportRun() override { _MMILFLD(context_, formats_); }

    mmStatus fill(Dialog& d) override {
        auto entries = entries_of(formats_);
        // Unreadable formats are left out of the list, but confirm indexes the full entries array.
        // The chosen value must therefore be an entry index and not a position among the formats
        // shown.
        auto readable = [](const mmilFormatEntry& e) { return e.import_capability != 0; };
        if (mmStatus status = formats.fill(d, entries.size(), entry_candidates(entries, readable, format_candidate));
            status != mmOk)
            return status;
        return d.set_list(quality_list, qualities, middle_item);
    }
    mmStatus changed(Dialog& d, ListId list, int32_t position) override {
        // The format part looks at every change first. Only a change it does not claim, and that
        // comes from the quality list, is stored here.
        if (!formats.changed(d, list, position) && list == quality_list)
            d.list(quality_list).current = d.list(quality_list).values[position];
        return mmOk;
    }
    void confirm(Dialog& d, void* record) override {
        auto& result = *static_cast<mmiiResult*>(record);
        int32_t chosen = formats.current();
        // The automatic choice is not an index, so it is turned into a null code before the
        // entries are touched.
        formats.confirm(result.mask, result.type, sizeof result.type,
                        chosen == automatic ? nullptr : formats_->entries[chosen].code);
        // The import reports a quality whatever the format, unlike the export, where the codec
        // decides.
        result.mask |= mmiiResultQuality;
        result.quality = static_cast<uint8_t>(d.list(quality_list).current);
    }

  private:
    yvContext* context_;
    mmilFormatList* formats_;
    ImportFormats formats;
};

// The lists depend on each other from the top down: the format decides the data types, format and
// data type decide the codecs, and the codec decides whether the quality can be set. A change at
// one level refills or re-enables everything below it. The run owns both library lists, and
// format_ and codec_ are indices into them.
class ImageExportRun : public KindRun {
  public:
    ImageExportRun(yvContext* context, mmilFormatList* formats, mmclCodecList* codecs)
        : context_(context), formats_(formats), codecs_(codecs) {}
    ~ImageExportRun() override {
        _MMILFLD(context_, formats_);
        _MMCLLD(context_, codecs_);
    }

    mmStatus fill(Dialog& d) override {
        auto writable = [](const mmilFormatEntry& e) { return e.export_capability != 0; };
        bool set = false;
        if (mmStatus status =
                d.set_list(format_list, entry_candidates(entries_of(formats_), writable, format_candidate), 0, 1, &set);
            status != mmOk)
            return status;
        // The refills index the entries with format_, so they run only when the list reports
        // through set that it has a choice. Otherwise format_ stays automatic and confirm leaves
        // the format out.
        if (set) {
            format_ = d.list(format_list).current;
            if (mmStatus status = refill_data_types(d); status != mmOk) return status;
        }
        return d.set_list(quality_list, qualities, middle_item);
    }

    mmStatus changed(Dialog& d, ListId list, int32_t position) override {
        ChoiceList& changed = d.list(list);
        switch (list) {
            case format_list:
                format_ = changed.values[position];
                return refill_data_types(d);
            case data_type_list:
                // Stored before the refill, because refill_codecs reads the data type back from
                // the list and not from a parameter.
                changed.current = changed.values[position];
                return refill_codecs(d);
            case codec_list:
                codec_ = changed.values[position];
                return enable_quality(d);
            case quality_list:
                changed.current = changed.values[position];
                return mmOk;
            default:
                return mmOk;
        }
    }

    void confirm(Dialog& d, void* record) override {
        auto& result = *static_cast<mmieResult*>(record);
        // The automatic value marks a choice that was never made. It is tested before each use as
        // an index, and the matching mask bit stays clear.
        if (format_ != automatic) {
            result.mask |= mmmwResultFormat;
            copy_code(result.type, sizeof result.type, formats_->entries[format_].code);
        }
        if (codec_ != automatic) {
            result.mask |= mmieResultCodec;
            result.codec = static_cast<uint16_t>(codecs_->entries[codec_].id);
        }
        // The data type is reported even when it is the automatic one, so the receiver has to
        // expect that value.
        result.mask |= mmieResultDataType;
        result.data_type = d.list(data_type_list).current;
        if (codec_ != automatic && codecs_->entries[codec_].quality == quality_flag) {
            result.mask |= mmieResultQuality;
            result.quality = static_cast<uint8_t>(d.list(quality_list).current);
        }
    }

  private:
    mmStatus refill_data_types(Dialog& d) {
        // A set of bits, one for each data type the format can hold. It is matched against the
        // table's values, which keeps the table's order in the list.
        const uint32_t held = formats_->entries[format_].data_types;
        if (held == 0) return mmOk;
        std::vector<Candidate> candidates{{"DATATYPE_AUTOMATIC", nullptr, mmilDataAutomatic}};
        for (const Candidate& type : data_types)
            if (held & uint32_t(type.value)) candidates.push_back(type);
        if (mmStatus status = d.set_list(data_type_list, candidates); status != mmOk) return status;
        // The codecs accepted depend on the data type just set, so they are worked out again after
        // it.
        return refill_codecs(d);
    }

    mmStatus refill_codecs(Dialog& d) {
        const char* code = formats_->entries[format_].code;
        const int32_t data_type = d.list(data_type_list).current;
        auto accepted = [&](const mmclCodecEntry& codec) {
            // Entries with the id -1 are refused before the cast, which would turn -1 into 65535
            // and ask the library about a codec of that number.
            return codec.id != -1 && _MMILAC(context_, code, data_type, static_cast<uint16_t>(codec.id)) == 1;
        };
        auto make = [](const mmclCodecEntry& codec) { return Candidate{codec.code, codec.description, 0}; };
        bool set = false;
        if (mmStatus status = d.set_list(
                codec_list, entry_candidates(std::span(codecs_->entries, codecs_->count), accepted, make), 0, 1, &set);
            status != mmOk || !set)
            return status;
        codec_ = d.list(codec_list).current;
        return enable_quality(d);
    }

    // Needs codec_ to be a valid index, so both callers set it immediately before.
    mmStatus enable_quality(Dialog& d) {
        return d.enable(d.list(quality_list).view, codecs_->entries[codec_].quality == quality_flag);
    }

    yvContext* context_;
    mmilFormatList* formats_;
    mmclCodecList* codecs_;
    int32_t format_ = automatic;  // automatic until the list offers one
    int32_t codec_ = automatic;
};

// The status is preset to mmNoMemory and is not changed on success, so the caller has to go by the
// returned pointer and read the status only when that is null.
std::unique_ptr<KindRun> start_import(Dialog& d, mmStatus* status) {
    mmilFormatList* formats = _MMILFLC(d.context(), mmilSelectImport, 0);
    *status = mmNoMemory;
    if (!formats) return nullptr;
    return std::make_unique<ImageImportRun>(d.context(), formats);
}

std::unique_ptr<KindRun> start_export(Dialog& d, mmStatus* status) {
    *status = mmNoMemory;
    mmilFormatList* formats = _MMILFLC(d.context(), mmilSelectExport, 0);
    mmclCodecList* codecs = _MMCLLC(d.context(), codec_list_kind, codec_list_first, codec_list_last);
    // The maps of an empty list cannot be allocated: a run without formats or codecs has nothing to offer.
    if (!formats || !codecs || formats->count == 0 || codecs->count == 0) {
        // No run owns the lists yet, so this path has to give back both, including the one that
        // did arrive.
        _MMILFLD(d.context(), formats);
        _MMCLLD(d.context(), codecs);
        return nullptr;
    }
    // From here the run owns both lists and its destructor frees them.
    return std::make_unique<ImageExportRun>(d.context(), formats, codecs);
}

}  // namespace

const Kind image_import = {MMMW_TAG_IMAGE_IMPORT, "mmmw_img_imp_dlg", "MSWINIIFILETYPE", false,
                           layout_of<mmiiAttr>(), import_lists,       start_import};
const Kind image_export = {MMMW_TAG_IMAGE_EXPORT, "mmmw_img_exp_dlg", "MSWINIEFILETYPE", false,
                           layout_of<mmieAttr>(), export_lists,       start_export};

}  // namespace mediawid::io
