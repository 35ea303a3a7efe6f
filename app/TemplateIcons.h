// The pictures of the template panel: tool buttons 0 to 4 (new template, new
// group, up, down, delete), 5 a collapsed group, 6 an expanded group, 7 a
// template. Each comes from the desktop's icon theme when the theme has it,
// else it is drawn here.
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
// The drawn picture alone, whatever the theme holds.
QIcon DrawnTemplatePicture(TemplatePicture picture);
