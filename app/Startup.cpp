#include "app/Startup.h"

#include "app/CommandLine.h"
#include "app/HandOver.h"
#include "app/QtState.h"
#include "app/TCoreForm.h"
#include "conf/SettingsFolder.h"
#include "docwin/IconSet.h"
#include "docwin/SettingsCommands.h"
#include "model/RecoveryStore.h"
#include "model/Uninstall.h"
#include "plat/ErrorGuard.h"
#include "plat/FolderOps.h"
#include "plat/InstanceLock.h"
#include "plat/MessageLocale.h"
#include "plat/UserFolders.h"
#include "plat/qt/DesktopScheme.h"
#include "plat/qt/InstanceChannel.h"
#include "ui/DialogSeam.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPalette>
#include <QStandardPaths>
#include <QToolTip>
#include <QTranslator>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int HandOverRetryMs = 5000;
const char kCaption[] = "Torvel";

std::vector<std::string> Arguments(int argc, char **argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

// A later launch: shows nothing and needs no display.
int RunHandOver(int argc, char **argv, const std::string &instanceDir) {
  QCoreApplication app(argc, argv);
  return HandOver(HandOverTexts(Arguments(argc, argv), plat::WorkingFolder().value_or("/")),
                  plat::InstanceSocketPath(instanceDir), HandOverRetryMs, std::cerr);
}

// The application object is gone by the time an escaped exception is
// caught here, so only standard error is left to say it.
void StartError(const std::string &text) {
  std::cerr << "torvel: " << text << '\n';
}

std::string DesktopFolder() {
  QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (desktop.isEmpty() || !QFileInfo(desktop).isDir()) return {};
  return QDir(desktop).absolutePath().toStdString();
}

// Every caption of the program is Japanese: so are Qt's own dialogs (the
// file dialogs' "Look in", "File name", "Open", "Cancel"), from the
// translations Qt ships. Without them the dialogs stay in English.
void LoadQtJapanese(QApplication &app) {
  auto *translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(translator);
  else
    delete translator;
}

// The running instance, from its settings folder to the end of its loop.
int RunInstance(int argc, char **argv, const std::string &instanceDir) {
  QApplication app(argc, argv);
  // The program ends when its last document window is gone, not when the
  // last visible window (a start-up question, say) closes.
  app.setQuitOnLastWindowClosed(false);
  // Its windows carry its picture; a Wayland compositor finds its name and
  // icon through the desktop entry.
  app.setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("torvel"));
  LoadQtJapanese(app);

  // Launches that arrive before the core window exists are refused: they
  // open nothing, as while the instance is still at its first question.
  plat::InstanceServer server;
  server.OnRequest = [](const plat::InstanceRequest &, plat::InstanceServer::Connection) {
    return int64_t{0};
  };
  QString listenError;
  if (!server.Listen(QString::fromStdString(plat::InstanceSocketPath(instanceDir)), &listenError))
    std::cerr << "torvel: later launches cannot reach this instance: " << listenError.toStdString()
              << '\n';

  std::string appData = plat::UserFolder(plat::TUserFolder::Config);
  if (appData.empty()) {
    TDialogSeam::Tell(AppDataErrorText, kCaption);
    return 1;
  }
  std::string settingsDir = SettingsDirIn(appData);
  TStartQuestions questions;
  questions.Ask = [](const std::string &text, const std::vector<std::string> &choices, int def) {
    return TDialogSeam::Ask(text, choices, def, kCaption);
  };
  questions.Tell = [](const std::string &text) { TDialogSeam::Tell(text, kCaption); };
  if (!EnsureSettingsDir(settingsDir, questions)) return 1;

  std::string desktop = DesktopFolder();
  TCoreForm core(settingsDir, desktop);
  core.StartLooks(plat::DesktopPrefersDark);
  core.ServeChannel(server);
  core.LoadKakomiPairs();
  core.LoadRecentFiles();
  const std::string recovery = RecoveryFolder();
  core.SetRecoveryDir(recovery);
  if (const std::string why = KeepQtStateBeside(recovery); !why.empty())
    std::cerr << "torvel: Qt's file dialogs keep their state in the usual place: " << why << '\n';
  // Files a killed save left damaged first, then the unsaved work.
  core.OfferInterruptedSaves();
  const int recovered = core.OfferRecovery();
  std::vector<std::string> args = Arguments(argc, argv);
  // Recovered documents stand in for the empty window of a bare start.
  if (args.empty() && recovered == 0) core.CreateTMain("");
  // Absolute, so that the window's folder and the saved last folder are real
  // folders whatever the working folder is later.
  const std::string cwd = plat::WorkingFolder().value_or("/");
  for (const std::string &arg : args)
    core.CreateTMain(AbsoluteArgument(arg, cwd));
  if (core.MainList().empty()) return 0;
  SetHintColor(ThemeOf(core.Cnf().ColorTheme));
  const int status = app.exec();
  // Every window has gone, and with them the journals: what is left of the
  // program's state and cache folders goes too.
  if (core.Uninstalling()) {
    const std::string left = UninstallLeftoversText(
        RemoveUninstallLeftovers(plat::ProgramFolder(plat::TUserFolder::State),
                                 plat::ProgramFolder(plat::TUserFolder::Cache)));
    if (!left.empty()) TDialogSeam::Tell(left, kCaption);
  }
  return status;
}

// The lock decides which kind of launch this is before any window system is
// touched: a later launch only hands its files over.
int StartInstanceOrHandOver(int argc, char **argv) {
  // Without a working folder a relative name would be taken from "/": such
  // a launch opens nothing rather than the wrong file.
  std::vector<std::string> relative = RelativeArguments(Arguments(argc, argv));
  if (!relative.empty() && !plat::WorkingFolder()) {
    std::cerr << "torvel: the working folder is gone (deleted?); relative names cannot be "
                 "resolved, nothing opened:";
    for (const std::string &r : relative)
      std::cerr << ' ' << r;
    std::cerr << '\n';
    return 1;
  }
  std::string error;
  std::string instanceDir = plat::InstanceDir(&error);
  if (instanceDir.empty()) {
    std::cerr << "torvel: " << error << '\n';
    return 1;
  }
  plat::InstanceLock lock;
  bool first = lock.TryAcquire(instanceDir, &error);
  if (!lock.Notice().empty()) std::cerr << "torvel: " << lock.Notice() << '\n';
  if (!first) {
    if (!error.empty()) {
      std::cerr << "torvel: " << error << '\n';
      return 1;
    }
    return RunHandOver(argc, argv, instanceDir);
  }
  return RunInstance(argc, argv, instanceDir);
}

} // namespace

void SetHintColor(const TColorTheme &theme) {
  QPalette palette = QToolTip::palette();
  const auto qcolor = [](TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
  if (theme.Dark) {
    palette.setColor(QPalette::ToolTipBase, qcolor(theme.Chrome.ToolTipBase));
    palette.setColor(QPalette::ToolTipText, qcolor(theme.Chrome.ToolTipText));
  } else {
    palette.setColor(QPalette::ToolTipBase, qcolor(HintColor));
    palette.setColor(QPalette::ToolTipText, QApplication::palette().color(QPalette::ToolTipText));
  }
  QToolTip::setPalette(palette);
}

int TorvelMain(int argc, char **argv) {
  int status = 1;
  plat::RunReporting(
      [&] {
        if (std::optional<int> answered =
                AnswerInfoOption(Arguments(argc, argv), std::cout, plat::JapaneseMessages()))
          status = *answered;
        else
          status = StartInstanceOrHandOver(argc, argv);
      },
      StartError);
  return status;
}
