// What the template panel and the template dialogs need from the core window
// that owns them. TCoreForm implements it; widget tests give a stand-in.
#pragma once

#include "model/TemplateStore.h"

#include <string>
#include <vector>

class QMenu;
class QWidget;
class Ttuika;

class TTemplateCore {
public:
  virtual ~TTemplateCore() = default;

  // The tree and its file.
  virtual TemplateStore &Templates() = 0;
  // Writes the tree to its file; a failure is reported to the user.
  virtual void WriteT() = 0;
  // The tree changed outside the panel (a dialog registered a template):
  // the panel shows it again.
  virtual void TemplatesChanged() = 0;
  // The selection of the tree changed: the dialogs follow it.
  virtual void TemplateSelectionChanged() = 0;

  // Inserts the template into the active document, or puts it on the
  // clipboard; nothing for a group.
  virtual void ExpandTemplate(TemplateTree::NodeId node, bool toClipboard) = 0;
  // Opens a template dialog, empty (None) or filled from a template.
  virtual void OpenTemplateDialog(TemplateTree::NodeId node) = 0;

  // A control's hint ("short|long" in UTF-8) while the pointer is over it;
  // empty when it left.
  virtual void ShowHint(const std::string &hint) = 0;

  // The program's questions and reports (UTF-8).
  virtual int Ask(const std::string &text, const std::vector<std::string> &choices,
                  int defaultIndex) = 0;
  virtual void Tell(const std::string &text) = 0;

  // ---- the template dialogs
  // The shared edit menu of plain text fields; nullptr for none.
  virtual QMenu *EditMenu() const { return nullptr; }
  // The window the dialogs are placed against (the active document window);
  // nullptr when there is none.
  virtual QWidget *DialogAnchor() const = 0;
  virtual void TemplateDialogActivated(Ttuika *dialog) = 0;
  // The dialog is going: its entry of the dialog table becomes free.
  virtual void TemplateDialogClosed(Ttuika *dialog) = 0;
};
