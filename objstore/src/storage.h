// The bytes of a store file: a plain file, or the stream CONTENTS of a compound file, both over platform_base.
// Every write, sync, extension, rename and remove asks the fault hook below first, so that tests can make any of
// them fail, or stop the process at the Nth one; the trace hook then sees each call that went through, so that
// tests can rebuild what a disk may hold after a power cut at any point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace objstore {

namespace io {

enum class Op { write, sync, rename, remove, extend, truncate, sync_directory, create };

/// Called before every write, sync, extension, rename, remove and directory sync; returning false makes that
/// call fail with EIO. Process-wide, for tests only: the store itself never sets it.
void set_fault_hook(std::function<bool(Op)> hook);

/// One call that reached the system. `path` names a plain file (empty for the unnamed shadow file); `target` is
/// the new name of a rename; `data` and `count` are a write's bytes, `position` a write's place or the size that
/// an extension or a truncation gives. A create is an open that made or emptied the file.
struct Event {
    Op op;
    const std::string& path;
    const std::string& target;
    uint64_t position;
    const void* data;
    size_t count;
};

/// Called after every call of a plain file that succeeded. Process-wide, for tests only, like the fault hook.
void set_trace_hook(std::function<void(const Event&)> hook);

/// 0, or -1 when it failed (the hook counts as a failure).
int rename(const char* from, const char* to);
int remove(const char* path);
bool exists(const char* path);
/// Makes the creation, removal and renaming of files in the directory of `path` durable: 1, or -200.
int sync_directory(const std::string& path);

}  // namespace io

enum class OpenMode { create, read, write };

/// A store file's bytes. read answers 1 or -301, write 1 or the negated errno, sync 1 or -200.
class Storage {
  public:
    virtual ~Storage() = default;
    virtual int read(uint64_t position, void* buffer, size_t count) = 0;
    virtual int write(uint64_t position, const void* buffer, size_t count) = 0;
    virtual int sync() = 0;
    /// Lets the disk start on written bytes before the sync that makes them durable; nothing else depends on it.
    virtual void start_writeback(uint64_t position, uint64_t count) { (void)position, (void)count; }
    /// Grows the storage to at least `size` bytes (zeros); 1, or the negated errno.
    virtual int extend(uint64_t size) = 0;
    /// Sets the storage's size to exactly `size` bytes; 1, or the negated errno.
    virtual int truncate(uint64_t size) = 0;
    virtual int64_t size() = 0;
    /// 0, or the negated errno of a failed final write-back.
    virtual int close() = 0;
    /// True when commits must go through a side journal to be atomic (a compound file is replaced whole instead).
    virtual bool needs_journal() const = 0;
    /// For storage without a journal: marks the bytes as they are, so that a commit that fails can go back to them.
    virtual void mark() {}
    /// Goes back to the bytes of the last mark, which are what the disk still holds.
    virtual void back_to_mark() {}
};

/// Opens or creates storage; null with `error` (a negated errno, or -252 when locked) on failure.
/// compound selects the stream CONTENTS of a compound file.
std::unique_ptr<Storage> open_storage(const std::string& path, bool compound, OpenMode mode, int* error);

/// Holds a store's name for writing, as a writer's open does, without changing what is there (a plain file is
/// made empty when missing): null with `error` as open_storage's when another holds it.
std::unique_ptr<Storage> hold_name(const std::string& path, bool compound, int* error);

/// A temporary plain file for shadow pages; unlinked at once, so it vanishes with its descriptor.
std::unique_ptr<Storage> create_temporary(const std::string& directory, int* error);

}  // namespace objstore
