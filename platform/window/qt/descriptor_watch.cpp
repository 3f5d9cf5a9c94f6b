// Descriptor watches on the host's event loop. A notification only posts a message; the window procedure
// runs later, from the model's queue.
#include <QSocketNotifier>

#include <map>
#include <memory>

#include <platform/window/api.h>
#include <platform/window/watch.h>

namespace win {

namespace {

struct Watch {
    std::unique_ptr<QSocketNotifier> notifier;
    HWND hwnd = 0;
    UINT message = 0;
};

std::map<int, Watch>& watches() {
    static auto* table = new std::map<int, Watch>();
    return *table;
}

}  // namespace

BOOL WatchDescriptor(int fd, HWND hwnd, UINT message) {
    if (fd < 0 || !Startup() || watches().count(fd)) return FALSE;
    Watch& watch = watches()[fd];
    watch.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    watch.hwnd = hwnd;
    watch.message = message;
    QObject::connect(watch.notifier.get(), &QSocketNotifier::activated, [fd] {
        auto found = watches().find(fd);
        if (found == watches().end()) return;
        found->second.notifier->setEnabled(false);
        PostMessage(found->second.hwnd, found->second.message, static_cast<WPARAM>(fd), 0);
    });
    return TRUE;
}

void ResumeDescriptor(int fd) {
    auto found = watches().find(fd);
    if (found != watches().end()) found->second.notifier->setEnabled(true);
}

void UnwatchDescriptor(int fd) {
    watches().erase(fd);
}

}  // namespace win
