#include <platform/base/notice.h>

#include <cstdio>

namespace base {
namespace {

void to_standard_error(std::string_view caption, std::string_view text) {
    std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()), text.data());
}

NoticeHook installed = nullptr;

}  // namespace

NoticeHook set_notice_hook(NoticeHook hook) {
    NoticeHook previous = installed;
    installed = hook;
    return previous;
}

void show_stop_notice(std::string_view caption, std::string_view text) {
    (installed ? installed : to_standard_error)(caption, text);
}

}  // namespace base
