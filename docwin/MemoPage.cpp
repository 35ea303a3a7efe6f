#include "docwin/MemoPage.h"

#include "conf/SettingsFiles.h"
#include "docwin/CoreServices.h"
#include "editor/SonEdit.h"
#include "plat/FileIO.h"
#include "ui/SonEditWidget.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {

class QtDebounceTimer : public TDebounceTimer {
public:
  QtDebounceTimer() {
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (FOnTimeout) FOnTimeout();
    });
  }
  void Start(int milliseconds, std::function<void()> onTimeout) override {
    FOnTimeout = std::move(onTimeout);
    FTimer.start(milliseconds);
  }
  void Stop() override { FTimer.stop(); }

private:
  QTimer FTimer;
  std::function<void()> FOnTimeout;
};

} // namespace

TMemoPage::TMemoPage(TCoreServices &core, QWidget *parent, std::unique_ptr<TDebounceTimer> timer)
    : QWidget(parent), FCore(core) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MemoEdit = new TSonEditWidget(this);
  MemoEdit->setObjectName("MemoEdit");
  layout->addWidget(MemoEdit);
  SetUpEditor();
  if (!timer) timer = std::make_unique<QtDebounceTimer>();
  FSaver = std::make_unique<TMemoSaver>(
      std::move(timer), [this] { return Text(); },
      [this](const std::string &text) { WriteFile(text); },
      [this](const std::string &reason) {
        RunTelling(FCore, [&] { FCore.Tell("メモを保存できませんでした\r\n" + reason); });
      });
  MemoEdit->Edit().OnTextChanged = [this](ZIvoVodu &, const TTextEdit &) {
    if (!FSettingText) FSaver->Changed();
  };
}

TMemoPage::~TMemoPage() {
  MemoEdit->Edit().OnTextChanged = nullptr;
}

void TMemoPage::SetUpEditor() {
  ZIvoVodu &e = MemoEdit->Edit();
  e.Font.Name = "FixedSys";
  e.Font.Size = 9;
  e.Font.Color = clBlack;
  e.SetBorderStyle(TBorderStyle::bsSingle);
  e.SetTopMargin(4);
  e.SetLeftMargin(10);
  e.CaretScrollFix = false;
  e.SetCREOFcolor(clTeal);
  e.SetShowCR(false);
  e.SetShowDblSpace(false);
  e.SetShowEOF(false);
  e.SetShowTAB(false);
  e.ShowUnderLine = false;
  e.HorzScrollBar = true;
  e.VertScrollBar = true;
  e.SetWordWrap(true);
  e.SetAutoWrap(true);
  e.SetColumn(90);
  e.SetTabCount(6);
  e.SetLineSpace(0);
  e.Inyostr = ">";
  e.SetURLColor(clBlack);
  e.SetInyoColor(clBlack);
  e.SetUlineColor(clGray);
  e.SetUndoBuf(1015808);
  e.ApplySettings();
}

std::string TMemoPage::FilePath() const {
  return SettingsFilePath(FCore.SettingsDir(), MemoFile);
}

std::string TMemoPage::Text() const {
  return MemoEdit->Edit().GetText();
}

void TMemoPage::SetText(const std::string &text) {
  FSettingText = true;
  MemoEdit->Edit().SetText(text);
  FSettingText = false;
  FSaver->Discard();
}

void TMemoPage::LoadFromFile() {
  const std::string path = FilePath();
  std::string text;
  if (!plat::PathExists(path)) {
    SetText({});
    return;
  }
  if (!ZIvoVodu::ReadTextFile(path, text)) {
    FCore.Tell("\"" + path + "\"が開けません");
    return;
  }
  SetText(text);
}

void TMemoPage::Flush() {
  FSaver->Flush();
}

void TMemoPage::WriteFile(const std::string &text) {
  plat::WriteFileAtomically(FilePath(), text);
}
