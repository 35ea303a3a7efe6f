// The document editor's looks in a window: the font and size the settings
// give it, the window's own zoom on that font (拡大, 縮小, 元の大きさ: Ctrl+plus,
// Ctrl+minus, Ctrl+0, Ctrl+wheel), the colour theme of the editor, the memo,
// the line-number pane, the ruler, the menus and the message strip, and how
// the single byte 0x5C shows in the document (model/EditorFont). The rules
// are Qt-free (model/Zoom, model/ColorTheme, model/EditorFont); this room
// applies them to the window.
#pragma once

#include "model/Zoom.h"
#include "plat/Listeners.h"

class TCoreServices;
class TMain;
class TSonEditSettings;
class TwfInfoCore;
struct TMesDt;

class TEditorView {
public:
  TEditorView(TMain &owner, TCoreServices &core);

  // DoUpdate's part: gives MainEdit the settings record (its wrap, marks and
  // margins) with the font (at the zoom) and the theme's colours laid over.
  // A new window has it before its file loads, so that the load cuts the
  // rows the window will show...
  void ApplySettings();
  // ...and, once applied, gives the theme to the rest of the window and
  // the line-number pane the width of the font.
  void Apply();

  // The zoom commands; each says the new factor on the message strip.
  void ZoomIn();
  void ZoomOut();
  void ZoomReset();
  void ZoomWheel(int delta);
  int ZoomPercent() const { return FZoom.Percent(); }

private:
  void LayOver(TSonEditSettings &settings) const;
  int BasePixels() const;
  void ApplyZoom();
  void ShowBackslash();

  TMain &FOwner;
  TCoreServices &FCore;
  TZoom FZoom;
  TMesDt *FNotice = nullptr; // the last zoom notice on the strip
  plat::TSubscription FDocument;
};

// The rows of the command table.
void CmdZoomIn(TMain &main);
void CmdZoomOut(TMain &main);
void CmdZoomReset(TMain &main);
