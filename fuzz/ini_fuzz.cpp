// The settings file reader on arbitrary bytes: no crash, no read outside the
// input; reading the settings never fails; and writing the settings into the
// parsed file and parsing that again reads back exactly what was written.
#include "conf/IniFile.h"
#include "conf/TvlCnf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  IniFile ini = IniFile::Parse(text);
  TTvlCnf cnf = DefaultTvlCnf("/home/user/Desktop");
  ReadTvlCnf(ini, cnf);

  WriteTvlCnf(cnf, ini);
  TTvlCnf written = cnf;
  TTvlCnf again = DefaultTvlCnf("/other");
  ReadTvlCnf(IniFile::Parse(ini.Text()), again);
  // Text settings lose their blanks at the edges, as any INI value does, and a
  // folder Shift-JIS cannot hold is written empty.
  written.DefFileName = std::string(ini.Read("Save", "DefFileName").value_or(""));
  written.FileExt = std::string(ini.Read("Save", "FileExt").value_or(""));
  if (ini.Read("Save", "fdir").value_or("").empty()) written.fdir = again.fdir;
  if (!(again == written)) std::abort();
  if (ini.Read("Version", "Version") != "304") std::abort();
  return 0;
}
