#include <platform/base/descriptors.h>

#include <cerrno>

#include <unistd.h>

namespace base {

long read_descriptor(int descriptor, void* buffer, std::size_t count) {
    for (;;) {
        ssize_t got = ::read(descriptor, buffer, count);
        if (got >= 0) return long(got);
        if (errno != EINTR) return -1;
    }
}

long write_descriptor(int descriptor, const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        ssize_t put = ::write(descriptor, bytes + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return done ? long(done) : -1;
        done += std::size_t(put);
    }
    return long(done);
}

std::int64_t seek_descriptor(int descriptor, std::int64_t offset, SeekFrom from) {
    const int whence = from == SeekFrom::start ? SEEK_SET : from == SeekFrom::current ? SEEK_CUR : SEEK_END;
    return std::int64_t(::lseek(descriptor, off_t(offset), whence));
}

}  // namespace base
