// A file the torvel-text commands read (plat::FileReader: only regular
// files), whose failures throw std::system_error naming the file.
#pragma once

#include "plat/FileIO.h"

#include <string>
#include <system_error>

class InputFile {
public:
  explicit InputFile(const std::string &name) : FReader(Open(name)) {}

  // The whole file, read once.
  std::string ReadAll() {
    std::string bytes;
    try {
      FReader.ReadAll(bytes);
    } catch (const plat::FileError &e) {
      Rethrow(e);
    }
    return bytes;
  }
  // Reads up to `size` bytes; 0 at the end of the file.
  std::size_t Read(char *buffer, std::size_t size) {
    try {
      return FReader.Read(buffer, size);
    } catch (const plat::FileError &e) {
      Rethrow(e);
    }
  }
  // Goes back to the start of the file, to read it once more.
  void Rewind() {
    try {
      FReader.Rewind();
    } catch (const plat::FileError &e) {
      Rethrow(e);
    }
  }
  plat::FileReader &Reader() { return FReader; }

private:
  [[noreturn]] static void Rethrow(const plat::FileError &e) {
    throw std::system_error(e.Errno, std::generic_category(),
                            e.Detail.empty() ? e.Path : e.Path + ": " + e.Detail);
  }
  static plat::FileReader Open(const std::string &name) {
    try {
      return plat::FileReader(name);
    } catch (const plat::FileError &e) {
      Rethrow(e);
    }
  }

  plat::FileReader FReader;
};
