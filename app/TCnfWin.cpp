/*
 * Builds the settings dialog with its five tabs and carries values between the controls and a
 * TTvlCnf. The constructor creates the controls, Fill shows a set of settings and ReadBack
 * collects them again; edits in between stay in the widgets until ReadBack is called. The pair
 * list has no separate model: PairPage reads the widgets into a TKakomiPage, a command changes
 * that page, and ShowPairPage writes it back. On the view tab, a change of font, size or backslash
 * option redraws the sample through ShowFontSample. Settings texts and pairs are Shift-JIS, apart
 * from the font name, which is UTF-8.
 */
#include "app/TCnfWin.h"

#include "model/CnfRules.h"
#include "model/ColorTheme.h"
#include "model/EditorFont.h"
#include "model/PrintLayout.h"
#include "plat/CodePage.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"
#include "plat/qt/QtSurface.h"
#include "ui/DialogSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLabel *Label(const char *text, QWidget *parent) {
  return new QLabel(plat::Utf8ToQString(text), parent);
}

// A page whose controls stack from the top, in a grid of two columns.
QGridLayout *PageGrid(QWidget *page) {
  auto *grid = new QGridLayout(page);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setVerticalSpacing(4);
  return grid;
}

// Call it after the last row is added: rowCount() then names an empty row below the controls,
// which takes the spare height and keeps them at the top. A call made earlier would stretch a row
// that is used later.
void FinishGrid(QGridLayout *grid) {
  grid->setRowStretch(grid->rowCount(), 1);
  grid->setColumnStretch(2, 1);
}

} // namespace

TCnfWin::TCnfWin(QWidget *parent) : QDialog(parent) {
  setObjectName("CnfWin");
  setWindowTitle(plat::Utf8ToQString("Torvel 初期設定"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The page functions create the controls that later code uses through members, so they must run
  // before FWordWrap is connected below.
  Pages = new QTabWidget(this);
  Pages->addTab(GeneralPage(), plat::Utf8ToQString("全般"));
  Pages->addTab(EditorPage(), plat::Utf8ToQString("エディタ"));
  Pages->addTab(FilePage(), plat::Utf8ToQString("ファイル"));
  Pages->addTab(KakomiPage(), plat::Utf8ToQString("囲み挿入機能"));
  Pages->addTab(ViewPage(), plat::Utf8ToQString("表示"));
  auto *close = new QPushButton(plat::Utf8ToQString("閉じる"), this);
  close->setObjectName("CloseB");
  // As the default button it also answers the Enter key. The dialog has no cancel button, and
  // closing it here writes no settings.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(Pages);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(FWordWrap, &QCheckBox::toggled, this, [this] { ShowColumn(); });
  // The client area of 380 x 240 is the least; Japanese labels in the
  // desktop's font may need more, and nothing may be cut off.
  const QSize least(380, 240);
  // The size is measured once, while the column field and its label still count towards the hint,
  // so showing them later needs no more room. A hint of 420 x 230 becomes 420 x 240, as each
  // dimension is raised separately.
  setFixedSize(sizeHint().expandedTo(least));
}

// The box is made without a parent and gets one when it is added to a page's layout. A box that is
// never added would have no owner.
QCheckBox *TCnfWin::Check(const char *name, const char *caption) {
  auto *box = new QCheckBox(plat::Utf8ToQString(caption));
  box->setObjectName(name);
  return box;
}

// Like Check, it returns a field without a parent, which the caller has to put into a layout.
QSpinBox *TCnfWin::Number(const char *name, int min, int max) {
  auto *field = new QSpinBox;
  field->setObjectName(name);
  field->setRange(min, max);
  // A value typed outside the range is pulled to the nearest bound when the
  // field loses the focus.
  field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  // valueChanged waits until the entry is finished, so the font sample is not redrawn for each
  // digit. value() can lag behind the typed text meanwhile, which is why ReadBack parses the text
  // instead.
  field->setKeyboardTracking(false);
  return field;
}

QWidget *TCnfWin::GeneralPage() {
  auto *page = new QWidget;
  QGridLayout *grid = PageGrid(page);
  FVToolBar = Check("__VToolBar", "ツールバーを表示する");
  FDefVSideBar = Check("__DefVSideBar", "起動時にサイドバーを表示する");
  FVStatusBar = Check("__VStatusBar", "ステータスバーを表示する");
  FStatusPos = Check("__StatusPos", "ステータスバーにカーソル位置と文字コードを表示する");
  FMaxState = Check("__Max_State", "起動時にウインドウを最大化する");
  FMenugra = Check("__menugra", "グラデーションメニューを使う");
  // Hidden and disabled, yet still filled and read back, so the stored menugra value passes
  // through the dialog unchanged.
  FMenugra->setVisible(false);
  FMenugra->setEnabled(false);
  FWidth = Number("__Width", WidthRange.Min, WidthRange.Max);
  FHeight = Number("__Height", HeightRange.Min, HeightRange.Max);
  int row = 0;
  // The row counter moves on with the last control of each row: the five boxes take rows 0 to 4,
  // the width row 5 and the height row 6.
  for (QCheckBox *box : {FVToolBar, FDefVSideBar, FVStatusBar, FStatusPos, FMaxState})
    grid->addWidget(box, row++, 0, 1, 3);
  grid->addWidget(Label("起動時のウインドウの幅", page), row, 0);
  grid->addWidget(FWidth, row++, 1);
  grid->addWidget(Label("起動時のウインドウの高さ", page), row, 0);
  grid->addWidget(FHeight, row++, 1);
  grid->addWidget(FMenugra, row++, 0);
  FinishGrid(grid);
  return page;
}

QWidget *TCnfWin::EditorPage() {
  auto *page = new QWidget;
  QGridLayout *grid = PageGrid(page);
  FAutoIndent = Check("__AutoIndent", "オートインデントする");
  FShowUL = Check("__ShowUL", "キャレットに下線を表示する");
  FShowLN = Check("__ShowLN", "行番号を表示する");
  FShowCN = Check("__ShowCN", "ルーラーを表示する");
  FInsL = Check("__InsL", "上書入力防止");
  FWordWrap = Check("__WordWrap", "右端で折り返す");
  FKeepUndo = Check("__KeepUndo", "保存後も元に戻す履歴を残す");
  FShowCR = Check("__ShowCR", "改行");
  FShowDS = Check("__ShowDS", "全角スペース");
  FShowEOF = Check("__ShowEOF", "EOF");
  FShowTab = Check("__ShowTab", "タブ");
  FColumn = Number("__Column", ColumnRange.Min, ColumnRange.Max);
  FTabCount = Number("__TabCount", TabCountRange.Min, TabCountRange.Max);
  // Kept in a member because ShowColumn hides the label together with its field.
  FColumnLabel = Label("最大折り返し文字数", page);
  FColumnLabel->setObjectName("ColumnLabel");
  // Left column: behaviour; right column: the markers shown.
  int row = 0;
  for (QCheckBox *box : {FAutoIndent, FShowUL, FShowLN, FShowCN, FInsL})
    grid->addWidget(box, row++, 0, 1, 2);
  // The second column of boxes starts again at row 0, beside the first.
  row = 0;
  for (QCheckBox *box : {FShowCR, FShowDS, FShowEOF, FShowTab})
    grid->addWidget(box, row++, 2);
  // Row 5 is the first one below the longer column, whose five boxes fill rows 0 to 4. A sixth box
  // there would need this number raised, or it would share a cell with the wrap box.
  row = 5;
  grid->addWidget(FWordWrap, row++, 0, 1, 2);
  grid->addWidget(FColumnLabel, row, 0);
  grid->addWidget(FColumn, row++, 1);
  grid->addWidget(Label("タブの幅（文字数）", page), row, 0);
  grid->addWidget(FTabCount, row++, 1);
  grid->addWidget(FKeepUndo, row++, 0, 1, 3);
  FinishGrid(grid);
  return page;
}

QWidget *TCnfWin::FilePage() {
  auto *page = new QWidget;
  QGridLayout *grid = PageGrid(page);
  FDefFileName = new QLineEdit(page);
  FDefFileName->setObjectName("__DefFileName");
  FFileExt = new QLineEdit(page);
  FFileExt->setObjectName("__FileExt");
  FDefJCT = new QComboBox(page);
  FDefJCT->setObjectName("__DefJCT");
  // Fill and ReadBack translate between settings and item positions, so the order of the items is
  // part of the settings' meaning. The same holds for the line break list below.
  FDefJCT->addItems({"Shift-JIS", "EUC-JP"});
  FDefRCT = new QComboBox(page);
  FDefRCT->setObjectName("__DefRCT");
  FDefRCT->addItems({"CR+LF", "LF", "CR"});
  FRforJ = Check("__RforJ", "改行コードが不明な場合は文字コードに合わせる");
  FDialog = Check("__Dialog", "識別できない場合は尋ねる");
  FPrintBanner = new QComboBox(page);
  FPrintBanner->setObjectName("__PrintBanner");
  // ReadBack stores the item's position itself as PrintBanner: 0 for none, 1 for the header, 2 for
  // the footer. The order must agree with PrintBannerOf, which Fill uses for the way back.
  for (const char *item : {"なし", "ページの上（ヘッダー）", "ページの下（フッター）"})
    FPrintBanner->addItem(plat::Utf8ToQString(item));
  FPrintBanner->setToolTip(
      plat::Utf8ToQString("ファイル名、ページ番号（n / 全ページ数）と日付を印刷します"));
  int row = 0;
  grid->addWidget(Label("デフォルトのファイル名", page), row, 0);
  grid->addWidget(FDefFileName, row++, 1, 1, 2);
  grid->addWidget(Label("ユーザー定義拡張子", page), row, 0);
  grid->addWidget(FFileExt, row++, 1, 1, 2);
  grid->addWidget(Label("半角スペースで区切る。ピリオド不要。", page), row++, 1, 1, 2);
  grid->addWidget(Label("ファイル選択の際に\n「ファイルの種類」として表示されます。", page), row++,
                  1, 1, 2);
  grid->addWidget(Label("デフォルトの文字コード", page), row, 0);
  grid->addWidget(FDefJCT, row++, 1);
  grid->addWidget(Label("デフォルトの改行コード", page), row, 0);
  grid->addWidget(FDefRCT, row++, 1);
  grid->addWidget(FRforJ, row++, 0, 1, 3);
  grid->addWidget(FDialog, row++, 0, 1, 3);
  grid->addWidget(Label("印刷のヘッダー・フッター", page), row, 0);
  grid->addWidget(FPrintBanner, row++, 1, 1, 2);
  FinishGrid(grid);
  return page;
}

QWidget *TCnfWin::KakomiPage() {
  auto *page = new QWidget;
  auto *layout = new QHBoxLayout(page);
  FList = new QListWidget(page);
  FList->setObjectName("__List");
  layout->addWidget(FList, 1);
  auto *side = new QGridLayout;
  layout->addLayout(side);
  FLeft = new QLineEdit(page);
  FLeft->setObjectName("E_Left");
  FRight = new QLineEdit(page);
  FRight->setObjectName("E_Right");
  int row = 0;
  side->addWidget(Label("左", page), row, 0);
  side->addWidget(FLeft, row++, 1);
  side->addWidget(Label("右", page), row, 0);
  side->addWidget(FRight, row++, 1);
  struct Button {
    const char *name, *caption, *hint;
    std::function<std::string(TKakomiPage &)> command;
  };
  // Wraps an operation that returns nothing so that it fits the command type; the empty string
  // tells PairCommand that there is no message to show.
  const auto quiet = [](void (*op)(TKakomiPage &)) {
    return [op](TKakomiPage &p) {
      op(p);
      return std::string();
    };
  };
  // The order here is the order on screen, and the object names do not follow it: Button6 moves up
  // and Button5 moves down.
  const Button buttons[] = {
      {"Button2", "追加", "", &KakomiAdd},
      {"Button3", "置換", "", &KakomiReplace},
      {"Button4", "削除", "", quiet(&KakomiDelete)},
      {"Button6", "↑", "上へ移動", quiet(&KakomiUp)},
      {"Button5", "↓", "下へ移動", quiet(&KakomiDown)},
      {"Button7", "最上", "最上へ移動", quiet(&KakomiTop)},
  };
  auto *row1 = new QHBoxLayout;
  auto *row2 = new QHBoxLayout;
  int n = 0;
  for (const Button &b : buttons) {
    auto *button = new QPushButton(plat::Utf8ToQString(b.caption), page);
    button->setObjectName(b.name);
    if (*b.hint) button->setToolTip(plat::Utf8ToQString(b.hint));
    // The buttons array ends with this function, so the connection holds a copy of the command and
    // not a reference into it.
    auto command = b.command;
    connect(button, &QPushButton::clicked, this, [this, command] { PairCommand(command); });
    (n++ < 3 ? row1 : row2)->addWidget(button);
  }
  side->addLayout(row1, row++, 0, 1, 2);
  side->addLayout(row2, row++, 0, 1, 2);
  connect(FList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
    // The row number is captured in place of the item, because ShowPairPage clears the list and
    // thereby deletes its items.
    const int index = FList->row(item);
    PairCommand([index](TKakomiPage &p) {
      KakomiPick(p, index);
      return std::string();
    });
  });
  FKakomiAge = Check("__KakomiAge", "学習機能");
  // A spin box has one continuous range and cannot express "0 or 200 to 1000", as the labels below
  // put it. ReadBack therefore passes the number through SnapKakomiInterval.
  FKakomiInterval = Number("__KakomiInterval", KakomiIntervalRange.Min, KakomiIntervalRange.Max);
  side->addWidget(FKakomiAge, row++, 0, 1, 2);
  side->addWidget(Label("シフト連続押し間隔", page), row++, 0, 1, 2);
  auto *interval = new QHBoxLayout;
  interval->addWidget(FKakomiInterval);
  interval->addWidget(Label("ミリ秒", page));
  side->addLayout(interval, row++, 0, 1, 2);
  side->addWidget(Label("0にすると使用不可", page), row++, 0, 1, 2);
  side->addWidget(Label("0 か 200 ～ 1000", page), row++, 0, 1, 2);
  // The counter already stands one past the last label, so the stretch falls on an empty row and
  // keeps the controls at the top.
  side->setRowStretch(row, 1);
  return page;
}

// A line of text in the editor's font, drawn as the editor draws it (on its
// cells, with 0x5C as the setting shows it).
class TFontSample : public QWidget {
public:
  explicit TFontSample(QWidget *parent) : QWidget(parent) {
    setObjectName("FontSample");
    setMinimumHeight(44);
  }
  // Nothing is drawn here: update() schedules a repaint, and paintEvent works from the stored
  // values. Several calls in a row, as while Fill runs, can end in a single repaint.
  void Show(const plat::FontSpec &spec, plat::BackslashGlyph backslash) {
    FSpec = spec;
    FBackslash = backslash;
    update();
  }
  const plat::FontSpec &Spec() const { return FSpec; }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    // The colours come from the widget's palette, not from the colour theme picked below the
    // sample, so choosing a theme does not change the sample.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    plat::QtSurface surface(painter);
    const QColor text = palette().color(QPalette::Text);
    surface.SetFont(FSpec);
    surface.SetTextColor(RGB(text.red(), text.green(), text.blue()));
    surface.SetBackslashGlyph(FBackslash);
    // Centres the line by its font height: 44 pixels with a 20 pixel font give y = 12. A font
    // taller than the widget starts at 0, so the top of the characters stays visible.
    const int y = std::max(0, (height() - FSpec.height) / 2);
    // The surface is given Shift-JIS, while the sample is kept as UTF-8, hence the conversion on
    // each paint.
    surface.TextOutTransparent(6, y, plat::Utf8ToSjis(kSample).text);
  }

private:
  // Mixes kana, kanji, Latin letters and digits so that their widths can be compared; the
  // backslashes make the effect of the 0x5C option visible.
  static constexpr const char *kSample = "あいう アイウ 漢字 ABC abc 012 C:\\tmp\\";
  plat::FontSpec FSpec;
  plat::BackslashGlyph FBackslash = plat::BackslashGlyph::AsFont;
};

namespace {

// The desktop's font families as the dialog offers them (model/EditorFont).
std::vector<std::string> DesktopFontFamilies() {
  // Holds both the requested name and the name the font resolves to, since the lookup below
  // compares strings exactly and the desktop may list a family under either.
  QStringList halfWidth;
  for (const QString &family : plat::HalfWidthJapaneseFamilies()) {
    QFont font;
    font.setFamilies({family});
    // The name the desktop lists it by (localized under a Japanese locale).
    halfWidth << family << QFontInfo(font).family();
  }
  std::vector<TFontFamily> families;
  for (const QString &family : QFontDatabase::families())
    families.push_back(
        {family.toStdString(), QFontDatabase::isFixedPitch(family), halfWidth.contains(family)});
  return OfferedFontFamilies(families);
}

} // namespace

QWidget *TCnfWin::ViewPage() {
  auto *page = new QWidget;
  QGridLayout *grid = PageGrid(page);
  FFontName = new QComboBox(page);
  FFontName->setObjectName("__FontName");
  const QStringList &fixed = plat::HalfWidthJapaneseFamilies();
  QFont standard;
  // The families are tried in order, and QFontInfo then reports the one really used, which the
  // first item's caption shows. With no such family found, monospace stands in.
  standard.setFamilies(fixed.isEmpty() ? QStringList{QStringLiteral("monospace")} : fixed);
  FFontName->addItem(plat::Utf8ToQString("標準（") + QFontInfo(standard).family() +
                         plat::Utf8ToQString("）"),
                     QString());
  // The family name is stored as item data besides the caption. Fill and ReadBack work with the
  // data, so the first item's descriptive caption never ends up in the settings.
  for (const std::string &family : DesktopFontFamilies())
    FFontName->addItem(plat::Utf8ToQString(family), plat::Utf8ToQString(family));
  FFontName->setMaxVisibleItems(16);
  // Long family names do not widen the dialog.
  FFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FFontName->setMinimumContentsLength(18);
  FFontSize = Number("__FontSize", FontSizeRange.Min, FontSizeRange.Max);
  FFontSample = new TFontSample(page);
  FColorTheme = new QComboBox(page);
  FColorTheme->setObjectName("__ColorTheme");
  // ReadBack stores the position in this list as the setting, so reordering ColorThemes() would
  // change what a stored number selects.
  for (const TColorTheme &theme : ColorThemes())
    FColorTheme->addItem(plat::Utf8ToQString(theme.Name));
  // Said in words: the dialog's own font may draw the backslash as a yen sign.
  FShowBackslash = Check("__ShowBackslash", "0x5C を円記号でなくバックスラッシュで表示する");
  FShowBackslash->setToolTip(plat::Utf8ToQString(
      "UTF-8 の文書では、ファイルにある文字（バックスラッシュか円記号）のとおりに表示します"));
  int row = 0;
  grid->addWidget(Label("エディタのフォント", page), row, 0);
  grid->addWidget(FFontName, row++, 1, 1, 2);
  grid->addWidget(Label("文字の大きさ（ポイント）", page), row, 0);
  grid->addWidget(FFontSize, row++, 1);
  grid->addWidget(FFontSample, row++, 0, 1, 3);
  grid->addWidget(Label("配色", page), row, 0);
  grid->addWidget(FColorTheme, row++, 1);
  grid->addWidget(FShowBackslash, row++, 0, 1, 3);
  // Connected only after the controls exist and the font list is filled. Adding the first item to
  // an empty combo box already emits currentIndexChanged, and ShowFontSample would then use a size
  // field that is not there yet.
  connect(FFontName, &QComboBox::currentIndexChanged, this, [this] { ShowFontSample(); });
  connect(FFontSize, &QSpinBox::valueChanged, this, [this] { ShowFontSample(); });
  connect(FShowBackslash, &QCheckBox::toggled, this, [this] { ShowFontSample(); });
  FinishGrid(grid);
  return page;
}

// The reference points into the sample widget: it is valid as long as the dialog is, and its
// contents change with the next ShowFontSample.
const plat::FontSpec &TCnfWin::SampleFont() const {
  return FFontSample->Spec();
}

// Builds the font from the current state of the controls, not from any stored settings, so the
// sample shows choices that have not been read back yet.
void TCnfWin::ShowFontSample() {
  plat::FontSpec spec;
  spec.face = EditorFace(FFontName->currentData().toString().toStdString());
  spec.height = plat::PointsToPixels(FFontSize->value());
  spec.cells = true;
  FFontSample->Show(spec, FShowBackslash->isChecked() ? plat::BackslashGlyph::Backslash
                                                      : plat::BackslashGlyph::AsFont);
}

// Takes a snapshot of the tab in Shift-JIS, the encoding the pair commands work in. Selected is -1
// when no row is current, so a command has to expect that.
TKakomiPage TCnfWin::PairPage() const {
  TKakomiPage page;
  for (int i = 0; i < FList->count(); ++i)
    page.List.push_back(plat::QStringToSjis(FList->item(i)->text()));
  page.Selected = FList->currentRow();
  page.Left = plat::QStringToSjis(FLeft->text());
  page.Right = plat::QStringToSjis(FRight->text());
  return page;
}

void TCnfWin::ShowPairPage(const TKakomiPage &page) {
  // Clearing first makes the list an exact copy of the page; the old items are deleted, and
  // pointers to them end here.
  FList->clear();
  for (const std::string &entry : page.List)
    FList->addItem(plat::SjisToQString(entry));
  // Set after the entries are in, because a row can be selected only once it exists; -1 leaves
  // none selected.
  FList->setCurrentRow(page.Selected);
  FLeft->setText(plat::SjisToQString(page.Left));
  FRight->setText(plat::SjisToQString(page.Right));
}

// The command changes a copy of the tab. If it throws, ShowPairPage is not reached and the widgets
// keep what they showed before.
void TCnfWin::PairCommand(const std::function<std::string(TKakomiPage &)> &command) {
  RunShowingErrors([&] {
    TKakomiPage page = PairPage();
    const std::string told = command(page);
    ShowPairPage(page);
    // The message comes last, so the updated list is already in place while it is read.
    if (!told.empty()) TDialogSeam::Tell(told);
  });
}

// Hiding the field does not change its value, so the column number is still there when wrapping is
// switched on again.
void TCnfWin::ShowColumn() {
  FColumn->setVisible(FWordWrap->isChecked());
  FColumnLabel->setVisible(FWordWrap->isChecked());
}

// Loads every control, so a dialog that is used again shows nothing of its last use. The setters
// can fire the connected signals on the way; the explicit calls to ShowFontSample and ShowColumn
// settle the final state.
void TCnfWin::Fill(const TTvlCnf &cnf, const std::vector<std::string> &pairs) {
  FVToolBar->setChecked(cnf.VToolBar);
  FDefVSideBar->setChecked(cnf.DefVSideBar);
  FVStatusBar->setChecked(cnf.VStatusBar);
  FStatusPos->setChecked(cnf.StatusPos);
  FMaxState->setChecked(cnf.Max_State);
  FMenugra->setChecked(cnf.menugra);
  // Values from the file outside a range are pulled into it here.
  FWidth->setValue(PullIntoRange(cnf.Width, WidthRange));
  FHeight->setValue(PullIntoRange(cnf.Height, HeightRange));
  FAutoIndent->setChecked(cnf.AutoIndent);
  FShowCR->setChecked(cnf.ShowCR);
  FShowDS->setChecked(cnf.ShowDS);
  FShowEOF->setChecked(cnf.ShowEOF);
  FShowTab->setChecked(cnf.ShowTab);
  FShowUL->setChecked(cnf.ShowUL);
  FShowLN->setChecked(cnf.ShowLN);
  FShowCN->setChecked(cnf.ShowCN);
  FInsL->setChecked(cnf.InsL);
  FWordWrap->setChecked(cnf.WordWrap);
  FKeepUndo->setChecked(cnf.KeepUndo);
  FColumn->setValue(PullIntoRange(cnf.Column, ColumnRange));
  FTabCount->setValue(PullIntoRange(cnf.TabCount, TabCountRange));
  FDefFileName->setText(plat::SjisToQString(cnf.DefFileName));
  // The stored extension setting has a form of its own; ExtFieldFromFileExt makes the field's text
  // from it, and ReadBack converts back with FileExtFromExtField.
  FFileExt->setText(plat::SjisToQString(ExtFieldFromFileExt(cnf.FileExt)));
  FDefJCT->setCurrentIndex(CodeListItem(cnf.DefJCT, FDefJCT->count()));
  FDefRCT->setCurrentIndex(CodeListItem(cnf.DefRCT, FDefRCT->count()));
  FRforJ->setChecked(cnf.RforJ);
  FDialog->setChecked(cnf.Dialog);
  FPrintBanner->setCurrentIndex(static_cast<int>(PrintBannerOf(cnf.PrintBanner)));
  FKakomiAge->setChecked(cnf.KakomiAge);
  FKakomiInterval->setValue(PullIntoRange(cnf.KakomiInterval, KakomiIntervalRange));
  // A font no longer installed stays the setting until another is chosen.
  const QString font = plat::Utf8ToQString(cnf.FontName);
  // The name is added as both caption and data. A second Fill with the same font finds that item,
  // so it is not added twice.
  if (FFontName->findData(font) < 0) FFontName->addItem(font, font);
  FFontName->setCurrentIndex(FFontName->findData(font));
  FFontSize->setValue(PullIntoRange(cnf.FontSize, FontSizeRange));
  FColorTheme->setCurrentIndex(ThemeIndex(cnf.ColorTheme));
  FShowBackslash->setChecked(cnf.ShowBackslash);
  // Needed even though the controls are connected: a setter that changes nothing sends no signal,
  // and the sample would then keep its initial font.
  ShowFontSample();
  // A fresh page carries just the pairs, so text left over in the left and right fields is
  // replaced as well.
  TKakomiPage page;
  page.List = pairs;
  ShowPairPage(page);
  Pages->setCurrentIndex(0);
  // toggled fires only on a change. If the wrap box already had the right state, nothing else
  // would bring the column field in line with it.
  ShowColumn();
}

// Overwrites the members that have a control and leaves the others in `cnf` as they were, so pass
// in the current settings, not an empty set. The widgets themselves are not changed.
void TCnfWin::ReadBack(TTvlCnf &cnf, std::vector<std::string> &pairs) const {
  cnf.VToolBar = FVToolBar->isChecked();
  cnf.DefVSideBar = FDefVSideBar->isChecked();
  cnf.VStatusBar = FVStatusBar->isChecked();
  cnf.StatusPos = FStatusPos->isChecked();
  cnf.Max_State = FMaxState->isChecked();
  cnf.menugra = FMenugra->isChecked();
  // The text as it stands: a field still holding a typed value reads it.
  cnf.Width = NumberFieldValue(FWidth->cleanText().toStdString(), WidthRange);
  cnf.Height = NumberFieldValue(FHeight->cleanText().toStdString(), HeightRange);
  cnf.AutoIndent = FAutoIndent->isChecked();
  cnf.ShowCR = FShowCR->isChecked();
  cnf.ShowDS = FShowDS->isChecked();
  cnf.ShowEOF = FShowEOF->isChecked();
  cnf.ShowTab = FShowTab->isChecked();
  cnf.ShowUL = FShowUL->isChecked();
  cnf.ShowLN = FShowLN->isChecked();
  cnf.ShowCN = FShowCN->isChecked();
  cnf.InsL = FInsL->isChecked();
  cnf.WordWrap = FWordWrap->isChecked();
  cnf.KeepUndo = FKeepUndo->isChecked();
  // Read even while the field is hidden: with 80 columns and wrapping off, 80 stays in the
  // settings.
  cnf.Column = NumberFieldValue(FColumn->cleanText().toStdString(), ColumnRange);
  cnf.TabCount = NumberFieldValue(FTabCount->cleanText().toStdString(), TabCountRange);
  cnf.DefFileName = plat::QStringToSjis(FDefFileName->text());
  cnf.FileExt = FileExtFromExtField(plat::QStringToSjis(FFileExt->text()));
  cnf.DefJCT = CodeSettingFromItem(FDefJCT->currentIndex());
  cnf.DefRCT = CodeSettingFromItem(FDefRCT->currentIndex());
  cnf.RforJ = FRforJ->isChecked();
  cnf.Dialog = FDialog->isChecked();
  cnf.PrintBanner = FPrintBanner->currentIndex();
  cnf.KakomiAge = FKakomiAge->isChecked();
  // Two steps: the typed text first becomes a number under the field's range, then
  // SnapKakomiInterval deals with the gap which that range cannot exclude.
  cnf.KakomiInterval = SnapKakomiInterval(
      NumberFieldValue(FKakomiInterval->cleanText().toStdString(), KakomiIntervalRange));
  // The data gives the plain family name, so a font that is not installed, added by Fill, is
  // written back as it came.
  cnf.FontName = FFontName->currentData().toString().toStdString();
  cnf.FontSize = NumberFieldValue(FFontSize->cleanText().toStdString(), FontSizeRange);
  cnf.ColorTheme = FColorTheme->currentIndex();
  cnf.ShowBackslash = FShowBackslash->isChecked();
  // Takes the list alone. Text typed into the left and right fields but not yet added or used to
  // replace an entry is not saved.
  pairs = PairPage().List;
}
