// The fill of the finder's cards and panels: sRGB (0.10, 0.14, 0.21) at 0.94, the same in
// every appearance.
#pragma once

#include <QColor>
#include <QFrame>

namespace vq {

QColor finderSurfaceColor();

// A panel on the finder surface with rounded corners; put content in its layout.
class FinderSurface : public QFrame {
    Q_OBJECT
public:
    explicit FinderSurface(qreal cornerRadius = 14, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
};

}  // namespace vq
