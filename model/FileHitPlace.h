// Where a hit of the search in files is in a document: opening the file at
// the hit selects it in the document's editor.
#pragma once

#include <string_view>

class ZIvoVodu;
struct TFileHit;

// Selects `hit` in `edit`, which holds the file's text: the hit's bytes in
// its logical line, or the whole line when `wholeLine` (a document shown
// with bytes other than the ones searched, JIS). A document edited since
// the search gets the same place, kept within the line and the text; a line
// beyond the end selects nothing and puts the caret at the text's end. The
// caret stands at the end of the selection, brought into view centred.
void SelectFileHit(ZIvoVodu &edit, const TFileHit &hit, bool wholeLine = false);
