// The side bar of the document window: its pages on tabs along the left
// edge, and on the page "保存設定" the character code (JCode) and line break
// (RCode) the document is saved with.
//
// A feature puts its widget on its page with SetPageContent (the template
// panel on TemplatesPage, the memo editor on MemoPage, the statistics on
// InfoPage); pages are found by index or by caption.
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QTabWidget;
class TCoreServices;

class TSideBar : public QWidget {
  Q_OBJECT
public:
  // The pages, in the order of their tabs.
  enum TPage { TemplatesPage, MemoPage, InfoPage, SavePage, PageCount };

  TSideBar(TCoreServices &core, QWidget *parent = nullptr);

  QTabWidget *Pages() const { return FPages; }
  // The page at `index` (a TPage), nullptr outside them.
  QWidget *Page(int index) const;
  // The index of the page with this tab caption, -1 when there is none.
  int PageIndex(const QString &caption) const;
  void ShowPage(int index);
  // Puts `content` on the page at `index`, filling it; the page takes it
  // over (a widget lent by another window is given back with setParent).
  void SetPageContent(int index, QWidget *content);

  // The save settings (setting them from code never snaps "デフォルト" to
  // the default setting; only a choice by the user does).
  QComboBox *JCode = nullptr;
  QComboBox *RCode = nullptr;
  void SetJCodeIndex(int index);
  int JCodeIndex() const;
  void SetRCodeIndex(int index);
  int RCodeIndex() const;

private:
  QWidget *BuildSavePage();

  TCoreServices &FCore;
  QTabWidget *FPages = nullptr;
};
