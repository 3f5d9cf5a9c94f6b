// The video import dialog: a video file or client source, read with a format of the video library or with the
// one that recognises it.
#include "io_dialog.h"

#include <videolib/videolib.h>

namespace mediawid::io {
namespace {

// Supplies the video import kind of dialog: start makes the format table with _MMOVFTC and hands
// it to a run, which fills the format list from it, follows the selection, writes the chosen type
// into the caller's record on confirmation, and passes the table to _MMOVFTD when destroyed.
constexpr ListId lists[] = {format_list};
constexpr uint32_t registry_copy_tag = 11;

class VideoImportRun : public KindRun {
  public:
    VideoImportRun(yvContext* context, mmovFormatTable* formats) : context_(context), formats_(formats) {}
    ~VideoImportRun() override { _MMOVFTD(context_, formats_); }

    mmStatus fill(Dialog& d) override {
        std::span<const mmovFormatEntry> entries(formats_->entries, formats_->count);
        // Formats without an identify function are listed too, but do not count as able to
        // recognise a file.
        auto recognises = [](const mmovFormatEntry& e) { return e.identify != nullptr; };
        auto make = [](const mmovFormatEntry& e) { return Candidate{e.type, e.description, 0}; };
        return formats.fill(d, entries.size(), entry_candidates(entries, recognises, make));
    }
    mmStatus changed(Dialog& d, ListId list, int32_t position) override {
        formats.changed(d, list, position);
        return mmOk;
    }
    void confirm(Dialog&, void* record) override {
        auto& result = *static_cast<mmviResult*>(record);
        // The value is either automatic or an index into formats_->entries, so automatic must be
        // tested before indexing; it confirms a null type.
        int32_t chosen = formats.current();
        formats.confirm(result.mask, result.type, sizeof result.type,
                        chosen == automatic ? nullptr : formats_->entries[chosen].type);
    }

  private:
    yvContext* context_;
    mmovFormatTable* formats_;
    ImportFormats formats;
};

std::unique_ptr<KindRun> start(Dialog& d, mmStatus* status) {
    *status = mmNoMemory;
    mmovFormatTable* formats = _MMOVFTC(d.context(), registry_copy_tag);
    if (!formats) return nullptr;
    return std::make_unique<VideoImportRun>(d.context(), formats);
}

}  // namespace

const Kind video_import = {
    MMMW_TAG_VIDEO_IMPORT, "mmmw_vid_imp_dlg", "MSWINVIFILETYPE", true, layout_of<mmviAttr>(), lists, start};

}  // namespace mediawid::io
