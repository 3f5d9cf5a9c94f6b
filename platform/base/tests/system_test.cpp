/*
 * Tests the parts that depend on the surrounding system: environment settings, program and user
 * directories, child processes, loadable modules and clocks. Environment cases set variables
 * through scoped objects, so each block sees just the values it names. Directory and process cases
 * check the disk as well as the returned value. The module case follows one library through its
 * use count, and the clock case checks elapsed time and the breakdown of a known moment.
 */
#include "temp_dir.h"

#include <platform/base/clock.h>
#include <platform/base/config.h>
#include <platform/base/files.h>
#include <platform/base/modules.h>
#include <platform/base/paths.h>
#include <platform/base/process.h>

#include <gtest/gtest.h>

#include <ctime>

using namespace base;
using base_test::ScopedEnv;
using base_test::TempDir;
namespace fs = std::filesystem;

namespace {

TEST(Config, MissingIsNotEmpty) {
    ScopedEnv unset("QUERLINE_TEST_VALUE", nullptr);
    EXPECT_EQ(config_value("QUERLINE_TEST_VALUE"), std::nullopt);
    // An empty variable is a value of its own, so callers can tell "set to nothing" from "not
    // set".
    ScopedEnv empty("QUERLINE_TEST_VALUE", "");
    EXPECT_EQ(config_value("QUERLINE_TEST_VALUE"), "");
    ScopedEnv set("QUERLINE_TEST_VALUE", "/opt/scripts:/home/me");
    EXPECT_EQ(config_value("QUERLINE_TEST_VALUE"), "/opt/scripts:/home/me");
}

TEST(Config, NlsLangPartsAndTheMessageLanguage) {
    struct Case {
        const char* text;
        const char* language;
        const char* territory;
        const char* charset;
    };
    const Case cases[] = {
        {"AMERICAN_AMERICA.UTF8", "AMERICAN", "AMERICA", "UTF8"},
        {".sjis", "", "", "sjis"},
        {"AMERICAN", "AMERICAN", "", ""},
        {"", "", "", ""},
        {"GERMAN_GERMANY", "GERMAN", "GERMANY", ""},
    };
    for (const Case& c : cases) {
        // The language ends at the underscore, the territory at the dot, and the charset is the
        // rest. A missing part is empty: ".sjis" has only a charset, and "GERMAN_GERMANY" has
        // none.
        const NlsSetting setting = parse_nls_setting(c.text);
        EXPECT_EQ(setting.language, c.language) << c.text;
        EXPECT_EQ(setting.territory, c.territory) << c.text;
        EXPECT_EQ(setting.charset, c.charset) << c.text;
    }
    {
        ScopedEnv nls("NLS_LANG", nullptr);
        EXPECT_EQ(message_language(), "us");
    }
    {
        ScopedEnv nls("NLS_LANG", "AMERICAN_AMERICA.UTF8");
        // AMERICAN maps to "us", the same as with no setting, and not to its first two letters.
        EXPECT_EQ(message_language(), "us");
    }
    {
        ScopedEnv nls("NLS_LANG", "Fr_FRANCE.latin1");
        // Here the language part is "Fr", and its lower-case form is the result.
        EXPECT_EQ(message_language(), "fr");
    }
}

TEST(Paths, OurFilesAreFoundBesideTheProgram) {
    // The test program is built into the tests folder, so its own location leads to the build
    // directory and from there to the shared data.
    EXPECT_EQ(executable_dir(), fs::path(QUERLINE_BINARY_DIR) / "tests");
    EXPECT_EQ(program_data_dir(), fs::path(QUERLINE_BINARY_DIR) / "share" / "querline");
}

TEST(Paths, UserDirectoriesFollowXdgAndAreCreated) {
    TempDir dir;
    {
        ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").c_str());
        ScopedEnv cache("XDG_CACHE_HOME", (dir.path() / "cache").c_str());
        // The program's folder is added below the XDG directory and created on demand, including
        // the data folder, which did not exist before.
        EXPECT_EQ(user_dir(UserDir::data), dir.path() / "data" / "querline");
        EXPECT_TRUE(fs::is_directory(dir.path() / "data" / "querline"));
        EXPECT_EQ(user_dir(UserDir::cache), dir.path() / "cache" / "querline");
    }
    {
        // The XDG rules accept absolute paths only, so this value is ignored and .config under
        // HOME is used.
        ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
        ScopedEnv home("HOME", dir.path().c_str());
        EXPECT_EQ(user_dir(UserDir::config), dir.path() / ".config" / "querline");
        EXPECT_TRUE(fs::is_directory(dir.path() / ".config" / "querline"));
    }
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        // With neither variable there is no place to choose, and the result is empty rather than a
        // guess.
        EXPECT_EQ(user_dir(UserDir::data), std::nullopt);
    }
    {
        ASSERT_TRUE(base::write_file_replacing(dir.path() / "file", "x"));
        ScopedEnv data("XDG_DATA_HOME", (dir.path() / "file").c_str());  // cannot hold a directory
        EXPECT_EQ(user_dir(UserDir::data), std::nullopt);
    }
}

TEST(Process, ExitStatusesComeBack) {
    EXPECT_EQ(run_shell_command("exit 0"), 0);
    EXPECT_EQ(run_shell_command("exit 3"), 3);
    // $$ is the shell's own process id, so the shell kills itself. Death by a signal is reported
    // as 128 plus its number, here 137.
    EXPECT_EQ(run_shell_command("kill -9 $$"), 128 + 9);
    TempDir dir;
    const std::string marker = (dir.path() / "marker").string();
    // The quotes are for the shell that reads this line; they keep a path with blanks in one
    // piece.
    EXPECT_EQ(run_shell_command("echo ran > '" + marker + "'"), 0);
    EXPECT_TRUE(fs::exists(marker));

    // Arguments reach the program as they are, blanks and quotes included, without a shell.
    const std::vector<std::string> argv{"sh", "-c", "test \"$1\" = \"a b 'c'\" && test $# -eq 1", "sh", "a b 'c'"};
    // After the script, "sh" becomes $0 and the last argument becomes $1, so $# is 1. An argument
    // split at its blanks would change that count and the exit status.
    EXPECT_EQ(run_program(argv), 0);
    EXPECT_EQ(run_program(std::vector<std::string>{"false"}), 1);
    // No value means that the program never started, which differs from a program that ran and
    // failed, such as false with 1.
    EXPECT_EQ(run_program(std::vector<std::string>{"no-such-program-here"}), std::nullopt);
    EXPECT_EQ(run_program(std::vector<std::string>{}), std::nullopt);
}

TEST(Modules, CountedOpenFindAndRelease) {
    ModuleRegistry registry;
    std::string error;
    EXPECT_EQ(registry.find(QUERLINE_TEST_MODULE), nullptr);  // find never loads
    ModuleRegistry::Module* module = registry.open(QUERLINE_TEST_MODULE, &error);
    ASSERT_NE(module, nullptr) << error;
    // Opening the same file again returns the same module and only raises its count, now 2, so two
    // releases are needed.
    EXPECT_EQ(registry.open(QUERLINE_TEST_MODULE), module);
    EXPECT_EQ(registry.use_count(module), 2);
    EXPECT_EQ(registry.find(QUERLINE_TEST_MODULE), module);

    using Answer = int (*)();
    const auto answer = reinterpret_cast<Answer>(registry.symbol(module, "querline_test_module_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // An unknown name gives a null pointer, which must be tested before the call.
    EXPECT_EQ(registry.symbol(module, "no_such_symbol"), nullptr);

    registry.release(module);
    // One use is left after the first release, so the module can still be found; the next release
    // takes the count to 0.
    EXPECT_EQ(registry.find(QUERLINE_TEST_MODULE), module);
    registry.release(module);
    EXPECT_EQ(registry.find(QUERLINE_TEST_MODULE), nullptr);
    // Releasing null is allowed and does nothing.
    registry.release(nullptr);

    EXPECT_EQ(registry.open("libquerline_test_module.so", &error), nullptr);  // a bare name is not searched for
    EXPECT_FALSE(error.empty());
    // Emptied so that the next check sees the message of the next failure and not this one.
    error.clear();
    EXPECT_EQ(registry.open("/no/such/module.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // Still open when the registry goes: it is unloaded then.
    ASSERT_NE(registry.open(QUERLINE_TEST_MODULE), nullptr);
}

TEST(Clock, MonotonicTimeAdvancesAcrossASleepAndLocalTimeBreaksDown) {
    const std::int64_t start_ms = monotonic_ms();
    const std::int64_t start_us = monotonic_us();
    sleep_ms(20);
    EXPECT_GE(monotonic_ms() - start_ms, 20);
    EXPECT_GE(monotonic_us() - start_us, 20000);
    // A negative duration must return without an error or an endless wait.
    sleep_ms(-5);
    EXPECT_GT(wall_clock_seconds(), 1700000000);

    // The zone has to be set before tzset, which reads TZ; otherwise the hour below would depend
    // on the machine.
    ScopedEnv zone("TZ", "UTC");
    ::tzset();
    // The added 3661 seconds are 3600 + 60 + 1, which gives one hour, one minute and one second
    // after midnight.
    const LocalTime moment = local_time(951782400 + 3661);  // 2000-02-29 01:01:01 UTC, a Tuesday
    EXPECT_EQ(moment.year, 2000);
    // Months count from 1 and the year is complete, unlike the fields of struct tm.
    EXPECT_EQ(moment.month, 2);
    EXPECT_EQ(moment.day, 29);
    EXPECT_EQ(moment.hour, 1);
    EXPECT_EQ(moment.minute, 1);
    EXPECT_EQ(moment.second, 1);
    // Weekdays count from Sunday as 0, so Tuesday is 2.
    EXPECT_EQ(moment.weekday, 2);
    // Days of the year count from 0: 31 in January plus 28 before the 29th make 59.
    EXPECT_EQ(moment.year_day, 59);
}

}  // namespace
