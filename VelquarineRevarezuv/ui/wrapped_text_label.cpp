/*
 * Caches a label's wrapped height per width and drops the cache whenever the text, font, margins
 * or wrapping have changed since it was filled. It also gives the one-line-first label a size hint
 * built from the width of its unwrapped text.
 */
#include "ui/wrapped_text_label.hpp"

namespace vq {

WrappedTextLabel::WrappedTextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

int WrappedTextLabel::heightForWidth(int width) const {
    if (text() != measuredText_ || font() != measuredFont_ || contentsMargins() != measuredMargins_ || !wordWrap()) {
        heights_.clear();
        measuredText_ = text();
        measuredFont_ = font();
        measuredMargins_ = contentsMargins();
    }
    if (!wordWrap()) return QLabel::heightForWidth(width);
    if (const auto found = heights_.find(width); found != heights_.end()) return found->second;
    const int height = QLabel::heightForWidth(width);
    if (heights_.size() >= 16) heights_.clear();   // a few widths per size of the window
    heights_.emplace(width, height);
    return height;
}

QSize OneLineFirstLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // A practically unbounded box with word wrapping on yields the width of the longest line as
    // the wrapping itself measures it, not as a sum of advances.
    const int line = fontMetrics()
                         .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                       int(alignment()) | Qt::TextWordWrap | Qt::TextExpandTabs, text())
                         .width();
    const int width = line + margins.left() + margins.right() + 2 * margin();
    return {width, heightForWidth(width)};
}

}  // namespace vq
