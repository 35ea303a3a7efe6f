// A stand-in for the core window of the template panel and dialogs: the tree
// and its file in a temporary folder, questions through the dialog seam, and
// a record of what the panel asked the core to do.
#pragma once

#include "app/TemplateCore.h"
#include "app/Ttuika.h"
#include "model/TuikaSlots.h"
#include "tests/support/TempFiles.h"
#include "ui/DialogSeam.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

struct FakeTemplateCore : TTemplateCore {
  TempDir dir;
  TemplateStore store{dir.Path};
  std::vector<std::pair<TemplateTree::NodeId, bool>> expanded; // (node, to clipboard)
  std::vector<TemplateTree::NodeId> dialogsAsked;
  std::vector<std::string> hints;
  std::vector<std::string> told;
  int writes = 0;
  int changes = 0;
  int selectionChanges = 0;
  QWidget *anchor = nullptr;
  TuikaSlots tuikaSlots;
  std::vector<QPointer<Ttuika>> dialogs;

  TemplateStore &Templates() override { return store; }
  void WriteT() override {
    ++writes;
    TemplateStore::Result r = store.WriteT();
    if (!r.ok) told.push_back(r.error);
  }
  void TemplatesChanged() override { ++changes; }
  void TemplateSelectionChanged() override {
    ++selectionChanges;
    for (Ttuika *d : dialogs)
      if (d) d->SetOneTemplateSelected(store.Tree.OneTemplateSelected());
  }
  void ExpandTemplate(TemplateTree::NodeId node, bool toClipboard) override {
    expanded.emplace_back(node, toClipboard);
  }
  void OpenTemplateDialog(TemplateTree::NodeId node) override { dialogsAsked.push_back(node); }
  void ShowHint(const std::string &hint) override { hints.push_back(hint); }
  int Ask(const std::string &text, const std::vector<std::string> &choices,
          int defaultIndex) override {
    return TDialogSeam::Ask(text, choices, defaultIndex);
  }
  void Tell(const std::string &text) override { told.push_back(text); }
  QWidget *DialogAnchor() const override { return anchor; }
  void TemplateDialogActivated(Ttuika *) override {}
  void TemplateDialogClosed(Ttuika *dialog) override { tuikaSlots.Release(dialog->Slot()); }

  // Opens a dialog the way the core does.
  Ttuika *OpenDialog(TemplateTree::NodeId node = TemplateTree::None) {
    auto *d = new Ttuika(*this, tuikaSlots.Take());
    if (node != TemplateTree::None) d->FillFrom(node);
    dialogs.push_back(d);
    d->show();
    return d;
  }
};
