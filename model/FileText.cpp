/*
 * Loads files as plain text and words the messages for files that cannot be opened or are new.
 */
#include "model/FileText.h"

#include "jtext/jconvert.h"
#include "model/DocCodec.h"
#include "plat/FileIO.h"

#include <cerrno>

bool ReadFileText(const std::string &fileName, std::string &bytes) {
  return plat::ReadWholeFile(fileName, bytes) == 0;
}

// Just one final break goes: "a\n\n" becomes "a\r\n", and a lone "\n" becomes empty.
std::string LinesJoinedCrLf(std::string_view bytes) {
  // With no NUL, find gives npos and substr keeps everything.
  std::string out = ToCrLfLineBreaks(bytes.substr(0, bytes.find('\0')));
  // The break that ends the last line is not kept.
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  return out;
}

std::string CannotOpenText(std::string_view fileName) {
  return "\"" + std::string(fileName) + "\"が開けません";
}

bool OpensAsNewFile(int err, bool fresh, bool folderExists) {
  return err == ENOENT && fresh && folderExists;
}

std::string NewFileNotice(const std::string &fileName) {
  return "\"" + NamePart(fileName) +
         "\"は存在しないため、新しいファイルとして開きました（保存すると作られます）";
}
