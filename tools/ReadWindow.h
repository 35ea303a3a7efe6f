// A file read piece by piece into a window that keeps what its reader has
// not used yet: each piece is read behind the bytes kept, so that a reader
// that stops inside a character gets it whole, followed by the next piece.
#pragma once

#include "tools/InputFile.h"

#include <cstring>
#include <memory>
#include <string_view>

class TReadWindow {
public:
  TReadWindow(InputFile &file, std::size_t pieceBytes)
      : FFile(file), FPiece(pieceBytes), FBuffer(new char[pieceBytes]), FCapacity(pieceBytes) {}

  // Reads the next piece behind the bytes kept; false when the file has
  // ended (the bytes kept are its last).
  bool Read() {
    if (FCapacity < FKept + FPiece) Grow(FKept + FPiece);
    const std::size_t got = FFile.Read(FBuffer.get() + FKept, FPiece);
    FKept += got;
    return got > 0;
  }
  std::string_view Bytes() const { return {FBuffer.get(), FKept}; }
  // The first `used` bytes are done with; the rest are kept.
  void Use(std::size_t used) {
    std::memmove(FBuffer.get(), FBuffer.get() + used, FKept - used);
    FKept -= used;
  }

private:
  void Grow(std::size_t capacity) {
    std::unique_ptr<char[]> bigger(new char[capacity]);
    std::memcpy(bigger.get(), FBuffer.get(), FKept);
    FBuffer = std::move(bigger);
    FCapacity = capacity;
  }
  InputFile &FFile;
  std::size_t FPiece;
  std::unique_ptr<char[]> FBuffer;
  std::size_t FCapacity;
  std::size_t FKept = 0;
};
