// The side bar's page "保存設定": the character code (JCode, "文字コード")
// and the line break (RCode, "改行コード") the document is saved with, as
// two drop-down lists. The lists show the document's save settings and
// follow every change of them; a choice in a list goes to the document,
// which snaps "デフォルト" to the default setting. The page holds no state
// of its own.
#pragma once

#include "model/Document.h"

#include <QWidget>

class QComboBox;

class TSavePage : public QWidget {
  Q_OBJECT
public:
  explicit TSavePage(TDocument &document, QWidget *parent = nullptr);

private:
  void Show();

  TDocument &FDocument;
  QComboBox *FJCode = nullptr;
  QComboBox *FRCode = nullptr;
  plat::TSubscription FListening; // to the document
};
