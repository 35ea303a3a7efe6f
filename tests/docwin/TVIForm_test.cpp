#include "docwin/TVIForm.h"

#include "FakeCore.h"
#include "docwin/ToolBar.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace {

// The folder without its trailing "/", as a program's folder is named.
QString Folder(const TempDir &dir) {
  return QString::fromStdString(dir.Path).chopped(1);
}

class AboutBox : public ::testing::Test {
protected:
  void SetUp() override {
    // OpenResult is read at each click, not when the lambda is made, so a test can turn success
    // into failure halfway through.
    Form.OpenUrl = [this](const QUrl &url) {
      Opened.push_back(url);
      return OpenResult;
    };
  }
  FakeCore Core;
  // Must stay below Core: members are built in declaration order, and the form takes a reference
  // to Core.
  TVIForm Form{Core};
  std::vector<QUrl> Opened;
  bool OpenResult = true;
};

TEST_F(AboutBox, IsABorderless320By240BoxOnTopWithBothVersions) {
  EXPECT_EQ(Form.size(), QSize(320, 240));
  EXPECT_TRUE(Form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(Form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(Form.windowTitle(), QString::fromUtf8("アプリケーション情報"));
  // The program's version is the project's, as --version says it.
  EXPECT_EQ(Form.findChild<QLabel *>("Versions")->text(),
            "ver." TORVEL_VERSION "\nZIvoVodu Ver1.28");
}

// The picture has as many pixels as the screen's scale wants, its name in
// the middle whatever the scale.
TEST(AboutPicture, IsDrawnAtTheScaleOfTheScreen) {
  FakeCore core;
  TVIForm form(core);
  const QLabel *picture = nullptr;
  for (const QLabel *label : form.findChildren<QLabel *>())
    if (!label->pixmap().isNull() && label->pixmap().deviceIndependentSize().width() == 300)
      picture = label;
  ASSERT_NE(picture, nullptr);
  const QPixmap pixmap = picture->pixmap();
  EXPECT_EQ(pixmap.size(), QSize(300, 90) * form.devicePixelRatioF());
  // The text's ink is centred: the left and right edges are plain gradient.
  const QImage image = pixmap.toImage();
  const int mid = image.height() / 2;
  EXPECT_EQ(image.pixel(1, mid), image.pixel(image.width() - 2, mid));
  bool ink = false;
  for (int x = 0; x < image.width(); ++x)
    ink = ink || qGray(image.pixel(x, mid)) < 150;
  EXPECT_TRUE(ink);
}

TEST_F(AboutBox, ButtonsOpenTheFixedPageAndTheProgramsReadme) {
  TempDir dir;
  WriteBytes(dir.File("Readme.txt"), "Torvel\n");
  Form.ProgramFolder = Folder(dir);
  Form.WebButton->click();
  Form.ReadmeButton->click();
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[0], QUrl(QString::fromLatin1(kWebPageUrl)));
  EXPECT_EQ(Opened[1], QUrl::fromLocalFile(QString::fromStdString(dir.File("Readme.txt"))));
  EXPECT_TRUE(Core.Told.empty());
  EXPECT_TRUE(Form.ReadmeForWindow().isEmpty());
  OpenResult = false; // no application could open the page: said, not silent
  Form.WebButton->click();
  ASSERT_EQ(Core.Told.size(), 1u);
}

// Without an application for it, Readme.txt waits for a Torvel window: the
// box closes, since no window opens while it is modal.
TEST_F(AboutBox, AReadmeNoApplicationOpensIsLeftForATorvelWindow) {
  TempDir dir;
  WriteBytes(dir.File("Readme.txt"), "Torvel\n");
  Form.ProgramFolder = Folder(dir);
  OpenResult = false;
  Form.show();
  Form.ReadmeButton->click();
  EXPECT_FALSE(Form.isVisible());
  EXPECT_EQ(Form.ReadmeForWindow(), QString::fromStdString(dir.File("Readme.txt")));
  EXPECT_TRUE(Core.Told.empty());
}

TEST_F(AboutBox, AMissingReadmeIsSaidAndNothingIsOpened) {
  TempDir dir;
  Form.ProgramFolder = Folder(dir);
  Form.ReadmeButton->click();
  EXPECT_TRUE(Opened.empty());
  EXPECT_TRUE(Form.ReadmeForWindow().isEmpty());
  ASSERT_EQ(Core.Told.size(), 1u);
  EXPECT_EQ(Core.Told[0], "\"" + dir.File("Readme.txt") + "\"を開けませんでした");
}

TEST_F(AboutBox, EnterAndEscapeCloseIt) {
  // Escape must also end in Accepted, unlike a plain QDialog, where it rejects. The second pass
  // shows the same form again after it was closed.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    Form.show();
    ASSERT_TRUE(Form.isVisible());
    QTest::keyClick(&Form, key);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), QDialog::Accepted);
  }
}

TEST_F(AboutBox, ShiftDoubleClickSaysThankYou) {
  // The double click without Shift goes first, to prove that the modifier is what brings the text.
  QTest::mouseDClick(&Form, Qt::LeftButton);
  EXPECT_TRUE(Core.Told.empty());
  QTest::mouseDClick(&Form, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Core.Told, std::vector<std::string>{"Torvelをご使用頂きありがとうございます"});
}

TEST(ReadmePath, BesideTheProgramElseInTheSharedDocumentation) {
  // Walks through three states: no readme, only the shared one, then both. With both present the
  // copy beside the program wins.
  TempDir dir;
  std::filesystem::create_directories(dir.File("bin"));
  std::filesystem::create_directories(dir.File("share/doc/torvel"));
  const QString bin = QString::fromStdString(dir.File("bin"));
  EXPECT_EQ(ReadmePath(bin), bin + "/Readme.txt"); // neither: the first place
  WriteBytes(dir.File("share/doc/torvel/Readme.txt"), "x");
  EXPECT_EQ(ReadmePath(bin), QString::fromStdString(dir.File("share/doc/torvel/Readme.txt")));
  WriteBytes(dir.File("bin/Readme.txt"), "x");
  EXPECT_EQ(ReadmePath(bin), bin + "/Readme.txt");
}

TEST(AboutButton, OpensTheBoxModallyOverItsWindow) {
  FakeCore core;
  TMain *main = core.NewWindow();
  QDialog *shown = nullptr;
  core.OnModal = [&](QDialog *form, TMain *owner) {
    shown = form;
    EXPECT_EQ(owner, main);
    EXPECT_EQ(form->parentWidget(), main);
    return int(QDialog::Accepted);
  };
  ASSERT_EQ(main->Parts().AboutBar->actions().size(), 1);
  main->Parts().AboutBar->findChild<QToolButton *>("ToolButton13")->click();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(core.Created.size(), 0u);
}

// The Readme.txt the box could not hand over opens in a new document window
// once the box is closed; a refused window is said.
TEST(AboutButton, OpensTheReadmeNoApplicationTookInANewWindow) {
  TempDir dir;
  const std::string readme = dir.File("Readme.txt");
  WriteBytes(readme, "Torvel\r\n");
  for (bool refuse : {false, true}) {
    FakeCore core;
    TMain *main = core.NewWindow();
    core.RefuseWindows = refuse;
    core.OnModal = [&](QDialog *form, TMain *) {
      auto *box = static_cast<TVIForm *>(form);
      box->ProgramFolder = Folder(dir);
      box->OpenUrl = [](const QUrl &) { return false; };
      box->ReadmeButton->click();
      EXPECT_TRUE(core.Created.empty()); // not while the box is up
      return box->result();
    };
    ShowAbout(*main);
    EXPECT_EQ(core.Created, std::vector<std::string>{readme});
    if (refuse)
      EXPECT_EQ(core.Told, std::vector<std::string>{"\"" + readme + "\"を開けませんでした"});
    else
      EXPECT_TRUE(core.Told.empty());
  }
}

} // namespace
