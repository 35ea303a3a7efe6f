// What some codes of a text stand for, where they are not CP932's own
// characters: a document that holds characters beyond Shift-JIS gives them
// codes of the user-defined area, and whoever draws or measures its text
// asks here what each stands for.
#pragma once

#include <string_view>

namespace plat {

class CodeTexts {
public:
  virtual ~CodeTexts() = default;
  // Whether any code stands for another character (else TextOf is always
  // empty and the text is CP932 through and through).
  virtual bool Any() const = 0;
  // The character (UTF-8, one grapheme cluster) the double-byte `code`
  // (lead * 256 + trail) stands for; empty: CP932's own character.
  virtual std::string_view TextOf(int code) const = 0;
};

} // namespace plat
