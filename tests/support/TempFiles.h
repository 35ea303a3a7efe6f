// A private temporary folder for one test, removed with everything in it, and
// whole-file helpers for the tests that read and write real files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

class TempDir {
public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvel-test-XXXXXX").string();
    Path = ::mkdtemp(pattern.data());
    Path += '/';
  }
  ~TempDir() {
    ::chmod(Path.c_str(), 0700); // a test may have made it read-only
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  std::string File(const std::string &name) const { return Path + name; }
  int Entries() const {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(Path),
                                          std::filesystem::directory_iterator()));
  }
  std::string Path; // with a trailing "/"
};

inline void WriteBytes(const std::string &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
