// Qt's own file dialog sizes its size, type and date columns for English
// texts ("128.88 GB", "mp3Folder"); the Japanese ones ("3 バイト",
// "平文テキストドキュメント") come out cut ("3···ト", "平···"). This widens
// each of those columns to the texts it shows, in the dialog's language and
// font, whenever a folder's entries arrive, and the dialog with them, so that
// the name column keeps its room. A column is never made narrower.
#pragma once

class QFileDialog;

// For a dialog with Qt's own widgets (QFileDialog::DontUseNativeDialog);
// does nothing to a native one.
void FitFileDialogColumns(QFileDialog &dialog);
