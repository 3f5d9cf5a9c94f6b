// Plain files as base::RandomAccessFile with share modes; compound files as base::CompoundFile, whose stream
// CONTENTS is held in memory and written back (other streams kept) by replacing the file at every sync.
#include "storage.h"

#include <platform/base/compound_file.h>
#include <platform/base/files.h>
#include <platform/base/random_file.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace objstore {

namespace io {

// Gives the store its bytes in two ways: plain files pass each call on to the system, while
// compound files are edited in memory and saved whole. open_storage picks the kind, and callers
// then work through Storage alone. A change to a plain file asks allowed() first, does its work,
// and reports through trace() only once it succeeded. Compound edits touch memory only, so the
// fault hook is asked when replace_file saves them. Plain files carry their lock on the open file
// itself, compound files on a separate file kept open until close().
bool allowed(Op op);
void trace(Op op, const std::string& path, uint64_t position, const void* data, size_t count,
           const std::string& target = {});

namespace {
// Returned by reference so that set_fault_hook assigns the very object that allowed() reads. A
// local static is built on first use, so the hook works however early it is set.
std::function<bool(Op)>& fault_hook() {
    static std::function<bool(Op)> hook;  // process-wide by nature: it stands in for the operating system
    return hook;
}
std::function<void(const Event&)>& trace_hook() {
    static std::function<void(const Event&)> hook;  // the same: a stand-in for what the disk sees
    return hook;
}
}  // namespace

// With no hook set every operation is allowed.
bool allowed(Op op) {
    auto& hook = fault_hook();
    return !hook || hook(op);
}

// The event refers to the caller's path, target and buffer without copying them. They are good
// only during the call, so a hook that keeps events must copy what it needs.
void trace(Op op, const std::string& path, uint64_t position, const void* data, size_t count,
           const std::string& target) {
    if (auto& hook = trace_hook()) hook(Event{op, path, target, position, data, count});
}

void set_fault_hook(std::function<bool(Op)> hook) {
    fault_hook() = std::move(hook);
}
void set_trace_hook(std::function<void(const Event&)> hook) {
    trace_hook() = std::move(hook);
}

// Traced only after the rename went through, so a refused or failed one leaves no event.
int rename(const char* from, const char* to) {
    if (!allowed(Op::rename)) return -1;
    if (!base::rename_file(from, to)) return -1;
    trace(Op::rename, from, 0, nullptr, 0, to);
    return 0;
}
int remove(const char* path) {
    if (!allowed(Op::remove)) return -1;
    if (!base::remove_file(path)) return -1;
    trace(Op::remove, path, 0, nullptr, 0);
    return 0;
}
bool exists(const char* path) {
    return base::file_exists(path);
}

// Takes the path of a file and syncs the directory that holds it. A bare name such as "a.db" has
// an empty parent path, which stands for the current directory. The event carries the file's path,
// not the directory's.
int sync_directory(const std::string& path) {
    if (!allowed(Op::sync_directory)) return -200;
    std::filesystem::path directory = std::filesystem::path(path).parent_path();
    if (directory.empty()) directory = ".";
    base::RandomAccessFile handle;
    if (!handle.open(directory, base::FileAccess::read, base::ShareMode::none) || !handle.sync()) return -200;
    trace(Op::sync_directory, path, 0, nullptr, 0);
    return 1;
}

}  // namespace io

namespace {

constexpr int read_failed = -301;
constexpr int sync_failed = -200;
constexpr int locked = -252;
constexpr int io_error = -5;  // EIO
constexpr const char* stream_name = "CONTENTS";
constexpr uint64_t grow_step = 1 << 20;  // a plain file grows in steps of this many bytes or more

/// The store's code for a failed open: locked, or the negated system error.
int open_error(const std::error_code& code) {
    // Tested first, so that a lock conflict keeps its own code and is not folded into the system
    // errors. Otherwise a generic error is negated, so value 2 gives -2; any other category, or an
    // error that was never filled in, gives -5.
    if (code == base::FileError::locked) return locked;
    return code.category() == std::generic_category() && code.value() > 0 ? -code.value() : io_error;
}

class PlainStorage : public Storage {
  public:
    PlainStorage(base::RandomAccessFile file, std::string path) : file_(std::move(file)), path_(std::move(path)) {}
    // The result of close() is lost here; a caller that needs to know of a failure must call
    // close() itself beforehand.
    ~PlainStorage() override { close(); }
    int read(uint64_t position, void* buffer, size_t count) override {
        // A short read counts as failed, so a range that reaches past the end of the file gives
        // -301 and never a partial success.
        return file_.read_at(position, buffer, count) == static_cast<std::ptrdiff_t>(count) ? 1 : read_failed;
    }
    int write(uint64_t position, const void* buffer, size_t count) override {
        if (!io::allowed(io::Op::write)) return io_error;
        std::error_code error;
        if (!file_.write_at(position, buffer, count, &error)) return open_error(error);
        io::trace(io::Op::write, path_, position, buffer, count);
        return 1;
    }
    int sync() override {
        if (!io::allowed(io::Op::sync) || !file_.sync()) return sync_failed;
        io::trace(io::Op::sync, path_, 0, nullptr, 0);
        return 1;
    }
    void start_writeback(uint64_t position, uint64_t count) override { file_.start_writeback(position, count); }
    /// Grows the file ahead of need, by at least an eighth of its size and 1 MiB, with zeros written out: later
    /// commits then overwrite blocks that are already allocated, so that their syncs carry no change of the file's
    /// size or block map. When the zeros cannot all be written, the file grows by exactly what is asked.
    int extend(uint64_t size) override {
        int64_t now = file_.size();
        // Large enough already: success without asking the hook and without an event. This
        // function never shrinks the file.
        if (now >= static_cast<int64_t>(size)) return 1;
        if (!io::allowed(io::Op::extend)) return io_error;
        uint64_t at = static_cast<uint64_t>(std::max<int64_t>(now, 0));
        // For size 10 MiB an eighth is 1.25 MiB, and 11.25 MiB rounds up to a target of 12 MiB.
        // For size 4096 the 1 MiB minimum applies, and the sum rounds up to 2 MiB.
        uint64_t ahead = std::max<uint64_t>(size / 8, grow_step);
        uint64_t target = (size + ahead + grow_step - 1) / grow_step * grow_step;
        static const std::vector<uint8_t> zeros(64 * 1024);  // written again and again
        std::error_code error;
        bool written = true;
        while (written && at < target) {
            size_t count = static_cast<size_t>(std::min<uint64_t>(zeros.size(), target - at));
            written = file_.write_at(at, zeros.data(), count, &error);
            at += count;
        }
        if (!written) {
            target = size;
            // Zeros written before the failure may already reach past size. The resize is then
            // skipped; it runs only when the file is still too short.
            if (file_.size() < static_cast<int64_t>(size) && !file_.resize(size, &error)) return open_error(error);
        }
        io::trace(io::Op::extend, path_, target, nullptr, 0);
        return 1;
    }
    int truncate(uint64_t size) override {
        if (!io::allowed(io::Op::truncate)) return io_error;
        std::error_code error;
        if (!file_.resize(size, &error)) return open_error(error);
        io::trace(io::Op::truncate, path_, size, nullptr, 0);
        return 1;
    }
    int64_t size() override { return file_.size(); }
    int close() override {
        std::error_code error;
        return file_.close(&error) ? 0 : open_error(error);
    }
    bool needs_journal() const override { return true; }

  private:
    base::RandomAccessFile file_;
    std::string path_;
};

// Creating and writing both take the name exclusively; only readers share it with each other.
base::ShareMode share_for(OpenMode mode) {
    return mode == OpenMode::read ? base::ShareMode::shared : base::ShareMode::exclusive;
}

// Holds the whole stream in bytes_ and the rest of the compound file in file_. Edits change bytes_
// and set changed_; only sync() and close() reach the disk. The open lock_ also tells that the
// storage has not been closed yet.
class CompoundStorage : public Storage {
  public:
    CompoundStorage(std::string path, base::RandomAccessFile lock, bool writable, base::CompoundFile file,
                    std::string bytes)
        : path_(std::move(path)),
          lock_(std::move(lock)),
          writable_(writable),
          file_(std::move(file)),
          bytes_(std::move(bytes)) {}
    ~CompoundStorage() override { close(); }
    int read(uint64_t position, void* buffer, size_t count) override {
        // Position is checked first so that the subtraction cannot wrap. With 100 bytes held, a
        // read of 20 at 90 fails because only 10 remain, while an empty read at 100 succeeds.
        if (position > bytes_.size() || bytes_.size() - position < count) return read_failed;
        std::memcpy(buffer, bytes_.data() + position, count);
        return 1;
    }
    int write(uint64_t position, const void* buffer, size_t count) override {
        if (!writable_) return -9;  // EBADF
        // A write past the end grows the buffer, and any gap before position is filled with zeros.
        if (position + count > bytes_.size()) bytes_.resize(position + count);
        std::memcpy(bytes_.data() + position, buffer, count);
        changed_ = true;
        return 1;
    }
    int sync() override {
        // Nothing to save counts as success. After a failed save changed_ stays set, so a later
        // sync() or close() tries again.
        if (!writable_ || !changed_) return 1;
        if (!replace_file()) return sync_failed;
        changed_ = false;
        return 1;
    }
    int extend(uint64_t size) override {
        if (!writable_) return -9;  // EBADF
        // Grows to exactly size, with no room ahead as a plain file gets: the whole file is
        // rewritten at a save anyway.
        if (size > bytes_.size()) {
            bytes_.resize(size);
            changed_ = true;
        }
        return 1;
    }
    int truncate(uint64_t size) override {
        if (!writable_) return -9;  // EBADF
        bytes_.resize(size);
        changed_ = true;
        return 1;
    }
    int64_t size() override { return static_cast<int64_t>(bytes_.size()); }
    int close() override {
        int result = 0;
        // An open lock means not yet closed, so the destructor's second call does nothing. The
        // save must come before the lock is released, or another writer could open the old file in
        // between. The lock is released even when the save failed.
        if (lock_.is_open()) {
            if (changed_ && writable_ && !replace_file()) result = io_error;
            lock_.close();
        }
        return result;
    }
    bool needs_journal() const override { return false; }
    // Copies the whole stream. The changed flag is kept with it, so that going back also restores
    // whether a save is still due.
    void mark() override {
        marked_ = bytes_;
        marked_changed_ = changed_;
    }
    // Needs an earlier mark(), since the marked bytes start out empty. The mark is kept, so going
    // back can be repeated.
    void back_to_mark() override {
        bytes_ = marked_;
        changed_ = marked_changed_;
    }

  private:
    bool replace_file() {
        // Puts the edited bytes into file_ beside the other streams before the save. Each step of
        // the save asks the fault hook: the sync step as a sync, any other step as a rename.
        file_.write_stream(stream_name, bytes_);
        return file_.save(path_, [](base::CompoundStep step) {
            return io::allowed(step == base::CompoundStep::sync ? io::Op::sync : io::Op::rename);
        });
    }

    std::string path_;
    base::RandomAccessFile lock_;
    bool writable_;
    bool changed_ = false;
    base::CompoundFile file_;
    std::string bytes_;
    std::string marked_;
    bool marked_changed_ = false;
};

std::unique_ptr<Storage> open_compound_storage(const std::string& path, OpenMode mode, int* error) {
    // Checked before the lock file is opened, because open_or_create would otherwise leave a
    // ".lock" file beside a store that does not exist.
    if (mode != OpenMode::create && !io::exists(path.c_str())) {
        *error = -2;  // ENOENT
        return nullptr;
    }
    // The lock lives on a file of its own: the compound file itself is replaced by rename.
    base::RandomAccessFile lock;
    std::error_code code;
    if (!lock.open(path + ".lock", base::FileAccess::open_or_create, share_for(mode), &code)) {
        *error = open_error(code);
        return nullptr;
    }
    base::CompoundFile file;
    std::string bytes;
    // Creating starts with an empty stream, even when the file already holds one. The disk keeps
    // its old content until a write, extension or truncation is followed by sync() or close().
    if (mode == OpenMode::create) {
        // A new store in an existing compound file keeps the file's other streams.
        if (auto opened = base::CompoundFile::open(path)) file = std::move(*opened);
    } else {
        bool ok;
        if (auto opened = base::CompoundFile::open(path)) {
            file = std::move(*opened);
            auto stream = file.read_stream(stream_name);
            // Streams of 2 GiB or more are refused, as are plain files of that size below.
            ok = stream && stream->size() < (size_t{1} << 31);
            if (ok) bytes = std::move(*stream);
        } else {
            // A plain store file: its bytes become the stream; it is converted at the first write-back only.
            base::RandomAccessFile plain;
            // A size of -1 stands for a failed open, so the range check below covers both cases.
            // No share mode is asked for here, since the ".lock" file is already held.
            int64_t size = plain.open(path, base::FileAccess::read, base::ShareMode::none) ? plain.size() : -1;
            ok = size >= 0 && size < (int64_t{1} << 31);
            if (ok) {
                bytes.resize(static_cast<size_t>(size));
                ok = plain.read_at(0, bytes.data(), bytes.size()) == static_cast<std::ptrdiff_t>(size);
            }
        }
        if (!ok) {
            *error = io_error;
            return nullptr;
        }
    }
    return std::make_unique<CompoundStorage>(path, std::move(lock), mode != OpenMode::read, std::move(file),
                                             std::move(bytes));
}

}  // namespace

std::unique_ptr<Storage> open_storage(const std::string& path, bool compound, OpenMode mode, int* error) {
    *error = 0;
    if (compound) return open_compound_storage(path, mode, error);
    base::FileAccess access = mode == OpenMode::create  ? base::FileAccess::create
                              : mode == OpenMode::write ? base::FileAccess::read_write
                                                        : base::FileAccess::read;
    base::RandomAccessFile file;
    std::error_code code;
    if (!file.open(path, access, share_for(mode), &code)) {
        *error = open_error(code);
        return nullptr;
    }
    // Only creating is traced; opening an existing file changes nothing on disk.
    if (mode == OpenMode::create) io::trace(io::Op::create, path, 0, nullptr, 0);
    return std::make_unique<PlainStorage>(std::move(file), path);
}

std::unique_ptr<Storage> hold_name(const std::string& path, bool compound, int* error) {
    *error = 0;
    // Must be the same name that open_storage locks for this kind of store, or the two would not
    // exclude each other. The name stays held as long as the returned storage is open.
    std::string held = compound ? path + ".lock" : path;
    base::RandomAccessFile file;
    std::error_code code;
    if (!file.open(held, base::FileAccess::open_or_create, base::ShareMode::exclusive, &code)) {
        *error = open_error(code);
        return nullptr;
    }
    return std::make_unique<PlainStorage>(std::move(file), held);
}

std::unique_ptr<Storage> create_temporary(const std::string& directory, int* error) {
    std::string dir = directory;
    if (dir.empty()) {
        // An unset and an empty TMPDIR are treated alike, and both lead to /tmp.
        const char* tmp = std::getenv("TMPDIR");
        dir = tmp && *tmp ? tmp : "/tmp";
    }
    base::RandomAccessFile file;
    std::error_code code;
    if (!file.open_anonymous(dir, &code)) {
        *error = open_error(code);
        return nullptr;
    }
    return std::make_unique<PlainStorage>(std::move(file), std::string());
}

}  // namespace objstore
