/*
 * Both cuts use one shared lookup, so they agree on where the separator lies.
 */
#include "editor/SonEditSub.h"

#include <algorithm>

namespace {

// Without the empty check, find would match an empty Sep at 0.
size_t FindSeparator(std::string_view S, std::string_view Sep) {
  return Sep.empty() ? std::string_view::npos : S.find(Sep);
}

} // namespace

std::string CopyBefore(std::string_view S, std::string_view Sep) {
  size_t at = FindSeparator(S, Sep);
  return at == std::string_view::npos ? std::string() : std::string(S.substr(0, at));
}

// Without a match, "abc" with "::" gives "bc"; the clamp keeps substr from throwing on a shorter
// S.
std::string CopyAfter(std::string_view S, std::string_view Sep) {
  size_t at = FindSeparator(S, Sep);
  if (at != std::string_view::npos) return std::string(S.substr(at + Sep.size()));
  size_t skip = Sep.empty() ? 0 : Sep.size() - 1;
  return std::string(S.substr(std::min(skip, S.size())));
}
