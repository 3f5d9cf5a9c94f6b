// On a real X server: the address book example is driven with xdotool (a dialog with all six controls
// filled in from the keyboard, menus worked with the mouse and the keyboard), exchanges text with xclip,
// and its screen is photographed for a person to look at.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

const std::string bin = QUERLINE_BINARY_DIR "/bin/addressbook";
const std::string grab = QUERLINE_BINARY_DIR "/tests/screen_grab";

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

pid_t spawn(const std::string& command, const std::string& output) {
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execl("/bin/sh", "sh", "-c", (command + (output.empty() ? "" : " >" + output + " 2>&1")).c_str(), nullptr);
    _exit(127);
  }
  return pid;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool wait_for(const std::string& path, const std::string& text, int ms = 8000) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (slurp(path).find(text) != std::string::npos) return true;
    pause(50);
  }
  return false;
}

TEST(WindowDesktop, DialogMenusClipboardAndScreenshot) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "DISPLAY must name an X server (cmake/test-services.sh starts one)";
  ASSERT_FALSE(run("command -v xdotool").empty());
  ASSERT_FALSE(run("command -v xclip").empty());
  std::string log = QUERLINE_BINARY_DIR "/tests/addressbook-desktop.log";
  std::remove(log.c_str());
  pid_t app = spawn("exec " + bin, log);
  ASSERT_TRUE(wait_for(log, "ready")) << slurp(log);
  std::string window = run("xdotool search --sync --name '^Address Book$' | head -1");
  ASSERT_FALSE(window.empty());
  run("xdotool windowfocus --sync " + window);
  std::istringstream geometry(run("xdotool getwindowgeometry --shell " + window));
  int x = 0, y = 0;
  for (std::string line; std::getline(geometry, line);) {
    if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
  }
  auto click = [&](int dx, int dy) {
    run("xdotool mousemove " + std::to_string(x + dx) + " " + std::to_string(y + dy) + " click 1");
    pause(300);
  };

  // The Book menu with the mouse: its title, then its first item. With no window manager on the test
  // server the layer draws the frame itself: a 4-pixel border and a 22-pixel caption above the menu bar.
  const int top = run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos ? 4 + 22 : 0;
  const int left = top ? 4 : 0;
  click(left + 20, top + 10);
  click(left + 40, top + 22 + 12);
  std::string dialog = run("xdotool search --sync --name '^New Entry$' | head -1");
  ASSERT_FALSE(dialog.empty());
  pause(300);
  // Edit, list box, combo box (typed, then dropped down), check box, radio buttons, scroll bar, OK.
  run("xdotool type --delay 20 'Mira Castell'");
  run("xdotool key Tab Down Tab");
  run("xdotool type --delay 20 Nor");
  run("xdotool key alt+Down");
  pause(200);
  run("xdotool key Return Tab space Tab Right Tab Right Right");
  pause(300);
  ASSERT_EQ(std::system((grab + " " QUERLINE_BINARY_DIR "/tests/addressbook-dialog.png").c_str()), 0);
  run("xdotool key Return");
  EXPECT_TRUE(wait_for(log, "added: Mira Castell\tEngineering\tNorway\tmail\t7\tnewsletter")) << slurp(log);

  // Edit, Copy from the keyboard; another program reads the text.
  run("xdotool key alt+e c");
  ASSERT_TRUE(wait_for(log, "copied 1")) << slurp(log);
  EXPECT_EQ(run("xclip -o -selection clipboard"), "Mira Castell\tEngineering\tNorway\tmail\t7\tnewsletter");

  // Another program's text comes in with the Ctrl+V accelerator.
  pid_t owner = spawn("printf 'Oskar Lind\\nTove Ahlberg\\n' | xclip -i -selection clipboard -quiet", "/dev/null");
  pause(500);
  run("xdotool key ctrl+v");
  EXPECT_TRUE(wait_for(log, "pasted: Tove Ahlberg")) << slurp(log);
  EXPECT_NE(slurp(log).find("pasted: Oskar Lind"), std::string::npos);
  kill(-owner, SIGTERM);
  waitpid(owner, nullptr, 0);

  pause(300);
  ASSERT_EQ(std::system((grab + " " QUERLINE_BINARY_DIR "/tests/addressbook-desktop.png").c_str()), 0);

  // Book, Exit from the keyboard ends the program normally.
  run("xdotool key alt+b x");
  EXPECT_TRUE(wait_for(log, "bye")) << slurp(log);
  int status = 0;
  for (int waited = 0; waited < 5000 && waitpid(app, &status, WNOHANG) == 0; waited += 50) pause(50);
  if (waitpid(app, &status, WNOHANG) == 0) {
    kill(-app, SIGTERM);
    waitpid(app, &status, 0);
    FAIL() << "the program did not end";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
