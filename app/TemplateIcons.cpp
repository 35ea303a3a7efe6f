#include "app/TemplateIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const char *const ThemeNames[] = {"document-new", "folder-new", "go-up",       "go-down",
                                  "edit-delete",  "folder",     "folder-open", "text-x-generic"};

void DrawFolder(QPainter &p, bool open) {
  p.setPen(QColor(0x80, 0x60, 0x10));
  p.setBrush(QColor(0xF0, 0xC8, 0x50));
  p.drawRect(1, 4, 13, 9);
  p.drawRect(1, 3, 5, 1);
  if (open) {
    p.setBrush(QColor(0xFA, 0xE0, 0x90));
    QPolygon flap({{3, 7}, {15, 7}, {13, 13}, {1, 13}});
    p.drawPolygon(flap);
  }
}

void DrawPage(QPainter &p) {
  p.setPen(QColor(0x50, 0x50, 0x50));
  p.setBrush(Qt::white);
  p.drawRect(3, 1, 10, 13);
  p.setPen(QColor(0x70, 0x90, 0xC0));
  for (int y = 4; y <= 11; y += 2)
    p.drawLine(5, y, 11, y);
}

void DrawArrow(QPainter &p, bool up) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x60, 0xC0));
  QPolygon head = up ? QPolygon({{8, 2}, {14, 9}, {2, 9}}) : QPolygon({{8, 14}, {14, 7}, {2, 7}});
  p.drawPolygon(head);
  p.drawRect(6, up ? 9 : 2, 4, 5);
}

void DrawCross(QPainter &p) {
  p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2.5));
  p.drawLine(4, 4, 12, 12);
  p.drawLine(12, 4, 4, 12);
}

void DrawStar(QPainter &p) {
  p.setPen(QPen(QColor(0xE0, 0x90, 0x00), 1.5));
  p.drawLine(12, 0, 12, 6);
  p.drawLine(9, 3, 15, 3);
}

} // namespace

QIcon DrawnTemplatePicture(TemplatePicture picture) {
  QPixmap pix(16, 16);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing, picture == tpDelete);
  switch (picture) {
  case tpNewTemplate:
    DrawPage(p);
    DrawStar(p);
    break;
  case tpNewGroup:
    DrawFolder(p, false);
    DrawStar(p);
    break;
  case tpUp:
    DrawArrow(p, true);
    break;
  case tpDown:
    DrawArrow(p, false);
    break;
  case tpDelete:
    DrawCross(p);
    break;
  case tpGroupClosed:
    DrawFolder(p, false);
    break;
  case tpGroupOpen:
    DrawFolder(p, true);
    break;
  case tpTemplate:
    DrawPage(p);
    break;
  }
  p.end();
  return QIcon(pix);
}

QIcon TemplatePictureIcon(TemplatePicture picture) {
  // Looked up once: a tree of thousands of nodes asks for them again and
  // again.
  static QIcon found[tpTemplate + 1];
  QIcon &icon = found[picture];
  if (!icon.isNull()) return icon;
  // Without a desktop that names a theme, Qt looks only in "hicolor", which
  // holds none of these; the common default theme does.
  if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
    QIcon::setFallbackThemeName("Adwaita");
  QIcon themed = QIcon::fromTheme(ThemeNames[picture]);
  // A theme whose icon exists only in a format Qt cannot read gives an icon
  // without pictures.
  icon =
      !themed.isNull() && !themed.pixmap(16, 16).isNull() ? themed : DrawnTemplatePicture(picture);
  return icon;
}
