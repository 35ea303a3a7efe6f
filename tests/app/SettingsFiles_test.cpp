// Every file of the settings folder, damaged in each way a file can be, then
// a run of the program that changes what the file holds and closes its
// window: the user's values survive. Unasked (every question answered with
// its preselected choice) the file stays exactly as it was; with consent the
// user's file is kept beside it before the new one is written, and a link
// that points at nothing stays a link.
#include "app/TCoreForm.h"
#include "app/TemplatePanel.h"
#include "docwin/MemoPage.h"
#include "docwin/TMain.h"
#include "tests/support/QtWait.h"
#include "tests/support/TempFiles.h"
#include "ui/DialogSeam.h"
#include "ui/SonEditWidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file of the settings folder with bytes a user wrote into it; `value` is
// part of them and is what must survive.
struct UsersFile {
  const char *name;
  std::string bytes;
  std::string value;
};

const UsersFile Files[] = {
    {"part1", "[Edit]\r\nColumn=123\r\n", "Column=123"},
    {"part2", "Mine\r\n<\r\nT\r\nbody\r\n>\r\n", "Mine"},
    {"part3", "<b> </b>\r\n", "<b> </b>"},
    {"part4", "my memo\r\n", "my memo"},
};

// The ways a file is damaged. `make` puts the damaged file at `path`; the
// bytes it leaves there (empty: no file of bytes) are what must stay.
struct Damage {
  const char *name;
  std::string (*make)(const std::string &path, const UsersFile &file);
};

const Damage Damages[] = {
    {"a NUL byte",
     [](const std::string &path, const UsersFile &f) {
       std::string bytes = f.bytes + std::string("\0tail\r\n", 7);
       WriteBytes(path, bytes);
       return bytes;
     }},
    {"bytes that are not Shift-JIS",
     [](const std::string &path, const UsersFile &f) {
       std::string bytes = f.bytes + "\xFF\xFE\x80\xE3\x81\x82\r\n";
       WriteBytes(path, bytes);
       return bytes;
     }},
    // Root reads it all the same: then the values are read and written back.
    {"no permission to read it",
     [](const std::string &path, const UsersFile &f) {
       WriteBytes(path, f.bytes);
       ::chmod(path.c_str(), 0);
       return f.bytes;
     }},
    // Unreadable for root too.
    {"a folder in its place",
     [](const std::string &path, const UsersFile &f) {
       fs::create_directory(path);
       WriteBytes(path + "/inside", f.bytes);
       return std::string();
     }},
    {"a link that points at nothing",
     [](const std::string &path, const UsersFile &) {
       fs::create_directory(path + ".dir");
       fs::create_symlink(path + ".dir/target", path);
       return std::string();
     }},
};

struct Case {
  const UsersFile *file;
  const Damage *damage;
};

void PrintTo(const Case &c, std::ostream *os) {
  *os << c.file->name << " with " << c.damage->name;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const UsersFile &f : Files)
    for (const Damage &d : Damages)
      cases.push_back({&f, &d});
  return cases;
}

class DamagedSettingsFile : public ::testing::TestWithParam<Case> {
protected:
  void SetUp() override {
    path = settings.File(GetParam().file->name);
    left = GetParam().damage->make(path, *GetParam().file);
  }
  void TearDown() override { ::chmod(path.c_str(), 0600); }

  // A run of the program: it starts, changes every file's content in one
  // window, and closes the window. Every question gets `answer`, or its
  // preselected choice when 0.
  void Run(int answer) {
    TScriptedAnswers answers(std::vector<int>(answer ? 16 : 0, answer));
    TScopedAnswerer scoped(answers);
    {
      TCoreForm core(settings.Path, "/nonexistent-desktop");
      int gone = 0;
      core.OnLastMainGone = [&] { ++gone; };
      core.LoadKakomiPairs();
      TMain *main = core.CreateTMain("");
      main->Activated(); // reads the memo and the templates
      core.Cnf().Width = 900;
      core.KakomiPairs().Pairs.insert(core.KakomiPairs().Pairs.begin(), "[ ]");
      core.Panel1->CmdNewGroup();
      main->Parts().Memo->MemoEdit->Edit().TypeText("typed");
      main->close();
      ASSERT_TRUE(WaitUntil([&] { return gone == 1; }));
    }
    asked = answers.Asked();
  }
  // The questions about the damaged file.
  std::vector<TSeamQuestion> QuestionsAboutIt() const {
    std::vector<TSeamQuestion> about;
    for (const TSeamQuestion &q : asked)
      if (!q.IsReport() && q.Text.find(path) != std::string::npos) about.push_back(q);
    return about;
  }
  // The copies of the user's file kept beside it.
  std::vector<std::string> KeptCopies() const {
    std::vector<std::string> kept;
    const std::string prefix = std::string(GetParam().file->name) + "-";
    for (const auto &e : fs::directory_iterator(settings.Path)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with(prefix) && name.ends_with(".broken")) kept.push_back(e.path().string());
    }
    return kept;
  }
  bool Readable() const { return ::access(path.c_str(), R_OK) == 0; }
  // The damage is still there, as the user left it.
  void ExpectUntouched() const {
    const std::string name = GetParam().damage->name;
    if (name == "a folder in its place") {
      EXPECT_TRUE(fs::is_directory(fs::symlink_status(path)));
      EXPECT_EQ(ReadBytes(path + "/inside"), GetParam().file->bytes);
    } else if (name == "a link that points at nothing") {
      EXPECT_TRUE(fs::is_symlink(path));
      EXPECT_EQ(fs::read_symlink(path), path + ".dir/target");
      EXPECT_FALSE(fs::exists(path + ".dir/target"));
    } else {
      ::chmod(path.c_str(), 0600);
      EXPECT_EQ(ReadBytes(path), left);
    }
  }

  TempDir settings;
  std::string path, left;
  std::vector<TSeamQuestion> asked;
};

TEST_P(DamagedSettingsFile, UnaskedItStaysAsTheUserLeftIt) {
  const bool readable = Readable(); // root reads a file without permissions
  Run(0);
  if (readable && std::string(GetParam().damage->name) == "no permission to read it") {
    ::chmod(path.c_str(), 0600);
    EXPECT_NE(ReadBytes(path).find(GetParam().file->value), std::string::npos) << ReadBytes(path);
    return;
  }
  ExpectUntouched();
  EXPECT_TRUE(KeptCopies().empty());
  // Asked once, and the preselected answer writes nothing.
  const std::vector<TSeamQuestion> about = QuestionsAboutIt();
  ASSERT_EQ(about.size(), 1u);
  EXPECT_EQ(about[0].DefaultIndex, 2);
}

TEST_P(DamagedSettingsFile, WithConsentTheUsersFileIsKeptBeforeTheNewOneIsWritten) {
  const bool readable = Readable();
  Run(1);
  const std::string name = GetParam().damage->name;
  if (name == "a link that points at nothing") {
    EXPECT_TRUE(fs::is_symlink(path)); // a link still, now to the file written
    EXPECT_TRUE(fs::is_regular_file(path + ".dir/target"));
    EXPECT_TRUE(KeptCopies().empty());
    return;
  }
  if (readable && name == "no permission to read it") { // read as usual: written back
    EXPECT_NE(ReadBytes(path).find(GetParam().file->value), std::string::npos) << ReadBytes(path);
    return;
  }
  const std::vector<std::string> kept = KeptCopies();
  ASSERT_EQ(kept.size(), 1u);
  if (name == "a folder in its place") {
    EXPECT_EQ(ReadBytes(kept[0] + "/inside"), GetParam().file->bytes);
  } else {
    ::chmod(kept[0].c_str(), 0600);
    EXPECT_EQ(ReadBytes(kept[0]), left);
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
  // The question named the copy.
  const std::vector<TSeamQuestion> about = QuestionsAboutIt();
  ASSERT_EQ(about.size(), 1u);
  EXPECT_NE(about[0].Text.find(kept[0]), std::string::npos) << about[0].Text;
}

INSTANTIATE_TEST_SUITE_P(EveryFileEveryDamage, DamagedSettingsFile,
                         ::testing::ValuesIn(AllCases()));

} // namespace
