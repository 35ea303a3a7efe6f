// The start's offer of the journals instances left: the question says what
// could not be recovered; a journal goes only once its text was declined, or
// taken and journaled anew; a file that is no journal is set aside and said;
// one that holds no text goes.
#include "model/RecoveryOffer.h"
#include "model/RecoveryStore.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

const journal::TRecords Records(99);

struct OfferTest : ::testing::Test {
  TempDir state;
  std::string folder = state.File("KM271954-jp,Torvel/recovery");
  std::deque<int> answers;
  std::vector<std::string> asked, told;
  std::vector<TRecovered> restored;
  std::vector<std::function<void()>> removers;
  bool windows = true;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(EnsureRecoveryFolder(folder, &error)) << error;
  }
  std::string Leave(const std::string &name, const std::string &bytes) {
    WriteBytes(folder + "/" + name, bytes);
    return folder + "/" + name;
  }
  int Offer() {
    return OfferRecoveredJournals(
        folder,
        [this](const std::string &text, const std::vector<std::string> &, int def) {
          asked.push_back(text);
          const int a = answers.empty() ? def : answers.front();
          if (!answers.empty()) answers.pop_front();
          return a;
        },
        [this](const std::string &text) { told.push_back(text); },
        [this](TRecovered &&r, std::function<void()> removeOld) {
          if (!windows) return false;
          restored.push_back(std::move(r));
          removers.push_back(std::move(removeOld));
          return true;
        });
  }
};

const std::string Text = Records.WholeText("unsaved text");
const std::string Named = Records.Header() + Records.Info({"/home/u/doc.txt", 1, 1}) + Text;

} // namespace

// The question's wording for each kind of loss, from the flags of the
// replay, on the lines before "復元しますか".
TEST(RecoveryQuestion, SaysWhatCouldNotBeRecovered) {
  TRecovered r;
  r.info.fileName = "/home/u/doc.txt";
  EXPECT_EQ(RecoveryQuestion(r), "\"doc.txt\"の保存されていない内容が残っています\r\n復元しますか");
  r.cut = true;
  EXPECT_NE(RecoveryQuestion(r).find("途中までの内容しか復元できません"), std::string::npos);
  r.cut = false;
  r.damaged = true;
  EXPECT_NE(RecoveryQuestion(r).find("壊れた箇所"), std::string::npos);
  r = {};
  r.nameLost = true;
  const std::string q = RecoveryQuestion(r);
  EXPECT_TRUE(q.starts_with("編集中のファイル")) << q;
  EXPECT_NE(q.find("名前のない文書として復元します"), std::string::npos);
}

TEST_F(OfferTest, ATakenJournalGoesOnlyOnceTheDocumentsOwnHoldsTheText) {
  const std::string left = Leave("1-1.journal", Named);
  EXPECT_EQ(Offer(), 1);
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0].text, "unsaved text");
  EXPECT_EQ(restored[0].info.fileName, "/home/u/doc.txt");
  EXPECT_TRUE(fs::exists(left)) << "until the new journal holds the text";
  EXPECT_TRUE(FindOrphanJournals(folder).empty()) << "held meanwhile: no second start offers it";
  removers[0]();
  EXPECT_FALSE(fs::exists(left));
}

TEST_F(OfferTest, ADeclinedJournalGoesAtOnceAndOneWithoutAWindowStays) {
  const std::string declined = Leave("1-1.journal", Named);
  answers = {2};
  EXPECT_EQ(Offer(), 0);
  EXPECT_FALSE(fs::exists(declined));
  const std::string kept = Leave("1-2.journal", Named);
  windows = false;
  EXPECT_EQ(Offer(), 0);
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_EQ(FindOrphanJournals(folder).size(), 1u) << "offered again at the next start";
}

// A flipped byte in the name record: the text is offered without a name, and
// the question says so.
TEST_F(OfferTest, ADamagedNameRecordStillOffersTheTextWithoutAName) {
  std::string bytes = Named;
  bytes[Records.Header().size() + 25] ^= 0x20;
  Leave("1-1.journal", bytes);
  EXPECT_EQ(Offer(), 1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("名前のない文書として復元します"), std::string::npos);
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0].info.fileName, "");
  EXPECT_EQ(restored[0].text, "unsaved text");
}

TEST_F(OfferTest, WhatHoldsNoTextGoesAndWhatIsNoJournalIsSetAsideAndSaid) {
  const std::string empty = Leave("1-1.journal", Records.Header() + Records.Info({}));
  const std::string foreign = Leave("1-2.journal", "something else entirely");
  EXPECT_EQ(Offer(), 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(fs::exists(empty));
  EXPECT_FALSE(fs::exists(foreign));
  EXPECT_EQ(ReadBytes(foreign + ".unreadable"), "something else entirely");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(foreign + ".unreadable"), std::string::npos);
}
