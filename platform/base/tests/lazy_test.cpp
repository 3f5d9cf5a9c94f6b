// A library that loads its implementation on its first call: nothing is mapped before, every argument and the
// result arrive whole, threads that make the first call together all get through, and an exception passes.
// Each test runs in a process of its own, so each one makes the first call again.
#include <gtest/gtest.h>

#include <fstream>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lazy_probe.h"

namespace {

bool implementation_mapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(LAZY_PROBE_IMPLEMENTATION) != std::string::npos) return true;
    return false;
}

TEST(LazyLibrary, LoadsItsImplementationOnTheFirstCall) {
    EXPECT_FALSE(implementation_mapped());
    EXPECT_EQ(lazy_probe_answer(), 42);
    EXPECT_TRUE(implementation_mapped());
    // Its own start called one of its functions while it was being loaded.
    EXPECT_EQ(lazy_probe_answer_at_start(), 42);
}

TEST(LazyLibrary, PassesEveryArgumentAndTheResult) {
    // The first call goes through the loading, the second straight to the function: both must agree.
    for (int round = 0; round < 2; ++round) {
        double expected = 1 + 2.5 * 2 + 3 * 3 + 4.25 * 4 + 5 * 5 + 6.5 * 6 + 7 * 7 + 8.5 * 8 + 9 * 9 + 10.5 * 10 +
                          11 * 11 + 12.5 * 12 + 13.5 * 13 + 14.5 * 14 + 15 * 15 + 16.5 * 16 + 17 * 17 + 18.5 * 18;
        EXPECT_DOUBLE_EQ(lazy_probe_mixed(1, 2.5, 3, 4.25f, 5, 6.5, 7, 8.5, 9, 10.5, 11, 12.5, 13.5, 14.5, 15, 16.5,
                                          17, 18.5),
                         expected);
    }
}

TEST(LazyLibrary, PassesVariadicArgumentsOnTheFirstCall) {
    EXPECT_DOUBLE_EQ(lazy_probe_sum(10, 1, 0.5, 2, 0.25, 3, 0.125, 4, 1.5, 5, 2.5), 1 + 2 + 3 + 4 + 5 + 4.875);
}

TEST(LazyLibrary, ReturnsAStructureThroughMemory) {
    LazyProbeBig big = lazy_probe_big(7);
    for (int n = 0; n < 6; ++n) EXPECT_EQ(big.values[n], 7 * (n + 1));
}

TEST(LazyLibrary, AFunctionHasOneAddressInsideAndOutside) {
    EXPECT_EQ(lazy_probe_own_address(), reinterpret_cast<const void*>(&lazy_probe_own_address));
}

TEST(LazyLibrary, ThreadsMakingTheFirstCallTogetherAllGetThrough) {
    constexpr int threads = 8;
    std::latch start(threads);
    std::vector<int> answers(threads);
    std::vector<std::thread> running;
    for (int n = 0; n < threads; ++n)
        running.emplace_back([&, n] {
            start.arrive_and_wait();
            answers[n] = lazy_probe_answer();
        });
    for (std::thread& thread : running) thread.join();
    for (int answer : answers) EXPECT_EQ(answer, 42);
}

TEST(LazyLibrary, AnExceptionPassesThroughTheFirstCall) {
    try {
        lazy_probe_throw("from the probe");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "from the probe");
    }
}

}  // namespace
