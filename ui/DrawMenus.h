#pragma once
// Owner-drawn gradient menus: the menu bar's drop-downs (TDrawMainMenu) and
// context menus (TDrawPopupMenu) measure and paint their items themselves
// with the rules of MenuRules: gradient backgrounds, a gradient side bar down
// the first column, a framed highlight, engraved separators, numbered and
// shortened paths and right-aligned shortcut texts. Each menu owns one
// TMenuDrawParam with all drawing settings, shared by its submenus.

#include "model/ColorTheme.h"
#include "model/MenuRules.h"

#include <QFont>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>

#include <string>
#include <vector>

class TMenuDrawParam;
class TDrawMenu;

struct TMenuLine {
  unsigned Height() const { return FHeight; }

private:
  unsigned FHeight = 6;
};

// The side bar. Width, Enabled, TopOnly and CaptionFont re-measure the menu;
// the other values are only stored.
struct TGradient {
  TColor StartColor = clWhite;
  TColor EndColor = clBlue;
  bool ShowCaption = true;
  std::string Caption; // empty: the caption of the menu's parent item
  TColor CaptionFontColor = clWhite;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  unsigned Width() const { return FWidth; }
  void SetWidth(unsigned width);
  bool TopOnly() const { return FTopOnly; }
  void SetTopOnly(bool topOnly);
  const QFont &CaptionFont() const { return FCaptionFont; }
  void SetCaptionFont(const QFont &font);

private:
  friend class TMenuDrawParam;
  TMenuDrawParam *FOwner = nullptr;
  bool FEnabled = true;
  unsigned FWidth = 24;
  bool FTopOnly = false;
  QFont FCaptionFont;
};

// Measures menu items for Qt's layout with the rules (a style hook only
// sizes; painting is the menus' own).
class TMenuStyle : public QProxyStyle {
public:
  QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                         const QWidget *widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr) const override;
};

class TMenuDrawParam : public QObject {
  Q_OBJECT
public:
  explicit TMenuDrawParam(QObject *owner = nullptr);
  ~TMenuDrawParam() override;

  unsigned PathLength() const { return FPathLength; }
  void SetPathLength(unsigned length); // re-measures
  TMenuLine SeparateLine;
  std::string Font; // face name; empty: the menu's own font
  TMenuSelection SelectStyle;
  TMenuColor BackGround;
  TMenuColor SelectBackGround;
  TGradient GradationBar;

  // Owner drawing on (the gradients) or off (the desktop's own menus).
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool on);

  // The menu's image list (none so far); items name an image with the
  // property "ImageIndex".
  const QList<QPixmap> &Images() const { return FImages; }
  int CellWidth() const { return FCellWidth; }
  int CellHeight() const { return FCellHeight; }

  TMenuMetrics Metrics() const;
  // Lays the items of every menu out again.
  void UpdateItems();
  // Paints every menu again (after a change of colours only).
  void Repaint();

private:
  friend class TDrawMenu;
  void Attach(TDrawMenu *menu);
  void Detach(TDrawMenu *menu);

  unsigned FPathLength = 0;
  bool FOwnerDraw = true;
  QList<QPixmap> FImages;
  int FCellWidth = 12;
  int FCellHeight = 12;
  std::vector<QPointer<TDrawMenu>> FMenus;
  TMenuStyle *FStyle = nullptr;
};

// The settings the document windows give both of their menus, in the
// colours of the standard theme.
void ApplyDocumentMenuLook(TMenuDrawParam &param);
// The gradients and the selection's frame of a colour theme; repaints.
void ApplyMenuColors(TMenuDrawParam &param, const TMenuThemeColors &colors);

// A drop-down, submenu or popup drawn with a TMenuDrawParam.
class TDrawMenu : public QMenu {
  Q_OBJECT
public:
  // firstLevel: a drop-down of the menu bar or a popup's root (where a bar
  // with TopOnly is drawn).
  TDrawMenu(TMenuDrawParam *param, bool firstLevel, const QString &title = {},
            QWidget *parent = nullptr);
  ~TDrawMenu() override;

  // A submenu drawn with the same settings.
  TDrawMenu *AddDrawMenu(const QString &title);
  TMenuDrawParam *MenuDrawParam() const { return FParam; }
  bool FirstLevel() const { return FFirstLevel; }

  // The items as the rules see them, columns taken from the current layout.
  std::vector<TMenuItemInfo> ItemInfos() const;
  // The size the rules give the action (before Qt adds its own parts).
  QSize MeasureAction(const QAction *action) const;
  // The action whose style option is being measured, or nullptr.
  const QAction *MeasuringAction(const QStyleOption *option) const;

protected:
  void paintEvent(QPaintEvent *event) override;
  void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
  void SetDrawParam(TMenuDrawParam *param);

private:
  friend class TMenuDrawParam;
  void DrawItem(QPainter &p, const std::vector<TMenuItemInfo> &items, int index, QAction *action,
                const QRect &rect, bool selected, int columnHeight);
  void DrawSideBar(QPainter &p, const plat::TRect &bar);
  void DrawCheck(QPainter &p, const plat::TRect &cell, const TMenuItemInfo &item);
  void DrawSeparator(QPainter &p, const plat::TRect &s, const TMenuItemInfo &item);
  int QtShortcutColumn() const;
  QFont MeasureFont() const;

  QPointer<TMenuDrawParam> FParam;
  bool FFirstLevel;
  mutable const QStyleOption *FMeasuringOption = nullptr;
  mutable const QAction *FMeasuringAction = nullptr;
};

// A context menu that owns its drawing settings.
class TDrawPopupMenu : public TDrawMenu {
  Q_OBJECT
public:
  explicit TDrawPopupMenu(QWidget *parent = nullptr);
};

// A menu bar whose drop-downs are drawn menus sharing its settings. The bar's
// own items are drawn by the bar (the window may draw them itself).
class TDrawMainMenu : public QMenuBar {
  Q_OBJECT
public:
  explicit TDrawMainMenu(QWidget *parent = nullptr);
  TMenuDrawParam *MenuDrawParam() const { return FParam; }
  TDrawMenu *AddDrawMenu(const QString &title);

private:
  TMenuDrawParam *FParam;
};

// The platform's text of a key sequence's first key ("Shift+Ctrl+Alt+Left").
std::string ShortCutToText(const QKeySequence &shortcut);
