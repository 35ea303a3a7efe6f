// EucToSjis over a large text runs on several threads, each converting a
// piece that ends just after a line feed. This is the piecewise conversion
// itself, so that tests can cut small texts into many pieces.
#pragma once

#include "jtext/EucThreeByte.h"

#include <cstddef>
#include <string>
#include <string_view>

// EucToSjis of `text`, cut into at most `pieces` pieces (1: on the calling
// thread alone). The result is the same for every number of pieces. The
// three-byte characters become what `codes` says (SurveyEucThreeByte), or,
// without them, their CP932 codes or 〓.
std::string EucToSjisInPieces(std::string_view text, unsigned pieces,
                              const TThreeByteCodes *codes = nullptr);

// Converting a large text chunk by chunk (a loader that can stop between
// chunks) gives the same bytes as converting it whole when each chunk ends
// just after a line feed. The end of the chunk that starts at `from` with
// about `size` bytes: just after the first line feed from `from + size` on,
// or the text's end.
std::size_t EucChunkEnd(std::string_view text, std::size_t from, std::size_t size);

// Converts the EUC-JP bytes [from, end) of `buffer` to Shift-JIS written from
// `to` on (to <= from: what is written never outruns what was read), on up to
// `pieces` threads; returns the offset just after the written bytes. A lead
// byte at `end` pairs with 0x00 and writes two bytes: the byte at `end` must
// exist.
std::size_t EucToSjisInPlace(char *buffer, std::size_t from, std::size_t end, std::size_t to,
                             unsigned pieces, const TThreeByteCodes *codes = nullptr);
