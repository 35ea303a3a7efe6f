// glibc's iconv on a whole string, for comparing with the system's tables.
#pragma once

#include <iconv.h>

#include <string>

// `in` converted by iconv from `from` to `to`; empty when iconv cannot
// convert it all.
inline std::string IconvOrEmpty(const char *to, const char *from, const std::string &in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(in.size() * 4 + 8, '\0');
  char *src = const_cast<char *>(in.data());
  char *dst = out.data();
  std::size_t srcLeft = in.size(), dstLeft = out.size();
  const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return {};
  out.resize(out.size() - dstLeft);
  return out;
}
