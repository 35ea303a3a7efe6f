// Reading a file as plain text for insertion into a document.
#pragma once

#include <string>
#include <string_view>

// The message for a file that cannot be opened: "\"NAME\"が開けません".
std::string CannotOpenText(std::string_view fileName);

// Whether opening a file that failed with `err` starts a new file of that
// name instead: only when there is no such file (ENOENT) in a folder that
// exists (`folderExists`), for a document that holds nothing (`fresh`).
bool OpensAsNewFile(int err, bool fresh, bool folderExists);
// The note that names a new file: "\"NAME\"は存在しないため、新しいファイル
// として開きました（保存すると作られます）", NAME its name part.
std::string NewFileNotice(const std::string &fileName);

// Reads the whole file into `bytes`; false when it cannot be opened or read.
bool ReadFileText(const std::string &fileName, std::string &bytes);

// The text as a list of lines joined by CR LF without a final line break: CR
// LF, LF and CR each end a line, and a NUL byte ends the text.
std::string LinesJoinedCrLf(std::string_view bytes);
