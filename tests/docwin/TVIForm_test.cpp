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

class AboutBox : public ::testing::Test {
protected:
  void SetUp() override {
    Form.OpenUrl = [this](const QUrl &url) {
      Opened.push_back(url);
      return OpenResult;
    };
  }
  FakeCore Core;
  TVIForm Form{Core};
  std::vector<QUrl> Opened;
  bool OpenResult = true;
};

TEST_F(AboutBox, IsABorderless320By240BoxOnTopWithBothVersions) {
  EXPECT_EQ(Form.size(), QSize(320, 240));
  EXPECT_TRUE(Form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(Form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(Form.windowTitle(), QString::fromUtf8("アプリケーション情報"));
  EXPECT_EQ(Form.findChild<QLabel *>("Versions")->text(), "ver.304\nZIvoVodu Ver1.28");
}

TEST_F(AboutBox, ButtonsOpenTheFixedPageAndTheProgramsReadme) {
  Form.WebButton->click();
  Form.ReadmeButton->click();
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[0], QUrl(QString::fromLatin1(kWebPageUrl)));
  EXPECT_TRUE(Opened[1].isLocalFile());
  EXPECT_TRUE(Opened[1].toLocalFile().endsWith("/Readme.txt"));
  EXPECT_TRUE(Core.Told.empty());
  OpenResult = false; // no application could open it: said, not silent
  Form.WebButton->click();
  ASSERT_EQ(Core.Told.size(), 1u);
}

TEST_F(AboutBox, EnterAndEscapeCloseIt) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    Form.show();
    ASSERT_TRUE(Form.isVisible());
    QTest::keyClick(&Form, key);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), QDialog::Accepted);
  }
}

TEST_F(AboutBox, ShiftDoubleClickSaysThankYou) {
  QTest::mouseDClick(&Form, Qt::LeftButton);
  EXPECT_TRUE(Core.Told.empty());
  QTest::mouseDClick(&Form, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(Core.Told, std::vector<std::string>{"Torvelをご使用頂きありがとうございます"});
}

TEST(ReadmePath, BesideTheProgramElseInTheSharedDocumentation) {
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
}

} // namespace
