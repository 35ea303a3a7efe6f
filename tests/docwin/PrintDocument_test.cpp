#include "docwin/PrintDocument.h"
#include "tests/support/TempFiles.h"

#include "FakeCore.h"
#include "conf/TvlCnf.h"
#include "docwin/MainMenus.h"
#include "plat/CodePage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cstdio>
#include <sstream>

namespace {

// Literals here are UTF-8, while the editor and the heading take Shift-JIS bytes.
std::string Sjis(const std::string &utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

// The text of a PDF file as pdftotext reads it back (UTF-8, one text line
// per printed line, pages separated by form feeds).
std::string CommandOutput(const std::string &command) {
  std::string out;
  if (FILE *p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    // Appends by byte count, so form feeds and zero bytes come through unchanged. If the command
    // prints nothing, the result is simply empty.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
      out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// Pages `first` to `last` (0: to the end).
std::string PdfText(const std::string &pdf, int first = 1, int last = 0) {
  // The defaults give `pdftotext -enc UTF-8 -layout -f 1 'out.pdf' -`, where the last dash sends
  // the text to standard output. The path stands in single quotes, so it must not contain one
  // itself.
  return CommandOutput("pdftotext -enc UTF-8 -layout -f " + std::to_string(first) +
                       (last > 0 ? " -l " + std::to_string(last) : std::string()) + " '" + pdf +
                       "' -");
}

int PdfPages(const std::string &pdf) {
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  // For a line such as "Pages:   12" the number is read from 6 characters on, just past the colon,
  // and stoi skips the blanks. Without that label the count is 0.
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

std::vector<std::string> PdfLines(const std::string &pdf) {
  std::vector<std::string> lines;
  std::istringstream in(PdfText(pdf));
  for (std::string line; std::getline(in, line);) {
    // A form feed closes each page, so it turns up in front of the next page's first line, or
    // alone at the very end. Removing it lets lines compare equal on any page; the one left at the
    // end becomes an empty line and goes with the trailing blanks below. Blank lines inside the
    // text stay.
    if (!line.empty() && line.front() == '\f') line.erase(0, 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

class PrintTest : public ::testing::Test {
protected:
  void SetUp() override { Main = Core.NewWindow(); }

  // Prints the window's text to a PDF file and gives its path.
  std::string PrintToPdf(const std::string &headingSjis = "", const TPrintOptions &options = {}) {
    const std::string pdf = Dir.File("out.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    EXPECT_TRUE(PrintText(printer, Main->Edit(), headingSjis, options));
    return pdf;
  }

  TempDir Dir;
  FakeCore Core;
  TMain *Main = nullptr;
};

TEST_F(PrintTest, JapaneseComesBackAsTheSameCharacters) {
  // Kanji that some CJK fonts map to Kangxi radicals when text is extracted.
  const std::string line = "言語の長い金曜日、カタカナとｶﾀｶﾅ。";
  Main->Edit().SetText(Sjis(line + "\r\nabc"));
  const auto lines = PdfLines(PrintToPdf(Sjis("/tmp/メモ.txt")));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "</tmp/メモ.txt>");
  EXPECT_NE(lines[1].find(line), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("abc"), std::string::npos);
}

// The top of the first word `word` on the first page, in points.
double WordTop(const std::string &pdf, const std::string &word) {
  // With -bbox each word comes as an element whose yMin attribute stands before its text. The
  // search therefore finds the text first and then goes back to the nearest yMin, whose number
  // starts 6 characters on. Larger values lie lower on the page; -1 means the word was not found.
  const std::string out = CommandOutput("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
  const std::size_t at = out.find(">" + word + "<");
  if (at == std::string::npos) return -1;
  const std::size_t y = out.rfind("yMin=\"", at);
  return std::stod(out.substr(y + 6));
}

TEST_F(PrintTest, UntitledStartsWithAnEmptyLineAndIndentsEveryLine) {
  Main->Edit().SetText("first\r\n\r\nthird");
  const std::string untitled = PrintToPdf();
  // pdftotext leaves out the blank top line: the text stands where it
  // stands below a heading.
  const double top = WordTop(untitled, "first");
  const double third = WordTop(untitled, "third");
  // The next print overwrites out.pdf, which is why both positions were taken first.
  const std::string titled = Dir.File("titled.pdf");
  std::rename(PrintToPdf("head").c_str(), titled.c_str());
  EXPECT_GT(top, WordTop(titled, "<head>"));
  EXPECT_DOUBLE_EQ(top, WordTop(titled, "first"));
  EXPECT_GT(third, top);
  const auto lines = PdfLines(titled);
  ASSERT_EQ(lines.size(), 4u);
  // The leading space of each line comes back as the indent of its text.
  EXPECT_EQ(lines[0].find("<head>"), 0u);
  EXPECT_GT(lines[1].find("first"), 0u);
  EXPECT_NE(lines[1].find("first"), std::string::npos);
  EXPECT_EQ(lines[2], "");
  EXPECT_NE(lines[3].find("third"), std::string::npos);
}

TEST_F(PrintTest, LongLinesWrapInsteadOfBeingCut) {
  std::string digits;
  // The numbers 1000 to 1039 make 160 digits without a space, so there is no word end to wrap at,
  // and a lost or repeated piece would show in the joined text.
  for (int i = 0; i < 40; ++i)
    digits += std::to_string(1000 + i);
  Main->Edit().SetWordWrap(false);
  Main->Edit().SetText(digits);
  const auto lines = PdfLines(PrintToPdf("h"));
  std::string joined;
  // Row 0 is the heading. The other rows lose their indent and are joined again; for a blank row
  // the search gives npos and erase clears it whole.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string l = lines[i];
    l.erase(0, l.find_first_not_of(' '));
    joined += l;
  }
  EXPECT_GT(lines.size(), 2u) << "160 digits do not fit on one printed line";
  EXPECT_EQ(joined, digits);
}

TEST_F(PrintTest, NulPairsAreDroppedAndALoneNulEndsTheText) {
  // The length is explicit because a C string would end at the first zero byte: 17 characters are
  // written, and the literal's closing zero makes 18. The pair after "ab" vanishes, giving "abcd",
  // while the single one after "ef" cuts off "gh" and the line "ij" too.
  Main->Edit().SetText(std::string("ab\0\0cd\r\nef\0gh\r\nij", 18));
  const auto lines = PdfLines(PrintToPdf("h"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("abcd"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("ef"), std::string::npos);
  EXPECT_EQ(lines[2].find("gh"), std::string::npos);
}

TEST_F(PrintTest, EmptyDocumentPrintsOnlyTheHeading) {
  const auto lines = PdfLines(PrintToPdf(Sjis("a.txt")));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "<a.txt>");
}

TEST_F(PrintTest, ManyLinesGoOnNewPages) {
  std::string text;
  for (int i = 1; i <= 300; ++i)
    text += "line " + std::to_string(i) + "\r\n";
  Main->Edit().SetText(text);
  const std::string out = PdfText(PrintToPdf());
  EXPECT_GT(std::count(out.begin(), out.end(), '\f'), 1);
  EXPECT_NE(out.find("line 1\n"), std::string::npos);
  EXPECT_NE(out.find("line 300\n"), std::string::npos);
}

// The lines of page `page` that hold text, without the layout's indent.
std::vector<std::string> PageLines(const std::string &pdf, int page) {
  std::vector<std::string> lines;
  std::istringstream in(PdfText(pdf, page, page));
  for (std::string line; std::getline(in, line);) {
    line.erase(0, line.find_first_not_of(" \f"));
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// Pages long enough for several pages, with a header or a footer: each page
// names the file, its number of all and the date, and no line of the text
// is lost or printed twice at a page's end.
TEST_F(PrintTest, AHeaderOrFooterOnEveryPageNamesTheFileThePageOfAllAndTheDate) {
  Main->Edit().SetText(NumberedLines(150));
  for (TPrintBanner banner : {TPrintBanner::Header, TPrintBanner::Footer}) {
    SCOPED_TRACE(banner == TPrintBanner::Header ? "header" : "footer");
    const std::string pdf = PrintToPdf(Sjis("/tmp/メモ.txt"), {banner, "2024/02/03"});
    const int pages = PdfPages(pdf);
    ASSERT_GE(pages, 2);
    std::string body;
    for (int page = 1; page <= pages; ++page) {
      std::vector<std::string> lines = PageLines(pdf, page);
      ASSERT_GE(lines.size(), 2u) << page;
      const std::string bannerLine = banner == TPrintBanner::Header ? lines.front() : lines.back();
      EXPECT_EQ(bannerLine.find("/tmp/メモ.txt"), 0u) << bannerLine;
      EXPECT_NE(bannerLine.find(std::to_string(page) + " / " + std::to_string(pages)),
                std::string::npos)
          << bannerLine;
      EXPECT_NE(bannerLine.find("2024/02/03"), std::string::npos) << bannerLine;
      if (banner == TPrintBanner::Header)
        lines.erase(lines.begin());
      else
        lines.pop_back();
      for (const std::string &line : lines)
        body += line + "\n";
    }
    EXPECT_EQ(
        body, "</tmp/メモ.txt>\n" + [] {
          std::string all;
          for (int i = 1; i <= 150; ++i)
            all += "line " + std::to_string(i) + "\n";
          return all;
        }());
  }
}

// The header takes its line and a blank one from every page: the text
// begins lower, and a page holds two lines fewer.
TEST_F(PrintTest, AHeaderMovesTheTextDownAndAPageHoldsTwoLinesFewer) {
  Main->Edit().SetText(NumberedLines(150));
  const std::string plain = Dir.File("plain.pdf");
  std::rename(PrintToPdf("h").c_str(), plain.c_str());
  const std::string headed = PrintToPdf("h", {TPrintBanner::Header, "2024/02/03"});
  EXPECT_GT(WordTop(headed, "line"), WordTop(plain, "line"));
  EXPECT_EQ(PageLines(headed, 1).size() - 1, PageLines(plain, 1).size() - 2);
}

TEST_F(PrintTest, PrintOptionsFollowTheSettingAndTheClock) {
  const auto saved = PrintClock;
  PrintClock = [] { return TemplateClock{2024, 2, 3, 9, 5}; };
  TTvlCnf cnf = DefaultTvlCnf("");
  EXPECT_EQ(PrintOptionsOf(cnf).banner, TPrintBanner::None);
  cnf.PrintBanner = 2;
  const TPrintOptions options = PrintOptionsOf(cnf);
  PrintClock = saved;
  EXPECT_EQ(options.banner, TPrintBanner::Footer);
  EXPECT_EQ(options.dateSjis, "2024/02/03");
}

// The preview lays out the pages as printing does, with the header of the
// settings, dated by the clock.
TEST_F(PrintTest, ThePreviewShowsThePagesAsPrinted) {
  const auto saved = PrintClock;
  PrintClock = [] { return TemplateClock{2024, 2, 3, 9, 5}; };
  Core.Settings.PrintBanner = 1;
  const std::string pdf = Dir.File("preview.pdf");
  Main->Edit().SetText("hello");
  bool sawPreview = false;
  Core.OnModal = [&](QDialog *form, TMain *owner) {
    EXPECT_EQ(owner, Main);
    auto *preview = qobject_cast<QPrintPreviewDialog *>(form);
    sawPreview = preview != nullptr;
    if (!preview) return int(QDialog::Rejected);
    EXPECT_EQ(preview->windowTitle(), QString::fromUtf8("印刷プレビュー"));
    // What the preview paints, painted into a file instead.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    emit preview->paintRequested(&printer);
    return int(QDialog::Rejected);
  };
  Main->Menus().Action(QString::fromUtf8("印刷プレビュー(&V).."))->trigger();
  PrintClock = saved;
  EXPECT_TRUE(sawPreview);
  const std::vector<std::string> lines = PageLines(pdf, 1);
  ASSERT_EQ(lines.size(), 2u); // the header and the text, the heading empty
  EXPECT_NE(lines[0].find("1 / 1"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("2024/02/03"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "hello");
  EXPECT_TRUE(Core.Told.empty());
}

TEST_F(PrintTest, CommandPrintsWhatTheDialogChose) {
  const std::string pdf = Dir.File("chosen.pdf");
  Main->Document().ChangeFileName("/tmp/doc.txt");
  Main->Edit().SetText("hello");
  Core.OnModal = [&](QDialog *form, TMain *owner) {
    EXPECT_EQ(owner, Main);
    auto *dialog = qobject_cast<QPrintDialog *>(form);
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return int(QDialog::Rejected);
    EXPECT_EQ(dialog->printer()->docName(), "doc.txt");
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
    return int(QDialog::Accepted);
  };
  Main->Menus().Action(QString::fromUtf8("印刷(&P).."))->trigger();
  const auto lines = PdfLines(pdf);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "</tmp/doc.txt>");
  EXPECT_TRUE(Core.Told.empty());
}

TEST_F(PrintTest, CancelledDialogPrintsNothing) {
  Core.OnModal = [](QDialog *, TMain *) { return int(QDialog::Rejected); };
  PrintCommand(*Main);
  EXPECT_TRUE(Core.Told.empty());
}

TEST_F(PrintTest, OutputErrorIsTold) {
  Core.OnModal = [](QDialog *form, TMain *) {
    auto *dialog = static_cast<QPrintDialog *>(form);
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the output cannot be opened, and the user must get exactly one
    // message.
    dialog->printer()->setOutputFileName("/nonexistent-folder/out.pdf");
    return int(QDialog::Accepted);
  };
  Main->Edit().SetText("x");
  PrintCommand(*Main);
  EXPECT_EQ(Core.Told, (std::vector<std::string>{"印刷エラー"}));
}

} // namespace

namespace {

TEST_F(PrintTest, OneTenMegabyteLinePrintsWhole) {
  std::string line(10 * 1024 * 1024, 'x');
  // Both markers overwrite characters in place, so the line keeps its length of 10,485,760.
  line.replace(0, 5, "START");
  line.replace(line.size() - 3, 3, "END");
  Main->Edit().SetText(line);
  const std::string pdf = PrintToPdf("h");
  // Reading all of its pages back takes long: the first and the last.
  const int pages = PdfPages(pdf);
  EXPECT_GT(pages, 1000);
  const std::string first = PdfText(pdf, 1, 1);
  // The blank before START is the indent of the first row. Below, the x's before END show that the
  // tail still hangs on the body.
  EXPECT_NE(first.find(" START"), std::string::npos);
  const std::string last = PdfText(pdf, pages, pages);
  EXPECT_NE(last.find("xxEND"), std::string::npos);
}

} // namespace
