// The recovery journal's reader over arbitrary bytes, and a journal written
// from the bytes' edits replayed against a plain string.
//
// The first part feeds the bytes behind the journal's magic to the replay,
// which must stop at whatever it cannot use. The second reads the bytes as
// a script of insertions and deletions, writes them as records, and checks
// that the replay gives the same text as applying them to a string, also
// with the journal cut at every record boundary a crash could leave.
#include "model/RecoveryJournal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "journal_fuzz: %s\n", what);
    std::abort();
  }
}

void CheckScript(std::string_view data) {
  std::string journal(journal::Magic);
  journal += journal::TextRecord(data.substr(0, data.size() % 7));
  std::string text(data.substr(0, data.size() % 7));
  std::vector<std::size_t> ends{journal.size()};
  std::vector<std::string> texts{text};
  for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
    const std::size_t at = static_cast<unsigned char>(data[i + 1]) % (text.size() + 1);
    const std::size_t n = static_cast<unsigned char>(data[i + 2]) % 5;
    if (data[i] & 1) {
      const std::size_t count = std::min(n, text.size() - at);
      journal += journal::DeleteRecord(at, count);
      text.erase(at, count);
    } else {
      const std::string piece(data.substr(i, n));
      journal += journal::InsertRecord(at, piece);
      text.insert(at, piece);
    }
    ends.push_back(journal.size());
    texts.push_back(text);
  }
  auto whole = ReplayJournal(journal);
  Check(whole && whole->whole && whole->text == text, "replay differs from the edits");
  // A crash leaves some records and maybe part of the next.
  for (std::size_t k = 0; k < ends.size(); ++k) {
    std::size_t cut = ends[k] + (k + 1 < ends.size() ? (ends[k + 1] - ends[k]) / 2 : 0);
    auto r = ReplayJournal(std::string_view(journal).substr(0, cut));
    Check(r && r->text == texts[k], "a torn journal does not give the text before the tear");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
  std::string_view data(reinterpret_cast<const char *>(bytes), size);
  std::string raw(journal::Magic);
  raw += data;
  if (auto r = ReplayJournal(raw)) Check(r->text.size() <= raw.size(), "text out of nothing");
  if (size < 3000) CheckScript(data);
  return 0;
}
