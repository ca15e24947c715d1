#include "finder/finder_abilities_section.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "champions/champion_vocabulary.hpp"
#include "champions/finder_surface.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/segmented_control.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {

QString abilitiesRgba(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QColor abilitiesColorAt(QColor color, qreal opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

// The round add button beside the chips: a gold plus on the finder surface.
class AddAbilityButton : public QPushButton {
public:
    AddAbilityButton() {
        setObjectName(QStringLiteral("finderAddAbility"));
        setAccessibleName(QStringLiteral("Add ability"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(finderSurfaceColor());
        painter.drawEllipse(QRectF(rect()));
        const int side = QFontMetrics(style::font(style::TextStyle::caption, QFont::Bold)).ascent();
        painter.drawPixmap((width() - side) / 2, (height() - side) / 2,
                           symbolPixmap("plus", side, style::accentGold(), devicePixelRatioF()));
    }
};

QPushButton* abilityChip(raid::EffectKind kind) {
    const QString name = qtext(displayName(kind));
    auto* chip = new QPushButton(symbolIcon("xmark", style::primaryText()), name);
    chip->setObjectName(QStringLiteral("finderChip-") + qtext(raid::rawValue(kind)));
    chip->setAccessibleName(QStringLiteral("Remove ") + name);
    chip->setCursor(Qt::PointingHandCursor);
    const QFont font = style::font(style::TextStyle::caption, QFont::DemiBold);
    chip->setFont(font);
    chip->setIconSize(QSize(QFontMetrics(font).ascent(), QFontMetrics(font).ascent()));
    const int height = QFontMetrics(font).height() + 16;
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: %2px;"
                                       " padding: 8px 10px; }")
                            .arg(abilitiesRgba(abilitiesColorAt(tintColor(kind), 0.82)))
                            .arg(height / 2));
    return chip;
}

}  // namespace

FinderAbilitiesSection::FinderAbilitiesSection(FinderSearch& search, QWidget* parent) : QWidget(parent), search_(search) {
    setObjectName(QStringLiteral("finderAbilitiesSection"));
    auto* column = columnIn(this, 12);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Looking for"));
    title->setFont(style::displayFont(18, QFont::DemiBold));
    style::setTextColor(title, style::primaryText());
    header->addWidget(title);
    header->addStretch(1);
    auto* clear = new QPushButton(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("finderClear"));
    clear->setCursor(Qt::PointingHandCursor);
    clear->setFont(style::font(style::TextStyle::subheadline, QFont::DemiBold));
    clear->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; }")
                             .arg(style::accentGold().name()));
    connect(clear, &QPushButton::clicked, this, [this] {
        search_.clear();
        Q_EMIT searchChanged();
    });
    header->addWidget(clear);
    column->addLayout(header);
    refresh();
}

void FinderAbilitiesSection::refresh() {
    // The control that asked for this may be in the old body: it goes once control is back
    // in the event loop.
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    targetMenu_ = nullptr;
    body_ = new QWidget;
    auto* column = columnIn(body_, 12);
    const raid::ChampionFinderQuery& query = search_.query;

    if (query.effects.empty()) {
        auto* add = new QPushButton(symbolIcon("plus.circle.fill", style::accentGold()), QStringLiteral("Add abilities"));
        add->setObjectName(QStringLiteral("finderAddAbilities"));
        add->setCursor(Qt::PointingHandCursor);
        add->setFont(style::font(style::TextStyle::subheadline, QFont::DemiBold));
        add->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; text-align: left; }")
                               .arg(style::accentGold().name()));
        connect(add, &QPushButton::clicked, this, &FinderAbilitiesSection::addAbilitiesRequested);
        column->addWidget(add, 0, Qt::AlignLeft);
        placeBody();
        return;
    }

    // The chips in a row that scrolls sideways, without scroll bars.
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    for (const raid::EffectKind kind : finderChipOrder(query.effects)) {
        auto* chip = abilityChip(kind);
        connect(chip, &QPushButton::clicked, this, [this, kind] {
            search_.removeEffect(kind);
            Q_EMIT searchChanged();
        });
        chipRow->addWidget(chip);
    }
    auto* addAbility = new AddAbilityButton;
    connect(addAbility, &QPushButton::clicked, this, &FinderAbilitiesSection::addAbilitiesRequested);
    chipRow->addWidget(addAbility);
    chipRow->addStretch(1);
    auto* strip = new QScrollArea;
    strip->setObjectName(QStringLiteral("finderChips"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    strip->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    strip->viewport()->setAutoFillBackground(false);
    strip->setWidget(chips);
    chips->setAutoFillBackground(false);
    strip->setFixedHeight(chips->sizeHint().height());
    column->addWidget(strip);

    if (query.effects.size() >= 2) {
        using raid::ChampionFinderMatchMode;
        auto* mode = new SegmentedControl(QStringLiteral("Effect matching"),
                                          {finderMatchModeTitle(ChampionFinderMatchMode::all),
                                           finderMatchModeTitle(ChampionFinderMatchMode::any)},
                                          {QStringLiteral("finderMatchAll"), QStringLiteral("finderMatchAny")});
        mode->setObjectName(QStringLiteral("finderMatchMode"));
        mode->setAccessibleDescription(QStringLiteral("Choose whether champions need every selected ability or just one"));
        mode->setCurrentIndex(query.effectMatchMode == ChampionFinderMatchMode::all ? 0 : 1);
        connect(mode, &SegmentedControl::currentIndexChanged, this, [this](int index) {
            search_.query.effectMatchMode = index == 0 ? ChampionFinderMatchMode::all : ChampionFinderMatchMode::any;
            Q_EMIT searchChanged();
        });
        column->addWidget(mode);
    }

    targetMenu_ = new QToolButton;
    targetMenu_->setObjectName(QStringLiteral("finderTargetMenu"));
    targetMenu_->setText(finderTargetMenuLabel(query.effectTarget));
    targetMenu_->setIcon(symbolIcon("scope", abilitiesColorAt(style::primaryText(), 0.82)));
    targetMenu_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    targetMenu_->setPopupMode(QToolButton::InstantPopup);
    targetMenu_->setCursor(Qt::PointingHandCursor);
    const QFont menuFont = style::font(style::TextStyle::subheadline, QFont::Medium);
    targetMenu_->setFont(menuFont);
    targetMenu_->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                              " padding: 9px 12px; }"
                                              "QToolButton::menu-indicator { image: none; width: 0; }")
                                   .arg(abilitiesRgba(finderSurfaceColor()), abilitiesRgba(abilitiesColorAt(style::primaryText(), 0.82)))
                                   .arg((QFontMetrics(menuFont).height() + 18) / 2));
    auto* menu = new QMenu(targetMenu_);
    menu->setObjectName(QStringLiteral("finderTargetMenuItems"));
    QAction* any = menu->addAction(QStringLiteral("Any target"));
    connect(any, &QAction::triggered, this, [this] {
        search_.query.effectTarget.reset();
        Q_EMIT searchChanged();
    });
    menu->addSeparator();
    for (const raid::ChampionFinderTarget target : raid::kAllChampionFinderTargets) {
        QAction* item = menu->addAction(finderTargetName(target));
        if (query.effectTarget == target) item->setIcon(symbolIcon("checkmark", style::primaryText()));
        connect(item, &QAction::triggered, this, [this, target] {
            search_.query.effectTarget = target;
            Q_EMIT searchChanged();
        });
    }
    targetMenu_->setMenu(menu);
    column->addWidget(targetMenu_, 0, Qt::AlignLeft);
    placeBody();
}

void FinderAbilitiesSection::placeBody() {
    static_cast<QVBoxLayout*>(layout())->addWidget(body_);
    body_->show();   // made whole, shown at once rather than when the layout gets round to it
}

}  // namespace vq
