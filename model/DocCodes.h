// TDocCodes: a document's characters beyond Shift-JIS as its engine meets
// them (TTextCodes): what the codes of its table stand for, and text from
// outside taken in through the table. A document saved in UTF-8 keeps every
// character it is given (a new one takes a free code); one saved in
// Shift-JIS or EUC-JP keeps those it has codes for, takes any form of a
// paired character as its Shift-JIS code, and puts "?" for the rest.
#pragma once

#include "editor/SonEditCodes.h"
#include "model/Utf8Document.h"

#include <functional>

class TSonStrings;

class TDocCodes : public TTextCodes {
public:
  // `origin` holds the table and the paired forms; `grows` says whether the
  // document takes new codes now; `changed` is told after the table or the
  // forms changed; `rows` is the text, whose own user-defined characters
  // are reserved before the table first gives a code (unless Surveyed).
  TDocCodes(TUtf8Origin &origin, std::function<bool()> grows, std::function<void()> changed,
            const TSonStrings &rows);

  // The text's own codes of the user-defined area are reserved in the table
  // (an opening surveyed the file), or are to be found first (false: a
  // Shift-JIS file, a recovered text).
  void Surveyed(bool surveyed) { FSurveyed = surveyed; }

  bool Any() const override { return !FOrigin.table.Empty(); }
  std::string_view TextOf(int code) const override { return FOrigin.table.Text(code); }
  std::string ToUtf8(std::string_view text) const override;
  std::string FromUtf8(std::string_view utf8, long *replaced) override;
  std::string Meanings(std::string_view text) const override;
  std::string FromOther(std::string_view text, std::string_view meanings, long *replaced) override;
  std::string ForSearch(std::string_view utf8) override;

private:
  void ReserveOwnCodes();
  void Told(unsigned long changesBefore, const TUtf8Pairs &pairsBefore);

  TUtf8Origin &FOrigin;
  std::function<bool()> FGrows;
  std::function<void()> FChanged;
  const TSonStrings &FRows;
  bool FSurveyed = true;
};
