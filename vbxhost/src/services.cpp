#include "services.h"

#include <platform/base/paths.h>

#include <algorithm>
#include <cfenv>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include <vbxhost/control.h>

namespace vbxhost {

static_assert(sizeof(std::fenv_t) <= saved_fp_state_size, "the floating-point environment must fit the saved state");

namespace {

constexpr size_t max_error_text = 255;

std::map<uint16_t, std::string>& error_texts() {
    // Texts are set by any control and read by the host for any control, so they are process-wide.
    static std::map<uint16_t, std::string> texts;
    return texts;
}

}  // namespace

uint16_t save_fp_state(void* buffer, uint16_t size) {
    if (!buffer || size < saved_fp_state_size) return saved_fp_state_size;
    std::fenv_t environment;
    std::fegetenv(&environment);
    std::memset(buffer, 0, saved_fp_state_size);
    std::memcpy(buffer, &environment, sizeof environment);
    std::fesetenv(FE_DFL_ENV);
    return 0;
}

void restore_fp_state(const void* buffer) {
    if (!buffer) return;
    std::fenv_t environment;
    std::memcpy(&environment, buffer, sizeof environment);
    std::fesetenv(&environment);
}

int16_t set_error_text(uint16_t code, const char* text) {
    try {
        std::string stored = text ? std::string(text, strnlen(text, max_error_text)) : std::string();
        error_texts()[code] = std::move(stored);
        return 0;
    } catch (const std::bad_alloc&) {
        return VB_ERR_NO_MEMORY;
    }
}

const char* error_text(uint16_t code) {
    auto& texts = error_texts();
    auto found = texts.find(code);
    return found == texts.end() ? "" : found->second.c_str();
}

void application_title(char* buffer, uint16_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = '\0';
    std::string name = base::executable_name();
    size_t count = std::min<size_t>(name.size(), size_t(size) - 1);
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
}

}  // namespace vbxhost
