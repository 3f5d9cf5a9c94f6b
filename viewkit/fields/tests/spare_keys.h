// Puts the characters that a test types with xdotool on keys of their own for the length of the test (see
// spare_keys in the window layer's tests): typed otherwise, each would change the keyboard map while a busy
// program still reads the key before it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

struct SpareKeys {
    std::string keycodes;
    explicit SpareKeys(const std::string& text) {
        if (FILE* p = popen((std::string(QUERLINE_BINARY_DIR "/tests/spare_keys bind '") + text + "'").c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p)) keycodes += buffer;
            ok = pclose(p) == 0;
        }
        while (!keycodes.empty() && keycodes.back() == '\n') keycodes.pop_back();
    }
    ~SpareKeys() {
        if (!keycodes.empty())
            std::system((std::string(QUERLINE_BINARY_DIR "/tests/spare_keys clear ") + keycodes).c_str());
    }
    bool ok = false;
};
