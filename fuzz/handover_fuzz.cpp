// Random byte streams as the running instance receives them from later
// launches: split into frames, served by the request slots. Nothing may
// crash, and no slot may ever hold more than a path.
#include "model/RequestSlots.h"
#include "plat/InstanceFrame.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  TRequestSlots slots;
  slots.Tell = [](const std::string &) {};
  slots.Open = [](const std::string &text, TRequestSlots::Sender) {
    if (text.size() > TRequestSlots::MaxText) std::abort();
  };
  plat::RequestReader reader;
  // The first byte picks a chunk size, so frame boundaries fall anywhere.
  size_t chunk = size ? (data[0] % 31) + 1 : 1;
  for (size_t at = size ? 1 : 0; at < size; at += chunk) {
    size_t n = at + chunk <= size ? chunk : size - at;
    reader.Feed(std::string_view(reinterpret_cast<const char *>(data + at), n));
    while (auto r = reader.Next())
      slots.Handle(r->message, r->wParam, r->lParam, static_cast<uintptr_t>(r->wParam & 3));
    if (reader.Bad()) break;
  }
  slots.SenderGone(1);
  return 0;
}
