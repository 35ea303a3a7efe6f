#include "docwin/SideBar.h"

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "model/DocCodec.h"
#include "plat/qt/QtStrings.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char kPlaceholderName[] = "PagePlaceholder";

// Shows a page's note exactly while nothing else is on the page: a room may
// put its widget there with SetPageContent or lend it by reparenting (the
// template panel), and take it away again.
class PlaceholderKeeper : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
      auto *page = static_cast<QWidget *>(watched);
      if (auto *note = page->findChild<QLabel *>(kPlaceholderName, Qt::FindDirectChildrenOnly)) {
        const auto children = page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        const bool alone =
            std::all_of(children.begin(), children.end(), [note](QWidget *w) { return w == note; });
        note->setVisible(alone);
      }
    }
    return false;
  }
};

// A page whose room has put nothing on it yet says so, quietly, rather than
// showing a blank that looks broken.
QWidget *EmptyPage() {
  auto *page = new QWidget;
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *note = new QLabel(plat::Utf8ToQString("（内容はまだありません）"), page);
  note->setObjectName(kPlaceholderName);
  note->setAlignment(Qt::AlignCenter);
  note->setEnabled(false); // drawn in the grey of disabled text
  layout->addWidget(note);
  page->installEventFilter(new PlaceholderKeeper(page));
  return page;
}

} // namespace

TSideBar::TSideBar(TCoreServices &core, QWidget *parent) : QWidget(parent), FCore(core) {
  setObjectName("RightPanel");
  setMinimumWidth(150);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPages = new QTabWidget(this);
  FPages->setObjectName("RightPages");
  FPages->setTabPosition(QTabWidget::West);
  FPages->setUsesScrollButtons(false);
  layout->addWidget(FPages);
  for (const char *caption : {"テンプレート", "メモ帳", "文書情報"})
    FPages->addTab(EmptyPage(), plat::Utf8ToQString(caption));
  FPages->addTab(BuildSavePage(), plat::Utf8ToQString("保存設定"));
}

QWidget *TSideBar::BuildSavePage() {
  auto *save = new QWidget;
  auto *form = new QFormLayout(save);
  JCode = new QComboBox(save);
  JCode->setObjectName("JCode");
  for (const char *item : {"デフォルト", "Shift-JIS", "EUC-JP", "UTF-8", "UTF-8 (BOM)"})
    JCode->addItem(plat::Utf8ToQString(item));
  RCode = new QComboBox(save);
  RCode->setObjectName("RCode");
  for (const char *item : {"デフォルト", "CR+LF", "LF", "CR"})
    RCode->addItem(plat::Utf8ToQString(item));
  form->addRow(plat::Utf8ToQString("文字コード"), JCode);
  form->addRow(plat::Utf8ToQString("改行コード"), RCode);

  // Only a choice by the user snaps "デフォルト" to the default setting:
  // activated is not emitted when the index is set from code.
  connect(JCode, &QComboBox::activated, this, [this](int index) {
    if (index == jciDefault) SetJCodeIndex(FCore.Cnf().DefJCT);
  });
  connect(RCode, &QComboBox::activated, this, [this](int index) {
    if (index == rciDefault) SetRCodeIndex(FCore.Cnf().DefRCT);
  });
  return save;
}

QWidget *TSideBar::Page(int index) const {
  return FPages->widget(index);
}

int TSideBar::PageIndex(const QString &caption) const {
  for (int i = 0; i < FPages->count(); ++i)
    if (FPages->tabText(i) == caption) return i;
  return -1;
}

void TSideBar::ShowPage(int index) {
  FPages->setCurrentIndex(index);
}

void TSideBar::SetPageContent(int index, QWidget *content) {
  QWidget *page = Page(index);
  if (!page || !content || !page->layout()) return;
  page->layout()->addWidget(content);
}

void TSideBar::SetJCodeIndex(int index) {
  JCode->setCurrentIndex(index >= 0 && index < JCode->count() ? index : jciDefault);
}
int TSideBar::JCodeIndex() const {
  return std::max(0, JCode->currentIndex());
}

void TSideBar::SetRCodeIndex(int index) {
  RCode->setCurrentIndex(index >= 0 && index < RCode->count() ? index : rciDefault);
}
int TSideBar::RCodeIndex() const {
  return std::max(0, RCode->currentIndex());
}
