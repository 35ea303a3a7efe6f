// The whole-file path that a document's stepwise loader must agree with,
// written plainly: the file's text by the row store's rules one byte at a
// time, then its character code decided and EUC-JP converted over the whole
// text at once.
#pragma once

#include "jtext/jconvert.h"
#include "model/DocCodec.h"
#include "tests/support/SlowDocumentText.h"

#include <string>

// The character code of a document's whole text decided (asking or warning
// through `ask`/`tell`) and EUC-JP converted to Shift-JIS in one go.
inline TLoadedText DecodeWholeText(std::string text, const TCodeSettings &s, const TAskFn &ask,
                                   const TTellFn &tell) {
  TCodeDetection found = DetectForEditing(text);
  if (tell)
    for (const std::string &t : found.told)
      tell(t);
  TLoadedText out;
  if (found.utf8) {
    out.Text = std::move(found.utf8->text);
    out.JCode = found.utf8->JCode;
    out.Utf8 = std::move(found.utf8->origin);
    return out;
  }
  const TCodeChoice choice = ChooseCode(found.detected, s, ask, tell);
  out.JCode = choice.JCode;
  out.Unconverted = choice.Unconverted;
  const bool euc = out.JCode == jciEuc && !out.Unconverted;
  out.Text = euc ? RecodeTextFrom(text, jcEuc, jcSjis) : std::move(text);
  if (euc) out.Utf8.JCode = jciEuc; // what its table of JIS X 0212 characters was read from
  return out;
}
