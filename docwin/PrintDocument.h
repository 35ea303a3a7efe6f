// Printing a document (印刷(&P)..): the system's print dialog, then the
// document's lines on the chosen printer, or in a PDF file with "Print to
// file"; and its preview (印刷プレビュー(&V)..), the same pages on the screen,
// from where they can be printed. The first line is "<file name>" or empty;
// every line of the text follows with one leading space (model/PrintLayout).
// Lines wider than the page go on in the next printed line instead of being
// cut at the margin. With the setting PrintBanner each page has a header or
// a footer: the file name, "page / pages" and the date. The lines are
// streamed to the printer row by row: a long document is never laid out
// whole first (the pages are counted in a pass of their own).
#pragma once

#include "model/PrintLayout.h"
#include "model/TemplateExpand.h"

#include <functional>
#include <string>

class QPrinter;
class TMain;
class ZIvoVodu;
struct TTvlCnf;

// How the pages look beyond the text.
struct TPrintOptions {
  TPrintBanner banner = TPrintBanner::None;
  std::string dateSjis; // the date the header or footer shows
};

// The clock that dates printed pages: the local clock; tests set their own.
extern std::function<TemplateClock()> PrintClock;
// The options of the settings, dated by PrintClock.
TPrintOptions PrintOptionsOf(const TTvlCnf &settings);

// Prints the editor's text on `printer` in the editor's font family, headed
// by `fileNameSjis` (empty for an untitled document). False when the printer
// could not be opened or failed while printing.
bool PrintText(QPrinter &printer, const ZIvoVodu &edit, const std::string &fileNameSjis,
               const TPrintOptions &options = {});

// The command: the print dialog over `main` (through ShowModalFor), then
// PrintText; an output error is told as "印刷エラー".
void PrintCommand(TMain &main);
// The preview over `main` (through ShowModalFor): the pages as PrintText
// lays them out, printed from there through the print dialog; an output
// error is told as "印刷エラー" once the preview has closed.
void PreviewCommand(TMain &main);
