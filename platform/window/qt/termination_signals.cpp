// Termination signals as a message. The handler only writes the signal's number into a pipe, which the host's
// event loop watches; the message is posted from there, on the window layer's own thread.
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include <platform/window/api.h>
#include <platform/window/termination.h>

namespace win {
namespace {

constexpr int asked_signals[] = {SIGTERM, SIGINT};

// Process-wide, as signal handling is: the pipe, its watch, and what each signal did before.
int pipe_ends[2] = {-1, -1};
int users = 0;
UINT posted = 0;
struct sigaction former[std::size(asked_signals)];
bool taken[std::size(asked_signals)] = {};
QSocketNotifier* watch = nullptr;

extern "C" void note_signal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t written = ::write(pipe_ends[1], &byte, 1);
    errno = saved;
}

bool open_pipe() {
    if (pipe_ends[0] >= 0) return true;
    if (::pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_ends[0] = pipe_ends[1] = -1;
        return false;
    }
    watch = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read);
    QObject::connect(watch, &QSocketNotifier::activated, [] {
        unsigned char bytes[16];
        ssize_t got = 0;
        while ((got = ::read(pipe_ends[0], bytes, sizeof bytes)) > 0)
            if (posted) PostMessage(0, posted, bytes[got - 1], 0);
    });
    return true;
}

void take_signals() {
    for (std::size_t i = 0; i < std::size(asked_signals); ++i) {
        struct sigaction now {};
        if (::sigaction(asked_signals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction ours {};
        ours.sa_handler = note_signal;
        sigemptyset(&ours.sa_mask);
        // The handler goes with its first signal: a second one of the kind ends the program at once.
        ours.sa_flags = SA_RESTART | SA_RESETHAND;
        taken[i] = ::sigaction(asked_signals[i], &ours, &former[i]) == 0;
    }
}

void give_back_signals() {
    for (std::size_t i = 0; i < std::size(asked_signals); ++i) {
        if (taken[i]) ::sigaction(asked_signals[i], &former[i], nullptr);
        taken[i] = false;
    }
}

}  // namespace

bool PostOnTerminationSignals(UINT message) {
    if (!message) {
        if (users > 0 && --users == 0) {
            give_back_signals();
            posted = 0;
        }
        return true;
    }
    if (!Startup() || !open_pipe()) return false;
    if (users++ == 0) {
        posted = message;
        take_signals();
    }
    return true;
}

}  // namespace win
