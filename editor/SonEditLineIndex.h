// TSonLineIndex: for every row of the editor's store, whether it ends a
// logical line and how many bytes it holds, kept in blocks with running sums
// so that "which logical line is row r", "first row of line n" and "text
// offset of row r" cost O(log rows) instead of a walk over the rows before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class TSonLineIndex {
public:
  TSonLineIndex();

  // Rebuild from scratch: `ends[i]` tells whether row i ends a logical line,
  // `lens[i]` its length in bytes.
  void Assign(const std::vector<std::uint8_t> &ends, const std::vector<std::uint32_t> &lens);
  // The same, asking rowInfo(i, endsLine, len) for each of n rows: the
  // blocks are filled directly, with no full table of the rows beside them.
  template <typename RowInfo> void Build(int n, RowInfo &&rowInfo);
  void Clear();
  // Rows given one at a time at the end, after Clear (a text cut into rows
  // as it is read): the index answers again once EndAppend has summed them.
  void Append(bool endsLine, std::uint32_t len) {
    if (FBlocks.empty() || FBlocks.back().ends.size() == std::size_t{kBlockRows}) StartBlock();
    Block &b = FBlocks.back();
    b.ends.push_back(endsLine ? 1 : 0);
    b.lens.push_back(len);
    b.endCount += endsLine ? 1 : 0;
    b.byteCount += len;
  }
  void EndAppend() { RebuildSums(); }

  int Count() const { return FCount; }
  // Rows [first, first + count) are replaced by rows described by ends/lens.
  void Replace(int first, int count, const std::uint8_t *ends, const std::uint32_t *lens, int n);
  void Set(int row, bool endsLine, std::uint32_t len);

  bool EndsLine(int row) const;
  std::uint32_t Length(int row) const;

  // Rows in [0, row) that end a logical line; row may equal Count.
  int LineEndsBefore(int row) const;
  // Number of rows that end a logical line.
  int LineEndCount() const;
  // Index of the first row of logical line n: the row after the n-th
  // line-ending row (0-based); 0 for n = 0; Count when n exceeds the lines.
  int FirstRowOfLine(int n) const;
  // Sum of the lengths of rows [0, row).
  std::int64_t OffsetOfRow(int row) const;
  std::int64_t TotalBytes() const;
  // The row r with OffsetOfRow(r) <= offset < OffsetOfRow(r + 1); Count when
  // the offset is at or beyond the total.
  int RowAtOffset(std::int64_t offset) const;

  // Counts a run of rows: the sum of some per-row measure of rows
  // [first, first + count), computed from the rows' bytes by the caller.
  using TRowCounter = std::function<std::int64_t(int first, int count)>;
  // The sum of `counter`'s measure over all rows. Each block remembers its
  // sum until one of its rows changes, so after an edit only the blocks it
  // touched are counted again: the cost is one block's rows plus a step per
  // block, not the whole text. The sums kept are of one measure: an index
  // serves one counter (the document statistics' character count).
  std::int64_t SumOverRows(const TRowCounter &counter) const;
  // The same sum over rows [0, row): the kept block sums, then the rows of
  // the block holding `row` that come before it, counted.
  std::int64_t SumOverRowsBefore(int row, const TRowCounter &counter) const;

private:
  // Rows per block: small enough that a scan inside one block is cheap (a
  // replace run looks rows, lines and offsets up a few times per hit),
  // large enough that the Fenwick trees over the blocks stay short. A block
  // grows to twice the rows it is built with before it is split, and is
  // merged with a neighbour below an eighth of them.
  static constexpr int kBlockRows = 128;
  static constexpr int kMaxBlockRows = 2 * kBlockRows;
  static constexpr int kMinBlockRows = kBlockRows / 8;
  struct Block {
    std::vector<std::uint8_t> ends;
    std::vector<std::uint32_t> lens;
    int endCount = 0; // sums of the two, kept with them
    std::int64_t byteCount = 0;
    // SumOverRows's measure of the block's rows (-1: a row changed since).
    mutable std::int64_t rowSum = -1;
  };
  // The block's measure, counted again only when a row of it changed.
  static std::int64_t Measured(const Block &b, int first, const TRowCounter &counter);
  static void Recount(Block &b);
  void RebuildSums();
  void StartBlock();
  void BlockChanged(int b, int dRows, int dEnds, std::int64_t dBytes);
  // Block holding row `row` and the row's index inside it (row < Count).
  int Locate(int row, int &inBlock) const;
  void SplitIfLarge(int b);

  std::vector<Block> FBlocks;
  // Fenwick trees over the blocks: rows, line ends, bytes.
  std::vector<int> FRows;
  std::vector<int> FEnds;
  std::vector<std::int64_t> FBytes;
  int FCount = 0;
  int FEndTotal = 0;
  std::int64_t FByteTotal = 0;
};

template <typename RowInfo> void TSonLineIndex::Build(int n, RowInfo &&rowInfo) {
  FBlocks.clear();
  FBlocks.reserve(static_cast<std::size_t>((n + kBlockRows - 1) / kBlockRows));
  for (int i = 0; i < n; i += kBlockRows) {
    const int rows = n - i < kBlockRows ? n - i : kBlockRows;
    Block b;
    b.ends.resize(static_cast<std::size_t>(rows));
    b.lens.resize(static_cast<std::size_t>(rows));
    for (int k = 0; k < rows; ++k) {
      bool endsLine = false;
      std::uint32_t len = 0;
      rowInfo(i + k, endsLine, len);
      b.ends[k] = endsLine ? 1 : 0;
      b.lens[k] = len;
      b.endCount += endsLine ? 1 : 0;
      b.byteCount += len;
    }
    FBlocks.push_back(std::move(b));
  }
  RebuildSums();
}
