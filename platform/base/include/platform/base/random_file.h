#pragma once
// A file read and written at offsets, with a share mode held for as long as it is open, and the renames and
// removals that go with replacing files. No function throws; failures come back as a std::error_code.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace base {

/// Errors of our own beside the system's (errno) codes.
enum class FileError { locked = 1 };
const std::error_category& file_error_category();
std::error_code make_error_code(FileError e);

enum class FileAccess {
    read,            ///< an existing file, read only
    read_write,      ///< an existing file
    create,          ///< created, or emptied once its share mode is held
    open_or_create,  ///< created when missing, kept as it is otherwise
};

/// Readers share a file; a writer holds it alone. A second opener that cannot have the mode it asks for gets
/// FileError::locked at once, without waiting. The mode is advisory: it binds only those that ask for one.
enum class ShareMode { none, shared, exclusive };

class RandomAccessFile {
public:
    RandomAccessFile() = default;
    ~RandomAccessFile();
    RandomAccessFile(RandomAccessFile&& other) noexcept;
    RandomAccessFile& operator=(RandomAccessFile&& other) noexcept;
    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;

    /// Opens `path`; false with `error` set (FileError::locked when the share mode is held elsewhere).
    bool open(const std::filesystem::path& path, FileAccess access, ShareMode share, std::error_code* error = nullptr);

    /// A new read-write file in `directory` that has no name: it vanishes when closed.
    bool open_anonymous(const std::filesystem::path& directory, std::error_code* error = nullptr);

    bool is_open() const { return handle_ >= 0; }

    /// The device and inode of the open file: two handles with equal identities reach the same file.
    struct Identity {
        uint64_t device = 0;
        uint64_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    /// False (with `error` set) when the file is not open or cannot be asked.
    bool identity(Identity& out, std::error_code* error = nullptr) const;

    /// The bytes read, fewer than `count` only at the end of the file; -1 on error.
    std::ptrdiff_t read_at(uint64_t offset, void* buffer, size_t count, std::error_code* error = nullptr);
    /// True when all `count` bytes were written.
    bool write_at(uint64_t offset, const void* buffer, size_t count, std::error_code* error = nullptr);
    /// The size in bytes; -1 on error.
    int64_t size(std::error_code* error = nullptr) const;
    /// Truncates or extends (with zeros) to `size` bytes.
    bool resize(uint64_t size, std::error_code* error = nullptr);
    /// Flushes the written data to the disk.
    bool sync(std::error_code* error = nullptr);
    /// Asks the system to start writing `count` bytes from `offset` to the disk without waiting for them. It
    /// promises nothing about durability (only sync does), so it is only ever a hint that lets the disk work
    /// while the caller goes on.
    void start_writeback(uint64_t offset, uint64_t count);
    /// Closes, releasing the share mode; false when the system reports a deferred write error. Closing a file
    /// that is not open succeeds.
    bool close(std::error_code* error = nullptr);

private:
    int handle_ = -1;
};

/// Renames `from` to `to`, replacing `to` at once when it exists.
bool rename_file(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code* error = nullptr);
/// Renames `from` to `to` only when nothing exists at `to`; an existing target fails with
/// std::errc::file_exists and is left untouched. The test and the rename are one step, so no other
/// process can slip a file in between.
bool rename_file_no_replace(const std::filesystem::path& from, const std::filesystem::path& to,
                            std::error_code* error = nullptr);
/// Removes a file (not a directory).
bool remove_file(const std::filesystem::path& path, std::error_code* error = nullptr);

}  // namespace base

template <>
struct std::is_error_code_enum<base::FileError> : std::true_type {};
