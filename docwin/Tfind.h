// Tfind: the find and replace dialog, one for the whole process. It is
// modeless, stays on top, opens at the screen centre, and holds the search
// and replacement texts and the options; its button runs a search or a
// replace run on the active document window (ActiveMain). Closing only
// hides it.
//
// The Qt-free rules (multi-line switch and put-aside lines, the direction
// after a press, question and report texts) are in model/FindDialogRules.h.
#pragma once

#include "conf/FindHistory.h"
#include "model/FindDialogRules.h"
#include "model/FindMatcher.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZIvoVodu;

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;
class QWidget;
class TCoreServices;
class TFindCount;
class TMain;

class Tfind : public QDialog {
  Q_OBJECT
public:
  // The dialog of the process, made on first use.
  static Tfind &Instance(TCoreServices &core);
  // The dialog if it has been made, else nullptr.
  static Tfind *Existing();
  // Tests start over with a new dialog; the program keeps its one.
  static void Discard();

  enum PageIndex { FindPage = 0, ReplacePage = 1 };
  // Shows the dialog on a page (the find and replace commands).
  void ShowPage(PageIndex page);
  PageIndex CurrentPage() const;

  // The controls, by their form names.
  QTabBar *Page = nullptr;
  QLabel *FindLabel = nullptr;
  QPlainTextEdit *FindText = nullptr;
  QLabel *AfterLabel = nullptr;
  QPlainTextEdit *AfterText = nullptr;
  QWidget *Panel1 = nullptr;
  QRadioButton *RadioButton3 = nullptr; // 最初
  QRadioButton *RadioButton1 = nullptr; // 上へ
  QRadioButton *RadioButton2 = nullptr; // 下へ
  QCheckBox *SHK = nullptr;             // 正規表現で検索
  QCheckBox *CheckBox1 = nullptr;       // 複数行の検索/置換
  QCheckBox *DSK = nullptr;             // 大/小文字の区別
  QCheckBox *IncK = nullptr;    // インクリメンタルサーチ: search as the text is typed
  QLabel *CountLabel = nullptr; // "n件中m件目" after a find
  QPushButton *FindB = nullptr;
  QPushButton *Button1 = nullptr;
  // The drop-downs of the last texts of each field (also Alt+Down in it).
  QToolButton *FindHistoryB = nullptr;
  QToolButton *AfterHistoryB = nullptr;

  // The last texts searched for and put in their place (kept in "part5").
  const TFindHistory &History() const { return FHistory; }
  // The drop-down of `field` (FindText or AfterText), built from its history.
  QMenu *HistoryMenu(QPlainTextEdit *field);
  // The incremental search found nothing for the text typed so far (the
  // field shows it).
  bool IncNoHit() const { return FIncNoHit; }
  // Texts above this many bytes are counted in slices between the events.
  static constexpr std::int64_t kCountAtOnce = 1 << 20;
  static constexpr std::int64_t kCountSlice = 2 << 20;

  // The search text and the replacement in the editor's form: Shift-JIS,
  // line breaks CR LF; as the text of `ed`'s document (its characters beyond
  // Shift-JIS through its codes) when given.
  std::string FindSjis() const;
  std::string FindSjis(ZIvoVodu &ed) const;
  std::string AfterSjis() const;
  std::string AfterSjis(ZIvoVodu &ed) const;
  // How the search text matches (the check boxes).
  TFindOptions Options() const;
  const TFindDialogState &State() const { return FState; }

  TFindDirection Direction() const;
  void SetDirection(TFindDirection d);
  // The button's action (also Enter in a single-line field).
  void FindBClick();
  // Runs one search in `direction` on ActiveMain (the find commands).
  void Search(TFindDirection direction);

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  explicit Tfind(TCoreServices &core);
  ~Tfind() override;
  void Build();
  void PageChanged();
  void FitFields();
  void FindTextChanged();
  void AfterTextChanged();
  void ToggleMultiLine();
  void SetField(QPlainTextEdit *field, const std::string &utf8);
  void RunReplace(TMain &main);
  bool PatternUsable();
  QToolButton *HistoryButton(QPlainTextEdit *field);
  void ShowHistory(QPlainTextEdit *field);
  void Remember(bool withReplacement);
  void SaveHistory();
  void IncrementalSearch();
  void SetIncNoHit(bool noHit);
  void ShowCount(TMain &main);
  void CountSome();
  void ShowPlace();
  std::string CountKey() const;
  void StopCount();

  TCoreServices *FCore;
  TFindDialogState FState;
  TFindHistory FHistory;
  bool FHistoryFailed = false; // a failed write was told: told again after a good one
  // The incremental search: the window and the text offset it began at, and
  // where its last step left the caret (a caret moved since is a new start).
  QPointer<TMain> FIncMain;
  std::int64_t FIncOrigin = 0;
  std::int64_t FIncAt = -1;
  bool FIncNoHit = false;
  // The count of the last find's hits, of that window's text.
  QPointer<TMain> FCountMain;
  std::unique_ptr<TFindCount> FCount;
  std::int64_t FCountHit = 0;
  bool FCountQueued = false;
  bool FSettingFields = false;
  bool FPlaced = false;
};

// The commands of the 検索 menu on a document window.
void CmdShowFind(TMain &main);
void CmdShowReplace(TMain &main);
void CmdFindDown(TMain &main);
void CmdFindUp(TMain &main);
void CmdFindFromTop(TMain &main);
// A document window became active: its editor takes the dialog's search text.
void FindWindowActivated(TMain &main);
