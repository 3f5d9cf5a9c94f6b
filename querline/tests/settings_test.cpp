// The interpreter driven through a terminal of lines: SET's bounds, substitution and the dispatcher.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <random>
#include <string>

#include "querline/core/interpreter.h"

namespace querline {
namespace {

// Plays the user: each read takes the next scripted line, and an empty queue reads as end of
// input. All that is shown gathers in output, but the typed lines are not echoed there.
class LinesTerminal : public Terminal {
  public:
    explicit LinesTerminal(std::deque<std::string> lines) : lines_(std::move(lines)) {}
    void write(std::string_view text) override { output += text; }
    std::optional<std::string> read_line() override {
        if (lines_.empty()) return std::nullopt;
        std::string line = lines_.front();
        lines_.pop_front();
        return line;
    }
    // Hidden replies come from the same queue, and their prompt is not recorded.
    std::optional<std::string> read_hidden(std::string_view prompt) override { return read_line(); }
    void clear() override {}
    void message_box(std::string_view text) override { output += text; }
    bool take_interrupt() override { return false; }
    bool interactive() const override { return true; }
    std::string output;

  private:
    std::deque<std::string> lines_;
};

// Runs the lines typed at the terminal, silent and without logon; returns what was shown.
std::string run(std::deque<std::string> lines, int* status = nullptr,
                std::initializer_list<std::string_view> disabled = {}) {
    LinesTerminal terminal(std::move(lines));
    ProgramFiles files;
    // The folder does not exist, so no file in it can influence a result.
    files.home_dir = "/nonexistent";
    Interpreter interpreter(terminal, files);
    // Commands are disabled before the run, so the first line already meets the ban.
    for (std::string_view command : disabled) interpreter.disable_commands(command);
    int result = interpreter.run({"-S", "/LATER"});
    if (status) *status = result;
    return terminal.output;
}

// Both ends are allowed values; the test steps one outside each.
struct Bound {
    std::string name;
    long long low, high;
};

TEST(Set, EveryNumberSettingTakesItsBoundsAndRefusesOneBeyond) {
    const Bound bounds[] = {
        {"linesize", 1, 32000}, {"pagesize", 0, 32767},  {"space", 0, 10},        {"maxdata", 500, 32767},
        {"newpage", 0, 999},    {"numwidth", 2, 50},     {"long", 1, 2000000000}, {"longchunksize", 1, 2000000000},
        {"pno", 0, 99999},      {"copycommit", 0, 5000}, {"arraysize", 1, 5000},  {"worksize", 1, 50000}};
    for (const Bound& b : bounds) {
        std::string low = std::to_string(b.low), high = std::to_string(b.high);
        // For linesize this sets 0, 1, 32000 and 32001, with a show after each of the last three.
        // The final show must still say 32000, which proves that a refused value changes nothing.
        std::string output = run({"set " + b.name + " " + std::to_string(b.low - 1), "set " + b.name + " " + low,
                                  "show " + b.name, "set " + b.name + " " + high, "show " + b.name,
                                  "set " + b.name + " " + std::to_string(b.high + 1), "show " + b.name});
        std::string refused = "is out of range: the value must be from " + low + " to " + high + ".\n";
        // An accepted SET prints nothing, so only the two refusals and three shows appear.
        EXPECT_EQ(output, "SET " + b.name + " " + std::to_string(b.low - 1) + " " + refused + b.name + " " + low +
                              "\n" + b.name + " " + high + "\n" + "SET " + b.name + " " + std::to_string(b.high + 1) +
                              " " + refused + b.name + " " + high + "\n");
    }
}

TEST(Set, FeedbackTakesOnOffAndNumbersWithoutWrapping) {
    // Cut to 16 bits, 70000 would be 4464 and pass as valid, so the refusal shows that the full
    // number is tested. ON after OFF gives 1 and does not bring back the 50000.
    EXPECT_EQ(run({"set feedback 50000", "show feedback", "set feedback 70000", "set feedback off", "show feedback",
                   "set feedback on", "show feedback"}),
              "feedback ON for 50000 or more rows\n"
              "SET feedback 70000 is out of range: the value must be from 0 to 50000.\n"
              "feedback OFF\nfeedback ON for 1 or more rows\n");
}

TEST(Set, PairsBeforeAFaultStayApplied) {
    // SET works through its pairs in order and stops at the first fault: pagesize 30 holds,
    // linesize is refused, and space is not reached and stays 1.
    EXPECT_EQ(run({"set linesize 100 pagesize 20", "show linesize pagesize", "set pagesize 30 linesize 0 space 5",
                   "show pagesize space"}),
              "linesize 100\npagesize 20\n"
              "SET linesize 0 is out of range: the value must be from 1 to 32000.\n"
              "pagesize 30\nspace 1\n");
}

TEST(Substitution, EscapeConcatDoubleReferencesAndOverflow) {
    // The dot ends the name and disappears, so "&x.def" gives abcdef and "&x.." keeps one dot.
    // Until ESCAPE is set the backslash is plain text; afterwards it is removed, even with DEFINE
    // off. "&&y" asks once and keeps the reply for the "&y" behind it. The reply is not echoed, so
    // the result follows the prompt on the same line.
    EXPECT_EQ(run({"define x = abc", "prompt [&x.def] [&x..] [\\&x]", "set escape \\", "prompt [\\&x] [&x]",
                   "set define off", "prompt [&x] [\\&x]", "set define on", "prompt &&y / &y", "second"}),
              "[abcdef] [abc.] [\\abc]\n[&x] [abc]\n[&x] [&x]\nValue for y: second / second\n");
}

TEST(Dispatcher, CommandSeparatorRunsEveryPiece) {
    // With the separator off, the semicolon and all behind it belong to the PROMPT text.
    EXPECT_EQ(
        run({"set cmdsep on", "prompt one; prompt two;show cmdsep", "set cmdsep off", "prompt three; prompt four"}),
        "one\ntwo\ncmdsep \";\" (hex 3b)\nthree; prompt four\n");
}

TEST(Dispatcher, ADisabledCommandIsRefusedOnEveryRoute) {
    // Nine lines give eight refusals, because "input select 2" only fills the buffer; the slash
    // and RUN after it are each refused. Abbreviations, the $ and @ forms and a leading comment
    // reach the same ban, and "sel" is reported under its full name.
    std::string output = run({"host echo no", "ho echo no", "$echo no", "@nothing", "/* a comment */ host echo no",
                              "select 1;", "input select 2", "/", "run"},
                             nullptr, {"host", "start", "sel"});
    EXPECT_EQ(output,
              "host: this command is disabled for this user.\n"
              "host: this command is disabled for this user.\n"
              "$ (HOST command): this command is disabled for this user.\n"
              "@ (START): this command is disabled for this user.\n"
              "host: this command is disabled for this user.\n"
              "select: this command is disabled for this user.\n"
              "select: this command is disabled for this user.\n"
              "select: this command is disabled for this user.\n");
    // A buffer whose statement follows a comment line or a closed comment is refused as well.
    EXPECT_EQ(run({"input", "-- a note", "select 3", ".", "/", "clear buffer", "input /* note */ select 4", "/"}, nullptr,
                  {"sel"}),
              "select: this command is disabled for this user.\n"
              "select: this command is disabled for this user.\n");
}

TEST(Exit, CodesSurviveTheCutToEightBits) {
    // Starts at a value that none of the checks expects, so a status left unset would be noticed.
    int status = -1;
    // The low eight bits of 256 are 0, which would look like success, so 255 is expected instead.
    run({"exit 256"}, &status);
    EXPECT_EQ(status, 255);
    run({"exit 5"}, &status);
    EXPECT_EQ(status, 5);
    run({"exit warning"}, &status);
    EXPECT_EQ(status, 2);
    // The page number is still 0, as no report has run.
    run({"exit sql.pno"}, &status);
    EXPECT_EQ(status, 0);
    // Words that name no exit code end with status 3 and a message that says so.
    std::string output = run({"exit bogus words"}, &status);
    EXPECT_EQ(status, 3);
    EXPECT_NE(output.find("exit code 3"), std::string::npos);
}

}  // namespace
}  // namespace querline

namespace querline {
namespace {

TEST(Help, TopicsByNameOrByAbbreviatedCommandAndTheContentsOtherwise) {
    // A folder of its own, so that runs of the two builds side by side do not share it.
    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("quel31-help-test-" + std::to_string(std::random_device{}()));
    // Creates the home folder as well as the help folder within it.
    std::filesystem::create_directories(home / "help");
    {
        // The file is closed before the interpreter is created, so the buffered text has been
        // written out by the time HELP reads it.
        std::FILE* file = std::fopen((home / "help" / "quel.txt").c_str(), "w");
        ASSERT_NE(file, nullptr);
        // A line beginning with # opens a topic, and the lines up to the next one are its text.
        std::fputs("# CONTENTS\nthe contents\n# DESCRIBE\nabout describe\n# SET ROLE\nabout set role\n", file);
        std::fclose(file);
    }
    // "? desc" must find DESCRIBE by its abbreviation, and the extra blanks in "set   role" must
    // not matter. An unknown topic falls back to the contents, as HELP alone does.
    LinesTerminal terminal({"help", "help describe", "? desc", "help  set   role", "help nothing"});
    ProgramFiles files;
    files.home_dir = home.string();
    Interpreter interpreter(terminal, files);
    interpreter.run({"-S", "/LATER"});
    EXPECT_EQ(terminal.output, "the contents\nabout describe\nabout describe\nabout set role\nthe contents\n");
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace querline
