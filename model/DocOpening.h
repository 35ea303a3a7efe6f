// One opening of a file into a document, in the steps a loading thread can
// run: Read takes the file's identity on the disk and then its bytes (their
// code detected), Convert converts the text and cuts it into the rows of an
// engine of the opening's own. Between them the document asks its questions
// (TDocument::Decide, on the thread that may ask); at the end the document
// takes the rows in one step (TDocument::TakeOpened). A failed step leaves
// the text to tell in Failure; every step can be cancelled through the
// progress it reports to.
#pragma once

#include "model/DocLoad.h"
#include "plat/FileIdentity.h"

#include <memory>
#include <optional>
#include <string>

class TSonEditLoad;
class ZIvoVodu;
namespace plat {
class TextMetrics;
}

class TOpening {
public:
  explicit TOpening(std::string fileName, std::size_t piece = TDocLoad::DefaultPiece);
  ~TOpening();
  TOpening(const TOpening &) = delete;
  TOpening &operator=(const TOpening &) = delete;

  // On any thread. The identity is taken before the first byte is read, so
  // that a change made while the file is read shows as one later. Given
  // `rows` (an engine set like the shown one: TPreparedRows), a text whose
  // code needs no question is cut into them as it is read.
  TLoadStep Read(TLoadProgress &progress, ZIvoVodu *rows = nullptr);
  // On any thread: the text converted to Shift-JIS and cut into the rows of
  // `rows` (the same as Read's, if any), with no copy.
  TLoadStep Convert(TLoadProgress &progress, ZIvoVodu &rows);

  const std::string &FileName() const { return Load.FileName(); }
  TDocLoad Load;
  std::optional<plat::TFileIdentity> Identity;
  std::string Failure; // what to tell when a step failed; empty otherwise

private:
  std::unique_ptr<TSonEditLoad> FRowsLoad;
};

// An editor engine that is never shown, set like `shown` (PrepareLike) and
// measuring through `metrics`: the rows of a text cut for `shown`, which then
// takes them in one step (ZIvoVodu::TakeText).
class TPreparedRows {
public:
  TPreparedRows(const ZIvoVodu &shown, const plat::TextMetrics &metrics);
  ~TPreparedRows();
  TPreparedRows(const TPreparedRows &) = delete;
  TPreparedRows &operator=(const TPreparedRows &) = delete;

  ZIvoVodu &Rows() { return *FRows; }

private:
  class Host;
  std::unique_ptr<Host> FHost;
  std::unique_ptr<ZIvoVodu> FRows;
};
