// The real program on a Wayland compositor: weston with its headless
// backend, a keyboard fed by the test (test_seat.c) and an input method that
// commits a Japanese text through the compositor's text input
// (test_input_method.c). The program starts, shows and paints its window,
// takes the input method's text and the keys, and saves.
#include "tests/support/PollUntil.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Starts `argv` with exactly `env`, its output into `log`; it ends with the
// test process.
pid_t Start(const std::vector<std::string> &argv, const std::vector<std::string> &env,
            const fs::path &log) {
  // Both processes return from fork: the parent leaves at once with the child's pid, or with -1
  // when the fork failed, and only the child goes on to execve.
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  ::dup2(out, 1);
  ::dup2(out, 2);
  // The arrays only borrow the characters of argv and env, which live on in the child's own copy
  // of memory until execve replaces it. Both must end in a null pointer. execve does no PATH
  // search, so argv[0] has to be a path.
  std::vector<char *> args, envp;
  for (const std::string &a : argv)
    args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string &e : env)
    envp.push_back(const_cast<char *>(e.c_str()));
  envp.push_back(nullptr);
  ::execve(args[0], args.data(), envp.data());
  ::_exit(127);
}

// Ends and reaps a child. Zero and below are turned away because kill would take 0 as the whole
// process group and -1 as every process it may signal; -1 is also what the pid fields hold before
// a start.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  // Up to 200 waits of 10 ms, so about two seconds to end by itself before SIGKILL.
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// evdev key codes
constexpr int KeyA = 30, KeyB = 48, KeyC = 46, KeyS = 31, KeyLeftCtrl = 29;

struct WaylandSession : ::testing::Test {
  fs::path root, run, cfg, keys, imDone, westonLog, programLog, windowLog;
  const std::string socket = "torvel-test-" + std::to_string(::getpid());
  pid_t weston = -1, program = -1;

  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/torvel_wayland_XXXXXX";
    root = ::mkdtemp(pattern);
    run = root / "run";
    cfg = root / "cfg";
    ::mkdir(run.c_str(), 0700);
    fs::create_directories(cfg / "KM271954-jp,Torvel");
    keys = root / "keys";
    // The FIFO must exist before weston starts: the seat module opens it while loading and does
    // not create it.
    ASSERT_EQ(::mkfifo(keys.c_str(), 0600), 0);
    imDone = root / "im-committed";
    westonLog = root / "weston.log";
    programLog = root / "torvel.log";
    windowLog = root / "windows";
    WriteBytes((root / "weston.ini").string(),
               "[core]\nidle-time=0\n[input-method]\npath=" TEST_INPUT_METHOD
               "\n[keyboard]\nkeymap_layout=us\n");
    // The input method is started by weston, not by the test, so its two variables travel through
    // weston's environment.
    const std::vector<std::string> env = {
        "XDG_RUNTIME_DIR=" + run.string(), "TORVEL_WESTON_KEYS=" + keys.string(),
        // 日本語, committed by the input method
        "TORVEL_TEST_IM_TEXT=\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
        "TORVEL_TEST_IM_DONE=" + imDone.string(), "HOME=" + root.string()};
    weston = Start({WESTON_BIN, "--backend=headless-backend.so", "--use-pixman",
                    "--shell=desktop-shell.so", "--socket=" + socket, "--modules=" TEST_SEAT,
                    "--config=" + (root / "weston.ini").string(), "--width=1024", "--height=768"},
                   env, westonLog);
    // The socket's appearance shows that clients can connect; the program is started only after
    // this.
    ASSERT_TRUE(PollUntil([&] { return fs::exists(run / socket); }))
        << "weston did not start:\n"
        << ReadBytes(westonLog.string());
  }
  void TearDown() override {
    // The client goes before its compositor, and both have ended before their logs are read and
    // the directory is removed.
    Stop(program);
    Stop(weston);
    if (HasFailure())
      std::cerr << "weston:\n"
                << ReadBytes(westonLog.string()) << "torvel:\n"
                << ReadBytes(programLog.string());
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  void StartProgram(const fs::path &file) {
    std::vector<std::string> env = {"QT_QPA_PLATFORM=wayland",
                                    "WAYLAND_DISPLAY=" + socket,
                                    "XDG_RUNTIME_DIR=" + run.string(),
                                    "XDG_CONFIG_HOME=" + cfg.string(),
                                    "XDG_STATE_HOME=" + (root / "state").string(),
                                    "XDG_CACHE_HOME=" + (root / "cache").string(),
                                    "HOME=" + root.string(),
                                    "LANG=C.UTF-8",
                                    "TORVEL_ANSWERS=" + (root / "answers").string(),
                                    "TORVEL_WINDOW_LOG=" + windowLog.string()};
    WriteBytes((root / "answers").string(), "");
    program = Start({TORVEL_BIN, file.string()}, env, programLog);
  }
  // True once a logged line begins with "painted" and a tab and ends in the title; whatever stands
  // between is ignored. The length check keeps the subtraction from wrapping below zero.
  bool Painted(const std::string &title) const {
    std::stringstream log(ReadBytes(windowLog.string()));
    for (std::string line; std::getline(log, line);)
      if (line.rfind("painted\t", 0) == 0 && line.size() >= title.size() &&
          line.compare(line.size() - title.size(), title.size(), title) == 0)
        return true;
    return false;
  }
  // Sends one line to the seat module, "30 1" for A pressed and "30 0" for A released. Opening for
  // writing would block without a reader, but the module holds the FIFO open.
  void Key(int code, bool down) const {
    const int fd = ::open(keys.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string line = std::to_string(code) + (down ? " 1\n" : " 0\n");
    ASSERT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(fd);
  }
  void Tap(int code) const {
    Key(code, true);
    Key(code, false);
  }
};

TEST_F(WaylandSession, StartsShowsTakesTheInputMethodsTextAndKeysAndSaves) {
  const fs::path doc = root / "doc.txt";
  WriteBytes(doc.string(), "");
  StartProgram(doc);
  ASSERT_TRUE(PollUntil([&] { return Painted(doc.string() + " on Torvel"); }))
      << "no window painted:\n"
      << ReadBytes(windowLog.string());
  // The editor asked for input: the input method committed its text.
  ASSERT_TRUE(PollUntil([&] { return fs::exists(imDone); }))
      << "the input method was never asked for text";
  // Typed only after the commit, so that abc follows the Japanese text.
  for (int key : {KeyA, KeyB, KeyC})
    Tap(key);
  // Ctrl stays down across the whole tap of S, which makes it the save shortcut.
  Key(KeyLeftCtrl, true);
  Tap(KeyS);
  Key(KeyLeftCtrl, false);
  // 日本語abc in Shift-JIS.
  const std::string saved = "\x93\xfa\x96\x7b\x8c\xea"
                            "abc";
  // Saving happens in another process, so the file is polled until it holds exactly these nine
  // bytes: three characters of two bytes, then abc.
  EXPECT_TRUE(PollUntil([&] { return ReadBytes(doc.string()) == saved; }))
      << ReadBytes(doc.string());
}

} // namespace
