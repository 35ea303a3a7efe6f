#include "model/Uninstall.h"

#include "plat/ErrnoText.h"
#include "plat/FolderOps.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <sstream>
#include <string_view>

namespace {

// The state folder's own files: Qt's settings of its file dialogs and the
// lock QSettings takes while writing them.
constexpr std::array<std::string_view, 2> QtStateFiles = {"QtProject.conf", "QtProject.conf.lock"};

std::string Trimmed(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/')
    dir.pop_back();
  return dir;
}

std::string Reason(const std::string &path, int err) {
  return path + ": " + plat::ErrnoText(err);
}

// Kept: it holds what is not ours to remove; Busy: only the folders of
// running instances (the lock and the socket, in the cache folder when the
// user has no runtime folder), this one's among them until it ends.
enum class TFolderFate { Gone, Kept, Busy, Failed };

bool IsInstanceFolder(const std::string &name) {
  return name.rfind("runtime-", 0) == 0;
}

class TRemover {
public:
  explicit TRemover(TLeftoverRemoval &result) : FResult(result) {}

  // A file of ours; a folder that happens to carry its name is not ours.
  void RemoveFile(const std::string &path) {
    const int err = plat::RemoveEntry(path);
    if (err && err != ENOENT && err != EISDIR) Fail(Reason(path, err));
  }
  // Removes `dir` when it is empty; one that is not there is gone already.
  // A folder that holds only instance folders is left without a word.
  TFolderFate RemoveIfEmpty(const std::string &dir) {
    std::vector<std::string> names;
    if (const int err = plat::ListFolder(dir, names))
      return err == ENOENT ? TFolderFate::Gone : Fail(Reason(dir, err));
    if (std::all_of(names.begin(), names.end(), IsInstanceFolder) && !names.empty())
      return TFolderFate::Busy;
    if (!names.empty()) return TFolderFate::Kept;
    const int err = plat::RemoveEmptyFolder(dir);
    if (err && err != ENOENT) return Fail(Reason(dir, err));
    return TFolderFate::Gone;
  }
  // The folder `inner` inside `outer`, then `outer`: a folder left with
  // something in it is named once, the innermost.
  void RemoveNested(const std::string &outer, const std::string &inner,
                    const std::vector<std::string_view> &files = {}) {
    const TFolderFate innerFate = RemoveIfEmpty(inner);
    if (innerFate == TFolderFate::Kept) FResult.Kept.push_back(inner);
    for (std::string_view name : files)
      RemoveFile(outer + "/" + std::string(name));
    if (RemoveIfEmpty(outer) == TFolderFate::Kept && innerFate == TFolderFate::Gone)
      FResult.Kept.push_back(outer);
  }

private:
  TFolderFate Fail(const std::string &reason) {
    if (FResult.Error.empty()) FResult.Error = reason;
    return TFolderFate::Failed;
  }
  TLeftoverRemoval &FResult;
};

} // namespace

bool PackageHoldsFile(const std::string &dpkgQueryAnswer, const std::string &package) {
  std::istringstream lines(dpkgQueryAnswer);
  std::string line;
  while (std::getline(lines, line)) {
    // "pkg1, pkg2: /path": the packages before the first ": ".
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    std::istringstream packages(line.substr(0, colon));
    std::string name;
    while (std::getline(packages, name, ',')) {
      const std::size_t first = name.find_first_not_of(' ');
      if (first != std::string::npos && name.substr(first) == package) return true;
    }
  }
  return false;
}

std::string ParentFolder(const std::string &path) {
  const std::string trimmed = Trimmed(path);
  const std::size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : trimmed.substr(0, slash);
}

TLeftoverRemoval RemoveUninstallLeftovers(const std::string &stateDir,
                                          const std::string &cacheDir) {
  TLeftoverRemoval result;
  TRemover remover(result);
  if (!stateDir.empty()) {
    const std::string state = Trimmed(stateDir);
    remover.RemoveNested(state, state + "/recovery", {QtStateFiles.begin(), QtStateFiles.end()});
  }
  if (!cacheDir.empty()) {
    const std::string cache = Trimmed(cacheDir);
    remover.RemoveNested(cache, cache + "/backup");
  }
  return result;
}
