#pragma once
// Local stream sockets between processes of one user: a listener on a path in a private directory
// (mode 0700, the socket 0600) that only accepts peers of the same user, and the client's end.
// Descriptors are plain ints so that a caller can hand them to an event loop.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

/// A private directory for this user's sockets: $XDG_RUNTIME_DIR/querline, else /tmp/querline-<uid>,
/// made with mode 0700 when missing. nullopt when it cannot be made or is not the user's own.
std::optional<std::filesystem::path> private_socket_dir();

class LocalListener {
  public:
    /// Listens on `path` (an old socket there is replaced); nullopt with the reason in `error`.
    static std::optional<LocalListener> open(const std::filesystem::path& path, std::string* error = nullptr);
    LocalListener(LocalListener&& other) noexcept;
    LocalListener& operator=(LocalListener&& other) noexcept;
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;
    ~LocalListener();  // closes and removes the socket file

    int descriptor() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    /// The next waiting connection of a peer of this user, non-blocking; -1 when none waits. Connections of
    /// other users are closed at once.
    int accept_same_user();

  private:
    LocalListener(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::filesystem::path path_;
};

/// Connects to a listener; -1 on failure.
int connect_local(const std::filesystem::path& path);
/// Reads what is there without waiting: the count, 0 at the peer's end, -1 when nothing waits, -2 on error.
long read_available(int fd, char* buffer, std::size_t size);
/// Writes all of the text (waiting as needed); false when the peer is gone.
bool write_all(int fd, std::string_view text);
void close_descriptor(int fd);
/// This process's id, for naming its sockets.
int current_process_id();
/// The effective user id of the peer of a connected socket, if it can be told.
std::optional<unsigned> peer_user(int fd);

}  // namespace base
