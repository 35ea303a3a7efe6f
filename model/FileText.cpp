#include "model/FileText.h"

#include "plat/FileIO.h"

bool ReadFileText(const std::string &fileName, std::string &bytes) {
  return plat::ReadWholeFile(fileName, bytes) == 0;
}

std::string LinesJoinedCrLf(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      // The break that ends the last line is not kept.
      if (i + 1 < bytes.size()) out.append("\r\n");
    } else {
      out.push_back(c);
    }
  }
  return out;
}
