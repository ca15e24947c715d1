/*
 * A QFrame that paints only an antialiased rounded rectangle over its whole rect, in the finder
 * surface colour, with the radius given at construction.
 */
#include "champions/finder_surface.hpp"

#include <QPainter>
#include <QPainterPath>

namespace vq {

QColor finderSurfaceColor() { return QColor::fromRgbF(0.10f, 0.14f, 0.21f, 0.94f); }

FinderSurface::FinderSurface(qreal cornerRadius, QWidget* parent) : QFrame(parent), radius_(cornerRadius) {}

void FinderSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), radius_, radius_);
    painter.fillPath(path, finderSurfaceColor());
}

}  // namespace vq
