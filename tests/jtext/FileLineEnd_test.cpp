/*
 * Checks that FileLineEnd, which reads a file, judges its first line break as DetectLineEnd judges
 * the same bytes in memory.
 */
#include "jtext/jconvert.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(FileLineEnd, FirstBreakDecidesAcrossReadBoundaries) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("fle-" + std::to_string(getpid()));
  fs::create_directories(dir);
  auto judge = [&](const std::string &bytes) {
    const std::string path = (dir / "f").string();
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before FileLineEnd opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    return FileLineEnd(path);
  };
  const std::string longLine(65535, 'x'); // one byte short of a whole read
  struct Case {
    std::string bytes;
    int want;
  } cases[] = {
      {"", leNone},
      {"abc", leNone},
      {"a\nb\r\n", leLf},
      {"a\rb\n", leCr},
      {"ab\r\n", leCrLf},
      {"a\r", leCr},
      {longLine + "\r\n", leCrLf}, // the CR is the last byte of the first read
      {longLine + "\rx", leCr},
      {longLine + "\r", leCr},
      {longLine + "x\n", leLf},
      {std::string(200000, 'y') + "\r\nz", leCrLf},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(judge(c.bytes), c.want) << c.bytes.size() << " bytes";
    EXPECT_EQ(judge(c.bytes), DetectLineEnd(c.bytes)) << "as DetectLineEnd of the whole text";
  }
  EXPECT_THROW(FileLineEnd((dir / "missing").string()), std::system_error);
  fs::remove_all(dir);
}
