// The frames of the channel through which a later launch hands its requests
// to the running instance. A request is the triple (message, wParam, lParam)
// of the original window messages; the answer is the message's result.
//
// Wire format, all integers little-endian, fixed size:
//   request: "TVRQ" (4 bytes), message u32, wParam i64, lParam i64  (24 bytes)
//   reply:   "TVRS" (4 bytes), result i64                            (12 bytes)
// A stream that does not start a frame with the right magic is malformed:
// the receiver drops the connection and keeps no state from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct InstanceRequest {
  uint32_t message = 0;
  int64_t wParam = 0;
  int64_t lParam = 0;
};

inline constexpr std::size_t RequestFrameSize = 24;
inline constexpr std::size_t ReplyFrameSize = 12;

std::string EncodeRequest(const InstanceRequest &r);
std::string EncodeReply(int64_t result);
std::optional<int64_t> DecodeReply(std::string_view frame);

// Splits a byte stream into request frames. Feed() appends received bytes;
// Next() yields complete frames in order. After a malformed frame Bad() is
// true and nothing more is yielded.
class RequestReader {
public:
  void Feed(std::string_view bytes);
  std::optional<InstanceRequest> Next();
  bool Bad() const { return FBad; }

private:
  std::string FPending;
  std::size_t FPos = 0;
  bool FBad = false;
};

} // namespace plat
