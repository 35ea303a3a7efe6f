// Opening a file in the document window. A file smaller than LoadInlineBelow
// opens at once, through the document's own steps. A larger one loads off
// the window's thread (TLoadJob): the window keeps working, shows the
// progress after half a second (the strip TLoadProgressBar), cannot be typed
// into meanwhile, and the document takes the text in one step once it is
// ready; the questions about the file are asked on the window's thread
// between the steps. A text read as a stream shows its first page at once,
// read-only, over the window's editor (TLoadPreview) until then; the
// window's commands wait for the end of the load (WhenLoaded). Cancelling
// leaves the document as it was, with a note on the message strip.
#pragma once

#include "model/DocLoad.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;
class TCoreServices;
class TDocument;
class TLoadJob;
class TLoadPreview;
class QWidget;
class TLoadProgressBar;
class TSonEditWidget;
class TwfInfoCore;

class TMainLoad {
public:
  // `window` receives the steps' ends; it outlives this.
  TMainLoad(QObject &window, TCoreServices &core, TDocument &document, TSonEditWidget &editor,
            TLoadProgressBar &bar, TwfInfoCore &strip);
  // A load still under way is abandoned: its thread ends first.
  ~TMainLoad();
  TMainLoad(const TMainLoad &) = delete;
  TMainLoad &operator=(const TMainLoad &) = delete;

  void EditLoad(const std::string &fileName, TReadAs as = TReadAs::Detect);
  std::int64_t LoadInlineBelow = std::int64_t{1} << 20;
  // Whether EditLoad would load `fileName` off the window's thread.
  bool LoadsBehind(const std::string &fileName) const;
  // Whether a load is under way.
  bool Loading() const { return FJob != nullptr; }
  // Stops the load under way, as its button "キャンセル" does.
  void Cancel();
  // Runs `fn` once the load under way has ended (its text shown, cancelled
  // or failed), at once when there is none. Not run when the window goes.
  void AfterLoad(std::function<void()> fn);
  // Runs `fn` now, or once the load under way has ended, saying so on the
  // message strip: what the window's commands do while a file loads.
  void WhenLoaded(std::function<void()> fn);
  TLoadProgressBar &Bar() const { return FBar; }
  // The first page shown while the rest loads; nullptr when there is none.
  TSonEditWidget *FirstPage() const;
  // Told of the first page's editor control once it shows (the window log).
  std::function<void(QWidget *view)> OnFirstPageShown;

private:
  void ShowFirstPage(const std::shared_ptr<TLoadJob> &job, const std::string &page);
  void LoadRead(const std::shared_ptr<TLoadJob> &job);
  void LoadConverted(const std::shared_ptr<TLoadJob> &job);
  void EndLoad(TLoadJob &job);
  void Abandon();

  QPointer<QObject> FWindow;
  TCoreServices &FCore;
  TDocument &FDocument;
  TSonEditWidget &FEditor;
  TLoadProgressBar &FBar;
  TwfInfoCore &FStrip;
  std::shared_ptr<TLoadJob> FJob;
  std::unique_ptr<TLoadPreview> FFirstPage;
  bool FReadOnlyBeforeLoad = false;
  std::vector<std::function<void()>> FAfterLoad;
};
