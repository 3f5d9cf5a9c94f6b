#pragma once
// SDL's file-backed audio driver for the sound dialog's tests: one output device that plays into a file of the
// folder, and one input device that records silence from another.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace sound_dialog_test {

inline void use_disk_audio(const std::filesystem::path& folder) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "played.raw").c_str(), 1);
    const std::vector<char> silence(200000, 0);
    std::ofstream((folder / "recorded.raw").string(), std::ios::binary)
        .write(silence.data(), std::streamsize(silence.size()));
    setenv("SDL_DISKAUDIOFILEIN", (folder / "recorded.raw").c_str(), 1);
}

}  // namespace sound_dialog_test
