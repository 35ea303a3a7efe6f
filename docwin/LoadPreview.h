// The first page of a file still loading (TMainLoad): an editor control of
// its own over the window's, set and sized like it, read-only, holding the
// first rows the loading thread converted. It covers the window's editor
// until the load ends and goes then (the document's text takes its place),
// so the document itself is never touched by it.
#pragma once

#include <QObject>
#include <QPointer>

#include <string>

class TSonEditWidget;

class TLoadPreview : public QObject {
public:
  TLoadPreview(TSonEditWidget &editor, const std::string &page);
  ~TLoadPreview() override;
  TLoadPreview(const TLoadPreview &) = delete;
  TLoadPreview &operator=(const TLoadPreview &) = delete;

  TSonEditWidget *Widget() const { return FPage; }

protected:
  // Follows the window's editor as it is resized.
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QPointer<TSonEditWidget> FEditor;
  QPointer<TSonEditWidget> FPage;
};
