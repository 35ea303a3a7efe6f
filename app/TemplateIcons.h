// The pictures of the template panel: tool buttons 0 to 4 (new template, new
// group, up, down, delete), 5 a collapsed group, 6 an expanded group, 7 a
// template. They are icons of the program's own set (docwin/IconSet.h), the
// same on every desktop.
#pragma once

#include <QIcon>

enum TemplatePicture {
  tpNewTemplate = 0,
  tpNewGroup = 1,
  tpUp = 2,
  tpDown = 3,
  tpDelete = 4,
  tpGroupClosed = 5,
  tpGroupOpen = 6,
  tpTemplate = 7,
};

QIcon TemplatePictureIcon(TemplatePicture picture);
