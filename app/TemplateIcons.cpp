#include "app/TemplateIcons.h"

#include "docwin/IconSet.h"

#include <QGuiApplication>

namespace {

// The set's icon of each picture, in the order of TemplatePicture.
const char *const IconNames[] = {"new",    "folder-new", "go-up", "go-down",
                                 "delete", "folder",     "open",  "text"};

} // namespace

QIcon TemplatePictureIcon(TemplatePicture picture) {
  // Made once: a tree of thousands of nodes asks for them again and again.
  static QIcon found[tpTemplate + 1];
  QIcon &icon = found[picture];
  if (icon.isNull())
    icon =
        OwnIcon(QString::fromLatin1(IconNames[picture]), IsDarkPalette(QGuiApplication::palette()));
  return icon;
}
