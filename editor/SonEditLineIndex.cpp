#include "editor/SonEditLineIndex.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

template <class T> void FenwickAdd(std::vector<T> &tree, int block, T delta) {
  for (int i = block + 1; i < static_cast<int>(tree.size()); i += i & -i)
    tree[i] += delta;
}

template <class T> T FenwickPrefix(const std::vector<T> &tree, int blocks) {
  T sum = 0;
  for (int i = blocks; i > 0; i -= i & -i)
    sum += tree[i];
  return sum;
}

// The block b and remainder with prefix(b) <= target < prefix(b + 1), for
// non-negative sums: the standard Fenwick descent.
template <class T> int FenwickFind(const std::vector<T> &tree, T target, T &rest) {
  const int n = static_cast<int>(tree.size()) - 1;
  int pos = 0;
  int step = 1;
  while (step * 2 <= n)
    step *= 2;
  for (; step > 0; step /= 2) {
    if (pos + step <= n && tree[pos + step] <= target) {
      pos += step;
      target -= tree[pos];
    }
  }
  rest = target;
  return pos;
}

template <class T> void FenwickBuild(std::vector<T> &tree, const std::vector<T> &values) {
  tree.assign(values.size() + 1, 0);
  for (std::size_t i = 1; i < tree.size(); ++i) {
    tree[i] += values[i - 1];
    const std::size_t parent = i + (i & (~i + 1));
    if (parent < tree.size()) tree[parent] += tree[i];
  }
}

// The two scans inside a block, which every look-up of a row, a line or an
// offset makes (up to a block's rows each): eight flags at a time, each 0
// or 1, and four sums side by side.
int CountEnds(const std::vector<std::uint8_t> &ends, int from, int to) {
  const std::uint8_t *p = ends.data();
  int count = 0, i = from;
  for (; i + 8 <= to; i += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, p + i, sizeof eight);
    count += static_cast<int>((eight * 0x0101010101010101ull) >> 56);
  }
  for (; i < to; ++i)
    count += p[i];
  return count;
}

std::int64_t SumLens(const std::vector<std::uint32_t> &lens, int from, int to) {
  const std::uint32_t *p = lens.data();
  std::uint64_t a = 0, b = 0, c = 0, d = 0;
  int i = from;
  for (; i + 4 <= to; i += 4) {
    a += p[i];
    b += p[i + 1];
    c += p[i + 2];
    d += p[i + 3];
  }
  for (; i < to; ++i)
    a += p[i];
  return static_cast<std::int64_t>(a + b + c + d);
}

} // namespace

TSonLineIndex::TSonLineIndex() {
  RebuildSums();
}

void TSonLineIndex::Recount(Block &b) {
  const int n = static_cast<int>(b.ends.size());
  b.endCount = CountEnds(b.ends, 0, n);
  b.byteCount = SumLens(b.lens, 0, n);
  b.rowSum = -1;
}

void TSonLineIndex::Clear() {
  FBlocks.clear();
  RebuildSums();
}

void TSonLineIndex::StartBlock() {
  Block &b = FBlocks.emplace_back();
  b.ends.reserve(kBlockRows);
  b.lens.reserve(kBlockRows);
}

void TSonLineIndex::Assign(const std::vector<std::uint8_t> &ends,
                           const std::vector<std::uint32_t> &lens) {
  Build(static_cast<int>(ends.size()), [&](int i, bool &endsLine, std::uint32_t &len) {
    endsLine = ends[static_cast<std::size_t>(i)] != 0;
    len = lens[static_cast<std::size_t>(i)];
  });
}

void TSonLineIndex::RebuildSums() {
  std::vector<int> rows, ends;
  std::vector<std::int64_t> bytes;
  rows.reserve(FBlocks.size());
  ends.reserve(FBlocks.size());
  bytes.reserve(FBlocks.size());
  FCount = 0;
  FEndTotal = 0;
  FByteTotal = 0;
  for (const Block &b : FBlocks) {
    const int n = static_cast<int>(b.ends.size());
    rows.push_back(n);
    ends.push_back(b.endCount);
    bytes.push_back(b.byteCount);
    FCount += rows.back();
    FEndTotal += ends.back();
    FByteTotal += bytes.back();
  }
  FenwickBuild(FRows, rows);
  FenwickBuild(FEnds, ends);
  FenwickBuild(FBytes, bytes);
}

void TSonLineIndex::BlockChanged(int b, int dRows, int dEnds, std::int64_t dBytes) {
  FBlocks[b].rowSum = -1;
  FBlocks[b].endCount += dEnds;
  FBlocks[b].byteCount += dBytes;
  if (dRows) FenwickAdd(FRows, b, dRows);
  if (dEnds) FenwickAdd(FEnds, b, dEnds);
  if (dBytes) FenwickAdd(FBytes, b, dBytes);
  FCount += dRows;
  FEndTotal += dEnds;
  FByteTotal += dBytes;
}

int TSonLineIndex::Locate(int row, int &inBlock) const {
  int rest = 0;
  const int b = FenwickFind(FRows, row, rest);
  inBlock = rest;
  return b;
}

bool TSonLineIndex::EndsLine(int row) const {
  int k = 0;
  const int b = Locate(row, k);
  return FBlocks[b].ends[k] != 0;
}

std::uint32_t TSonLineIndex::Length(int row) const {
  int k = 0;
  const int b = Locate(row, k);
  return FBlocks[b].lens[k];
}

void TSonLineIndex::Set(int row, bool endsLine, std::uint32_t len) {
  int k = 0;
  const int b = Locate(row, k);
  Block &blk = FBlocks[b];
  const int dEnds = static_cast<int>(endsLine) - static_cast<int>(blk.ends[k]);
  const std::int64_t dBytes = static_cast<std::int64_t>(len) - blk.lens[k];
  blk.ends[k] = endsLine ? 1 : 0;
  blk.lens[k] = len;
  BlockChanged(b, 0, dEnds, dBytes);
}

void TSonLineIndex::Replace(int first, int count, const std::uint8_t *ends,
                            const std::uint32_t *lens, int n) {
  const int common = std::min(count, n);
  // Rows replaced one for one: rewrite in place, block by block.
  for (int i = 0; i < common;) {
    int k = 0;
    const int b = Locate(first + i, k);
    Block &blk = FBlocks[b];
    int dEnds = 0;
    std::int64_t dBytes = 0;
    for (; i < common && k < static_cast<int>(blk.ends.size()); ++i, ++k) {
      dEnds += static_cast<int>(ends[i] != 0) - static_cast<int>(blk.ends[k]);
      dBytes += static_cast<std::int64_t>(lens[i]) - blk.lens[k];
      blk.ends[k] = ends[i] ? 1 : 0;
      blk.lens[k] = lens[i];
    }
    BlockChanged(b, 0, dEnds, dBytes);
  }
  // Rows removed: erase from each block they lie in.
  for (int left = count - common; left > 0;) {
    int k = 0;
    const int b = Locate(first + common, k);
    Block &blk = FBlocks[b];
    const int take = std::min(left, static_cast<int>(blk.ends.size()) - k);
    const int dEnds = -CountEnds(blk.ends, k, k + take);
    const std::int64_t dBytes = -SumLens(blk.lens, k, k + take);
    blk.ends.erase(blk.ends.begin() + k, blk.ends.begin() + k + take);
    blk.lens.erase(blk.lens.begin() + k, blk.lens.begin() + k + take);
    left -= take;
    if (static_cast<int>(blk.ends.size()) < kMinBlockRows) {
      blk.endCount += dEnds;
      blk.byteCount += dBytes;
      blk.rowSum = -1;
      // Merge a small block into its neighbour (or drop it when empty) and
      // rebuild the sums; rare, so the O(blocks) rebuild is fine.
      if (blk.ends.empty()) {
        FBlocks.erase(FBlocks.begin() + b);
      } else if (b + 1 < static_cast<int>(FBlocks.size())) {
        Block &next = FBlocks[b + 1];
        next.ends.insert(next.ends.begin(), blk.ends.begin(), blk.ends.end());
        next.lens.insert(next.lens.begin(), blk.lens.begin(), blk.lens.end());
        Recount(next);
        FBlocks.erase(FBlocks.begin() + b);
        SplitIfLarge(b);
      } else if (b > 0) {
        Block &prev = FBlocks[b - 1];
        prev.ends.insert(prev.ends.end(), blk.ends.begin(), blk.ends.end());
        prev.lens.insert(prev.lens.end(), blk.lens.begin(), blk.lens.end());
        Recount(prev);
        FBlocks.erase(FBlocks.begin() + b);
        SplitIfLarge(b - 1);
      }
      RebuildSums();
    } else {
      BlockChanged(b, -take, dEnds, dBytes);
    }
  }
  // Rows added: insert into the block holding the insertion point.
  if (n > common) {
    const int at = first + common;
    int b = 0;
    int k = 0;
    if (FBlocks.empty()) {
      FBlocks.emplace_back();
    } else if (at >= FCount) {
      b = static_cast<int>(FBlocks.size()) - 1;
      k = static_cast<int>(FBlocks[b].ends.size());
    } else {
      b = Locate(at, k);
    }
    Block &blk = FBlocks[b];
    const int add = n - common;
    std::vector<std::uint8_t> e(add);
    for (int i = 0; i < add; ++i)
      e[i] = ends[common + i] ? 1 : 0;
    blk.ends.insert(blk.ends.begin() + k, e.begin(), e.end());
    blk.lens.insert(blk.lens.begin() + k, lens + common, lens + n);
    if (static_cast<int>(blk.ends.size()) > kMaxBlockRows ||
        static_cast<int>(FRows.size()) != static_cast<int>(FBlocks.size()) + 1) {
      Recount(blk);
      SplitIfLarge(b);
      RebuildSums();
    } else {
      BlockChanged(b, add, CountEnds(e, 0, add), SumLens(blk.lens, k, k + add));
    }
  }
}

void TSonLineIndex::SplitIfLarge(int b) {
  if (static_cast<int>(FBlocks[b].ends.size()) <= kMaxBlockRows) return;
  Block big = std::move(FBlocks[b]);
  FBlocks.erase(FBlocks.begin() + b);
  std::vector<Block> parts;
  const int n = static_cast<int>(big.ends.size());
  for (int i = 0; i < n; i += kBlockRows) {
    const int to = std::min(n, i + kBlockRows);
    Block part;
    part.ends.assign(big.ends.begin() + i, big.ends.begin() + to);
    part.lens.assign(big.lens.begin() + i, big.lens.begin() + to);
    Recount(part);
    parts.push_back(std::move(part));
  }
  FBlocks.insert(FBlocks.begin() + b, std::make_move_iterator(parts.begin()),
                 std::make_move_iterator(parts.end()));
}

int TSonLineIndex::LineEndsBefore(int row) const {
  if (row >= FCount) return FEndTotal;
  if (row <= 0) return 0;
  int k = 0;
  const int b = Locate(row, k);
  return FenwickPrefix(FEnds, b) + CountEnds(FBlocks[b].ends, 0, k);
}

int TSonLineIndex::LineEndCount() const {
  return FEndTotal;
}

int TSonLineIndex::FirstRowOfLine(int n) const {
  if (n <= 0) return 0;
  if (n >= FEndTotal) return FCount;
  int rest = 0;
  const int b = FenwickFind(FEnds, n - 1, rest);
  const Block &blk = FBlocks[b];
  // Eight rows at a time while the line end sought lies beyond them.
  const int size = static_cast<int>(blk.ends.size());
  int k = 0;
  for (int eight = 0; k + 8 <= size && (eight = CountEnds(blk.ends, k, k + 8)) <= rest; k += 8)
    rest -= eight;
  for (;; ++k) {
    if (blk.ends[k] && rest-- == 0) break;
  }
  return FenwickPrefix(FRows, b) + k + 1;
}

std::int64_t TSonLineIndex::OffsetOfRow(int row) const {
  if (row >= FCount) return FByteTotal;
  if (row <= 0) return 0;
  int k = 0;
  const int b = Locate(row, k);
  return FenwickPrefix(FBytes, b) + SumLens(FBlocks[b].lens, 0, k);
}

std::int64_t TSonLineIndex::TotalBytes() const {
  return FByteTotal;
}

int TSonLineIndex::RowAtOffset(std::int64_t offset) const {
  if (offset >= FByteTotal) return FCount;
  if (offset < 0) return 0;
  std::int64_t rest = 0;
  const int b = FenwickFind(FBytes, offset, rest);
  const Block &blk = FBlocks[b];
  // Four rows at a time while the offset lies beyond them.
  const int size = static_cast<int>(blk.lens.size());
  int k = 0;
  for (std::int64_t four = 0; k + 4 <= size && (four = SumLens(blk.lens, k, k + 4)) <= rest; k += 4)
    rest -= four;
  while (rest >= static_cast<std::int64_t>(blk.lens[k])) {
    rest -= blk.lens[k];
    ++k;
  }
  return FenwickPrefix(FRows, b) + k;
}

std::int64_t TSonLineIndex::SumOverRows(const TRowCounter &counter) const {
  return SumOverRowsBefore(FCount, counter);
}

std::int64_t TSonLineIndex::SumOverRowsBefore(int row, const TRowCounter &counter) const {
  std::int64_t sum = 0;
  int first = 0;
  for (const Block &b : FBlocks) {
    const int n = static_cast<int>(b.ends.size());
    if (first + n > row) {
      return row <= first ? sum : sum + counter(first, row - first);
    }
    sum += Measured(b, first, counter);
    first += n;
  }
  return sum;
}

std::int64_t TSonLineIndex::Measured(const Block &b, int first, const TRowCounter &counter) {
  if (b.rowSum < 0) b.rowSum = counter(first, static_cast<int>(b.ends.size()));
  return b.rowSum;
}
