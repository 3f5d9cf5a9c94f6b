// Local sockets between processes of one user.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <platform/base/library_path.h>
#include <platform/base/local_socket.h>

namespace {

TEST(LocalSocket, ListenerAcceptsItsOwnUserAndCarriesText) {
    auto directory = base::private_socket_dir();
    ASSERT_TRUE(directory);
    struct stat info {};
    ASSERT_EQ(::stat(directory->c_str(), &info), 0);
    // Only the owner may enter the directory, which keeps other ordinary users from reaching the
    // sockets in it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The process id keeps test runs going on at the same time from using the same path.
    std::filesystem::path path = *directory / ("test-" + std::to_string(base::current_process_id()) + ".sock");
    std::string error;
    {
        auto listener = base::LocalListener::open(path, &error);
        ASSERT_TRUE(listener) << error;
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0077, 0u);
        // With no connection queued, the call returns -1 at once instead of waiting.
        EXPECT_EQ(listener->accept_same_user(), -1);  // nobody waits

        // The connection succeeds before it is accepted, because the kernel queues it; one thread
        // can therefore play both sides.
        int client = base::connect_local(path);
        ASSERT_GE(client, 0);
        int server = listener->accept_same_user();
        ASSERT_GE(server, 0);
        EXPECT_EQ(base::peer_user(server), ::geteuid());

        char buffer[16];
        // The result -1 means nothing has arrived yet, while 0 means that the peer has closed.
        EXPECT_EQ(base::read_available(server, buffer, sizeof buffer), -1);
        ASSERT_TRUE(base::write_all(client, "hello\n"));
        long count = -1;
        // Reads do not wait, so the test tries up to 100 times.
        for (int i = 0; i < 100 && count < 0; ++i) count = base::read_available(server, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(count)), "hello\n");
        base::close_descriptor(client);
        EXPECT_EQ(base::read_available(server, buffer, sizeof buffer), 0);  // the peer is gone
        base::close_descriptor(server);
    }
    EXPECT_FALSE(std::filesystem::exists(path));  // the listener removes its socket
    EXPECT_EQ(base::connect_local(path), -1);
    // The name alone exceeds the 108 bytes that Linux allows for a socket path.
    EXPECT_FALSE(base::LocalListener::open(*directory / std::string(200, 'x'), &error));
}

TEST(LibraryPath, IsTheFolderOfTheFileThatHoldsTheCode) {
    // An address inside the library is enough to find the file it was loaded from.
    auto directory = base::library_dir_of(reinterpret_cast<const void*>(&base::connect_local));
    ASSERT_TRUE(directory);
    EXPECT_TRUE(std::filesystem::exists(*directory / "libplatform_base.so"));
}

}  // namespace
