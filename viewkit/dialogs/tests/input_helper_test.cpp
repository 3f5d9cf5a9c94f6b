// The background input of the dialog tests: what a test's end stops is the xdotool sending the input, not
// only the shell around it, which would leave xdotool typing into the next test's windows.
#include <dirent.h>

#include <fstream>
#include <string>
#include <vector>

#include "dialogs_fixture.h"

namespace {

/// The processes of a process group that have not ended, by their command names.
std::vector<std::string> live_members(long group) {
    std::vector<std::string> names;
    DIR* proc = opendir("/proc");
    if (!proc) return names;
    while (dirent* entry = readdir(proc)) {
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto open = line.find(" ("), close = line.rfind(") ");
        if (open == std::string::npos || close == std::string::npos) continue;
        char state = 0;
        long parent = 0, process_group = 0;
        if (std::sscanf(line.c_str() + close + 2, "%c %ld %ld", &state, &parent, &process_group) != 3) continue;
        if (process_group == group && state != 'Z') names.push_back(line.substr(open + 2, close - open - 2));
    }
    closedir(proc);
    return names;
}

TEST_F(OnDisplay, StoppingBackgroundInputStopsXdotool) {
    later("sleep 20", 0.1);  // xdotool's own pause: it sends nothing
    ASSERT_EQ(input_scripts().size(), 1u);
    const long script = input_scripts().back();
    serve_for(std::chrono::milliseconds(600));
    std::vector<std::string> members = live_members(script);
    EXPECT_NE(std::find(members.begin(), members.end(), "xdotool"), members.end()) << "the kept process is no group";
    stop_input(script);
    serve_for(std::chrono::milliseconds(300));
    EXPECT_EQ(live_members(script), std::vector<std::string>{});
    input_scripts().clear();
}

}  // namespace
