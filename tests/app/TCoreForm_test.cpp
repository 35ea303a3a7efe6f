/*
 * Drives the core of the editor program through real windows, files and sockets and checks what
 * the user would find: titles, panels, stored settings, opened documents. The base fixture builds
 * a core over a temporary settings folder and sends its questions to scripted answers; the
 * fixtures derived from it run its SetUp first and then add a focused window, a listening socket
 * or a recovery folder. Windows and the server live on the test's thread, so a simulated launch
 * runs on a second thread while the test's thread serves events. Effects that arrive through the
 * event loop are waited for, not read at once.
 */
#include "app/TCoreForm.h"
#include "app/TTagList.h"
#include "model/DocJournal.h"
#include "model/RecoveryJournal.h"
#include "model/RecoveryStore.h"
#include "tests/support/EngineFiles.h"
#include "tests/support/QtWait.h"
#include "tests/support/TempFiles.h"

#include "app/HandOver.h"
#include "conf/SettingsFiles.h"
#include "docwin/FileCommands.h"
#include "docwin/KakomiKeys.h"
#include "docwin/MainMenus.h"
#include "docwin/SideBar.h"
#include "docwin/StatusPanels.h"
#include "docwin/TMain.h"
#include "docwin/TMainLoad.h"
#include "editor/SonEdit.h"
#include "editor/SonEditWrap.h"
#include "model/ColorTheme.h"
#include "model/KakomiHints.h"
#include "plat/FileIO.h"
#include "plat/Messages.h"
#include "plat/qt/InstanceChannel.h"
#include "plat/qt/QtClipboard.h"
#include "plat/qt/QtSurface.h"
#include "ui/DialogSeam.h"
#include "ui/DrawMenus.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs `work` on another thread (a launch's blocking side) and serves events
// here until it is done.
template <class F> auto ServeWhile(F work) {
  // The policy has to be given: with the default one the work may be deferred, and then the zero
  // wait below reports "deferred" and not "ready", so the loop would run into its time limit.
  auto future = std::async(std::launch::async, work);
  // A zero wait only polls the future and leaves its result in place. If the limit passes, the
  // failure is recorded and get() still blocks until the thread ends, with no events served from
  // then on.
  EXPECT_TRUE(WaitUntil(
      [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      15000));
  return future.get();
}

// Keeps the reports in the order they were raised and leaves out questions that want a choice. A
// test that must rule out questions as well looks at Asked() itself.
std::vector<std::string> ToldTexts(const TScriptedAnswers &answers) {
  std::vector<std::string> told;
  for (const TSeamQuestion &q : answers.Asked())
    if (q.IsReport()) told.push_back(q.Text);
  return told;
}

// The answerer is in place before SetUp makes the core, so a report raised while the settings are
// read already lands in `answers`. Members are destroyed in reverse order: the core goes first,
// while the answerer and both folders still exist.
struct CoreFixture : ::testing::Test {
  TempDir settings;
  TempDir files;
  TScriptedAnswers answers;
  TScopedAnswerer scoped{answers};
  std::unique_ptr<TCoreForm> core;
  // Counts the calls, so tests can tell "not yet" (0) from "once" (1). MakeCore does not reset it.
  int lastGone = 0;

  // Calling this again plays a restart of the program: the new core reads what the settings folder
  // holds by then. A test that writes part1 has to call it afterwards, as the core from SetUp was
  // made before that file existed. The new core is built before the assignment destroys the old
  // one.
  void MakeCore() {
    core = std::make_unique<TCoreForm>(settings.Path, "/nonexistent-desktop");
    core->OnLastMainGone = [this] { ++lastGone; };
  }
  void SetUp() override { MakeCore(); }
};

// A launch's clock that moves on only when the launch pauses; `onPause`
// runs on the launch's thread at each pause.
struct LaunchClock {
  // Changed on the launch's thread and read by the test after the launch's future has delivered
  // its result, which orders the two accesses, so a plain integer is enough.
  std::int64_t now = 0;
  std::function<void()> onPause;
  THandOverClock Clock() {
    // Both functions hold `this`, so the LaunchClock must stay in place for as long as a launch
    // uses the clock.
    return {[this] { return now; },
            [this](int ms) {
              // The time moves before the hook runs, so the hook sees the clock as it stands at
              // the end of the pause.
              now += ms;
              if (onPause) onPause();
            }};
  }
};

// A core that also listens for later launches.
struct ChannelFixture : CoreFixture {
  LaunchClock launchClock;
  TempDir run;
  // A member of the derived fixture, so it is destroyed before the core that serves it.
  plat::InstanceServer server;
  std::string socketPath;
  void SetUp() override {
    CoreFixture::SetUp();
    // The name is kept to one letter because the whole path has to fit the small fixed array of a
    // Unix socket address.
    socketPath = run.File("s");
    QString error;
    ASSERT_TRUE(server.Listen(QString::fromStdString(socketPath), &error)) << error.toStdString();
    core->ServeChannel(server);
  }
  // Plays one whole launch and returns its exit code: 0 when everything was handed over, 1 when
  // something was not. `err` receives what the launch wrote. Its pauses run on launchClock, so
  // waiting for a slot costs no real time.
  int HandOverNow(const std::vector<std::string> &texts, std::string *err = nullptr) {
    std::ostringstream out;
    int rc =
        ServeWhile([&] { return HandOver(texts, socketPath, 2000, out, launchClock.Clock()); });
    if (err) *err = out.str();
    return rc;
  }
  // Follows the order of MainList, which is how the tests check the order in which windows were
  // opened.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (TMain *m : core->MainList())
      titles.push_back(m->windowTitle().toStdString());
    return titles;
  }
};

// A launch on a plain socket, usable from any thread.
struct RawLaunch {
  // -1 stands for "no socket". The destructor closes the descriptor, so a copy of this object
  // would close the same number twice.
  int fd = -1;
  ~RawLaunch() { Close(); }
  // On failure the descriptor may stay open until Close or the destructor. A second Connect
  // without Close in between would lose the first descriptor.
  bool Connect(const std::string &path) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // snprintf cuts a path that is too long and still ends it with a zero byte, so such a path
    // shows up as a failed connect and not as a write past the array.
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    return fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
  }
  // Blocks until the complete reply is there, so the instance must be serving events on another
  // thread. -1 means a failed exchange: a short write, a closed connection or a reply that does
  // not decode. 0 is a real reply.
  int64_t Send(const plat::InstanceRequest &r) {
    std::string frame = plat::EncodeRequest(r);
    if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return -1;
    std::string reply(plat::ReplyFrameSize, '\0');
    std::size_t got = 0;
    // A stream socket may deliver the reply in pieces, so the loop gathers them up to the fixed
    // frame size. A read of 0 means the other end closed before the frame was complete.
    while (got < reply.size()) {
      ssize_t n = ::read(fd, reply.data() + got, reply.size() - got);
      if (n <= 0) return -1;
      got += static_cast<std::size_t>(n);
    }
    return plat::DecodeReply(reply).value_or(-1);
  }
  // Can be called repeatedly: the reset to -1 keeps the destructor from closing a number the
  // system may have given to another file since. Closing is also how a test ends a launch in the
  // instance's eyes.
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

} // namespace

// ---- creating document windows ----------------------------------------------

TEST_F(CoreFixture, NewWindowsCascadeAndTheEleventhStartsOver) {
  std::vector<QPoint> corners;
  for (int i = 0; i < 12; ++i) {
    TMain *m = core->CreateTMain("");
    ASSERT_NE(m, nullptr);
    corners.push_back(m->pos());
    EXPECT_EQ(m->size(), QSize(768, 480));
  }
  // Window i stands at 10 + 20 * (i % 10) in both directions: the tenth (i = 9) at 190, the
  // eleventh back at 10.
  EXPECT_EQ(corners[0], QPoint(10, 10));
  EXPECT_EQ(corners[1], QPoint(30, 30));
  EXPECT_EQ(corners[9], QPoint(190, 190));
  EXPECT_EQ(corners[10], QPoint(10, 10));
  EXPECT_EQ(corners[11], QPoint(30, 30));
  // The counter starts over with the positions: after twelve windows it holds 12 - 10 = 2, while
  // the list keeps all twelve.
  EXPECT_EQ(core->CascadeCount(), 2);
  EXPECT_EQ(core->MainList().size(), 12u);
}

TEST_F(CoreFixture, ANewWindowIsPresetFromTheSettingsFile) {
  fs::create_directory(files.File("work"));
  WriteBytes(settings.File("part1"), "[Window]\r\nWidth=500\r\nHeight=300\r\nDefVSideBar=0\r\n"
                                     "[Save]\r\nfdir=" +
                                         files.File("work") +
                                         "\r\n"
                                         "[Code]\r\nDefJCT=2\r\n[EdCodeit]\r\nDefRCT=3\r\n");
  MakeCore();
  TMain *m = core->CreateTMain("");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->size(), QSize(500, 300));
  EXPECT_TRUE(m->SideBar().isHidden());
  EXPECT_EQ(m->Document().JCode(), 2);
  EXPECT_EQ(m->Document().RCode(), 3);
  // The settings name the folder without a slash at its end; the document reports it with one.
  EXPECT_EQ(m->Document().Folder(), files.File("work/"));
  EXPECT_FALSE(m->FileCommands().FReuseWindow);
  EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(m->windowTitle(), "Torvel");
  EXPECT_EQ(m->StatusPanels().Text(4), QString::fromUtf8("挿入"));
}

TEST_F(CoreFixture, TheDefaultsShowTheSideBarAndMaximiseOnlyWhenAsked) {
  TMain *plain = core->CreateTMain("");
  EXPECT_FALSE(plain->SideBar().isHidden());
  EXPECT_FALSE(plain->isMaximized());
  // Changed in memory only: the next window takes it from the running core, with no file written
  // and no new core made.
  core->Cnf().Max_State = true;
  TMain *big = core->CreateTMain("");
  EXPECT_TRUE(big->windowState() & Qt::WindowMaximized);
}

TEST_F(CoreFixture, AFileNameLoadsAndHashOrNothingOpensAnEmptyDocument) {
  WriteBytes(files.File("a.txt"), "abc\r\n");
  TMain *loaded = core->CreateTMain(files.File("a.txt"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Document().FileName(), files.File("a.txt"));
  EXPECT_EQ(loaded->windowTitle().toStdString(), files.File("a.txt") + " on Torvel");
  // Both spellings of "no file" must give the same result: a document without a name, the bare
  // program title and no question.
  for (const char *none : {"#", ""}) {
    TMain *empty = core->CreateTMain(none);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Document().FileName(), "");
    EXPECT_EQ(empty->windowTitle(), "Torvel") << none;
  }
  EXPECT_TRUE(answers.Asked().empty());
}

TEST_F(CoreFixture, AFileThatCannotBeOpenedStillGivesAnEmptyWindow) {
  // A folder exists but cannot be read as a file, so it is reported and the window stays untitled.
  // A name that does not exist at all is handled differently, as the next test shows.
  const std::string folder = files.File("a-folder");
  fs::create_directory(folder);
  TMain *m = core->CreateTMain(folder);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->windowTitle(), "Torvel");
  EXPECT_EQ(ToldTexts(answers), (std::vector<std::string>{"\"" + folder + "\"が開けません"}));
}

// A file named on the command line that does not exist yet: an empty window
// titled with it, and its message strip says it is a new file.
TEST_F(CoreFixture, AMissingFileGivesAWindowOfThatNewFile) {
  const std::string file = files.File("new.txt");
  TMain *m = core->CreateTMain(file);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->windowTitle().toStdString(), file + " on Torvel");
  EXPECT_TRUE(ToldTexts(answers).empty());
  // The note uses the bare file name, while the window title carries the full path. It is a strip
  // in the window and not a box, so nothing reaches the answerer.
  const std::vector<PMesDt> notes = m->Parts().wfInfoCore1->Messages();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->Label->text().toStdString(),
            "\"new.txt\"は存在しないため、新しいファイルとして開きました（保存すると作られます）");
}

TEST_F(CoreFixture, ALoadThatFailsMidwayIsReportedAndTheWindowStillShows) {
  // Text valid both as EUC-JP and as Shift-JIS makes the load ask; the
  // question fails the way running out of memory would.
  WriteBytes(files.File("ambiguous.txt"), "\xB1\xB2\xB3\xB4");
  // Throws for a question but takes reports, so the failure raised by the question can still be
  // reported through the same answerer.
  struct FailingAnswerer : TDialogAnswerer {
    std::vector<std::string> told;
    int Answer(const TSeamQuestion &q) override {
      if (!q.IsReport()) throw std::runtime_error("out of memory");
      told.push_back(q.Text);
      return 1;
    }
  } failing;
  // Stands in for the fixture's answerer until the end of the test, so the report is looked for in
  // `failing` and not in `answers`.
  TScopedAnswerer scopedFailing(failing);
  TMain *m = nullptr;
  EXPECT_NO_THROW(m = core->CreateTMain(files.File("ambiguous.txt")));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isVisible()) << "a hidden window would keep the program from ending";
  EXPECT_EQ(core->MainList(), (std::vector<TMain *>{m}));
  EXPECT_EQ(failing.told, (std::vector<std::string>{"out of memory"}));
  EXPECT_EQ(core->FileEditor().GetText(), "") << "the file engine is emptied";
}

TEST_F(CoreFixture, WhileAModalDialogIsUpNoWindowIsMadeAndTheOwnerIsFocused) {
  TMain *owner = core->CreateTMain("");
  QDialog dialog(owner);
  // Starts as a window and not as null: the null found afterwards then proves that the callback
  // ran and that CreateTMain refused.
  TMain *during = owner;
  std::size_t windowsDuring = 0;
  // Queued before the dialog's loop starts, so it runs inside that loop, while the owner is
  // marked.
  QTimer::singleShot(0, &dialog, [&] {
    EXPECT_EQ(core->ModalOwner(), owner);
    during = core->CreateTMain("#");
    windowsDuring = core->MainList().size();
    dialog.accept();
  });
  EXPECT_EQ(core->ShowModalFor(&dialog, owner), QDialog::Accepted);
  EXPECT_EQ(during, nullptr);
  EXPECT_EQ(windowsDuring, 1u);
  EXPECT_EQ(core->ModalOwner(), nullptr);
  // The refusal ends with the dialog: the same core makes windows again.
  EXPECT_NE(core->CreateTMain(""), nullptr);
}

TEST_F(CoreFixture, ANestedModalDialogLeavesTheOuterOwnerMarked) {
  TMain *a = core->CreateTMain("");
  TMain *b = core->CreateTMain("");
  QDialog outer(a), inner(b);
  TMain *afterInner = nullptr;
  QTimer::singleShot(0, &outer, [&] {
    // Queued before the inner loop starts, since the call that shows the inner dialog does not
    // return until the dialog is closed.
    QTimer::singleShot(0, &inner, [&] { inner.reject(); });
    core->ShowModalFor(&inner, b);
    // Ending the inner dialog must bring back the mark of the outer one. Were the mark simply
    // cleared, a window could be made while the outer dialog is still up.
    afterInner = core->ModalOwner();
    outer.reject();
  });
  EXPECT_EQ(core->ShowModalFor(&outer, a), QDialog::Rejected);
  EXPECT_EQ(afterInner, a);
  EXPECT_EQ(core->ModalOwner(), nullptr);
}

// A question goes over the window it concerns while one is named, else over
// the active window; a hidden window is passed over.
TEST_F(CoreFixture, QuestionsGoOverTheWindowTheyConcern) {
  TMain *a = core->CreateTMain("");
  TMain *b = core->CreateTMain("");
  b->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(b));
  EXPECT_EQ(core->AskingWindow(), b);
  {
    TAskingWindow asking(*core, a);
    EXPECT_EQ(core->AskingWindow(), a);
    {
      // The hidden window gives way to the active window b and not to a, which the enclosing scope
      // names. Leaving this scope makes a the asking window again.
      TAskingWindow hidden(*core, core.get()); // the core window is never shown
      EXPECT_EQ(core->AskingWindow(), b);
    }
    EXPECT_EQ(core->AskingWindow(), a);
  }
  EXPECT_EQ(core->AskingWindow(), b);
}

TEST_F(CoreFixture, ActivationAndClosingTrackActiveMainAndCurrentForm) {
  TMain *a = core->CreateTMain("");
  TMain *b = core->CreateTMain("");
  // Called directly, so these steps do not depend on when the desktop activates a window.
  core->MainActivated(a);
  EXPECT_EQ(core->ActiveMain(), a);
  EXPECT_EQ(core->CurrentForm(), a);
  core->MainActivated(b);
  EXPECT_EQ(core->ActiveMain(), b);
  // Closing clears ActiveMain at once, but CurrentForm keeps pointing at the window until it is
  // destroyed. Code that runs in between may still find b there.
  core->MainClosed(b);
  EXPECT_EQ(core->ActiveMain(), nullptr);
  EXPECT_EQ(core->CurrentForm(), b);
  // Destruction is what clears CurrentForm and takes the window off the list.
  delete b;
  EXPECT_EQ(core->CurrentForm(), nullptr);
  EXPECT_EQ(core->MainList(), (std::vector<TMain *>{a}));
}

// ---- hints -------------------------------------------------------------------

struct HintFixture : CoreFixture {
  TMain *main = nullptr;
  void SetUp() override {
    CoreFixture::SetUp();
    main = core->CreateTMain("");
    main->activateWindow();
    // Hints are shown only while ActiveMain is also the active window, and an empty hint depends
    // on where the focus is. Both are awaited here, or the tests would race with the desktop.
    ASSERT_TRUE(WaitUntil([&] { return main->isActiveWindow() && core->ActiveMain() == main; }));
    ASSERT_TRUE(WaitUntil([&] { return main->MainEdit->hasFocus(); }));
  }
  void Clipboard(const std::string &sjis) { ASSERT_TRUE(plat::QtClipboard().WriteText(sjis)); }
  // Selects the first `n` bytes of the one-line document `text`.
  void Select(const std::string &text, int n) {
    main->Edit().SetText(text);
    main->Edit().SetSelection(0, 0, n, 0);
  }
};

TEST_F(HintFixture, TheClipboardAndTheSelectionAreQuotedIntoTheActiveWindowsPanel) {
  // The literal is split because c is a hex digit: written in one piece, \xa0c would be read as a
  // single escape.
  Clipboard("\x82\xa0"
            "clip"); // あclip
  // $ST stands for the selection and $CT for the clipboard, each put between 「 and 」. The part
  // before the first bar is dropped and later bars stay, so "コピー|A|B" gives "A|B". A text without
  // a bar is kept whole.
  Select("sel rest", 3);
  EXPECT_EQ(core->SubstituteHint("コピー|$STをコピーします|$CTを貼り付けます"),
            "「sel」をコピーします|「あclip」を貼り付けます");
  EXPECT_EQ(core->Hint(), "「sel」をコピーします|「あclip」を貼り付けます");
  EXPECT_EQ(main->StatusPanels().Text(1),
            QString::fromUtf8("「sel」をコピーします|「あclip」を貼り付けます"));
}

TEST_F(HintFixture, TextsOutsideOneToSixtyNineBytesAreLeftOut) {
  Clipboard(std::string(70, 'c'));
  // The line is longer than both lengths tried, so 69 and 70 are partial selections on either side
  // of the limit. What is over the limit disappears together with its quotation marks and is not
  // shortened.
  Select(std::string(80, 's'), 69);
  EXPECT_EQ(core->SubstituteHint("[$CT][$ST]"), "[][「" + std::string(69, 's') + "」]");
  Select(std::string(80, 's'), 70);
  EXPECT_EQ(core->SubstituteHint("[$CT][$ST]"), "[][]");
  main->Edit().SelectAll();
  EXPECT_EQ(core->SubstituteHint("[$ST]"), "[]");
}

TEST_F(HintFixture, AnEmptyResultShowsTheEnclosureHintWhileTheEditorHasTheFocus) {
  // A known text is put there first, so the check afterwards proves that the panel was really
  // written.
  main->StatusPanels().ShowHint("old");
  EXPECT_EQ(core->SubstituteHint(""), "");
  EXPECT_EQ(main->StatusPanels().Text(1), QString::fromUtf8(ShiftHintText));

  // The menu bar takes the focus while it is worked from the keyboard; the
  // editor is still the window's control then.
  main->Menus().Bar()->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return main->Menus().Bar()->hasFocus(); }));
  main->StatusPanels().ShowHint("old");
  core->SubstituteHint("");
  EXPECT_EQ(main->StatusPanels().Text(1), QString::fromUtf8(ShiftHintText));

  auto *field = new QLineEdit(&main->SideBar());
  field->show();
  field->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return field->hasFocus(); }));
  // Nothing follows the bar, so this result is empty too. With the focus in a field of the side
  // bar the panel is emptied and the enclosure hint, which is about the editor, is not shown.
  core->SubstituteHint("新規|");
  EXPECT_EQ(main->StatusPanels().Text(1), "");
}

TEST_F(HintFixture, AHintIsShownOnlyWhileActiveMainIsTheActiveWindow) {
  Select("abc", 3);
  main->StatusPanels().ShowHint("old");
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(WaitUntil([&] { return !main->isActiveWindow(); }));
  main->StatusPanels().ShowHint("old"); // deactivation empties the panel
  // The substitution still works, because ActiveMain is still this window; only the display is
  // held back.
  EXPECT_EQ(core->SubstituteHint("$ST"), "「abc」");
  EXPECT_EQ(main->StatusPanels().Text(1), "old");

  // Without ActiveMain there is no selection to quote, and no panel.
  core->MainClosed(main);
  // The window still exists with "abc" selected. It is the cleared ActiveMain that leaves nothing
  // to quote.
  EXPECT_EQ(core->SubstituteHint("[$ST]"), "[]");
  EXPECT_EQ(main->StatusPanels().Text(1), "old");
}

TEST_F(HintFixture, HoveringAMenuItemShowsItsSubstitutedHint) {
  QAction *save = nullptr;
  for (QAction *a : main->findChildren<QAction *>())
    if (a->text() == QString::fromUtf8("上書き保存(&S)")) save = a;
  ASSERT_NE(save, nullptr);
  // Raises the action's hovered signal directly, so no menu has to be opened. The hint then takes
  // the same way through the core as the ones above.
  save->hover();
  EXPECT_EQ(main->StatusPanels().Text(1), QString::fromUtf8("作った文書を保存します"));
}

// ---- the colour theme at the start --------------------------------------------

// The first start follows the desktop: dark when it prefers dark windows.
// The theme is saved with the settings, and later starts keep it whatever the
// desktop says, also the standard one chosen in the dialog.
TEST_F(CoreFixture, TheFirstStartTakesTheDesktopsDarkAndLaterStartsKeepTheChoice) {
  int asked = 0;
  const auto prefersDark = [&](bool dark) {
    // `dark` is captured by value because the returned function outlives the parameter. `asked` is
    // captured by reference, so all starts share one count.
    return [&asked, dark] {
      ++asked;
      return dark;
    };
  };
  ASSERT_EQ(core->Cnf().ColorTheme, -1) << "nothing chosen before the first start";
  core->StartLooks(prefersDark(true));
  EXPECT_EQ(core->Cnf().ColorTheme, kDarkTheme);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window),
            plat::ToQColor(ColorThemes()[kDarkTheme].Chrome.Window));
  // Without this the next core would read no theme, stand at -1 again and ask the desktop a second
  // time.
  core->SaveSettings();

  MakeCore();
  core->StartLooks(prefersDark(false));
  EXPECT_EQ(core->Cnf().ColorTheme, kDarkTheme);
  EXPECT_EQ(asked, 1) << "only the first start asks the desktop";

  // The standard theme is a choice of its own and differs from -1. Were the two stored alike, the
  // last start would take the desktop's dark.
  core->Cnf().ColorTheme = kStandardTheme; // as the settings dialog reads it back
  core->SaveSettings();
  MakeCore();
  core->StartLooks(prefersDark(true));
  EXPECT_EQ(core->Cnf().ColorTheme, kStandardTheme);
  // The palette belongs to the application and outlives each core, so the dark colours of the
  // starts before would still be there if this start did not set them back.
  EXPECT_NE(QApplication::palette().color(QPalette::Window),
            plat::ToQColor(ColorThemes()[kDarkTheme].Chrome.Window))
      << "the desktop's own palette is back";
}

// ---- the enclosure pick list -------------------------------------------------

struct PickFixture : HintFixture {
  // The editor's text is compared as Shift-JIS bytes, in which each of these marks takes two
  // bytes.
  const std::string kKagiAbc = "\x81\x75"
                               "abc\x81\x76"; // 「abc」
  const std::string kNijuAbc = "\x81\x77"
                               "abc\x81\x78"; // 『abc』
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
  // Shift carries its own modifier on the release as well as on the press.
  void Key(QWidget *to, QEvent::Type type, Qt::Key key) {
    QKeyEvent event(type, key, key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
  }
  // Shift, release, Shift, release in the editor; `whileOpen` runs from the
  // list's modal loop (or, when none opens, from the event loop), and
  // whatever it leaves open is closed.
  void DoubleShift(const std::function<void()> &whileOpen) {
    // The taps follow each other without a pause, which keeps them inside the default interval. An
    // interval of 0 turns the gesture off, as a test below checks.
    for (int tap = 0; tap < 2; ++tap) {
      Key(main->MainEdit, QEvent::KeyPress, Qt::Key_Shift);
      Key(main->MainEdit, QEvent::KeyRelease, Qt::Key_Shift);
    }
    // Queued after the opening, which the last release queued.
    bool ran = false;
    QTimer::singleShot(0, core.get(), [&] {
      whileOpen();
      // A list left open would keep its modal loop running inside the wait below, and that wait
      // could not return.
      core->TagList()->CloseList();
      ran = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return ran && !core->TagList()->isVisible(); }));
  }
};

TEST_F(PickFixture, ADoubleShiftOpensTheListBelowTheCaretAndEnterEncloses) {
  main->Edit().SetText("abc");
  main->Edit().SelectAll();
  bool opened = false;
  DoubleShift([&] {
    TTagList *list = core->TagList();
    opened = list->isVisible();
    EXPECT_EQ(list->frameGeometry().topLeft(), main->GetZahyo());
    EXPECT_EQ(main->StatusPanels().Text(1), QString::fromUtf8(KakomiPickHint));
    EXPECT_EQ(core->ModalOwner(), main) << "no window opens meanwhile";
    // The first pair is already put around the text while the list is open, as a preview. Enter
    // confirms it, so the text is the same before and after the key.
    EXPECT_EQ(main->Edit().GetText(), kKagiAbc);
    QTest::keyClick(list->List, Qt::Key_Return);
  });
  EXPECT_TRUE(opened);
  EXPECT_EQ(main->Edit().GetText(), kKagiAbc);
  EXPECT_EQ(main->StatusPanels().Text(1), QString::fromUtf8(ShiftHintText));
  EXPECT_EQ(core->CurrentForm(), main);
  // The list counts as a modal dialog of this window, so the mark has to be gone once it closes;
  // otherwise no further window could be made.
  EXPECT_EQ(core->ModalOwner(), nullptr);
  main->Edit().Undo();
  EXPECT_EQ(main->Edit().GetText(), "abc") << "one step back to the selected text";
}

TEST_F(PickFixture, TheListOpensJustBelowTheCaretsRow) {
  main->Edit().SetText("a\r\nb");
  const QPoint first = main->GetZahyo();
  // One row down and one character in from the start of the text, so the point must move by
  // exactly one line pitch vertically and by some width to the right.
  main->Edit().MoveCaretTo(1, 1, 0);
  const QPoint second = main->GetZahyo();
  EXPECT_EQ(second.y() - first.y(), main->Edit().LinePitch());
  EXPECT_GT(second.x(), first.x());
  const QPoint caretTop =
      main->MainEdit->viewport()->mapToGlobal(QPoint(main->Edit().CaretX(), main->Edit().CaretY()));
  EXPECT_EQ(second, caretTop + QPoint(0, main->Edit().LinePitch()));
}

TEST_F(PickFixture, AnotherDocumentWindowBecomingActiveCancelsTheChoice) {
  TMain *other = core->CreateTMain("");
  main->Edit().SetText("abc");
  main->Edit().SelectAll();
  bool stayedForItsOwner = false, closedForAnother = false;
  DoubleShift([&] {
    // Activation of the list's own window is not a reason to cancel; only another document
    // window's is. Both are tried on the same open list.
    core->MainActivated(main);
    stayedForItsOwner = core->TagList()->isVisible();
    core->MainActivated(other);
    closedForAnother = !core->TagList()->isVisible();
  });
  EXPECT_TRUE(stayedForItsOwner);
  EXPECT_TRUE(closedForAnother);
  EXPECT_EQ(main->Edit().GetText(), "abc");
  // Taking back the preview must restore the modified state as well as the text, or closing the
  // window would ask about a change nobody made.
  EXPECT_FALSE(main->Edit().Modified());
  EXPECT_EQ(main->StatusPanels().Text(2), "") << "the cancelled preview left no change behind";
}

TEST_F(PickFixture, AnEmptyListOrAnIntervalOfZeroOpensNothing) {
  main->Edit().SetText("abc");
  core->KakomiPairs().Pairs.clear();
  main->StatusPanels().ShowHint("before");
  // Tells three outcomes apart: 0 means the callback did not run, 1 that it ran with no list open,
  // 10 that a list was open.
  int ran = 0;
  DoubleShift([&] { ran += core->TagList()->isVisible() ? 10 : 1; });
  EXPECT_EQ(ran, 1) << "no list opened";
  EXPECT_EQ(main->StatusPanels().Text(1), "before");
  EXPECT_EQ(main->Edit().GetText(), "abc");

  // The pairs are put back first, so that the interval alone can be what stops the second try.
  core->KakomiPairs().Pairs = TKakomiPairs::DefaultPairs();
  core->Cnf().KakomiInterval = 0;
  bool opened = false;
  DoubleShift([&] { opened = core->TagList()->isVisible(); });
  EXPECT_FALSE(opened);
}

// The list reads like the text it opens over: black on white in the
// standard theme, the dark editor's light text on its dark ground in ダーク.
TEST_F(PickFixture, TheListTakesTheEditorsColoursOfTheTheme) {
  main->Edit().SetText("abc");
  for (int theme : {kDarkTheme, kStandardTheme}) {
    // Only the setting changes, with no restart and no StartLooks: the list has to take its
    // colours at each opening. The dark theme comes first, so the second round also shows that its
    // colours do not stay behind.
    core->Cnf().ColorTheme = theme;
    const TEditorColors &colors = ColorThemes()[theme].Main;
    QColor base, text;
    DoubleShift([&] {
      const QPalette &p = core->TagList()->List->palette();
      base = p.color(QPalette::Base);
      text = p.color(QPalette::Text);
    });
    EXPECT_EQ(base, plat::ToQColor(colors.Back)) << ColorThemes()[theme].Name;
    EXPECT_EQ(text, plat::ToQColor(colors.Text)) << ColorThemes()[theme].Name;
  }
}

TEST_F(PickFixture, TheLearnedOrderReachesPart3WhenTheWindowCloses) {
  main->Edit().SetText("abc");
  main->Edit().SelectAll();
  DoubleShift([&] {
    // One step down goes from the first pair to the second, and the preview follows the selection.
    QTest::keyClick(core->TagList()->List, Qt::Key_Down);
    QTest::keyClick(core->TagList()->List, Qt::Key_Return);
  });
  EXPECT_EQ(main->Edit().GetText(), kNijuAbc);
  // The chosen pair moves to the front, and the former first one becomes the second.
  EXPECT_EQ(core->KakomiPairs().Pairs.front(), "\x81\x77 \x81\x78");
  answers.Push(2); // close without saving the document
  main->close();
  ASSERT_TRUE(WaitUntil([&] { return lastGone == 1; }));
  std::string part3 = ReadBytes(settings.File("part3"));
  // Each entry is two marks of two bytes, a space and a line break, 7 bytes in all, so the first
  // two entries are the first 14 bytes of the file.
  EXPECT_EQ(part3.substr(0, 14), "\x81\x77 \x81\x78\r\n\x81\x75 \x81\x76\r\n");
}

TEST_F(CoreFixture, TheProgramEndsWhenTheLastDocumentWindowIsGone) {
  TMain *a = core->CreateTMain("");
  TMain *b = core->CreateTMain("");
  delete a;
  // Lets a queued notice arrive, so the 0 below means that none was sent and not that it is still
  // on its way.
  QCoreApplication::processEvents();
  EXPECT_EQ(lastGone, 0);
  b->close();
  ASSERT_TRUE(WaitUntil([&] { return lastGone == 1; }));
  EXPECT_TRUE(core->MainList().empty());
}

// ---- settings ---------------------------------------------------------------

TEST_F(CoreFixture, ClosingAWindowWritesTheSettingsAndThePairs) {
  TMain *m = core->CreateTMain("");
  core->Cnf().Column = 120;
  m->close();
  ASSERT_TRUE(WaitUntil([&] { return lastGone == 1; }));
  std::string part1 = ReadBytes(settings.File("part1"));
  EXPECT_NE(part1.find("[Version]\r\nVersion=304\r\n"), std::string::npos) << part1;
  EXPECT_NE(part1.find("Column=120\r\n"), std::string::npos) << part1;
  EXPECT_NE(part1.find("[EdCodeit]\r\nDefRCT=1\r\n"), std::string::npos) << part1;
  std::string part3 = ReadBytes(settings.File("part3"));
  std::string expected;
  // The pairs are written in full even when nobody changed them, one per line and in list order.
  for (const std::string &entry : TKakomiPairs::DefaultPairs())
    expected += entry + "\r\n";
  EXPECT_EQ(part3, expected);
}

TEST_F(CoreFixture, UninstallingClosesWithoutSaving) {
  TMain *m = core->CreateTMain("");
  // The settings folder starts out empty, so the missing files afterwards show that closing wrote
  // nothing.
  core->SetUninstalling(true);
  m->close();
  ASSERT_TRUE(WaitUntil([&] { return lastGone == 1; }));
  EXPECT_FALSE(fs::exists(settings.File("part1")));
  EXPECT_FALSE(fs::exists(settings.File("part3")));
}

TEST_F(CoreFixture, ThePairsFileIsReadWhenThePickListIsMade) {
  WriteBytes(settings.File("part3"), "<b> </b>\r\n( )\r\n");
  // The file was written after the core was made and changes nothing by itself; the pairs come in
  // with LoadKakomiPairs and need no new core.
  EXPECT_EQ(core->KakomiPairs().Pairs, TKakomiPairs::DefaultPairs());
  core->LoadKakomiPairs();
  EXPECT_EQ(core->KakomiPairs().Pairs, (std::vector<std::string>{"<b> </b>", "( )"}));
  core->KakomiPairs().Pairs.insert(core->KakomiPairs().Pairs.begin(), "[ ]");
  core->SaveSettings();
  EXPECT_EQ(ReadBytes(settings.File("part3")), "[ ]\r\n<b> </b>\r\n( )\r\n");
}

TEST_F(CoreFixture, ADamagedSettingsFileIsReportedAndTheDefaultsStay) {
  // The length is given because the text ends in zero bytes, at which a plain literal would stop:
  // 10 bytes of section line, 9 of "Width=500" and 3 zeros make 22.
  WriteBytes(settings.File("part1"), std::string("[Window]\r\nWidth=500\0\0\0", 22));
  MakeCore();
  // The whole set is compared: nothing of a damaged file is taken over, not even the width that
  // could still be read.
  EXPECT_EQ(core->Cnf(), DefaultTvlCnf("/nonexistent-desktop"));
  std::vector<std::string> told = ToldTexts(answers);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("part1"), std::string::npos) << told[0];
  EXPECT_NE(core->CreateTMain(""), nullptr);
}

TEST_F(CoreFixture, ASettingsFileThatCannotBeWrittenIsReported) {
  // The fault applies to the process and not to this core, so it is lifted right after the save,
  // before anything else writes a file.
  plat::SetWriteFaultForTesting([](size_t) { return ENOSPC; }); // the disk is full
  core->SaveSettings();
  plat::SetWriteFaultForTesting({});
  EXPECT_FALSE(fs::exists(settings.File("part1")));
  std::vector<std::string> told = ToldTexts(answers);
  // Two reports, because a failure on part1 must not keep part3 from being tried.
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[0].find("part1"), std::string::npos) << told[0];
  EXPECT_NE(told[1].find("part3"), std::string::npos) << told[1];
}

TEST_F(CoreFixture, TheFileEngineReadsAndWritesWithoutAScreen) {
  WriteBytes(files.File("in.txt"), "one\ntwo\n");
  ZIvoVodu &e = core->FileEditor();
  ASSERT_TRUE(LoadEngineFromFile(e, files.File("in.txt")));
  // The file's bare line feeds are held as CR LF in the engine.
  EXPECT_EQ(e.GetText(), "one\r\ntwo\r\n");
  e.SetText("x\r\ny");
  ASSERT_TRUE(SaveEngineToFile(e, files.File("out.txt")));
  // The last line has no line break in the engine, and saving does not add one.
  EXPECT_EQ(ReadBytes(files.File("out.txt")), "x\r\ny");
}

// ---- requests of later launches ----------------------------------------------

TEST_F(ChannelFixture, HandedOverFilesOpenInTheirOrder) {
  for (const char *name : {"1.txt", "2.txt", "3.txt"})
    WriteBytes(files.File(name), name);
  // This untitled window must stay as it is: each file handed over gets a window of its own, which
  // makes 1 + 3 = 4.
  core->CreateTMain("");
  EXPECT_EQ(HandOverNow({files.File("1.txt"), files.File("2.txt"), files.File("3.txt")}), 0);
  ASSERT_TRUE(WaitUntil([&] { return core->MainList().size() == 4; }));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Torvel", files.File("1.txt") + " on Torvel",
                                                files.File("2.txt") + " on Torvel",
                                                files.File("3.txt") + " on Torvel"}));
  // Slots are numbered from 1, as the reply to a begin request shows. A slot left busy here would
  // be missing for later launches.
  for (int slot = 1; slot <= TRequestSlots::SlotCount; ++slot)
    EXPECT_FALSE(core->RequestSlots().Busy(slot));
}

TEST_F(ChannelFixture, AHandedOverFileOpensOnceItsLaunchHasEnded) {
  // Opening a large file takes seconds; the launch must not wait for it.
  RawLaunch launch;
  std::vector<int64_t> results = ServeWhile([&] {
    std::vector<int64_t> got;
    // An empty result fails the comparison below, so a failed connect cannot pass unnoticed.
    if (!launch.Connect(socketPath)) return got;
    const int64_t slot = launch.Send({WM_REQUEST_BEGIN, '#', 0});
    got.push_back(slot);
    got.push_back(launch.Send({WM_REQUEST_COMMAND, slot, RequestOpen}));
    got.push_back(launch.Send({WM_REQUEST_COMMAND, slot, RequestRelease}));
    return got;
  });
  // The begin request is answered with the slot number, here the first one. The 0 of the commands
  // does not tell success from refusal, as refused commands also get 0; the window list shows what
  // happened.
  EXPECT_EQ(results, (std::vector<int64_t>{1, 0, 0}));
  QCoreApplication::processEvents();
  EXPECT_TRUE(core->MainList().empty()); // still connected: it may have more to send
  launch.Close();
  ASSERT_TRUE(WaitUntil([&] { return core->MainList().size() == 1; }));
}

TEST_F(ChannelFixture, HashAloneOpensOneEmptyWindow) {
  // A launch without file names still has to send something, or no window would open at all.
  EXPECT_EQ(HandOverNow(HandOverTexts({}, "/")), 0);
  ASSERT_TRUE(WaitUntil([&] { return core->MainList().size() == 1; }));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Torvel"}));
}

TEST_F(ChannelFixture, TheLaunchIsAnsweredBeforeAQuestionOfTheNewWindowWaitsForTheUser) {
  // A binary file makes the new window warn while loading. The warning's
  // answerer keeps the question open until the launch has ended; if the
  // launch were waiting for the window, it would never end.
  WriteBytes(files.File("bin.dat"), std::string("\x00\x01\x02\x03 binary", 11));
  struct WaitingAnswerer : TDialogAnswerer {
    // Filled in only once the launch has started. Until then the null keeps the answerer waiting.
    std::future<int> *launch = nullptr;
    bool launchEndedFirst = false;
    int Answer(const TSeamQuestion &) override {
      // The wait serves events from within the answer. The launch's remaining requests are
      // therefore still handled while the question is open, and the launch can end.
      launchEndedFirst = WaitUntil([&] {
        return launch && launch->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      });
      return 1;
    }
  } waiting;
  TScopedAnswerer scopedWaiting(waiting);
  std::ostringstream err;
  std::string path = files.File("bin.dat");
  // Started by hand and not through ServeWhile, because the answerer has to watch this very
  // future.
  std::future<int> launch =
      std::async(std::launch::async, [&] { return HandOver({path}, socketPath, 2000, err); });
  // Set before the first event is served, and so before the window can ask anything.
  waiting.launch = &launch;
  ASSERT_TRUE(WaitUntil([&] { return core->MainList().size() == 1; }, 15000));
  EXPECT_TRUE(waiting.launchEndedFirst);
  EXPECT_EQ(launch.get(), 0) << err.str();
}

// A launch while a modal dialog is up ends at once; its file opens only once
// the dialog has closed, after the files handed over before it.
TEST_F(ChannelFixture, ALaunchDuringAModalDialogOpensItsFileWhenTheDialogCloses) {
  TMain *owner = core->CreateTMain("");
  QDialog dialog(owner);
  const std::string during = files.File("during.txt");
  WriteBytes(during, "x");
  int rc = -1;
  std::size_t windowsDuring = 0;
  QTimer::singleShot(0, &dialog, [&] {
    // The whole launch runs inside the dialog's loop, so an exit code of 0 shows that it did not
    // have to wait for the dialog.
    rc = HandOverNow({during, "#"});
    // The opens come from the queue, inside this dialog's loop, and wait.
    EXPECT_TRUE(WaitUntil([&] { return core->ModalGate().Waiting().size() == 2; }));
    windowsDuring = core->MainList().size();
    dialog.accept();
  });
  core->ShowModalFor(&dialog, owner);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(windowsDuring, 1u);
  ASSERT_TRUE(WaitUntil([&] { return core->MainList().size() == 3; }));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Torvel", during + " on Torvel", "Torvel"}));
}

// Four launches that took a slot each and stalled.
struct BusySlotsFixture : ChannelFixture {
  // The braces choose the size constructor, since an int does not convert to a RawLaunch. The four
  // elements are made in place and not copied.
  std::vector<RawLaunch> holders{4};
  void SetUp() override {
    ChannelFixture::SetUp();
    // One worker thread connects them one after the other, so the slots are given out in the order
    // 1 to 4. The connections stay open after it ends and keep the slots taken.
    std::vector<int64_t> taken = ServeWhile([&] {
      std::vector<int64_t> got;
      for (RawLaunch &h : holders)
        got.push_back(h.Connect(socketPath) ? h.Send({WM_REQUEST_BEGIN, '/', 0}) : -1);
      return got;
    });
    ASSERT_EQ(taken, (std::vector<int64_t>{1, 2, 3, 4}));
  }
};

TEST_F(BusySlotsFixture, AFifthSenderWaitsItsTimeThenIsRefusedAndAGoneSenderFreesItsSlot) {
  std::string err;
  EXPECT_EQ(HandOverNow({"#"}, &err), 1);
  // The time passes on the scripted clock alone, so the test does not really wait that long.
  EXPECT_GE(launchClock.now, HandOverSlotWaitMs);
  EXPECT_NE(err.find("refused"), std::string::npos) << err;
  ASSERT_TRUE(WaitUntil([&] { return !ToldTexts(answers).empty(); }));
  EXPECT_EQ(ToldTexts(answers),
            (std::vector<std::string>{"Interprocエラー：他のプロセスと通信できません"}));
  EXPECT_TRUE(core->MainList().empty());

  // Slots count from 1 and the vector from 0, so index 2 holds slot 3. No release was sent: the
  // closed connection alone has to free the slot.
  holders[2].Close(); // that launch crashed
  // The instance notices the closed connection only while it serves events. Launching before that
  // could find every slot still busy.
  ASSERT_TRUE(WaitUntil([&] { return !core->RequestSlots().Busy(3); }));
  EXPECT_EQ(HandOverNow({"#"}), 0);
  ASSERT_TRUE(WaitUntil([&] { return core->MainList().size() == 1; }));
}

TEST_F(BusySlotsFixture, ALaunchThatFindsEverySlotBusyWaitsAndTakesTheFirstOneFreed) {
  std::atomic<int> gone{0};
  // The capture copies the old handler before the new one replaces it. The old one has to run
  // first, because it frees the slot; counting before that would let the launch retry too early.
  server.OnGone = [&, served = server.OnGone](plat::InstanceServer::Connection c) {
    served(c);
    ++gone;
    gone.notify_all();
  };
  int pauses = 0;
  launchClock.onPause = [&] {
    // The first two pauses change nothing, so the launch has to find every slot busy again and
    // keep trying.
    if (++pauses != 3) return;
    holders[1].Close(); // that launch handed its file over and ended
    // Blocks the launch's thread while the test's thread serves the closing. If that has happened
    // already, the count is no longer 0 and the wait returns at once.
    gone.wait(0);       // the instance has freed its slot
  };
  EXPECT_EQ(HandOverNow({"#"}), 0);
  // Exactly three pauses: the attempt right after the slot was freed succeeds.
  EXPECT_EQ(launchClock.now, 3 * SlotRetryMs);
  ASSERT_TRUE(WaitUntil([&] { return core->MainList().size() == 1; }));
  EXPECT_TRUE(ToldTexts(answers).empty());
}

TEST_F(ChannelFixture, ARequestThatFailsIsAnsweredWithZeroAndReported) {
  core->RequestSlots().Open = [](const std::string &, TRequestSlots::Sender) {
    throw std::runtime_error("the window could not be made");
  };
  // Called directly and not over the socket, so no events are served in between, and the test can
  // see that the report is still pending when the reply is there.
  int64_t slot = core->HandleRequest({WM_REQUEST_BEGIN, '#', 0}, 0);
  ASSERT_EQ(slot, 1);
  int64_t result = -1;
  EXPECT_NO_THROW(result = core->HandleRequest({WM_REQUEST_COMMAND, slot, RequestOpen}, 0));
  EXPECT_EQ(result, 0);
  // Reported once the launch has its answer, not while it waits.
  EXPECT_TRUE(ToldTexts(answers).empty());
  ASSERT_TRUE(WaitUntil([&] { return !ToldTexts(answers).empty(); }));
  EXPECT_EQ(ToldTexts(answers), (std::vector<std::string>{"the window could not be made"}));
}

TEST_F(ChannelFixture, AStrangerIsNotServed) {
  // Reports the peer as a user with another number than the one this process runs as.
  server.PeerUid = [](int) { return static_cast<long>(::geteuid()) + 1; };
  std::string err;
  EXPECT_EQ(HandOverNow({"#"}, &err), 1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(core->MainList().empty());
  // Not even a slot is taken, so refused peers cannot use them up.
  EXPECT_FALSE(core->RequestSlots().Busy(1));
}

TEST_F(ChannelFixture, TheCaretMessagesReachTheActiveEditorByValue) {
  TMain *m = core->CreateTMain("");
  m->Edit().SetText("abcdef\r\nghijkl\r\nmnopqr");
  constexpr UINT get = ZIvoVodu::WM_ZIVOVODU_GETCARETPOS;
  constexpr UINT set = ZIvoVodu::WM_ZIVOVODU_SETCARETPOS;
  // Without an active document window there is no editor to ask.
  EXPECT_EQ(core->HandleRequest({get, 0, 0}, 0), 0);
  core->MainActivated(m);
  std::vector<int64_t> results = ServeWhile([&] {
    std::vector<int64_t> out;
    plat::InstanceClient client;
    if (!client.Connect(QString::fromStdString(socketPath), 2000)) return out;
    // MAKELONG puts 3 in the low word and 2 in the high word: 2 * 65536 + 3 = 131075. The position
    // travels as this number, so neither process needs the other's memory.
    out.push_back(client.Send({set, 0, MAKELONG(3, 2)}, 2000).value_or(-1));
    out.push_back(client.Send({get, 0, 0}, 2000).value_or(-1));
    return out;
  });
  EXPECT_EQ(results, (std::vector<int64_t>{0, MAKELONG(3, 2)}));
  EXPECT_EQ(m->Edit().Perform(get, 0, 0), MAKELONG(3, 2));
}

TEST_F(ChannelFixture, MessagesThatCouldCarryAPointerAreIgnored) {
  TMain *m = core->CreateTMain("");
  m->Edit().SetText("keep me");
  // With an active editor at hand, the zeros below come from refusing the messages and not from
  // having nobody to pass them to.
  core->MainActivated(m);
  // A get-text request names a buffer in the sender's memory; a clear would
  // wipe the document.
  for (UINT message : {WM_GETTEXT, EM_GETLINE, WM_CLEAR, WM_SETTEXT, WM_PASTE})
    EXPECT_EQ(core->HandleRequest({message, 100, 0x1000}, 0), 0) << message;
  EXPECT_EQ(m->Edit().GetText(), "keep me");
}

// A same-user peer that opens slots it never began: no window opens, and the
// hundreds of refusals are reported in one box with their count.
TEST_F(ChannelFixture, OpensOfSlotsNotBegunOpenNothingAndAreReportedOnce) {
  // The first report's box stays up until the peer has sent everything, as a
  // person would take a while to read it.
  std::atomic<bool> sent{false};
  struct WaitingAnswerer : TDialogAnswerer {
    std::atomic<bool> *sent = nullptr;
    std::vector<std::string> texts;
    int Answer(const TSeamQuestion &q) override {
      texts.push_back(q.Text);
      // Serves events while the box is up, so the other refusals arrive and are gathered for the
      // next box. The flag is atomic because the peer's thread sets it.
      WaitUntil([&] { return sent->load(); });
      return 1;
    }
  } waiting;
  waiting.sent = &sent;
  TScopedAnswerer scopedWaiting(waiting);
  RawLaunch hostile;
  std::future<int64_t> peer = std::async(std::launch::async, [&] {
    int64_t n = 0;
    if (!hostile.Connect(socketPath)) return int64_t{-1};
    // Goes round the slots 1, 2, 3, 4 without a begin request, and counts the replies that are 0.
    for (int i = 0; i < 200; ++i)
      if (hostile.Send({WM_REQUEST_COMMAND, 1 + i % 4, RequestOpen}) == 0) ++n;
    sent = true;
    return n;
  });
  // Every refusal is counted in one box or, for those that came while it
  // was up, in one more.
  auto counted = [&] {
    int n = 0;
    for (const std::string &t : waiting.texts) {
      // A box without a bracket stands for one refusal; otherwise the number follows the bracket,
      // which takes 3 bytes in UTF-8, and stoi stops at the first character that is no digit.
      // Boxes for 1 and 199 add up to 200.
      std::size_t open = t.find("（");
      n += open == std::string::npos ? 1 : std::stoi(t.substr(open + 3));
    }
    return n;
  };
  ASSERT_TRUE(WaitUntil([&] { return counted() == 200; }));
  EXPECT_EQ(peer.get(), 200);
  EXPECT_LE(waiting.texts.size(), 2u);
  for (const std::string &t : waiting.texts)
    EXPECT_EQ(t.rfind("Interprocエラー：不正なパラメータ", 0), 0u) << t;
  EXPECT_TRUE(core->MainList().empty());
}

TEST_F(ChannelFixture, ALaunchCannotOpenOrReleaseAnotherLaunchsSlot) {
  RawLaunch owner, other;
  std::vector<int64_t> got = ServeWhile([&] {
    std::vector<int64_t> out;
    if (!owner.Connect(socketPath) || !other.Connect(socketPath)) return out;
    // Slot 1 belongs to this connection. The other one names it correctly in each request, so only
    // the sender can be the ground for refusal.
    out.push_back(owner.Send({WM_REQUEST_BEGIN, '#', 0}));
    out.push_back(other.Send({WM_REQUEST_APPEND, 1, 'x'}));
    out.push_back(other.Send({WM_REQUEST_COMMAND, 1, RequestRelease}));
    out.push_back(other.Send({WM_REQUEST_COMMAND, 1, RequestOpen}));
    return out;
  });
  EXPECT_EQ(got, (std::vector<int64_t>{1, 0, 0, 0}));
  EXPECT_TRUE(core->RequestSlots().Busy(1));
  // Had the foreign append been accepted, the text would be "#x".
  EXPECT_EQ(core->RequestSlots().Text(1), "#");
  QCoreApplication::processEvents();
  EXPECT_TRUE(core->MainList().empty());
}

TEST_F(ChannelFixture, APathOverTheSlotCapFailsTheLaunchAndTheOthersStillOpen) {
  WriteBytes(files.File("ok.txt"), "ok");
  // The slash makes it one character longer than the cap.
  std::string tooLong = "/" + std::string(TRequestSlots::MaxText, 'a');
  std::string err;
  // One failed path is enough for exit code 1, although the second file was handed over; the
  // launch goes on past the failure.
  EXPECT_EQ(HandOverNow({tooLong, files.File("ok.txt")}, &err), 1);
  EXPECT_NE(err.find("not handed over: " + tooLong), std::string::npos) << err.substr(0, 200);
  ASSERT_TRUE(WaitUntil([&] { return core->MainList().size() == 1; }));
  EXPECT_EQ(Titles(), (std::vector<std::string>{files.File("ok.txt") + " on Torvel"}));
}

// ---- recovery of unsaved work --------------------------------------------------

struct RecoveryFixture : CoreFixture {
  TempDir state;
  // Needs `state` to be declared before it, as members are initialized in the order of
  // declaration.
  std::string folder = state.File("KM271954-jp,Torvel/recovery");
  void SetUp() override {
    CoreFixture::SetUp();
    std::string error;
    ASSERT_TRUE(EnsureRecoveryFolder(folder, &error)) << error;
    core->SetRecoveryDir(folder);
  }
  // What a killed instance leaves: a journal nobody holds.
  std::string Leave(const std::string &name, const TRecoveryInfo &info, const std::string &text) {
    const journal::TRecords records(7);
    // The first three bytes are recorded as the whole text and the rest as an insertion at 3.
    // Recovery therefore has to replay an edit and not just read one record.
    std::string bytes = records.Header() + records.Info(info) +
                        records.WholeText(text.substr(0, 3)) + records.Insert(3, text.substr(3));
    WriteBytes(folder + "/" + name, bytes);
    return folder + "/" + name;
  }
  // Gives full paths in no particular order, so tests compare the number or a single entry.
  std::vector<std::string> Journals() const {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(folder))
      names.push_back(e.path().string());
    return names;
  }
};

TEST_F(RecoveryFixture, YesOpensTheDocumentModifiedWithItsNameCodeAndLineBreak) {
  const std::string text = "unsaved \x93\xfa\x96\x7b\r\ntext";
  // doc.txt is not on the disk, so the text checked below can only come from the journal. The 2
  // and 3 return as the document's JCode and RCode.
  std::string left = Leave("1-1.journal", {files.File("doc.txt"), 2, 3}, text);
  answers.Push(1);
  EXPECT_EQ(core->OfferRecovery(), 1);
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_NE(answers.Asked()[0].Text.find("復元しますか"), std::string::npos);
  EXPECT_NE(answers.Asked()[0].Text.find("doc.txt"), std::string::npos);
  ASSERT_EQ(core->MainList().size(), 1u);
  TMain *m = core->MainList()[0];
  EXPECT_EQ(m->Edit().GetText(), text);
  EXPECT_TRUE(m->Edit().Modified());
  EXPECT_EQ(m->Document().FileName(), files.File("doc.txt"));
  EXPECT_EQ(m->windowTitle().toStdString(), "* " + files.File("doc.txt") + " on Torvel");
  EXPECT_EQ(m->Document().JCode(), 2);
  EXPECT_EQ(m->Document().RCode(), 3);
  // The old journal made way for the window's own, once that held the text.
  m->Document().Journal().Flush();
  std::vector<std::string> now = Journals();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_NE(now[0], left);
  EXPECT_EQ(ReplayJournal(ReadBytes(now[0]))->text, text);
  EXPECT_TRUE(FindOrphanJournals(folder).empty()) << "the window holds its journal";
}

TEST_F(RecoveryFixture, NoDropsTheJournalAndOpensNothing) {
  Leave("1-1.journal", {"", 1, 1}, "never saved");
  answers.Push(2);
  EXPECT_EQ(core->OfferRecovery(), 0);
  EXPECT_TRUE(core->MainList().empty());
  // A refused journal is deleted, so the next start does not offer it again.
  EXPECT_TRUE(Journals().empty());
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_NE(answers.Asked()[0].Text.find("編集中のファイル"), std::string::npos);
}

TEST_F(RecoveryFixture, AJournalARunningInstanceHoldsIsNotOffered) {
  auto live = TJournalFile::Create(folder, nullptr);
  ASSERT_TRUE(live);
  const journal::TRecords records(7);
  live->Append(records.Header() + records.WholeText("in use"));
  // The file has to hold a readable text, so that being held by an instance is the reason it is
  // passed over, and not being empty.
  live->Flush();
  EXPECT_EQ(core->OfferRecovery(), 0);
  EXPECT_TRUE(answers.Asked().empty());
  EXPECT_TRUE(std::filesystem::exists(live->Path()));
}

TEST_F(RecoveryFixture, SavingTheRecoveredDocumentRemovesItsJournal) {
  WriteBytes(files.File("doc.txt"), "old");
  Leave("1-1.journal", {files.File("doc.txt"), 1, 1}, "recovered text");
  answers.Push(1);
  ASSERT_EQ(core->OfferRecovery(), 1);
  TMain *m = core->MainList()[0];
  ASSERT_TRUE(m->Document().FileSave());
  EXPECT_EQ(ReadBytes(files.File("doc.txt")), "recovered text");
  // The saved file now holds the text, so there is nothing left to recover and the window's own
  // journal is gone as well.
  EXPECT_TRUE(Journals().empty());
}

// ---- the settings a new window loads with ------------------------------------

// Holds back the document windows' activations while `held`, as a desktop
// does that activates a new window only once it was laid out and shown.
struct HeldActivation : QObject {
  // Returning true from the filter swallows the event. Other windows are let through, and clearing
  // the flag releases later activations but does not bring back the swallowed ones.
  bool held = true;
  bool eventFilter(QObject *to, QEvent *event) override {
    return held && event->type() == QEvent::ActivationChange && qobject_cast<TMain *>(to);
  }
};

// Settings whose wrap differs from the editor's defaults (column, tab count,
// font size) are laid on a new window before its file loads: the load cuts
// the rows for them, and the window's first activation wraps nothing again.
// Both a file opened at once and one loaded behind the window.
TEST_F(CoreFixture, ANewWindowLoadsItsFileWithTheSettingsItsActivationApplies) {
  WriteBytes(settings.File("part1"),
             "[Edit]\r\nColumn=40\r\nTabCount=4\r\n[View]\r\nFontSize=12\r\n");
  MakeCore();
  const std::string line = std::string(100, 'a') + "\r\n";
  struct Case {
    const char *name;
    int lines;
  };
  HeldActivation activation;
  // Installed on the application, so it sees the events of every object and is in place before a
  // window exists. Its destruction at the end of the test removes it.
  qApp->installEventFilter(&activation);
  QWidget elsewhere;
  // A line has 102 bytes, so the files have 1,020 and 1,122,000 bytes: one small enough to load at
  // once, the other large enough to load behind the window.
  for (const Case c : {Case{"at once", 10}, Case{"behind", 11000}}) {
    activation.held = true;
    std::string text;
    for (int i = 0; i < c.lines; ++i)
      text += line;
    const std::string file = files.File(std::string(c.name) + ".txt");
    WriteBytes(file, text);
    TMain *m = core->CreateTMain(file);
    ASSERT_NE(m, nullptr) << c.name;
    // Makes sure that each case really takes the path it is named after, so a changed size limit
    // shows up here.
    EXPECT_EQ(m->Loader().LoadsBehind(file), c.lines > 10) << c.name;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m->Loader().Loading(); }, 20000)) << c.name;
    ZIvoVodu &e = m->Edit();
    // A file opened at once is cut into rows when the window's first size
    // comes: that is the one whole wrap it has.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.Wrap().WaitsForSize(); })) << c.name;
    // Taken once the first wrap is done, so any increase by the end means that the rows were cut a
    // second time.
    const int wraps = e.Wrap().WholeWraps();
    activation.held = false;
    // The document window may already be active with its event swallowed. Activating another
    // window first makes its next activation a real change that sends a new event.
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere)) << c.name;
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m)) << c.name;
    ASSERT_TRUE(QTest::qWaitFor([&] { return core->ActiveMain() == m; })) << c.name;
    EXPECT_FALSE(m->SettingsPending) << c.name;
    EXPECT_EQ(e.Wrap().WholeWraps(), wraps) << c.name;
    EXPECT_EQ(e.Column(), 40) << c.name;
    EXPECT_EQ(e.TabCount(), 4) << c.name;
    EXPECT_EQ(e.Settings().Font.Size, 12) << c.name;
    // 100 characters take three rows of 40 (two of the default 90), and the
    // empty line after the last line break one more.
    EXPECT_EQ(e.RowCount(), c.lines * 3 + 1) << c.name;
  }
}
