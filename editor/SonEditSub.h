// String splitting at a separator, used across the program (templates,
// enclosure pairs, settings, find).
#pragma once

#include <string>
#include <string_view>

// The part of S before the first occurrence of Sep; empty when Sep does not
// occur (an empty Sep never occurs).
std::string CopyBefore(std::string_view S, std::string_view Sep);

// The part of S after the first occurrence of Sep. When Sep does not occur:
// S without its first (length of Sep - 1) bytes, which is all of S for a
// one-byte separator.
std::string CopyAfter(std::string_view S, std::string_view Sep);
