#include "model/RecoveryJournal.h"
#include "model/RecoveryStore.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

const journal::TRecords Records(0x1234567890abcdefull);

// A journal of random edits beside the text they should give.
struct Scripted {
  std::string bytes = Records.Header();
  std::string text;
  explicit Scripted(unsigned seed, int edits = 300) {
    std::mt19937 rng(seed);
    bytes += Records.Info({"/home/u/\x93\xfa\x96\x7b.txt", 2, 3});
    text = "first line\r\n\x82\xa0\x82\xa2\r\n";
    bytes += Records.WholeText(text);
    for (int i = 0; i < edits; ++i) {
      std::size_t at = rng() % (text.size() + 1);
      if (rng() % 3 == 0 && at < text.size()) {
        std::size_t n = 1 + rng() % std::min<std::size_t>(5, text.size() - at);
        bytes += Records.Delete(at, n);
        text.erase(at, n);
      } else {
        std::string piece(1 + rng() % 4, static_cast<char>(rng() % 256));
        bytes += Records.Insert(at, piece);
        text.insert(at, piece);
      }
    }
  }
};

std::string Flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
  return bytes;
}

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

// The replay reads through a window of its own: a journal handed over a few
// bytes at a time, with pieces and insertions larger than one read, replays
// the same.
TEST(RecoveryJournal, AJournalReadInSmallPiecesReplaysTheSame) {
  std::string text(3 * journal::PieceBytes + 77, 'a');
  for (std::size_t i = 0; i < text.size(); i += 997)
    text[i] = static_cast<char>('0' + i % 10);
  const std::string big(journal::PieceBytes + 5, 'b');
  std::string b =
      Records.Header() + Records.WholeText(text) + Records.Insert(10, big) + Records.Delete(0, 3);
  text.insert(10, big);
  text.erase(0, 3);
  std::size_t at = 0;
  auto r = ReplayJournal(
      [&](char *buffer, std::size_t size) {
        const std::size_t n = std::min<std::size_t>({size, 4093, b.size() - at});
        std::copy_n(b.data() + at, n, buffer);
        at += n;
        return n;
      },
      b.size());
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->whole);
  EXPECT_EQ(r->text, text);
}

TEST(RecoveryJournal, AWholeTextRecordReplacesWhatCameBefore) {
  std::string b = Records.Header() + Records.WholeText("old") + Records.Insert(3, "er") +
                  Records.WholeText(std::string("new\0text", 8)) + Records.Delete(0, 4);
  auto r = ReplayJournal(b);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, "text");
  EXPECT_TRUE(r->whole);
}

// A crash can cut the last record anywhere: the replay keeps everything
// before it and says the text stops short.
TEST(RecoveryJournal, ATornLastRecordEndsTheReplay) {
  std::string b = Records.Header() + Records.WholeText("abc");
  const std::size_t before = b.size();
  b += Records.Insert(3, "def");
  for (std::size_t cut = before + 1; cut < b.size(); ++cut) {
    auto r = ReplayJournal(std::string_view(b).substr(0, cut));
    ASSERT_TRUE(r) << cut;
    EXPECT_EQ(r->text, "abc") << cut;
    EXPECT_TRUE(r->cut) << cut;
    EXPECT_FALSE(r->whole) << cut;
  }
}

// One flipped byte anywhere in any record: the replay goes on at the next
// good record, offers the text or the part of it that is intact, and says
// which. A damaged name record leaves the text whole without its name; a
// damaged piece of the whole text keeps the text's length (the edits after
// it still apply) and says a part is damaged; a damaged edit ends the text
// there, since the offsets of the edits after it no longer hold.
TEST(RecoveryJournal, AFlippedByteInAnyRecordOffersTheTextOrItsIntactPartAndSaysWhich) {
  std::string text;
  for (int i = 0; text.size() < 2 * journal::PieceBytes + 1000; ++i)
    text += "line " + std::to_string(i) + " \x82\xa0\x82\xa2\r\n";
  struct Record {
    std::string bytes;
    std::string textBefore; // the text as far as the records before this one give it
  };
  std::vector<Record> records;
  std::string now = text;
  records.push_back({Records.Info({"/home/u/a.txt", 1, 2}), ""});
  records.push_back({Records.TextStart(text.size()), ""});
  for (std::size_t at = 0; at < text.size(); at += journal::PieceBytes)
    records.push_back(
        {Records.TextPiece(at, std::string_view(text).substr(at, journal::PieceBytes)), ""});
  auto edit = [&](std::string bytes, auto change) {
    records.push_back({std::move(bytes), now});
    change(now);
  };
  edit(Records.Insert(5, "INSERTED"), [](std::string &t) { t.insert(5, "INSERTED"); });
  edit(Records.Delete(100, 20), [](std::string &t) { t.erase(100, 20); });
  edit(Records.Insert(now.size(), "end"), [](std::string &t) { t += "end"; });
  const std::string header = Records.Header();
  std::string whole = header;
  for (const Record &r : records)
    whole += r.bytes;

  std::size_t start = header.size();
  for (std::size_t k = 0; k < records.size(); ++k) {
    const std::string &bytes = records[k].bytes;
    const char kind = bytes[8];
    // The mark, the kind, the length, the head's sum, the payload, its sum.
    for (std::size_t in : {std::size_t{0}, std::size_t{8}, std::size_t{9}, std::size_t{17},
                           std::size_t{29}, bytes.size() - 1}) {
      SCOPED_TRACE(std::string("record ") + std::to_string(k) + " (" + kind + "), byte " +
                   std::to_string(in));
      auto r = ReplayJournal(Flipped(whole, start + in));
      ASSERT_TRUE(r);
      EXPECT_FALSE(r->whole);
      switch (kind) {
      case 'N':
        EXPECT_TRUE(r->nameLost);
        EXPECT_EQ(r->info, TRecoveryInfo{});
        EXPECT_FALSE(r->cut || r->damaged);
        EXPECT_EQ(r->text, now);
        break;
      case 'T':
      case 'P':
        EXPECT_TRUE(r->damaged);
        EXPECT_FALSE(r->cut || r->nameLost);
        EXPECT_EQ(r->text.size(), now.size()) << "the text keeps its length";
        EXPECT_EQ(r->text.substr(r->text.size() - 3), "end") << "later edits still apply";
        break;
      default:
        EXPECT_TRUE(r->cut);
        EXPECT_FALSE(r->damaged || r->nameLost);
        EXPECT_EQ(r->text, records[k].textBefore);
        EXPECT_EQ(r->info.fileName, "/home/u/a.txt");
      }
    }
    start += bytes.size();
  }
  // And the header: the mark is taken from the first record.
  for (std::size_t in = 0; in < header.size(); ++in) {
    auto r = ReplayJournal(Flipped(whole, in));
    ASSERT_TRUE(r) << in;
    EXPECT_TRUE(r->whole) << in;
    EXPECT_EQ(r->text, now) << in;
  }
}

// A later name record that is damaged: the name the document had last is not
// known, so it comes back without one rather than under an older name.
TEST(RecoveryJournal, ADamagedLaterNameLeavesTheDocumentWithoutAName) {
  const std::string later = Records.Info({"/home/u/renamed.txt", 1, 1});
  std::string b =
      Records.Header() + Records.Info({"/home/u/a.txt", 1, 1}) + Records.WholeText("abc") + later;
  auto r = ReplayJournal(Flipped(b, b.size() - 3));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->nameLost);
  EXPECT_EQ(r->info.fileName, "");
  EXPECT_EQ(r->text, "abc");
}

// Looking for the next good record after a damaged one never lands inside an
// insertion that holds another journal's records (another mark).
TEST(RecoveryJournal, ResynchronisingSkipsRecordsOfAnotherJournalInsideAnInsertion) {
  const journal::TRecords other(42);
  const std::string pasted = other.Header() + other.WholeText("pasted") + other.Delete(0, 6);
  std::string b = Records.Header() + Records.WholeText("abc");
  const std::size_t insert = b.size();
  b += Records.Insert(3, pasted) + Records.Insert(0, ">");
  auto r = ReplayJournal(Flipped(b, insert + 9)); // the insertion's length
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->cut);
  EXPECT_EQ(r->text, "abc");
}

TEST(RecoveryJournal, EditsThatDoNotFitTheTextEndIt) {
  for (const std::string &bad : {Records.Insert(4, "x"), Records.Delete(2, 2)}) {
    std::string b = Records.Header() + Records.WholeText("abc") + bad + Records.Insert(0, ">");
    auto r = ReplayJournal(b);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "abc");
    EXPECT_TRUE(r->cut);
  }
  EXPECT_FALSE(ReplayJournal("not a journal"));
  EXPECT_FALSE(ReplayJournal(Records.Header() + Records.Info({})));
}

// Journals written by the first format are still replayed; a bad record
// ends them there.
TEST(RecoveryJournal, FirstFormatJournalsAreStillRead) {
  std::string b(journal::FirstMagic);
  b += journal::FirstFormatRecord('N', std::string("\x02\x03/home/u/a.txt", 15));
  b += journal::FirstFormatRecord('T', "first");
  b += journal::FirstFormatRecord('I', std::string("\x05\0\0\0\0\0\0\0 line", 13));
  auto r = ReplayJournal(b);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->whole);
  EXPECT_EQ(r->text, "first line");
  EXPECT_EQ(r->info, (TRecoveryInfo{"/home/u/a.txt", 2, 3}));
  auto torn = ReplayJournal(std::string_view(b).substr(0, b.size() - 2));
  ASSERT_TRUE(torn);
  EXPECT_EQ(torn->text, "first");
  EXPECT_TRUE(torn->cut);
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
    j->Flush();
    EXPECT_EQ(ReadBytes(path), s.bytes);
    EXPECT_TRUE(FindOrphanJournals(folder).empty()) << "a live journal is no orphan";
    EXPECT_TRUE(j->Error().empty());
  }
  // Its writer is gone (as after a kill): the journal is an orphan now.
  auto orphans = FindOrphanJournals(folder);
  ASSERT_EQ(orphans.size(), 1u);
  EXPECT_EQ(orphans[0]->Path(), path);
  auto r = orphans[0]->Replay();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, s.text);
  // Held by whoever found it, so a second look does not offer it twice.
  EXPECT_TRUE(FindOrphanJournals(folder).empty());
  orphans[0]->Remove();
  orphans.clear();
  EXPECT_TRUE(FindOrphanJournals(folder).empty());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(StoreFixture, ARemovedJournalLeavesNothing) {
  auto j = TJournalFile::Create(folder, nullptr);
  ASSERT_TRUE(j);
  j->Append(Records.Header() + Records.WholeText("x"));
  j->Remove();
  j->Append(Records.Insert(0, "y"));
  j.reset();
  EXPECT_TRUE(fs::is_empty(folder));
}

// What a maker makes late lies between what was appended before and after
// it, made on the writer's thread; removing the journal stops a maker at its
// next piece.
TEST_F(StoreFixture, BytesMadeLateLieInTheirPlaceAndStopWhenTheJournalGoes) {
  auto j = TJournalFile::Create(folder, nullptr);
  ASSERT_TRUE(j);
  const auto window = std::this_thread::get_id();
  std::thread::id maker;
  j->Append("before|");
  j->AppendLater([&](const TJournalFile::TWrite &write) {
    maker = std::this_thread::get_id();
    write("made|");
    write("late|");
  });
  j->Append("after");
  j->Flush();
  EXPECT_EQ(ReadBytes(j->Path()), "before|made|late|after");
  EXPECT_NE(maker, window);

  std::promise<void> started, removed;
  bool stopped = false;
  j->AppendLater([&](const TJournalFile::TWrite &write) {
    started.set_value();
    removed.get_future().wait();
    stopped = !write("never");
  });
  started.get_future().wait();
  j->Remove();
  removed.set_value();
  j.reset();
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(fs::is_empty(folder));
}

// A journal that replaces another (a fresh start of a grown one, or the
// window's journal of a recovered document) removes it once it holds all it
// did on the disk, or when it is removed itself first.
TEST_F(StoreFixture, AReplacedJournalGoesOnceItsSuccessorIsOnTheDisk) {
  for (bool removeFirst : {false, true}) {
    int removedOld = 0;
    auto j = TJournalFile::Create(folder, nullptr);
    ASSERT_TRUE(j);
    j->Append(Records.Header() + Records.WholeText("text"));
    j->Replaces([&] { ++removedOld; });
    if (removeFirst) {
      j->Remove();
    } else {
      j->Flush();
      EXPECT_EQ(removedOld, 1);
      j->Remove();
    }
    j.reset();
    EXPECT_EQ(removedOld, 1) << removeFirst;
  }
}

// The codes of characters beyond Shift-JIS come back with the text: the
// last record of them holds, with its paired forms, texts and reserved
// codes; a damaged one brings the text back with the codes as they stand,
// and says so.
TEST(RecoveryJournal, TheCodesOfCharactersBeyondShiftJisComeBackWithTheText) {
  TUtf8Pairs pairs;
  pairs.Choose(0x8160, U'\u301C');
  TUdcTable table;
  const int emoji = table.Add("\xF0\x9F\x98\x80");
  std::string b = Records.Header() + Records.Info({"/home/u/a.txt", 3, 2}) +
                  Records.Codes({}, table) + Records.WholeText("a\xF9\xFC");
  table.Add("e\xCC\x81"); // e with a combining acute
  table.Reserve(0xF040);
  const std::string later = Records.Codes(pairs, table);
  b += later;
  auto r = ReplayJournal(b);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->whole);
  EXPECT_EQ(r->text, "a\xF9\xFC");
  EXPECT_EQ(r->pairs, pairs);
  EXPECT_EQ(r->table.Entries(), table.Entries());
  EXPECT_EQ(r->table.ReservedCodes(), std::vector<int>{0xF040});
  EXPECT_EQ(r->table.Text(emoji), "\xF0\x9F\x98\x80");

  auto damaged = ReplayJournal(Flipped(b, b.size() - 3));
  ASSERT_TRUE(damaged);
  EXPECT_TRUE(damaged->codesLost);
  EXPECT_FALSE(damaged->whole);
  EXPECT_EQ(damaged->text, "a\xF9\xFC");
  EXPECT_TRUE(damaged->table.Empty());
}
