// The document window's decisions on opening and saving a file, free of any
// window: which character code and line break a loaded text gets, what the
// user is asked, and the bytes a document is written as.
#pragma once

#include "model/Utf8Document.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Indexes of the side bar's save settings (and jciUtf8, jciUtf8Bom).
enum : int { jciDefault = 0, jciSjis = 1, jciEuc = 2 };           // JCode
enum : int { rciDefault = 0, rciCrLf = 1, rciLf = 2, rciCr = 3 }; // RCode
// After jciUtf8Bom: JIS (ISO-2022-JP), for a document reopened as JIS
// converted to Shift-JIS, which is written back as JIS.
enum : int { jciJis = 5 };

// The settings these decisions read.
struct TCodeSettings {
  int DefJCT = jciSjis;
  int DefRCT = rciCrLf;
  bool RforJ = true;
  bool Dialog = true;
};

using TAskFn =
    std::function<int(const std::string &text, const std::vector<std::string> &choices, int def)>;
using TTellFn = std::function<void(const std::string &text)>;

struct TLoadedText {
  std::string Text; // Shift-JIS for editing, or the bytes unconverted
  int JCode = jciSjis;
  // Binary or JIS: shown as it is; saving writes it back by re-detection.
  bool Unconverted = false;
  // Read from UTF-8 (JCode jciUtf8 or jciUtf8Bom): what writing it back needs.
  TUtf8Origin Utf8;
};

// What the bytes of a text (its line breaks CR LF) decide about its
// character code before anyone is asked: UTF-8 is recognised and converted
// (what the user is to be told about it in `told`); any other text is only
// detected (DetectJCode).
struct TCodeDetection {
  std::optional<TUtf8Opened> utf8;
  int detected = 0;
  std::vector<std::string> told;
};
TCodeDetection DetectForEditing(std::string_view text);

// The JCode index and whether the text stays unconverted for a text detected
// as `detected` (not UTF-8), asking or warning through `ask`/`tell`.
struct TCodeChoice {
  int JCode = jciSjis;
  bool Unconverted = false;
};
TCodeChoice ChooseCode(int detected, const TCodeSettings &s, const TAskFn &ask,
                       const TTellFn &tell);

// The RCode index for a file whose first line break is `lineEnd` (leNone ...
// leLf), given the decided JCode and the current RCode index.
int DecideRCode(int lineEnd, int jcode, int currentRCode, const TCodeSettings &s);

// The bytes a document (CR LF line breaks) is saved as.
// In UTF-8 each paired character is written in the form `pairs` says and
// each code of `table` as the character it stands for; in Shift-JIS and
// EUC-JP a code of `table` is written as the code they have for its
// character, or as 〓. `unwritable`, when given, counts the bytes that are
// no character and were written as U+FFFD in UTF-8, and the characters
// written as 〓 in Shift-JIS and EUC-JP.
std::string EncodeForSaving(std::string text, int jcode, int rcode, bool unconverted,
                            const TUtf8Pairs &pairs = {}, long *unwritable = nullptr,
                            const TUdcTable *table = nullptr);

// The question before saving as JIS a document with `unwritable`
// characters JIS has no room for (the user-defined area, the IBM
// extensions), which become 〓; the choices are UnwritableChoices.
std::string JisUnwritableQuestion(const std::string &name, long unwritable);

// The name part of a path, for messages.
std::string NamePart(std::string_view path);
