/*
 * Turns a template's text into what goes into the document or onto the clipboard. Both entry
 * points take a plain template's content as it stands and send any other through Expand, which
 * fills in the clock, then the clipboard, then the selection, cuts at the caret mark and last
 * turns "$;" into "$". The order matters: dollars in inserted text are escaped before the later
 * searches run, and the escape may go only once no search is left.
 */
#include "model/TemplateExpand.h"

#include "plat/CodePage.h"

#include <ctime>

namespace {

std::string Sjis(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

// Every "$" of a text put into the template becomes "$;", so that variables
// inside it are not taken as variables; the last step turns "$;" back.
std::string EscapeDollars(std::string_view text) {
  // A copied "$CUR;" becomes "$;CUR;", which the search for the caret mark does not match, and
  // ends up as "$CUR;" again.
  return ReplaceAll(text, "$", "$;");
}

std::string ExpandClock(std::string_view text, const TemplateClock &c) {
  static const std::string am = Sjis("午前"), pm = Sjis("午後");
  bool morning = c.Hour < 12;
  std::string out = ReplaceAll(text, "$YY;", std::to_string(c.Year));
  out = ReplaceAll(out, "$MM;", std::to_string(c.Month));
  out = ReplaceAll(out, "$DD;", std::to_string(c.Day));
  out = ReplaceAll(out, "$HOR;", std::to_string(c.Hour));
  out = ReplaceAll(out, "$MIN;", std::to_string(c.Minute));
  // Noon gives 0 and 23 gives 11; midnight is 0 as well, told apart by AM.
  out = ReplaceAll(out, "$HOR12;", std::to_string(morning ? c.Hour : c.Hour - 12));
  out = ReplaceAll(out, "$AMPM_J;", morning ? am : pm);
  return ReplaceAll(out, "$AMPM_E;", morning ? "AM" : "PM");
}

struct Expanded {
  std::string Head; // before the caret
  std::string Tail; // after it
};

Expanded Expand(const std::string &content, std::string_view selection,
                const std::optional<std::string> &clipboard, const TemplateClock &clock) {
  std::string text = ExpandClock(content, clock);
  text = ReplaceAll(text, "$CLIP;", clipboard ? EscapeDollars(*clipboard) : std::string());
  text = ReplaceAll(text, "$SEL;", EscapeDollars(selection));
  Expanded out;
  // "a$CUR;b$CUR;c" gives the head "a" and the tail "bc": the first mark cuts, later ones vanish.
  // The 5 is the length of "$CUR;".
  if (std::size_t cur = text.find("$CUR;"); cur != std::string::npos) {
    out.Head = text.substr(0, cur);
    out.Tail = ReplaceAll(std::string_view(text).substr(cur + 5), "$CUR;", "");
  } else {
    out.Head = std::move(text);
  }
  // Done after the cut, so that an escaped "$;CUR;" is not mistaken for a mark.
  out.Head = ReplaceAll(out.Head, "$;", "$");
  out.Tail = ReplaceAll(out.Tail, "$;", "$");
  return out;
}

} // namespace

TemplateClock LocalTemplateClock() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

bool TemplateReadsSelection(const TTagData &tmpl) {
  return !tmpl.Plain && tmpl.Content.find("$SEL;") != std::string::npos;
}

bool TemplateReadsClipboard(const TTagData &tmpl) {
  return !tmpl.Plain && tmpl.Content.find("$CLIP;") != std::string::npos;
}

TemplateInsertion ExpandForInsert(const TTagData &tmpl, std::string_view selection,
                                  const std::optional<std::string> &clipboard,
                                  const TemplateClock &clock) {
  // A plain template follows the selection, which stays in place.
  if (tmpl.Plain) return {tmpl.Content, 0, false, true};
  Expanded e = Expand(tmpl.Content, selection, clipboard, clock);
  // "ab$CUR;cd" gives "abcd" with the caret 2 bytes back; without a mark the tail is empty and the
  // caret stays at the end.
  return {e.Head + e.Tail, e.Tail.size(), true, false};
}

std::optional<std::string> ExpandForClipboard(const TTagData &tmpl, std::string_view selection,
                                              const std::optional<std::string> &clipboard,
                                              const TemplateClock &clock) {
  std::string text;
  if (tmpl.Plain) {
    text = tmpl.Content;
  } else {
    Expanded e = Expand(tmpl.Content, selection, clipboard, clock);
    text = e.Head + e.Tail;
  }
  // For instance a lone "$CLIP;" while the clipboard holds no text.
  if (text.empty()) return std::nullopt;
  return text;
}

const std::vector<TemplateVariableEntry> &TemplateVariableEntries() {
  // Kept as "label inserted" and split at the first space.
  static const std::vector<TemplateVariableEntry> entries = [] {
    const char *const lines[] = {
        "変数の挿入 ",
        "$（ドル記号） $;",
        "クリップボードの文字列 $CLIP;",
        "選択範囲の文字列 $SEL;",
        "カーソルの移動位置 $CUR;",
        "日付（年） $YY;",
        "日付（月） $MM;",
        "日付（日） $DD;",
        "午前/午後 $AMPM_J;",
        "AM/PM $AMPM_E;",
        "時刻（時・24時間） $HOR;",
        "時刻（時・12時間） $HOR12;",
        "時刻（分） $MIN;",
    };
    std::vector<TemplateVariableEntry> out;
    for (std::string_view line : lines) {
      // Entry 0 ends with its space, so its second half is empty.
      std::size_t space = line.find(' ');
      out.push_back({Sjis(line.substr(0, space)), std::string(line.substr(space + 1))});
    }
    return out;
  }();
  return entries;
}
