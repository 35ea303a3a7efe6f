// TSonEditSettings: the editor engine's published properties as one value,
// with the defaults the control is created with and the ranges its setters
// clamp to. The engine is a TSonEditSettings (its properties are these), so
// a window copies them whole (Settings, ApplySettings(settings)), and an
// engine that prepares a text for another copies that one's whole. The
// setters here only store; the engine's own SetWordWrap, SetColumn,
// SetColor and SetBorderStyle also re-wrap or repaint. The other display
// properties take effect at the next ApplySettings or repaint.
#pragma once

#include "editor/SonEditHost.h"
#include "plat/Color.h"

#include <algorithm>
#include <cstdint>
#include <string>

enum class TLineSizeUnit { uPercent, uPixel };
enum class TBorderStyle { bsNone, bsSingle };
enum class TDragMode { dmManual, dmAutomatic };

class TSonEditSettings {
public:
  bool UndoRec = true;
  bool CaretScrollFix = false;
  std::uint8_t ScrollStep = 2;
  std::uint8_t WheelStep = 2;
  bool CurSetMode = true;
  bool ShowUnderLine = false;
  bool AutoIndent = false;
  bool ReadOnly = false;
  bool HorzScrollBar = false;
  bool VertScrollBar = true;
  bool TabStop = true;
  bool WantTabs = true;
  bool ColorPrintF = true;
  bool SingleByteMode = false;
  std::string Inyostr = ">";
  std::string Version = "ZIvoVodu Ver1.28";
  TDragMode DragMode = TDragMode::dmAutomatic;
  int DragCursor = 1;
  TSonEditFont Font;

  int UndoBuf() const { return FUndoBuf; }
  void SetUndoBuf(int bytes) { FUndoBuf = std::max(0, bytes); }
  int TopMargin() const { return FTopMargin; }
  void SetTopMargin(int v) { FTopMargin = std::clamp(v, 0, 30); }
  int LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int v) { FLeftMargin = std::clamp(v, 0, 30); }
  int TabCount() const { return FTabCount; }
  void SetTabCount(int v) { FTabCount = std::clamp(v, 1, 8); }
  int LineSpace() const { return FLineSpace; }
  void SetLineSpace(int v) { FLineSpace = std::clamp(v, 0, 100); }
  TLineSizeUnit LineSpaceUnit() const { return FLineSpaceUnit; }
  void SetLineSpaceUnit(TLineSizeUnit v) { FLineSpaceUnit = v; }
  int LineNoColumn() const { return FLineNoColumn; }
  void SetLineNoColumn(int v) { FLineNoColumn = std::clamp(v, 1, 5); }
  bool ShowLineNumber() const { return FShowLineNumber; }
  void SetShowLineNumber(bool v) { FShowLineNumber = v; }
  bool ShowEOF() const { return FShowEOF; }
  void SetShowEOF(bool v) { FShowEOF = v; }
  bool ShowCR() const { return FShowCR; }
  void SetShowCR(bool v) { FShowCR = v; }
  bool ShowDblSpace() const { return FShowDblSpace; }
  void SetShowDblSpace(bool v) { FShowDblSpace = v; }
  bool ShowTAB() const { return FShowTAB; }
  void SetShowTAB(bool v) { FShowTAB = v; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v) { FBorderStyle = v; }

  // Colours are stored resolved to RGB.
  TColor Color() const { return FColor; }
  void SetColor(TColor c) { FColor = ColorToRGB(c); }
  TColor SelColor() const { return FSelColor; }
  void SetSelColor(TColor c) { FSelColor = ColorToRGB(c); }
  TColor CREOFcolor() const { return FCREOFcolor; }
  void SetCREOFcolor(TColor c) { FCREOFcolor = ColorToRGB(c); }
  TColor URLColor() const { return FURLColor; }
  void SetURLColor(TColor c) { FURLColor = ColorToRGB(c); }
  TColor InyoColor() const { return FInyoColor; }
  void SetInyoColor(TColor c) { FInyoColor = ColorToRGB(c); }
  TColor UlineColor() const { return FUlineColor; }
  void SetUlineColor(TColor c) { FUlineColor = ColorToRGB(c); }

  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool on) { FWordWrap = on; }
  int Column() const { return FColumn; }
  void SetColumn(int v) { FColumn = std::max(10, v); }
  bool AutoWrap() const { return FAutoWrap; }
  void SetAutoWrap(bool on) { FAutoWrap = on; }

  friend bool operator==(const TSonEditSettings &, const TSonEditSettings &) = default;

protected:
  int FUndoBuf = 1015808; // the most text bytes the undo list may hold
  int FTopMargin = 4;
  int FLeftMargin = 10;
  int FTabCount = 6;
  int FLineSpace = 10;
  TLineSizeUnit FLineSpaceUnit = TLineSizeUnit::uPercent;
  int FLineNoColumn = 5;
  bool FShowLineNumber = false;
  bool FShowEOF = true;
  bool FShowCR = true;
  bool FShowDblSpace = true;
  bool FShowTAB = false;
  TBorderStyle FBorderStyle = TBorderStyle::bsNone;
  TColor FColor = clWhite;
  TColor FSelColor = clBlack;
  TColor FCREOFcolor = clTeal;
  TColor FURLColor = clBlue;
  TColor FInyoColor = clGray;
  TColor FUlineColor = clBlack;
  bool FWordWrap = true; // in the engine: whether the rows are wrapped
  int FColumn = 72;
  bool FAutoWrap = false;
};
