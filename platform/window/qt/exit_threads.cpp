// In a sanitizer build: the leak check at exit waits until Qt's helper threads that end at exit are gone.
//
// Qt starts the desktop bus's thread on the first window shown (for the accessibility bridge) and ends it in
// its own exit-time destructors. Its threads are detached, so the destructor's wait returns while the thread is
// still finishing; LeakSanitizer's check, which runs next, then stops every thread of the process, and its
// tracer crashes ("Tracer caught signal 11") on one that ends under it. This handler is registered when the
// library is loaded, before Qt makes those objects and after the sanitizer's own, so it runs between the two.
#if defined(__SANITIZE_ADDRESS__)
#define QUERLINE_LEAK_CHECK_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUERLINE_LEAK_CHECK_AT_EXIT 1
#endif
#endif

#ifdef QUERLINE_LEAK_CHECK_AT_EXIT

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

// The threads that Qt ends in its exit-time destructors, by the names it gives them.
constexpr std::string_view ending_at_exit[] = {"QDBusConnection"};
constexpr auto longest_wait = std::chrono::seconds(2);

bool one_is_ending() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return false;
    bool found = false;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        for (std::string_view ending : ending_at_exit)
            if (name == ending) found = true;
    }
    closedir(tasks);
    return found;
}

void wait_for_ending_threads() {
    const auto end = std::chrono::steady_clock::now() + longest_wait;
    while (one_is_ending() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

[[maybe_unused]] const bool registered = std::atexit(wait_for_ending_threads) == 0;

}  // namespace

#endif
