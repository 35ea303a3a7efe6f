// TMainFind: a document window's answers to its editor's search events
// (MainEditFind, MainEditFindHit, MainEditFindNoHit, MainEditFindChange,
// MainEditFindChangeEnd): it matches the editor's windows with the find
// dialog's options, marks hits in the colour theme's hit colour (navy in
// the standard one), puts the not-found notice on the
// window's message strip, asks before each replacement and reports the
// outcome of a replace run.
#pragma once

#include "model/FindMatcher.h"
#include "plat/Color.h"
#include "plat/Listeners.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TCoreServices;
class TMain;
class ZIvoVodu;

// The ground of the marks of every hit on the page over an editor of
// `editorBack`.
TColor AllHitsColor(TColor editorBack);

class TMainFind {
public:
  TMainFind(TMain &owner, TCoreServices &core);
  // Connects the handlers to the window's editor; they listen while this
  // object lives (or until Detach).
  void Attach(ZIvoVodu &editor);
  void Detach() { FLinks.clear(); }
  // The marks of every hit on the page, in the colours of the theme (again
  // after the theme changed).
  void ShowAllHits(ZIvoVodu &editor);

  // The last search or replace run of this window has not found anything yet.
  bool FNothingFound = false;
  // A search that finds nothing leaves no notice on the strip (the find
  // dialog's incremental search shows it in its field).
  bool Quiet = false;

  void MainEditFind(ZIvoVodu &sender, std::string_view str, const std::string &findchr, int from,
                    int limit, int &x, int &len);
  void MainEditFindAhead(ZIvoVodu &sender, std::string_view bytes, std::size_t &ahead);
  void MainEditFindHit(ZIvoVodu &sender);
  void MainEditFindNoHit();
  void MainEditFindChange(ZIvoVodu &sender, const std::string &changechr, int x, int y, int len,
                          bool &changeF, bool &kakuninF, bool &abortF);
  void MainEditFindChangeEnd(int count);

private:
  // The matcher made ready for the editor's search text and the options.
  void Prepare(ZIvoVodu &sender, const std::string &findchr);

  TMain &FOwner;
  TCoreServices &FCore;
  TFindMatcher FMatcher;
  bool FPrepared = false;
  std::uint64_t FGeneration = 0;
  TFindOptions FOptions;
  std::vector<plat::TSubscription> FLinks;
};
