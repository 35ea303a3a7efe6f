/*
 * Turns requests and replies into fixed-size byte frames and back. Encoders append fields lowest
 * byte first and decoders read them at fixed offsets, so a change of layout must be made on both
 * sides. RequestReader collects stream bytes in Feed; Next is then called until it yields nothing,
 * since one Feed may bring several frames or part of one.
 */
#include "plat/InstanceFrame.h"

#include <algorithm>
#include <cstring>

namespace plat {
namespace {

constexpr char RequestMagic[4] = {'T', 'V', 'R', 'Q'};
constexpr char ReplyMagic[4] = {'T', 'V', 'R', 'S'};

// For example, v = 0x0102 with bytes = 4 appends 02 01 00 00.
void PutLE(std::string &out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller ensures that `at + bytes` lies within `in`. Going through unsigned char keeps a byte
// such as 0xFF from being sign-extended over the higher bytes.
uint64_t GetLE(std::string_view in, std::size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

} // namespace

std::string EncodeRequest(const InstanceRequest &r) {
  std::string out(RequestMagic, 4);
  PutLE(out, r.message, 4);
  PutLE(out, static_cast<uint64_t>(r.wParam), 8);
  PutLE(out, static_cast<uint64_t>(r.lParam), 8);
  return out;
}

std::string EncodeReply(int64_t result) {
  std::string out(ReplyMagic, 4);
  PutLE(out, static_cast<uint64_t>(result), 8);
  return out;
}

std::optional<int64_t> DecodeReply(std::string_view frame) {
  if (frame.size() != ReplyFrameSize || std::memcmp(frame.data(), ReplyMagic, 4) != 0)
    return std::nullopt;
  return static_cast<int64_t>(GetLE(frame, 4, 8));
}

void RequestReader::Feed(std::string_view bytes) {
  if (FBad) return;
  // Drop what was consumed before appending, so a long-lived connection does
  // not grow its buffer without bound.
  if (FPos > 0) {
    FPending.erase(0, FPos);
    FPos = 0;
  }
  FPending.append(bytes);
}

std::optional<InstanceRequest> RequestReader::Next() {
  if (FBad) return std::nullopt;
  std::string_view rest(FPending);
  rest.remove_prefix(FPos);
  // A partial magic is checked too: "TV" waits for more bytes, while "TX" marks the stream bad at
  // once.
  std::size_t magicBytes = std::min<std::size_t>(rest.size(), 4);
  if (std::memcmp(rest.data(), RequestMagic, magicBytes) != 0) {
    FBad = true;
    FPending.clear();
    FPos = 0;
    return std::nullopt;
  }
  if (rest.size() < RequestFrameSize) return std::nullopt;
  InstanceRequest r;
  r.message = static_cast<uint32_t>(GetLE(rest, 4, 4));
  r.wParam = static_cast<int64_t>(GetLE(rest, 8, 8));
  r.lParam = static_cast<int64_t>(GetLE(rest, 16, 8));
  // Only the position moves here; Feed erases the bytes later. With 30 bytes pending, 24 are
  // consumed and the next call looks at the other 6.
  FPos += RequestFrameSize;
  return r;
}

} // namespace plat
