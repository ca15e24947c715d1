/*
 * Builds the Find section's start page: an intro card whose subtitle follows the owned count, a
 * grid of preset cards laid out in the rows finderPresetRows gives, and a button to choose
 * abilities by hand. Each card paints its own rounded surface in paintEvent. The labels inside a
 * card ignore the mouse so that clicks reach the enclosing button. Callbacks are called only when
 * set, so empty std::function values are allowed.
 */
#include "finder/finder_start.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "champions/finder_surface.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/focus_ring.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

// Pure white with only the alpha changed, used for the secondary texts and the chevron.
QColor startWhiteAt(qreal opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

// The colour is taken by value, so only this copy gets the new alpha.
QColor startColorAt(QColor color, qreal opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

// A symbol centred on a rounded tile of its colour.
class StartSymbolTile : public QWidget {
public:
    // The tile is filled with the colour at tileOpacity, while the symbol is drawn in the full
    // colour.
    StartSymbolTile(std::string_view symbol, const QColor& color, qreal tileOpacity, int side, int symbolSize, qreal radius)
        : color_(startColorAt(color, tileOpacity)), radius_(radius), symbolSize_(symbolSize) {
        setFixedSize(side, side);
        // The symbol pixmap is rendered once, here, at the device pixel ratio the widget reports
        // at construction.
        pixmap_ = symbolPixmap(symbol, symbolSize, color, devicePixelRatioF());
        // The tile lets the mouse pass through, so a click on it reaches the button beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.fillPath(path, color_);
        // The symbol is centred by integer division: a side of 46 and a symbol of 29 give an
        // offset of (46 - 29) / 2 = 8.
        painter.drawPixmap((width() - symbolSize_) / 2, (height() - symbolSize_) / 2, pixmap_);
    }

private:
    QColor color_;
    qreal radius_;
    int symbolSize_;
    QPixmap pixmap_;
};

// Every text made here lets the mouse pass through, so it never takes a click from its card.
QLabel* startText(const QString& text, style::TextStyle textStyle, const QColor& color, QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(text);
    label->setFont(style::font(textStyle, weight));
    style::setTextColor(label, color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A plain button whose face is a card on the finder surface: the sparkle magnifier, the
// title and line under it, and a chevron.
class ChooseAbilitiesEntry : public QPushButton {
public:
    explicit ChooseAbilitiesEntry(std::function<void()> onChoose) {
        setObjectName(QStringLiteral("finderChooseAbilities"));
        setCursor(Qt::PointingHandCursor);
        // The focus ring's radius of 18 matches the corner radius that paintEvent draws.
        style::setFocusRingRadius(this, 18);
        setAccessibleName(QStringLiteral("Choose specific abilities"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(12);
        const qreal ratio = devicePixelRatioF();
        auto* magnifier = new QLabel;
        magnifier->setPixmap(symbolPixmap("sparkle.magnifyingglass", 22, style::accentGold(), ratio));
        row->addWidget(magnifier);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        texts->addWidget(startText(QStringLiteral("Choose specific abilities"), style::TextStyle::headline, style::primaryText()));
        texts->addWidget(startText(QStringLiteral("Buffs, debuffs, turn meter control, and more"), style::TextStyle::caption,
                                   startWhiteAt(0.66)));
        row->addLayout(texts);
        row->addStretch(1);
        auto* chevron = new QLabel;
        chevron->setPixmap(symbolPixmap("chevron.right", 14, startWhiteAt(0.45), ratio));
        row->addWidget(chevron);
        // This runs after all children are added, so the magnifier and chevron pixmap labels also
        // let clicks through to the button.
        for (QLabel* label : findChildren<QLabel*>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The callback is moved into the slot and checked there, so an empty one makes a click do
        // nothing.
        connect(this, &QPushButton::clicked, this, [onChoose = std::move(onChoose)] {
            if (onChoose) onChoose();
        });
    }
    // The size comes from the child layout, since a QPushButton's own hint counts only its own
    // text and icon.
    QSize sizeHint() const override { return layout()->totalSizeHint(); }
    QSize minimumSizeHint() const override { return layout()->totalMinimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 18, 18);
        // Only the rounded surface is painted, with no pressed shade, unlike a preset card.
        painter.fillPath(path, finderSurfaceColor());
    }
};

}  // namespace

FinderIntroCard::FinderIntroCard(std::int64_t ownedCount, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("finderIntroCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    row->addWidget(new StartSymbolTile("sparkles.rectangle.stack.fill", style::accentGold(), 0.14, 46, 29, 13));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(startText(QStringLiteral("Find the missing piece"), style::TextStyle::headline, style::primaryText()));
    subtitle_ = makeText(QString(), style::TextStyle::subheadline, startWhiteAt(0.68));
    subtitle_->setObjectName(QStringLiteral("finderIntroSubtitle"));
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    // The subtitle is filled last, once its label exists, through the same call later updates use.
    setOwnedCount(ownedCount);
}

void FinderIntroCard::setOwnedCount(std::int64_t ownedCount) { subtitle_->setText(finderIntroSubtitle(ownedCount)); }

QString FinderIntroCard::subtitle() const { return subtitle_->text(); }

void FinderIntroCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 20, 20);
    // The gradient runs diagonally from gold at the top-left to a dark blue at the bottom-right.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, startColorAt(style::accentGold(), 0.18));
    gradient.setColorAt(1, QColor::fromRgbF(0.10f, 0.14f, 0.22f, 0.92f));
    painter.fillPath(path, gradient);
    QPainterPath edge;
    // The edge is inset by half a pixel so that a 1-wide pen falls fully inside the widget, and
    // its radius of 19.5 follows the fill's radius of 20.
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 19.5, 19.5);
    painter.setPen(QPen(startColorAt(style::accentGold(), 0.38), 1));
    painter.drawPath(edge);
}

FinderPresetCard::FinderPresetCard(const FinderPreset& preset, bool accessibilityTextSize, QWidget* parent)
    : QPushButton(parent), color_(preset.color) {
    // The object name carries the preset's title, which is how a particular preset card is found.
    setObjectName(QStringLiteral("finderPreset-") + preset.title);
    setAccessibleName(preset.title);
    setAccessibleDescription(preset.subtitle);
    setCursor(Qt::PointingHandCursor);
    style::setFocusRingRadius(this, 16);
    // Expanding horizontally lets the cards of one grid row share its width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(new StartSymbolTile(preset.symbol, preset.color, 0.16, 34, 17, 10));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = startText(preset.title, style::TextStyle::subheadline, style::primaryText(), QFont::DemiBold);
    auto* subtitle = startText(preset.subtitle, style::TextStyle::caption2, startWhiteAt(0.58));
    // At the accessibility text sizes a text may take three lines; otherwise one.
    title->setWordWrap(accessibilityTextSize);
    subtitle->setWordWrap(accessibilityTextSize);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
}

QSize FinderPresetCard::sizeHint() const { return layout()->totalSizeHint(); }
QSize FinderPresetCard::minimumSizeHint() const { return layout()->totalMinimumSize(); }

void FinderPresetCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    // While the button is held down, the surface is drawn 30% lighter.
    painter.fillPath(path, isDown() ? finderSurfaceColor().lighter(130) : finderSurfaceColor());
    QPainterPath edge;
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
    // The edge takes the preset's colour at 22% opacity, so each card is outlined in its own
    // colour.
    painter.setPen(QPen(startColorAt(color_, 0.22), 1));
    painter.drawPath(edge);
}

FinderStartContent::FinderStartContent(std::function<void(const FinderPreset&)> onPreset,
                                       std::function<void()> onChooseAbilities, bool accessibilityTextSize,
                                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("finderStartContent"));
    auto* column = columnIn(this, 18);
    auto* block = new QWidget;
    auto* blockColumn = columnIn(block, 10);
    auto* heading = new QLabel(QStringLiteral("What does your team need?"));
    heading->setFont(style::displayFont(19, QFont::DemiBold));
    style::setTextColor(heading, style::primaryText());
    blockColumn->addWidget(heading);
    blockColumn->addWidget(makeText(QStringLiteral("Start with a common job, then fine-tune it."), style::TextStyle::subheadline,
                                    startWhiteAt(0.68)));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    int rowIndex = 0;
    // Each preset goes into the grid at its row index and at its position within that row.
    for (const auto& presetRow : finderPresetRows(accessibilityTextSize)) {
        int columnIndex = 0;
        for (const FinderPreset* preset : presetRow) {
            auto* card = new FinderPresetCard(*preset, accessibilityTextSize);
            // The slot keeps the preset's address, so the preset must stay alive as long as the
            // card can be clicked.
            connect(card, &QPushButton::clicked, this, [onPreset, preset] {
                if (onPreset) onPreset(*preset);
            });
            grid->addWidget(card, rowIndex, columnIndex++);
        }
        ++rowIndex;
    }
    blockColumn->addLayout(grid);
    column->addWidget(block);
    // The ability chooser comes last in the column, below the block of presets.
    column->addWidget(new ChooseAbilitiesEntry(std::move(onChooseAbilities)));
}

}  // namespace vq
