// The caption of a document window: "Torvel" for a document without a name,
// else the name followed by " on Torvel". A modified document's caption
// starts with "*", the mark gedit, Mousepad and Qt's own modified-window
// caption put before the name, so the rest still reads as it did.
#pragma once

#include <string>

std::string WindowCaption(const std::string &fileName, bool modified);
