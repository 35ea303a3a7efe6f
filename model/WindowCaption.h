// The caption of a document window: "Torvel" for a document without a name,
// else the name followed by " on Torvel". A modified document's caption
// starts with "* ", the mark gedit and Mousepad put before the name; the
// space keeps it off the name, which is a path beginning with "/" (a bare
// "*/home/..." reads as part of it), so the rest reads as it did.
#pragma once

#include <string>

std::string WindowCaption(const std::string &fileName, bool modified);
