// The bytes of a store file: a plain file, or the stream CONTENTS of a compound file, both over platform_base.
// Every write, sync, rename and remove asks the fault hook below first, so that tests can make any of them fail,
// or stop the process at the Nth one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace objstore {

namespace io {

enum class Op { write, sync, rename, remove };

/// Called before every write, sync, rename and remove; returning false makes that call fail with EIO.
/// Process-wide, for tests only: the store itself never sets it.
void set_fault_hook(std::function<bool(Op)> hook);

/// 0, or -1 when it failed (the hook counts as a failure).
int rename(const char* from, const char* to);
int remove(const char* path);
bool exists(const char* path);

}  // namespace io

enum class OpenMode { create, read, write };

/// A store file's bytes. read answers 1 or -301, write 1 or the negated errno, sync 1 or -200.
class Storage {
public:
    virtual ~Storage() = default;
    virtual int read(uint64_t position, void* buffer, size_t count) = 0;
    virtual int write(uint64_t position, const void* buffer, size_t count) = 0;
    virtual int sync() = 0;
    virtual int64_t size() = 0;
    /// 0, or the negated errno of a failed final write-back.
    virtual int close() = 0;
    /// True when commits must go through a side journal to be atomic (a compound file is replaced whole instead).
    virtual bool needs_journal() const = 0;
};

/// Opens or creates storage; null with `error` (a negated errno, or -252 when locked) on failure.
/// compound selects the stream CONTENTS of a compound file.
std::unique_ptr<Storage> open_storage(const std::string& path, bool compound, OpenMode mode, int* error);

/// A temporary plain file for shadow pages; unlinked at once, so it vanishes with its descriptor.
std::unique_ptr<Storage> create_temporary(const std::string& directory, int* error);

}  // namespace objstore
