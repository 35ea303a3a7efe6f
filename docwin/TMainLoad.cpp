#include "docwin/TMainLoad.h"

#include "docwin/CoreServices.h"
#include "docwin/LoadJob.h"
#include "docwin/LoadPreview.h"
#include "docwin/LoadProgress.h"
#include "editor/SonEdit.h"
#include "model/DocCodec.h"
#include "model/Document.h"
#include "plat/ErrorGuard.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

#include <filesystem>

TMainLoad::TMainLoad(QObject &window, TCoreServices &core, TDocument &document,
                     TSonEditWidget &editor, TLoadProgressBar &bar, TwfInfoCore &strip)
    : FWindow(&window), FCore(core), FDocument(document), FEditor(editor), FBar(bar),
      FStrip(strip) {
  FBar.OnCancel = [this] { Cancel(); };
}

TMainLoad::~TMainLoad() {
  // The loading thread measures and posts to the window: it ends first.
  if (FJob) FJob->Abandon();
}

void TMainLoad::EditLoad(const std::string &fileName, TReadAs as) {
  Abandon(); // a load still under way gives way to this one
  if (!LoadsBehind(fileName)) return FDocument.EditLoad(fileName, as);
  if (!FDocument.MayOpen(fileName)) return;
  ZIvoVodu &edit = FEditor.Edit();
  auto job = std::make_shared<TLoadJob>(fileName, edit, FEditor.Metrics());
  job->Open.Load.ReadAs(as);
  FJob = job;
  FReadOnlyBeforeLoad = edit.ReadOnly;
  edit.ReadOnly = true; // typing would go into the text about to be replaced
  FBar.Begin(fileName);
  FBar.Follow(job->Progress);
  std::weak_ptr<TLoadJob> weak = job;
  job->OnFirstPage = [this, weak](const std::string &page) { ShowFirstPage(weak.lock(), page); };
  job->Run(&TLoadJob::ReadStep, FWindow, [this](const auto &j) { LoadRead(j); });
}

// The first rows while the rest loads, over the window's editor.
void TMainLoad::ShowFirstPage(const std::shared_ptr<TLoadJob> &job, const std::string &page) {
  if (!job || job != FJob || FFirstPage) return;
  FFirstPage = std::make_unique<TLoadPreview>(FEditor, page);
  if (OnFirstPageShown) OnFirstPageShown(FFirstPage->Widget()->viewport());
}

TSonEditWidget *TMainLoad::FirstPage() const {
  return FFirstPage ? FFirstPage->Widget() : nullptr;
}

bool TMainLoad::LoadsBehind(const std::string &fileName) const {
  std::error_code ec;
  const auto size = std::filesystem::file_size(fileName, ec);
  return !ec && static_cast<std::int64_t>(size) >= LoadInlineBelow;
}

// The file is read and its code detected: the questions about it are asked
// here, on the window's thread, before the rest runs.
void TMainLoad::LoadRead(const std::shared_ptr<TLoadJob> &job) {
  if (job != FJob) return;
  if (!job->Open.Failure.empty() || job->Step != TLoadStep::Done) return EndLoad(*job);
  QPointer<QObject> alive = FWindow;
  plat::RunReporting([&] { FDocument.Decide(job->Open); },
                     [&](const std::string &text) { job->Open.Failure = text; });
  // A question runs events: the window may have gone, or another load begun.
  if (!alive || job != FJob) return;
  if (!job->Open.Failure.empty()) return EndLoad(*job);
  job->Run(&TLoadJob::ConvertStep, FWindow, [this](const auto &j) { LoadConverted(j); });
}

void TMainLoad::LoadConverted(const std::shared_ptr<TLoadJob> &job) {
  if (job != FJob) return;
  ZIvoVodu &edit = FEditor.Edit();
  const bool ready =
      job->Open.Failure.empty() && job->Step == TLoadStep::Done && !job->Progress.Cancelled();
  // Resized meanwhile: the rows are wrapped anew on the loading thread (once;
  // what still differs then, a new font say, is wrapped on taking them).
  if (ready && !job->Rewrapped && !edit.Wrap().SizePending() &&
      !edit.WrapsAsPrepared(job->Prepared())) {
    job->TakeSettings(edit);
    job->Run(&TLoadJob::RewrapStep, FWindow, [this](const auto &j) { LoadConverted(j); });
    return;
  }
  if (ready) {
    edit.ReadOnly = FReadOnlyBeforeLoad;
    FDocument.TakeOpened(job->Open, job->Prepared());
  }
  EndLoad(*job);
}

void TMainLoad::EndLoad(TLoadJob &job) {
  std::shared_ptr<TLoadJob> keep = std::move(FJob);
  FFirstPage.reset();
  FEditor.Edit().ReadOnly = FReadOnlyBeforeLoad;
  FBar.End();
  if (job.Open.Failure.empty() && job.Step == TLoadStep::Cancelled)
    FStrip.Add("\"" + NamePart(job.Open.FileName()) + "\"を開くのを中止しました", 5000, false, 0);
  if (!job.Open.Failure.empty()) FCore.Tell(job.Open.Failure);
  std::vector<std::function<void()>> after = std::move(FAfterLoad);
  FAfterLoad.clear();
  for (const auto &fn : after)
    fn();
}

void TMainLoad::Cancel() {
  if (FJob) FJob->Cancel();
}

void TMainLoad::Abandon() {
  if (!FJob) return;
  std::shared_ptr<TLoadJob> job = FJob;
  job->Abandon();
  job->Step = TLoadStep::Cancelled;
  EndLoad(*job);
}

void TMainLoad::WhenLoaded(std::function<void()> fn) {
  if (Loading())
    FStrip.Add("ファイルを読み込んでいます。読み込みが終わってから実行します", 3000, false, 0);
  AfterLoad(std::move(fn));
}

void TMainLoad::AfterLoad(std::function<void()> fn) {
  if (Loading())
    FAfterLoad.push_back(std::move(fn));
  else
    fn();
}
