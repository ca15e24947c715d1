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

}  // namespace vq
