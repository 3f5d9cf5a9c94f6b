#pragma once
// Compound files: one file holding named streams. A CompoundFile reads the streams of a file on disk; the
// streams written to it are kept in memory until save(), which writes the whole file beside the target with the
// other streams copied over, flushes it and renames it into place. No function throws.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace base {

/// The steps of save() that reach the disk; a gate returning false makes that step fail with EIO.
enum class CompoundStep { sync, rename };
using CompoundGate = std::function<bool(CompoundStep)>;

class CompoundFile {
public:
    /// A new compound file with no streams and no file behind it yet.
    CompoundFile();
    ~CompoundFile();
    CompoundFile(CompoundFile&&) noexcept;
    CompoundFile& operator=(CompoundFile&&) noexcept;

    /// Opens the compound file at `path`; nullopt with `error` set when it is missing, unreadable or not a
    /// compound file (std::errc::invalid_argument).
    static std::optional<CompoundFile> open(const std::filesystem::path& path, std::error_code* error = nullptr);

    /// The names of the top-level streams and storages, written ones included, in file order then written order.
    std::vector<std::string> streams() const;
    bool has_stream(const std::string& name) const;
    /// The whole stream; nullopt when there is no such stream (or it is a storage) or it cannot be read.
    std::optional<std::string> read_stream(const std::string& name) const;
    /// `count` bytes at `offset`; false when the stream is missing or shorter.
    bool read_stream_at(const std::string& name, uint64_t offset, void* buffer, size_t count) const;
    /// Sets the stream's whole content, to be written at the next save().
    void write_stream(const std::string& name, std::string bytes);

    /// Writes the compound file to `path` + ".new" (every stream of the opened file not written over, storages
    /// with their trees, then the written streams), flushes it, and renames it over `path`. On failure `path`
    /// is untouched and no ".new" file is left. Afterwards the object reads the file saved.
    bool save(const std::filesystem::path& path, const CompoundGate& gate = {}, std::error_code* error = nullptr);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace base
