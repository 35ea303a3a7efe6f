// TTagList: the enclosure pick list. One per process, made at start-up and
// hidden between uses. It opens borderless just below the caret, takes the
// keyboard focus and previews the highlighted pair in the document at once;
// Enter or a double click keeps it, Backspace, Esc, a click elsewhere or the
// application losing activation put the text back.
#pragma once

#include "model/KakomiPreview.h"
#include "plat/Color.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QListWidget;
class ZIvoVodu;

class TTagList : public QDialog {
  Q_OBJECT
public:
  // `pairs` is the process's pair list; learning reorders it.
  explicit TTagList(std::vector<std::string> &pairs, QWidget *parent = nullptr);

  // Shows the list modally through `showModal` (the core's ShowModalFor) for
  // `edit`, its top-left corner at `below` (screen coordinates, just below
  // the caret's row; `rowHeight` tall). When the screen has no room below,
  // the list goes above that row. Accepting with `learning` on moves the
  // accepted pair to the top. True when a pair was accepted; false when it
  // was cancelled, or nothing opened (an empty list, an input method
  // composition in progress).
  bool Run(ZIvoVodu &edit, QPoint below, int rowHeight, bool learning,
           const std::function<int(QDialog *)> &showModal);
  // Closes the open list as cancelled; nothing when it is not open.
  void CloseList();
  // The list's text and ground: the document editor's, so that it reads
  // like the text it opens over (black on white in the standard theme).
  void SetColors(TColor text, TColor back);

  // The client area's size when every entry fits.
  static constexpr int ClientWidth = 120;
  static constexpr int ClientHeight = 80;
  static constexpr int RowHeight = 18;

  QListWidget *List = nullptr;
  QAction *ActAccept = nullptr; // "決定(&E)": Enter
  QAction *ActClose = nullptr;  // "閉じる(&C)": Backspace, Esc

protected:
  void showEvent(QShowEvent *event) override;

private:
  template <class F> void Guard(F &&f);
  void Fill();
  void Place(QPoint below, int rowHeight);
  void PreviewRow(int row);
  void AcceptCurrent();

  std::vector<std::string> &FPairs;
  TKakomiPreview FPreview;
  bool FLearning = true;
};
