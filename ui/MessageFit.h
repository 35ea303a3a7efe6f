// A message box's text made to fit the screen: its lines cut (the rule of
// model/MessageWrap) to a width measured in the box's font, so that a long
// path never makes the box wider than the screen.
#pragma once

#include <QFontMetrics>
#include <QString>

#include <string>

// The widest of the lines of `text` (separated by "\n") in `fm`.
int WidestLine(const QFontMetrics &fm, const QString &text);

// The width a message's lines may take: most of the primary screen's width,
// leaving room for the box's frame, margins and icon.
int MessageWidthLimit();

// `text` (UTF-8) with its lines cut so that none is wider than `limitPx` in
// `fm`; a text that fits stays as it is.
std::string FitMessageText(const std::string &text, const QFontMetrics &fm, int limitPx);
