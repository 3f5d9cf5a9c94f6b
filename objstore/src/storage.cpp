// Plain files through POSIX calls with flock share modes; compound files through libgsf, held in memory and
// replaced whole (other streams kept) by a rename at every sync.
#include "storage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gsf/gsf.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace objstore {

namespace io {
namespace {
std::function<bool(Op)>& fault_hook() {
    static std::function<bool(Op)> hook;  // process-wide by nature: it stands in for the operating system
    return hook;
}
bool allowed(Op op) {
    auto& hook = fault_hook();
    if (hook && !hook(op)) {
        errno = EIO;
        return false;
    }
    return true;
}
}  // namespace

void set_fault_hook(std::function<bool(Op)> hook) { fault_hook() = std::move(hook); }

int open(const char* path, int flags, int mode) {
    int fd;
    do fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}
int close(int fd) { return ::close(fd); }

long pread(int fd, void* buffer, size_t count, uint64_t position) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd, static_cast<char*>(buffer) + done, count - done, static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

int pwrite(int fd, const void* buffer, size_t count, uint64_t position) {
    if (!allowed(Op::write)) return -EIO;
    size_t done = 0;
    while (done < count) {
        ssize_t n =
            ::pwrite(fd, static_cast<const char*>(buffer) + done, count - done, static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? -errno : -EIO;
        done += static_cast<size_t>(n);
    }
    return 1;
}

int fsync(int fd) {
    if (!allowed(Op::sync)) return -1;
    return ::fdatasync(fd);
}
int rename(const char* from, const char* to) {
    if (!allowed(Op::rename)) return -1;
    return ::rename(from, to);
}
int remove(const char* path) {
    if (!allowed(Op::remove)) return -1;
    return ::unlink(path);
}
bool exists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0;
}
int64_t size_of(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

}  // namespace io

namespace {

constexpr int read_failed = -301;
constexpr int sync_failed = -200;
constexpr int locked = -252;
constexpr const char* stream_name = "CONTENTS";

class PlainStorage : public Storage {
public:
    explicit PlainStorage(int fd) : fd_(fd) {}
    ~PlainStorage() override { close(); }
    int read(uint64_t position, void* buffer, size_t count) override {
        return io::pread(fd_, buffer, count, position) == static_cast<long>(count) ? 1 : read_failed;
    }
    int write(uint64_t position, const void* buffer, size_t count) override {
        return io::pwrite(fd_, buffer, count, position);
    }
    int sync() override { return io::fsync(fd_) == 0 ? 1 : sync_failed; }
    int64_t size() override { return io::size_of(fd_); }
    int close() override {
        if (fd_ < 0) return 0;
        int result = io::close(fd_) == 0 ? 0 : -errno;
        fd_ = -1;
        return result;
    }
    bool needs_journal() const override { return true; }

private:
    int fd_;
};

int open_plain(const std::string& path, OpenMode mode, int* error) {
    int flags = mode == OpenMode::create ? O_RDWR | O_CREAT | O_TRUNC : mode == OpenMode::write ? O_RDWR : O_RDONLY;
    int fd = io::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        *error = -errno;
        return -1;
    }
    if (::flock(fd, (mode == OpenMode::read ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        io::close(fd);
        *error = locked;
        return -1;
    }
    return fd;
}

// --- compound files ---------------------------------------------------------------------------------------

struct GsfRef {
    void* object = nullptr;
    GsfRef() = default;
    explicit GsfRef(void* o) : object(o) {}
    GsfRef(const GsfRef&) = delete;
    GsfRef& operator=(const GsfRef&) = delete;
    ~GsfRef() {
        if (object) g_object_unref(object);
    }
};

bool read_whole(GsfInput* input, std::string& out) {
    gsf_off_t size = gsf_input_size(input);
    if (size < 0 || size > (gsf_off_t{1} << 31)) return false;
    out.resize(static_cast<size_t>(size));
    return size == 0 || gsf_input_read(input, static_cast<size_t>(size), reinterpret_cast<guint8*>(out.data()));
}

/// True when the file at path is a compound file, with `infile` holding it open.
bool open_compound(const std::string& path, GsfRef& infile) {
    GError* err = nullptr;
    GsfRef input(gsf_input_stdio_new(path.c_str(), &err));
    if (err) g_error_free(err);
    if (!input.object) return false;
    err = nullptr;
    infile.object = gsf_infile_msole_new(GSF_INPUT(input.object), &err);
    if (err) g_error_free(err);
    return infile.object != nullptr;
}

bool copy_tree(GsfInfile* from, GsfOutfile* to, bool skip_contents) {
    int children = gsf_infile_num_children(from);
    for (int i = 0; i < children; ++i) {
        const char* name = gsf_infile_name_by_index(from, i);
        if (!name) continue;
        if (skip_contents && std::string_view(name) == stream_name) continue;
        GsfRef child(gsf_infile_child_by_index(from, i));
        if (!child.object) return false;
        GsfInput* input = GSF_INPUT(child.object);
        bool is_dir = GSF_IS_INFILE(child.object) && gsf_infile_num_children(GSF_INFILE(child.object)) >= 0;
        GsfRef out(gsf_outfile_new_child(to, name, is_dir));
        if (!out.object) return false;
        bool ok = is_dir ? copy_tree(GSF_INFILE(child.object), GSF_OUTFILE(out.object), false)
                         : gsf_input_copy(input, GSF_OUTPUT(out.object));
        gsf_output_close(GSF_OUTPUT(out.object));
        if (!ok) return false;
    }
    return true;
}

class CompoundStorage : public Storage {
public:
    CompoundStorage(std::string path, int lock_fd, bool writable, std::string bytes)
        : path_(std::move(path)), lock_fd_(lock_fd), writable_(writable), bytes_(std::move(bytes)) {}
    ~CompoundStorage() override { close(); }
    int read(uint64_t position, void* buffer, size_t count) override {
        if (position > bytes_.size() || bytes_.size() - position < count) return read_failed;
        std::memcpy(buffer, bytes_.data() + position, count);
        return 1;
    }
    int write(uint64_t position, const void* buffer, size_t count) override {
        if (!writable_) return -EBADF;
        if (position + count > bytes_.size()) bytes_.resize(position + count);
        std::memcpy(bytes_.data() + position, buffer, count);
        changed_ = true;
        return 1;
    }
    int sync() override {
        if (!writable_ || !changed_) return 1;
        if (!replace_file()) return sync_failed;
        changed_ = false;
        return 1;
    }
    int64_t size() override { return static_cast<int64_t>(bytes_.size()); }
    int close() override {
        int result = 0;
        if (lock_fd_ >= 0) {
            if (changed_ && writable_ && !replace_file()) result = -EIO;
            io::close(lock_fd_);
            lock_fd_ = -1;
        }
        return result;
    }
    bool needs_journal() const override { return false; }

    /// Writes the whole compound file beside the old one, keeping its other streams, and renames it over.
    bool replace_file() {
        std::string temporary = path_ + ".new";
        GsfRef old;
        bool had_old = open_compound(path_, old);
        {
            GError* err = nullptr;
            GsfRef sink(gsf_output_stdio_new(temporary.c_str(), &err));
            if (err) g_error_free(err);
            if (!sink.object) return false;
            GsfRef outfile(gsf_outfile_msole_new(GSF_OUTPUT(sink.object)));
            bool ok = outfile.object != nullptr;
            if (ok && had_old) ok = copy_tree(GSF_INFILE(old.object), GSF_OUTFILE(outfile.object), true);
            if (ok) {
                GsfRef stream(gsf_outfile_new_child(GSF_OUTFILE(outfile.object), stream_name, FALSE));
                ok = stream.object &&
                     gsf_output_write(GSF_OUTPUT(stream.object), bytes_.size(),
                                      reinterpret_cast<const guint8*>(bytes_.data()));
                if (stream.object) ok = gsf_output_close(GSF_OUTPUT(stream.object)) && ok;
            }
            if (outfile.object) ok = gsf_output_close(GSF_OUTPUT(outfile.object)) && ok;
            if (!gsf_output_is_closed(GSF_OUTPUT(sink.object))) ok = gsf_output_close(GSF_OUTPUT(sink.object)) && ok;
            if (!ok) {
                ::unlink(temporary.c_str());
                return false;
            }
        }
        int fd = io::open(temporary.c_str(), O_RDWR, 0);
        bool synced = fd >= 0 && io::fsync(fd) == 0;
        if (fd >= 0) io::close(fd);
        if (!synced || io::rename(temporary.c_str(), path_.c_str()) != 0) {
            ::unlink(temporary.c_str());
            return false;
        }
        return true;
    }

private:
    std::string path_;
    int lock_fd_;
    bool writable_;
    bool changed_ = false;
    std::string bytes_;
};

std::unique_ptr<Storage> open_compound_storage(const std::string& path, OpenMode mode, int* error) {
    // The lock lives on a file of its own: the compound file itself is replaced by rename.
    std::string lock_path = path + ".lock";
    if (mode != OpenMode::create && !io::exists(path.c_str())) {
        *error = -ENOENT;
        return nullptr;
    }
    int lock_fd = io::open(lock_path.c_str(), O_RDWR | O_CREAT, 0666);
    if (lock_fd < 0) {
        *error = -errno;
        return nullptr;
    }
    if (::flock(lock_fd, (mode == OpenMode::read ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        io::close(lock_fd);
        *error = locked;
        return nullptr;
    }
    std::string bytes;
    if (mode != OpenMode::create) {
        GsfRef infile;
        bool ok;
        if (open_compound(path, infile)) {
            GsfRef stream(gsf_infile_child_by_name(GSF_INFILE(infile.object), stream_name));
            ok = stream.object && read_whole(GSF_INPUT(stream.object), bytes);
        } else {
            // A plain store file: its bytes become the stream; it is converted at the first write-back only.
            int fd = io::open(path.c_str(), O_RDONLY, 0);
            int64_t size = fd >= 0 ? io::size_of(fd) : -1;
            ok = size >= 0 && size < (int64_t{1} << 31);
            if (ok) {
                bytes.resize(static_cast<size_t>(size));
                ok = io::pread(fd, bytes.data(), bytes.size(), 0) == static_cast<long>(size);
            }
            if (fd >= 0) io::close(fd);
        }
        if (!ok) {
            io::close(lock_fd);
            *error = -EIO;
            return nullptr;
        }
    }
    return std::make_unique<CompoundStorage>(path, lock_fd, mode != OpenMode::read, std::move(bytes));
}

}  // namespace

std::unique_ptr<Storage> open_storage(const std::string& path, bool compound, OpenMode mode, int* error) {
    *error = 0;
    if (compound) return open_compound_storage(path, mode, error);
    int fd = open_plain(path, mode, error);
    if (fd < 0) return nullptr;
    return std::make_unique<PlainStorage>(fd);
}

std::unique_ptr<Storage> create_temporary(const std::string& directory, int* error) {
    std::string dir = directory;
    if (dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        dir = tmp && *tmp ? tmp : "/tmp";
    }
    std::string name = dir + "/rsfXXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    int fd = ::mkstemp(buffer.data());
    if (fd < 0) {
        *error = -errno;
        return nullptr;
    }
    ::unlink(buffer.data());
    return std::make_unique<PlainStorage>(fd);
}

}  // namespace objstore
