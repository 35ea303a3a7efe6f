// Every well-formed UTF-8 file in a Shift-JIS document, byte for byte. The
// document's text stays Shift-JIS; each character that Shift-JIS cannot hold
// takes a code of the document's table (jtext/UdcTable.h), and so does the
// second form of a paired character (a file holding both WAVE DASH U+301C and
// FULLWIDTH TILDE U+FF5E: the form seen first takes 0x8160, the other a table
// code). The backslash and the tilde always stay themselves; YEN SIGN and
// OVERLINE take a table code. A character is one grapheme cluster, so an
// emoji sequence or a letter with its combining marks is one code.
//
// Reading goes in two passes that both run on several threads: a survey
// checks that the text is UTF-8 and finds what takes a code, and the
// conversion then rewrites the text in its own buffer, chunk by chunk (what
// it writes is never longer than what it read), so a large file is never in
// memory twice.
#pragma once

#include "jtext/UdcTable.h"
#include "jtext/Utf8Text.h"

#include <cstddef>
#include <string>
#include <string_view>

// What the survey of a UTF-8 text finds.
struct TUtf8Survey {
  bool wellFormed = true; // no byte outside a well-formed character
  bool multiByte = false; // at least one character beyond ASCII
  TUtf8Pairs pairs;       // the form each paired code is written back in
  TUdcTable table;        // the codes of the characters beyond Shift-JIS
  long lost = 0;          // characters left without a code, written as the placeholder
  std::size_t firstLost = std::string_view::npos; // the offset of the first of them
};

// Surveys `utf8` (the text after any byte-order mark) on up to `pieces`
// threads, starting from the codes of `table`; characters that need a code
// get one in the order they first appear. A text that is not well-formed
// gives wellFormed false and nothing else.
TUtf8Survey SurveyUtf8(std::string_view utf8, unsigned pieces, const TUdcTable &table = {});

// Converts the UTF-8 bytes [from, end) of `buffer`, surveyed as a whole by
// `survey`, to the document's Shift-JIS written from `to` on (to <= from),
// on up to `pieces` threads; returns the offset just after the written
// bytes. `end` must be the text's end or just after a line feed
// (EucChunkEnd gives such chunks).
std::size_t Utf8ToDocumentInPlace(char *buffer, std::size_t from, std::size_t end, std::size_t to,
                                  const TUtf8Survey &survey, unsigned pieces);

// The survey and the conversion in one pass on the calling thread, which
// halves the work where only one core is to be had: converts [from, end) of
// `buffer` (from the text's start or just after a line feed; `base` is the
// offset of `from` in the text surveyed) as Utf8ToDocumentInPlace does,
// taking the text for UTF-8 and growing `survey` (pairs, table, lost) as it
// goes, chunk after chunk. A byte that is no UTF-8 sets wellFormed false and
// gives npos, the chunk's bytes put back as they were (unless characters
// were lost on the way: lost > 0).
std::size_t Utf8ToDocumentInOnePass(char *buffer, std::size_t from, std::size_t end, std::size_t to,
                                    TUtf8Survey &survey, std::size_t base);
// After a chunk of Utf8ToDocumentInOnePass found the text is no UTF-8: puts
// the UTF-8 of the document text [0, written) back at [from, read), where it
// was read; false when it cannot be had again (characters were lost), and
// the text must be read anew.
bool PutBackUtf8(char *buffer, std::size_t written, std::size_t read, std::size_t from,
                 const TUtf8Survey &survey);

// A UTF-8 text read whole: the survey and the document text.
struct TUtf8Kept {
  std::string text;  // Shift-JIS with table codes
  bool utf8 = false; // the text was UTF-8 (by DetectUtf8); nothing else is set otherwise
  bool bom = false;
  TUtf8Pairs pairs;
  TUdcTable table;
  long lost = 0;
  TTextPlace firstLost;
};
// `anyway`: the text is taken for UTF-8 whatever its bytes (the user named
// the code), each byte that is no UTF-8 being lost as a character Shift-JIS
// lacks would be.
TUtf8Kept KeepUtf8(std::string_view utf8, unsigned pieces = 1, bool anyway = false);

// The line and character of `offset` in `utf8`.
TTextPlace PlaceOf(std::string_view utf8, std::size_t offset);

// Text from outside (the clipboard, the input method) as document text. A
// character that needs a code gets the one `table` has for it; `grow` lets
// it take a new one (a document that is saved as UTF-8 keeps it), and a
// paired form not yet chosen is chosen. Characters left without a code
// become `placeholder`; `lost`, when given, counts them.
std::string Utf8ToDocumentText(std::string_view utf8, TUtf8Pairs &pairs, TUdcTable &table,
                               bool grow, std::string_view placeholder, long *lost = nullptr);

// Text from outside as the text of a document that takes no new codes (one
// saved in Shift-JIS or EUC-JP): a character the table has a code for gets
// it; any other takes its CP932 code whichever Unicode form it is written in
// (WAVE DASH and FULLWIDTH TILDE both 0x8160, YEN SIGN the backslash), and
// each code point CP932 lacks becomes `placeholder`, counted in `lost`.
std::string Utf8ToKnownText(std::string_view utf8, TUdcTable &table, std::string_view placeholder,
                            long *lost = nullptr);

// The UTF-8 bytes of document text: each table code as the text it stands
// for, each paired code in the form `pairs` gives, the byte-order mark when
// `bom`. Bytes that are no character become U+FFFD, counted in `lost`.
TUtf8Encoded DocumentToUtf8(std::string_view sjis, const TUtf8Pairs &pairs, const TUdcTable &table,
                            bool bom);

// The Unicode text of a code of `table`, for the clipboard, and the code of
// a text copied from it: the same code again, or -1 when the table has none.
std::string ClipboardTextOf(int code, const TUdcTable &table);
int CodeOfClipboardText(std::string_view utf8, const TUdcTable &table);

// What the codes of a piece of document text mean, for another document
// that takes it in (copy and paste between the program's windows, which
// hand over the bytes themselves): for each table code and each paired
// double-byte code in `sjis`, the code and its text, one per line.
std::string CodeMeanings(std::string_view sjis, const TUtf8Pairs &pairs, const TUdcTable &table);
// Document text of another document, with its CodeMeanings, as the text of
// this one (`pairs`, `table`; `grow` as Utf8ToDocumentText): the bytes stay
// as they are but where a code means something else here; such a character
// is taken in by its text (Utf8ToDocumentText or Utf8ToKnownText).
std::string TextWithMeanings(std::string_view sjis, std::string_view meanings, TUtf8Pairs &pairs,
                             TUdcTable &table, bool grow, std::string_view placeholder,
                             long *lost = nullptr);

// Document text in Shift-JIS or EUC-JP (target jcSjis or jcEuc): each table
// code becomes the code that target has for its text, or the placeholder 〓
// where it has none, counted in `unwritable`.
std::string DocumentToSjis(std::string_view doc, const TUdcTable &table, long *unwritable);
// The offset of the first table code of `doc` that `target` (jcSjis or
// jcEuc) cannot write, or npos.
std::size_t FirstUnwritable(std::string_view doc, const TUdcTable &table, int target);
// How many table codes of `doc` `target` cannot write.
long CountUnwritable(std::string_view doc, const TUdcTable &table, int target);
