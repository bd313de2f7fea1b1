/*
 * Draws the objects tree's pictures with QPainter on transparent 16-pixel pixmaps and combines
 * them into icons. Image paints one index. WithOverlay paints a registered overlay's image over
 * another picture. Icon keys each image, selected-image and overlay triple in a cache and builds
 * missing entries through Drawn, which gives the normal and selected states their pixmaps.
 * SetOverlay clears that cache because a changed registration changes what would be drawn.
 */
#include "app/ui/tree_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// Every pixmap is this many pixels square, and the coordinates in the drawing functions below
// assume 16.
constexpr int S = TreeImageList::ImageSize;

// A rectifier cabinet: a box with a pulse line on its face, filled with the state's colour.
void DrawRectifier(QPainter& p, const QColor& face) {
  p.setPen(QPen(QColor(40, 40, 48), 1));
  p.setBrush(face);
  // The half-pixel offsets put the 1-pixel outline on pixel centres, so antialiasing keeps it
  // sharp.
  p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
  p.setPen(QPen(Qt::white, 1.4));
  const QPointF pulse[] = {{3.5, 10}, {5.5, 10},  {5.5, 5.5}, {8.5, 5.5},
                           {8.5, 10}, {10.5, 10}, {10.5, 7},  {12.5, 7}};
  p.drawPolyline(pulse, 8);
}

void DrawDevice(QPainter& p) {
  p.setPen(QPen(QColor(30, 50, 90), 1));
  p.setBrush(QColor(90, 140, 210));
  p.drawRect(QRectF(1.5, 3.5, 13, 9));
  p.setBrush(QColor(220, 230, 245));
  p.drawRect(QRectF(3.5, 5.5, 5, 3));
  p.setBrush(QColor(30, 50, 90));
  p.drawEllipse(QPointF(11.5, 7), 1.3, 1.3);
  p.drawEllipse(QPointF(11.5, 10.5), 1.0, 1.0);
}

void DrawElectrolyte(QPainter& p) {
  QPainterPath liquid;
  // The liquid fills the lower part of the beaker and is drawn first, so the outline lies over it.
  liquid.addRect(QRectF(3.5, 7, 9, 6.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 150, 230));
  p.drawPath(liquid);
  p.setPen(QPen(QColor(40, 40, 48), 1.2));
  p.setBrush(Qt::NoBrush);
  const QPointF beaker[] = {{2.5, 2}, {3.5, 3}, {3.5, 13.5}, {12.5, 13.5}, {12.5, 2}};
  p.drawPolyline(beaker, 5);
}

void DrawCross(QPainter& p, const QRectF& area, const QColor& colour, double width) {
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(area.topLeft(), area.bottomRight());
  p.drawLine(area.topRight(), area.bottomLeft());
}

// The marks sit in the lower right corner, over the picture they qualify.
void DrawConnectingMark(QPainter& p) {
  p.setPen(QPen(QColor(120, 90, 0), 0.8));
  p.setBrush(QColor(255, 210, 0));
  const QPointF bolt[] = {{12, 7},    {8.5, 12}, {11, 12}, {9.5, 15.5},
                          {14.5, 10}, {12, 10},  {13.5, 7}};
  p.drawPolygon(bolt, 7);
}

void DrawPauseMark(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 130, 0));
  p.drawRect(QRectF(9, 9, 2.5, 6.5));
  p.drawRect(QRectF(12.5, 9, 2.5, 6.5));
}

}  // namespace

QPixmap TreeImageList::Image(int index) {
  // Only indexes 0 to 10 are drawn; 1 and 9 fall to the default case and also give a null pixmap.
  if (index < 0 || index > 10)
    return QPixmap();
  QPixmap pixmap(S, S);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case 0:
      DrawRectifier(p, QColor(128, 138, 150));
      break;
    case 2:
      DrawConnectingMark(p);
      break;
    case 3:
      DrawRectifier(p, QColor(128, 138, 150));
      DrawCross(p, QRectF(3, 3, 10, 10), QColor(200, 0, 0), 2);
      break;
    case 4:
      DrawDevice(p);
      break;
    case 5:
      DrawRectifier(p, QColor(40, 160, 60));
      break;
    case 6:
      DrawRectifier(p, QColor(210, 40, 40));
      break;
    case 7:
      DrawElectrolyte(p);
      break;
    case 8:
      DrawCross(p, QRectF(9.5, 9.5, 5, 5), QColor(200, 0, 0), 2);
      break;
    case 10:
      DrawPauseMark(p);
      break;
    default:
      p.end();
      return QPixmap();
  }
  return pixmap;
}

QPixmap TreeImageList::WithOverlay(int image, int overlay) const {
  QPixmap pixmap = Image(image);
  const auto registered = overlays_.find(overlay);
  // An overlay number that was never registered leaves the picture as it is.
  if (registered == overlays_.end())
    return pixmap;
  const QPixmap mark = Image(registered->second);
  if (mark.isNull())
    return pixmap;
  // A mark with no base picture is still drawn, on a blank transparent pixmap. For example, image
  // -1 with an overlay registered as image 8 gives just the small red cross.
  if (pixmap.isNull()) {
    pixmap = QPixmap(S, S);
    pixmap.fill(Qt::transparent);
  }
  QPainter p(&pixmap);
  // The mark covers the whole 16-pixel square, and its transparent parts let the base picture show
  // through.
  p.drawPixmap(0, 0, mark);
  return pixmap;
}

QIcon TreeImageList::Icon(int image, int selectedImage, int overlay) const {
  const auto key = std::make_tuple(image, selectedImage, overlay);
  auto kept = icons_.find(key);
  // icons_ is mutable so this const lookup can fill the cache on a miss.
  if (kept == icons_.end())
    kept = icons_.emplace(key, Drawn(image, selectedImage, overlay)).first;
  return kept->second;
}

QIcon TreeImageList::Drawn(int image, int selectedImage, int overlay) const {
  const QPixmap normal = WithOverlay(image, overlay);
  const QPixmap selected = WithOverlay(selectedImage, overlay);
  QIcon icon;
  // A null pixmap adds no state, so when neither picture draws anything the icon stays null.
  if (!normal.isNull())
    icon.addPixmap(normal, QIcon::Normal);
  if (!selected.isNull())
    icon.addPixmap(selected, QIcon::Selected);
  return icon;
}
