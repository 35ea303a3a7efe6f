// The commands of torvel-text. Each takes the arguments after its command
// word, writes its results to standard output and its messages to standard
// error, and returns the process exit status (0 success, 1 a file failed,
// 2 bad usage).
#pragma once

#include <string>
#include <vector>

int RunDetect(const std::vector<std::string> &args);
int RunConvert(const std::vector<std::string> &args);
int RunGrep(const std::vector<std::string> &args);
