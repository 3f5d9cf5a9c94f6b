// Compound files through libgsf's OLE2 reader and writer.
#include <platform/base/compound_file.h>
#include <platform/base/random_file.h>

#include <algorithm>
#include <cstring>
#include <gsf/gsf.h>
#include <utility>

namespace base {

namespace {

// Owns one reference to a GObject.
class Ref {
public:
    Ref() = default;
    // Takes over a reference the caller already owns and adds none. Null is allowed and gives an
    // empty Ref.
    explicit Ref(void* object) : object_(object) {}
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    // Swapping leaves the object held before in `other`, whose destructor releases it.
    Ref& operator=(Ref&& other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Ref() {
        if (object_) g_object_unref(object_);
    }
    void* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    void* object_ = nullptr;
};

bool fail(std::error_code* error, std::error_code code) {
    if (error) *error = code;
    return false;
}

// Returns an empty Ref on failure, with `error` set. libgsf's own error is dropped; a failed open
// is repeated through RandomAccessFile only to learn the system's code, with io_error as the
// fallback when that second open succeeds. The reader adds its own reference to the input, so the
// local one may go at the end.
Ref open_infile(const std::filesystem::path& path, std::error_code* error) {
    GError* err = nullptr;
    Ref input(gsf_input_stdio_new(path.c_str(), &err));
    if (err) g_error_free(err);
    if (!input) {
        std::error_code probe;
        RandomAccessFile file;
        file.open(path, FileAccess::read, ShareMode::none, &probe);  // for the system's reason
        fail(error, probe ? probe : std::make_error_code(std::errc::io_error));
        return {};
    }
    err = nullptr;
    Ref infile(gsf_infile_msole_new(GSF_INPUT(input.get()), &err));
    if (err) g_error_free(err);
    if (!infile) fail(error, std::make_error_code(std::errc::invalid_argument));
    return infile;
}

// The type test alone isn't enough, since a plain stream can also be an infile object; it then
// reports -1 children. An empty storage reports 0 and still counts as a storage.
bool is_storage(void* child) { return GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0; }

// Copies depth first: a storage is closed only after its whole subtree is written. A failure at
// any depth stops the copy and leaves a partial output, which save() discards.
bool copy_tree(GsfInfile* from, GsfOutfile* to) {
    int children = gsf_infile_num_children(from);
    for (int i = 0; i < children; ++i) {
        const char* name = gsf_infile_name_by_index(from, i);
        if (!name) continue;
        Ref child(gsf_infile_child_by_index(from, i));
        if (!child) return false;
        bool dir = is_storage(child.get());
        Ref out(gsf_outfile_new_child(to, name, dir));
        if (!out) return false;
        bool ok = dir ? copy_tree(GSF_INFILE(child.get()), GSF_OUTFILE(out.get()))
                      : gsf_input_copy(GSF_INPUT(child.get()), GSF_OUTPUT(out.get()));
        // The close comes first in the expression so that it runs even when the copy failed.
        ok = gsf_output_close(GSF_OUTPUT(out.get())) && ok;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

struct CompoundFile::State {
    Ref infile;  // the file read, when there is one
    // Contents waiting for save(), in order of first writing and with each name once. They hide
    // streams of the same name in `infile`, so lookups ask here first.
    std::vector<std::pair<std::string, std::string>> written;

    const std::string* written_stream(const std::string& name) const {
        for (auto& [n, bytes] : written)
            if (n == name) return &bytes;
        return nullptr;
    }
    Ref child(const std::string& name) const {
        if (!infile) return {};
        return Ref(gsf_infile_child_by_name(GSF_INFILE(infile.get()), name.c_str()));
    }
};

CompoundFile::CompoundFile() : state_(std::make_unique<State>()) {}
// Defaulted here rather than in the header because unique_ptr needs the complete State to delete
// it.
CompoundFile::~CompoundFile() = default;
CompoundFile::CompoundFile(CompoundFile&&) noexcept = default;
CompoundFile& CompoundFile::operator=(CompoundFile&&) noexcept = default;

std::optional<CompoundFile> CompoundFile::open(const std::filesystem::path& path, std::error_code* error) {
    Ref infile = open_infile(path, error);
    if (!infile) return std::nullopt;
    if (error) error->clear();
    CompoundFile file;
    file.state_->infile = std::move(infile);
    return file;
}

// A stream written over keeps its place from the file: A and B on disk with B and C written gives
// A, B, C.
std::vector<std::string> CompoundFile::streams() const {
    std::vector<std::string> names;
    if (state_->infile) {
        GsfInfile* in = GSF_INFILE(state_->infile.get());
        for (int i = 0, n = gsf_infile_num_children(in); i < n; ++i)
            if (const char* name = gsf_infile_name_by_index(in, i)) names.emplace_back(name);
    }
    for (auto& [name, bytes] : state_->written)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return names;
}

// Also true for a storage, for which read_stream() returns nullopt.
bool CompoundFile::has_stream(const std::string& name) const {
    return state_->written_stream(name) || static_cast<bool>(state_->child(name));
}

std::optional<std::string> CompoundFile::read_stream(const std::string& name) const {
    if (auto* bytes = state_->written_stream(name)) return *bytes;
    Ref child = state_->child(name);
    if (!child || is_storage(child.get())) return std::nullopt;
    GsfInput* input = GSF_INPUT(child.get());
    gsf_off_t size = gsf_input_size(input);
    if (size < 0) return std::nullopt;
    std::string out(static_cast<size_t>(size), '\0');
    // An empty stream skips the read, because libgsf returns null for zero bytes and that would
    // look like a failure.
    if (size > 0 && !gsf_input_read(input, out.size(), reinterpret_cast<guint8*>(out.data()))) return std::nullopt;
    return out;
}

bool CompoundFile::read_stream_at(const std::string& name, uint64_t offset, void* buffer, size_t count) const {
    if (auto* bytes = state_->written_stream(name)) {
        // Subtracting avoids the overflow that offset + count could have. With 10 bytes and offset
        // 8, 2 remain, so a count of 3 fails; offset 10 with count 0 succeeds.
        if (offset > bytes->size() || bytes->size() - offset < count) return false;
        std::memcpy(buffer, bytes->data() + offset, count);
        return true;
    }
    Ref child = state_->child(name);
    if (!child || is_storage(child.get())) return false;
    GsfInput* input = GSF_INPUT(child.get());
    gsf_off_t size = gsf_input_size(input);
    if (size < 0 || offset > static_cast<uint64_t>(size) || static_cast<uint64_t>(size) - offset < count) return false;
    if (count == 0) return true;
    // gsf_input_seek returns true on failure, the reverse of the read below.
    if (gsf_input_seek(input, static_cast<gsf_off_t>(offset), G_SEEK_SET)) return false;
    return gsf_input_read(input, count, static_cast<guint8*>(buffer)) != nullptr;
}

void CompoundFile::write_stream(const std::string& name, std::string bytes) {
    for (auto& [n, old] : state_->written)
        if (n == name) {
            old = std::move(bytes);
            return;
        }
    state_->written.emplace_back(name, std::move(bytes));
}

bool CompoundFile::save(const std::filesystem::path& path, const CompoundGate& gate, std::error_code* error) {
    std::filesystem::path aside = path;
    aside += ".new";
    // Removes the file aside and reports `code`; an error from the removal itself is ignored so
    // that it can't hide the first cause. The written streams stay in memory, so a failed save can
    // be tried again.
    auto discard = [&](std::error_code code) {
        std::error_code ignored;
        remove_file(aside, &ignored);
        return fail(error, code);
    };
    {
        // This block releases the libgsf writers before the file is opened again below. The source
        // is read while the copy goes to a different name, so saving over the opened file doesn't
        // destroy what is still being copied.
        GError* err = nullptr;
        Ref sink(gsf_output_stdio_new(aside.c_str(), &err));
        if (err) g_error_free(err);
        if (!sink) return discard(std::make_error_code(std::errc::io_error));
        Ref outfile(gsf_outfile_msole_new(GSF_OUTPUT(sink.get())));
        bool ok = static_cast<bool>(outfile);
        if (ok && state_->infile) {
            // Every stream and storage of the file read, except those written over.
            GsfInfile* in = GSF_INFILE(state_->infile.get());
            for (int i = 0, n = gsf_infile_num_children(in); ok && i < n; ++i) {
                const char* name = gsf_infile_name_by_index(in, i);
                // Skipped names get their new content in the loop over `written`; copying them
                // here too would give the file two entries of one name.
                if (!name || state_->written_stream(name)) continue;
                Ref child(gsf_infile_child_by_index(in, i));
                if (!child) {
                    ok = false;
                    break;
                }
                bool dir = is_storage(child.get());
                Ref out(gsf_outfile_new_child(GSF_OUTFILE(outfile.get()), name, dir));
                ok = static_cast<bool>(out);
                if (!ok) break;
                ok = dir ? copy_tree(GSF_INFILE(child.get()), GSF_OUTFILE(out.get()))
                         : gsf_input_copy(GSF_INPUT(child.get()), GSF_OUTPUT(out.get()));
                ok = gsf_output_close(GSF_OUTPUT(out.get())) && ok;
            }
        }
        for (auto& [name, bytes] : state_->written) {
            if (!ok) break;
            Ref stream(gsf_outfile_new_child(GSF_OUTFILE(outfile.get()), name.c_str(), FALSE));
            ok = stream && gsf_output_write(GSF_OUTPUT(stream.get()), bytes.size(),
                                            reinterpret_cast<const guint8*>(bytes.data()));
            if (stream) ok = gsf_output_close(GSF_OUTPUT(stream.get())) && ok;
        }
        // The order matters: the children are closed by now, closing the outfile completes the
        // compound structure in the sink, and only then may the sink close. It may be closed
        // already, hence the test below.
        if (outfile) ok = gsf_output_close(GSF_OUTPUT(outfile.get())) && ok;
        if (!gsf_output_is_closed(GSF_OUTPUT(sink.get()))) ok = gsf_output_close(GSF_OUTPUT(sink.get())) && ok;
        if (!ok) return discard(std::make_error_code(std::errc::io_error));
    }
    std::error_code code;
    RandomAccessFile written;
    // Opened again to get a handle that can be synced. The data must reach the disk before the
    // rename, or a crash could leave `path` naming incomplete content. Closing before the rename
    // also lets a deferred write error stop the save while `path` is untouched.
    if (!written.open(aside, FileAccess::read_write, ShareMode::none, &code)) return discard(code);
    if (gate && !gate(CompoundStep::sync)) return discard(std::make_error_code(std::errc::io_error));
    if (!written.sync(&code) || !written.close(&code)) return discard(code);
    if (gate && !gate(CompoundStep::rename)) return discard(std::make_error_code(std::errc::io_error));
    if (!rename_file(aside, path, &code)) return discard(code);

    // From now on the streams are read from the file saved; should it not open again, the file read before
    // (still held open) and the written streams give the same content.
    if (Ref saved = open_infile(path, &code)) {
        // Written contents are dropped only once the saved file is open to supply them. The
        // assignment swaps, so the reader of the former file is released when `saved` goes out of
        // scope.
        state_->written.clear();
        state_->infile = std::move(saved);
    }
    // A failed reopening stays in the local `code`: the file is already in place, so the save
    // counts as a success.
    if (error) error->clear();
    return true;
}

}  // namespace base
