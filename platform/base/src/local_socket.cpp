#include <platform/base/local_socket.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace base {

namespace {

bool fill_address(const std::filesystem::path& path, sockaddr_un* address) {
    std::string text = path.string();
    if (text.empty() || text.size() >= sizeof address->sun_path) return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, text.c_str(), text.size() + 1);
    return true;
}

void set_nonblocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

bool private_directory(const std::filesystem::path& directory) {
    ::mkdir(directory.c_str(), 0700);
    struct stat info {};
    if (::lstat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0;
}

}  // namespace

std::optional<std::filesystem::path> private_socket_dir() {
    std::filesystem::path directory;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        directory = std::filesystem::path(runtime) / "querline";
    else
        directory = "/tmp/querline-" + std::to_string(::geteuid());
    if (!private_directory(directory)) return std::nullopt;
    return directory;
}

std::optional<LocalListener> LocalListener::open(const std::filesystem::path& path, std::string* error) {
    sockaddr_un address{};
    if (!fill_address(path, &address)) {
        if (error) *error = "socket path too long: " + path.string();
        return std::nullopt;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    ::unlink(path.c_str());
    mode_t previous = ::umask(0177);
    bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(fd, 8) != 0) {
        if (error) *error = std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    set_nonblocking(fd);
    return LocalListener(fd, path);
}

LocalListener::LocalListener(LocalListener&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    other.fd_ = -1;
    other.path_.clear();
}

LocalListener& LocalListener::operator=(LocalListener&& other) noexcept {
    if (this != &other) {
        this->~LocalListener();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
        other.path_.clear();
    }
    return *this;
}

LocalListener::~LocalListener() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
}

int LocalListener::accept_same_user() {
    for (;;) {
        int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return -1;
        std::optional<unsigned> user = peer_user(fd);
        if (user && *user == ::geteuid()) return fd;
        ::close(fd);
    }
}

std::optional<unsigned> peer_user(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
    return credentials.uid;
}

int connect_local(const std::filesystem::path& path) {
    sockaddr_un address{};
    if (!fill_address(path, &address)) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

long read_available(int fd, char* buffer, std::size_t size) {
    ssize_t count = ::recv(fd, buffer, size, MSG_DONTWAIT);
    if (count >= 0) return static_cast<long>(count);
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : -2;
}

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t count = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (count < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            pollfd wait{fd, POLLOUT, 0};
            ::poll(&wait, 1, 1000);
            continue;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

int current_process_id() {
    return static_cast<int>(::getpid());
}

void close_descriptor(int fd) {
    if (fd >= 0) ::close(fd);
}

}  // namespace base
