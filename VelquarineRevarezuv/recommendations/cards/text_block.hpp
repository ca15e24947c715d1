// A column of wrapping text lines drawn by one widget: a team card's reasons, speed order,
// checks and Hydra plan are dozens of short lines each, and as labels of their own they made a
// result of three cards slow to lay out. Each line has its font and colour, an optional symbol
// before it, an optional lead (the speed order's "1.") and an optional first part in a font
// and colour of its own (a name before its phrase). The block is one accessibility element
// that reads its lines in order.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QTextLayout;

namespace vq {

struct TextBlockLine {
    QString text;
    QFont font;
    QColor color;
    std::string symbol;        // drawn before the text in `symbolColor`; empty for none
    QColor symbolColor;
    QString lead;              // drawn in the lead column in `leadFont`, in `leadColor`
    QFont leadFont;
    QColor leadColor;
    int prefixLength = 0;      // the first characters drawn in `prefixFont` and `prefixColor`
    QFont prefixFont;
    QColor prefixColor;
    int indent = 0;            // from the leading edge, in points
    int spacingBefore = 0;     // above the line, in points (none above the first)
};

class TextBlock : public QWidget {
    Q_OBJECT
public:
    explicit TextBlock(std::vector<TextBlockLine> lines, QWidget* parent = nullptr);
    ~TextBlock() override;

    const std::vector<TextBlockLine>& lines() const { return lines_; }
    // The lines' texts, each with its lead and symbol-less, in order.
    QStringList texts() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Laid;
    // The lines laid out at `width`, kept for the last width asked.
    const Laid& laidOut(int width) const;

    std::vector<TextBlockLine> lines_;
    int leadWidth_ = 0;
    mutable std::unique_ptr<Laid> laid_;
    mutable std::map<int, int> heights_;
};

}  // namespace vq
