// The options torvel answers by itself: --help and --version print and end
// the launch before the running instance is looked for or any window system
// is touched.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The help text of `torvel --help`, in English and in Japanese.
extern const char TorvelHelpText[];
extern const char TorvelHelpTextJa[];

// When the first argument is --help (-h) or --version, writes the answer to
// `out` (the help in Japanese when `japanese`) and returns the exit status;
// otherwise nothing, and every argument is a file to open.
std::optional<int> AnswerInfoOption(const std::vector<std::string> &args, std::ostream &out,
                                    bool japanese);
