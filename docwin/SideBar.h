// The side bar of the document window: its pages on tabs along the left
// edge. A feature puts its widget on its page with SetPageContent (the
// template panel on TemplatesPage, the memo editor on MemoPage, the
// statistics on InfoPage, the save settings TSavePage on SavePage); pages
// are found by index or by caption.
#pragma once

#include <QString>
#include <QWidget>

class QTabWidget;

class TSideBar : public QWidget {
  Q_OBJECT
public:
  // The pages, in the order of their tabs.
  enum TPage { TemplatesPage, MemoPage, InfoPage, SavePage, PageCount };

  explicit TSideBar(QWidget *parent = nullptr);

  QTabWidget *Pages() const { return FPages; }
  // The page at `index` (a TPage), nullptr outside them.
  QWidget *Page(int index) const;
  // The index of the page with this tab caption, -1 when there is none.
  int PageIndex(const QString &caption) const;
  void ShowPage(int index);
  // Whether the page at `index` is the one shown.
  bool Shows(int index) const;
  // Puts `content` on the page at `index`, filling it; the page takes it
  // over (a widget lent by another window is given back with setParent).
  void SetPageContent(int index, QWidget *content);

private:
  QTabWidget *FPages = nullptr;
};
