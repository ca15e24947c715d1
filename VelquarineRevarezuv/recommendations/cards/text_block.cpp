/*
 * Lays out and paints a TextBlock's lines inside one widget. The constructor measures the widest
 * lead once, so every lead shares one column and the texts after them line up. laidOut builds one
 * QTextLayout per line at a given width, wrapping each line into the space left after its indent,
 * lead and symbol, and keeps only the result for the last width asked. heightForWidth reads that
 * height through a small cache keyed by width. paintEvent reuses the layout for the widget's
 * current width and draws each line's lead, symbol and wrapped text.
 */
#include "recommendations/cards/text_block.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include "ui/icons.hpp"

namespace vq {

namespace {

constexpr qreal kTextBlockGap = 6;   // between a symbol or lead and the text

// The symbol is a square as tall as the line font's ascent; a line with no symbol gets a side of
// 0.
qreal symbolSide(const TextBlockLine& line) { return line.symbol.empty() ? 0 : QFontMetricsF(line.font).ascent(); }

}  // namespace

struct TextBlock::Laid {
    int width = -1;
    int height = 0;
    // One entry per line, in the same order as lines_, so paintEvent can index both vectors with
    // one counter; top and textLeft are in widget coordinates.
    struct Line {
        std::unique_ptr<QTextLayout> text;
        qreal top = 0;
        qreal textLeft = 0;
    };
    std::vector<Line> lines;
};

TextBlock::TextBlock(std::vector<TextBlockLine> lines, QWidget* parent) : QWidget(parent), lines_(std::move(lines)) {
    // Every lead gets the width of the widest lead, rounded up. For example, leads "1." and "10."
    // both take the width of "10.".
    for (const TextBlockLine& line : lines_)
        if (!line.lead.isEmpty())
            leadWidth_ = std::max(leadWidth_, qCeil(QFontMetricsF(line.leadFont).horizontalAdvance(line.lead)));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets a parent layout ask heightForWidth, so the wrapped lines get the
    // height they need at the width on offer.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A screen reader reads the lines in order as one element, with leads included and symbols
    // left out.
    setAccessibleName(texts().join(QLatin1Char('\n')));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TextBlock::~TextBlock() = default;

QStringList TextBlock::texts() const {
    QStringList texts;
    for (const TextBlockLine& line : lines_) texts << (line.lead.isEmpty() ? line.text : line.lead + QLatin1Char(' ') + line.text);
    return texts;
}

const TextBlock::Laid& TextBlock::laidOut(int width) const {
    // Only the same width is a hit. Any other width rebuilds the layout and replaces the cached
    // one, so a reference returned earlier is dropped on the next call that uses a new width.
    if (laid_ && laid_->width == width) return *laid_;
    auto laid = std::make_unique<Laid>();
    laid->width = width;
    qreal y = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TextBlockLine& line = lines_[i];
        // spacingBefore is ignored on the first line.
        if (i > 0) y += line.spacingBefore;
        Laid::Line placed;
        // For example, indent 12, a lead column 14 wide and a symbol with ascent 11 give 12 + (14
        // + 6) + (11 + 6) = 49.
        placed.textLeft = line.indent + (line.lead.isEmpty() ? 0 : leadWidth_ + kTextBlockGap) +
                          (line.symbol.empty() ? 0 : symbolSide(line) + kTextBlockGap);
        placed.top = y;
        placed.text = std::make_unique<QTextLayout>(line.text, line.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        placed.text->setTextOption(option);
        // The prefix counts characters from the start of the text; its format overrides both font
        // and colour for those characters only.
        if (line.prefixLength > 0) {
            QTextLayout::FormatRange prefix;
            prefix.start = 0;
            prefix.length = line.prefixLength;
            prefix.format.setFont(line.prefixFont);
            prefix.format.setForeground(line.prefixColor);
            placed.text->setFormats({prefix});
        }
        // The width is clamped to at least 1, so a narrow widget or a deep indent never gives a
        // line zero or negative width. With WrapAtWordBoundaryOrAnywhere set, the text then breaks
        // between any characters.
        const qreal available = std::max<qreal>(1, width - placed.textLeft);
        qreal height = 0;
        placed.text->beginLayout();
        // Lines are created until the layout runs out of text. Each line is stacked below the
        // previous one, relative to the layout; paintEvent shifts them by placed.top.
        for (QTextLine text = placed.text->createLine(); text.isValid(); text = placed.text->createLine()) {
            text.setLineWidth(available);
            text.setPosition(QPointF(0, height));
            height += text.height();
        }
        placed.text->endLayout();
        y += height;
        laid->lines.push_back(std::move(placed));
    }
    // The height is rounded up so the last partial pixel of text is not clipped.
    laid->height = qCeil(y);
    laid_ = std::move(laid);
    return *laid_;
}

int TextBlock::heightForWidth(int width) const {
    // This cache is separate from laid_, so a hit does not rebuild or replace the layout.
    if (const auto found = heights_.find(width); found != heights_.end()) return found->second;
    const int height = laidOut(width).height;
    // When the cache reaches 16 widths, all of them are dropped at once rather than one at a time.
    if (heights_.size() >= 16) heights_.clear();
    heights_.emplace(width, height);
    return height;
}

QSize TextBlock::sizeHint() const {
    const int width = 480;
    return {width, heightForWidth(width)};
}

// The height is 0 here because the real height comes from heightForWidth.
QSize TextBlock::minimumSizeHint() const { return {120, 0}; }

void TextBlock::paintEvent(QPaintEvent*) {
    const Laid& laid = laidOut(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TextBlockLine& line = lines_[i];
        const Laid::Line& placed = laid.lines[i];
        qreal x = line.indent;
        const qreal ascent = QFontMetricsF(line.font).ascent();
        if (!line.lead.isEmpty()) {
            painter.setFont(line.leadFont);
            painter.setPen(line.leadColor);
            // The lead's baseline is the line's top plus the ascent of the line's font.
            painter.drawText(QPointF(x, placed.top + ascent), line.lead);   // on the text's first baseline
            x += leadWidth_ + kTextBlockGap;
        }
        if (!line.symbol.empty()) {
            const qreal side = symbolSide(line);
            // The symbol square sits 1 pixel below the line's top, at the x just after any lead
            // column.
            painter.drawPixmap(QRect(qRound(x), qRound(placed.top + 1), qRound(side), qRound(side)),
                               symbolPixmap(line.symbol, qRound(side), line.symbolColor, devicePixelRatioF()));
        }
        // The pen colours every character without a format of its own; the prefix's foreground
        // overrides it.
        painter.setPen(line.color);
        placed.text->draw(&painter, QPointF(placed.textLeft, placed.top));
    }
}

}  // namespace vq
