/*
 * Carries the settings, the colour theme and the window's zoom over to the parts of a document
 * window. On a settings change the main editor gets its record first, and the memo, line-number
 * pane, ruler, menus and message strip follow. A zoom step takes a shorter way: it changes the
 * editor's font height and what depends on it. Both ways compute the height from the same unzoomed
 * base, so a settings change keeps the zoom.
 */
#include "docwin/EditorView.h"

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "docwin/EditorLooks.h"
#include "docwin/LineNumberPane.h"
#include "docwin/MainFind.h"
#include "docwin/MainMenus.h"
#include "docwin/MemoPage.h"
#include "docwin/MenuBarPaint.h"
#include "docwin/TMain.h"
#include "editor/SonEdit.h"
#include "model/CnfRules.h"
#include "model/ColorTheme.h"
#include "model/EditorFont.h"
#include "model/LineGutter.h"
#include "model/Ruler.h"
#include "ui/DrawMenus.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

namespace {

constexpr int kNoticeTime = 2000;

TGutterColors GutterColors(const TColorTheme &theme) {
  return {theme.GutterText, theme.GutterBack, theme.GutterLine};
}

} // namespace

TEditorView::TEditorView(TMain &owner, TCoreServices &core) : FOwner(owner), FCore(core) {
  // The callback holds this view by its bare pointer, so MainEdit must not call it once the view
  // is gone.
  owner.MainEdit->OnCtrlWheel = [this](int delta) { ZoomWheel(delta); };
  // The code and the file a document came from say how 0x5C shows.
  FDocument = owner.Document().Listen([this](TDocChange) { ShowBackslash(); });
}

// The unzoomed height of the settings' font. Zoomed heights are computed from it and not from the
// height in use, so rounding does not add up from step to step.
int TEditorView::BasePixels() const {
  TSonEditFont font;
  font.Size = PullIntoRange(FCore.Cnf().FontSize, FontSizeRange);
  return font.PixelHeight();
}

// The settings record laid over the editor's settings, given back whole.
void TEditorView::ApplySettings() {
  const TTvlCnf &cnf = FCore.Cnf();
  ZIvoVodu &e = FOwner.Edit();
  // Works on a copy: what is not set below, such as the left margin, keeps its value, and the
  // editor takes all changes in one go at the end.
  TSonEditSettings look = e.Settings();
  look.AutoIndent = cnf.AutoIndent;
  look.SetShowCR(cnf.ShowCR);
  look.SetShowDblSpace(cnf.ShowDS);
  look.SetShowEOF(cnf.ShowEOF);
  look.SetShowTAB(cnf.ShowTab);
  look.ShowUnderLine = cnf.ShowUL;
  // Rows wrapped at the column need no sideways scrolling, so the bar is there just without word
  // wrap.
  look.HorzScrollBar = !cnf.WordWrap;
  look.SetWordWrap(cnf.WordWrap);
  look.SetColumn(cnf.Column);
  look.SetTabCount(cnf.TabCount);
  look.SetTopMargin(cnf.ShowCN ? 14 : 4);
  LayOver(look);
  e.ApplySettings(look);
}

void TEditorView::LayOver(TSonEditSettings &settings) const {
  const TTvlCnf &cnf = FCore.Cnf();
  settings.Font.Name = EditorFace(cnf.FontName);
  settings.Font.Size = PullIntoRange(cnf.FontSize, FontSizeRange);
  // Without the zoomed height here, each settings update would put the window back to its unzoomed
  // size.
  settings.Font.Height = FZoom.Pixels(BasePixels());
  LayEditorColors(settings, ThemeOf(cnf.ColorTheme).Main);
}

void TEditorView::Apply() {
  const TColorTheme &theme = ThemeOf(FCore.Cnf().ColorTheme);
  ZIvoVodu &memo = FOwner.Parts().Memo->MemoEdit->Edit();
  TSonEditSettings memoLook = memo.Settings();
  LayEditorColors(memoLook, theme.Memo);
  // The memo is applied again only when the theme really changes its colours.
  if (!(memoLook == memo.Settings())) memo.ApplySettings(memoLook);
  TLineNumberPane &pane = *FOwner.Parts().LNPaintBox;
  pane.SetColors(GutterColors(theme));
  pane.FollowFont();
  FOwner.Ruler().Color = theme.Ruler;
  TMainMenus &menus = FOwner.Menus();
  ApplyMenuColors(*menus.Bar()->MenuDrawParam(), theme.Menus);
  ApplyMenuColors(*menus.Popup()->MenuDrawParam(), theme.Menus);
  // A bar of another class has no colours of its own to set and keeps to the draw parameters given
  // above.
  if (auto *bar = dynamic_cast<TDocumentMenuBar *>(menus.Bar())) bar->SetColors(theme.MenuBar);
  FOwner.MainFind().ShowAllHits(FOwner.Edit());
  TwfInfoCore &strip = *FOwner.Parts().wfInfoCore1;
  strip.TextColor = theme.StripText;
  strip.CCTextColor = theme.StripClickable;
  ShowBackslash();
}

void TEditorView::ShowBackslash() {
  const TDocument &doc = FOwner.Document();
  FOwner.MainEdit->SetBackslashGlyph(
      BackslashGlyphFor(FCore.Cnf().ShowBackslash, doc.JCode(), doc.Utf8().pairs));
}

void TEditorView::ApplyZoom() {
  ZIvoVodu &e = FOwner.Edit();
  e.Font.Height = FZoom.Pixels(BasePixels());
  // The engine takes the new height first, because the pane and the line numbers below go by the
  // applied font.
  e.ApplySettings();
  FOwner.Parts().LNPaintBox->FollowFont();
  FOwner.DrawLineNumber();
  TwfInfoCore &strip = *FOwner.Parts().wfInfoCore1;
  // The notice of the last step is taken off before the new one comes, so that quick steps do not
  // pile up notices.
  strip.Del(FNotice);
  FNotice = strip.Add(ZoomNotice(FZoom.Percent()), kNoticeTime, false, 0);
  FCore.Zoomed(&FOwner, FZoom.Percent(), e.CharHeight());
}

void TEditorView::ZoomIn() {
  // A step that leaves the factor as it was returns false, and then there is neither a new layout
  // nor a notice.
  if (FZoom.In(BasePixels())) ApplyZoom();
}

void TEditorView::ZoomOut() {
  if (FZoom.Out(BasePixels())) ApplyZoom();
}

void TEditorView::ZoomReset() {
  if (FZoom.Reset()) ApplyZoom();
}

void TEditorView::ZoomWheel(int delta) {
  // Whatever number above 0 comes back, the zoom is applied once for the whole turn.
  if (FZoom.Wheel(delta, BasePixels()) > 0) ApplyZoom();
}

void CmdZoomIn(TMain &main) {
  main.View().ZoomIn();
}

void CmdZoomOut(TMain &main) {
  main.View().ZoomOut();
}

void CmdZoomReset(TMain &main) {
  main.View().ZoomReset();
}
