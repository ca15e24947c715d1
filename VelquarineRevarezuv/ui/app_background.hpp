// The branded backdrop behind full-page screens: a dark gradient, the background artwork
// filling the space at 0.55, and, when asked, the crest watermark at 0.04. Screens put their
// content on it as its children; the images take no input.
#pragma once

#include <QPixmap>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace vq {

class AppBackground : public QWidget {
    Q_OBJECT
public:
    explicit AppBackground(bool showsWatermark, QWidget* parent = nullptr);
    bool showsWatermark() const { return showsWatermark_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool showsWatermark_;
    QPixmap cache_;
};

// A frameless, vertically scrolling area through which the backdrop shows, holding `content`
// (which takes the area's width). What is in view stays put when the content above it changes
// (ui/scroll_anchor.hpp).
QScrollArea* backdropScrollArea(QWidget* content);

// A scroll page over the backdrop whose content is one left-aligned column, sections 22
// apart, padded 30, at most 800 wide and centred. Add sections to column().
class ScrollPage : public AppBackground {
    Q_OBJECT
public:
    explicit ScrollPage(bool showsWatermark, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

private:
    QVBoxLayout* column_;
};

}  // namespace vq
