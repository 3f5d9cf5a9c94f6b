#include <platform/base/files.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>

namespace base {

namespace fs = std::filesystem;

namespace {

void set_error(std::error_code* error, int number) {
    if (error) *error = std::error_code(number, std::generic_category());
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a deferred write error shows here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> read_file(const fs::path& path, std::error_code* error) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        set_error(error, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        set_error(error, EISDIR);
        return std::nullopt;
    }
    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            set_error(error, errno);
            return std::nullopt;
        }
        if (count == 0) break;
        content.append(chunk, static_cast<std::size_t>(count));
    }
    return content;
}

bool write_file_replacing(const fs::path& given, std::string_view data, std::error_code* error) {
    static unsigned counter = 0;  // keeps temporary names of one process apart
    // Through a symbolic link the file it names is replaced, and the link stays.
    fs::path path = given;
    struct stat link_info {};
    if (::lstat(given.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode)) {
        std::error_code link_error;
        path = fs::weakly_canonical(given, link_error);
        if (link_error) {
            set_error(error, link_error.value());
            return false;
        }
    }
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string temporary_name =
        "." + path.filename().string() + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const fs::path temporary = directory / temporary_name;

    const mode_t mode = 0666;  // the umask applies to a new file
    struct stat old_info {};
    const bool replacing = ::stat(path.c_str(), &old_info) == 0;
    if (replacing && S_ISDIR(old_info.st_mode)) {
        set_error(error, EISDIR);
        return false;
    }

    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.get() < 0) {
        set_error(error, errno);
        return false;
    }
    auto fail = [&](int number) {
        set_error(error, number);
        ::unlink(temporary.c_str());
        return false;
    };
    if (replacing && ::fchmod(fd.get(), old_info.st_mode & 07777) != 0) return fail(errno);
    if (!write_all(fd.get(), data)) return fail(errno);
    if (::fsync(fd.get()) != 0) return fail(errno);
    if (!fd.close()) return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
    return true;
}

bool file_exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool directory_exists(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

std::optional<std::vector<std::string>> list_directory(const fs::path& directory, std::error_code* error) {
    std::error_code failure;
    fs::directory_iterator it(directory, failure);
    if (failure) {
        if (error) *error = failure;
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const fs::directory_iterator end; it != end; it.increment(failure)) {
        if (failure) {
            if (error) *error = failure;
            return std::nullopt;
        }
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> split_search_list(std::string_view list) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find_first_of(":;", start), list.size());
        if (end > start) entries.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

std::vector<std::string> system_name_variants(std::string_view user_part, std::string_view system_part) {
    std::string name = std::string(user_part) + std::string(system_part);
    std::string lower = std::string(user_part);
    for (char c : system_part) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<std::string> names{name};
    if (lower != name) names.push_back(lower);
    return names;
}

std::optional<fs::path> find_file(std::span<const std::string> names, std::span<const std::string> directories) {
    std::error_code error;
    auto usable = [&](const fs::path& candidate) { return fs::is_regular_file(candidate, error); };
    for (const std::string& name : names) {
        if (!name.empty() && fs::path(name).is_absolute() && usable(name)) return fs::path(name);
    }
    for (const std::string& directory : directories) {
        for (const std::string& name : names) {
            if (name.empty() || fs::path(name).is_absolute()) continue;
            const fs::path candidate = directory.empty() ? fs::path(name) : fs::path(directory) / name;
            if (usable(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace base
