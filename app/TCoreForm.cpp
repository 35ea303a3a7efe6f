#include "app/TCoreForm.h"

#include "conf/SettingsFiles.h"

#include "model/DocCodec.h"
#include "model/InterruptedSaves.h"
#include "model/RecoveryOffer.h"

#include "app/EditMenu.h"
#include "app/PackageInstall.h"
#include "app/TCnfWin.h"
#include "app/TTagList.h"
#include "app/TemplatePanel.h"
#include "app/ThemeChrome.h"
#include "app/Ttuika.h"
#include "app/WindowLog.h"
#include "docwin/EditorView.h"
#include "docwin/FileCommands.h"
#include "docwin/SettingsCommands.h"
#include "docwin/SideBar.h"
#include "docwin/StatusPanels.h"
#include "docwin/TMain.h"
#include "docwin/TMainLoad.h"
#include "docwin/Tfind.h"
#include "model/HintText.h"
#include "model/KakomiHints.h"
#include "plat/ErrorGuard.h"
#include "plat/FileIO.h"
#include "plat/qt/QtClipboard.h"
#include "plat/qt/QtStrings.h"
#include "ui/DialogSeam.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

const char kCaption[] = "Torvel";

// The selection, only when it is short enough to be quoted: a long one is
// never copied out of the rows just to be dropped.
std::string QuotableSelection(TMain *main) {
  if (!main) return {};
  ZIvoVodu &edit = main->Edit();
  int length = edit.SelLength();
  if (length < 1 || static_cast<std::size_t>(length) > MaxHintQuoteBytes) return {};
  return edit.SelText();
}

std::string WithCount(const std::string &text, int count) {
  if (count <= 1) return text;
  return text + "\r\n（" + std::to_string(count) + "件）";
}

// The fixed clock of TORVEL_TEMPLATE_CLOCK ("YYYY-MM-DD HH:MM"), else none.
std::function<TemplateClock()> ClockFromEnvironment() {
  const char *fixed = std::getenv("TORVEL_TEMPLATE_CLOCK");
  TemplateClock c;
  if (!fixed ||
      std::sscanf(fixed, "%d-%d-%d %d:%d", &c.Year, &c.Month, &c.Day, &c.Hour, &c.Minute) != 5)
    return nullptr;
  return [c] { return c; };
}

} // namespace

TCoreForm::TCoreForm(std::string settingsDir, std::string desktopDir, QWidget *parent)
    : QWidget(parent), FSettingsDir(plat::WithSlash(std::move(settingsDir))),
      FDesktopDir(std::move(desktopDir)), FCnf(DefaultTvlCnf(FDesktopDir)), FFileEdit(FFileHost),
      FTemplates(FSettingsDir), FCnfGuard(SettingsFilePath(FSettingsDir, SettingsIniFile)) {
  setWindowTitle(kCaption);
  FTagList = new TTagList(FKakomiPairs.Pairs, this);
  wfInfoCore1 = new TwfInfoCore(this);
  wfInfoCore1->AskerCaption = kCaption;
  wfInfoCore1->TellerCaption = kCaption;
  FFileHost.OnErrorBox = [](const std::string &text) { TDialogSeam::Tell(text); };
  // The file engine's rows are never shown: wrapping them would only cost time.
  FFileEdit.SetWordWrap(false);
  FWindowLog = TWindowLog::FromEnvironment(this);
  OnLastMainGone = [] { QCoreApplication::quit(); };

  FSlots.Open = [this](const std::string &text, TRequestSlots::Sender from) {
    HoldOpen(text, from);
  };
  FSlots.Tell = [this](const std::string &text) { QueueTell(text); };

  FEditMenu = MakeEditMenu(this);
  Panel1 = new TTemplatePanel(*this, this);
  Panel1->hide();
  TemplateClockNow = ClockFromEnvironment();
  if (!TemplateClockNow) TemplateClockNow = LocalTemplateClock;

  SettingsResult loaded = LoadSettings(FCnf, FCnfGuard);
  if (!loaded.ok) Tell(loaded.error);
}

TCoreForm::~TCoreForm() {
  FDestroying = true;
  if (FServer) {
    // Later launches are refused from here on, as before the core existed.
    FServer->OnRequest = [](const plat::InstanceRequest &, plat::InstanceServer::Connection) {
      return int64_t{0};
    };
    FServer->OnGone = nullptr;
  }
  for (Ttuika *dialog : TemplateDialogs())
    delete dialog;
  // Windows still open (a test, or the loop ended otherwise) go first: each
  // leaves MainList from its destructor. The panel comes back here first.
  Panel1->MoveTo(this);
  while (!FMainList.empty())
    delete FMainList.back();
}

// ---- settings --------------------------------------------------------------

void TCoreForm::SaveSettings() {
  SettingsResult saved = ::SaveSettings(FCnf, FCnfGuard, AskFn());
  if (!saved.ok) Tell(saved.error);
  std::string pairsError = FKakomiPairs.Save(FSettingsDir, AskFn());
  if (!pairsError.empty()) Tell(pairsError);
}

TSettingsAsk TCoreForm::AskFn() {
  return [this](const std::string &text, const std::vector<std::string> &choices, int preselected) {
    return Ask(text, choices, preselected);
  };
}

void TCoreForm::LoadKakomiPairs() {
  std::string error = FKakomiPairs.Load(FSettingsDir);
  if (!error.empty()) Tell(error);
}

// ---- questions -------------------------------------------------------------

int TCoreForm::Ask(const std::string &text, const std::vector<std::string> &choices,
                   int defaultIndex) {
  return wfInfoCore1->Ask(text, choices, defaultIndex, 0, AskingWindow());
}

void TCoreForm::Tell(const std::string &text) {
  wfInfoCore1->Tell(text, AskingWindow());
}

QWidget *TCoreForm::SetAskingWindow(QWidget *window) {
  return std::exchange(FAskingWindow, window).data();
}

QWidget *TCoreForm::AskingWindow() const {
  for (QWidget *window : {FAskingWindow.data(), QApplication::activeWindow(), FCurrentForm.data()})
    if (window && window->isVisible()) return window;
  return nullptr;
}

// ---- document windows ------------------------------------------------------

void TCoreForm::PlaceNewMain(TMain *main) {
  if (FCascadeCount == 10) FCascadeCount = 0;
  int corner = FCascadeCount * 20 + 10;
  main->move(corner, corner);
  main->resize(FCnf.Width, FCnf.Height);
}

TMain *TCoreForm::CreateTMain(const std::string &fileName) {
  if (FModalOwner) {
    FModalOwner->activateWindow();
    FModalOwner->raise();
    return nullptr;
  }
  std::string file = fileName == NoFileText ? std::string() : fileName;

  auto *main = new TMain(*this);
  FMainList.push_back(main);
  main->SettingsPending = true;
  PlaceNewMain(main);
  if (!FCnf.DefVSideBar) main->ChangeSBV();
  // The window's document starts with the settings' folder (fdir) and save
  // settings (DefJCT, DefRCT); its status bar shows the input mode.
  main->FileCommands().SetAcceptDrops(true);
  main->SideBar().ShowPage(TSideBar::TemplatesPage);
  if (FCnf.Max_State) main->setWindowState(main->windowState() | Qt::WindowMaximized);
  ++FCascadeCount;
  main->Document().Empty();
  // The editor takes the settings before the file comes, so the load cuts
  // the rows with the column, tab count, font and zoom the window shows: its
  // first activation, which applies the rest, then wraps nothing again.
  main->View().ApplySettings();

  QPointer<TMain> alive(main);
  // A large file loads behind the window, shown first so that its rows are
  // cut at the width they are shown with; the window log notes it shown
  // (and then painted) once it shows the file's text. A small one is there
  // when the window first shows. A load that fails midway (out of memory,
  // say) is reported like a file that cannot be read: the window still
  // shows, as one that is never shown could not be closed and would keep
  // the program from ending.
  if (FWindowLog)
    main->Loader().OnFirstPageShown = [this, main](QWidget *view) {
      FWindowLog->FirstPage(main, view);
    };
  const bool behind = !file.empty() && main->Loader().LoadsBehind(file);
  if (behind) main->show();
  if (!file.empty())
    plat::RunReporting([&] { main->EditLoad(file); },
                       [this](const std::string &text) { Tell(text); });
  // A question while loading runs events: the window may have gone meanwhile.
  if (!alive) return nullptr;
  if (!behind) main->show();
  if (FWindowLog)
    main->Loader().AfterLoad([this, main] { FWindowLog->Shown(main, main->MainEdit->viewport()); });
  return main;
}

int TCoreForm::ShowModalFor(QDialog *form, TMain *owner) {
  // Restored rather than cleared, so a dialog opened from another modal
  // dialog leaves the outer one's owner marked when it closes.
  struct Restore {
    TCoreForm &core;
    TMain *previous;
    ~Restore() {
      core.FModalOwner = previous;
      core.ModalDialogClosed();
    }
  } restore{*this, FModalOwner};
  FModalGate.Shown();
  FModalOwner = owner;
  return form->exec();
}

// ---- settings ------------------------------------------------------------

void TCoreForm::ShowSettingsDialog(TMain *owner) {
  if (!FCnfWin) FCnfWin = std::make_unique<TCnfWin>();
  FCnfWin->Fill(FCnf, FKakomiPairs.Pairs);
  ShowModalFor(FCnfWin.get(), owner);
  // However the dialog closed, its values count: there is no cancelling.
  FCnfWin->ReadBack(FCnf, FKakomiPairs.Pairs);
  ApplyThemeChrome(ThemeOf(FCnf.ColorTheme));
  MarkAllPending(*this);
  if (FActiveMain) FActiveMain->DoUpdate();
}

void TCoreForm::Zoomed(TMain *main, int percent, int pixels) {
  if (FWindowLog) FWindowLog->Zoomed(main, percent, pixels);
}

void TCoreForm::StartLooks(const std::function<bool()> &desktopPrefersDark) {
  if (FCnf.ColorTheme < 0) FCnf.ColorTheme = FirstStartTheme(desktopPrefersDark());
  ApplyThemeChrome(ThemeOf(FCnf.ColorTheme));
}

bool TCoreForm::InstalledFromPackage() const {
  return ::InstalledFromPackage(QCoreApplication::applicationFilePath());
}

void TCoreForm::EndUninstalled() {
  FUninstalling = true;
  // Each window closes without a question and writes nothing; the last one
  // gone ends the program.
  const std::vector<TMain *> mains = FMainList;
  for (TMain *main : mains)
    main->close();
  if (FMainList.empty() && OnLastMainGone) OnLastMainGone();
}

// ---- hints -----------------------------------------------------------------

std::string TCoreForm::SubstituteHint(const std::string &hint) {
  std::string clipboard;
  if (!plat::QtClipboard().ReadText(clipboard)) clipboard.clear();
  FHint = SubstituteHintText(hint, clipboard, QuotableSelection(FActiveMain));
  ShowHint();
  return FHint;
}

void TCoreForm::ShowHint() {
  if (!FActiveMain || !FActiveMain->isActiveWindow()) return;
  if (FHint.empty() && FActiveMain->EditorFocused())
    FActiveMain->StatusPanels().ShowHint(ShiftHintText);
  else
    FActiveMain->StatusPanels().ShowHint(FHint);
}

void TCoreForm::ShowTagList(TMain &main) {
  ZIvoVodu &edit = main.Edit();
  if (edit.Composing() || FKakomiPairs.Pairs.empty()) return;
  main.StatusPanels().ShowHint(KakomiPickHint);
  FTagListOwner = &main;
  QPointer<TMain> alive(&main);
  const TEditorColors &colors = ThemeOf(FCnf.ColorTheme).Main;
  FTagList->SetColors(colors.Text, colors.Back);
  try {
    FTagList->Run(edit, main.GetZahyo(), edit.LinePitch(), FCnf.KakomiAge,
                  [&](QDialog *list) { return ShowModalFor(list, &main); });
  } catch (...) {
    FTagListOwner = nullptr;
    throw;
  }
  FTagListOwner = nullptr;
  if (!alive) return;
  FCurrentForm = &main;
  main.StatusPanels().ShowHint(ShiftHintText);
}

void TCoreForm::GiveSearchText(TMain *main) {
  if (main) FindWindowActivated(*main);
}

void TCoreForm::MainActivated(TMain *main) {
  // Another document window becoming active cancels a pending choice.
  if (main != FTagListOwner) FTagList->CloseList();
  if (main != FActiveMain) {
    bool another = FMainList.size() > 1 && FActiveMain;
    // Active first: a report of ReadT below runs events, and the activation
    // that follows it must not read again.
    FActiveMain = main;
    Panel1->MoveTo(main->SideBar().Page(TSideBar::TemplatesPage));
    // The file is the reference: it is read again when no window was active
    // or no other is open, and the side bar shows the tree.
    if (!another && main->SideBarVisible()) ReadT();
    if (FWindowLog)
      QMetaObject::invokeMethod(
          this, [this] { LogTemplateItems(); }, Qt::QueuedConnection);
  }
  FCurrentForm = main;
}

void TCoreForm::MainClosed(TMain *main) {
  (void)main;
  CloseTemplateDialogs();
  Panel1->MoveTo(this);
  FActiveMain = nullptr;
}

void TCoreForm::MainDestroyed(TMain *main) {
  // A window deleted without closing still holds the panel: it comes back
  // before the window takes its children with it.
  if (main->isAncestorOf(Panel1)) Panel1->MoveTo(this);
  FMainList.erase(std::remove(FMainList.begin(), FMainList.end(), main), FMainList.end());
  if (FActiveMain == main) FActiveMain = nullptr;
  if (FModalOwner == main) FModalOwner = nullptr;
  if (FCurrentForm == main) FCurrentForm = nullptr;
  if (!FMainList.empty() || FDestroying) return;
  // From the queue: this runs inside the window's destructor.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (FMainList.empty() && OnLastMainGone) OnLastMainGone();
      },
      Qt::QueuedConnection);
}

// ---- the instance channel --------------------------------------------------

void TCoreForm::ServeChannel(plat::InstanceServer &server) {
  FServer = &server;
  server.OnRequest = [this](const plat::InstanceRequest &r, plat::InstanceServer::Connection from) {
    return HandleRequest(r, from);
  };
  server.OnGone = [this](plat::InstanceServer::Connection from) {
    FSlots.SenderGone(from);
    ReleaseOpens(from);
  };
}

int64_t TCoreForm::HandleRequest(const plat::InstanceRequest &request,
                                 plat::InstanceServer::Connection from) {
  // The channel answers a failed request with 0 and would say no more: the
  // failure is reported here, from the queue, as the launch waits.
  int64_t result = 0;
  plat::RunReporting([&] { result = ServeRequest(request, from); },
                     [this](const std::string &text) { QueueTell(text); });
  return result;
}

int64_t TCoreForm::ServeRequest(const plat::InstanceRequest &request,
                                plat::InstanceServer::Connection from) {
  if (TRequestSlots::IsRequest(request.message))
    return FSlots.Handle(request.message, request.wParam, request.lParam, from);
  if (request.message == ZIvoVodu::WM_ZIVOVODU_GETCARETPOS ||
      request.message == ZIvoVodu::WM_ZIVOVODU_SETCARETPOS) {
    if (!FActiveMain) return 0;
    return FActiveMain->Edit().Perform(request.message, static_cast<WPARAM>(request.wParam),
                                       static_cast<LPARAM>(request.lParam));
  }
  // Every other message may carry a pointer into the sender's memory: never
  // served from outside the process.
  return 0;
}

// A launch waits for the answer to each of its requests, and the answers
// leave only when the event loop runs again. Opening a file can take seconds
// (or wait for the user), so a launch's files are opened once it has
// disconnected: its requests are all answered by then, and it has ended.
void TCoreForm::HoldOpen(const std::string &text, TRequestSlots::Sender sender) {
  // Not from a launch: nothing waits for an answer.
  if (sender == 0) {
    QueueOpen(text);
    return;
  }
  FHeldOpens.emplace_back(sender, text);
}

void TCoreForm::ReleaseOpens(TRequestSlots::Sender sender) {
  auto held = std::stable_partition(FHeldOpens.begin(), FHeldOpens.end(),
                                    [&](const auto &open) { return open.first != sender; });
  for (auto open = held; open != FHeldOpens.end(); ++open)
    QueueOpen(open->second);
  FHeldOpens.erase(held, FHeldOpens.end());
}

// Nothing a request asks for may wait for the user while its launch waits:
// the open and any report run from the queue once the answer is on its way.
void TCoreForm::QueueOpen(const std::string &text) {
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        RunTelling(*this, [&] {
          // No window opens under a modal dialog: the file opens once it
          // has closed, and meanwhile the dialog's window comes forward.
          if (!FModalGate.Admit(text)) {
            if (FModalOwner) {
              FModalOwner->activateWindow();
              FModalOwner->raise();
            }
            return;
          }
          // The launch was meant to bring the program to the front.
          if (TMain *main = CreateTMain(text)) {
            main->raise();
            main->activateWindow();
          }
        });
      },
      Qt::QueuedConnection);
}

// The last modal dialog has closed: what was handed over meanwhile opens.
void TCoreForm::ModalDialogClosed() {
  for (const std::string &text : FModalGate.Closed())
    QueueOpen(text);
}

// A peer sending bad requests by the hundred must not queue a box for each:
// a report waits a moment for others of the same text, one box of a text is
// up or waiting at a time, and the reports of that text that come meanwhile
// are shown after it as one, with their count.
void TCoreForm::QueueTell(const std::string &text) {
  TQueuedTell &queued = FQueuedTells[text];
  ++queued.waiting;
  if (queued.scheduled) return;
  queued.scheduled = true;
  QTimer::singleShot(ReportGatherMs, this, [this, text] { ShowQueuedTell(text); });
}

void TCoreForm::ShowQueuedTell(const std::string &text) {
  int count = std::exchange(FQueuedTells[text].waiting, 0);
  RunTelling(*this, [&] { Tell(WithCount(text, count)); });
  TQueuedTell &queued = FQueuedTells[text];
  if (queued.waiting == 0) {
    FQueuedTells.erase(text);
    return;
  }
  QTimer::singleShot(ReportGatherMs, this, [this, text] { ShowQueuedTell(text); });
}

// ---- recovery of unsaved work --------------------------------------------------

int TCoreForm::OfferInterruptedSaves() {
  return ::OfferInterruptedSaves(AskFn(), [this](const std::string &text) { Tell(text); });
}

int TCoreForm::OfferRecovery() {
  return OfferRecoveredJournals(
      FRecoveryDir, AskFn(), [this](const std::string &text) { Tell(text); },
      [this](TRecovered &&recovered, std::function<void()> removeOld) {
        TMain *main = CreateTMain("");
        if (!main) return false;
        main->Document().Restore(std::move(recovered), std::move(removeOld));
        return true;
      });
}

// ---- templates -------------------------------------------------------------

void TCoreForm::LogTemplateItems() {
  QTreeWidget *view = Panel1->TagTreeView;
  if (!FWindowLog || !view->isVisible()) return;
  for (TemplateTree::NodeId id : FTemplates.Tree.InTreeOrder()) {
    QTreeWidgetItem *item = Panel1->ItemOf(id);
    QRect row = item ? view->visualItemRect(item) : QRect();
    if (row.isEmpty()) continue;
    FWindowLog->Item(item->text(0), view->viewport()->mapToGlobal(row.center()));
  }
}

void TCoreForm::ReadT() {
  TemplateStore::Result read = FTemplates.ReadT();
  Panel1->Refresh();
  TemplateSelectionChanged();
  if (read.error.empty()) return;
  std::string text = read.error;
  if (FTemplates.TemplatesLoaded()) text += "\r\nテンプレートは前回読み込んだ内容のままです。";
  Tell(text);
}

void TCoreForm::WriteT() {
  TemplateStore::Result written = FTemplates.WriteT(AskFn());
  if (!written.ok) Tell(written.error);
}

void TCoreForm::TemplatesChanged() {
  Panel1->Refresh();
  TemplateSelectionChanged();
}

void TCoreForm::TemplateSelectionChanged() {
  bool one = FTemplates.Tree.OneTemplateSelected();
  for (Ttuika *dialog : TemplateDialogs())
    dialog->SetOneTemplateSelected(one);
}

void TCoreForm::ExpandTemplate(TemplateTree::NodeId node, bool toClipboard) {
  const TemplateTree &tree = FTemplates.Tree;
  if (!tree.Exists(node) || !tree.IsTemplate(node)) return;
  const TTagData &data = tree.Data(node);
  ZIvoVodu *edit = FActiveMain ? &FActiveMain->Edit() : nullptr;
  if (!toClipboard && !edit) return;
  std::string selection = edit && TemplateReadsSelection(data) ? edit->SelText() : std::string();
  std::optional<std::string> clipboard;
  if (std::string text; TemplateReadsClipboard(data) && plat::QtClipboard().ReadText(text))
    clipboard = std::move(text);
  TemplateClock now = TemplateClockNow();
  if (toClipboard) {
    if (std::optional<std::string> text = ExpandForClipboard(data, selection, clipboard, now))
      plat::QtClipboard().WriteText(*text);
    return;
  }
  TemplateInsertion insertion = ExpandForInsert(data, selection, clipboard, now);
  if (insertion.AfterSelection && edit->SelAvail()) {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    edit->SelectionRange(c1, r1, c2, r2);
    edit->MoveCaretTo(c2, r2, 0);
  }
  // One replacement: undone in one step.
  edit->SetSelText(insertion.Text);
  if (!insertion.TakeFocus) return;
  FActiveMain->MainEdit->setFocus();
  int col = 0, row = 0;
  edit->PosAtOffset(edit->TextOffset(edit->CaretCol(), edit->CaretRow()) -
                        static_cast<std::int64_t>(insertion.CaretBack),
                    col, row);
  edit->MoveCaretTo(col, row, 0);
}

void TCoreForm::OpenTemplateDialog(TemplateTree::NodeId node) {
  std::size_t slot = FTuikaSlots.Take();
  auto *dialog = new Ttuika(*this, slot);
  if (FTuika.size() <= slot) FTuika.resize(slot + 1);
  FTuika[slot] = dialog;
  if (node != TemplateTree::None && FTemplates.Tree.Exists(node)) dialog->FillFrom(node);
  dialog->show();
}

QWidget *TCoreForm::DialogAnchor() const {
  return FActiveMain;
}

void TCoreForm::TemplateDialogActivated(Ttuika *dialog) {
  FCurrentForm = dialog;
  if (!FActiveMain) return;
  if (!FActiveMain->SideBarVisible()) FActiveMain->ChangeSBV();
  FActiveMain->SideBar().ShowPage(TSideBar::TemplatesPage);
}

void TCoreForm::TemplateDialogClosed(Ttuika *dialog) {
  std::size_t slot = dialog->Slot();
  FTuikaSlots.Release(slot);
  if (slot < FTuika.size()) FTuika[slot] = nullptr;
  if (FDestroying || !FActiveMain) return;
  if (FActiveMain->FocusedControl() != Panel1->TagTreeView) Panel1->TagTreeView->setFocus();
}

std::vector<Ttuika *> TCoreForm::TemplateDialogs() const {
  std::vector<Ttuika *> open;
  for (const QPointer<Ttuika> &dialog : FTuika)
    if (dialog) open.push_back(dialog);
  return open;
}

void TCoreForm::CloseTemplateDialogs() {
  for (Ttuika *dialog : TemplateDialogs())
    dialog->close();
}
