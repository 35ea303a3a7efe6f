// EucToSjis cuts large texts into pieces after line feeds and converts them
// on several threads: every cut must give the bytes the one-piece
// conversion gives, including where a line feed is swallowed as the trail
// of a lone lead byte or of the half-width prefix 0x8E.
#include "jtext/EucToSjisPieces.h"
#include "jtext/jconvert.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace std::string_literals;

namespace {

// Random EUC-JP-like bytes, dense in what matters at a cut: line feeds,
// lead bytes right before them, 0x8E and 0x8F prefixes, bytes that are no
// lead byte (0x80, 0xFF), and sometimes a lead byte as the very last byte.
std::string RandomEuc(std::mt19937 &rng, std::size_t size) {
  std::string text;
  auto byte = [&](int lo, int hi) {
    text += static_cast<char>(lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)));
  };
  while (text.size() < size) {
    switch (rng() % 10) {
    case 0:
      text += '\n';
      break;
    case 1: // a lone lead byte, swallowing the line feed after it
      byte(0xA1, 0xFE);
      text += '\n';
      break;
    case 2:
      text += '\x8E';
      byte(0xA1, 0xDF);
      break;
    case 3: // 0x8E before a line feed or a byte that is no kana
      text += '\x8E';
      text += rng() % 2 ? '\n' : 'a';
      break;
    case 4: // a three-byte character, or 0x8F and a byte before a line feed
      text += '\x8F';
      byte(0xA1, 0xFE);
      if (rng() % 3 == 0)
        text += '\n';
      else
        byte(0xA1, 0xFE);
      break;
    case 5:
      text += rng() % 2 ? '\x80' : '\xFF';
      break;
    case 6:
      byte(0x20, 0x7E);
      break;
    default:
      byte(0xA1, 0xFE);
      byte(0xA1, 0xFE);
    }
  }
  if (rng() % 3 == 0) byte(0xA1, 0xFE);
  return text;
}

struct PieceCase {
  const char *name;
  std::string euc;
  std::string sjis;
};

void PrintTo(const PieceCase &c, std::ostream *os) {
  *os << c.name;
}

class EucToSjisPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(EucToSjisPieces, EveryCutGivesTheSameBytes) {
  for (unsigned pieces = 1; pieces <= 12; ++pieces)
    EXPECT_EQ(EucToSjisInPieces(GetParam().euc, pieces), GetParam().sjis) << pieces << " pieces";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EucToSjisPieces,
    ::testing::Values(
        PieceCase{"Empty", "", ""}, PieceCase{"OnlyLineFeeds", "\n\n\n\n", "\n\n\n\n"},
        PieceCase{"KanaPerLine", "\xA4\xA2\n\xA4\xA4\n\xA4\xA6\n",
                  "\x82\xA0\n\x82\xA2\n\x82\xA4\n"},
        // A lone lead byte before each line feed takes it as its trail byte.
        PieceCase{"LoneLeadsEatLineFeeds", "\xA4\n\xA4\n\xA4\nx", "\x82\x88\x82\x88\x82\x88x"},
        PieceCase{"HalfKanaPrefixEatsLineFeed", "\x8E\n\x8E\n\x8E\xB1\n", "\n\n\xB1\n"},
        PieceCase{"LeadAtTheVeryEnd", "a\nb\n\xA4", "a\nb\n\x82\x7E"},
        PieceCase{"NoLineFeed", "\xA4\xA2\xA4\xA4", "\x82\xA0\x82\xA2"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EucToSjisPieces, RandomTextsInAnyNumberOfPieces) {
  std::mt19937 rng(11);
  for (int round = 0; round < 100; ++round) {
    const std::string euc = RandomEuc(rng, rng() % 2000);
    const std::string whole = EucToSjisInPieces(euc, 1);
    for (unsigned pieces : {2u, 3u, 7u, 16u})
      ASSERT_EQ(EucToSjisInPieces(euc, pieces), whole) << "round " << round << ", " << pieces;
  }
}

// The loader converts its buffer in place, chunk after chunk, each chunk on
// several threads and written right behind the one before: any chunk size
// gives the one-piece bytes.
std::string ChunkedInPlace(std::string text, std::size_t chunk, unsigned pieces) {
  const std::size_t size = text.size();
  text.push_back('\0'); // a lead byte at the very end writes one byte further
  std::size_t read = 0, written = 0;
  while (read < size) {
    const std::size_t end = EucChunkEnd(std::string_view(text.data(), size), read, chunk);
    written = EucToSjisInPlace(text.data(), read, end, written, pieces);
    read = end;
  }
  text.resize(written);
  return text;
}

TEST(EucToSjisPieces, InPlaceChunkByChunkGivesTheSameBytes) {
  std::mt19937 rng(23);
  for (int round = 0; round < 60; ++round) {
    const std::string euc = RandomEuc(rng, rng() % 3000);
    const std::string whole = EucToSjisInPieces(euc, 1);
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{5000}})
      for (unsigned pieces : {1u, 3u})
        ASSERT_EQ(ChunkedInPlace(euc, chunk, pieces), whole)
            << "round " << round << ", chunk " << chunk << ", " << pieces << " pieces";
  }
}

// Large enough that EucToSjis itself goes parallel.
TEST(EucToSjisPieces, LargeTextAsOnOneThread) {
  std::mt19937 rng(5);
  const std::string euc = RandomEuc(rng, std::size_t{9} << 20);
  EXPECT_EQ(EucToSjis(euc), EucToSjisInPieces(euc, 1));
}

} // namespace
