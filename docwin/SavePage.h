// The side bar's page "保存設定": the character code (JCode, "文字コード")
// and the line break (RCode, "改行コード") the document is saved with, as
// two drop-down lists. The lists show the document's save settings and
// follow every change of them; a choice in a list goes to the document,
// which snaps "デフォルト" to the default setting. Below them the program's
// picture opens its web page when clicked. The page holds no state of its
// own.
#pragma once

#include "model/Document.h"

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class TWebPagePicture;

class TSavePage : public QWidget {
  Q_OBJECT
public:
  // `tell` reports what could not be done (the web page did not open).
  TSavePage(TDocument &document, std::function<void(const std::string &)> tell,
            QWidget *parent = nullptr);

  TWebPagePicture *Picture() const { return FPicture; }

private:
  void Show();

  TDocument &FDocument;
  QComboBox *FJCode = nullptr;
  QComboBox *FRCode = nullptr;
  TWebPagePicture *FPicture = nullptr;
  plat::TSubscription FListening; // to the document
};
