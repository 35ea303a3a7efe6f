#include "docwin/PrintDocument.h"

#include "docwin/CoreServices.h"
#include "docwin/TMain.h"
#include "editor/SonEdit.h"
#include "model/DocCodec.h"
#include "model/PrintLayout.h"
#include "plat/CodePage.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"
#include "plat/qt/QtSurface.h"
#include "plat/qt/QtTextMetrics.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

constexpr int kPrintPoints = 10;

// Writes printed lines one below the other, starting a new page when the
// page is full; remembers a failure of the device.
class TPageWriter {
public:
  TPageWriter(QPrinter &printer, const ZIvoVodu &edit) : FPrinter(printer) {
    FFont = edit.Painter().CanvasFont();
    FFont.height = kPrintPoints * printer.resolution() / 72;
    FFont.fixedPitch = true;
    FMetrics = std::make_unique<plat::QtTextMetrics>(plat::MakeQFont(FFont));
    FOpen = FPainter.begin(&printer);
    if (!FOpen) return;
    FSurface = std::make_unique<plat::QtSurface>(FPainter);
    FSurface->SetFont(FFont);
    FSurface->SetTextColor(clBlack);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    FWidth = page.width();
    FHeight = page.height();
    FPitch = std::max(1, FMetrics->CharHeight());
  }

  bool Opened() const { return FOpen; }
  bool Failed() const { return !FOpen || FFailed; }

  // One line of the document, wrapped at the page's width.
  void Line(std::string_view line) {
    WrapPrintLine(
        line, FWidth, [this](std::string_view ch) { return FMetrics->TextWidth(ch); },
        [this](std::string_view piece) { Piece(piece); });
  }

  bool Close() {
    if (FOpen && !FPainter.end()) FFailed = true;
    return !Failed() && FPrinter.printerState() != QPrinter::Error;
  }

private:
  void Piece(std::string_view piece) {
    if (FFailed) return;
    if (FY + FPitch > FHeight && FY > 0) {
      if (!FPrinter.newPage()) {
        FFailed = true;
        return;
      }
      FY = 0;
    }
    if (!piece.empty()) FSurface->TextOutTransparent(0, FY, piece);
    FY += FPitch;
  }

  QPrinter &FPrinter;
  QPainter FPainter;
  plat::FontSpec FFont;
  std::unique_ptr<plat::QtTextMetrics> FMetrics;
  std::unique_ptr<plat::QtSurface> FSurface;
  bool FOpen = false;
  bool FFailed = false;
  int FWidth = 0, FHeight = 0, FPitch = 1, FY = 0;
};

} // namespace

bool PrintText(QPrinter &printer, const ZIvoVodu &edit, const std::string &fileNameSjis) {
  TPageWriter writer(printer, edit);
  if (!writer.Opened()) return false;
  writer.Line(PrintHeading(fileNameSjis));
  TPrintLineSplitter splitter([&writer](std::string_view line) { writer.Line(line); });
  const TSonStrings &rows = edit.Lines();
  for (int r = 0; r < rows.Count() && !splitter.Ended() && !writer.Failed(); ++r)
    splitter.Feed(rows.Row(r));
  splitter.Finish();
  return writer.Close();
}

void PrintCommand(TMain &main) {
  QPrinter printer(QPrinter::HighResolution);
  // The dialog proposes "<document name>.pdf" for printing to a file: the
  // name only (a whole path would be taken as relative to the home folder).
  printer.setDocName(plat::Utf8ToQString(NamePart(main.Document().FileName())));
  QPrintDialog dialog(&printer, &main);
  if (main.Core().ShowModalFor(&dialog, &main) != QDialog::Accepted) return;
  const std::string name = main.Document().FileName().empty()
                               ? std::string()
                               : plat::Utf8ToSjis(main.Document().FileName()).text;
  if (!PrintText(printer, main.Edit(), name)) main.Core().Tell("印刷エラー");
}
