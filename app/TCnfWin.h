// TCnfWin: the settings dialog "Torvel 初期設定". It shows the settings
// record on four pages and reads every control back when it closes, however
// it is closed; the rules of the conversions live in model/CnfRules.
#pragma once

#include "conf/TvlCnf.h"
#include "model/KakomiPairEdit.h"
#include "plat/Surface.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;
class TFontSample;

class TCnfWin : public QDialog {
  Q_OBJECT
public:
  explicit TCnfWin(QWidget *parent = nullptr);

  // Puts `cnf` and the enclosure pairs (Shift-JIS) into the controls, the
  // first page in front.
  void Fill(const TTvlCnf &cnf, const std::vector<std::string> &pairs);
  // Reads every control back into `cnf` and `pairs`.
  void ReadBack(TTvlCnf &cnf, std::vector<std::string> &pairs) const;

  QTabWidget *Pages = nullptr;
  // The font the sample on the page "表示" is drawn in.
  const plat::FontSpec &SampleFont() const;

private:
  QWidget *GeneralPage();
  QWidget *EditorPage();
  QWidget *FilePage();
  QWidget *KakomiPage();
  QWidget *ViewPage();
  void ShowFontSample();
  QCheckBox *Check(const char *name, const char *caption);
  QSpinBox *Number(const char *name, int min, int max);
  void ShowColumn();
  // Runs a pair-list operation on what the page shows and shows the result;
  // a text it returns is told to the user.
  void PairCommand(const std::function<std::string(TKakomiPage &)> &command);
  TKakomiPage PairPage() const;
  void ShowPairPage(const TKakomiPage &page);

  QCheckBox *FVToolBar, *FDefVSideBar, *FVStatusBar, *FStatusPos, *FMaxState, *FMenugra;
  QSpinBox *FWidth, *FHeight;
  QCheckBox *FAutoIndent, *FShowCR, *FShowDS, *FShowEOF, *FShowTab, *FShowUL, *FShowLN, *FShowCN,
      *FInsL, *FWordWrap, *FKeepUndo;
  QSpinBox *FColumn, *FTabCount;
  QLabel *FColumnLabel = nullptr;
  QLineEdit *FDefFileName, *FFileExt;
  QComboBox *FDefJCT, *FDefRCT;
  QCheckBox *FRforJ, *FDialog;
  QComboBox *FPrintBanner; // 印刷のヘッダー・フッター: PrintBanner 0, 1, 2
  QListWidget *FList = nullptr;
  QLineEdit *FLeft = nullptr, *FRight = nullptr;
  QCheckBox *FKakomiAge;
  QSpinBox *FKakomiInterval;
  QComboBox *FFontName; // item data: the family stored (empty: the Japanese fixed font)
  QSpinBox *FFontSize;
  TFontSample *FFontSample;
  QComboBox *FColorTheme;
  QCheckBox *FShowBackslash;
};
