// A word-wrapping label that remembers its height for the widths a layout asks about. Qt's
// label lays its text out anew for every such question, and nested layouts ask each label
// several times per pass, so screens of many wrapping lines spent most of their layout time
// shaping the same text again. The remembered heights are dropped whenever the text, font or
// margins differ from those they were measured with, however they were changed.
#pragma once

#include <map>

#include <QLabel>

namespace vq {

class WrappedTextLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappedTextLabel(const QString& text = {}, QWidget* parent = nullptr);
    int heightForWidth(int width) const override;

private:
    mutable std::map<int, int> heights_;
    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable QMargins measuredMargins_;
};

// A wrapping label that asks for the width of its text on one line, so that it wraps only when
// a layout gives it less. A plain wrapping label asks for a narrower, balanced shape; and the
// sum of the letters' advances can fall a pixel or two short of the width the wrapping
// measures, so a name sized by its advance wrapped its last word, the rest of its row empty.
class OneLineFirstLabel : public WrappedTextLabel {
    Q_OBJECT
public:
    using WrappedTextLabel::WrappedTextLabel;
    QSize sizeHint() const override;
};

}  // namespace vq
