// savekill_tool: saves killed at random moments, and what they leave.
//
//   savekill_tool [--mb N] [--rounds R] [--direct] FOLDER
//
// FOLDER gets a file of N MB (default 64); each round a child process saves
// other content over it as the program saves a document (plat's
// AtomicFileWriter, piece by piece) and is killed (SIGKILL) after a random
// time within what an uncut save takes. With --direct the folder takes no
// new file (the child runs as "nobody" when the tool runs as root, in a
// folder it may not write), so the file is written in place behind a copy in
// $XDG_CACHE_HOME. After each kill the tool looks at the file (the old
// content, the new one, or neither: damaged) and at what the next start
// would offer (FindInterruptedSaves: a copy of the old content), which it
// then removes. Prints the counts.
#include "plat/FileIO.h"
#include "plat/SaveBackup.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

std::string Content(std::size_t bytes, char seed) {
  std::string text;
  text.reserve(bytes);
  for (int i = 0; text.size() < bytes; ++i)
    text += std::string("line ") + seed + std::to_string(i) + "\r\n";
  text.resize(bytes);
  return text;
}

void Save(const std::string &file, const std::string &content) {
  plat::AtomicFileWriter writer(file);
  for (std::size_t at = 0; at < content.size(); at += 1u << 20)
    writer.Write(std::string_view(content).substr(at, 1u << 20));
  writer.Commit();
}

// Runs fn in a child (as nobody when asked and root); its pid.
template <class Fn> pid_t Child(bool asNobody, Fn fn) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (asNobody && geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(91);
    try {
      fn();
    } catch (const std::exception &e) {
      std::fprintf(stderr, "savekill_tool: %s\n", e.what());
      _exit(1);
    }
    _exit(0);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What the next start would offer: 1 a copy holding `old` (removed here), 0
// none, 2 a copy holding something else. In a child, as the saver was.
int Offered(bool asNobody, const std::string &old) {
  return Wait(Child(asNobody, [&] {
    auto saves = plat::FindInterruptedSaves();
    int result = 0;
    for (auto &s : saves) {
      std::string copy;
      plat::ReadWholeFile(s->Copy(), copy);
      result = copy == old ? 1 : 2;
      s->Remove();
    }
    _exit(result);
  }));
}

int Leftovers(const std::string &folder) {
  std::vector<std::string> names;
  int count = 0;
  if (auto *dir = opendir(folder.c_str())) {
    while (const dirent *e = readdir(dir))
      if (e->d_name[0] == '.' && std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
        ++count;
    closedir(dir);
  }
  return count;
}

} // namespace

int main(int argc, char **argv) {
  std::size_t mb = 64;
  int rounds = 20;
  bool direct = false;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--mb" && i + 1 < argc)
      mb = std::strtoul(argv[++i], nullptr, 10);
    else if (a == "--rounds" && i + 1 < argc)
      rounds = std::atoi(argv[++i]);
    else if (a == "--direct")
      direct = true;
    else if (!a.starts_with("--"))
      folder = a;
    else {
      folder.clear(); // an unknown option: the usage
      break;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: savekill_tool [--mb N] [--rounds R] [--direct] FOLDER\n");
    return 2;
  }
  const std::string file = folder + "/doc.txt";
  const std::string old = Content(mb << 20, 'o'), fresh = Content((mb << 20) + 7, 'n');
  auto reset = [&] {
    chmod(folder.c_str(), 0755);
    plat::WriteFileAtomically(file, old);
    if (direct && geteuid() == 0 && chown(file.c_str(), Nobody, Nobody) != 0) std::exit(3);
    chmod(file.c_str(), 0644);
    if (direct && geteuid() != 0) chmod(folder.c_str(), 0555);
  };
  // How long an uncut save takes: the kills fall within it.
  reset();
  auto t0 = std::chrono::steady_clock::now();
  if (Wait(Child(direct, [&] { Save(file, fresh); })) != 0) return 4;
  const auto span = std::chrono::steady_clock::now() - t0;
  std::mt19937 rng(12345);
  int asOld = 0, asNew = 0, damaged = 0, damagedOffered = 0, offeredWhole = 0, badCopy = 0,
      temps = 0;
  for (int r = 0; r < rounds; ++r) {
    reset();
    const pid_t pid = Child(direct, [&] { Save(file, fresh); });
    std::this_thread::sleep_for(span * (rng() % 1000) / 1000);
    kill(pid, SIGKILL);
    Wait(pid);
    std::string now;
    plat::ReadWholeFile(file, now);
    temps += Leftovers(folder);
    const int offered = Offered(direct, old);
    badCopy += offered == 2;
    if (now == old) {
      ++asOld;
    } else if (now == fresh) {
      ++asNew;
    } else {
      ++damaged;
      damagedOffered += offered == 1;
    }
    offeredWhole += offered == 1 && (now == old || now == fresh);
  }
  chmod(folder.c_str(), 0755);
  std::printf(
      "%s folder, %zu MB, %d kills within %lld ms: old %d, new %d, damaged %d "
      "(a copy of the old content offered for %d of them, for none %d); a copy offered "
      "for an undamaged file %d; a wrong copy %d; hidden leftovers beside the file "
      "before the next save %d\n",
      direct ? "in-place (not writable)" : "writable", mb, rounds,
      static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(span).count()),
      asOld, asNew, damaged, damagedOffered, damaged - damagedOffered, offeredWhole, badCopy,
      temps);
  return 0;
}
