// Opening a file in the document window: the file is read, its code decided
// and its rows cut and wrapped by a TLoadJob (off the window's thread for a
// large file, with the progress bar), then handed to the editor in one step.
#include "docwin/TMain.h"

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "docwin/LoadJob.h"
#include "docwin/LoadProgress.h"
#include "editor/SonEdit.h"
#include "model/DocCodec.h"
#include "model/FileText.h"
#include "plat/ErrorGuard.h"
#include "plat/FileIO.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

#include <filesystem>

void TMain::EditLoad(const std::string &fileName) {
  AbandonLoad(); // a load still under way gives way to this one
  // A pipe or device would block the window or never end: only regular files.
  if (plat::CheckRegularFile(fileName) != 0) {
    FCore.Tell(CannotOpenText(fileName));
    return;
  }
  FLoadInline = !LoadsBehind(fileName);
  auto job = std::make_shared<TLoadJob>(fileName, Edit(), MainEdit->Metrics());
  FLoadJob = job;
  FReadOnlyBeforeLoad = Edit().ReadOnly;
  if (!FLoadInline) {
    Edit().ReadOnly = true; // typing would go into the text about to be replaced
    LoadBar->Begin(fileName);
    LoadBar->Follow(job->Progress);
  }
  job->Run(
      &TLoadJob::ReadStep, this, [this](const auto &j) { LoadRead(j); }, FLoadInline);
}

bool TMain::LoadsBehind(const std::string &fileName) const {
  std::error_code ec;
  const auto size = std::filesystem::file_size(fileName, ec);
  return !ec && static_cast<std::int64_t>(size) >= LoadInlineBelow;
}

// The file is read and its code detected: the questions about it are asked
// here, on the window's thread, before the rest runs.
void TMain::LoadRead(const std::shared_ptr<TLoadJob> &job) {
  if (job != FLoadJob) return;
  if (!job->Failure.empty() || job->Step != TLoadStep::Done) return EndLoad(*job);
  const TTvlCnf &cnf = FCore.Cnf();
  const TCodeSettings settings{cnf.DefJCT, cnf.DefRCT, cnf.RforJ, cnf.Dialog};
  QPointer<TMain> alive(this);
  try {
    job->Load.Decide(
        settings, RCodeIndex(),
        [this](const std::string &q, const std::vector<std::string> &c, int d) {
          return FCore.Ask(q, c, d);
        },
        [this](const std::string &t) { FCore.Tell(t); });
  } catch (const std::exception &e) {
    job->Failure = e.what();
  } catch (...) {
    job->Failure = plat::UnexpectedErrorText;
  }
  // A question runs events: the window may have gone, or another load begun.
  if (!alive || job != FLoadJob) return;
  if (!job->Failure.empty()) return EndLoad(*job);
  job->Run(
      &TLoadJob::ConvertStep, this, [this](const auto &j) { LoadConverted(j); }, FLoadInline);
}

void TMain::LoadConverted(const std::shared_ptr<TLoadJob> &job) {
  if (job != FLoadJob) return;
  const bool ready =
      job->Failure.empty() && job->Step == TLoadStep::Done && !job->Progress.Cancelled();
  // Resized meanwhile: the rows are wrapped anew on the loading thread (once;
  // what still differs then, a new font say, is wrapped on taking them).
  if (ready && !FLoadInline && !job->Rewrapped && !Edit().SizePending() &&
      !Edit().WrapsAsPrepared(job->Prepared())) {
    job->TakeSettings(Edit());
    job->Run(
        &TLoadJob::RewrapStep, this, [this](const auto &j) { LoadConverted(j); }, false);
    return;
  }
  if (ready) HandOver(*job);
  EndLoad(*job);
}

// What opening a file has always done once its text is ready, in this order.
void TMain::HandOver(TLoadJob &job) {
  TLoadedText &loaded = job.Load.Loaded();
  const std::string &fileName = job.Load.FileName();
  SetJCodeIndex(loaded.JCode);
  FUnconverted = loaded.Unconverted;
  FUtf8 = std::move(loaded.Utf8);
  FUtf8.fileName = fileName;
  SetRCodeIndex(job.Load.RCode());
  Edit().ReadOnly = FReadOnlyBeforeLoad;
  Edit().TakeText(job.Prepared());
  ChangeFileName(fileName);
  Edit().ClearUndo();
}

void TMain::EndLoad(TLoadJob &job) {
  std::shared_ptr<TLoadJob> keep = std::move(FLoadJob);
  Edit().ReadOnly = FReadOnlyBeforeLoad;
  LoadBar->End();
  if (job.Failure.empty() && job.Step == TLoadStep::Cancelled)
    wfInfoCore1->Add("\"" + NamePart(job.Load.FileName()) + "\"を開くのを中止しました", 5000, false,
                     0);
  if (!job.Failure.empty()) {
    if (OnLoadFailed)
      OnLoadFailed(job.Failure);
    else
      FCore.Tell(job.Failure);
  }
  std::vector<std::function<void()>> after = std::move(FAfterLoad);
  FAfterLoad.clear();
  for (const auto &fn : after)
    fn();
}

void TMain::CancelLoad() {
  if (FLoadJob) FLoadJob->Cancel();
}

void TMain::AbandonLoad() {
  if (!FLoadJob) return;
  std::shared_ptr<TLoadJob> job = FLoadJob;
  job->Abandon();
  job->Step = TLoadStep::Cancelled;
  EndLoad(*job);
}

void TMain::AfterLoad(std::function<void()> fn) {
  if (Loading())
    FAfterLoad.push_back(std::move(fn));
  else
    fn();
}
