/*
 * Reduces what is known of a desktop's looks to one yes or no, and fills the two GTK fields of
 * that knowledge from settings text. ReadGtkSettings changes a field only when it meets its key,
 * so it can add to a partly filled structure, and it has to run before PrefersDark for those
 * fields to count. No state is kept between calls.
 */
#include "plat/DesktopLooks.h"

#include <algorithm>
#include <cctype>

namespace plat {

namespace {

std::string_view Trimmed(std::string_view s) {
  // '\r' counts as blank so that a line of a CRLF file, cut at '\n', still equals "[Settings]".
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The separator is part of the match: "Adwaita-dark" counts, "Solardark" does not.
bool NamedDark(std::string_view theme) {
  const std::string name = Lower(theme);
  return name.ends_with("-dark") || name.ends_with(":dark") || name.ends_with("_dark") ||
         name.ends_with(" dark");
}

// GTK reads booleans as "1", "true" or "yes" (any case).
int BooleanSetting(std::string_view value) {
  const std::string v = Lower(value);
  if (v == "1" || v == "true" || v == "yes") return 1;
  if (v == "0" || v == "false" || v == "no") return 0;
  return -1;
}

} // namespace

bool PrefersDark(const TDesktopLooks &looks) {
  // A light or unknown palette settles nothing and falls through, so a portal answer of 1 still
  // gives dark.
  if (looks.WindowLightness >= 0 && looks.TextLightness >= 0 &&
      looks.WindowLightness < looks.TextLightness)
    return true;
  if (looks.PortalScheme == 1) return true;
  if (looks.PortalScheme == 2) return false;
  if (looks.GtkPreferDark == 1) return true;
  return NamedDark(looks.GtkTheme);
}

void ReadGtkSettings(std::string_view ini, TDesktopLooks &looks) {
  bool inSettings = false;
  while (!ini.empty()) {
    const std::size_t end = std::min(ini.find('\n'), ini.size());
    const std::string_view line = Trimmed(ini.substr(0, end));
    // The last line may lack its '\n': for "a=b" end is 3, and min(4, 3) keeps the cut inside the
    // text.
    ini.remove_prefix(std::min(end + 1, ini.size()));
    if (line.starts_with('[')) {
      inSettings = line == "[Settings]";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!inSettings || eq == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, eq));
    std::string_view value = Trimmed(line.substr(eq + 1));
    // The size test keeps a lone quote from serving as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (key == "gtk-application-prefer-dark-theme")
      looks.GtkPreferDark = BooleanSetting(value);
    else if (key == "gtk-theme-name")
      looks.GtkTheme = std::string(value);
  }
}

} // namespace plat
