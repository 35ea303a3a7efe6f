/*
 * Checks crash recovery from its record format up to the files on disk. A journal is a magic
 * string followed by records for file information, whole text, insertions and deletions, and
 * replaying them in order rebuilds the text. Replay stops at the first damaged record and keeps
 * what came before it. The store part writes journals in a private folder, and a lock tells a
 * journal still in use from one whose writer is gone.
 */
#include "model/RecoveryJournal.h"
#include "model/RecoveryStore.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A journal of random edits beside the text they should give.
struct Scripted {
  std::string bytes{journal::Magic};
  std::string text;
  explicit Scripted(unsigned seed, int edits = 300) {
    std::mt19937 rng(seed);
    bytes += journal::InfoRecord({"/home/u/\x93\xfa\x96\x7b.txt", 2, 3});
    // The text record must come before the edits, since their offsets refer to the text as it
    // stands at that point.
    text = "first line\r\n\x82\xa0\x82\xa2\r\n";
    bytes += journal::TextRecord(text);
    for (int i = 0; i < edits; ++i) {
      std::size_t at = rng() % (text.size() + 1);
      // About one edit in three is a deletion; at the very end of the text there is nothing to
      // delete, so an insertion is made.
      if (rng() % 3 == 0 && at < text.size()) {
        // The length is 1 to 5 bytes but never more than what is left after the offset, as replay
        // would reject a longer deletion.
        std::size_t n = 1 + rng() % std::min<std::size_t>(5, text.size() - at);
        bytes += journal::DeleteRecord(at, n);
        text.erase(at, n);
      } else {
        // One to four copies of any byte value, so NULs and halves of double-byte characters occur
        // too and replay has to treat the text as plain bytes.
        std::string piece(1 + rng() % 4, static_cast<char>(rng() % 256));
        bytes += journal::InsertRecord(at, piece);
        text.insert(at, piece);
      }
    }
  }
};

} // namespace

TEST(RecoveryJournal, ReplayGivesTheTextNameAndSettingsByteForByte) {
  for (unsigned seed : {1u, 2u, 3u}) {
    Scripted s(seed);
    auto r = ReplayJournal(s.bytes);
    ASSERT_TRUE(r) << seed;
    EXPECT_TRUE(r->whole);
    EXPECT_EQ(r->text, s.text);
    EXPECT_EQ(r->info, (TRecoveryInfo{"/home/u/\x93\xfa\x96\x7b.txt", 2, 3}));
  }
}

TEST(RecoveryJournal, AWholeTextRecordReplacesWhatCameBefore) {
  std::string b{journal::Magic};
  b += journal::TextRecord("old");
  b += journal::InsertRecord(3, "er");
  // The explicit length of 8 keeps the NUL inside the text; the deletion of 4 bytes then takes
  // "new" and the NUL.
  b += journal::TextRecord(std::string("new\0text", 8));
  b += journal::DeleteRecord(0, 4);
  auto r = ReplayJournal(b);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, "text");
}

// A crash can cut the last record anywhere: the replay keeps everything
// before it and says the journal was not whole.
TEST(RecoveryJournal, ATornLastRecordEndsTheReplay) {
  std::string b{journal::Magic};
  b += journal::TextRecord("abc");
  const std::size_t before = b.size();
  b += journal::InsertRecord(3, "def");
  // A cut exactly at the start of the last record would leave a whole journal, so the cuts begin
  // one byte later.
  for (std::size_t cut = before + 1; cut < b.size(); ++cut) {
    auto r = ReplayJournal(std::string_view(b).substr(0, cut));
    ASSERT_TRUE(r) << cut;
    EXPECT_EQ(r->text, "abc") << cut;
    EXPECT_FALSE(r->whole) << cut;
  }
}

// The text is three bytes long, so an insertion at 4 and a deletion of two bytes from 2 both reach
// past its end.
TEST(RecoveryJournal, BadRecordsStopTheReplay) {
  struct Case {
    const char *what;
    std::string tail;
  } cases[] = {
      {"insert past the end", journal::InsertRecord(4, "x")},
      {"delete past the end", journal::DeleteRecord(2, 2)},
      {"unknown kind", "X" + journal::TextRecord("zz").substr(1)},
      {"checksum", journal::InsertRecord(0, "x").replace(13, 1, "y")},
  };
  for (const Case &c : cases) {
    // A valid insertion follows the bad record. If replay skipped the bad one and went on, the
    // text would start with ">".
    std::string b = std::string(journal::Magic) + journal::TextRecord("abc") + c.tail +
                    journal::InsertRecord(0, ">");
    auto r = ReplayJournal(b);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->text, "abc") << c.what;
    EXPECT_FALSE(r->whole) << c.what;
  }
  EXPECT_FALSE(ReplayJournal("not a journal"));
  // A journal without a whole text record gives no result, even if its information record is good.
  EXPECT_FALSE(ReplayJournal(std::string(journal::Magic) + journal::InfoRecord({})));
}

TEST(SyncPacer, AtMostOneSyncPerSecond) {
  using namespace std::chrono;
  TSyncPacer pacer;
  TSyncPacer::Clock::time_point t0{seconds(100)};
  // The first sync is due at once, as there is no earlier one to wait for.
  EXPECT_TRUE(pacer.Due(t0));
  pacer.Synced(t0);
  EXPECT_FALSE(pacer.Due(t0 + milliseconds(999)));
  EXPECT_TRUE(pacer.Due(t0 + milliseconds(1000)));
  // The next time is counted from the last sync, not from the last question.
  EXPECT_EQ(pacer.NextDue(), t0 + seconds(1));
}

struct StoreFixture : ::testing::Test {
  TempDir dir;
  std::string folder = dir.File("state/KM271954-jp,Torvel/recovery");
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(EnsureRecoveryFolder(folder, &error)) << error;
  }
};

TEST_F(StoreFixture, TheFolderIsPrivate) {
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  fs::path shared = dir.File("shared/KM271954-jp,Torvel/recovery");
  fs::create_directories(shared);
  // Set explicitly because the mode from create_directories depends on the umask. A folder that
  // others can read is refused with an error.
  chmod(shared.c_str(), 0755);
  std::string error;
  EXPECT_FALSE(EnsureRecoveryFolder(shared, &error));
  EXPECT_NE(error.find("private"), std::string::npos) << error;
}

TEST_F(StoreFixture, AJournalIsWrittenInTheBackgroundAndLockedWhileOpen) {
  Scripted s(7);
  std::string path;
  {
    std::string error;
    auto j = TJournalFile::Create(folder, &error);
    ASSERT_TRUE(j) << error;
    path = j->Path();
    // Appended in pieces, as edits come.
    for (std::size_t at = 0; at < s.bytes.size(); at += 100)
      j->Append(s.bytes.substr(at, 100));
    // Writing happens in the background, so the file can only be compared after Flush.
    j->Flush();
    EXPECT_EQ(ReadBytes(path), s.bytes);
    EXPECT_TRUE(FindOrphanJournals(folder).empty()) << "a live journal is no orphan";
    EXPECT_TRUE(j->Error().empty());
  }
  // Its writer is gone (as after a kill): the journal is an orphan now.
  auto orphans = FindOrphanJournals(folder);
  // The end of the block destroyed the writer and released its lock, but the file stayed.
  ASSERT_EQ(orphans.size(), 1u);
  EXPECT_EQ(orphans[0]->Path(), path);
  auto r = ReplayJournal(orphans[0]->Read());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, s.text);
  // Held by whoever found it, so a second look does not offer it twice.
  EXPECT_TRUE(FindOrphanJournals(folder).empty());
  // Remove deletes the file; clearing the list then lets go of the last handle.
  orphans[0]->Remove();
  orphans.clear();
  EXPECT_TRUE(FindOrphanJournals(folder).empty());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(StoreFixture, ARemovedJournalLeavesNothing) {
  auto j = TJournalFile::Create(folder, nullptr);
  ASSERT_TRUE(j);
  j->Append(std::string(journal::Magic) + journal::TextRecord("x"));
  j->Remove();
  // An append after Remove must not bring the file back.
  j->Append(journal::InsertRecord(0, "y"));
  // The writer is destroyed first, so that no background work is left when the folder is checked.
  j.reset();
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(TextRecordPieces, GivesTheSameRecordAsTheWholeText) {
  for (const std::string &text : {std::string(), std::string("a"), std::string("ab\r\ncd\0e", 8)}) {
    // Tries every piece size from one byte up to the whole text, with at least one round for the
    // empty text.
    for (std::size_t cut = 1; cut <= std::max<std::size_t>(1, text.size()); ++cut) {
      // The size is needed up front because the head goes out before any of the text.
      journal::TTextRecordPieces pieces(text.size());
      std::string out = pieces.Head();
      // The test for offset 0 lets the empty text through once, so that adding an empty piece is
      // covered.
      for (std::size_t at = 0; at < text.size() || at == 0; at += cut) {
        const std::string_view piece = std::string_view(text).substr(at, cut);
        pieces.Add(piece);
        out += piece;
        if (text.empty()) break;
      }
      // The tail is taken after the last piece, when the whole text has passed through.
      out += pieces.Tail();
      EXPECT_EQ(out, journal::TextRecord(text)) << text.size() << " " << cut;
    }
  }
}
