// The recovery journal's reader over arbitrary bytes, and a journal written
// from the bytes' edits replayed against a plain string.
//
// The first part feeds the bytes behind a journal's header (of both formats)
// to the replay, which must take what it can use and never make a text out
// of nothing (it fills pieces it lost, at most as many bytes as it read). The second reads the
// bytes as a script of insertions and deletions, writes them as records, and checks that the replay
// gives the same text as applying them to a string, also with the journal cut inside any record (a
// crash) and with a byte of it flipped (the replay goes on and says that something is missing).
#include "model/RecoveryJournal.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

const journal::TRecords Records(0x5eed5eed5eed5eedull);

void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "journal_fuzz: %s\n", what);
    std::abort();
  }
}

void CheckScript(std::string_view data) {
  std::string text(data.substr(0, data.size() % 7));
  std::string journal = Records.Header() + Records.WholeText(text);
  std::vector<std::size_t> ends{journal.size()};
  std::vector<std::string> texts{text};
  for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
    const std::size_t at = static_cast<unsigned char>(data[i + 1]) % (text.size() + 1);
    const std::size_t n = static_cast<unsigned char>(data[i + 2]) % 5;
    if (data[i] & 1) {
      const std::size_t count = std::min(n, text.size() - at);
      journal += Records.Delete(at, count);
      text.erase(at, count);
    } else {
      const std::string piece(data.substr(i, n));
      journal += Records.Insert(at, piece);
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
    Check(k + 1 == ends.size() || !r->whole, "a torn journal is called whole");
  }
  // A flipped byte: the replay says that something is missing.
  if (data.size() > 0) {
    std::string flipped = journal;
    const std::size_t at = (static_cast<unsigned char>(data[0]) * 7919u) % flipped.size();
    flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
    auto r = ReplayJournal(flipped);
    Check(!r || !r->whole || r->text == text, "a damaged journal is called whole");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
  std::string_view data(reinterpret_cast<const char *>(bytes), size);
  for (const std::string &head : {Records.Header(), std::string(journal::FirstMagic)}) {
    const std::string raw = head + std::string(data);
    // Lost pieces are filled, never with more than the journal held.
    if (auto r = ReplayJournal(raw)) Check(r->text.size() <= 2 * raw.size(), "text out of nothing");
  }
  if (size < 3000) CheckScript(data);
  return 0;
}
