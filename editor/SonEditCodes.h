// TTextCodes: the characters beyond Shift-JIS of the text an engine shows.
// The text stays Shift-JIS bytes; what its codes stand for (plat::CodeTexts)
// and how text meets the world outside (the clipboard, the input method,
// the search field: Unicode) is the document's, which gives the engine this
// face of it (ZIvoVodu::SetCodes). An engine without one is plain CP932.
#pragma once

#include "plat/CodeTexts.h"

#include <string>
#include <string_view>

class TTextCodes : public plat::CodeTexts {
public:
  // The text as Unicode (UTF-8) for other programs: each code as the
  // character it stands for, each paired character in the document's form.
  virtual std::string ToUtf8(std::string_view text) const = 0;
  // Text from outside (UTF-8) as the document's text; `replaced` counts the
  // characters it cannot hold, which became "?".
  virtual std::string FromUtf8(std::string_view utf8, long *replaced) = 0;
  // What the codes of `text` mean (handed with its bytes to another
  // document), and text of another document with its meanings as this
  // document's text.
  virtual std::string Meanings(std::string_view text) const = 0;
  virtual std::string FromOther(std::string_view text, std::string_view meanings,
                                long *replaced) = 0;
  // A search text (UTF-8) as the document's text: a character it has no
  // code for becomes a code no character of the text has, so that it is
  // found nowhere.
  virtual std::string ForSearch(std::string_view utf8) = 0;
};
