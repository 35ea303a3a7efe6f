// filesearch_tool: the search in files of the document window over a folder,
// for the benchmark beside ripgrep.
//
//   filesearch_tool [-e] [-i] [--threads N] [--names FILTER] PATTERN FOLDER
//
// PATTERN is UTF-8 (converted to Shift-JIS as the dialog converts it); -e
// makes it a regular expression, -i ignores the case of ASCII letters.
// Prints the number of lines with a hit, the files with hits, the files
// searched and skipped as binary, and the files that failed.
#include "model/FileSearch.h"

#include "plat/CodePage.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char **argv) {
  TFileSearchQuery query;
  query.Options.MatchCase = true;
  std::string pattern;
  bool havePattern = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-e")
      query.Options.RegExp = true;
    else if (a == "-i")
      query.Options.MatchCase = false;
    else if (a == "--threads" && i + 1 < argc)
      query.Threads = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (a == "--names" && i + 1 < argc)
      query.Names = argv[++i];
    else if (!havePattern)
      pattern = a, havePattern = true;
    else
      query.Folder = a;
  }
  if (!havePattern || query.Folder.empty()) {
    std::fputs("usage: filesearch_tool [-e] [-i] [--threads N] [--names FILTER] PATTERN FOLDER\n",
               stderr);
    return 2;
  }
  query.Pattern = plat::Utf8ToSjis(pattern).text;
  long long files = 0;
  try {
    TFileSearch search(query);
    TFileSearchEvents events;
    events.Found = [&](TFileResult &&r) {
      if (!r.Error.empty())
        std::fprintf(stderr, "%s: %s\n", r.Path.c_str(), r.Error.c_str());
      else
        ++files;
    };
    search.Run(events);
    const TFileSearchCounts c = search.Counts();
    std::printf("lines %lld files-with-hits %lld searched %lld binary %lld failed %lld\n", c.Hits,
                files, c.FilesDone, c.Binary, c.Failed);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "filesearch_tool: %s\n", e.what());
    return 2;
  }
  return 0;
}
