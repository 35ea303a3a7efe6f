#include "docwin/SideBar.h"

#include "plat/qt/QtStrings.h"

#include <QEvent>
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

TSideBar::TSideBar(QWidget *parent) : QWidget(parent) {
  setObjectName("RightPanel");
  setMinimumWidth(150);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPages = new QTabWidget(this);
  FPages->setObjectName("RightPages");
  FPages->setTabPosition(QTabWidget::West);
  FPages->setUsesScrollButtons(false);
  layout->addWidget(FPages);
  for (const char *caption : {"テンプレート", "メモ帳", "文書情報", "保存設定"})
    FPages->addTab(EmptyPage(), plat::Utf8ToQString(caption));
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

bool TSideBar::Shows(int index) const {
  return FPages->currentIndex() == index;
}

void TSideBar::SetPageContent(int index, QWidget *content) {
  QWidget *page = Page(index);
  if (!page || !content || !page->layout()) return;
  page->layout()->addWidget(content);
}
