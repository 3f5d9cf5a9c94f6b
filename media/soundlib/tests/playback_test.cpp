// Playing and recording through SDL's file-backed audio driver, the engine's 100 ms timer driven by a stepped
// clock: the bytes that reach the output file and come from the input file are checked.
#include <platform/window/testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sound_fixture.h"

// The window system's font set-up keeps a few blocks for the life of the process; the leak check of the
// sanitizer build leaves the desktop libraries alone.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6\n";
}

namespace {

using namespace sound_test;

struct Notice {
    std::uint16_t state, error;
    mmosObject* object;
};

std::filesystem::path next_output;  // where the driver writes from the next device opened on

int record_notice(yvContext*, const mmosNotice* notice, uintptr_t list) {
    auto* notices = reinterpret_cast<std::vector<Notice>*>(list);
    notices->push_back({notice->state, notice->error, notice->object});
    // Each device opened starts its output file over, so every sound gets a file of its own.
    next_output.replace_filename("played" + std::to_string(notices->size()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", next_output.c_str(), 1);
    return 0;
}

class Playback : public SoundLibrary {
  protected:
    std::vector<Notice> notices;

    void SetUp() override {
        SoundLibrary::SetUp();
        next_output = dir.path() / "played.raw";
        win::testing::UseManualClock(true);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
    }
    void TearDown() override {
        EXPECT_EQ(_UIWSSH(context), uiOk);
        win::testing::UseManualClock(false);
        SoundLibrary::TearDown();
    }

    mmosObject* sound(const std::string& name, const Bytes& samples, std::uint32_t max_size = mmosDefaultMaxSize) {
        mmosObjAttrs a = file_attributes(path(name));
        a.flags |= mmosAttrType | mmosAttrMode | mmosAttrRate | mmosAttrDataType | mmosAttrCallback | mmosAttrMaxSize;
        std::memcpy(a.type, "WAVE", 4);
        a.mode = mmosOpenCreate;
        a.rate = mmosRate11025;
        a.data_type = mmosMono8;
        a.callback = record_notice;
        a.callback_context = reinterpret_cast<uintptr_t>(&notices);
        a.max_size = max_size;
        mmosObject* object = _MMOSOC(context, &a);
        if (object && !samples.empty()) {
            EXPECT_EQ(put_all(object, samples, 1), mmOk);
        }
        return object;
    }

    /// Steps the clock a tick at a time, giving the driver's thread real time, until `count` notices came.
    void run_until(std::size_t count) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (notices.size() < count && std::chrono::steady_clock::now() < give_up) {
            win::testing::AdvanceClock(100);
            std::uint16_t stopped = 0;
            _UIWSRNB(context, &stopped);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    /// What an output file holds, without the driver's silence around the sound.
    Bytes played_without_silence(const char* name = "played.raw") {
        Bytes played = media_test::read_bytes(dir.path() / name), out;
        for (std::uint8_t b : played)
            if (b != 0x80) out.push_back(b);
        return out;
    }
};

Bytes pattern(std::size_t count, int first) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + static_cast<int>(i % 100));
    return bytes;
}

Bytes on_device(Bytes library) {
    for (auto& b : library) b ^= 0x80;
    return library;
}

TEST_F(Playback, TwoQueuedSoundsPlayInOrderWithExactBytes) {
    Bytes first = pattern(3000, 1), second = pattern(2000, -110);
    first[0] = 0x7F;
    mmosObject* a = sound("a.wav", first);
    mmosObject* b = sound("b.wav", second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(_MMLLPL(context, a, mmllNow, 0, 0xFFFFFFFFu), mmOk);
    ASSERT_EQ(_MMLLPL(context, b, mmllQueue, 0, 0xFFFFFFFFu), mmOk);
    mmosObject* busy = nullptr;
    EXPECT_EQ(_MMLLBU(context, mmllCurrentDevice, mmllOutput, &busy), 1);
    EXPECT_EQ(busy, a);
    run_until(2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].object, a);
    EXPECT_EQ(notices[1].object, b);
    for (const Notice& n : notices) {
        EXPECT_EQ(n.state, mmosPlayed);
        EXPECT_EQ(n.error, 0);
    }
    Bytes expected = on_device(first);
    EXPECT_EQ(expected[0], 0xFF);
    EXPECT_EQ(played_without_silence("played.raw"), expected);
    EXPECT_EQ(played_without_silence("played1.raw"), on_device(second));
    EXPECT_EQ(_MMLLBU(context, mmllCurrentDevice, mmllOutput, &busy), 0);
    _MMOSOD(context, a);
    _MMOSOD(context, b);
}

TEST_F(Playback, TheQueueHoldsThirtyTwo) {
    mmosObject* a = sound("a.wav", pattern(1000, 1));
    mmosObject* b = sound("b.wav", pattern(1000, 1));
    ASSERT_EQ(_MMLLPL(context, a, mmllNow, 0, 0xFFFFFFFFu), mmOk);
    for (int i = 1; i < 32; ++i) ASSERT_EQ(_MMLLPL(context, b, mmllQueue, 0, 0xFFFFFFFFu), mmOk) << i;
    EXPECT_EQ(_MMLLPL(context, b, mmllQueue, 0, 0xFFFFFFFFu), mmWrongState);
    EXPECT_EQ(_MMLLPL(context, b, mmllNow, 0, 0xFFFFFFFFu), mmWrongState);
    // Stopping a waiting entry removes it silently; an object not queued is not found.
    mmosObject* c = sound("c.wav", pattern(10, 1));
    EXPECT_EQ(_MMLLST(context, b), mmOk);
    EXPECT_EQ(_MMLLST(context, c), mmNotFound);
    EXPECT_TRUE(notices.empty());
    // Destroying the playing object stops it first and the queue goes on without it.
    _MMOSOD(context, a);
    ASSERT_EQ(notices.size(), 1u);
    _MMOSOD(context, b);
    _MMOSOD(context, c);
    EXPECT_EQ(_MMLLBU(context, mmllCurrentDevice, mmllOutput, nullptr), 0);
}

TEST_F(Playback, RecordingStopsAtItsMaximumSize) {
    Bytes input = pattern(20000, 3);
    write_file(dir.path() / "recorded.raw", on_device(input));
    mmosObject* object = sound("take.wav", {}, 3000);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(_MMLLRE(context, object, mmllQueue, 0, 0xFFFFFFFFu), mmBadArgument);
    ASSERT_EQ(_MMLLRE(context, object, mmllNow, 0, 0xFFFFFFFFu), mmOk);
    // A play asked for meanwhile waits for the recording.
    mmosObject* later = sound("later.wav", pattern(500, 5));
    ASSERT_EQ(_MMLLPL(context, later, mmllQueue, 0, 0xFFFFFFFFu), mmOk);
    run_until(2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].object, object);
    EXPECT_EQ(notices[0].state, mmosRecorded);
    EXPECT_EQ(notices[0].error, 0);
    EXPECT_EQ(notices[1].object, later);
    EXPECT_EQ(notices[1].state, mmosPlayed);
    EXPECT_EQ(length(object), 3000u);
    Bytes recorded = fetch_all(object, 1);
    ASSERT_EQ(recorded.size(), 3000u);
    // The driver may deliver a little silence before the file's bytes: find where they begin.
    auto start = std::search(recorded.begin(), recorded.end(), input.begin(), input.begin() + 50);
    ASSERT_NE(start, recorded.end());
    EXPECT_TRUE(std::equal(start, recorded.end(), input.begin()));
    _MMOSOD(context, object);
    _MMOSOD(context, later);
}

}  // namespace
