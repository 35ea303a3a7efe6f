// The real program between real processes: a running instance under a
// private X server, later launches that hand their command lines to it, and
// the user's questions answered from a file. Windows are observed by their
// titles on the X server (xdotool) and through the program's window log.
#include "model/RecoveryJournal.h"
#include "model/RequestSlots.h"
#include "plat/InstanceLock.h"
#include "plat/qt/InstanceChannel.h"
#include "tests/support/PollUntil.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace {

const char kInstallQuestion[] = "Torvelを起動するにはインストールが必要です\\r\\n"
                                "インストールは簡単に取り消せます\\r\\nインストールしますか？";

std::string FindProgram(const std::string &name) {
  const char *path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

std::string ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

pid_t Spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env,
            const std::string &cwd, const std::string &stderrFile) {
  std::vector<char *> args, envp;
  for (const std::string &a : argv)
    args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string &e : env)
    envp.push_back(const_cast<char *>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!stderrFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status of `pid`, or -1 when it has not ended by the deadline.
// Whether process `pid` has a socket open (a launch: its connection to the
// running instance).
bool HoldsSocket(pid_t pid) {
  std::error_code ec;
  for (const auto &fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code linkError;
    if (fs::read_symlink(fd.path(), linkError).string().starts_with("socket:")) return true;
  }
  return false;
}

int WaitExit(pid_t pid, int ms = 15000) {
  int status = 0;
  bool ended = PollUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, ms);
  if (!ended) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// One X server for the whole suite.
class XServer {
public:
  static XServer &Get() {
    static XServer server;
    return server;
  }
  bool Ok() const { return !Display.empty(); }
  std::string Display;
  std::string Why;

private:
  XServer() {
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty() || FindProgram("xdotool").empty()) {
      Why = "Xvfb or xdotool is not installed";
      return;
    }
    int fds[2];
    if (::pipe(fds) != 0) return;
    FPid = ::fork();
    if (FPid == 0) {
      // The server goes with the test, also when the test dies.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(fds[1], 3);
      ::close(fds[0]);
      int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execl(xvfb.c_str(), "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
              "tcp", static_cast<char *>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    std::string number;
    char c;
    while (::poll(&p, 1, 30000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    ::close(fds[0]);
    if (number.empty())
      Why = "Xvfb did not start";
    else
      Display = ":" + number;
  }
  ~XServer() {
    if (FPid > 0) {
      ::kill(FPid, SIGTERM);
      ::waitpid(FPid, nullptr, 0);
    }
  }
  pid_t FPid = -1;
};

struct EndToEnd : ::testing::Test {
  fs::path root;
  std::string cfg, run, files, answers, questionLog, windowLog, errLog;
  std::vector<pid_t> instances;
  bool scripted = true; // questions answered from the answers file, not shown
  std::string clock;    // the fixed time of template expansion, when set

  void SetUp() override {
    XServer &x = XServer::Get();
    if (!x.Ok()) GTEST_SKIP() << x.Why;
    char pattern[] = "/tmp/torvel_e2e_XXXXXX";
    root = ::mkdtemp(pattern);
    cfg = (root / "cfg").string();
    run = (root / "run").string();
    files = (root / "files").string();
    fs::create_directories(cfg);
    fs::create_directories(files);
    ::mkdir(run.c_str(), 0700);
    answers = (root / "answers").string();
    questionLog = (root / "questions").string();
    windowLog = (root / "windows").string();
    errLog = (root / "stderr").string();
    WriteBytes(answers, "");
  }
  void TearDown() override {
    for (pid_t pid : instances) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (HasFailure()) std::cerr << "program output:\n" << ReadBytes(errLog);
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }

  std::string SettingsDir() const { return cfg + "/KM271954-jp,Torvel"; }
  QString SocketPath() const {
    return QString::fromStdString(plat::InstanceSocketPath(run + "/" + plat::InstanceId));
  }
  void Install() const { fs::create_directories(SettingsDir()); }
  std::string RecoveryDir() const { return (root / "state/KM271954-jp,Torvel/recovery").string(); }

  std::vector<std::string> Environment() const {
    std::vector<std::string> env = {"DISPLAY=" + XServer::Get().Display,
                                    "QT_QPA_PLATFORM=xcb",
                                    "XDG_CONFIG_HOME=" + cfg,
                                    "XDG_RUNTIME_DIR=" + run,
                                    "XDG_STATE_HOME=" + (root / "state").string(),
                                    "XDG_CACHE_HOME=" + (root / "cache").string(),
                                    "TORVEL_QUESTION_LOG=" + questionLog,
                                    "TORVEL_WINDOW_LOG=" + windowLog,
                                    "LANG=C.UTF-8"};
    if (scripted) env.push_back("TORVEL_ANSWERS=" + answers);
    if (!clock.empty()) env.push_back("TORVEL_TEMPLATE_CLOCK=" + clock);
    if (const char *home = std::getenv("HOME")) env.push_back(std::string("HOME=") + home);
    if (const char *path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
    return env;
  }
  pid_t Launch(const std::vector<std::string> &args, const std::string &cwd = {}) const {
    std::vector<std::string> argv = {TORVEL_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return Spawn(argv, Environment(), cwd.empty() ? files : cwd, errLog);
  }
  // Starts the running instance and waits for its first window to paint.
  pid_t StartInstance(const std::vector<std::string> &args = {}) {
    std::size_t before = Painted().size();
    pid_t pid = Launch(args);
    instances.push_back(pid);
    EXPECT_TRUE(PollUntil([&] { return Painted().size() > before; })) << "no window painted";
    return pid;
  }
  // A later launch, to its end.
  int HandOver(const std::vector<std::string> &args, const std::string &cwd = {}) const {
    return WaitExit(Launch(args, cwd));
  }

  // Titles from the window log, for lines of `kind` ("shown" or "painted").
  std::vector<std::string> LoggedTitles(const std::string &kind) const {
    std::vector<std::string> titles;
    std::stringstream log(ReadBytes(windowLog));
    std::string line;
    while (std::getline(log, line)) {
      std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
      if (tab2 != std::string::npos && line.substr(0, tab1) == kind)
        titles.push_back(line.substr(tab2 + 1));
    }
    return titles;
  }
  std::vector<std::string> Shown() const { return LoggedTitles("shown"); }
  // The screen point of a node of the template tree, from its "item" line
  // ("caption x y"); nullopt until the panel has logged it.
  std::optional<std::pair<int, int>> TemplateItem(const std::string &caption) const {
    for (const std::string &line : LoggedTitles("item")) {
      int x = 0, y = 0;
      if (line.rfind(caption + " ", 0) == 0 &&
          std::sscanf(line.c_str() + caption.size(), " %d %d", &x, &y) == 2)
        return std::make_pair(x, y);
    }
    return std::nullopt;
  }
  std::vector<std::string> Painted() const { return LoggedTitles("painted"); }

  // Ids of the visible X windows whose title matches the regular expression.
  std::vector<std::string> XWindows(const std::string &titleRegex) const {
    std::string command = "DISPLAY=" + XServer::Get().Display +
                          " xdotool search --onlyvisible --name '" + titleRegex + "' 2>/dev/null";
    std::vector<std::string> ids;
    if (FILE *p = ::popen(command.c_str(), "r")) {
      char buf[64];
      while (std::fgets(buf, sizeof buf, p)) {
        std::string id(buf);
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
          id.pop_back();
        if (!id.empty()) ids.push_back(id);
      }
      ::pclose(p);
    }
    return ids;
  }
  bool XWindowAppears(const std::string &titleRegex, std::size_t count = 1) const {
    return PollUntil([&] { return XWindows(titleRegex).size() >= count; });
  }
  int Xdotool(const std::string &args) const {
    return std::system(("DISPLAY=" + XServer::Get().Display + " xdotool " + args).c_str());
  }
  std::string File(const std::string &name, const std::string &bytes = "text\r\n") const {
    std::string path = files + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, bytes);
    return path;
  }
};

std::string Titled(const std::string &path) {
  return path + " on Torvel";
}

} // namespace

// A double click on the default template "日付の挿入" inserts the date at the
// caret and leaves the caret after it: the typed "!" follows the date, and
// saving writes both before the text that was there.
TEST_F(EndToEnd, DoubleClickingTheDateTemplateInsertsTheDate) {
  Install();
  clock = "2024-02-03 09:05";
  std::string doc = File("doc.txt", "abc\r\n");
  StartInstance({doc});
  ASSERT_TRUE(XWindowAppears("^" + Titled(doc) + "$"));
  // Without a window manager nothing activates the window: the panel comes
  // into it with the focus.
  Xdotool("windowfocus --sync " + XWindows("^" + Titled(doc) + "$").front());
  std::optional<std::pair<int, int>> item;
  ASSERT_TRUE(PollUntil([&] { return (item = TemplateItem("日付の挿入")).has_value(); }))
      << ReadBytes(windowLog);
  Xdotool("mousemove --sync " + std::to_string(item->first) + " " + std::to_string(item->second) +
          " click --repeat 2 --delay 80 1");
  Xdotool("type --delay 20 '!'");
  Xdotool("key --clearmodifiers ctrl+s");
  // 2024年2月3日!abc in Shift-JIS.
  const std::string expected = "2024\x94N2\x8c\x8e"
                               "3\x93\xfa!abc\r\n";
  EXPECT_TRUE(PollUntil([&] { return ReadBytes(doc) == expected; })) << ReadBytes(doc);
  EXPECT_TRUE(ReadBytes(questionLog).empty()) << ReadBytes(questionLog);
}

TEST_F(EndToEnd, TheFirstStartAsksToCreateTheSettingsFolder) {
  WriteBytes(answers, "1  # install\n1\n1\n");
  StartInstance();
  EXPECT_TRUE(fs::is_directory(SettingsDir()));
  std::string log = ReadBytes(questionLog);
  EXPECT_EQ(log, "ask\tTorvel\t" + std::string(kInstallQuestion) +
                     "\tはい|いいえ\tdefault=1\tanswer=1\tscripted\n"
                     "tell\tTorvel\t" +
                     SettingsDir() +
                     "/にインストールします\t\tdefault=1\tanswer=1\tscripted\n"
                     "tell\tTorvel\tインストールに成功しました\t\tdefault=1\tanswer=1\tscripted\n");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Torvel"}));
  EXPECT_TRUE(XWindowAppears("^Torvel$"));
}

TEST_F(EndToEnd, DecliningTheSettingsFolderEndsTheStartWithNothingShown) {
  WriteBytes(answers, "2\n1\n");
  EXPECT_EQ(WaitExit(Launch({})), 1);
  EXPECT_FALSE(fs::exists(SettingsDir()));
  EXPECT_TRUE(Shown().empty());
  EXPECT_NE(ReadBytes(questionLog)
                .find("tell\tTorvel\tTorvel起動エラー：\\r\\n"
                      "インストールされていないと起動できません"),
            std::string::npos);
}

TEST_F(EndToEnd, ASecondLaunchWithThreeFilesOpensThreeWindowsInOrder) {
  Install();
  std::string a = File("a.txt"), b = File("b.txt"), c = File("c.txt");
  StartInstance();
  EXPECT_EQ(HandOver({a, b, c}), 0);
  ASSERT_TRUE(PollUntil([&] { return Shown().size() == 4; }));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Torvel", Titled(a), Titled(b), Titled(c)}));
  for (const std::string &f : {a, b, c})
    EXPECT_TRUE(XWindowAppears("^" + Titled(f) + "$")) << f;
  EXPECT_EQ(instances.size(), 1u);
}

// Files large enough to load behind their windows: each launch that hands
// one over ends, each window ends with its own file's text, and that text is
// the file's: typed at its end and saved, the file is its bytes and the letter.
TEST_F(EndToEnd, LargeFilesHandedOverBackToBackLoadInTheirWindows) {
  Install();
  std::string text;
  for (int i = 0; text.size() < (std::size_t{3} << 20); ++i)
    text += std::to_string(i) + " \x93\xFA\x96\x7B\x8C\xEA " +
            std::string(static_cast<std::size_t>(i % 40), 'x') + "\r\n";
  const std::string a = File("big-a.txt", text), b = File("big-b.txt", "b" + text);
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(b, past);
  StartInstance();
  EXPECT_EQ(HandOver({a}), 0);
  EXPECT_EQ(HandOver({b}), 0);
  ASSERT_TRUE(PollUntil([&] { return Painted().size() == 3; }));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Torvel", Titled(a), Titled(b)}));
  ASSERT_TRUE(XWindowAppears("^" + Titled(b) + "$"));
  Xdotool("windowfocus --sync " + XWindows("^" + Titled(b) + "$").front());
  Xdotool("key --clearmodifiers ctrl+End");
  Xdotool("type x");
  Xdotool("key --clearmodifiers ctrl+s");
  ASSERT_TRUE(PollUntil([&] { return fs::last_write_time(b) != past; })) << "not saved";
  EXPECT_TRUE(ReadBytes(b) == "b" + text + "x");
}

TEST_F(EndToEnd, ASecondLaunchWithoutArgumentsOpensOneEmptyWindow) {
  Install();
  StartInstance({File("first.txt")});
  EXPECT_EQ(HandOver({}), 0);
  ASSERT_TRUE(PollUntil([&] { return Shown().size() == 2; }));
  EXPECT_EQ(Shown().back(), "Torvel");
  EXPECT_TRUE(XWindowAppears("^Torvel$"));
}

TEST_F(EndToEnd, ARelativePathOpensTheFileOfTheLaunchingFolder) {
  Install();
  std::string target = File("sub/rel.txt");
  File("rel.txt"); // the same name where the instance was started
  StartInstance();
  EXPECT_EQ(HandOver({"rel.txt"}, files + "/sub"), 0);
  ASSERT_TRUE(PollUntil([&] { return Shown().size() == 2; }));
  EXPECT_EQ(Shown().back(), Titled(target));
}

TEST_F(EndToEnd, AStaleSocketOfAKilledInstanceDoesNotBlockTheNextStart) {
  Install();
  pid_t first = StartInstance();
  ::kill(first, SIGKILL);
  ASSERT_EQ(WaitExit(first), 128 + SIGKILL);
  instances.clear();
  // The killed instance left its socket file behind: nobody listens there.
  ASSERT_TRUE(fs::is_socket(run + "/KM271954-jp,Torvel/socket"));

  std::string f = File("after.txt");
  StartInstance({f});
  EXPECT_EQ(Shown().back(), Titled(f));
  EXPECT_EQ(HandOver({"#"}), 0);
  ASSERT_TRUE(PollUntil([&] { return Shown().size() == 3; }));
}

// A launch while the settings dialog is up ends at once, and its file opens
// once the dialog has closed: the files handed over meanwhile in their order.
TEST_F(EndToEnd, ALaunchWhileAModalDialogIsUpOpensItsFileOnceTheDialogCloses) {
  Install();
  StartInstance();
  ASSERT_TRUE(XWindowAppears("^Torvel$"));
  std::string id = XWindows("^Torvel$").front();
  Xdotool("windowfocus --sync " + id);
  Xdotool("key --clearmodifiers alt+v");
  Xdotool("key c");
  ASSERT_TRUE(XWindowAppears("^Torvel 初期設定$")) << "the settings dialog did not appear";

  std::string f = File("during.txt");
  EXPECT_EQ(HandOver({f}), 0);
  EXPECT_EQ(HandOver({"#"}), 0);
  EXPECT_TRUE(XWindows("^" + Titled(f) + "$").empty()) << "opened under the dialog";

  std::string dialog = XWindows("^Torvel 初期設定$").front();
  Xdotool("windowfocus --sync " + dialog);
  Xdotool("key Escape");
  ASSERT_TRUE(PollUntil([&] { return XWindows("^Torvel 初期設定$").empty(); }));
  ASSERT_TRUE(PollUntil([&] { return Shown().size() == 3; })) << ReadBytes(windowLog);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Torvel", Titled(f), "Torvel"}));
  EXPECT_TRUE(XWindowAppears("^" + Titled(f) + "$"));
}

TEST_F(EndToEnd, ALaunchWithoutARunningInstanceBecomesTheInstance) {
  Install();
  std::string f = File("solo.txt");
  StartInstance({f, "#"});
  ASSERT_TRUE(PollUntil([&] { return Shown().size() == 2; }));
  EXPECT_EQ(Shown(), (std::vector<std::string>{Titled(f), "Torvel"}));
  EXPECT_TRUE(ReadBytes(questionLog).empty());
}

// The instance takes no file while it asks its first question: a launch
// meanwhile waits, as for a busy slot, and hands its file over once the
// question is answered.
TEST_F(EndToEnd, ALaunchDuringTheFirstStartQuestionWaitsUntilItIsAnswered) {
  scripted = false; // the question box is really shown, and waits
  instances.push_back(Launch({}));
  ASSERT_TRUE(XWindowAppears("^Torvel$")) << "the question box did not appear";
  const std::string early = File("early.txt");
  pid_t launch = Launch({early});
  ASSERT_TRUE(PollUntil([&] { return HoldsSocket(launch); }));

  // Yes, then the two reports: each box is answered with Enter.
  for (int box = 1; box <= 3; ++box) {
    ASSERT_TRUE(XWindowAppears("^Torvel$")) << "box " << box;
    Xdotool("windowfocus --sync " + XWindows("^Torvel$").front());
    Xdotool("key Return");
    std::string log;
    ASSERT_TRUE(PollUntil([&] {
      log = ReadBytes(questionLog);
      return std::count(log.begin(), log.end(), '\n') == box;
    })) << log;
  }
  EXPECT_EQ(WaitExit(launch), 0) << ReadBytes(errLog);
  ASSERT_TRUE(PollUntil([&] { return Shown().size() == 2; }));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Torvel", Titled(early)}));
  EXPECT_TRUE(fs::is_directory(SettingsDir()));
  EXPECT_EQ(HandOver({"#"}), 0);
  ASSERT_TRUE(PollUntil([&] { return Shown().size() == 3; }));
}

// Four launches caught in the middle of their texts hold every slot: a fifth
// waits for one instead of giving up, and opens its file once they go.
TEST_F(EndToEnd, AFifthSimultaneousSenderWaitsUntilAnotherDisconnects) {
  Install();
  StartInstance();
  std::vector<std::unique_ptr<plat::InstanceClient>> holders;
  for (int64_t slot = 1; slot <= 4; ++slot) {
    auto client = std::make_unique<plat::InstanceClient>();
    ASSERT_TRUE(client->Connect(SocketPath(), 5000)) << "sender " << slot;
    EXPECT_EQ(client->Send({WM_REQUEST_BEGIN, '/', 0}, 5000), std::optional<int64_t>(slot));
    holders.push_back(std::move(client));
  }

  std::string waiting = File("waiting.txt");
  pid_t launch = Launch({waiting});
  // Connected: from here on it asks for a slot.
  ASSERT_TRUE(PollUntil([&] { return HoldsSocket(launch); }));
  holders.clear();
  EXPECT_EQ(WaitExit(launch), 0) << ReadBytes(errLog);
  EXPECT_TRUE(XWindowAppears("^" + Titled(waiting) + "$"));
  ASSERT_TRUE(PollUntil([&] { return Shown().size() == 2; }));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Torvel", Titled(waiting)}));
  EXPECT_EQ(ReadBytes(questionLog).find("他のプロセスと通信できません"), std::string::npos)
      << ReadBytes(questionLog);
}

namespace {

// Find and replace in the real program: Ctrl+F, a word, Enter puts the caret
// on the hit (a letter typed then stands before it); Ctrl+R, a replacement,
// Enter and the answer 以降全て置換する replace every hit; Ctrl+S writes the
// file back in its own code (EUC-JP) and line break (LF).
TEST_F(EndToEnd, FindPutsTheCaretOnTheHitAndReplaceAllIsSavedInTheFilesOwnCode) {
  Install();
  const std::string original = ReadBytes(std::string(TORVEL_TEST_DATA) + "/sample-euc-lf.txt");
  ASSERT_NE(original.find("Torvel"), std::string::npos);
  std::string path = File("find.txt", original + "Torvel Torvel\n");
  StartInstance({path});
  ASSERT_TRUE(XWindowAppears("find.txt on Torvel"));
  const std::string main = XWindows("find.txt on Torvel").front();

  Xdotool("windowfocus --sync " + main);
  Xdotool("key --clearmodifiers ctrl+f");
  ASSERT_TRUE(XWindowAppears("検索/置換")) << "the find dialog did not appear";
  const std::string dialog = XWindows("検索/置換").front();
  Xdotool("windowfocus --sync " + dialog);
  Xdotool("type --delay 20 Torvel");
  Xdotool("key Return");
  Xdotool("key Escape");
  ASSERT_TRUE(PollUntil([&] { return XWindows("検索/置換").empty(); }));
  Xdotool("windowfocus --sync " + main);
  Xdotool("type --delay 20 Z");

  // Replace all: the question is answered 3 (以降全て置換する), the report 1.
  WriteBytes(answers, "3\n1\n");
  Xdotool("key --clearmodifiers ctrl+r");
  ASSERT_TRUE(XWindowAppears("検索/置換"));
  Xdotool("windowfocus --sync " + XWindows("検索/置換").front());
  Xdotool("key Tab");
  Xdotool("type --delay 20 XY");
  Xdotool("key Return");
  ASSERT_TRUE(PollUntil([&] {
    return ReadBytes(questionLog).find("ヶ所置換しました") != std::string::npos;
  })) << ReadBytes(questionLog);
  Xdotool("key Escape");
  Xdotool("windowfocus --sync " + main);
  Xdotool("key --clearmodifiers ctrl+s");

  std::string expected = original + "XY XY\n";
  expected.replace(expected.find("Torvel"), 6, "ZXY");
  EXPECT_TRUE(PollUntil([&] { return ReadBytes(path) == expected; }))
      << "file holds: " << ReadBytes(path);
  EXPECT_NE(ReadBytes(questionLog).find("3ヶ所置換しました"), std::string::npos);
}

} // namespace

TEST_F(EndToEnd, EveryShortcutOfTheMenusDoesItsCommand) {
  Install();
  // a<b>カ in Shift-JIS, without a final line break.
  const std::string start = "a<b>\x83\x4A";
  std::string doc = File("keys.txt", start);
  StartInstance({doc});
  ASSERT_TRUE(XWindowAppears("^" + Titled(doc) + "$"));
  const std::string docWindow = XWindows("^" + Titled(doc) + "$").front();
  auto focusDocument = [&] { Xdotool("windowfocus --sync " + docWindow); };
  auto twice = [](const std::string &s) { return s + s; };

  const std::string s1 = "za<b>\x83\x4A";
  const std::string s2 = twice(s1);
  // The undo and redo steps come before a save: saving clears the history.
  const struct {
    const char *keys;
    std::string saved;
  } edits[] = {
      {"z", s1},                                             // typing; Ctrl+S saves
      {"ctrl+a ctrl+c ctrl+d End ctrl+v ctrl+v ctrl+z", s2}, // copy, deselect, paste, undo
      {"ctrl+a ctrl+x", ""},                                 // select all, cut
      {"ctrl+v ctrl+v ctrl+z ctrl+z ctrl+y", s2},            // paste, undo twice, redo
      {"ctrl+a ctrl+F6", twice("za<b>\x82\xA9")},            // katakana to hiragana
      {"ctrl+a ctrl+F7", s2},                                // hiragana to katakana
      {"ctrl+a ctrl+F8", twice("za<b>\xB6")},                // full-width kana to half
      {"ctrl+a ctrl+shift+F7", s2},                          // half-width kana to full
      {"ctrl+a ctrl+F9", twice("\x82\x9A\x82\x81\x81\x83\x82\x82\x81\x84\x83\x4A")}, // to full
      {"ctrl+a ctrl+F10", s2},                                      // full-width to half
      {"ctrl+a ctrl+shift+alt+Left", twice("za&lt;b&gt;\x83\x4A")}, // HTML encode
      {"ctrl+a ctrl+shift+alt+Right", s2},                          // HTML decode
      {"ctrl+a ctrl+alt+BackSpace", twice("za\x83\x4A")},           // HTML tags removed
  };
  for (const auto &c : edits) {
    SCOPED_TRACE(c.keys);
    focusDocument();
    Xdotool(std::string("key --delay 30 ") + c.keys + " ctrl+s");
    EXPECT_TRUE(PollUntil([&] { return ReadBytes(doc) == c.saved; }, 10000))
        << "file holds: " << ReadBytes(doc);
  }

  // The dialogs of the File menu and the search in files appear, and Escape
  // closes them.
  const struct {
    const char *keys;
    const char *title;
  } dialogs[] = {
      {"ctrl+o", "^ファイルの選択 - 開く$"},
      {"ctrl+shift+o", "^ファイルの選択 - 開く$"},
      {"ctrl+shift+s", "^ファイルの選択 - 保存$"},
      {"ctrl+shift+f", "^ファイルから検索$"},
  };
  for (const auto &c : dialogs) {
    SCOPED_TRACE(c.keys);
    focusDocument();
    Xdotool(std::string("key ") + c.keys);
    EXPECT_TRUE(XWindowAppears(c.title));
    Xdotool("key Escape");
    EXPECT_TRUE(PollUntil([&] { return XWindows(c.title).empty(); }, 10000));
  }

  // Ctrl+Shift+N opens a window; Ctrl+N in the saved document empties it
  // for a new one: two windows "Torvel". (F12 has a test of its own, with
  // a window manager.)
  focusDocument();
  Xdotool("key ctrl+shift+n");
  ASSERT_TRUE(XWindowAppears("^Torvel$"));
  focusDocument();
  Xdotool("key ctrl+n");
  EXPECT_TRUE(XWindowAppears("^Torvel$", 2));
}

// A launch whose working folder was deleted cannot know what a relative name
// means: it opens nothing and says so, instead of looking under "/".
TEST_F(EndToEnd, ALaunchFromADeletedFolderRefusesRelativeNames) {
  Install();
  std::string gone = files + "/gone";
  fs::create_directories(gone);
  File("rel.txt"); // what "/"-relative or instance-relative guessing could find
  std::vector<std::string> env = Environment();
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0) ::_exit(90);
    int err = ::open(errLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::dup2(err, 2);
    std::vector<char *> envp;
    for (const std::string &e : env)
      envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    const char *argv[] = {TORVEL_BIN, "rel.txt", nullptr};
    ::execve(TORVEL_BIN, const_cast<char **>(argv), envp.data());
    ::_exit(91);
  }
  EXPECT_EQ(WaitExit(pid), 1);
  EXPECT_NE(ReadBytes(errLog).find("working folder is gone"), std::string::npos)
      << ReadBytes(errLog);
  EXPECT_TRUE(Shown().empty());
}

// The work typed since the last save survives a kill -9: the next start
// offers it back, and after "yes" the document is there again, modified,
// under its own name, and saving it writes the typed text byte for byte.
TEST_F(EndToEnd, AfterAKillTheNextStartOffersTheUnsavedTextBack) {
  Install();
  std::string f = File("doc.txt", "first line\r\n");
  pid_t first = StartInstance({f});
  ASSERT_TRUE(XWindowAppears("^" + Titled(f) + "$"));
  std::string id = XWindows("^" + Titled(f) + "$").front();
  Xdotool("windowfocus --sync " + id);
  Xdotool("type --delay 20 'typed before the kill'");
  Xdotool("key Return");
  const std::string expected = "typed before the kill\r\nfirst line\r\n";
  // Synced within a second of the last key.
  std::string journal;
  ASSERT_TRUE(PollUntil([&] {
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(RecoveryDir(), ec)) {
      auto r = ReplayJournal(ReadBytes(e.path().string()));
      if (r && r->text == expected) {
        journal = e.path().string();
        return true;
      }
    }
    return false;
  })) << "the typing never reached a journal";
  ::kill(first, SIGKILL);
  ASSERT_EQ(WaitExit(first), 128 + SIGKILL);
  instances.clear();

  WriteBytes(answers, "1  # restore\n");
  StartInstance();
  // Recovered: modified, its caption marked.
  ASSERT_TRUE(XWindowAppears("^\\* " + Titled(f) + "$")) << ReadBytes(questionLog);
  EXPECT_NE(ReadBytes(questionLog).find("復元しますか"), std::string::npos)
      << ReadBytes(questionLog);
  EXPECT_FALSE(fs::exists(journal)) << "the old journal outlived its recovery";
  EXPECT_EQ(ReadBytes(f), "first line\r\n") << "the file itself is untouched until saved";
  // The recovered window stands in for the empty one of a bare start.
  EXPECT_TRUE(XWindows("^Torvel$").empty());
  Xdotool("windowfocus --sync " + XWindows("^\\* " + Titled(f) + "$").front());
  Xdotool("key --clearmodifiers ctrl+s");
  EXPECT_TRUE(PollUntil([&] { return ReadBytes(f) == expected; })) << ReadBytes(f);
  EXPECT_TRUE(XWindowAppears("^" + Titled(f) + "$")) << "saved: the mark goes";
  // Saved: nothing is left to recover.
  EXPECT_TRUE(PollUntil([&] { return fs::is_empty(RecoveryDir()); }));
}

// Shift pressed twice on the real keyboard path (XTEST key events through
// the X server) opens the pick list at the caret; Enter keeps the first
// pair around the selection, and the accepted second pair of another
// opening reaches "part3" when the window closes.
TEST_F(EndToEnd, ADoubleShiftOpensThePickListAndEnterEnclosesTheSelection) {
  Install();
  std::string f = File("kakomi.txt", "abc");
  StartInstance({f});
  ASSERT_TRUE(XWindowAppears("^" + Titled(f) + "$"));
  std::string id = XWindows("^" + Titled(f) + "$").front();
  Xdotool("windowfocus --sync " + id);
  Xdotool("key --clearmodifiers ctrl+a");
  auto doubleShift = [&] {
    Xdotool("keydown Shift_L");
    Xdotool("keyup Shift_L");
    Xdotool("keydown Shift_L");
    Xdotool("keyup Shift_L");
  };
  doubleShift();
  ASSERT_TRUE(XWindowAppears("^TagList$")) << "the pick list did not open";
  Xdotool("key Return");
  ASSERT_TRUE(PollUntil([&] { return XWindows("^TagList$").empty(); }));
  // The caret stands between the enclosed text and the right part.
  Xdotool("type X");
  Xdotool("key --clearmodifiers ctrl+s");
  const std::string enclosed = "\x81\x75"
                               "abcX\x81\x76"; // 「abcX」
  EXPECT_TRUE(PollUntil([&] { return ReadBytes(f) == enclosed; })) << ReadBytes(f);

  // The second pair, accepted, moves to the top of the list and is saved
  // with the settings when the window closes.
  doubleShift();
  ASSERT_TRUE(XWindowAppears("^TagList$"));
  Xdotool("key Down");
  Xdotool("key Return");
  ASSERT_TRUE(PollUntil([&] { return XWindows("^TagList$").empty(); }));
  Xdotool("key --clearmodifiers ctrl+s");
  ASSERT_TRUE(PollUntil([&] { return ReadBytes(f).size() == enclosed.size() + 4; }));
  Xdotool("key --clearmodifiers alt+f");
  Xdotool("key w");
  EXPECT_EQ(WaitExit(instances.front()), 0);
  std::string pairs = ReadBytes(SettingsDir() + "/part3");
  EXPECT_EQ(pairs.substr(0, 14), "\x81\x77 \x81\x78\r\n\x81\x75 \x81\x76\r\n"); // 『 』 then 「 」
}

// The real program on UTF-8 files: a Japanese text saved with Ctrl+S comes
// back byte for byte, and so does one with an emoji and both forms of the
// tilde after an edit; a file with more kinds of characters beyond Shift-JIS
// than the document has codes for warns when it opens, and Ctrl+S writes the
// placeholder over it only after the question.
TEST_F(EndToEnd, Utf8FilesAreSavedBackAndALossyOneOnlyAfterTheQuestion) {
  Install();
  const std::string japanese = ReadBytes(std::string(TORVEL_TEST_DATA) + "/utf8-japanese-lf.txt");
  ASSERT_FALSE(japanese.empty());
  const std::string page = File("page.txt", japanese);
  // a😀 〜 ～
  const std::string emojiText = "a\xF0\x9F\x98\x80 \xE3\x80\x9C \xEF\xBD\x9E\n";
  const std::string emoji = File("emoji.txt", emojiText);
  std::string hangul; // 1,881 kinds of characters Shift-JIS lacks: one code too few
  for (char32_t cp = 0xAC00; cp < 0xAC00 + 1881; ++cp)
    hangul += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
               static_cast<char>(0x80 | (cp & 0x3F))};
  const std::string crowded = File("crowded.txt", "a" + hangul + "\n");
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const std::string &f : {page, emoji, crowded})
    fs::last_write_time(f, past);
  WriteBytes(answers, "1  # the warning\n1  # overwrite\n");
  StartInstance({page, emoji, crowded});
  for (const std::string &f : {page, emoji, crowded})
    ASSERT_TRUE(XWindowAppears("^" + Titled(f) + "$"));
  EXPECT_NE(ReadBytes(questionLog)
                .find("tell\tTorvel\tこのファイルにはShift-JISで表せない文字の種類が多く、"
                      "そのうち1文字は保てません（最初は1行目の1882文字目）"),
            std::string::npos)
      << ReadBytes(questionLog);

  auto focus = [&](const std::string &file) {
    Xdotool("windowfocus --sync " + XWindows("^" + Titled(file) + "$").front());
  };
  auto saved = [&](const std::string &file) {
    Xdotool("key --clearmodifiers ctrl+s");
    return PollUntil([&] { return fs::last_write_time(file) != past; });
  };
  auto saveWith = [&](const std::string &file) {
    focus(file);
    return saved(file);
  };
  ASSERT_TRUE(saveWith(page)) << "the page was not saved";
  EXPECT_TRUE(ReadBytes(page) == japanese);

  focus(emoji);
  Xdotool("key --clearmodifiers ctrl+End");
  Xdotool("type x"); // the caption now starts with *: the window keeps the focus
  ASSERT_TRUE(saved(emoji)) << "the emoji file was not saved";
  EXPECT_EQ(ReadBytes(emoji), emojiText + "x");

  ASSERT_TRUE(saveWith(crowded)) << "the crowded file was not saved";
  EXPECT_EQ(ReadBytes(crowded), "a" + hangul.substr(0, hangul.size() - 3) + "\xE3\x80\x93\n");
  const std::string log = ReadBytes(questionLog);
  EXPECT_NE(log.find("ask\tTorvel\t\"crowded.txt\"に上書き保存すると"), std::string::npos) << log;
  EXPECT_NE(log.find("\t上書き保存する|保存しない\tdefault=2\tanswer=1\tscripted"),
            std::string::npos)
      << log;
}

TEST_F(EndToEnd, UninstallRemovesTheSettingsFolderAndTheNextStartAsksAgain) {
  Install();
  WriteBytes(SettingsDir() + "/part1", "[Window]\r\nWidth=700\r\n");
  const std::string doc = File("doc.txt");
  WriteBytes(answers, "1  # 今すぐ\n1  # アンインストール\n1  # thanks\n");
  const pid_t pid = StartInstance({doc});
  ASSERT_TRUE(XWindowAppears("^" + Titled(doc) + "$"));
  Xdotool("windowfocus --sync " + XWindows("^" + Titled(doc) + "$").front());
  // A file dialog, opened and closed, leaves Qt's state of it behind.
  Xdotool("key --clearmodifiers ctrl+o");
  ASSERT_TRUE(XWindowAppears("^ファイルの選択 - 開く$"));
  Xdotool("key --clearmodifiers Escape");
  ASSERT_TRUE(PollUntil([&] { return XWindows("^ファイルの選択 - 開く$").empty(); }));
  ASSERT_TRUE(PollUntil([&] {
    return fs::exists(root / "state/KM271954-jp,Torvel/QtProject.conf");
  })) << "Qt keeps its file dialogs' state in the program's state folder";
  // Opening starts from a new document in the window, which the dialog's
  // cancel leaves there.
  ASSERT_TRUE(XWindowAppears("^Torvel$"));
  Xdotool("windowfocus --sync " + XWindows("^Torvel$").front());
  Xdotool("type --delay 20 unsaved"); // left unsaved: no question about it
  Xdotool("key --clearmodifiers alt+v slash u");
  EXPECT_EQ(WaitExit(pid), 0) << ReadBytes(questionLog);
  instances.clear();
  EXPECT_FALSE(fs::exists(SettingsDir())) << "nothing may be written after the removal";
  // The program's state folder (the journal of the unsaved text, Qt's file
  // dialog state) went too, and Qt wrote nothing among the user's settings.
  EXPECT_FALSE(fs::exists(root / "state/KM271954-jp,Torvel")) << ReadBytes(errLog);
  EXPECT_TRUE(fs::is_empty(cfg));
  const std::string log = ReadBytes(questionLog);
  EXPECT_NE(log.find("\t今すぐ|キャンセル\tdefault=2\tanswer=1"), std::string::npos) << log;
  EXPECT_NE(log.find("アンインストールが完了しました"), std::string::npos) << log;
  EXPECT_EQ(ReadBytes(doc), "text\r\n");

  WriteBytes(answers, "2  # do not install\n1\n");
  EXPECT_EQ(WaitExit(Launch({})), 1);
  EXPECT_NE(ReadBytes(questionLog).find(kInstallQuestion), std::string::npos);
}

// Ctrl+Q (すべて閉じて終了) with two modified windows and a clean one: each
// modified window is asked once (saved, discarded), the clean one is not,
// and the program ends.
TEST_F(EndToEnd, QuitAllAsksOncePerModifiedWindowAndEndsTheProgram) {
  Install();
  const std::string a = File("a.txt", "a"), b = File("b.txt", "b"), c = File("c.txt", "c");
  WriteBytes(answers, "1  # a: 保存して閉じる\n2  # b: 保存せずに閉じる\n");
  const pid_t pid = StartInstance({a, b, c});
  ASSERT_TRUE(XWindowAppears("^" + Titled(c) + "$"));
  for (const std::string &f : {a, b}) {
    Xdotool("windowfocus --sync " + XWindows("^" + Titled(f) + "$").front());
    Xdotool("key --clearmodifiers ctrl+End");
    Xdotool("type --delay 20 X");
  }
  Xdotool("key --clearmodifiers ctrl+q");
  EXPECT_EQ(WaitExit(pid), 0) << ReadBytes(questionLog);
  instances.clear();
  EXPECT_EQ(ReadBytes(a), "aX");
  EXPECT_EQ(ReadBytes(b), "b");
  EXPECT_EQ(ReadBytes(c), "c");
  const std::string log = ReadBytes(questionLog);
  EXPECT_EQ(log, "ask\tTorvel\t\"a.txt\"を閉じますか？又、保存しますか？\t"
                 "保存して閉じる|保存せずに閉じる|キャンセル\tdefault=1\tanswer=1\tscripted\n"
                 "ask\tTorvel\t\"b.txt\"を閉じますか？又、保存しますか？\t"
                 "保存して閉じる|保存せずに閉じる|キャンセル\tdefault=1\tanswer=2\tscripted\n");
}

// The X11 primary selection: text selected in one window is what a middle
// click pastes, here into a second document at the clicked place.
// F12 gives the next window of MainList the focus, and after the last the
// first; taking the focus from another window takes a window manager,
// running before the program starts, as on a desktop.
TEST_F(EndToEnd, F12GivesTheNextWindowTheFocusAndWraps) {
  if (FindProgram("openbox").empty()) GTEST_SKIP() << "openbox is not installed";
  // Openbox names itself on the root window before it manages new windows:
  // a window mapped in between stays unmapped for good. It runs the
  // --startup command once it is ready.
  const fs::path ready = root / "wm-ready";
  pid_t wm = Spawn({FindProgram("openbox"), "--startup", "touch '" + ready.string() + "'"},
                   Environment(), files, errLog);
  struct EndWm {
    pid_t pid;
    ~EndWm() {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  } endWm{wm};
  ASSERT_TRUE(PollUntil([&] { return fs::exists(ready); }, 10000));
  Install();
  std::string a = File("a.txt"), b = File("b.txt");
  StartInstance({a});
  EXPECT_EQ(HandOver({b}), 0);
  ASSERT_TRUE(XWindowAppears("^" + Titled(b) + "$"));
  auto focused = [&] {
    std::string title;
    if (FILE *p = ::popen(("DISPLAY=" + XServer::Get().Display +
                           " xdotool getwindowfocus getwindowname 2>/dev/null")
                              .c_str(),
                          "r")) {
      char buf[512];
      while (std::fgets(buf, sizeof buf, p))
        title += buf;
      ::pclose(p);
    }
    while (!title.empty() && title.back() == '\n')
      title.pop_back();
    return title;
  };
  ASSERT_TRUE(PollUntil([&] { return focused() == Titled(b); }, 10000)) << focused();
  Xdotool("key F12");
  EXPECT_TRUE(PollUntil([&] { return focused() == Titled(a); }, 10000)) << focused();
  Xdotool("key F12");
  EXPECT_TRUE(PollUntil([&] { return focused() == Titled(b); }, 10000)) << focused();
}

TEST_F(EndToEnd, TheSelectionIsThePrimarySelectionAndAMiddleClickPastesIt) {
  Install();
  std::string from = File("from.txt", "primary text");
  std::string to = File("to.txt", "");
  StartInstance({from});
  EXPECT_EQ(HandOver({to}), 0);
  ASSERT_TRUE(XWindowAppears("^" + Titled(to) + "$"));
  Xdotool("windowfocus --sync " + XWindows("^" + Titled(from) + "$").front());
  Xdotool("key ctrl+a");
  const std::string target = XWindows("^" + Titled(to) + "$").front();
  Xdotool("windowfocus --sync " + target);
  Xdotool("mousemove --window " + target + " 100 100 click 2");
  Xdotool("key ctrl+s");
  EXPECT_TRUE(PollUntil([&] { return ReadBytes(to) == "primary text"; }, 10000))
      << "file holds: " << ReadBytes(to);
}

// A JIS mail file is shown as it is when the program judges it, and
// converted when it is reopened through 文字コードを指定して開き直す (the
// character at the caret then is 亜); the caption is marked while the text
// differs from the saved one, clear again after an undo and after a save,
// which writes JIS again. Left for a new document, the file is listed in
// 最近使ったファイル with its caret, which comes back when it is chosen there.
TEST_F(EndToEnd, TheCaptionMarkReopeningInACodeAndRecentFiles) {
  Install();
  const std::string jis = "\x1B$B\x30\x21\x1B(B\r\nabc\r\n"; // 亜 / abc
  const std::string doc = File("mail.txt", jis);
  StartInstance({doc});
  const std::string clean = "^" + Titled(doc) + "$", marked = "^\\* " + Titled(doc) + "$";
  ASSERT_TRUE(XWindowAppears(clean));
  const std::string id = XWindows(clean).front();
  auto keys = [&](const std::string &k) {
    Xdotool("windowfocus --sync " + id);
    Xdotool("key --clearmodifiers --delay 80 " + k);
  };
  auto logged = [&](const std::string &text) {
    return PollUntil([&] { return ReadBytes(questionLog).find(text) != std::string::npos; });
  };
  EXPECT_TRUE(logged("未対応文字コード又はバイナリファイルです"));

  keys("alt+f e j");
  keys("ctrl+Home ctrl+shift+i");
  EXPECT_TRUE(logged("Unicode：U+4E9C")) << ReadBytes(questionLog);

  keys("x");
  EXPECT_TRUE(XWindowAppears(marked));
  keys("ctrl+z");
  EXPECT_TRUE(XWindowAppears(clean));
  keys("y ctrl+s");
  const std::string saved = "y" + jis;
  EXPECT_TRUE(PollUntil([&] { return ReadBytes(doc) == saved; })) << ReadBytes(doc);
  EXPECT_TRUE(XWindowAppears(clean));

  // The caret at the end (line 3, column 1), then a new document here.
  keys("ctrl+End ctrl+n");
  ASSERT_TRUE(XWindowAppears("^Torvel$"));
  EXPECT_TRUE(PollUntil([&] {
    return ReadBytes(SettingsDir() + "/part6") == "3\t1\tfile://" + doc + "\r\n";
  })) << ReadBytes(SettingsDir() + "/part6");

  // Chosen again (judged again: shown as it is), the caret where it was.
  keys("alt+f f 1");
  ASSERT_TRUE(XWindowAppears(clean));
  keys("z ctrl+s");
  EXPECT_TRUE(PollUntil([&] { return ReadBytes(doc) == saved + "z"; })) << ReadBytes(doc);
}
