/*
 * Carries a question or report from Ask or Tell through Put to one source of an answer, then
 * corrects the number, logs it and returns it. The sources are tried in a fixed order, and the
 * file reader, the answerer and the dialog all hand back a raw number, so the range check sits
 * once in Put. That check falls back on the question's default, which therefore has to be within
 * the choices already. The installed answerer and the line counters are shared by the whole
 * process.
 */
#include "ui/DialogSeam.h"

#include "model/AskLayout.h"
#include "ui/BoxStacking.h"
#include "ui/MessageFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

// Not owned: whoever installs an answerer keeps it alive until another pointer, or null, has taken
// its place.
TDialogAnswerer *gAnswerer = nullptr;
// Per answers file: how many questions this process has taken from it.
std::map<std::string, std::size_t> gScriptedCount;

// Escaping the backslash itself keeps a typed "\n" (two characters) distinct from a real line
// feed. The bar is a separator only between choices, so "a|b" becomes "a\|b" there and stays as it
// is in a caption or text.
std::string Escape(const std::string &s, bool inChoice) {
  std::string out;
  for (char c : s) {
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\t':
      out += "\\t";
      break;
    case '|':
      out += inChoice ? "\\|" : "|";
      break;
    default:
      out += c;
    }
  }
  return out;
}

bool InRange(const TSeamQuestion &q, int answer) {
  const int n = q.IsReport() ? 1 : static_cast<int>(q.Choices.size());
  return answer >= 1 && answer <= n;
}

// Line `index` (0-based) of the answers file, read afresh each time.
struct ScriptLine {
  bool fileRead = false;
  bool present = false;
  std::string text;
};

// Skips from the start of the file to the wanted line. The two flags let the caller tell an
// unreadable file from one that is still too short. Binary mode may leave a CR at the end, which
// ParseAnswer skips as white space.
ScriptLine ReadScriptLine(const char *path, std::size_t index) {
  ScriptLine r;
  std::ifstream in(path, std::ios::binary);
  if (!in) return r;
  r.fileRead = true;
  std::string line;
  for (std::size_t i = 0; std::getline(in, line); ++i) {
    if (i == index) {
      r.present = true;
      r.text = line;
      break;
    }
  }
  return r;
}

// "2", " 2  # comment" -> 2; anything else -> 0.
int ParseAnswer(const std::string &line) {
  std::istringstream in(line);
  long v = 0;
  if (!(in >> v)) return 0;
  std::string rest;
  // "2x" reads 2 and then "x", so it is refused, while "2 # x" passes. The 0 for a bad line lies
  // outside every question's range, so InRange rejects it.
  if (in >> rest && rest[0] != '#') return 0;
  return (v >= 1 && v <= 1000000) ? static_cast<int>(v) : 0;
}

int FromScript(const char *path, const TSeamQuestion &q, std::string &how) {
  const std::size_t lineNo = gScriptedCount[path]++;
  const ScriptLine line = ReadScriptLine(path, lineNo);
  if (!line.fileRead) {
    how = "default: answers file unreadable";
    return q.DefaultIndex;
  }
  if (!line.present) {
    how = "default: answers ran out";
    return q.DefaultIndex;
  }
  if (q.IsReport()) {
    how = "scripted";
    return 1;
  }
  const int answer = ParseAnswer(line.text);
  if (!InRange(q, answer)) {
    how = "default: bad answer line " + std::to_string(lineNo + 1);
    return q.DefaultIndex;
  }
  how = "scripted";
  return answer;
}

void AppendLog(const TSeamQuestion &q, int answer, const std::string &how) {
  const char *path = std::getenv("TORVEL_QUESTION_LOG");
  if (!path || !*path) return;
  // One write of the whole line in append mode keeps lines of several processes apart.
  const std::string line = TDialogSeam::LogLine(q, answer, how) + "\n";
  // Binary mode writes the line break as a single LF on every platform. A failure to open is only
  // reported, so the answer still reaches the caller.
  if (FILE *f = std::fopen(path, "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  } else {
    std::cerr << "torvel: cannot write the question log " << path << "\n";
  }
}

QString BoxTitle(const TSeamQuestion &q) {
  if (!q.Caption.empty()) return QString::fromStdString(q.Caption);
  return QApplication::applicationName().isEmpty() ? QStringLiteral("Torvel")
                                                   : QApplication::applicationName();
}

// A standard message box with one button per choice ("OK" for a report),
// over the window that is active (TBoxStacking).
int ShowMessageBox(const TSeamQuestion &q) {
  QMessageBox box;
  // Declared after the box, so it is destroyed before the box it was given.
  const TBoxStacking stacking(box);
  box.setWindowTitle(BoxTitle(q));
  box.setText(QString::fromStdString(q.Text).replace("\r\n", "\n"));
  if (q.IsReport()) {
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return 1;
  }
  std::vector<QAbstractButton *> buttons;
  for (const std::string &choice : q.Choices)
    buttons.push_back(box.addButton(QString::fromStdString(choice), QMessageBox::AcceptRole));
  // DefaultIndex is 1-based and the vector 0-based; an index outside the choices would read past
  // the buttons.
  box.setDefaultButton(static_cast<QPushButton *>(buttons[q.DefaultIndex - 1]));
  box.exec();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i) + 1;
  return q.DefaultIndex;
}

} // namespace

int TDialogSeam::Ask(const std::string &text, const std::vector<std::string> &choices,
                     int defaultIndex, const std::string &caption, const Presenter &present) {
  const int n = static_cast<int>(choices.size());
  return Put(TSeamQuestion{caption, text, choices, AskDefaultIndex(defaultIndex, n)}, present);
}

void TDialogSeam::Tell(const std::string &text, const std::string &caption,
                       const Presenter &present) {
  Put(TSeamQuestion{caption, text, {}, 1}, present);
}

int TDialogSeam::Put(const TSeamQuestion &q, const Presenter &present) {
  std::string how;
  int answer;
  if (gAnswerer) {
    answer = gAnswerer->Answer(q);
    how = "answerer";
  } else if (const char *script = std::getenv("TORVEL_ANSWERS"); script && *script) {
    answer = FromScript(script, q, how);
  } else {
    // Only the box sees the lines cut to fit the screen: answerers and the
    // log get the text as it was asked.
    TSeamQuestion shown = q;
    shown.Text = FitMessageText(q.Text, QFontMetrics(QApplication::font()), MessageWidthLimit());
    answer = present ? present(shown) : ShowMessageBox(shown);
    how = "user";
  }
  // Applies to every source, the presenter included. With three choices and default 2, an answer
  // of 5 becomes 2 and is logged as a bad answer. The log is written afterwards, so it shows the
  // number the caller receives.
  if (q.IsReport()) {
    answer = 1;
  } else if (!InRange(q, answer)) {
    answer = q.DefaultIndex;
    how = "default: bad answer";
  }
  AppendLog(q, answer, how);
  return answer;
}

void TDialogSeam::ReportException(const std::string &what) {
  // Written and flushed first, because the report below may wait for the user.
  std::cerr << "torvel: " << what << std::endl;
  Tell(what, "Torvel");
}

TDialogAnswerer *TDialogSeam::SetAnswerer(TDialogAnswerer *answerer) {
  TDialogAnswerer *previous = gAnswerer;
  gAnswerer = answerer;
  return previous;
}

std::string TDialogSeam::LogLine(const TSeamQuestion &q, int answer, const std::string &how) {
  std::string choices;
  // The choices "A|B" and "C" give "A\|B|C": an unescaped bar always separates two choices.
  for (std::size_t i = 0; i < q.Choices.size(); ++i) {
    if (i) choices += '|';
    choices += Escape(q.Choices[i], true);
  }
  std::string line = q.IsReport() ? "tell" : "ask";
  line += '\t' + Escape(q.Caption, false) + '\t' + Escape(q.Text, false) + '\t' + choices;
  line += "\tdefault=" + std::to_string(q.DefaultIndex) + "\tanswer=" + std::to_string(answer);
  line += '\t' + how;
  return line;
}

// Reports are recorded and use up an answer too, since Put calls this for them as well. A number
// out of range is passed on as it is, for Put to replace.
int TScriptedAnswers::Answer(const TSeamQuestion &question) {
  FAsked.push_back(question);
  if (FNext >= FAnswers.size()) return question.DefaultIndex;
  return FAnswers[FNext++];
}
