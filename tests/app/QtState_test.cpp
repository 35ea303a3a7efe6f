/*
 * Tests that KeepQtStateBeside creates the folder it is given, makes the parent private and sends
 * Qt's own settings file to that parent. An empty string returned means success, other text is the
 * error.
 */
#include "app/QtState.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QSettings>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Qt's file dialog remembers its state in the program's own state folder,
// made private first, and nowhere among the user's settings.
TEST(QtState, TheFileDialogsStateGoesIntoTheProgramsStateFolder) {
  TempDir root;
  const std::string state = root.File("state/KM271954-jp,Torvel");
  ASSERT_EQ(KeepQtStateBeside(state + "/recovery"), "");
  struct stat st {};
  ASSERT_EQ(::stat(state.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_directory(state + "/recovery"));
  EXPECT_EQ(QSettings(QSettings::UserScope, "QtProject").fileName().toStdString(),
            state + "/QtProject.conf");
  {
    // The inner block destroys the dialog before the file is looked for, since Qt's dialog saves
    // its state on the way out.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    dialog.reject();
  }
  EXPECT_TRUE(fs::exists(state + "/QtProject.conf"));
}

TEST(QtState, AFolderThatCannotBeMadeIsSaid) {
  TempDir root;
  // A plain file where a parent folder is needed makes creating the folders below it fail, even
  // for root.
  WriteBytes(root.File("state"), "a file, not a folder");
  EXPECT_NE(KeepQtStateBeside(root.File("state/KM271954-jp,Torvel/recovery")), "");
  EXPECT_NE(KeepQtStateBeside(""), "");
}

} // namespace
