/*
 * Builds the finder's "Looking for" section and redraws it from the page's FinderSearch. The
 * constructor creates every control once, and makeChosenControls must run before refresh because
 * refresh uses the pointers it sets. Each control writes to search_ itself and emits
 * searchChanged. None of them redraws the section, which changes only when refresh is next called.
 * refresh reads search_.query to set what is visible, the chips, the match-mode index, the target
 * label and the checkmarks. Chips live in chips_ keyed by kind and are created or deleted only
 * when the chosen set or its order changes.
 */
#include "finder/finder_abilities_section.hpp"

#include <algorithm>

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

// Formats a colour as a style-sheet rgba() with alpha as an integer from 0 to 255, e.g. red at
// alpha 209 gives "rgba(255, 0, 0, 209)".
QString abilitiesRgba(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Returns a copy with its alpha replaced by opacity from 0 to 1, e.g. 0.82 gives an alpha of about
// 209 in abilitiesRgba.
QColor abilitiesColorAt(QColor color, qreal opacity) {
    color.setAlphaF(float(opacity));
    return color;
}

// The round add button beside the chips: a gold plus on the finder surface.
class AddAbilityButton : public QPushButton {
public:
    // The fixed 32 by 32 size keeps the painted ellipse a circle.
    AddAbilityButton() {
        setObjectName(QStringLiteral("finderAddAbility"));
        setAccessibleName(QStringLiteral("Add ability"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(32, 32);
    }

protected:
    // Draws the whole button itself, a filled circle with a plus sized to the caption font's
    // ascent and centred by integer halving, so no pressed or hover look comes from the style.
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

// Builds a pill chip for one kind with no parent; insertWidget in showChips gives it to the chips
// widget. Clicking it removes the kind, through the connection made in showChips.
QPushButton* abilityChip(raid::EffectKind kind) {
    const QString name = qtext(displayName(kind));
    auto* chip = new QPushButton(name);
    chip->setObjectName(QStringLiteral("finderChip-") + qtext(raid::rawValue(kind)));
    chip->setAccessibleName(QStringLiteral("Remove ") + name);
    chip->setCursor(Qt::PointingHandCursor);
    const QFont font = style::font(style::TextStyle::caption, QFont::DemiBold);
    chip->setFont(font);
    setTextButtonSymbol(chip, "xmark", style::primaryText());
    // A line height of 16 gives 32 pixels with the 8 px top and bottom padding, and a radius of 16
    // gives round ends.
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
    // Clears the search and reports the change; the section is redrawn only when refresh is next
    // called.
    connect(clear, &QPushButton::clicked, this, [this] {
        search_.clear();
        Q_EMIT searchChanged();
    });
    header->addWidget(clear);
    column->addLayout(header);

    addAbilities_ = new QPushButton(QStringLiteral("Add abilities"));
    addAbilities_->setObjectName(QStringLiteral("finderAddAbilities"));
    addAbilities_->setCursor(Qt::PointingHandCursor);
    addAbilities_->setFont(style::font(style::TextStyle::subheadline, QFont::DemiBold));
    setTextButtonSymbol(addAbilities_, "plus.circle.fill", style::accentGold());
    addAbilities_->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: %1; text-align: left; }")
            .arg(style::accentGold().name()));
    // Both add buttons, this one and the round one in the chip row, forward to the same signal.
    connect(addAbilities_, &QPushButton::clicked, this, &FinderAbilitiesSection::addAbilitiesRequested);
    column->addWidget(addAbilities_, 0, Qt::AlignLeft);

    // Creates chipRow_, matchMode_, targetMenu_ and strip_, which refresh dereferences on the next
    // line.
    chosen_ = makeChosenControls();
    column->addWidget(chosen_);
    refresh();
}

// Reads the search directly, so it agrees with the button on screen only once refresh has run
// since the last change.
QPushButton* FinderAbilitiesSection::addButton() const {
    return search_.query.effects.empty() ? addAbilities_ : addAbility_;
}

QWidget* FinderAbilitiesSection::makeChosenControls() {
    auto* controls = new QWidget;
    auto* column = columnIn(controls, 12);

    // The chips in a row that scrolls sideways, without scroll bars.
    auto* chips = new QWidget;
    // The row holds the chips first, then addAbility_, then a stretch; showChips inserts chips at
    // indices from 0 so they always come before the add button.
    chipRow_ = new QHBoxLayout(chips);
    chipRow_->setContentsMargins(0, 0, 0, 0);
    chipRow_->setSpacing(8);
    addAbility_ = new AddAbilityButton;
    connect(addAbility_, &QPushButton::clicked, this, &FinderAbilitiesSection::addAbilitiesRequested);
    chipRow_->addWidget(addAbility_);
    chipRow_->addStretch(1);
    strip_ = new QScrollArea;
    strip_->setObjectName(QStringLiteral("finderChips"));
    strip_->setFrameShape(QFrame::NoFrame);
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the widget resizable and the bars off, the strip's height is fixed in showChips, and
    // chips beyond the width are reached by scrolling.
    strip_->setWidgetResizable(true);
    strip_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    strip_->viewport()->setAutoFillBackground(false);
    strip_->setWidget(chips);
    chips->setAutoFillBackground(false);
    column->addWidget(strip_);

    using raid::ChampionFinderMatchMode;
    // Index 0 stands for all and 1 for any; the lambda below and refresh both rely on this order.
    matchMode_ = new SegmentedControl(
        QStringLiteral("Effect matching"),
        {finderMatchModeTitle(ChampionFinderMatchMode::all), finderMatchModeTitle(ChampionFinderMatchMode::any)},
        {QStringLiteral("finderMatchAll"), QStringLiteral("finderMatchAny")});
    matchMode_->setObjectName(QStringLiteral("finderMatchMode"));
    matchMode_->setAccessibleDescription(QStringLiteral("Choose whether champions need every selected ability or just one"));
    connect(matchMode_, &SegmentedControl::currentIndexChanged, this, [this](int index) {
        search_.query.effectMatchMode = index == 0 ? ChampionFinderMatchMode::all : ChampionFinderMatchMode::any;
        Q_EMIT searchChanged();
    });
    column->addWidget(matchMode_);

    column->addWidget(makeTargetMenu(), 0, Qt::AlignLeft);
    return controls;
}

// The menu opens on a plain click, and the style sheet hides its arrow; the radius is half of the
// font's height plus the 18 px of vertical padding.
QToolButton* FinderAbilitiesSection::makeTargetMenu() {
    targetMenu_ = new QToolButton;
    targetMenu_->setObjectName(QStringLiteral("finderTargetMenu"));
    targetMenu_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    targetMenu_->setPopupMode(QToolButton::InstantPopup);
    targetMenu_->setCursor(Qt::PointingHandCursor);
    const QFont menuFont = style::font(style::TextStyle::subheadline, QFont::Medium);
    targetMenu_->setFont(menuFont);
    setTextButtonSymbol(targetMenu_, "scope", abilitiesColorAt(style::primaryText(), 0.82));
    targetMenu_->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                              " padding: 9px 12px; }"
                                              "QToolButton::menu-indicator { image: none; width: 0; }")
                                   .arg(abilitiesRgba(finderSurfaceColor()), abilitiesRgba(abilitiesColorAt(style::primaryText(), 0.82)))
                                   .arg((QFontMetrics(menuFont).height() + 18) / 2));
    auto* menu = new QMenu(targetMenu_);
    menu->setObjectName(QStringLiteral("finderTargetMenuItems"));
    // "Any target" clears the optional target and never gets a checkmark, since refresh sets icons
    // only on targetItems_.
    QAction* any = menu->addAction(QStringLiteral("Any target"));
    connect(any, &QAction::triggered, this, [this] {
        search_.query.effectTarget.reset();
        Q_EMIT searchChanged();
    });
    menu->addSeparator();
    // One action per target, kept in targetItems_ so refresh can tick the chosen one.
    for (const raid::ChampionFinderTarget target : raid::kAllChampionFinderTargets) {
        QAction* item = menu->addAction(finderTargetName(target));
        connect(item, &QAction::triggered, this, [this, target] {
            search_.query.effectTarget = target;
            Q_EMIT searchChanged();
        });
        targetItems_.emplace(target, item);
    }
    targetMenu_->setMenu(menu);
    return targetMenu_;
}

QPushButton* FinderAbilitiesSection::chip(raid::EffectKind kind) const {
    const auto found = chips_.find(kind);
    return found == chips_.end() ? nullptr : found->second;
}

// Chosen controls show only while some effect is chosen, and the match mode only from two effects
// on, where it can make a difference.
void FinderAbilitiesSection::refresh() {
    const raid::ChampionFinderQuery& query = search_.query;
    const bool anyChosen = !query.effects.empty();
    addAbilities_->setVisible(!anyChosen);
    chosen_->setVisible(anyChosen);
    showChips(finderChipOrder(query.effects));
    matchMode_->setVisible(query.effects.size() >= 2);
    matchMode_->setCurrentIndex(query.effectMatchMode == raid::ChampionFinderMatchMode::all ? 0 : 1);
    targetMenu_->setText(finderTargetMenuLabel(query.effectTarget));
    // At most one item is ticked, and none while effectTarget is empty.
    for (const auto& [target, item] : targetItems_)
        item->setIcon(query.effectTarget == target ? symbolIcon("checkmark", style::primaryText()) : QIcon());
}

// Returns at once when the order is unchanged, so repeated refreshes leave the chips and their
// focus alone. Example: chips A, B and C with the order C, A. B is deleted, C is moved to index 0
// and A to index 1, and the add button follows at 2.
void FinderAbilitiesSection::showChips(const std::vector<raid::EffectKind>& order) {
    if (order == chipOrder_) return;
    chipOrder_ = order;
    for (auto it = chips_.begin(); it != chips_.end();) {
        if (std::find(order.begin(), order.end(), it->first) != order.end()) {
            ++it;
            continue;
        }
        // The chip may be the one whose click removed it: it goes once control is back in the
        // event loop.
        chipRow_->removeWidget(it->second);
        it->second->hide();
        it->second->deleteLater();
        // erase returns the next iterator, so the loop walks on without skipping.
        it = chips_.erase(it);
    }
    for (std::size_t place = 0; place < order.size(); ++place) {
        const raid::EffectKind kind = order[place];
        // operator[] inserts a null entry for a new kind, which is then filled with a new chip.
        QPushButton*& chip = chips_[kind];
        if (!chip) {
            chip = abilityChip(kind);
            connect(chip, &QPushButton::clicked, this, [this, kind] {
                search_.removeEffect(kind);
                Q_EMIT searchChanged();
            });
        } else {
            // An existing chip is taken out first so insertWidget only moves it, without adding it
            // twice.
            chipRow_->removeWidget(chip);
        }
        chipRow_->insertWidget(int(place), chip);
        chip->show();   // at once rather than when the layout gets round to it
    }
    // Fixes the strip to the chips' own height; this is needed because the scroll area would
    // otherwise use its own size hint.
    strip_->setFixedHeight(strip_->widget()->sizeHint().height());
}

}  // namespace vq
