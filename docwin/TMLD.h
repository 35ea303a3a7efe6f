// TMLD: the go-to-line dialog "指定行に移動". One instance for the process,
// made on first use: a spin edit holding a logical line number and the
// default button "移動". The command shows it over the document window and
// moves the caret to the first row of the chosen line, keeping its column.
#pragma once

#include "model/GotoLine.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QSpinBox;
class TCoreServices;
class TMain;

class TMLD : public QDialog {
  Q_OBJECT
public:
  // The process's one dialog.
  static TMLD &Instance();

  // Sets the spin edit's range and value.
  void Prepare(const TGotoLineRange &range);
  // The number in the spin edit, pulled into its range; nothing when the
  // field is empty or not a number.
  std::optional<int> ChosenLine() const;

  QSpinBox *SpinEdit1 = nullptr;
  QPushButton *Button1 = nullptr;

protected:
  void showEvent(QShowEvent *event) override;

private:
  TMLD();
  // Button1 and Enter: closes with OK only for a line number above 0.
  void TryAccept();
  TGotoLineRange FRange;
};

// The command 指定行に移動(&J)..: shows TMLD over `main` and moves the caret
// when it closes with OK.
void GotoLineCommand(TMain &main);
