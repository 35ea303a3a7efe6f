#include "docwin/MainFind.h"

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "docwin/TMain.h"
#include "docwin/Tfind.h"
#include "editor/SonEdit.h"
#include "model/ColorTheme.h"
#include "model/FindDialogRules.h"
#include "plat/CodePage.h"
#include "plat/qt/QtStrings.h"
#include "ui/wfInfoCore.h"

#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>

TMainFind::TMainFind(TMain &owner, TCoreServices &core) : FOwner(owner), FCore(core) {}

// Every hit on the page shows on the palette's highlight, lightened (or, in
// a dark theme, darkened) towards the editor's ground so that the text stays
// readable.
TColor AllHitsColor(TColor editorBack) {
  const QColor mark = QApplication::palette().color(QPalette::Highlight);
  const TColor back = ColorToRGB(editorBack);
  auto mix = [](int a, int b) { return (a * 35 + b * 65) / 100; };
  return RGB(mix(mark.red(), GetRValue(back)), mix(mark.green(), GetGValue(back)),
             mix(mark.blue(), GetBValue(back)));
}

void TMainFind::ShowAllHits(ZIvoVodu &editor) {
  editor.Painter().ShowAllHits(true, AllHitsColor(ThemeOf(FCore.Cnf().ColorTheme).Main.Back));
}

void TMainFind::Attach(ZIvoVodu &editor) {
  ShowAllHits(editor);
  FLinks.push_back(editor.OnFind.Add(
      [this](ZIvoVodu &e, std::string_view str, const std::string &findchr, int, int from,
             int limit, int &x, int &len) { MainEditFind(e, str, findchr, from, limit, x, len); }));
  FLinks.push_back(editor.Search().OnFindAhead.Add(
      [this](ZIvoVodu &e, std::string_view bytes, std::size_t &ahead) {
        MainEditFindAhead(e, bytes, ahead);
      }));
  FLinks.push_back(editor.OnFindHit.Add(
      [this](ZIvoVodu &e, const std::string &, int, int, int, int) { MainEditFindHit(e); }));
  FLinks.push_back(
      editor.OnFindNoHit.Add([this](ZIvoVodu &, const std::string &) { MainEditFindNoHit(); }));
  FLinks.push_back(editor.OnFindChange.Add(
      [this](ZIvoVodu &e, const std::string &, const std::string &changechr, int x, int y, int len,
             int, bool &changeF, bool &kakuninF, bool &abortF) {
        MainEditFindChange(e, changechr, x, y, len, changeF, kakuninF, abortF);
      }));
  FLinks.push_back(
      editor.OnFindChangeEnd.Add([this](ZIvoVodu &, const std::string &, const std::string &,
                                        int count) { MainEditFindChangeEnd(count); }));
}

// The matcher is prepared again only when the search text (the editor's
// generation of it) or the options changed: a long search text is not
// compared again for every line.
void TMainFind::MainEditFind(ZIvoVodu &sender, std::string_view str, const std::string &findchr,
                             int from, int limit, int &x, int &len) {
  Prepare(sender, findchr);
  const TFindMatch m = FMatcher.Find(str, from, limit);
  x = m.Pos + 1;
  if (m.Found()) len = m.Len;
}

// Where the next hit may be: the walk need not hand over the lines before.
void TMainFind::MainEditFindAhead(ZIvoVodu &sender, std::string_view bytes, std::size_t &ahead) {
  Prepare(sender, sender.Search().FindText());
  ahead = FMatcher.Ahead(bytes);
}

void TMainFind::Prepare(ZIvoVodu &sender, const std::string &findchr) {
  Tfind *dialog = Tfind::Existing();
  TFindOptions options = dialog ? dialog->Options() : TFindOptions{};
  options.SingleByte = sender.SingleByteMode;
  if (!FPrepared || FGeneration != sender.Search().Generation() || !(options == FOptions)) {
    FPrepared = false;
    FMatcher.Prepare(findchr, options); // a pattern error propagates to the search's caller
    FPrepared = true;
    FGeneration = sender.Search().Generation();
    FOptions = options;
  }
}

void TMainFind::MainEditFindHit(ZIvoVodu &sender) {
  sender.HighlightHit(ThemeOf(FCore.Cnf().ColorTheme).Hit);
  FNothingFound = false;
}

void TMainFind::MainEditFindNoHit() {
  FNothingFound = true;
  if (Quiet) return;
  Tfind *dialog = Tfind::Existing();
  const std::string text = dialog ? dialog->FindText->toPlainText().toStdString() : std::string();
  FOwner.Parts().wfInfoCore1->Add(NotFoundNotice(text), kNotFoundNoticeTime, false, 0);
  FNothingFound = true;
}

void TMainFind::MainEditFindChange(ZIvoVodu &sender, const std::string &changechr, int x, int y,
                                   int len, bool &changeF, bool &kakuninF, bool &abortF) {
  FNothingFound = false;
  int endCol = 0, endRow = 0;
  sender.PosAtOffset(sender.TextOffset(x, y) + len, endCol, endRow);
  sender.SetSelection(x, y, endCol, endRow);
  // A hit of length 0 has no selection to show it: a thin mark in its place.
  if (len == 0) sender.HighlightHit(ThemeOf(FCore.Cnf().ColorTheme).Hit);
  const std::string question = ReplaceQuestion(plat::SjisToUtf8(changechr).text);
  ApplyReplaceAnswer(FCore.Ask(question, ReplaceChoices(), 1), changeF, kakuninF, abortF);
}

void TMainFind::MainEditFindChangeEnd(int count) {
  // A replacement proves that something was found, even when an earlier search left the flag set.
  if (count >= 1) FNothingFound = false;
  FCore.Tell(ReplaceOutcome(count, FNothingFound));
}
