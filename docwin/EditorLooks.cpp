#include "docwin/EditorLooks.h"

void ApplyEditorLook(ZIvoVodu &e, const TEditorLook &look) {
  e.Font.Name = "FixedSys";
  e.Font.Size = 9; // 12 pixels at 96 dots per inch
  e.Font.Color = clBlack;
  e.SetBorderStyle(look.Border);
  e.SetTopMargin(4);
  e.SetLeftMargin(look.LeftMargin);
  e.CaretScrollFix = look.CaretScrollFix;
  e.SetCREOFcolor(look.CREOFcolor);
  e.SetShowCR(look.ShowCR);
  e.SetShowDblSpace(look.ShowDblSpace);
  e.SetShowEOF(look.ShowEOF);
  e.SetShowTAB(look.ShowTAB);
  e.ShowUnderLine = look.ShowUnderLine;
  e.HorzScrollBar = look.HorzScrollBar;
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

void LayEditorColors(TSonEditSettings &s, const TEditorColors &colors) {
  s.Font.Color = colors.Text;
  s.SetColor(colors.Back);
  s.SetSelColor(colors.Selection);
  s.SetCREOFcolor(colors.Marks);
  s.SetURLColor(colors.Url);
  s.SetInyoColor(colors.Quote);
  s.SetUlineColor(colors.Underline);
}
