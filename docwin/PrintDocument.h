// Printing a document (印刷(&P)..): the system's print dialog, then the
// document's lines on the chosen printer, or in a PDF file with "Print to
// file". The first line is "<file name>" or empty; every line of the text
// follows with one leading space (model/PrintLayout). Lines wider than the
// page go on in the next printed line instead of being cut at the margin.
// The lines are streamed to the printer row by row: a long document is never
// laid out whole first.
#pragma once

#include <string>

class QPrinter;
class TMain;
class ZIvoVodu;

// Prints the editor's text on `printer` in the editor's font family, headed
// by `fileNameSjis` (empty for an untitled document). False when the printer
// could not be opened or failed while printing.
bool PrintText(QPrinter &printer, const ZIvoVodu &edit, const std::string &fileNameSjis);

// The command: the print dialog over `main` (through ShowModalFor), then
// PrintText; an output error is told as "印刷エラー".
void PrintCommand(TMain &main);
