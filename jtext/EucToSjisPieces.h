// EucToSjis over a large text runs on several threads, each converting a
// piece that ends just after a line feed. This is the piecewise conversion
// itself, so that tests can cut small texts into many pieces.
#pragma once

#include <string>
#include <string_view>

// EucToSjis of `text`, cut into at most `pieces` pieces (1: on the calling
// thread alone). The result is the same for every number of pieces.
std::string EucToSjisInPieces(std::string_view text, unsigned pieces);
