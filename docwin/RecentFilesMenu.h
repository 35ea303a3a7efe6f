// The menu 最近使ったファイル of a document window, and what feeds the
// process's list of recent files (TCoreServices::RecentFiles, kept in
// "part6"): a file this window opens or saves goes first, and the caret's
// place is noted whenever the window leaves a file (another one taken, the
// document emptied or recovered, the window closed). The entries are the
// paths, which the drawn menu numbers "1). " to "10). "; the digit keys 1 to 9
// and 0 pick them by those numbers. Choosing an entry opens
// it as 開く does (asking about unsaved changes first) and puts the caret
// back where it was; a window that shows the file already comes to the front
// instead, and a file that is gone is said and leaves the list.
#pragma once

#include "model/Document.h"

#include <string>

class QMenu;
class TCoreServices;
class TMain;

class TRecentFilesMenu {
public:
  // Puts the submenu into the window's menu "ファイル(&F)", before 復帰.
  TRecentFilesMenu(TMain &main, TCoreServices &core);
  TRecentFilesMenu(const TRecentFilesMenu &) = delete;
  TRecentFilesMenu &operator=(const TRecentFilesMenu &) = delete;

  QMenu *Menu() const { return FMenu; }
  // The window is closing: the caret's place in its file is noted.
  void Closing();
  // Opens the listed `path` as choosing it in the menu does.
  void OpenRecent(const std::string &path);

private:
  void Fill();
  void DocumentChanged(TDocChange change);
  void NoteCaret();

  TMain &FMain;
  TCoreServices &FCore;
  QMenu *FMenu = nullptr;
  std::string FFile; // the file the window shows, as listed
  plat::TSubscription FListening;
};
