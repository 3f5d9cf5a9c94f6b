// Random-access files over POSIX descriptors; share modes are flock locks, taken without waiting.
#include <platform/base/random_file.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace base {

namespace {

// Codes in this category are FileError numbers, not errno values. A value other than
// FileError::locked gets the general text, so a new enumerator needs its own branch in message().
class FileErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "base.file"; }
    std::string message(int value) const override {
        return value == static_cast<int>(FileError::locked) ? "The file is in use by another program" : "File error";
    }
};

// The result is false whatever the code, so a bool function can fail in one statement with "return
// fail(...)". A null error means the caller does not want the reason.
bool fail(std::error_code* error, std::error_code code) {
    if (error) *error = code;
    return false;
}
// errno has to be read before another library call can overwrite it. Paths that clean up first
// build or save their code beforehand.
bool fail_errno(std::error_code* error) { return fail(error, std::error_code(errno, std::generic_category())); }
void clear(std::error_code* error) {
    if (error) error->clear();
}

}  // namespace

const std::error_category& file_error_category() {
    // std::error_category objects compare by address, so one shared instance is needed for two
    // equal codes to compare equal.
    static const FileErrorCategory category;
    return category;
}
std::error_code make_error_code(FileError e) { return {static_cast<int>(e), file_error_category()}; }

RandomAccessFile::~RandomAccessFile() { close(); }
// The source is set to -1 so that its destructor does not close the descriptor that now belongs
// here.
RandomAccessFile::RandomAccessFile(RandomAccessFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
RandomAccessFile& RandomAccessFile::operator=(RandomAccessFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep nothing.
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

bool RandomAccessFile::open(const std::filesystem::path& path, FileAccess access, ShareMode share,
                            std::error_code* error) {
    // The old file goes first, so a failed open leaves the object closed rather than on its former
    // file. An error from this close is not reported.
    close();
    // Close-on-exec keeps the descriptor out of programs started later. A flock lock belongs to
    // the open file description, so an inherited copy would also prolong the lock.
    int flags = O_CLOEXEC;
    switch (access) {
    case FileAccess::read: flags |= O_RDONLY; break;
    case FileAccess::read_write: flags |= O_RDWR; break;
    case FileAccess::create:
    case FileAccess::open_or_create: flags |= O_RDWR | O_CREAT; break;
    }
    int fd;
    do fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail_errno(error);
    if (share != ShareMode::none) {
        int rc;
        // LOCK_NB makes a conflict return EWOULDBLOCK at once instead of waiting. The lock is
        // advisory: it stops others who also call flock, and ShareMode::none neither takes one nor
        // notices one.
        do rc = ::flock(fd, (share == ShareMode::shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            // errno is turned into a code before ::close, which may change it.
            bool busy = errno == EWOULDBLOCK;
            std::error_code code = busy ? make_error_code(FileError::locked) : std::error_code(errno, std::generic_category());
            ::close(fd);
            return fail(error, code);
        }
    }
    // Emptied only now, so that a file another program holds is never cut short under it.
    if (access == FileAccess::create && ::ftruncate(fd, 0) != 0) {
        std::error_code code(errno, std::generic_category());
        ::close(fd);
        return fail(error, code);
    }
    // The member is set only after the open, the lock and the truncation have succeeded, so the
    // earlier returns leave it at -1.
    handle_ = fd;
    clear(error);
    return true;
}

bool RandomAccessFile::open_anonymous(const std::filesystem::path& directory, std::error_code* error) {
    close();
    std::string name = (directory / "qtmpXXXXXX").string();
    // mkostemp writes the chosen name over the six X characters, so it needs a writable,
    // null-terminated copy.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // The name is removed straight after creation. The file then lives as long as its descriptor,
    // and its space is released on close, even if the process dies.
    int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) return fail_errno(error);
    ::unlink(buffer.data());
    handle_ = fd;
    clear(error);
    return true;
}

std::ptrdiff_t RandomAccessFile::read_at(uint64_t offset, void* buffer, size_t count, std::error_code* error) {
    // The comma discards the false from fail() and returns -1, which stays distinct from the 0
    // bytes read at the end of the file.
    if (handle_ < 0) return fail(error, std::make_error_code(std::errc::bad_file_descriptor)), -1;
    size_t done = 0;
    while (done < count) {
        // pread leaves the file position alone and may return less than asked. For 100 bytes at
        // offset 500, a first result of 60 makes the next pass ask for 40 at 560.
        ssize_t n = ::pread(handle_, static_cast<char*>(buffer) + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail_errno(error), -1;
        // End of file is no error: the caller gets the bytes read so far and must compare the
        // result with count.
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    clear(error);
    return static_cast<std::ptrdiff_t>(done);
}

bool RandomAccessFile::write_at(uint64_t offset, const void* buffer, size_t count, std::error_code* error) {
    if (handle_ < 0) return fail(error, std::make_error_code(std::errc::bad_file_descriptor));
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::pwrite(handle_, static_cast<const char*>(buffer) + done, count - done,
                             static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail_errno(error);
        // A write that makes no progress would repeat forever, so it becomes an I/O error. On
        // failure, bytes from earlier passes may already be in the file.
        if (n == 0) return fail(error, std::make_error_code(std::errc::io_error));
        done += static_cast<size_t>(n);
    }
    clear(error);
    return true;
}

int64_t RandomAccessFile::size(std::error_code* error) const {
    struct stat st;
    // The handle is tested first, so fstat is skipped for a closed file and errno is used below
    // only when fstat has set it.
    if (handle_ < 0 || ::fstat(handle_, &st) != 0) {
        fail(error, handle_ < 0 ? std::make_error_code(std::errc::bad_file_descriptor)
                                : std::error_code(errno, std::generic_category()));
        return -1;
    }
    clear(error);
    return static_cast<int64_t>(st.st_size);
}

bool RandomAccessFile::resize(uint64_t size, std::error_code* error) {
    int rc;
    // A closed file needs no test of its own, because ftruncate on -1 fails with EBADF. Growing
    // the file fills the new part with zero bytes.
    do rc = ::ftruncate(handle_, static_cast<off_t>(size));
    while (rc != 0 && errno == EINTR);
    if (rc != 0) return fail_errno(error);
    clear(error);
    return true;
}

bool RandomAccessFile::sync(std::error_code* error) {
    // fdatasync waits for the data and the metadata needed to read it back, such as the size, but
    // may leave timestamps unwritten.
    if (::fdatasync(handle_) != 0) return fail_errno(error);
    clear(error);
    return true;
}

void RandomAccessFile::start_writeback(uint64_t offset, uint64_t count) {
#if defined(__linux__)
    // A count of 0 means "to the end of the file" to sync_file_range, so it is filtered out here.
    // The result is ignored because this only starts the writing early; durability still needs
    // sync().
    if (handle_ >= 0 && count > 0)
        ::sync_file_range(handle_, static_cast<off_t>(offset), static_cast<off_t>(count), SYNC_FILE_RANGE_WRITE);
#else
    (void)offset;
    (void)count;
#endif
}

bool RandomAccessFile::close(std::error_code* error) {
    clear(error);
    if (handle_ < 0) return true;
    int fd = handle_;
    // Reset before the system call, so the object is closed whatever ::close returns, and a second
    // close() does nothing and succeeds.
    handle_ = -1;
    // The descriptor is gone even when close reports an error, so it is never retried.
    return ::close(fd) == 0 || errno == EINTR ? true : fail_errno(error);
}

bool rename_file(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code* error) {
    // rename replaces an existing target in one step, but fails with EXDEV between file systems.
    if (::rename(from.c_str(), to.c_str()) != 0) return fail_errno(error);
    clear(error);
    return true;
}

bool rename_file_no_replace(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::error_code* error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        clear(error);
        return true;
    }
    // Only these two errors lead to the fallback. Others, such as EEXIST for a taken name, are
    // final answers.
    if (errno != EINVAL && errno != ENOSYS) return fail_errno(error);
    // A file system without the flag: a hard link cannot replace an existing name either.
    if (::link(from.c_str(), to.c_str()) != 0) return fail_errno(error);
    // Both names exist at this point. If the old one cannot be removed, the new one is taken back,
    // and errno is saved because that second unlink may overwrite it.
    if (::unlink(from.c_str()) != 0) {
        int saved = errno;
        ::unlink(to.c_str());
        errno = saved;
        return fail_errno(error);
    }
    clear(error);
    return true;
}

bool RandomAccessFile::identity(Identity& out, std::error_code* error) const {
    struct stat st;
    if (handle_ < 0 || ::fstat(handle_, &st) != 0) {
        fail(error, handle_ < 0 ? std::make_error_code(std::errc::bad_file_descriptor)
                                : std::error_code(errno, std::generic_category()));
        return false;
    }
    // Device and inode together identify a file whatever name opened it, so hard links compare
    // equal. On failure out is left untouched.
    out.device = static_cast<uint64_t>(st.st_dev);
    out.inode = static_cast<uint64_t>(st.st_ino);
    clear(error);
    return true;
}

bool remove_file(const std::filesystem::path& path, std::error_code* error) {
    // Only the name goes: a file that is still open stays readable through its descriptors. A
    // directory is refused.
    if (::unlink(path.c_str()) != 0) return fail_errno(error);
    clear(error);
    return true;
}

}  // namespace base
