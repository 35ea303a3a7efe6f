#include "docwin/PrintDocument.h"

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "docwin/TMain.h"
#include "editor/SonEdit.h"
#include "model/DocCodec.h"
#include "plat/CodePage.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"
#include "plat/qt/QtSurface.h"
#include "plat/qt/QtTextMetrics.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

std::function<TemplateClock()> PrintClock = LocalTemplateClock;

namespace {

constexpr int kPrintPoints = 10;

// The widths of characters on the page, each measured once: a document of
// millions of characters uses a few hundred different ones.
class TCharWidths {
public:
  explicit TCharWidths(const plat::TextMetrics &metrics) : FMetrics(metrics) { FSingle.fill(-1); }
  double operator()(std::string_view ch) {
    if (ch.size() == 1) {
      double &w = FSingle[static_cast<unsigned char>(ch[0])];
      if (w < 0) w = FMetrics.TextWidth(ch);
      return w;
    }
    const unsigned key = ch.size() == 2 ? (static_cast<unsigned char>(ch[0]) << 8) |
                                              static_cast<unsigned char>(ch[1])
                                        : 0;
    if (key == 0) return FMetrics.TextWidth(ch);
    auto [at, fresh] = FDouble.try_emplace(key, 0.0);
    if (fresh) at->second = FMetrics.TextWidth(ch);
    return at->second;
  }

private:
  const plat::TextMetrics &FMetrics;
  std::array<double, 256> FSingle{};
  std::unordered_map<unsigned, double> FDouble;
};

// Writes printed lines one below the other, starting a new page when the
// page's lines for the text are full, with the header or footer on each
// page; remembers a failure of the device.
class TPageWriter {
public:
  TPageWriter(QPrinter &printer, const ZIvoVodu &edit) : FPrinter(printer) {
    FFont = edit.Painter().CanvasFont();
    FFont.height = kPrintPoints * printer.resolution() / 72;
    FFont.fixedPitch = true;
    FFont.cells = false; // paper takes the font's own advances
    FMetrics = std::make_unique<plat::QtTextMetrics>(plat::MakeQFont(FFont));
    FWidths = std::make_unique<TCharWidths>(*FMetrics);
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
  double Width() const { return FWidth; }
  int PageLines() const { return FHeight / FPitch; }
  TCharWidths &Widths() { return *FWidths; }

  // The lines of every page, and what its header or footer says.
  void SetPages(const TPageLines &lines, int pages, const std::string &nameSjis,
                const std::string &dateSjis) {
    FLines = lines;
    FPages = pages;
    FName = nameSjis;
    FDate = dateSjis;
  }

  // One printed line (already wrapped to the page); false after a failure.
  bool Line(std::string_view piece) {
    if (FFailed) return false;
    if ((FPage == 0 || FLine == FLines.body) && !StartPage()) return false;
    if (!piece.empty()) FSurface->TextOutTransparent(0, (FLines.bodyTop + FLine) * FPitch, piece);
    ++FLine;
    return true;
  }

  bool Close() {
    if (FOpen && FPage == 0) StartPage(); // an empty page still has its banner
    if (FOpen && !FPainter.end()) FFailed = true;
    return !Failed() && FPrinter.printerState() != QPrinter::Error;
  }

private:
  bool StartPage() {
    if (FPage > 0 && !FPrinter.newPage()) {
      FFailed = true;
      return false;
    }
    ++FPage;
    FLine = 0;
    if (FLines.banner >= 0) Banner();
    return true;
  }

  // The file name at the left (cut in its middle where it would reach the
  // page number), the page in the middle, the date at the right.
  void Banner() {
    const TBannerText text = BannerTextOf(FName, FPage, FPages, FDate);
    const int y = FLines.banner * FPitch;
    auto width = [this](std::string_view s) { return FMetrics->TextWidth(s); };
    const int middle = static_cast<int>(std::lround((FWidth - width(text.middle)) / 2));
    const double gap = width("  ");
    const std::string left = ElideMiddle(text.left, middle - gap, *FWidths);
    FSurface->TextOutTransparent(0, y, left);
    FSurface->TextOutTransparent(middle, y, text.middle);
    FSurface->TextOutTransparent(static_cast<int>(FWidth - width(text.right)), y, text.right);
  }

  QPrinter &FPrinter;
  QPainter FPainter;
  plat::FontSpec FFont;
  std::unique_ptr<plat::QtTextMetrics> FMetrics;
  std::unique_ptr<TCharWidths> FWidths;
  std::unique_ptr<plat::QtSurface> FSurface;
  bool FOpen = false;
  bool FFailed = false;
  int FWidth = 0, FHeight = 0, FPitch = 1;
  TPageLines FLines;
  int FPages = 1, FPage = 0, FLine = 0;
  std::string FName, FDate;
};

std::string SjisFileName(const TMain &main) {
  const std::string &name = main.Document().FileName();
  return name.empty() ? std::string() : plat::Utf8ToSjis(name).text;
}

// The dialogs propose "<document name>.pdf" for printing to a file: the
// name only (a whole path would be taken as relative to the home folder).
void NamePrinterAfter(QPrinter &printer, const TMain &main) {
  printer.setDocName(plat::Utf8ToQString(NamePart(main.Document().FileName())));
}

} // namespace

TPrintOptions PrintOptionsOf(const TTvlCnf &settings) {
  TPrintOptions options;
  options.banner = PrintBannerOf(settings.PrintBanner);
  if (options.banner != TPrintBanner::None) {
    const TemplateClock now = PrintClock();
    options.dateSjis = PrintDateText(now.Year, now.Month, now.Day);
  }
  return options;
}

bool PrintText(QPrinter &printer, const ZIvoVodu &edit, const std::string &fileNameSjis,
               const TPrintOptions &options) {
  TPageWriter writer(printer, edit);
  if (!writer.Opened()) return false;
  const TPageLines lines = PageLinesOf(writer.PageLines(), options.banner);
  const std::string heading = PrintHeading(fileNameSjis);
  int pages = 1;
  // "page / pages" needs the count before the first page: the lines are
  // laid out once without printing.
  if (lines.banner >= 0) {
    std::int64_t count = 0;
    ForEachPrintedLine(edit.Lines(), heading, writer.Width(), writer.Widths(),
                       [&count](std::string_view) {
                         ++count;
                         return true;
                       });
    pages = PrintPageCount(count, lines.body);
  }
  writer.SetPages(lines, pages, fileNameSjis, options.dateSjis);
  ForEachPrintedLine(edit.Lines(), heading, writer.Width(), writer.Widths(),
                     [&writer](std::string_view line) { return writer.Line(line); });
  return writer.Close();
}

void PrintCommand(TMain &main) {
  QPrinter printer(QPrinter::HighResolution);
  NamePrinterAfter(printer, main);
  QPrintDialog dialog(&printer, &main);
  if (main.Core().ShowModalFor(&dialog, &main) != QDialog::Accepted) return;
  if (!PrintText(printer, main.Edit(), SjisFileName(main), PrintOptionsOf(main.Core().Cnf())))
    main.Core().Tell("印刷エラー");
}

void PreviewCommand(TMain &main) {
  QPrinter printer(QPrinter::HighResolution);
  NamePrinterAfter(printer, main);
  QPrintPreviewDialog dialog(&printer, &main);
  dialog.setWindowTitle(plat::Utf8ToQString("印刷プレビュー"));
  const std::string name = SjisFileName(main);
  const TPrintOptions options = PrintOptionsOf(main.Core().Cnf());
  bool failed = false;
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *to) {
    if (!PrintText(*to, main.Edit(), name, options)) failed = true;
  });
  main.Core().ShowModalFor(&dialog, &main);
  if (failed) main.Core().Tell("印刷エラー");
}
