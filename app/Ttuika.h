// Ttuika: the template dialog "テンプレートの追加・編集". Modeless and on top;
// several can be open at once, each in its own entry of the core's dialog
// table, which places it. It edits a copy: nothing reaches the tree before
// "新規登録" or "選択に上書登録".
#pragma once

#include "model/Templates.h"

#include <QDialog>

#include <cstddef>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTemplateCore;

class Ttuika : public QDialog {
  Q_OBJECT
public:
  // An empty dialog in entry `slot` of the dialog table. It deletes itself
  // when closed, and tells the core so from its destructor.
  Ttuika(TTemplateCore &core, std::size_t slot, QWidget *parent = nullptr);
  ~Ttuika() override;

  QLineEdit *Edit1 = nullptr;      // title
  QPlainTextEdit *Memo1 = nullptr; // content
  QCheckBox *CheckBox1 = nullptr;  // variables are expanded
  QComboBox *ComboBox1 = nullptr;  // variable chooser
  QLabel *Label2 = nullptr;        // the note about "$;"
  QPushButton *Button1 = nullptr;  // 新規登録
  QPushButton *Button3 = nullptr;  // 選択に上書登録
  QPushButton *Button2 = nullptr;  // キャンセル

  std::size_t Slot() const { return FSlot; }
  // Fills the fields from a template of the tree.
  void FillFrom(TemplateTree::NodeId node);
  // Follows OneTemplateSelected of the tree.
  void SetOneTemplateSelected(bool one);

  void Button1Click();
  void Button3Click();
  void ChooserPicked(int index);

protected:
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  template <class F> void Guard(F &&f);
  void CheckBoxChanged();
  std::string Title() const;
  std::string Content() const;
  void Place();

  TTemplateCore &FCore;
  std::size_t FSlot;
};
